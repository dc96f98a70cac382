/*
 * Steps run inside the host's frame callback while the page holds control, and closing the window
 * from there is what gets a waiting page to give it back.
 */
#include "support/page_script.h"

#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"

namespace veldrox {

bool runPageUnderSteps(HeadlessHost& host, const std::vector<PageStep>& steps,
                       const std::function<void()>& page, bool& stepsDone, int frameLimit) {
    std::size_t next = 0;
    int frames = 0;
    host.onFrame = [&] {
        if (next < steps.size() && steps[next]()) ++next;
        // With a frameLimit of 10, the eleventh frame closes the window.
        if (next == steps.size() || ++frames > frameLimit) hostWindowClosed();
    };
    bool returned = true;
    try {
        page();
    } catch (const WindowClosed&) {
        returned = false;
    }
    // The callback refers to this call's locals and must not outlive them.
    host.onFrame = nullptr;
    stepsDone = next == steps.size();
    return returned;
}

std::string shownText(int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        const int code = glyphOnPage(shownPage(), row, c);
        text.push_back(code < 0 ? '?' : static_cast<char>(code));
    }
    return text;
}

}  // namespace veldrox
