// The game's window, keyboard, mouse and clock through SDL2.
#include "platform/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/cp437.h"
#include "platform/input_events.h"
#include "platform/page_convert.h"

namespace veldrox {
namespace {

// ---------------------------------------------------------------------------
// Characters typed as text, in code page 437

// A typed code point as its code page 437 code; 0 when the code page lacks it.
std::uint8_t cp437Code(char32_t c) {
    // Some keyboards type a look-alike of a letter the code page has: Greek beta for
    // the sharp s (225), Greek mu for the micro sign (230), the ohm sign for omega (234).
    if (c == U'\u03B2') c = U'\u00DF';
    if (c == U'\u03BC') c = U'\u00B5';
    if (c == U'\u2126') c = U'\u03A9';
    const int code = unicodeToCp437(c);
    return code < 0 ? 0 : static_cast<std::uint8_t>(code);
}

// Calls `typed` with each code point of UTF-8 text; malformed sequences are skipped.
template <typename Typed>
void forEachCodePoint(const char* text, Typed typed) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s != 0) {
        const int length = *s < 0x80           ? 1
                           : (*s >> 5) == 0x6  ? 2
                           : (*s >> 4) == 0xE  ? 3
                           : (*s >> 3) == 0x1E ? 4
                                               : 0;
        if (length == 0) {
            ++s;
            continue;
        }
        char32_t c = length == 1 ? *s : *s & (0x7F >> length);
        int i = 1;
        for (; i < length && (s[i] & 0xC0) == 0x80; ++i) c = c << 6 | (s[i] & 0x3F);
        if (i == length) typed(c);
        s += i;
    }
}

// ---------------------------------------------------------------------------
// Keys

// The PC keyboard's (set 1) scan code of each SDL scan code, which names a key by its
// place on the keyboard; 0 for keys the PC keyboard lacks. Keys that the PC sends
// behind an E0 prefix (arrows, the keypad's Enter, the right Ctrl) give their second byte.
constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> kPcScanCodes = [] {
    std::array<std::uint8_t, SDL_NUM_SCANCODES> pc{};
    constexpr std::array<std::uint8_t, 26> letters = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; ++i) pc[SDL_SCANCODE_A + i] = letters[i];
    for (int i = 0; i < 10; ++i) pc[SDL_SCANCODE_1 + i] = static_cast<std::uint8_t>(0x02 + i);
    for (int i = 0; i < 10; ++i) pc[SDL_SCANCODE_F1 + i] = static_cast<std::uint8_t>(0x3B + i);
    pc[SDL_SCANCODE_F11] = 0x57;
    pc[SDL_SCANCODE_F12] = 0x58;
    pc[SDL_SCANCODE_ESCAPE] = 0x01;
    pc[SDL_SCANCODE_MINUS] = 0x0C;
    pc[SDL_SCANCODE_EQUALS] = 0x0D;
    pc[SDL_SCANCODE_BACKSPACE] = 0x0E;
    pc[SDL_SCANCODE_TAB] = 0x0F;
    pc[SDL_SCANCODE_LEFTBRACKET] = 0x1A;
    pc[SDL_SCANCODE_RIGHTBRACKET] = 0x1B;
    pc[SDL_SCANCODE_RETURN] = 0x1C;
    pc[SDL_SCANCODE_KP_ENTER] = 0x1C;
    pc[SDL_SCANCODE_LCTRL] = 0x1D;
    pc[SDL_SCANCODE_RCTRL] = 0x1D;
    pc[SDL_SCANCODE_SEMICOLON] = 0x27;
    pc[SDL_SCANCODE_APOSTROPHE] = 0x28;
    pc[SDL_SCANCODE_GRAVE] = 0x29;
    pc[SDL_SCANCODE_LSHIFT] = 0x2A;
    pc[SDL_SCANCODE_BACKSLASH] = 0x2B;
    pc[SDL_SCANCODE_NONUSHASH] = 0x2B;
    pc[SDL_SCANCODE_COMMA] = 0x33;
    pc[SDL_SCANCODE_PERIOD] = 0x34;
    pc[SDL_SCANCODE_SLASH] = 0x35;
    pc[SDL_SCANCODE_KP_DIVIDE] = 0x35;
    pc[SDL_SCANCODE_RSHIFT] = 0x36;
    pc[SDL_SCANCODE_KP_MULTIPLY] = 0x37;
    pc[SDL_SCANCODE_PRINTSCREEN] = 0x37;
    pc[SDL_SCANCODE_LALT] = 0x38;
    pc[SDL_SCANCODE_RALT] = 0x38;
    pc[SDL_SCANCODE_SPACE] = 0x39;
    pc[SDL_SCANCODE_CAPSLOCK] = 0x3A;
    pc[SDL_SCANCODE_NUMLOCKCLEAR] = 0x45;
    pc[SDL_SCANCODE_SCROLLLOCK] = 0x46;
    pc[SDL_SCANCODE_KP_7] = pc[SDL_SCANCODE_HOME] = 0x47;
    pc[SDL_SCANCODE_KP_8] = pc[SDL_SCANCODE_UP] = 0x48;
    pc[SDL_SCANCODE_KP_9] = pc[SDL_SCANCODE_PAGEUP] = 0x49;
    pc[SDL_SCANCODE_KP_MINUS] = 0x4A;
    pc[SDL_SCANCODE_KP_4] = pc[SDL_SCANCODE_LEFT] = 0x4B;
    pc[SDL_SCANCODE_KP_5] = 0x4C;
    pc[SDL_SCANCODE_KP_6] = pc[SDL_SCANCODE_RIGHT] = 0x4D;
    pc[SDL_SCANCODE_KP_PLUS] = 0x4E;
    pc[SDL_SCANCODE_KP_1] = pc[SDL_SCANCODE_END] = 0x4F;
    pc[SDL_SCANCODE_KP_2] = pc[SDL_SCANCODE_DOWN] = 0x50;
    pc[SDL_SCANCODE_KP_3] = pc[SDL_SCANCODE_PAGEDOWN] = 0x51;
    pc[SDL_SCANCODE_KP_0] = pc[SDL_SCANCODE_INSERT] = 0x52;
    pc[SDL_SCANCODE_KP_PERIOD] = pc[SDL_SCANCODE_DELETE] = 0x53;
    pc[SDL_SCANCODE_NONUSBACKSLASH] = 0x56;
    pc[SDL_SCANCODE_LGUI] = 0x5B;
    pc[SDL_SCANCODE_RGUI] = 0x5C;
    pc[SDL_SCANCODE_APPLICATION] = 0x5D;
    return pc;
}();

