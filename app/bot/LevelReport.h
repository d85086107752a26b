// The playtest of the whole catalogue: every level played by each bot style over several seeds,
// checked against the targets authors set for it (content/playtest/targets.json), and written as
// a Markdown page for authors.
#pragma once

#include "app/bot/LevelBot.h"

#include <map>
#include <string>
#include <vector>

namespace Bot {

// What a level should give: a skilled player wins on every seed and climbs at least minStairs,
// in a play time inside the band; a careless one loses.
struct LevelTarget {
    std::string idea;
    int minStairs = 0;
    double minPlayTime = 0.0;
    double maxPlayTime = 1e9;
    bool boss = false;
};

struct Targets {
    std::vector<unsigned long long> reportSeeds;
    std::vector<unsigned long long> testSeeds;
    std::map<std::string, LevelTarget> levels;
};

// Reads the targets file; false with a message naming the file and the problem.
bool LoadTargets(const std::string& path, Targets& targets, std::string& error);
std::string TargetsPath(const std::string& contentDir);

// What is wrong with one run against its level's target; empty when it meets it.
std::vector<std::string> CheckRun(const LevelRun& run, const LevelTarget& target);

struct ReportOptions {
    std::string contentDir;
    std::vector<unsigned long long> seeds; // empty: the targets file's report seeds
    std::string out;                       // the Markdown file
    std::string picturesDir;               // relative to the Markdown file; empty: no pictures
};

// Plays everything and writes the page; returns the number of runs that missed their target
// (-1 on a content or file problem, with the message in error).
int WriteReport(const ReportOptions& options, std::string& error);

} // namespace Bot
