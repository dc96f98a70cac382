#pragma once
// Windows only: the program keeps its text and file names in UTF-8, and Windows'
// own calls take UTF-16. These convert at that border.
#include <string>
#include <string_view>

namespace veldrox {

std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

// A file name for the wide-character file calls: absolute names of any length get
// the "\\?\" form, which lifts the 260-character limit of older Windows.
std::wstring systemPath(const std::string& name);

}  // namespace veldrox
