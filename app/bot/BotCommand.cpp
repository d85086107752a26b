/*
 * Puts the level bot and the catalogue tools on the command line and turns their results into
 * printed text and exit codes. The constructor ties the options to the object's own fields,
 * parsing fills those fields, and Chosen then runs the one command that was parsed. So the order
 * is construct, parse, ask Chosen, and the object has to stay at the same address until that is
 * done. Exit code 1 stands for an error told on stderr, and 2 for a run that worked but gave an
 * unwelcome result.
 */
#include "app/bot/BotCommand.h"

#include "app/bot/LevelReport.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>

namespace Bot {

// CLI11 keeps references to the fields handed to add_option, and capture_default_str reads their
// values right away for the help text. That is why contentDir is set in the initialiser list,
// before any option is added.
Commands::Commands(CLI::App& app, const std::string& content) : contentDir(content) {
    bot = app.add_subcommand("bot", "Play one level headless with the level bot and print how it went");
    bot->add_option("--content", contentDir, "Content folder")->capture_default_str();
    bot->add_option("--level", level, "Id of the catalogue entry to play, e.g. Level3")->required();
    bot->add_option("--seed", seed, "Seed of the random numbers")->capture_default_str();
    bot->add_option("--style", style, "skilled, careless or hider")->capture_default_str();
    bot->add_option("--dt", frameTime, "Frame time in seconds")->capture_default_str();
    bot->add_option("--trace", tracePath, "Write the play's event trace here (JSON lines)");

    levels = app.add_subcommand("levels", "Tools over the level catalogue");
    // A bare "levels" is a parse error: exactly one of report and list has to follow it.
    levels->require_subcommand(1);
    report = levels->add_subcommand("report", "Play every level with every bot style over several seeds and "
                                              "write the table as Markdown");
    report->add_option("--content", contentDir, "Content folder")->capture_default_str();
    report->add_option("--out", out, "Markdown file to write")->capture_default_str();
    report
        ->add_option("--pictures", pictures,
                     "Folder of the level pictures, relative to the Markdown file "
                     "(empty: no pictures)")
        ->capture_default_str();
    list =
        levels->add_subcommand("list", "Print the ids of the catalogue's levels in play order, one a line");
    // The three --content options write to the same contentDir, so the Run methods needn't know
    // which subcommand set it.
    list->add_option("--content", contentDir, "Content folder")->capture_default_str();
    report->add_option("--seeds", seeds,
                       "Comma-separated seeds (default: the report seeds of the targets file)");
}

// A CLI::App converts to true once it has been parsed, which makes this meaningful only after the
// parse. When it returns false, exitCode is left untouched.
bool Commands::Chosen(int& exitCode) const {
    // The table is the output; the game's log lines from hundreds of runs would bury it. Content
    // problems still come back as the command's own error.
    if (*bot || *report || *list) {
        Engine::Logger::Get().SetConsoleEnabled(false);
    }
    if (*bot) {
        exitCode = RunBot();
        return true;
    }
    if (*report) {
        exitCode = RunReport();
        return true;
    }
    if (*list) {
        exitCode = RunList();
        return true;
    }
    return false;
}

int Commands::RunBot() const {
    const auto playStyle = StyleFromName(style);
    // The style is checked here rather than by the parser, so a wrong name costs no session and
    // ends with exit code 1.
    if (!playStyle) {
        std::fprintf(stderr, "bagdash bot: --style: '%s' is not one of skilled, careless, hider\n",
                     style.c_str());
        return 1;
    }
    SessionOptions options;
    options.contentDir = contentDir;
    options.seed = seed;
    options.frameTime = frameTime;
    options.tracePath = tracePath;
    std::string error;
    const LevelRun run = PlayOneLevel(options, level, *playStyle, error);
    // The error text decides, not the run: PlayOneLevel can return a filled run together with an
    // error when another level was played.
    if (!error.empty()) {
        std::fprintf(stderr, "bagdash bot: %s\n", error.c_str());
        return 1;
    }
    std::printf(
        "%s seed %llu %s: %s, stairs %d of %d, bags %d of %d (+%d at the start), suspicions %d, hidden %d, "
        "throws %d, bins hit %d, play time %.1f s\n",
        run.levelId.c_str(), run.seed, StyleName(run.style), EndingName(run.ending), run.stairsClimbed,
        run.stairs, run.bagsCollected, run.bags, run.startingBags, run.suspicions, run.disguises, run.throws,
        run.binsKnocked, run.playTime);
    // A lost level still exits with 0, since the bot did its job; only a play without an outcome
    // gives 2.
    return run.ending == Ending::TimedOut ? 2 : 0;
}

int Commands::RunList() const {
    std::string error;
    std::string leftOut;
    const std::vector<std::string> ids = CatalogueLevelIds(contentDir, error, &leftOut);
    if (!error.empty()) {
        std::fprintf(stderr, "bagdash levels list: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& id : ids) {
        std::printf("%s\n", id.c_str());
    }
    // The good ids are already on stdout by now. The broken entry goes to stderr with exit code 1,
    // so a script can use the list and still notice the problem.
    if (!leftOut.empty()) {
        std::fprintf(stderr, "bagdash levels list: a broken entry was left out: %s\n", leftOut.c_str());
        return 1;
    }
    return 0;
}

int Commands::RunReport() const {
    ReportOptions options;
    options.contentDir = contentDir;
    options.out = out;
    options.picturesDir = pictures;
    std::stringstream list(seeds);
    // With no --seeds the loop body never runs and options.seeds stays empty, which makes
    // WriteReport fall back to the report seeds of the targets file.
    for (std::string item; std::getline(list, item, ',');) {
        try {
            size_t used = 0;
            options.seeds.push_back(std::stoull(item, &used));
            // stoull stops at the first character that is no digit, so the whole item has to be
            // used up: in "3,7x" the 3 is taken, then "7x" uses 1 of 2 characters and is refused.
            // The throw joins the path of stoull's own exceptions for text without a number and
            // for values out of range.
            if (used != item.size()) {
                throw std::invalid_argument(item);
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "bagdash levels report: --seeds: '%s' is not a seed\n", item.c_str());
            return 1;
        }
    }
    std::string error;
    const int misses = WriteReport(options, error);
    // WriteReport returns a negative number for failure, so 0 and up are counts of missed targets.
    if (misses < 0) {
        std::fprintf(stderr, "bagdash levels report: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: written, %d run(s) miss their targets\n", out.c_str(), misses);
    return misses == 0 ? 0 : 2;
}

} // namespace Bot
