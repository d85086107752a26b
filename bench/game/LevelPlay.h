// The frozen play of the largest level that the frame-cost benchmark and the steady-frame
// allocation test share: the game's content with the level catalogue replaced by the level kept
// in bench/fixtures (so that re-authoring the shipped level does not move the figures), booted
// headless at 60 frames a second with the recorded input script, and the event trace it writes.
#pragma once

#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "game/framework/EventManager.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

namespace LevelPlay {

namespace fs = std::filesystem;

// Frames of the play that are measured: walking, throws and suspicions, after the level has loaded
// and before the level end.
constexpr long long FirstMeasuredFrame = 600;
constexpr long long LastMeasuredFrame = 1200;
constexpr uint64_t Seed = 7;

struct Fixture {
    std::string repoContent; // the game's content/
    std::string fixtures;    // bench/fixtures
    std::string level = "Level10";
    // Scales the level for the size benchmarks: platform length ×lengthScale with its records
    // spread along it; stackedRecords > 1 repeats the platform records, which all stand at one spot.
    int lengthScale = 1;
    int stackedRecords = 1;

    std::string LevelFile() const { return fixtures + "/" + level + ".json"; }
    std::string ScriptFile() const { return fixtures + "/" + level + ".input.json"; }
    std::string TraceFile() const { return fixtures + "/" + level + ".trace.jsonl"; }
};

// A copy of the content whose catalogue holds only the fixture level; removed with the object.
class ContentCopy {
public:
    ContentCopy(const Fixture& f, std::string& error) {
        root = fs::temp_directory_path() /
               ("bagdash-levelplay-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::remove_all(root);
        std::error_code ec;
        fs::copy(f.repoContent, root, fs::copy_options::recursive, ec);
        if (ec) {
            error = f.repoContent + ": cannot be copied: " + ec.message();
            return;
        }
        std::ifstream in(f.LevelFile());
        nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        if (level.is_discarded()) {
            error = f.LevelFile() + ": cannot be read as JSON";
            return;
        }
        Scale(level, f.lengthScale, f.stackedRecords);
        const std::string key = "levels/BenchLevel";
        std::ofstream(root / (key + ".json")) << level.dump(2);
        // The first entry is the one the game loops back to; a fresh save starts on the second.
        std::ofstream(root / "levels/catalogue.json")
            << R"({"type": "AllLevels", "fields": {"Levels": [")" << key << R"(", ")" << key << R"("]}})";
        ok = true;
    }
    ~ContentCopy() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    bool Ok() const { return ok; }
    std::string Path() const { return root.string(); }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    static void Scale(nlohmann::json& level, int lengthScale, int stacked) {
        nlohmann::json& platforms = level["fields"]["platformData"];
        for (auto& platform : platforms) {
            if (lengthScale <= 1) {
                continue;
            }
            platform["length"] = platform["length"].get<double>() * lengthScale;
            for (const char* list : {"shoppingBagData", "trashData", "girlData"}) {
                if (!platform.contains(list)) {
                    continue;
                }
                nlohmann::json grown = nlohmann::json::array();
                for (int copy = 0; copy < lengthScale; ++copy) {
                    for (nlohmann::json r : platform[list]) {
                        if (r.contains("percent")) {
                            r["percent"] = (r["percent"].get<double>() + copy) / lengthScale;
                        }
                        grown.push_back(r);
                    }
                }
                platform[list] = grown;
            }
        }
        // Every platform stands at the spawner, so extra platform records pile up on the first.
        const nlohmann::json original = platforms;
        for (int s = 1; s < stacked; ++s) {
            for (const auto& p : original) {
                platforms.push_back(p);
            }
        }
    }

    fs::path root;
    bool ok = false;
};

// One headless session on the content copy; the trace sink is the session's trace.
inline std::unique_ptr<Runner::Session> Boot(const std::string& contentDir, const std::string& script,
                                             std::string& error, int width = 1080, int height = 1920) {
    Runner::Options o;
    o.contentDir = contentDir;
    o.seed = Seed;
    o.frameTime = 1.f / 60.f;
    o.inputScript = script;
    o.width = width;
    o.height = height;
    auto session = std::make_unique<Runner::Session>(o);
    session->SetInstaller(Runner::InstallGame);
    if (!session->Boot(error)) {
        return nullptr;
    }
    return session;
}

// Counts the events sent on the bus instead of recording them, so that what is measured is the game
// and not the recording. A frame in which no event was sent and no frame task started or ended is
// a steady frame: walking and steering, pointer moving or not, and nothing beginning or ending.
class EventCounter final : public BrindleGames::EventSystem::EventTraceSink {
public:
    void OnSend(const BrindleGames::EventSystem::EventTraceRecord& record) override {
        (void)record;
        ++count;
    }
    long long Count() const { return count; }

private:
    long long count = 0;
};

// Detaches the bus from the session's trace; with a counter, events are counted from then on.
inline void StopTracing(EventCounter* counter = nullptr) {
    BrindleGames::EventSystem::EventManager::SetTraceSink(counter);
}

// The trace in the form `bagdash run --trace` writes it.
inline std::string TraceText(const Runner::Session& s) {
    std::ostringstream out;
    for (const Runner::TraceEntry& e : s.Trace().Events()) {
        out << Runner::TraceLog::EventLine(e).dump() << '\n';
    }
    return out.str();
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace LevelPlay
