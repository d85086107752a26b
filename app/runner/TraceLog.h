// What a headless run writes for tests and tools: the event trace (one JSON line per event sent
// on the bus, in dispatch order) and the state log (state changes, level loads, saves).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace Runner {

// Each entry carries two clocks. time is the game time: scaled seconds, which run slow while the
// turn tutorial slows the game and stand still while the settings pop-up stops it. clock is the
// frame clock: seconds of frames run (frames times the frame time), the clock an input script's
// "time" counts, so a script action at an entry's clock lands in that entry's frame.
struct TraceEntry {
    int64_t frame = 0;
    double time = 0.0;
    double clock = 0.0;
    std::string event;
    std::string payload;
};

struct StateEntry {
    int64_t frame = 0;
    double time = 0.0;
    double clock = 0.0;
    std::string kind;
    nlohmann::json data;
};

class TraceLog {
public:
    // Empty paths keep the entries in memory only.
    bool Open(const std::string& tracePath, const std::string& statePath, std::string& error);

    void Event(int64_t frame, double time, double clock, std::string_view eventClass, std::string_view payload);
    void State(int64_t frame, double time, double clock, std::string_view kind, nlohmann::json data);
    // One line of the trace file, as written.
    static nlohmann::json EventLine(const TraceEntry& entry);

    const std::vector<TraceEntry>& Events() const { return events; }
    const std::vector<StateEntry>& States() const { return states; }
    // Position of the first event of that class at or after index from, or -1.
    int Find(std::string_view eventClass, int from = 0) const;
    void Flush();

private:
    std::vector<TraceEntry> events;
    std::vector<StateEntry> states;
    std::ofstream traceFile;
    std::ofstream stateFile;
};

} // namespace Runner
