// The game's window, keyboard, mouse and clock through SDL2.
#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <optional>
#include <thread>

#include "hosts/common/host_buttons.h"
#include "hosts/common/key_translation.h"
#include "hosts/common/page_convert.h"
#include "hosts/common/quiet_stderr.h"
#include "hosts/sdl/sdl_picture.h"
#include "machine/input_events.h"

namespace veldrox {
namespace {

// ---------------------------------------------------------------------------
// Keys

// The key translation names keys by their USB HID usages, which SDL's scan codes are.
static_assert(SDL_SCANCODE_A == usb::A && SDL_SCANCODE_Z == usb::Z &&
              SDL_SCANCODE_1 == usb::Digit1 && SDL_SCANCODE_0 == usb::Digit0);
static_assert(SDL_SCANCODE_RETURN == usb::Enter && SDL_SCANCODE_ESCAPE == usb::Escape &&
              SDL_SCANCODE_BACKSPACE == usb::Backspace && SDL_SCANCODE_TAB == usb::Tab &&
              SDL_SCANCODE_SPACE == usb::Space && SDL_SCANCODE_MINUS == usb::Minus &&
              SDL_SCANCODE_EQUALS == usb::Equals && SDL_SCANCODE_LEFTBRACKET == usb::LeftBracket &&
              SDL_SCANCODE_RIGHTBRACKET == usb::RightBracket &&
              SDL_SCANCODE_BACKSLASH == usb::Backslash &&
              SDL_SCANCODE_NONUSHASH == usb::NonUsHash &&
              SDL_SCANCODE_SEMICOLON == usb::Semicolon &&
              SDL_SCANCODE_APOSTROPHE == usb::Apostrophe && SDL_SCANCODE_GRAVE == usb::Grave &&
              SDL_SCANCODE_COMMA == usb::Comma && SDL_SCANCODE_PERIOD == usb::Period &&
              SDL_SCANCODE_SLASH == usb::Slash && SDL_SCANCODE_CAPSLOCK == usb::CapsLock);
static_assert(SDL_SCANCODE_F1 == usb::F1 && SDL_SCANCODE_F10 == usb::F10 &&
              SDL_SCANCODE_F11 == usb::F11 && SDL_SCANCODE_F12 == usb::F12);
static_assert(SDL_SCANCODE_PRINTSCREEN == usb::PrintScreen &&
              SDL_SCANCODE_SCROLLLOCK == usb::ScrollLock && SDL_SCANCODE_INSERT == usb::Insert &&
              SDL_SCANCODE_HOME == usb::Home && SDL_SCANCODE_PAGEUP == usb::PageUp &&
              SDL_SCANCODE_DELETE == usb::Delete && SDL_SCANCODE_END == usb::End &&
              SDL_SCANCODE_PAGEDOWN == usb::PageDown && SDL_SCANCODE_RIGHT == usb::Right &&
              SDL_SCANCODE_LEFT == usb::Left && SDL_SCANCODE_DOWN == usb::Down &&
              SDL_SCANCODE_UP == usb::Up);
static_assert(SDL_SCANCODE_NUMLOCKCLEAR == usb::NumLock &&
              SDL_SCANCODE_KP_DIVIDE == usb::KeypadDivide &&
              SDL_SCANCODE_KP_MULTIPLY == usb::KeypadMultiply &&
              SDL_SCANCODE_KP_MINUS == usb::KeypadMinus &&
              SDL_SCANCODE_KP_PLUS == usb::KeypadPlus &&
              SDL_SCANCODE_KP_ENTER == usb::KeypadEnter && SDL_SCANCODE_KP_1 == usb::Keypad1 &&
              SDL_SCANCODE_KP_2 == usb::Keypad2 && SDL_SCANCODE_KP_3 == usb::Keypad3 &&
              SDL_SCANCODE_KP_4 == usb::Keypad4 && SDL_SCANCODE_KP_5 == usb::Keypad5 &&
              SDL_SCANCODE_KP_6 == usb::Keypad6 && SDL_SCANCODE_KP_7 == usb::Keypad7 &&
              SDL_SCANCODE_KP_8 == usb::Keypad8 && SDL_SCANCODE_KP_9 == usb::Keypad9 &&
              SDL_SCANCODE_KP_0 == usb::Keypad0 && SDL_SCANCODE_KP_PERIOD == usb::KeypadPeriod);
static_assert(SDL_SCANCODE_NONUSBACKSLASH == usb::NonUsBackslash &&
              SDL_SCANCODE_APPLICATION == usb::Application && SDL_SCANCODE_LCTRL == usb::LeftCtrl &&
              SDL_SCANCODE_LSHIFT == usb::LeftShift && SDL_SCANCODE_LALT == usb::LeftAlt &&
              SDL_SCANCODE_LGUI == usb::LeftGui && SDL_SCANCODE_RCTRL == usb::RightCtrl &&
              SDL_SCANCODE_RSHIFT == usb::RightShift && SDL_SCANCODE_RALT == usb::RightAlt &&
              SDL_SCANCODE_RGUI == usb::RightGui);

int buttonBit(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return 1;
    if (button == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

// ---------------------------------------------------------------------------
// Opening

// The largest 4:3 window that fits comfortably (in 90 %) on the desktop's usable area.
SDL_Point initialWindowSize() {
    SDL_Rect usable{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const PictureArea fit = pictureArea(usable.w * 9 / 10, usable.h * 9 / 10);
    return {std::max(fit.width, 320), std::max(fit.height, 240)};
}

// SDL falls back to a display that shows nothing when it finds no real one; a
// player would see no window at all, so that counts as no display unless asked for.
bool onlyAnInvisibleDisplay() {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || SDL_strcmp(driver, "offscreen") == 0 ||
           SDL_strcmp(driver, "dummy") == 0;
}

std::string sdlError() {
    const char* detail = SDL_GetError();
    return detail != nullptr && *detail != '\0' ? detail : "no reason given";
}

// The one line a player gets when the game cannot show itself: what failed, why,
// and what to try.
std::string videoProblem(const std::string& what) {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (chosen == nullptr || *chosen == '\0') {
        return "veldrox: " + what +
               "; start the game in a desktop session, or name a video driver with "
               "SDL_VIDEODRIVER=x11 or SDL_VIDEODRIVER=wayland";
    }
    const std::string other = SDL_strcasecmp(chosen, "x11") == 0 ? "wayland" : "x11";
    return "veldrox: " + what + "; SDL_VIDEODRIVER=" + chosen +
           " is set: unset it, or try SDL_VIDEODRIVER=" + other;
}

std::string currentDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? driver : "none";
}

// Local time of day now, in seconds since midnight.
double localTimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto whole = floor<seconds>(now);
    const std::time_t t = system_clock::to_time_t(whole);
    std::tm local{};
    localtime_r(&t, &local);
    const double fraction = duration<double>(now - whole).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// ---------------------------------------------------------------------------
// The host

struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

class SdlHost final : public Host {
  public:
    SdlHost() = default;
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    bool open(std::string& error);
    // The icon the window shows in the task bar and the window switcher.
    void setIcon(const WindowIcon& icon);

    double elapsed() override;
    double startTimeOfDay() override { return startTimeOfDay_; }
    void sleepUntil(double t) override;
    void present(const Page& page, const AttributeColours& colours,
                 const ChangedBoxes& changed) override;
    void pumpInput() override;
    void queueNote(const Note& note) override { sound_->queue(note, elapsed()); }
    int pendingNotes() override { return sound_->pending(elapsed()); }
    void showTitle(const char* title) override { SDL_SetWindowTitle(window_.get(), title); }

  private:
    bool openWindow(std::string& error);
    void toggleFullScreen();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& key);
    void handleButton(const SDL_MouseButtonEvent& button);
    WindowMetrics windowMetrics();
    void pointerAt(int windowX, int windowY);
    std::optional<SDL_Point> pointerInWindow();
    void askWherePointerIs();
    void showPointer(bool shown);

    bool sdlStarted_ = false;
    SdlPtr<SDL_Window> window_;
    std::unique_ptr<SdlPicture> picture_;

    // Some systems say where the pointer is only once the mouse moves. So when the
    // window may have come to lie under the pointer unannounced (opened, shown, entered,
    // focused, resized), the system is asked where the pointer is, unless an event of
    // the same pump has told.
    bool askPointer_ = true;
    // Whether the system tells where its pointer is on the whole desktop; a Wayland
    // client knows it only while the pointer is over one of its windows.
    bool globalPointer_ = true;
    // The system's pointer shows over the bars and hides over the picture, where the
    // game draws its own.
    bool pointerShown_ = true;
    HostButtons buttons_;
    // Alt+Enter and F11 are the window's, kept from the game.
    WindowKeys windowKeys_;
    TextKeys textKeys_;

    std::uint64_t startCounter_ = 0;
    std::uint64_t counterFrequency_ = 1;
    double startTimeOfDay_ = 0;
    std::unique_ptr<SdlSound> sound_;
};

bool SdlHost::open(std::string& error) {
    if (!openWindow(error)) return false;
    SDL_StartTextInput();
    sound_ = std::make_unique<SdlSound>();
    startTimeOfDay_ = localTimeOfDay();
    counterFrequency_ = std::max<std::uint64_t>(SDL_GetPerformanceFrequency(), 1);
    startCounter_ = SDL_GetPerformanceCounter();
    return true;
}

// The window and its picture, or the one line that says why there are none.
bool SdlHost::openWindow(std::string& error) {
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "VELDROX");
    // The program catches the signals that ask it to end itself (end_signals.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const QuietStderr quiet;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = videoProblem("no display to open the window on (" + sdlError() + ")");
        return false;
    }
    sdlStarted_ = true;
    if (onlyAnInvisibleDisplay()) {
        error = videoProblem(
            "no display to open the window on (neither DISPLAY nor "
            "WAYLAND_DISPLAY leads to one)");
        return false;
    }
    const PicturePath path =
        choosePicturePath(SDL_GetCurrentVideoDriver(), SDL_getenv("VELDROX_PRESENT"));
    preparePicturePath(path);
    const SDL_Point size = initialWindowSize();
    window_.reset(SDL_CreateWindow("VELDROX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.x, size.y,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        error = videoProblem("cannot open a window on the " + currentDriver() + " display (" +
                             sdlError() + ")");
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), 640, 480);
    globalPointer_ = currentDriver() != "wayland";
    std::string reason;
    picture_ = makeSdlPicture(window_.get(), path, reason);
    if (!picture_) {
        const std::string what = "the window on the " + currentDriver() +
                                 " display cannot show a picture (" + reason + ")";
        const char* way = SDL_getenv("VELDROX_PRESENT");
        error = way != nullptr && *way != '\0'
                    ? "veldrox: " + what + "; VELDROX_PRESENT=" + way + " is set: unset it"
                    : videoProblem(what);
        return false;
    }
    return true;
}

void SdlHost::setIcon(const WindowIcon& icon) {
    const std::size_t bytes = static_cast<std::size_t>(icon.size) * icon.size * 3;
    if (icon.size <= 0 || icon.rgb.size() != bytes) return;
    // SDL only reads the pixels while it sets the icon.
    void* pixels = const_cast<std::uint8_t*>(icon.rgb.data());
    const SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, icon.size, icon.size, 24, icon.size * 3, SDL_PIXELFORMAT_RGB24));
    if (surface) SDL_SetWindowIcon(window_.get(), surface.get());
}

