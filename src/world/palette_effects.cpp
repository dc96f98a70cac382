/*
 * Changes colours by loading colour registers, passing each level through one clamp at zero before
 * it reaches the palette.
 */
#include "world/palette_effects.h"

#include <algorithm>

#include "machine/palette.h"
#include "world/flow_state.h"

namespace veldrox {
namespace {

constexpr int kBackgroundRegister = 0;
constexpr int kBloatedAttr = 13;
constexpr int kBloatedRegister = 17;

}  // namespace

void setColour(int colourRegister, int red, int green, int blue) {
    setDacColour(colourRegister, std::max(red, 0), std::max(green, 0), std::max(blue, 0));
}

void restorePalette() {
    setColour(fillColour.fillAttr, fillColour.red, fillColour.green, fillColour.blue);
    setColour(kBackgroundRegister, 0, 0, 0);
    // Only the attribute's mapping is reset here; the levels held in register 17 are not reloaded.
    mapAttribute(kBloatedAttr, kBloatedRegister);
}

}  // namespace veldrox