// The scan code a key without a character types (CHR$(0) + code); 0 for other keys.
// The keypad's digit keys move the cursor while Num Lock is off, as on the PC.
std::uint8_t extendedScanCode(const SDL_Keysym& key) {
    const SDL_Scancode code = key.scancode;
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return kPcScanCodes[code];
    switch (code) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_HOME:
        case SDL_SCANCODE_END:
        case SDL_SCANCODE_PAGEUP:
        case SDL_SCANCODE_PAGEDOWN:
        case SDL_SCANCODE_INSERT:
        case SDL_SCANCODE_DELETE:
            return kPcScanCodes[code];
        default:
            break;
    }
    const bool keypadMovesCursor = (key.mod & KMOD_NUM) == 0;
    const bool cursorKeypadKey =
        (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0 && code != SDL_SCANCODE_KP_5) ||
        code == SDL_SCANCODE_KP_PERIOD;
    return keypadMovesCursor && cursorKeypadKey ? kPcScanCodes[code] : 0;
}

// The character of a key that has one but types no text; 0 for other keys.
std::uint8_t controlCharacter(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
            return 27;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return 13;
        case SDL_SCANCODE_BACKSPACE:
            return 8;
        case SDL_SCANCODE_TAB:
            return 9;
        default:
            return 0;
    }
}

bool isEnterKey(SDL_Scancode code) {
    return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
}

