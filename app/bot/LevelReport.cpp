#include "app/bot/LevelReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Bot {

namespace fs = std::filesystem;

std::string TargetsPath(const std::string& contentDir) {
    return (fs::path(contentDir) / "playtest" / "targets.json").string();
}

bool LoadTargets(const std::string& path, Targets& targets, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    auto seeds = [&](const char* key, std::vector<unsigned long long>& into) {
        if (!json.contains(key) || !json[key].is_array() || json[key].empty()) {
            error = path + ": /" + key + ": expected a non-empty list of seeds";
            return false;
        }
        for (const auto& s : json[key]) {
            if (!s.is_number_unsigned()) {
                error = path + ": /" + key + ": a seed must be a whole number of 0 or more";
                return false;
            }
            into.push_back(s.get<unsigned long long>());
        }
        return true;
    };
    if (!seeds("reportSeeds", targets.reportSeeds) || !seeds("testSeeds", targets.testSeeds)) {
        return false;
    }
    if (!json.contains("levels") || !json["levels"].is_object()) {
        error = path + ": /levels: expected an object of level ids";
        return false;
    }
    for (const auto& [id, entry] : json["levels"].items()) {
        const std::string at = path + ": /levels/" + id;
        if (!entry.is_object()) {
            error = at + ": expected an object";
            return false;
        }
        LevelTarget t;
        if (entry.contains("idea") && !entry["idea"].is_string()) {
            error = at + "/idea: expected a text";
            return false;
        }
        if (entry.contains("boss") && !entry["boss"].is_boolean()) {
            error = at + "/boss: expected true or false";
            return false;
        }
        t.idea = entry.value("idea", "");
        t.boss = entry.value("boss", false);
        if (!entry.contains("minStairs") || !entry["minStairs"].is_number_integer() ||
            entry["minStairs"].get<int>() < 0) {
            error = at + "/minStairs: expected a whole number of 0 or more";
            return false;
        }
        t.minStairs = entry["minStairs"].get<int>();
        const auto& band = entry.contains("playTime") ? entry["playTime"] : nlohmann::json();
        if (!band.is_array() || band.size() != 2 || !band[0].is_number() || !band[1].is_number() ||
            band[0].get<double>() > band[1].get<double>()) {
            error = at + "/playTime: expected [shortest, longest] in seconds";
            return false;
        }
        t.minPlayTime = band[0].get<double>();
        t.maxPlayTime = band[1].get<double>();
        targets.levels[id] = t;
    }
    return true;
}

std::vector<std::string> CheckRun(const LevelRun& run, const LevelTarget& target) {
    std::vector<std::string> problems;
    char text[160];
    switch (run.style) {
    case PlayStyle::Skilled:
        if (!run.Won()) {
            problems.push_back(std::string("the skilled player did not win (") + EndingName(run.ending) +
                               ")");
            break;
        }
        if (run.stairsClimbed < target.minStairs) {
            std::snprintf(text, sizeof text,
                          "the skilled player climbed %d of %d stairs, fewer than the %d wanted",
                          run.stairsClimbed, run.stairs, target.minStairs);
            problems.emplace_back(text);
        }
        if (run.playTime < target.minPlayTime || run.playTime > target.maxPlayTime) {
            std::snprintf(text, sizeof text, "play time %.1f s is outside %.0f-%.0f s", run.playTime,
                          target.minPlayTime, target.maxPlayTime);
            problems.emplace_back(text);
        }
        break;
    case PlayStyle::Careless:
        if (run.Won()) {
            problems.push_back(std::string("the careless player won (") + EndingName(run.ending) + ")");
        }
        break;
    case PlayStyle::Hider:
        break;
    }
    return problems;
}

