#pragma once
// The lines of a file's bytes, as the data file is read on every system.
#include <string>
#include <vector>

namespace veldrox {

// The first maxLines lines of `bytes`, without their line ends (CR LF or LF), each
// cut to maxLineLength characters; a last line without an end counts too.
std::vector<std::string> splitTextLines(const std::string& bytes, int maxLines, int maxLineLength);

}  // namespace veldrox
