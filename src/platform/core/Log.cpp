/*
 * Passes each log line to stderr and to the attached sinks, with the static methods sharing one
 * process-wide state. The level threshold and the mute apply to stderr alone: a sink receives a
 * line of whatever level. A capture is itself such a sink, attached and detached with its object's
 * lifetime.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace br {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
};

// Built on first use, so a line logged during static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug: ";
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.echo && level >= s.echoLevel) {
        // A string_view need not end in a zero byte, so its length goes in as the precision.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.sinks.empty()) return;
    LogEntry entry{level, std::string(text)};
    // Copy so a sink may detach itself while being called.
    auto sinks = s.sinks;
    // A sink removed by an earlier one in this loop still gets the current line.
    for (auto& [id, sink] : sinks)
        sink(entry);
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    // Ids are not reused, so removing a stale one erases nothing.
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    state().sinks.erase(id);
}
void Log::setEcho(bool echo) {
    state().echo = echo;
}
void Log::setEchoLevel(LogLevel level) {
    state().echoLevel = level;
}

bool Log::echo() {
    return state().echo;
}

LogCapture::LogCapture(bool echo) : m_previousEcho(Log::echo()) {
    // The old echo setting was saved above, so nested captures restore it in turn.
    Log::setEcho(echo);
    m_id = Log::addSink([this](const LogEntry& e) { m_entries.push_back(e); });
}

LogCapture::~LogCapture() {
    Log::removeSink(m_id);
    Log::setEcho(m_previousEcho);
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    for (const auto& e : m_entries)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& e : m_entries)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace br
