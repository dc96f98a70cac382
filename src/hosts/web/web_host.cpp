// The game's page: the canvas, the clock, keys and mouse through emscripten's html5.h,
// with the rest of the browser reached through web/host_library.js.
#include "hosts/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "hosts/common/data_file_merge.h"
#include "hosts/common/dom_keys.h"
#include "hosts/common/host_buttons.h"
#include "hosts/common/key_translation.h"
#include "hosts/common/page_convert.h"
#include "machine/input_events.h"

extern "C" {
// web/host_library.js
void veldrox_install_page();
void veldrox_wait(double milliseconds, int untilFrame);
double veldrox_next_display_frame();
double veldrox_half_display_frame();
double veldrox_time_of_day();
void veldrox_stage_rect(int* rect);
void veldrox_place_canvas(int x, int y, int width, int height, int pixelsWide, int pixelsHigh);
// Puts a box of the picture (`pixels`, width x height) on the canvas.
void veldrox_draw_box(const std::uint32_t* pixels, int width, int height, int x, int y,
                      int boxWidth, int boxHeight);
void veldrox_toggle_full_screen();
void veldrox_restore_file(const char* name);
// The stored copy's bytes (at most `capacity` of them) and their count; -1 for none.
int veldrox_read_stored(const char* name, char* bytes, int capacity);
int veldrox_write_stored(const char* name, const char* bytes, int count);
}

