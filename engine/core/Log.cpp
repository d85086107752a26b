/*
 * Sends each message to stderr and to the registered sinks. The Debug functions only pick a level;
 * Logger::Write tests the message against the filter once, then walks the sinks in the order they
 * were added. LogCapture is itself such a sink: it registers as unfiltered on construction, copies
 * what it is given, and removes itself by id on destruction.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "Error";
    case LogLevel::Assert:
        return "Assert";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Log:
        return "Log";
    case LogLevel::Exception:
        return "Exception";
    }
    return "Log";
}

// Compares against LogLevelName, so the spelling lives in one place. The match is exact and
// case-sensitive; on failure out keeps its old value.
bool ParseLogLevel(std::string_view name, LogLevel& out) {
    for (LogLevel level :
         {LogLevel::Error, LogLevel::Assert, LogLevel::Warning, LogLevel::Log, LogLevel::Exception}) {
        if (LogLevelName(level) == name) {
            out = level;
            return true;
        }
    }
    return false;
}

// A separate scale from the enum's numbers, which do not rise with severity: Error is 0 there but
// 3 here.
int LogSeverity(LogLevel level) {
    switch (level) {
    case LogLevel::Exception:
        return 4;
    case LogLevel::Error:
        return 3;
    case LogLevel::Assert:
        return 2;
    case LogLevel::Warning:
        return 1;
    case LogLevel::Log:
        return 0;
    }
    return 0;
}

// With the filter at Warning (2), Error (0) and Assert (1) pass and Log (3) does not. Exception is
// 4, so it needs the first test to pass.
bool PassesLogFilter(LogLevel level, LogLevel filter) {
    return level == LogLevel::Exception || static_cast<int>(level) <= static_cast<int>(filter);
}

Logger& Logger::Get() {
    static Logger logger;
    return logger;
}

void Logger::Write(LogLevel level, std::string_view message) {
    const bool allowed = IsAllowed(level);
    if (allowed && consoleEnabled) {
        // A string_view need not end in a null, so each length is passed as the precision, which
        // printf takes as an int.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(message.size()), message.data());
    }
    // A sink must not add or remove sinks while it is being called, since that changes the vector
    // under this loop.
    for (const Sink& sink : sinks) {
        if (allowed || sink.unfiltered) {
            sink.write(level, message);
        }
    }
}

int Logger::AddSink(LogSink sink, bool unfiltered) {
    int id = nextSinkId++;
    sinks.push_back({id, unfiltered, std::move(sink)});
    return id;
}

void Logger::RemoveSink(int id) {
    std::erase_if(sinks, [id](const Sink& s) { return s.id == id; });
}

namespace Debug {
void Log(std::string_view message) {
    Logger::Get().Write(LogLevel::Log, message);
}
void LogWarning(std::string_view message) {
    Logger::Get().Write(LogLevel::Warning, message);
}
void LogError(std::string_view message) {
    Logger::Get().Write(LogLevel::Error, message);
}
void LogAssert(std::string_view message) {
    Logger::Get().Write(LogLevel::Assert, message);
}
void LogException(std::string_view message) {
    Logger::Get().Write(LogLevel::Exception, message);
}
} // namespace Debug

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at one address until its destructor removes
    // the sink.
    sinkId = Logger::Get().AddSink(
        [this](LogLevel level, std::string_view message) {
            entries.push_back({level, std::string(message)});
        },
        true);
}

LogCapture::~LogCapture() {
    Logger::Get().RemoveSink(sinkId);
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.level == level; }));
}

} // namespace Engine