int buttonBit(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return 1;
    if (button == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

// ---------------------------------------------------------------------------
// Picture geometry

// The picture's 4:3 rectangle, centred in an output of w x h pixels; the rest is bars.
SDL_Rect pictureRect(int w, int h) {
    int pictureW = w;
    int pictureH = w * 3 / 4;
    if (pictureH > h) {
        pictureH = h;
        pictureW = h * 4 / 3;
    }
    return {(w - pictureW) / 2, (h - pictureH) / 2, pictureW, pictureH};
}

// The largest 4:3 window that fits comfortably (in 90 %) on the desktop's usable area.
SDL_Point initialWindowSize() {
    SDL_Rect usable{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const SDL_Rect fit = pictureRect(usable.w * 9 / 10, usable.h * 9 / 10);
    return {std::max(fit.w, 320), std::max(fit.h, 240)};
}

// SDL falls back to a display that shows nothing when it finds no real one; a
// player would see no window at all, so that counts as no display unless asked for.
bool onlyAnInvisibleDisplay() {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || SDL_strcmp(driver, "offscreen") == 0 ||
           SDL_strcmp(driver, "dummy") == 0;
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

// Whether mixing a pixel's four bytes one by one mixes its colours: 32 bits with
// each colour in a whole byte of its own.
bool hasByteLanes(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 &&
           format.Bloss == 0 && format.Rshift % 8 == 0 && format.Gshift % 8 == 0 &&
           format.Bshift % 8 == 0;
}

PixelColours pixelColours(const SDL_PixelFormat* format, const AttributeColours& colours) {
    PixelColours pixels{};
    for (int i = 0; i < 16; ++i)
        pixels[i] = SDL_MapRGB(format, colours[i].r, colours[i].g, colours[i].b);
    return pixels;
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

    double elapsed() override;
    double startTimeOfDay() override { return startTimeOfDay_; }
    void sleepUntil(double t) override;
    void present(const Page& page, const AttributeColours& colours) override;
    void pumpInput() override;
    void queueNote(const Note& note) override { sound_->queue(note, elapsed()); }
    int pendingNotes() override { return sound_->pending(elapsed()); }

  private:
    bool adoptWindowSurface();
    void sendToWindow(const PagePicture::WrittenRows& written);
    void toggleFullScreen();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& key);
    void handleButton(const SDL_MouseButtonEvent& button);
    void pointerAt(int windowX, int windowY);

    bool sdlStarted_ = false;
    SdlPtr<SDL_Window> window_;
    // The window's own pixels (SDL's), which the picture is drawn straight into, and
    // a 32-bit stand-in for windows whose pixels are not 32-bit.
    SDL_Surface* surface_ = nullptr;
    SdlPtr<SDL_Surface> standIn_;
    // Where the 4:3 picture lies in the window's pixels; the rest is black bars.
    SDL_Rect pictureArea_{0, 0, 0, 0};
    std::unique_ptr<PagePicture> picture_ = std::make_unique<PagePicture>();
    // The window changed its size, so SDL has new pixels for it.
    bool surfaceStale_ = true;
    // The window lost what it showed (exposed, restored) and needs all of it again.
    bool resendAll_ = true;

    int buttons_ = 0;
    // Buttons pressed and released within one pump stay down until the next one,
    // so that the game sees even the shortest click (a touchpad's tap).
    int pressedThisPump_ = 0;
    int releaseNextPump_ = 0;
    // An Alt+Enter is the window's; its Enter key is kept from the game until released.
    bool enterIsWindows_ = false;

    std::uint64_t startCounter_ = 0;
    double counterFrequency_ = 1;
    double startTimeOfDay_ = 0;
    std::unique_ptr<SdlSound> sound_;
};

bool SdlHost::open(std::string& error) {
    const auto fail = [&] {
        error = std::string("veldrox: cannot open a window: ") + SDL_GetError();
        return false;
    };
    // The picture is drawn into the window's own pixels, which SDL would otherwise
    // route through an OpenGL texture on some systems (and load a whole GL driver,
    // a software one where there is no GPU, just to find out).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "VELDROX");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail();
    sdlStarted_ = true;
    if (onlyAnInvisibleDisplay()) {
        SDL_SetError("no display (neither DISPLAY nor WAYLAND_DISPLAY leads to one)");
        return fail();
    }
    const SDL_Point size = initialWindowSize();
    window_.reset(SDL_CreateWindow("VELDROX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.x, size.y, SDL_WINDOW_RESIZABLE));
    if (!window_) return fail();
    SDL_SetWindowMinimumSize(window_.get(), 640, 480);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();

    sound_ = std::make_unique<SdlSound>();
    startTimeOfDay_ = localTimeOfDay();
    counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    startCounter_ = SDL_GetPerformanceCounter();
    return true;
}

SdlHost::~SdlHost() {
    sound_.reset();
    standIn_.reset();
    window_.reset();
    if (sdlStarted_) SDL_Quit();
}

// ---- Clock

double SdlHost::elapsed() {
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) / counterFrequency_;
}

// Sleeps the whole way: the system's sleep is precise to a fraction of a millisecond,
// and the frame pacing keeps its rhythm even when a sleep runs a little long.
void SdlHost::sleepUntil(double t) {
    for (double left = t - elapsed(); left > 0; left = t - elapsed()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
}

// ---- Display

// Draws only what changed since the last frame and sends the window only those
// rows; a frame that changed nothing costs one comparison of the pages.
void SdlHost::present(const Page& page, const AttributeColours& colours) {
    if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0) return;
    if (surfaceStale_ && !adoptWindowSurface()) return;
    SDL_Surface* target = standIn_ ? standIn_.get() : surface_;
    const PixelColours pixels = pixelColours(target->format, colours);
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    auto* origin = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                    pictureArea_.y * target->pitch) +
                   pictureArea_.x;
    const PagePicture::WrittenRows& written =
        picture_->update(page, pixels, origin, target->pitch / 4);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    sendToWindow(written);
}

// Takes the window's new pixels after a change of size: black bars, and the picture
// drawn anew at its new size.
bool SdlHost::adoptWindowSurface() {
    surface_ = SDL_GetWindowSurface(window_.get());
    if (surface_ == nullptr) return false;
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    standIn_.reset();
    if (!hasByteLanes(*surface_->format)) {
        standIn_.reset(SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
        if (!standIn_) return false;
        SDL_SetSurfaceBlendMode(standIn_.get(), SDL_BLENDMODE_NONE);
        SDL_FillRect(standIn_.get(), nullptr, SDL_MapRGB(standIn_->format, 0, 0, 0));
    }
    pictureArea_ = pictureRect(surface_->w, surface_->h);
    picture_->setSize(pictureArea_.w, pictureArea_.h);
    surfaceStale_ = false;
    resendAll_ = true;
    return true;
}

void SdlHost::sendToWindow(const PagePicture::WrittenRows& written) {
    SDL_Window* window = window_.get();
    if (resendAll_) {
        if (standIn_) SDL_BlitSurface(standIn_.get(), nullptr, surface_, nullptr);
        resendAll_ = SDL_UpdateWindowSurface(window) != 0;
        surfaceStale_ = resendAll_;
        return;
    }
    if (written.count == 0) return;
    std::array<SDL_Rect, PagePicture::kMaxSpans> rects{};
    for (int i = 0; i < written.count; ++i) {
        const RowSpan& rows = written.spans[i];
        rects[i] = {pictureArea_.x, pictureArea_.y + rows.first, pictureArea_.w, rows.count};
        if (standIn_) SDL_BlitSurface(standIn_.get(), &rects[i], surface_, &rects[i]);
    }
    // A window resized behind our back has new pixels; they are fetched next frame.
    if (SDL_UpdateWindowSurfaceRects(window, rects.data(), written.count) != 0) {
        surfaceStale_ = true;
    }
}

void SdlHost::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    surfaceStale_ = true;
}

// ---- Input

void SdlHost::pumpInput() {
    if (releaseNextPump_ != 0) {
        buttons_ &= ~releaseNextPump_;
        releaseNextPump_ = 0;
        hostMouseButtons(buttons_);
    }
    pressedThisPump_ = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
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
            forEachCodePoint(event.text.text, [](char32_t c) {
                if (const std::uint8_t code = cp437Code(c)) hostTypeCharacter(code);
            });
            break;
        case SDL_MOUSEMOTION:
            pointerAt(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleButton(event.button);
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
            surfaceStale_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A button let go of in another window would never come back up.
            if (buttons_ != 0) {
                buttons_ = 0;
                hostMouseButtons(0);
            }
            releaseNextPump_ = 0;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            resendAll_ = true;
            break;
        default:
            break;
    }
}

void SdlHost::handleKey(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Scancode code = key.keysym.scancode;
    if (isEnterKey(code)) {
        if (down && key.repeat == 0) enterIsWindows_ = (key.keysym.mod & KMOD_ALT) != 0;
        if (enterIsWindows_) {
            if (down && key.repeat == 0) toggleFullScreen();
            if (!down) enterIsWindows_ = false;
            return;
        }
    }
    if (code < 0 || code >= SDL_NUM_SCANCODES) return;
    if (const std::uint8_t pc = kPcScanCodes[code]) {
        hostKeyboardByte(down ? pc : static_cast<std::uint8_t>(pc | 0x80));
    }
    if (!down) return;
    if (const std::uint8_t c = controlCharacter(code)) {
        hostTypeCharacter(c);
    } else if (const std::uint8_t extended = extendedScanCode(key.keysym)) {
        hostTypeExtended(extended);
    }
}

void SdlHost::handleButton(const SDL_MouseButtonEvent& button) {
    const int bit = buttonBit(button.button);
    if (bit == 0) return;
    pointerAt(button.x, button.y);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        buttons_ |= bit;
        pressedThisPump_ |= bit;
        releaseNextPump_ &= ~bit;
    } else if ((pressedThisPump_ & bit) != 0) {
        releaseNextPump_ |= bit;
        return;
    } else {
        buttons_ &= ~bit;
    }
    hostMouseButtons(buttons_);
}

// Maps a point of the window to the screen pixel under it, held to the picture's
// edges. The window's pixels are as large as its points, so its size will do.
void SdlHost::pointerAt(int windowX, int windowY) {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window_.get(), &windowW, &windowH);
    const SDL_Rect picture = pictureRect(windowW, windowH);
    if (picture.w <= 0 || picture.h <= 0) return;
    const int x = (windowX - picture.x) * kScreenWidth / picture.w;
    const int y = (windowY - picture.y) * kScreenHeight / picture.h;
    const int heldX = windowX < picture.x ? 0 : std::min(x, kScreenWidth - 1);
    const int heldY = windowY < picture.y ? 0 : std::min(y, kScreenHeight - 1);
    hostMouseMoved(heldX, heldY);
}

}  // namespace

std::unique_ptr<Host> makeSdlHost(std::string& error) {
    auto host = std::make_unique<SdlHost>();
    if (!host->open(error)) return nullptr;
    return host;
}

}  // namespace veldrox
