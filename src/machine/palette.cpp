/*
 * Keeps a resolved 8-bit colour for each of the 16 attributes, so reading the colours needs no
 * conversion. An attribute names a colour register, and that register holds 6-bit levels. Both
 * setters store their change first and then resolve the attributes it affects.
 */
#include "machine/palette.h"

#include <algorithm>
#include <cmath>

#include "machine/machine_state.h"

namespace veldrox {
namespace {

PaletteState& palette = machine.palette;

// The start-up contents of colour register n: two bits per channel, 42 and 21.
DacColour startColour(int n) {
    auto bit = [n](int b) { return (n >> b) & 1; };
    // Bits 0-2 give 42 and bits 3-5 give 21: n = 20 (bits 2 and 4) gives red 42, green 21, blue 0.
    return {42 * bit(2) + 21 * bit(5), 42 * bit(1) + 21 * bit(4), 42 * bit(0) + 21 * bit(3)};
}

std::uint8_t eightBit(int level) {
    // Scales 0-63 to 0-255, so 21 becomes 85 and 42 becomes 170.
    return static_cast<std::uint8_t>(std::lround(std::clamp(level, 0, 63) * 255.0 / 63.0));
}

// The 8-bit colour a colour register's levels show.
Rgb shownColour(const DacColour& c) {
    return {eightBit(c.red), eightBit(c.green), eightBit(c.blue)};
}

void resolve(int attr) {
    palette.resolved[attr] = shownColour(palette.dac[palette.attributeRegister[attr]]);
}

}  // namespace

std::array<DacColour, 64> startDacColours() {
    std::array<DacColour, 64> dac{};
    for (int n = 0; n < 64; ++n) dac[n] = startColour(n);
    return dac;
}

AttributeColours startAttributeColours() {
    AttributeColours colours{};
    for (int a = 0; a < 16; ++a) colours[a] = shownColour(startColour(kStartAttributeMapping[a]));
    return colours;
}

void mapAttribute(int attr, int colourRegister) {
    if (attr < 0 || attr > 15) return;
    // The clamp keeps resolve's index inside the 64 colour registers.
    palette.attributeRegister[attr] = std::clamp(colourRegister, 0, 63);
    resolve(attr);
}

void setDacColour(int colourRegister, int red, int green, int blue) {
    if (colourRegister < 0 || colourRegister > 63) return;
    palette.dac[colourRegister] = {std::clamp(red, 0, 63), std::clamp(green, 0, 63),
                                   std::clamp(blue, 0, 63)};
    // Several attributes may share one register, so the search doesn't stop at the first match.
    for (int a = 0; a < 16; ++a)
        if (palette.attributeRegister[a] == colourRegister) resolve(a);
}

int attributeRegister(int attr) {
    // Wraps out-of-range attributes, so 16 reads attribute 0, whereas mapAttribute ignores them.
    return palette.attributeRegister[attr & 15];
}
DacColour dacColour(int colourRegister) {
    return palette.dac[std::clamp(colourRegister, 0, 63)];
}
const AttributeColours& attributeColours() {
    return palette.resolved;
}

}  // namespace veldrox
