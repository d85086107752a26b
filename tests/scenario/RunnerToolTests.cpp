// The command-line tools as a user runs them: a mistake in the arguments is exit 1 with the option
// named, never CLI11's own codes, a "no GPU" 77 or a run that never ends.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The exit code stays -1 when the tool could not be started or did not exit by itself, which no
// test here expects, so such a run fails its check.
struct ToolRun {
    int exitCode = -1;
    std::string err;
};

// Runs the command through the shell and waits for it to end, collecting what it writes to
// standard error.
ToolRun RunTool(const std::string& command) {
    ToolRun run;
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output is dropped. The other way round both would go to /dev/null and the text
    // would be empty.
    FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[512];
    // Reads until the tool closes its end, so a long message cannot fill the pipe and leave the
    // tool waiting while pclose waits for it.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        run.err.append(buffer, n);
    }
    const int status = pclose(pipe);
    // pclose returns a wait status and not the exit code itself, so the code has to be taken out
    // of it.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct BadArguments {
    const char* arguments;
    const char* named; // what the one line must mention
};

#ifdef BAGDASH_EXE
TEST(RunnerTool, BadArgumentsExitOneNamingTheOption) {
    // Some rows give a number outside the range, others cannot be read at all: "many", an unknown
    // option, an option without its value. Both kinds must end with the same code.
    const BadArguments cases[] = {
        {"run --dt 0", "--dt"},
        {"run --dt nan", "--dt"},
        {"run --dt -1", "--dt"},
        {"run --frames -3", "--frames"},
        {"run --seconds -1", "--seconds"},
        {"run --width 0", "--width"},
        {"run --pixel-ratio 0", "--pixel-ratio"},
        {"run --frames many", "--frames"},
        {"run --no-such-option", "--no-such-option"},
        {"run --dt", "--dt"},
    };
    for (const BadArguments& c : cases) {
        // The quotes keep a program path with spaces in one piece.
        ToolRun r = RunTool(std::string("\"") + BAGDASH_EXE + "\" " + c.arguments);
        EXPECT_EQ(r.exitCode, 1) << c.arguments << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.arguments << ": " << r.err;
    }
}

// --level plays one catalogue entry as the bot's --level does: the state log names the level that
// loaded; an id the progression does not have is exit 1 with the catalogue and the id named.
TEST(RunnerTool, LevelStartsOnTheNamedCatalogueEntry) {
    // The process id keeps test runs side by side from sharing a log.
    const std::string log = testing::TempDir() + "bagdash-run-level-" + std::to_string(::getpid()) + ".jsonl";
    ToolRun r = RunTool(std::string("\"") + BAGDASH_EXE + "\" run --level Level3 --until LevelLoadedEvent --state-log " +
                        log);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> loaded;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a line that is not valid JSON gives a discarded value, which
        // is skipped instead of ending the test.
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (!entry.is_discarded() && entry["kind"] == "levelLoaded") {
            loaded.push_back(entry["data"]["id"].get<std::string>());
        }
    }
    std::remove(log.c_str());
    // Exactly one entry: loading the default level first and Level3 after it would fail too.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Level3"}));

    for (const char* id : {"Level99", "Nothing"}) {
        // One frame keeps the run short should the id be accepted by mistake.
        ToolRun bad = RunTool(std::string("\"") + BAGDASH_EXE + "\" run --frames 1 --level " + id);
        EXPECT_EQ(bad.exitCode, 1) << id << ": " << bad.err;
        EXPECT_NE(bad.err.find("levels/catalogue.json: no entry of the progression has the id '" + std::string(id) +
                               "'"),
                  std::string::npos)
            << bad.err;
    }
}

// Both display variables are removed for this one command, so the result does not depend on the
// desktop the tests run on. The code must differ from 2, which a session gives when the awaited
// event never came.
TEST(RunnerTool, NoDisplayIsNotTheCodeOfAnUnmetCondition) {
    ToolRun r = RunTool(std::string("env -u DISPLAY -u WAYLAND_DISPLAY \"") + BAGDASH_EXE + "\"");
    EXPECT_EQ(r.exitCode, 77) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
}
#endif

#ifdef BAGDASH_SCREENSHOT_EXE
TEST(ScreenshotTool, BadArgumentsExitOneBeforeAnyDeviceIsOpened) {
    // The long frame count does not fit in 32 bits, so it must be refused and not wrapped to
    // another number. The last row is valid except for the missing output file.
    const BadArguments cases[] = {
        {"--width 0 --out x.png", "--width"},
        {"--height 100000 --out x.png", "--height"},
        {"--frames 999999999999 --out x.png", "--frames"},
        {"--frames 0 --out x.png", "--frames"},
        {"--frames 5", "--out"},
    };
    for (const BadArguments& c : cases) {
        ToolRun r = RunTool(std::string("\"") + BAGDASH_SCREENSHOT_EXE + "\" " + c.arguments);
        EXPECT_EQ(r.exitCode, 1) << c.arguments << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.arguments << ": " << r.err;
    }
}
#endif

} // namespace
