#include "platform/core/ProcessStatics.h"

#include <utility>

namespace br {

namespace {

struct Entry {
    std::string owner;
    std::function<void()> reset;
};

// Built on first use: registrations run during static initialisation, in any order of files.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

bool ProcessStatics::add(std::string owner, std::function<void()> reset) {
    entries().push_back({std::move(owner), std::move(reset)});
    return true;
}

void ProcessStatics::resetAll() {
    for (const Entry& e : entries())
        if (e.reset) e.reset();
}

std::vector<std::string> ProcessStatics::owners() {
    std::vector<std::string> names;
    for (const Entry& e : entries())
        names.push_back(e.owner);
    return names;
}

}  // namespace br
