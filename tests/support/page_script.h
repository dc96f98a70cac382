#pragma once
// Drives a page through scripted steps, one a frame, and reads back what it shows.
#include <functional>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"

namespace veldrox {

// A step runs on each frame until it answers true; the next one starts on the
// frame after.
using PageStep = std::function<bool()>;

// Runs `page` under the steps; true when it returned by itself, false when the
// steps ran out (or frameLimit frames passed) and the window was closed. A page
// that returns on a click has run every step up to that click; stepsDone says
// whether every step ran.
bool runPageUnderSteps(HeadlessHost& host, const std::vector<PageStep>& steps,
                       const std::function<void()>& page, bool& stepsDone, int frameLimit);

// The text of the shown page from (row, column) on; '?' where a cell shows no glyph.
std::string shownText(int row, int column, int length);

}  // namespace veldrox