namespace {

std::string Fixed(double v, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string Range(int lo, int hi) {
    return lo == hi ? std::to_string(lo) : std::to_string(lo) + "–" + std::to_string(hi);
}

struct Summary {
    int runs = 0, wins = 0, tops = 0;
    int stairsLo = 1 << 30, stairsHi = -1, bagsLo = 1 << 30, bagsHi = -1;
    double timeLo = 1e9, timeHi = -1;
    void Add(const LevelRun& r) {
        ++runs;
        wins += r.Won() ? 1 : 0;
        tops += r.ending == Ending::TopReached ? 1 : 0;
        stairsLo = std::min(stairsLo, r.stairsClimbed);
        stairsHi = std::max(stairsHi, r.stairsClimbed);
        bagsLo = std::min(bagsLo, r.bagsCollected);
        bagsHi = std::max(bagsHi, r.bagsCollected);
        timeLo = std::min(timeLo, r.playTime);
        timeHi = std::max(timeHi, r.playTime);
    }
};

} // namespace

int WriteReport(const ReportOptions& options, std::string& error) {
    Targets targets;
    if (!LoadTargets(TargetsPath(options.contentDir), targets, error)) {
        return -1;
    }
    const std::vector<unsigned long long> seeds = options.seeds.empty() ? targets.reportSeeds : options.seeds;
    const std::vector<std::string> ids = CatalogueLevelIds(options.contentDir, error);
    if (ids.empty()) {
        if (error.empty()) {
            error = "the catalogue lists no level";
        }
        return -1;
    }
    const PlayStyle styles[] = {PlayStyle::Skilled, PlayStyle::Careless, PlayStyle::Hider};

    std::ostringstream summary, details;
    int misses = 0;
    summary << "| # | level | idea | stairs | skilled: won | at the top | stairs climbed | bags | play time "
               "(s) | "
               "careless | hider: won | hider stairs |\n"
            << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (size_t n = 0; n < ids.size(); ++n) {
        const std::string& id = ids[n];
        const auto found = targets.levels.find(id);
        const LevelTarget target = found != targets.levels.end() ? found->second : LevelTarget{};
        if (found == targets.levels.end()) {
            error = TargetsPath(options.contentDir) + ": /levels: no targets for " + id;
            return -1;
        }
        Summary by[3];
        std::vector<LevelRun> runs;
        std::vector<std::string> problems;
        for (unsigned long long seed : seeds) {
            for (int s = 0; s < 3; ++s) {
                SessionOptions session;
                session.contentDir = options.contentDir;
                session.seed = seed;
                std::string runError;
                LevelRun run = PlayOneLevel(session, id, styles[s], runError);
                if (!runError.empty()) {
                    error = id + " seed " + std::to_string(seed) + ": " + runError;
                    return -1;
                }
                by[s].Add(run);
                for (const std::string& p : CheckRun(run, target)) {
                    problems.push_back("seed " + std::to_string(seed) + ": " + p);
                }
                runs.push_back(run);
                std::fprintf(stderr, "%-8s seed %-4llu %-9s %-22s stairs %2d/%-2d bags %2d/%-2d %5.1f s\n",
                             id.c_str(), seed, StyleName(run.style), EndingName(run.ending),
                             run.stairsClimbed, run.stairs, run.bagsCollected, run.bags, run.playTime);
            }
        }
        misses += static_cast<int>(problems.size());
        const LevelRun& first = runs.front();
        summary << "| " << n + 1 << " | [" << id << "](#" << id << ")" << (target.boss ? " **boss**" : "")
                << " | " << target.idea << " | " << first.stairs << " | " << by[0].wins << "/" << by[0].runs
                << " | " << by[0].tops << "/" << by[0].runs << " | " << Range(by[0].stairsLo, by[0].stairsHi)
                << " (min " << target.minStairs << ") | " << Range(by[0].bagsLo, by[0].bagsHi) << " of "
                << first.bags << " | " << Fixed(by[0].timeLo) << "–" << Fixed(by[0].timeHi) << " ("
                << Fixed(target.minPlayTime, 0) << "–" << Fixed(target.maxPlayTime, 0) << ") | "
                << (by[1].wins == 0 ? "loses" : "**wins**") << " " << by[1].runs - by[1].wins << "/"
                << by[1].runs << " | " << by[2].wins << "/" << by[2].runs << " | "
                << Range(by[2].stairsLo, by[2].stairsHi) << " |\n";

        details << "\n### " << id << "\n\n";
        details << "<a id=\"" << id << "\"></a>" << (target.idea.empty() ? "" : target.idea + ".") << " "
                << first.stairs << " stairs, " << first.bags << " bags on the track, " << first.startingBags
                << " in her hands at the start; the skilled player should climb at least " << target.minStairs
                << " stairs in " << Fixed(target.minPlayTime, 0) << "–" << Fixed(target.maxPlayTime, 0)
                << " s.\n\n";
        if (!options.picturesDir.empty()) {
            details << "![" << id << " from above](" << options.picturesDir << "/" << id << ".png)\n\n";
        }
        details << "| seed | player | result | stairs | bags | suspicions | hidden | throws | bins hit | "
                   "play time (s) |\n"
                << "|---|---|---|---|---|---|---|---|---|---|\n";
        for (const LevelRun& r : runs) {
            details << "| " << r.seed << " | " << StyleName(r.style) << " | " << EndingName(r.ending) << " | "
                    << r.stairsClimbed << " of " << r.stairs << " | " << r.bagsCollected << " of " << r.bags
                    << " | " << r.suspicions << " | " << r.disguises << " | " << r.throws << " | "
                    << r.binsKnocked << " | " << Fixed(r.playTime) << " |\n";
        }
        if (!problems.empty()) {
            details << "\n**Misses its targets:**\n\n";
            for (const std::string& p : problems) {
                details << "- " << p << "\n";
            }
        }
    }

    std::ostringstream page;
    page << "# The levels, played by the level bot\n\n"
         << "Written by `scripts/levels-report.sh` (which runs `bagdash levels report` and draws each level "
            "with `bagdash-screenshot --level ID --from-above`); do not edit by hand. Each level of "
            "`content/levels/catalogue.json` is played on seeds";
    for (size_t i = 0; i < seeds.size(); ++i) {
        page << (i ? ", " : " ") << seeds[i];
    }
    page << " by three players:\n\n"
         << "- **skilled**: steers to the next bag round the bins, lets go when the guy turns, presses again "
            "when he turns back;\n"
         << "- **careless**: holds the screen from the first touch to the end;\n"
         << "- **hider**: lets go at every turn but never steers.\n\n"
         << "The targets (ideas, the fewest stairs a skilled player should climb, the play-time band) are in "
            "`content/playtest/targets.json`; `content/levels/README.md` explains the knobs. Play time runs "
            "from "
            "the first touch to the won or failed screen.\n\n";
    page << (misses == 0 ? "Every level meets its targets on every seed.\n\n"
                         : std::to_string(misses) + " run(s) miss their targets; see the levels below.\n\n");
    page << summary.str() << "\n## Level by level\n" << details.str();

    fs::path out(options.out);
    if (out.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(out.parent_path(), ec);
    }
    std::ofstream file(out);
    file << page.str();
    if (!file) {
        error = options.out + ": cannot be written";
        return -1;
    }
    return misses;
}

} // namespace Bot