SdlHost::~SdlHost() {
    sound_.reset();
    picture_.reset();
    window_.reset();
    if (sdlStarted_) SDL_Quit();
}

// ---- Clock

// In whole microseconds: finer than anything the game times, and what a replay keeps
// in two or three bytes a reading.
double SdlHost::elapsed() {
    const std::uint64_t counts = SDL_GetPerformanceCounter() - startCounter_;
    const std::uint64_t micros = counts / counterFrequency_ * 1000000 +
                                 counts % counterFrequency_ * 1000000 / counterFrequency_;
    return static_cast<double>(micros) / 1e6;
}

// Sleeps the whole way: the system's sleep is precise to a fraction of a millisecond,
// and the frame pacing keeps its rhythm even when a sleep runs a little long.
void SdlHost::sleepUntil(double t) {
    sound_->restIfQuiet(elapsed());
    for (double left = t - elapsed(); left > 0; left = t - elapsed()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
}

// ---- Display

// Draws only what changed since the last frame and sends the window only that; a
// frame that changed nothing costs next to nothing.
void SdlHost::present(const Page& page, const AttributeColours& colours,
                      const ChangedBoxes& changed) {
    if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0) {
        picture_->missed();
        return;
    }
    picture_->present(page, colours, changed);
}

void SdlHost::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    picture_->resized();
}

