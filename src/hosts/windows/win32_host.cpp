// The game's window, keyboard, mouse and clock through the Win32 API.
#include "hosts/windows/win32_host.h"

#include <windows.h>
// windows.h defines these two as nothing, for 16-bit pointers; the page's taps
// use them as names.
#undef near
#undef far

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>

#include "base/wide_text.h"
#include "hosts/common/host_buttons.h"
#include "hosts/common/key_translation.h"
#include "hosts/common/page_convert.h"
#include "hosts/windows/scan_codes.h"
#include "machine/input_events.h"
#include "world/data_file.h"

namespace veldrox {
namespace {

constexpr wchar_t kWindowClass[] = L"VELDROX";
constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 480;
// Windows 10's timer that wakes to a fraction of a millisecond (mingw's headers
// may not name it yet).
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x00000002;
#endif

// Local time of day now, in seconds since midnight.
double localTimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto whole = floor<seconds>(now);
    const std::time_t t = system_clock::to_time_t(whole);
    std::tm local{};
    ::localtime_s(&local, &t);
    const double fraction = duration<double>(now - whole).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// An icon of the game's own drawing, size x size, opaque.
HICON makeIcon(IconPainter paint, int size) {
    if (paint == nullptr || size <= 0) return nullptr;
    const std::vector<std::uint8_t> rgb = paint(size);
    if (rgb.size() != static_cast<std::size_t>(size) * size * 3) return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = size;
    header.bV5Height = -size;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = ::GetDC(nullptr);
    const HBITMAP colour = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                              DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (colour == nullptr) return nullptr;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < static_cast<std::size_t>(size) * size; ++i)
        pixels[i] = 0xFF000000u | rgb[i * 3] << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2];
    const HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    const HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
    return icon;
}

class Win32Host final : public Host {
  public:
    Win32Host() = default;
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    bool open(std::string& error, IconPainter icon);

    double elapsed() override;
    double startTimeOfDay() override { return startTimeOfDay_; }
    void sleepUntil(double t) override;
    void present(const Page& page, const AttributeColours& colours,
                 const ChangedBoxes& changed) override;
    void pumpInput() override;
    void queueNote(const Note& note) override { sound_->queue(note, elapsed()); }
    int pendingNotes() override { return sound_->pending(elapsed()); }
    void showTitle(const char* title) override {
        ::SetWindowTextW(window_, wideFromUtf8(title).c_str());
    }

  private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    bool handleKey(WPARAM w, LPARAM l, bool down);
    void handleCharacter(wchar_t unit);
    void handleButton(int bit, bool down, LPARAM l);
    void pointerAt(int x, int y);
    void setIcons();
    void resizePicture();
    void drawPicture(const Page& page, const AttributeColours& colours,
                     const ChangedBoxes& changed);
    void paint();
    void toggleFullScreen();
    WindowMetrics metrics() const { return unscaledWindow(clientWidth_, clientHeight_); }

    HWND window_ = nullptr;
    IconPainter iconPainter_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;

    // The window's picture: a bitmap the size of the client area, bars and all, in
    // the 0xAARRGGBB pixels that page_convert makes, drawn box by box.
    HDC pictureDc_ = nullptr;
    HBITMAP pictureBitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    PictureArea area_;
    PagePicture picture_;
    // The page last shown, so that a new size is drawn at once: while the player
    // drags the window's edge, Windows runs its own loop and the game draws nothing.
    Page shownPage_{};
    AttributeColours shownColours_{};
    bool shownAny_ = false;

    bool fullScreen_ = false;
    WINDOWPLACEMENT placement_ = {};
    bool pointerOverPicture_ = false;
    // The first half of a character outside the Basic Multilingual Plane.
    wchar_t highSurrogate_ = 0;
    HostButtons buttons_;
    WindowKeys windowKeys_;

    LARGE_INTEGER start_{};
    LARGE_INTEGER frequency_{};
    HANDLE timer_ = nullptr;
    double startTimeOfDay_ = 0;
    std::unique_ptr<Win32Sound> sound_;
};

// ---- Opening

