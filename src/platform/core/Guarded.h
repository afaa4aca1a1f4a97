#pragma once

#include <exception>
#include <string>

namespace br {

/// Runs `fn`; where the build has C++ exceptions (the desktop), one that escapes `fn` is caught and
/// its message handed to `failed`, so one broken handler cannot stop the game. A build without
/// exceptions (WebAssembly) has nothing that could escape and runs `fn` as it is. The engine itself
/// never throws: every error it knows of is a value it returns or a line it logs, in both builds.
/// Returns false when `fn` ended with an exception.
template <class Fn, class Failed>
bool runGuarded(Fn&& fn, Failed&& failed) {
#if defined(__cpp_exceptions)
    try {
        fn();
    } catch (const std::exception& e) {
        failed(std::string(e.what()));
        return false;
    }
#else
    fn();
    (void)failed;
#endif
    return true;
}

/// The message of the exception being handled (inside a catch or unhandled_exception()), or
/// "unknown exception" for one that is not a std::exception or a build without exceptions.
inline std::string currentExceptionMessage() {
#if defined(__cpp_exceptions)
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
#endif
    return "unknown exception";
}

}  // namespace br
