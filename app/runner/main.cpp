// bagdash: the game and its headless runner.
//   bagdash                  play in a window (without a display it says so and points to the tools)
//   bagdash run [options]    a scripted headless run writing the event trace and the state log
//   bagdash bot, bagdash levels report   the level bot (app/bot)
#include "app/bot/BotCommand.h"
#include "app/desktop/DesktopGame.h"
#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#ifndef BAGDASH_CONTENT_DIR
// Used when the build defines no folder; being relative, it is looked up from the working
// directory.
#define BAGDASH_CONTENT_DIR "content"
#endif

namespace {

void PrintSummary(const Runner::Session& session, Runner::Session& s, const Runner::Result& r) {
    (void)session;
    std::printf("frames: %lld, game time: %.3f s\n", r.frames, r.gameTime);
    auto& scenes = s.GetEngine().Scenes();
    std::printf("open scenes:");
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        std::printf(" %s", scenes.GetSceneAt(i).Name().c_str());
    }
    std::printf("\nevents sent: %zu", s.Trace().Events().size());
    // back() on an empty vector is undefined, so the last event is named only when there is one.
    if (!s.Trace().Events().empty()) {
        std::printf(" (last: %s)", s.Trace().Events().back().event.c_str());
    }
    std::printf("\nlog: %d exception(s), %d error(s), %d warning(s)\n", r.exceptions, r.errors, r.warnings);
    for (size_t i = 0; i < r.problems.size() && i < 10; ++i) {
        std::printf("  %s\n", r.problems[i].c_str());
    }
    // The size is unsigned, so the subtraction holds only under this test. With 13 problems, ten
    // are listed and "... and 3 more" follows.
    if (r.problems.size() > 10) {
        std::printf("  ... and %zu more\n", r.problems.size() - 10);
    }
    if (!r.message.empty()) {
        std::printf("%s\n", r.message.c_str());
    }
}

// Boots the session, starts the requested level if there is one, runs to the stop condition and
// prints the summary. A failure before the run prints its error to stderr and returns 1 without a
// summary; after that the exit code is the one Run decided.
int RunHeadless(Runner::Options options, bool printEvents) {
    Runner::Session session(options);
    // Must precede Boot, which needs the game's component and asset types registered before it
    // reads content.
    session.SetInstaller(Runner::InstallGame);
    std::string error;
    // The order matters: StartOnLevel works on a booted session, and the short circuit skips it
    // when Boot failed or no level was asked for.
    if (!session.Boot(error) || (!options.level.empty() && !Runner::StartOnLevel(session, options.level, error))) {
        std::fprintf(stderr, "bagdash: %s\n", error.c_str());
        return 1;
    }
    Runner::Result result = session.Run();
    if (printEvents) {
        // Read from memory after the run has ended, so the listing needs no --trace file.
        for (const auto& e : session.Trace().Events()) {
            std::printf("%6lld %8.3f  %s %s\n", static_cast<long long>(e.frame), e.time, e.event.c_str(),
                        e.payload.c_str());
        }
    }
    PrintSummary(session, session, result);
    return result.exitCode;
}

} // namespace

// Binds every option straight to a field of one Options object, parses, checks the values for run,
// then hands over to the bot, the headless run or the window. The fields keep their defaults
// unless the command line sets them.
int main(int argc, char** argv) {
    CLI::App app{"BagDash"};
    // No subcommand is allowed and opens the window, as play does; two at once are a parse error.
    app.require_subcommand(0, 1);
    Runner::Options options;
    // Set before the options are added, because capture_default_str copies the value into the help
    // text at that moment.
    options.contentDir = BAGDASH_CONTENT_DIR;

    CLI::App* play = app.add_subcommand("play", "Play the game (the default)");
    play->add_option("--content", options.contentDir, "Content folder");

    CLI::App* run = app.add_subcommand("run", "Run the game headless with a script, for tests and tools");
    run->add_option("--content", options.contentDir, "Content folder")->capture_default_str();
    run->add_option("--scene", options.scene, "Scene to boot (default: the first of the build list)");
    run->add_option("--level", options.level,
                    "Start on the catalogue entry with this id instead of the saved level, e.g. Level3");
    // The option pointers are kept so that the check after the parse can tell "--frames -1" from
    // no --frames at all; the value alone is -1 in both cases.
    auto* framesOption = run->add_option("--frames", options.frames, "Stop after this many frames");
    auto* secondsOption =
        run->add_option("--seconds", options.seconds, "Stop after this many seconds of game time");
    run->add_option("--until", options.untilEvent, "Stop once an event of this class was sent, e.g. GamePlayingEvent");
    run->add_option("--max-frames", options.maxFrames, "Give up (exit 2) after this many frames")->capture_default_str();
    run->add_option("--dt", options.frameTime, "Frame time in seconds")->capture_default_str();
    run->add_option("--seed", options.seed, "Seed of the random numbers")->capture_default_str();
    run->add_option("--data", options.dataDir, "Data folder (default: a fresh temporary one)");
    run->add_option("--input", options.inputScript, "Input script (JSON)");
    run->add_option("--trace", options.tracePath, "Write the event trace here (JSON lines)");
    run->add_option("--state-log", options.statePath, "Write the state log here (JSON lines)");
    run->add_option("--width", options.width, "Surface width in pixels")->capture_default_str();
    run->add_option("--height", options.height, "Surface height in pixels")->capture_default_str();
    run->add_option("--pixel-ratio", options.pixelRatio, "Pixels per point")->capture_default_str();
    run->add_flag("--fail-on-exception", options.failOnException, "Exit 3 when an exception was logged");
    run->add_flag("--editor-mode", options.editorMode, "Answer advert requests as the authoring tool would");
    bool printEvents = false;
    run->add_flag("--print-events", printEvents, "Print every event of the trace");

    // Gets the app before the parse, since a subcommand has to be registered by then to be
    // recognised.
    Bot::Commands botCommands(app, options.contentDir);

    // CLI11's own exit codes (104 to 109) would say nothing the README promises: a mistake on the
    // command line is exit 1, like any other bad input, with the option named.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // The help requests derive from ParseError, so they need their handlers ahead of the
        // general one. Here exit() prints the help text and returns 0.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // run tests true once the parser has entered that subcommand, so a mistake among its
        // options points to "bagdash run --help" and any other to "bagdash --help".
        std::fprintf(stderr, "bagdash: %s (see bagdash %s--help)\n", e.what(), *run ? "run " : "");
        return 1;
    }
    // Only a headless run is checked here; play and the bot commands go past this block.
    if (*run) {
        std::string error;
        // Unset, both read as -1; given, they must not be negative.
        if (framesOption->count() > 0 && options.frames < 0) {
            error =
                "--frames: expected a number of frames of 0 or more, got " + std::to_string(options.frames);
        } else if (secondsOption->count() > 0 && !(options.seconds >= 0)) {
            error = "--seconds: expected a number of seconds of 0 or more, got " +
                    std::to_string(options.seconds);
        }
        // An error found above skips CheckOptions, so the message already set is the one printed.
        if (!error.empty() || !Runner::CheckOptions(options, error)) {
            std::fprintf(stderr, "bagdash: %s\n", error.c_str());
            return 1;
        }
    }

    // Chosen reports whether a bot command was given and fills in the exit code to return.
    if (int exitCode = 0; botCommands.Chosen(exitCode)) {
        return exitCode;
    }
    if (*run) {
        return RunHeadless(options, printEvents);
    }
    // Reached with play or with no subcommand; of the options, only the content folder is passed
    // on.
    return Desktop::RunDesktopGame(options.contentDir);
}
