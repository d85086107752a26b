// The platform logger: levelled messages, a severity filter and pluggable sinks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Values match the authored settings: Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4.
enum class LogLevel { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view LogLevelName(LogLevel level);
bool ParseLogLevel(std::string_view name, LogLevel& out);

// How severe a level is: Exception > Error > Assert > Warning > Log.
int LogSeverity(LogLevel level);

// Whether a message of level passes filter. The filter counts in the settings' numbering
// (Error 0 ... Exception 4): a message passes when its number is at most the filter's, so the
// default filter, Exception, lets everything through. Exceptions always pass.
bool PassesLogFilter(LogLevel level, LogLevel filter);

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Process-wide logger; its filter works as PassesLogFilter says.
// The default sink writes to stderr; tests add capture sinks.
class Logger {
public:
    static Logger& Get();

    void SetFilter(LogLevel filter) { filterLevel = filter; }
    LogLevel Filter() const { return filterLevel; }
    bool IsAllowed(LogLevel level) const { return PassesLogFilter(level, filterLevel); }

    void Write(LogLevel level, std::string_view message);

    // Returns an id for RemoveSink. A sink added with unfiltered = true sees every message.
    int AddSink(LogSink sink, bool unfiltered = false);
    void RemoveSink(int id);
    // Turns the stderr sink on or off (the headless runner keeps stdout/stderr for its own output).
    void SetConsoleEnabled(bool enabled) { consoleEnabled = enabled; }

private:
    Logger() = default;
    struct Sink {
        int id;
        bool unfiltered;
        LogSink write;
    };
    LogLevel filterLevel = LogLevel::Exception;
    bool consoleEnabled = true;
    int nextSinkId = 1;
    std::vector<Sink> sinks;
};

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogAssert(std::string_view message);
void LogException(std::string_view message);
} // namespace Debug

// Collects every message written while it lives, whatever the filter; for tests and tools.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return entries; }
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { entries.clear(); }

private:
    int sinkId;
    std::vector<Entry> entries;
};

} // namespace Engine
