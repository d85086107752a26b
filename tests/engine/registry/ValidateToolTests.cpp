// bagdash-validate run on small content folders, as the build and developers run it.
#include "RegistryTestSupport.h"

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace RegistryTest {
namespace {

#ifdef BAGDASH_VALIDATE_EXE
// What one run of the tool left behind. An exitCode of -1 means that it could not be started or
// did not end by a normal exit.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

ToolRun Validate(const std::string& folder) {
    ToolRun run;
    // popen hands the command to a shell, so both paths are quoted in case they contain spaces.
    // Standard error is dropped, which leaves out with standard output only.
    std::string command = std::string("\"") + BAGDASH_VALIDATE_EXE + "\" \"" + folder + "\" 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[512];
    // Reads until fread returns 0, at the end of the output. Draining the pipe before pclose keeps
    // a tool with much to say from blocking on a full pipe.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        run.out.append(buffer, n);
    }
    int status = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit; a tool ended by a signal is reported as
    // -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ValidateTool, ContentUsingEngineTypesPasses) {
    ToolRun run = Validate(Fixture("good"));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "");
}

TEST(ValidateTool, BrokenContentFailsWithOneLinePerProblem) {
    ToolRun run = Validate(Fixture("broken"));
    EXPECT_EQ(run.exitCode, 1);
    // Beginnings of the expected lines, in no required order.
    const char* expected[] = {
        "templates/Broken.json: /components/0/type: unknown component type 'Imagee'",
        "templates/Broken.json: /components/1/fields/type: expected one of Simple, Sliced, Tiled, Filled, "
        "got "
        "'Stretched'",
        "templates/Broken.json: /components/2/fields/lens/projection: expected one of Perspective, "
        "Orthographic, got "
        "'Fisheye'",
        "assets/audio/Hum.json: /fields/synth: bad sound: synth waveform",
        "assets/audio/Mixer.json: /type: unknown asset type 'AudioMixer'",
        // Without a build list the game cannot boot, so its absence is a problem too.
        "scenes/build.json: /: the file does not exist",
    };
    std::istringstream lines(run.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) {
        got.push_back(line);
    }
    // Works together with the search below: no expected text is the start of another, so if the
    // counts agree and each one is found, there is no line left over.
    EXPECT_EQ(got.size(), std::size(expected)) << run.out;
    for (const char* e : expected) {
        bool found = false;
        for (const auto& line : got) {
            // rfind with position 0 can match only at the start of the line, so this is a "starts
            // with" test.
            found = found || line.rfind(e, 0) == 0;
        }
        EXPECT_TRUE(found) << "missing: " << e << "\nin:\n" << run.out;
    }
}
#endif

// The same content through the library, so the check also runs where the tool is not built.
TEST(ValidateContent, TheGoodFixtureLoadsWithEveryEngineType) {
    ComponentRegistry components;
    AssetRegistry assets;
    RegisterEngineContent(components, assets);
    ContentLibrary library(Fixture("good"), components, assets);
    ContentErrors errors;
    EXPECT_TRUE(library.LoadAll(errors)) << errors.ToString();
}

} // namespace
} // namespace RegistryTest
