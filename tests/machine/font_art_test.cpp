// The font table is generated from the glyph art (tools/fontgen): the two agree.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "machine/font.h"

namespace veldrox {
namespace {

// The glyphs drawn in the art file: "@ CODE CHARACTER" and then 14 rows of 8
// pixels, '#' lit and '.' dark; lines that are empty or start with ';' are comments.
struct Art {
    std::array<Glyph, 256> glyphs{};
    std::array<int, 256> rows{};  // rows read for each code; -1 when not drawn
    std::string error;
};

Art readArt(const std::string& path) {
    Art art;
    art.rows.fill(-1);
    std::ifstream file(path);
    if (!file) art.error = "cannot read " + path;
    int code = -1, number = 0;
    for (std::string line; std::getline(file, line) && art.error.empty();) {
        ++number;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '@') {
            code = std::stoi(line.substr(1));
            if (code < 0 || code > 255 || art.rows[code] >= 0)
                art.error = where + "a bad code";
            else
                art.rows[code] = 0;
            continue;
        }
        if (code < 0 || line.size() != kGlyphWidth || art.rows[code] >= kGlyphHeight) {
            art.error = where + "a row out of place";
            break;
        }
        std::uint8_t bits = 0;
        for (int x = 0; x < kGlyphWidth; ++x) {
            if (line[x] == '#')
                bits = static_cast<std::uint8_t>(bits | (0x80 >> x));
            else if (line[x] != '.')
                art.error = where + "a pixel neither '#' nor '.'";
        }
        art.glyphs[code][art.rows[code]++] = bits;
    }
    return art;
}

TEST(FontArt, TheTableIsTheArtOfEveryGlyph) {
    const Art art = readArt(VELDROX_FONT_ART);
    ASSERT_EQ(art.error, "");
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(art.rows[code], kGlyphHeight) << "every glyph is drawn, 14 rows high";
        EXPECT_EQ(art.glyphs[code], kFont[code]) << "run tools/fontgen/make_font.py again";
    }
}

}  // namespace
}  // namespace veldrox
