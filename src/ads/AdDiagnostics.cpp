/*
 * Keeps the newest overlay lines in one list shared by the whole program and created on first use;
 * a line past kMaxLines pushes out the oldest.
 */
#include "ads/AdDiagnostics.h"

namespace br {
namespace {

std::deque<std::string>& store() {
    static std::deque<std::string> lines;
    return lines;
}

}  // namespace

void AdDiagnostics::overlay(std::string_view line) {
    auto& lines = store();
    lines.emplace_back(line);
    while (lines.size() > kMaxLines)
        lines.pop_front();
}

const std::deque<std::string>& AdDiagnostics::lines() {
    return store();
}

void AdDiagnostics::clear() {
    store().clear();
}

}  // namespace br
