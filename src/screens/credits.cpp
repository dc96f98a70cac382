#include "screens/credits.h"

#include <array>
#include <string_view>

#include "machine/screen.h"
#include "machine/text.h"
#include "screens/frame_input.h"
#include "world/where.h"

namespace veldrox {
namespace {

// Headings stand at column 1, the names two blanks in, under them.
constexpr std::array<std::string_view, 18> kCreditLines = {
    "VELDROX",
    "MADE IN THE USA",
    "YEAR 2004",
    "",
    "Programming/Graphics/Sound",
    "  Pellam Vorstrand",
    "",
    "Design Consultants",
    "  Ines Kettlebury",
    "  Odo Brannigar",
    "  Marisol Quenwick",
    "",
    "Original Concept",
    "  Tobiah Fenwright",
    "",
    "Special Thanks",
    "  Greta Lindqvarn",
    "",
};
constexpr int kCreditsAttr = 7;

}  // namespace

void showCredits() {
    WhereScope where("showCredits");
    clearPage();
    setTextColour(kCreditsAttr);
    locate(1, 1);
    for (std::string_view line : kCreditLines) printText(line, true);
    // Printed in black, the prompt is not seen, and colour 0 lets Esc end the wait.
    waitForClick(25, 19, 0);
}

}  // namespace veldrox
