#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace br {

/// Debug: the game's own diagnostic lines (shown with --verbose); Info: what the engine reports
/// (a save written, a screenshot taken); Warning and Error always show.
enum class LogLevel { Debug, Info, Warning, Error };

/// One line of the debug log.
struct LogEntry {
    LogLevel level;
    std::string text;
};

/// The debug log. Lines go to stderr (unless muted) and to every attached sink.
/// Engine lines carry a subsystem tag ("SETTINGS: ..."); game lines are the game's own fixed texts.
class Log {
  public:
    using Sink = std::function<void(const LogEntry&)>;

    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    /// Adds a sink; returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    /// Turns the stderr echo off or on (tests keep their output quiet).
    static void setEcho(bool echo);
    /// Lowest level echoed to stderr (Info unless set; debug lines are noisy in a long run).
    static void setEchoLevel(LogLevel level);
    static bool echo();
};

/// Captures every log line while it lives; for tests. Mutes the stderr echo meanwhile unless asked.
class LogCapture {
  public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return m_entries; }
    /// True when some line of the given level contains the text.
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    /// Number of lines containing the text.
    int count(std::string_view text) const;
    void clear() { m_entries.clear(); }

  private:
    int m_id;
    bool m_previousEcho;
    std::vector<LogEntry> m_entries;
};

}  // namespace br