// ---- Input

void SdlHost::pumpInput() {
    buttons_.startPump();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
    if (askPointer_) askWherePointerIs();
}

void SdlHost::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            hostWindowClosed();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            textKeys_.text(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            pointerAt(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleButton(event.button);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The renderer lost its texture: a new one, and all of the picture in it.
            picture_->resized();
            break;
        default:
            break;
    }
}

void SdlHost::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            hostWindowClosed();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            picture_->resized();
            askPointer_ = true;
            break;
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            askPointer_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A button let go of in another window would never come back up.
            buttons_.releaseAll();
            hostFocusLost();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            hostFocusLost();
            break;
        case SDL_WINDOWEVENT_SHOWN:
            askPointer_ = true;
            picture_->exposed();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            picture_->exposed();
            break;
        default:
            break;
    }
}

void SdlHost::handleKey(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Scancode code = key.keysym.scancode;
    switch (windowKeys_.key(code, down, key.repeat != 0, (key.keysym.mod & KMOD_ALT) != 0)) {
        case WindowKeys::Use::ToggleFullScreen:
            toggleFullScreen();
            return;
        case WindowKeys::Use::Window:
            return;
        case WindowKeys::Use::Game:
            hostKey(code, down, (key.keysym.mod & KMOD_NUM) != 0);
            if (down) textKeys_.keyDown(code, (key.keysym.mod & KMOD_SHIFT) != 0);
            return;
    }
}