namespace veldrox {
namespace {

// The canvas's pixels as bytes R, G, B, A: 0xAABBGGRR as little-endian words.
PixelColours canvasColours(const AttributeColours& colours) {
    PixelColours pixels{};
    for (int i = 0; i < 16; ++i) {
        const Rgb& c = colours[i];
        pixels[i] = 0xFF000000u | std::uint32_t{c.b} << 16 | std::uint32_t{c.g} << 8 | c.r;
    }
    return pixels;
}

bool isEnterKey(int usage) {
    return usage == usb::Enter || usage == usb::KeypadEnter;
}

int buttonBit(unsigned short button) {
    if (button == 0) return 1;
    if (button == 2) return 2;
    return 0;
}

// What the page's events told since the last pump, in their order.
struct PageEvent {
    enum class Kind : std::uint8_t { Key, Text, Pointer, Button, FocusLost, Closed };
    Kind kind = Kind::Key;
    bool down = false;
    bool numLock = false;
    bool shift = false;
    bool onPicture = true;  // a button's, pressed or let go of over the picture
    int code = 0;           // a key's usage (also of the key that typed a text), a button's bit
    int x = 0;              // the pointer, in device pixels of the page's viewport
    int y = 0;
    std::array<char, 8> text{};
};

// The kept file's identity and size: a save writes a new file and renames it over
// the old one, so a changed file is a different node.
struct FileStamp {
    bool exists = false;
    ino_t node = 0;
    off_t size = 0;
    long long modified = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stampOf(const std::string& name) {
    struct stat info {};
    if (stat(name.c_str(), &info) != 0) return {};
    return {true, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

class WebHost final : public Host {
  public:
    explicit WebHost(const std::string& keptFile);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    double elapsed() override { return (emscripten_get_now() - startMilliseconds_) / 1000.0; }
    double startTimeOfDay() override { return startTimeOfDay_; }
    void sleepUntil(double t) override;
    void present(const Page& page, const AttributeColours& colours,
                 const ChangedBoxes& changed) override;
    void pumpInput() override;
    void queueNote(const Note& note) override { sound_.queue(note, elapsed()); }
    int pendingNotes() override { return sound_.pending(elapsed()); }

    bool closing() const { return closing_; }
    void pageClosing();
    void fullScreenEnded();
    void soundReady(int sampleRate) { sound_.outputReady(sampleRate); }
    void keepFile();
    void restoreFile();

  private:
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onBlur(int type, const EmscriptenFocusEvent* event, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static EM_BOOL onResize(int type, const EmscriptenUiEvent* event, void* self);
    static EM_BOOL onFullScreen(int type, const EmscriptenFullscreenChangeEvent* event, void* self);

    bool takeKey(const EmscriptenKeyboardEvent& event, bool down);
    void takeMouse(int type, const EmscriptenMouseEvent& event);
    void post(const PageEvent& event);
    void handle(const PageEvent& event);
    void handleButton(const PageEvent& event);
    void pointerAt(int x, int y);
    bool onPicture(int x, int y) const;
    bool layOut();
    std::string storedFile();

    double startMilliseconds_ = 0;
    double startTimeOfDay_ = 0;
    bool closing_ = false;
    bool hidden_ = false;

    // Where the canvas lies in the viewport, in device pixels; stale after a resize.
    PictureArea canvas_{};
    // The canvas's own pixels, which the browser scales to the size it is shown at.
    CanvasPixels backing_{};
    bool layoutStale_ = true;
    std::vector<std::uint32_t> pixels_;
    PagePicture picture_;

    static constexpr int kMaxEvents = 256;
    std::array<PageEvent, kMaxEvents> events_{};
    int eventCount_ = 0;
    double pixelRatio_ = 1;

    HostButtons buttons_;
    // Whether the last move of the pointer was over the picture.
    bool pointerOnPicture_ = false;
    // An Alt+Enter is the page's; its Enter key is kept from the game until released.
    bool enterIsThePages_ = false;

    WebSound sound_;

    std::string keptFile_;
    FileStamp keptStamp_;
    // The file as this page last put it back or stored it: what the game added or
    // changed since, other pages' saves in between are merged with.
    std::string keptBase_;
    bool keepFailedReported_ = false;
};

// The page's one host, for what has no other way to it: the functions the page's
// script calls (veldrox_page_closing, veldrox_sound_ready, below) are plain C
// functions with no context to carry a pointer, and main asks between two runs of the
// program (webPageClosing, keepWebFile). It is not the machine's host (host()): that
// one is whatever the last reset was given and is not there before the first, while
// the page's events belong to this host for as long as it lives. The host's
// constructor sets it and its destructor clears it, so it never points at a host
// that is gone; nothing of the program's state is kept here.
WebHost* theHost = nullptr;

WebHost::WebHost(const std::string& keptFile) : keptFile_(keptFile) {
    theHost = this;
    restoreFile();
    veldrox_install_page();

    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(window, this, true, onKey);
    emscripten_set_keyup_callback(window, this, true, onKey);
    emscripten_set_mousemove_callback(document, this, true, onMouse);
    emscripten_set_mousedown_callback(document, this, true, onMouse);
    emscripten_set_mouseup_callback(document, this, true, onMouse);
    emscripten_set_blur_callback(window, this, true, onBlur);
    emscripten_set_visibilitychange_callback(this, true, onVisibility);
    emscripten_set_resize_callback(window, this, true, onResize);
    emscripten_set_fullscreenchange_callback(document, this, true, onFullScreen);

    pixelRatio_ = emscripten_get_device_pixel_ratio();
    startTimeOfDay_ = veldrox_time_of_day();
    startMilliseconds_ = emscripten_get_now();
}

WebHost::~WebHost() {
    emscripten_html5_remove_all_event_listeners();
    theHost = nullptr;
}

// ---- Clock

// Waits that end well before the display's next frame (the game's short delays) run
// on a timer. Longer ones wait for the display's frames and end at the frame nearest
// to t, which may come up to half a frame before it: so the game's frames, due every
// sixtieth of a second by its own clock, each get a display frame of their own,
// drawn as the display refreshes, even where the two clocks are out of step. The
// speaker is fed once after each wait (its samples reach 50 ms ahead, three frames),
// and once when there was nothing to wait for.
void WebHost::sleepUntil(double t) {
    const double tMilliseconds = startMilliseconds_ + t * 1000.0;
    bool waited = false;
    while (!closing_) {
        const double now = emscripten_get_now();
        if (now >= tMilliseconds) break;
        const double half = veldrox_half_display_frame();
        const bool untilFrame = !hidden_ && tMilliseconds > veldrox_next_display_frame() - half;
        veldrox_wait(tMilliseconds - now, untilFrame ? 1 : 0);
        sound_.feed(elapsed());
        waited = true;
        if (untilFrame && emscripten_get_now() >= tMilliseconds - half) return;
    }
    if (!waited) sound_.feed(elapsed());
}

// ---- Display

// Draws only what changed since the last frame and hands the canvas only those
// boxes; a frame that changed nothing costs next to nothing. A page not drawn
// (hidden, no room) has the next drawn whole.
void WebHost::present(const Page& page, const AttributeColours& colours,
                      const ChangedBoxes& changed) {
    if (hidden_ || (layoutStale_ && !layOut())) {
        picture_.invalidate();
        return;
    }
    const PixelColours pixels = canvasColours(colours);
    const PagePicture::Written& written =
        picture_.update(page, pixels, changed, pixels_.data(), backing_.width);
    for (const PixelBox& box : written) {
        veldrox_draw_box(pixels_.data(), backing_.width, backing_.height, box.left, box.top,
                         box.right - box.left + 1, box.bottom - box.top + 1);
    }
}

// Puts the canvas at the largest 4:3 size that fits the stage (the tab below the
// title, or the whole screen), on whole device pixels, with as many pixels of its
// own as a player can tell apart there (canvasPixels).
bool WebHost::layOut() {
    std::array<int, 4> stage{};
    veldrox_stage_rect(stage.data());
    const PictureArea area = pictureArea(stage[2], stage[3]);
    if (area.width <= 0 || area.height <= 0) return false;
    canvas_ = {stage[0] + area.x, stage[1] + area.y, area.width, area.height};
    pixelRatio_ = emscripten_get_device_pixel_ratio();
    backing_ = canvasPixels(canvas_.width, canvas_.height, pixelRatio_);
    veldrox_place_canvas(canvas_.x, canvas_.y, canvas_.width, canvas_.height, backing_.width,
                         backing_.height);
    pixels_.assign(static_cast<std::size_t>(backing_.width) * backing_.height, 0xFF000000u);
    picture_.setSize(backing_.width, backing_.height);
    layoutStale_ = false;
    return true;
}

// ---- Input

void WebHost::post(const PageEvent& event) {
    // Pointer moves between two pumps only need the last one.
    if (event.kind == PageEvent::Kind::Pointer && eventCount_ > 0 &&
        events_[eventCount_ - 1].kind == PageEvent::Kind::Pointer) {
        events_[eventCount_ - 1] = event;
        return;
    }
    if (eventCount_ < kMaxEvents) events_[eventCount_++] = event;
}

EM_BOOL WebHost::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    return static_cast<WebHost*>(self)->takeKey(*event, type == EMSCRIPTEN_EVENT_KEYDOWN);
}

// Answers whether the browser is to leave the key alone (no scrolling, no reload on
// F5, no leaving the page on Alt+Left). Shortcuts with Ctrl or the system key and
// F12 (the developer tools) still reach the browser.
bool WebHost::takeKey(const EmscriptenKeyboardEvent& event, bool down) {
    const int usage = usageOfDomCode(event.code);
    const bool fresh = down && !event.repeat;
    if (isEnterKey(usage)) {
        if (fresh) enterIsThePages_ = event.altKey;
        if (enterIsThePages_) {
            if (fresh) veldrox_toggle_full_screen();
            if (!down) enterIsThePages_ = false;
            return true;
        }
    }
    if (usage == usb::F11) {
        if (fresh) veldrox_toggle_full_screen();
        return true;
    }
    PageEvent key;
    key.kind = PageEvent::Kind::Key;
    key.code = usage;
    key.down = down;
    key.numLock = numLockFromKey(event.code, event.key);
    if (usage != 0) post(key);
    const std::string_view text =
        down ? typedText(event.key, event.ctrlKey, event.altKey, event.metaKey)
             : std::string_view{};
    PageEvent typed;
    typed.kind = PageEvent::Kind::Text;
    typed.code = usage;
    typed.shift = event.shiftKey;
    if (!text.empty() && text.size() < typed.text.size()) {
        std::copy(text.begin(), text.end(), typed.text.begin());
        post(typed);
    }
    const bool shortcut = event.ctrlKey || event.metaKey || usage == usb::F12;
    return !shortcut && (usage != 0 || !text.empty());
}

// The pointer belongs to the picture: moves and presses outside it (over the title,
// the hint, the bars beside the picture) do nothing to the game, which takes the
// pointer up again where it comes back in. The move that leaves holds the pointer
// at the edge, and a release outside still lets go.
EM_BOOL WebHost::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    static_cast<WebHost*>(self)->takeMouse(type, *event);
    return false;
}

// The pointer belongs to the picture: moves and presses outside it (over the title,
// the hint, the bars beside the picture) do nothing to the game, and the pointer is
// taken up again where it comes back in. A release outside still lets the button go.
void WebHost::takeMouse(int type, const EmscriptenMouseEvent& event) {
    PageEvent mouse;
    mouse.kind = PageEvent::Kind::Pointer;
    mouse.x = static_cast<int>(event.clientX * pixelRatio_);
    mouse.y = static_cast<int>(event.clientY * pixelRatio_);
    const bool over = onPicture(mouse.x, mouse.y);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // The move that leaves the picture still takes the pointer to its edge, so
        // that a quick move to a side of the field gets there.
        if (over || pointerOnPicture_) post(mouse);
        pointerOnPicture_ = over;
        return;
    }
    mouse.kind = PageEvent::Kind::Button;
    mouse.code = buttonBit(event.button);
    mouse.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    mouse.onPicture = over;
    if (mouse.code != 0 && (over || !mouse.down)) post(mouse);
}

// Whether a point of the viewport lies on the picture. A picture about to be placed
// anew (after a resize) takes every point; the pump places it.
bool WebHost::onPicture(int x, int y) const {
    if (layoutStale_) return true;
    return x >= canvas_.x && x < canvas_.x + canvas_.width && y >= canvas_.y &&
           y < canvas_.y + canvas_.height;
}

EM_BOOL WebHost::onBlur(int, const EmscriptenFocusEvent*, void* self) {
    PageEvent lost;
    lost.kind = PageEvent::Kind::FocusLost;
    static_cast<WebHost*>(self)->post(lost);
    return false;
}

EM_BOOL WebHost::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto& host = *static_cast<WebHost*>(self);
    host.hidden_ = event->hidden != 0;
    if (host.hidden_) {
        PageEvent lost;
        lost.kind = PageEvent::Kind::FocusLost;
        host.post(lost);
    }
    return false;
}

EM_BOOL WebHost::onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebHost*>(self)->layoutStale_ = true;
    return false;
}

EM_BOOL WebHost::onFullScreen(int, const EmscriptenFullscreenChangeEvent*, void* self) {
    static_cast<WebHost*>(self)->layoutStale_ = true;
    return false;
}

void WebHost::pageClosing() {
    closing_ = true;
    PageEvent closed;
    closed.kind = PageEvent::Kind::Closed;
    // The close must get through even when the queue is full.
    if (eventCount_ == kMaxEvents) eventCount_ -= 1;
    post(closed);
}

// The browser left full screen on its own, most often on the Esc it keeps for
// that: play pauses, as on that Esc in a window.
void WebHost::fullScreenEnded() {
    PageEvent lost;
    lost.kind = PageEvent::Kind::FocusLost;
    post(lost);
}

void WebHost::pumpInput() {
    buttons_.startPump();
    // The page's events come only while the game waits, never during a pump.
    for (int i = 0; i < eventCount_; ++i) handle(events_[i]);
    eventCount_ = 0;
    keepFile();
}

void WebHost::handle(const PageEvent& event) {
    switch (event.kind) {
        case PageEvent::Kind::Key:
            hostKey(event.code, event.down, event.numLock);
            break;
        case PageEvent::Kind::Text:
            hostTypeKeyText(event.text.data(), event.code, event.shift);
            break;
        case PageEvent::Kind::Pointer:
            pointerAt(event.x, event.y);
            break;
        case PageEvent::Kind::Button:
            handleButton(event);
            break;
        case PageEvent::Kind::FocusLost:
            // A button let go of outside the page would never come back up.
            buttons_.releaseAll();
            hostFocusLost();
            break;
        case PageEvent::Kind::Closed:
            hostWindowClosed();
            break;
    }
}

void WebHost::handleButton(const PageEvent& event) {
    const int bit = event.code;
    if (event.onPicture) pointerAt(event.x, event.y);
    if (event.down) {
        buttons_.press(bit);
    } else {
        buttons_.release(bit);
    }
}

// Maps a point of the viewport to the screen pixel under it, held to the picture's
// edges.
void WebHost::pointerAt(int x, int y) {
    if (layoutStale_) layOut();
    if (canvas_.width <= 0 || canvas_.height <= 0) return;
    const ScreenPoint point = screenPointAt(canvas_, x, y);
    hostMouseMoved(point.x, point.y);
}

// ---- The kept file

// The bytes of the file the game reads: the rest of a longer one is never read.
constexpr std::size_t kKeptBytes = 16384;

void WebHost::restoreFile() {
    veldrox_restore_file(keptFile_.c_str());
    keptStamp_ = stampOf(keptFile_);
    keptBase_ = readFileStart(keptFile_, kKeptBytes).value_or("");
}

std::string WebHost::storedFile() {
    std::string stored(kKeptBytes, '\0');
    const int count =
        veldrox_read_stored(keptFile_.c_str(), stored.data(), static_cast<int>(stored.size()));
    stored.resize(static_cast<std::size_t>(std::max(count, 0)));
    return stored;
}

// Other pages of the game (tabs of the same address) keep the same stored file and
// save over it with their own tables: each save is merged with the stored copy, so
// that no page's high score is lost and no stale page undoes a newer setting.
void WebHost::keepFile() {
    const FileStamp stamp = stampOf(keptFile_);
    if (stamp == keptStamp_) return;
    keptStamp_ = stamp;
    const std::optional<std::string> mine = readFileStart(keptFile_, kKeptBytes);
    if (!mine) return;
    const std::string merged = mergeDataFiles(storedFile(), *mine, keptBase_);
    keptBase_ = *mine;
    if (veldrox_write_stored(keptFile_.c_str(), merged.data(), static_cast<int>(merged.size())) !=
            0 ||
        keepFailedReported_) {
        return;
    }
    keepFailedReported_ = true;
    std::fprintf(stderr,
                 "VELDROX: the browser does not keep %s; it lasts only while the page is open.\n",
                 keptFile_.c_str());
}

}  // namespace

std::unique_ptr<Host> makeWebHost(const std::string& keptFile) {
    return std::make_unique<WebHost>(keptFile);
}

bool webPageClosing() {
    return theHost != nullptr && theHost->closing();
}

void keepWebFile() {
    if (theHost != nullptr) theHost->keepFile();
}

void restoreWebFile() {
    if (theHost != nullptr) theHost->restoreFile();
}

}  // namespace veldrox

// Called by the page's script (web/host_library.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void veldrox_page_closing() {
    if (veldrox::theHost != nullptr) veldrox::theHost->pageClosing();
}

EMSCRIPTEN_KEEPALIVE void veldrox_full_screen_ended() {
    if (veldrox::theHost != nullptr) veldrox::theHost->fullScreenEnded();
}

EMSCRIPTEN_KEEPALIVE void veldrox_sound_ready(int sampleRate) {
    if (veldrox::theHost != nullptr) veldrox::theHost->soundReady(sampleRate);
}

}  // extern "C"
