#pragma once
// The program's version, as the build gives it ("1.1.0").
#include <string_view>

namespace veldrox {

std::string_view programVersion();

}  // namespace veldrox
