/*
 * Connects the game to a few device abilities: opening addresses, reading the memory size and
 * vibrating. Requests to open or vibrate are recorded before being passed to a handler, if one is
 * set, so the records build up without one too. Addresses must first pass isOpenableAddress, and
 * refused ones are logged through printable.
 */
#include "platform/core/AppServices.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"

namespace br {
namespace {

constexpr std::array<std::string_view, 3> kOpenableSchemes = {"http://", "https://", "market://"};

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// Characters RFC 3986 allows unescaped in a URI (unreserved and reserved), plus '%' for escapes.
bool isUriChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

/// The address with anything unprintable shown as \xHH, so a log line stays one clean line.
std::string printable(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text.substr(0, 200)) {
        // Without the unsigned cast, a byte above 0x7F could be negative and index outside
        // kDigits.
        const auto c = static_cast<unsigned char>(ch);
        // A newline becomes \x0A. The backslash is escaped too, so a literal "\x0A" in the text
        // cannot be mistaken for one.
        if (c >= 0x20 && c <= 0x7E && c != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += kDigits[c >> 4];
            out += kDigits[c & 0xF];
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

}  // namespace

bool AppServices::isOpenableAddress(std::string_view url) {
    if (url.size() > kMaxAddressLength) return false;
    const auto scheme = std::find_if(kOpenableSchemes.begin(), kOpenableSchemes.end(),
                                     [url](std::string_view s) { return url.starts_with(s); });
    if (scheme == kOpenableSchemes.end()) return false;
    const std::string_view rest = url.substr(scheme->size());
    // Something must follow the scheme, and not a path that skips the host ("http:///etc").
    if (rest.empty() || rest.front() == '/') return false;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (!isUriChar(rest[i])) return false;
        // A percent sign needs two hex digits after it: "%2F" passes, while "%2" at the end or
        // "%zz" does not.
        if (rest[i] == '%' && (i + 2 >= rest.size() || !isHexDigit(rest[i + 1]) || !isHexDigit(rest[i + 2])))
            return false;
    }
    return true;
}

// Refused addresses also count and enter the history. The history drops its oldest entries first
// to make room and stores at most kMaxAddressLength characters of each, while the check sees the
// full address.
void AppServices::openURL(std::string url) {
    ++m_openedURLCount;
    if (m_openedURLs.size() >= kOpenedURLHistory)
        m_openedURLs.erase(m_openedURLs.begin(), m_openedURLs.end() - (kOpenedURLHistory - 1));
    m_openedURLs.push_back(url.substr(0, kMaxAddressLength));
    if (!isOpenableAddress(url)) {
        Log::warning("APP: refused to open the address \"" + printable(url) + "\"");
        return;
    }
    if (m_opener)
        m_opener(url);
    else
        Log::info("APP: nothing opens addresses here; recorded \"" + url + "\"");
}

// A positive m_memoryMB takes precedence over measuring. If neither sysconf nor /proc/meminfo
// gives a figure, the result is 0.
int AppServices::systemMemoryMB() const {
    if (m_memoryMB > 0) return m_memoryMB;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    int64_t bytes = 0;
    if (pages > 0 && pageSize > 0) {
        // Widened before multiplying, because long may have 32 bits: 1048576 pages of 4096 bytes
        // are 4 GiB, reported as 4096.
        bytes = static_cast<int64_t>(pages) * pageSize;
    } else {
        // C stdio: the one file API every build of the engine has (WASI's libc++ has no streams).
        if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
            char line[256];
            long long kib = 0;
            while (std::fgets(line, sizeof line, meminfo)) {
                if (std::sscanf(line, "MemTotal: %lld", &kib) == 1) {
                    bytes = static_cast<int64_t>(kib) * 1024;
                    break;
                }
            }
            std::fclose(meminfo);
        }
    }
    return static_cast<int>(std::min<int64_t>(bytes / (1024 * 1024), INT_MAX));
}

void AppServices::vibrate(int milliseconds) {
    // Zero and negative lengths are dropped before the count and the last length change.
    if (milliseconds <= 0) return;
    ++m_vibrations;
    m_lastVibrationMs = milliseconds;
    if (m_vibrator) m_vibrator(milliseconds);
}

}  // namespace br
