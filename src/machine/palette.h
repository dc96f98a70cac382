#pragma once
// The 16 palette registers and the 64 colour registers of the display adapter.
#include <array>

#include "machine/host.h"

namespace veldrox {

struct DacColour {
    int red = 0, green = 0, blue = 0;  // 6-bit levels 0-63
    friend bool operator==(const DacColour&, const DacColour&) = default;
};

void mapAttribute(int attr, int colourRegister);
void setDacColour(int colourRegister, int red, int green, int blue);
int attributeRegister(int attr);
DacColour dacColour(int colourRegister);
// The 8-bit colour each attribute shows now.
const AttributeColours& attributeColours();

}  // namespace veldrox
