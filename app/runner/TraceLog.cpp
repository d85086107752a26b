/*
 * Keeps what a run records in two in-memory lists and copies each entry to a JSON-lines file when
 * one was opened. Open comes first, since entries recorded before it reach memory only. Event
 * lines may stay in the stream's buffer until Flush, while State pushes its line out at once.
 */
#include "app/runner/TraceLog.h"

namespace Runner {

namespace {
// Payloads carry authored text, which need not be UTF-8; a line must be written all the same.
std::string Dump(const nlohmann::json& line) {
    // Indent -1 keeps the object on one line, and line breaks inside a payload come out escaped.
    // With replace, an invalid byte becomes U+FFFD; the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
} // namespace

bool TraceLog::Open(const std::string& tracePath, const std::string& statePath, std::string& error) {
    if (!tracePath.empty()) {
        traceFile.open(tracePath, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            error = tracePath + ": cannot be written";
            return false;
        }
    }
    if (!statePath.empty()) {
        stateFile.open(statePath, std::ios::binary | std::ios::trunc);
        if (!stateFile) {
            error = statePath + ": cannot be written";
            return false;
        }
    }
    return true;
}

nlohmann::json TraceLog::EventLine(const TraceEntry& e) {
    return {{"frame", e.frame}, {"time", e.time}, {"clock", e.clock}, {"event", e.event}, {"payload", e.payload}};
}

void TraceLog::Event(int64_t frame, double time, double clock, std::string_view eventClass,
                     std::string_view payload) {
    // Stored first, so the line is built from the kept entry and a failed write still leaves it in
    // memory.
    events.push_back({frame, time, clock, std::string(eventClass), std::string(payload)});
    if (traceFile) {
        traceFile << Dump(EventLine(events.back())) << '\n';
    }
}

void TraceLog::State(int64_t frame, double time, double clock, std::string_view kind, nlohmann::json data) {
    if (stateFile) {
        nlohmann::json line = {{"frame", frame}, {"time", time}, {"clock", clock}, {"kind", kind}, {"data", data}};
        stateFile << Dump(line) << '\n';
        // Lines are few, and a run that is killed must still show what it had saved by then.
        stateFile.flush();
    }
    // Comes last because data is moved from here; the file line above needs it intact.
    states.push_back({frame, time, clock, std::string(kind), std::move(data)});
}

int TraceLog::Find(std::string_view eventClass, int from) const {
    // A negative from counts as 0, and one past the end finds nothing.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < events.size(); ++i) {
        if (events[i].event == eventClass) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TraceLog::Flush() {
    if (traceFile) {
        traceFile.flush();
    }
    if (stateFile) {
        stateFile.flush();
    }
}

} // namespace Runner
