#include "machine/palette.h"

#include <algorithm>
#include <cmath>

namespace veldrox {
namespace {

constexpr std::array<int, 16> kStartMapping = {0,  1,  2,  3,  4,  5,  20, 7,
                                               56, 57, 58, 59, 60, 61, 62, 63};

struct PaletteState {
    std::array<int, 16> attributeRegister{};
    std::array<DacColour, 64> dac{};
    AttributeColours resolved{};
};
PaletteState palette;

// The start-up contents of colour register n: two bits per channel, 42 and 21.
DacColour startColour(int n) {
    auto bit = [n](int b) { return (n >> b) & 1; };
    return {42 * bit(2) + 21 * bit(5), 42 * bit(1) + 21 * bit(4), 42 * bit(0) + 21 * bit(3)};
}

std::uint8_t eightBit(int level) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(level, 0, 63) * 255.0 / 63.0));
}

void resolve(int attr) {
    const DacColour& c = palette.dac[palette.attributeRegister[attr]];
    palette.resolved[attr] = {eightBit(c.red), eightBit(c.green), eightBit(c.blue)};
}

}  // namespace

void resetPalette() {
    palette.attributeRegister = kStartMapping;
    for (int n = 0; n < 64; ++n) palette.dac[n] = startColour(n);
    for (int a = 0; a < 16; ++a) resolve(a);
}

void mapAttribute(int attr, int colourRegister) {
    if (attr < 0 || attr > 15) return;
    palette.attributeRegister[attr] = std::clamp(colourRegister, 0, 63);
    resolve(attr);
}

void setDacColour(int colourRegister, int red, int green, int blue) {
    if (colourRegister < 0 || colourRegister > 63) return;
    palette.dac[colourRegister] = {std::clamp(red, 0, 63), std::clamp(green, 0, 63),
                                   std::clamp(blue, 0, 63)};
    for (int a = 0; a < 16; ++a)
        if (palette.attributeRegister[a] == colourRegister) resolve(a);
}

int attributeRegister(int attr) {
    return palette.attributeRegister[attr & 15];
}
DacColour dacColour(int colourRegister) {
    return palette.dac[std::clamp(colourRegister, 0, 63)];
}
const AttributeColours& attributeColours() {
    return palette.resolved;
}

}  // namespace veldrox