void SdlHost::handleButton(const SDL_MouseButtonEvent& button) {
    const int bit = buttonBit(button.button);
    if (bit == 0) return;
    pointerAt(button.x, button.y);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        buttons_.press(bit);
    } else {
        buttons_.release(bit);
    }
}

WindowMetrics SdlHost::windowMetrics() {
    WindowMetrics window;
    SDL_GetWindowSize(window_.get(), &window.pointsWide, &window.pointsHigh);
    const SDL_Point pixels = picture_->pixelSize();
    window.pixelsWide = pixels.x;
    window.pixelsHigh = pixels.y;
    return window;
}

// Maps a point of the window to the screen pixel under it, held to the picture's
// edges; the system's pointer shows only while it is over a bar.
void SdlHost::pointerAt(int windowX, int windowY) {
    const WindowMetrics window = windowMetrics();
    if (window.pixelsWide <= 0 || window.pixelsHigh <= 0) return;
    const ScreenPoint point = screenPointAt(window, windowX, windowY);
    hostMouseMoved(point.x, point.y);
    showPointer(!pointOverPicture(window, windowX, windowY));
    askPointer_ = false;
}

// Where the pointer is in the window's points, when the system tells.
std::optional<SDL_Point> SdlHost::pointerInWindow() {
    SDL_Point at{0, 0};
    if (globalPointer_) {
        int windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&at.x, &at.y);
        SDL_GetWindowPosition(window_.get(), &windowX, &windowY);
        return SDL_Point{at.x - windowX, at.y - windowY};
    }
    // Without a global pointer, only while the pointer is in the window does SDL know.
    if (SDL_GetMouseFocus() != window_.get()) return std::nullopt;
    SDL_GetMouseState(&at.x, &at.y);
    return at;
}

void SdlHost::askWherePointerIs() {
    askPointer_ = false;
    const std::optional<SDL_Point> at = pointerInWindow();
    if (!at) return;
    const WindowMetrics window = windowMetrics();
    if (const auto point = pointerOverWindow(window, at->x, at->y)) {
        hostMouseMoved(point->x, point->y);
        showPointer(!pointOverPicture(window, at->x, at->y));
    }
}

void SdlHost::showPointer(bool shown) {
    if (shown == pointerShown_) return;
    pointerShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace

std::unique_ptr<Host> makeSdlHost(std::string& error, const WindowIcon& icon) {
    auto host = std::make_unique<SdlHost>();
    if (!host->open(error)) return nullptr;
    host->setIcon(icon);
    return host;
}

}  // namespace veldrox