// The largest 4:3 client area that fits comfortably (in 90 %) on the work area of
// the monitor the window opens on, as a window rectangle at that monitor's DPI.
RECT initialWindowRect() {
    RECT work{0, 0, 1024, 768};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;
    const PictureArea fit = pictureArea(workWidth * 9 / 10, workHeight * 9 / 10);
    const int width = std::max(fit.width, kMinimumWidth);
    const int height = std::max(fit.height, kMinimumHeight);
    RECT rect{0, 0, width, height};
    ::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const int outerWidth = rect.right - rect.left;
    const int outerHeight = rect.bottom - rect.top;
    const int left = work.left + std::max(0, (workWidth - outerWidth) / 2);
    const int top = work.top + std::max(0, (workHeight - outerHeight) / 2);
    return RECT{left, top, left + outerWidth, top + outerHeight};
}

bool Win32Host::open(std::string& error, IconPainter icon) {
    iconPainter_ = icon;
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kWindowClass;
    if (::RegisterClassExW(&windowClass) == 0) {
        error = "veldrox: cannot register the window's class";
        return false;
    }
    const RECT rect = initialWindowRect();
    window_ = ::CreateWindowExW(0, kWindowClass, L"VELDROX", WS_OVERLAPPEDWINDOW, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                nullptr, instance, this);
    if (window_ == nullptr) {
        error = "veldrox: cannot open a window";
        return false;
    }
    setIcons();
    sound_ = std::make_unique<Win32Sound>();
    // A timer that wakes to a fraction of a millisecond, where Windows has one.
    timer_ = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
    if (timer_ == nullptr) timer_ = ::CreateWaitableTimerW(nullptr, TRUE, nullptr);
    ::QueryPerformanceFrequency(&frequency_);
    ::QueryPerformanceCounter(&start_);
    startTimeOfDay_ = localTimeOfDay();
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::UpdateWindow(window_);
    return true;
}

// The title bar's and the taskbar's icons, at the sizes this monitor's DPI asks for.
void Win32Host::setIcons() {
    const UINT dpi = ::GetDpiForWindow(window_);
    const HICON big = makeIcon(iconPainter_, ::GetSystemMetricsForDpi(SM_CXICON, dpi));
    const HICON small = makeIcon(iconPainter_, ::GetSystemMetricsForDpi(SM_CXSMICON, dpi));
    ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    ::SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (bigIcon_ != nullptr) ::DestroyIcon(bigIcon_);
    if (smallIcon_ != nullptr) ::DestroyIcon(smallIcon_);
    bigIcon_ = big;
    smallIcon_ = small;
}

Win32Host::~Win32Host() {
    sound_.reset();
    if (pictureDc_ != nullptr) {
        ::SelectObject(pictureDc_, previousBitmap_);
        ::DeleteDC(pictureDc_);
    }
    if (pictureBitmap_ != nullptr) ::DeleteObject(pictureBitmap_);
    if (window_ != nullptr) ::DestroyWindow(window_);
    if (bigIcon_ != nullptr) ::DestroyIcon(bigIcon_);
    if (smallIcon_ != nullptr) ::DestroyIcon(smallIcon_);
    if (timer_ != nullptr) ::CloseHandle(timer_);
}

// ---- Clock

// In whole microseconds, as a replay keeps them.
double Win32Host::elapsed() {
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    const auto counts = static_cast<std::uint64_t>(now.QuadPart - start_.QuadPart);
    const auto frequency = static_cast<std::uint64_t>(std::max<LONGLONG>(frequency_.QuadPart, 1));
    const std::uint64_t micros =
        counts / frequency * 1000000 + counts % frequency * 1000000 / frequency;
    return static_cast<double>(micros) / 1e6;
}

void Win32Host::sleepUntil(double t) {
    sound_->restIfQuiet(elapsed());
    for (double left = t - elapsed(); left > 0; left = t - elapsed()) {
        // Relative, in 100 ns units.
        LARGE_INTEGER due{};
        due.QuadPart = -static_cast<LONGLONG>(left * 1e7);
        if (timer_ == nullptr ||
            ::SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) == 0) {
            ::Sleep(static_cast<DWORD>(left * 1000) + 1);
            continue;
        }
        ::WaitForSingleObject(timer_, INFINITE);
    }
}

// ---- Display

