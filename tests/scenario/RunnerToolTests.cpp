// The command-line tools as a user runs them: a mistake in the arguments is exit 1 with the option
// named, never CLI11's own codes, a "no GPU" 77 or a run that never ends.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string err;
};

// Runs the command through the shell and blocks until it ends. There is no time limit here, so a
// tool that never exits hangs the test instead of failing it.
ToolRun RunTool(const std::string& command) {
    ToolRun run;
    // The order of the redirections matters: stderr is pointed at the pipe first, then stdout
    // alone is dropped. Swapped, both would go to /dev/null and err would stay empty.
    FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r");
    if (!pipe) {
        // exitCode is still -1, which no test expects, so a failed popen can't pass for a result.
        return run;
    }
    char buffer[512];
    // Drained to the end before pclose, or a tool with much to say could block on a full pipe.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        run.err.append(buffer, n);
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux an exit of 1 arrives as 256.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct BadArguments {
    const char* arguments;
    const char* named; // what the one line must mention
};

#ifdef BAGDASH_EXE
TEST(RunnerTool, BadArgumentsExitOneNamingTheOption) {
    // NaN has its own case because every ordered comparison with it is false: a check like dt <= 0
    // lets it through.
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
        // The quotes keep a path with spaces whole; the arguments stay outside them so that the
        // shell splits them.
        ToolRun r = RunTool(std::string("\"") + BAGDASH_EXE + "\" " + c.arguments);
        EXPECT_EQ(r.exitCode, 1) << c.arguments << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.arguments << ": " << r.err;
    }
}

TEST(RunnerTool, NoDisplayIsNotTheCodeOfAnUnmetCondition) {
    // env clears both variables for the child only, so a desktop session running the tests doesn't
    // lend it a display.
    ToolRun r = RunTool(std::string("env -u DISPLAY -u WAYLAND_DISPLAY \"") + BAGDASH_EXE + "\"");
    EXPECT_EQ(r.exitCode, 77) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
}
#endif

#ifdef BAGDASH_SCREENSHOT_EXE
TEST(ScreenshotTool, BadArgumentsExitOneBeforeAnyDeviceIsOpened) {
    // All but the last case pass --out, so a missing output can't be what is reported;
    // 999999999999 doesn't fit in 32 bits.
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
