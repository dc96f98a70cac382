/*
 * Converts text between UTF-8 and UTF-16, calling the system twice each way: once to measure, once
 * to fill a string of that size. systemPath builds on this to ready a file name for the
 * wide-character calls.
 */
#include <windows.h>

#include "base/wide_text.h"

namespace veldrox {

std::wstring wideFromUtf8(std::string_view text) {
    // The system call treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring systemPath(const std::string& name) {
    const std::wstring wide = wideFromUtf8(name);
    // Short names, and names already in a form of their own, go as they are.
    constexpr std::size_t kShortPath = 240;
    if (wide.size() < kShortPath || wide.starts_with(L"\\\\")) return wide;
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) return wide;
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    // The measured length counts the closing null and a successful second call does not, so
    // written >= length means the path no longer fitted.
    if (written == 0 || written >= length) return wide;
    full.resize(written);
    return L"\\\\?\\" + full;
}

}  // namespace veldrox