// A new bitmap for a new client size, black, with the picture's place in it; the
// next present draws all of the picture.
void Win32Host::resizePicture() {
    RECT client{};
    ::GetClientRect(window_, &client);
    const int width = std::max<int>(client.right, 1);
    const int height = std::max<int>(client.bottom, 1);
    if (width == clientWidth_ && height == clientHeight_ && pixels_ != nullptr) return;
    if (pictureDc_ == nullptr) {
        pictureDc_ = ::CreateCompatibleDC(nullptr);
        if (pictureDc_ == nullptr) return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first, as page_convert writes
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(pictureDc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) return;
    const HGDIOBJ previous = ::SelectObject(pictureDc_, bitmap);
    if (pictureBitmap_ != nullptr) {
        ::DeleteObject(pictureBitmap_);
    } else {
        previousBitmap_ = previous;
    }
    pictureBitmap_ = bitmap;
    pixels_ = static_cast<std::uint32_t*>(bits);
    std::fill_n(pixels_, static_cast<std::size_t>(width) * height, 0xFF000000u);
    clientWidth_ = width;
    clientHeight_ = height;
    area_ = pictureArea(width, height);
    picture_.setSize(area_.width, area_.height);
    if (!shownAny_ || area_.width <= 0) return;
    ChangedBoxes all;
    all.addAll();
    drawPicture(shownPage_, shownColours_, all);
    ::InvalidateRect(window_, nullptr, FALSE);
}

// Draws only what changed since the last frame and sends the window only that.
void Win32Host::present(const Page& page, const AttributeColours& colours,
                        const ChangedBoxes& changed) {
    if (!changed.empty()) shownPage_ = page;
    shownColours_ = colours;
    shownAny_ = true;
    if (::IsIconic(window_) != 0 || pixels_ == nullptr || area_.width <= 0) {
        picture_.invalidate();
        return;
    }
    drawPicture(page, colours, changed);
}

// Converts what changed into the bitmap and sends the window those boxes.
void Win32Host::drawPicture(const Page& page, const AttributeColours& colours,
                            const ChangedBoxes& changed) {
    std::uint32_t* corner = pixels_ + static_cast<std::size_t>(area_.y) * clientWidth_ + area_.x;
    const auto& written =
        picture_.update(page, argbColours(colours), changed, corner, clientWidth_);
    if (written.count == 0) return;
    const HDC dc = ::GetDC(window_);
    for (const PixelBox& box : written) {
        const int x = area_.x + box.left;
        const int y = area_.y + box.top;
        ::BitBlt(dc, x, y, box.right - box.left + 1, box.bottom - box.top + 1, pictureDc_, x, y,
                 SRCCOPY);
    }
    ::ReleaseDC(window_, dc);
}

void Win32Host::paint() {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(window_, &ps);
    if (pictureDc_ != nullptr)
        ::BitBlt(dc, 0, 0, clientWidth_, clientHeight_, pictureDc_, 0, 0, SRCCOPY);
    ::EndPaint(window_, &ps);
}

// Borderless over the whole monitor, and back to the window as it was.
void Win32Host::toggleFullScreen() {
    const LONG_PTR style = ::GetWindowLongPtrW(window_, GWL_STYLE);
    if (!fullScreen_) {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        placement_.length = sizeof(placement_);
        if (::GetWindowPlacement(window_, &placement_) == 0 ||
            ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor) ==
                0)
            return;
        ::SetWindowLongPtrW(window_, GWL_STYLE, (style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
        const RECT& r = monitor.rcMonitor;
        ::SetWindowPos(window_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        ::SetWindowLongPtrW(window_, GWL_STYLE, (style & ~WS_POPUP) | WS_OVERLAPPEDWINDOW);
        ::SetWindowPlacement(window_, &placement_);
        ::SetWindowPos(
            window_, nullptr, 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    fullScreen_ = !fullScreen_;
}

// ---- Input

void Win32Host::pumpInput() {
    buttons_.startPump();
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        if (message.message == WM_QUIT) {
            hostWindowClosed();
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

LRESULT CALLBACK Win32Host::windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* host = static_cast<Win32Host*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        host->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
    }
    auto* host = reinterpret_cast<Win32Host*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return host != nullptr ? host->handle(message, w, l) : ::DefWindowProcW(window, message, w, l);
}

LRESULT Win32Host::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_CLOSE:
            // The program ends as through the main menu's EXIT, saving first.
            hostWindowClosed();
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // Windows ends the process once this returns (logging off, shutting
            // down): the data file is saved now, as closing the window saves it.
            if (w != 0) {
                hostWindowClosed();
                saveDataFile();
            }
            return 0;
        case WM_SIZE:
            if (w == SIZE_MINIMIZED) {
                hostFocusLost();
            } else {
                resizePicture();
            }
            return 0;
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_GETMINMAXINFO: {
            RECT rect{0, 0, kMinimumWidth, kMinimumHeight};
            ::AdjustWindowRectExForDpi(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0,
                                       ::GetDpiForWindow(window_));
            auto* limits = reinterpret_cast<MINMAXINFO*>(l);
            limits->ptMinTrackSize = POINT{rect.right - rect.left, rect.bottom - rect.top};
            return 0;
        }
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(l);
            ::SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                           suggested->right - suggested->left, suggested->bottom - suggested->top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            setIcons();
            return 0;
        }
        case WM_KILLFOCUS:
            // A button let go of in another window would never come back up.
            buttons_.releaseAll();
            ::ReleaseCapture();
            hostFocusLost();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (handleKey(w, l, true)) return 0;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (handleKey(w, l, false)) return 0;
            break;
        case WM_CHAR:
            handleCharacter(static_cast<wchar_t>(w));
            return 0;
        case WM_SYSCHAR:
            // Alt with a key: no menu to open, and no beep.
            return 0;
        case WM_MOUSEMOVE:
            pointerAt(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            handleButton(1, message == WM_LBUTTONDOWN, l);
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            handleButton(2, message == WM_RBUTTONDOWN, l);
            return 0;
        case WM_SETCURSOR:
            // The system's pointer hides over the picture, where the game draws its own.
            if (LOWORD(l) == HTCLIENT) {
                ::SetCursor(pointerOverPicture_ ? nullptr : ::LoadCursorW(nullptr, IDC_ARROW));
                return TRUE;
            }
            break;
        default:
            break;
    }
    return ::DefWindowProcW(window_, message, w, l);
}

// Hands a key to the game unless the window keeps it; false for the keys that
// Windows itself should see (Alt+F4 closes the window).
bool Win32Host::handleKey(WPARAM w, LPARAM l, bool down) {
    const bool altHeld = (l & (1 << 29)) != 0;
    if (w == VK_F4 && altHeld) return false;
    const int scanCode = static_cast<int>((l >> 16) & 0xFF);
    const bool extended = (l & (1 << 24)) != 0;
    const bool repeat = down && (l & (1 << 30)) != 0;
    const int usage = usageFromScanCode(scanCode, extended);
    if (usage == 0) return true;
    switch (windowKeys_.key(usage, down, repeat, altHeld)) {
        case WindowKeys::Use::ToggleFullScreen:
            toggleFullScreen();
            return true;
        case WindowKeys::Use::Window:
            return true;
        case WindowKeys::Use::Game:
            hostKey(usage, down, (::GetKeyState(VK_NUMLOCK) & 1) != 0);
            return true;
    }
    return true;
}

// The characters typed, in UTF-16 units; control characters come with their keys.
void Win32Host::handleCharacter(wchar_t unit) {
    if (unit >= 0xD800 && unit < 0xDC00) {
        highSurrogate_ = unit;
        return;
    }
    std::wstring text;
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (highSurrogate_ == 0) return;
        text = {highSurrogate_, unit};
    } else {
        text = {unit};
    }
    highSurrogate_ = 0;
    if (unit < 0x20 || unit == 0x7F) return;
    hostTypeText(utf8FromWide(text));
}

void Win32Host::handleButton(int bit, bool down, LPARAM l) {
    pointerAt(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
    if (down) {
        // The release comes back to the window even off it.
        ::SetCapture(window_);
        buttons_.press(bit);
    } else {
        buttons_.release(bit);
        if ((::GetKeyState(VK_LBUTTON) & 0x8000) == 0 && (::GetKeyState(VK_RBUTTON) & 0x8000) == 0)
            ::ReleaseCapture();
    }
}

void Win32Host::pointerAt(int x, int y) {
    const WindowMetrics window = metrics();
    if (window.pixelsWide <= 0 || window.pixelsHigh <= 0) return;
    const ScreenPoint point = screenPointAt(window, x, y);
    hostMouseMoved(point.x, point.y);
    pointerOverPicture_ = pointOverPicture(window, x, y);
}

}  // namespace

std::unique_ptr<Host> makeWin32Host(std::string& error, IconPainter icon) {
    auto host = std::make_unique<Win32Host>();
    if (!host->open(error, icon)) return nullptr;
    return host;
}

}  // namespace veldrox
