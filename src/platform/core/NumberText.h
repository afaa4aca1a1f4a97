#pragma once

#include <charconv>
#include <system_error>
#include <type_traits>

namespace br {

namespace detail {
/// std::from_chars for double in its general format, on strtod: for standard libraries without the
/// floating-point from_chars (WASI's libc++). Accepts what from_chars accepts and stops where it
/// stops: no leading space or '+', and "0x1p3" reads as 0 (from_chars knows no hex prefix there).
std::from_chars_result parseDouble(const char* first, const char* last, double& out);
}  // namespace detail

/// std::from_chars for integers and floating-point numbers on every standard library the game
/// builds with; the floating-point overloads fall back on detail::parseDouble where the library
/// has none.
template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& out) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        double value = 0;
        std::from_chars_result r = detail::parseDouble(first, last, value);
        if (r.ec == std::errc()) out = static_cast<T>(value);
        return r;
    } else
#endif
    {
        return std::from_chars(first, last, out);
    }
}

}  // namespace br
