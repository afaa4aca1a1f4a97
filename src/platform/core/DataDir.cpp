#include "platform/core/DataDir.h"

#if !defined(__wasi__)
#include <pwd.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <string>
#include <vector>

namespace br {
namespace {

constexpr const char* kGameDirName = "busride";

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

#if defined(__wasi__)
/// WASI has no user database; a host that gives no home preopens /data for the saves.
std::filesystem::path dataDirWithoutHome() {
    return dataDirFor("/data", nullptr);
}
#else
/// Home directory from the user database, or empty when there is none.
std::string homeFromUserDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return isAbsolute(found->pw_dir) ? std::string(found->pw_dir) : std::string();
}

std::filesystem::path dataDirWithoutHome() {
    const std::string home = homeFromUserDatabase();
    return dataDirFor(nullptr, home.empty() ? nullptr : home.c_str());
}
#endif

}  // namespace

std::filesystem::path dataDirFor(const char* xdgDataHome, const char* home) {
    // Relative values are ignored, as the base-directory convention asks.
    if (isAbsolute(xdgDataHome)) return std::filesystem::path(xdgDataHome) / kGameDirName;
    if (isAbsolute(home)) return std::filesystem::path(home) / ".local" / "share" / kGameDirName;
    return std::filesystem::path(kGameDirName);
}

std::filesystem::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (isAbsolute(xdg) || isAbsolute(home)) return dataDirFor(xdg, home);
    return dataDirWithoutHome();
}

}  // namespace br
