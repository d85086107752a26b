// Quality levels as the browser and the window apply them: which level a name chooses (and what an
// unknown name or a bad value falls back to, said in a warning), the samples a GPU can give, and
// the frame target the window draws a level into, on an EGL device when there is one.
#include "engine/core/Log.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderQuality.h"
#include "tests/engine/render/GpuLeaks.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Engine {
namespace {

class LoggedWarnings {
public:
    LoggedWarnings() {
        sink = Logger::Get().AddSink(
            [this](LogLevel level, std::string_view message) {
                if (level == LogLevel::Warning) {
                    lines.emplace_back(message);
                }
            },
            true);
    }
    ~LoggedWarnings() { Logger::Get().RemoveSink(sink); }
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;
    std::vector<std::string> lines;

private:
    int sink = -1;
};

RenderQuality Levels() {
    RenderQuality levels;
    levels.levels = {{"Low", 1.5f, 0},
                     {"High", 3.f, 8},
                     {"Flat", std::numeric_limits<float>::quiet_NaN(), 2},
                     {"Zero", 0.f, -4}};
    return levels;
}

TEST(QualityLevels, ANameChoosesItsLevelAndAnythingElseTheDefaultsWithAWarning) {
    const RenderQuality levels = Levels();
    const QualityLevel defaults;
    const struct {
        const RenderQuality* levels;
        std::string wanted;
        std::string name;
        float maxPixelRatio;
        int msaaSamples;
        std::string warning; // a part of it; empty: none
    } cases[] = {
        {&levels, "Low", "Low", 1.5f, 0, ""},
        {&levels, "High", "High", 3.f, 8, ""},
        {&levels, "Medium", "(default)", defaults.maxPixelRatio, 0,
         "quality level 'Medium' is not in render/Quality"},
        {&levels, "", "(default)", defaults.maxPixelRatio, 0, "quality level '' is not in render/Quality"},
        {&levels, "low", "(default)", defaults.maxPixelRatio, 0, "'low' is not in"},
        {&levels, "Flat", "Flat", defaults.maxPixelRatio, 2,
         "'Flat' has a maxPixelRatio that is not a positive number"},
        {&levels, "Zero", "Zero", defaults.maxPixelRatio, 0, "'Zero' has a negative msaaSamples"},
        // The asset's reader has said why it could not be read; a second message would only repeat it.
        {nullptr, "High", "(default)", defaults.maxPixelRatio, 0, ""},
    };
    for (const auto& c : cases) {
        LoggedWarnings warnings;
        const QualityLevel chosen = ChooseQualityLevel(c.levels, c.wanted, "render/Quality");
        EXPECT_EQ(chosen.name, c.name) << c.wanted;
        EXPECT_EQ(chosen.maxPixelRatio, c.maxPixelRatio) << c.wanted;
        EXPECT_EQ(chosen.msaaSamples, c.msaaSamples) << c.wanted;
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings.lines.empty()) << c.wanted << ": " << warnings.lines.front();
        } else {
            bool said = false;
            for (const std::string& line : warnings.lines) {
                said = said || line.find(c.warning) != std::string::npos;
            }
            EXPECT_TRUE(said) << c.wanted << ": no warning saying \"" << c.warning << "\"";
        }
    }
}

TEST(QualityLevels, SamplesAreWhatTheLevelAsksWithinWhatTheGpuGives) {
    const struct {
        int asked, gpuMax, samples;
    } cases[] = {{0, 4, 0}, {1, 4, 0}, {2, 4, 2}, {4, 4, 4}, {8, 4, 4}, {4, 0, 0}, {4, 1, 0}, {-3, 4, 0}};
    for (const auto& c : cases) {
        QualityLevel level;
        level.msaaSamples = c.asked;
        EXPECT_EQ(SamplesFor(level, c.gpuMax), c.samples) << c.asked << " asked of a GPU giving " << c.gpuMax;
    }
}

// The samples of the framebuffer bound for drawing.
int BoundSamples() {
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

TEST(FrameTarget, DrawsWithTheSamplesAskedAndScalesOntoTheScreen) {
    IgnoreDriverLeaks ignore;
    OffscreenContext context;
    std::string error;
    if (!context.Create(64, 64, error)) {
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << error;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A screen to present onto: a plain framebuffer stands in for the window's.
    GLuint screen = 0, screenColour = 0;
    glGenRenderbuffers(1, &screenColour);
    glBindRenderbuffer(GL_RENDERBUFFER, screenColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 40, 60);
    glGenFramebuffers(1, &screen);
    glBindFramebuffer(GL_FRAMEBUFFER, screen);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColour);

    const struct {
        int width, height, samples, expectedSamples;
    } cases[] = {{40, 60, 0, 0},
                 {20, 30, 0, 0},
                 {20, 30, 1, 0},
                 {40, 60, 4, maxSamples >= 4 ? 4 : -1},
                 {13, 17, 2, maxSamples >= 2 ? 2 : -1}};
    FrameTarget target;
    for (const auto& c : cases) {
        if (c.expectedSamples < 0) {
            continue; // more than this GPU has
        }
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                     std::to_string(c.samples) + " samples");
        ASSERT_TRUE(target.Resize(c.width, c.height, c.samples, error)) << error;
        EXPECT_EQ(target.Width(), c.width);
        // A GPU may give more than asked, never fewer.
        if (c.expectedSamples == 0) {
            EXPECT_EQ(target.Samples(), 0);
        } else {
            EXPECT_GE(target.Samples(), c.expectedSamples);
        }
        target.Bind();
        EXPECT_EQ(BoundSamples(), target.Samples());
        // A scissor left on by the last camera must not clip the copy.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, c.width, c.height);
        glClearColor(1.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(0, 0, 1, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, screen);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.f, 0.f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        target.Present(screen, 40, 60);
        std::vector<unsigned char> pixels(40 * 60 * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screen);
        glReadPixels(0, 0, 40, 60, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int red = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            red += pixels[i] > 200 && pixels[i + 2] < 50 ? 1 : 0;
        }
        EXPECT_EQ(red, 40 * 60) << "the whole screen shows the target's picture";
    }
    EXPECT_FALSE(target.Resize(0, 30, 0, error));
    EXPECT_TRUE(target.Empty()) << "a refused size leaves nothing half made";
    glDisable(GL_SCISSOR_TEST);
    glDeleteFramebuffers(1, &screen);
    glDeleteRenderbuffers(1, &screenColour);
}

} // namespace
} // namespace Engine
