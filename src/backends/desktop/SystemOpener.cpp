/*
 * Hands web addresses to a separate opener process and keeps its pid until the process has ended.
 * Finished children are collected on the next web address and on destruction, without ever
 * blocking the caller.
 */
#include "backends/desktop/SystemOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <string_view>
#include <system_error>

#include "platform/core/Log.h"

extern char** environ;

namespace br {

SystemOpener::~SystemOpener() {
    reap();
}

void SystemOpener::open(const std::string& url) {
    if (!std::string_view(url).starts_with("http://") && !std::string_view(url).starts_with("https://")) {
        Log::info("APP: no store app on this desktop; not opening \"" + url + "\"");
        return;
    }
    reap();
    // An argument vector, never a shell command line: the address cannot be read as shell syntax.
    std::string program = kProgram;
    // posix_spawnp takes writable char pointers, so the argument vector points into local copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log::error(std::string("APP: could not start ") + kProgram + ": " +
                   std::error_code(err, std::generic_category()).message());
        return;
    }
    Log::info("APP: opening \"" + url + "\" with " + kProgram);
    m_children.push_back(pid);
}

void SystemOpener::reap() {
    // waitpid gives 0 while the child still runs, which keeps the pid; its pid or -1 means nothing
    // is left to wait for.
    std::erase_if(m_children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace br
