// The window platform, when a display exists (run under xvfb-run in CI): the window opens in
// portrait, the renderer draws into it, and mouse input arrives as pointer events.
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/render/GlDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/GpuLeaks.h"

#include <GLES3/gl3.h>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace Engine {
namespace {

TEST(DesktopWindow, OpensInPortraitAndShowsTheScene) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "no display; run under xvfb-run to test the window";
    }
    // Declared before the platform and so destroyed after it, which makes its scope cover the
    // window's whole life.
    IgnoreDriverLeaks ignore;
    DesktopPlatform platform;
    std::string error;
    if (!platform.Open({}, error)) {
        GTEST_SKIP() << "the window cannot open here: " << error;
    }
    GlDevice device;
    // GL calls need a current context, which comes with the opened window, so the device is
    // initialized after Open.
    ASSERT_TRUE(device.Initialize(error)) << error;
    Engine engine;
    RenderSystem renderer(&device);
    engine.AddModule(renderer);
    auto& cameraObject = engine.CreateObject("Camera");
    // Five units back from the origin, where the box is left, so that the box lands in the middle
    // of the picture and the corners show background.
    cameraObject.GetTransform().SetPosition({0, 0, -5});
    cameraObject.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    auto& box = engine.CreateObject("Box").AddComponent<MeshRenderer>();
    box.color = {1, 0, 0, 1};
    box.material = nullptr;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(RunFrame(platform, engine));
    }
    EXPECT_GT(engine.GetScreen().height, engine.GetScreen().width) << "portrait";
    EXPECT_GE(engine.GetScreen().pixelRatio, 1.f);
    // What the last frame drew is still in the back buffer's twin after a swap on most drivers, so
    // draw one more without presenting and read it.
    renderer.OnRender(engine);
    Image8 image;
    image.width = engine.GetScreen().width;
    image.height = engine.GetScreen().height;
    // Four bytes per pixel: 360 by 640 pixels would take 921600 bytes. Rows of RGBA bytes are
    // multiples of 4 long, so GL's default pack alignment adds no padding between them.
    image.rgba.resize(static_cast<size_t>(image.width * image.height * 4));
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // glReadPixels delivers the bottom row first; after the flip row 0 is the top one.
    FlipRows(image);
    // Setting the variable to a path keeps the picture for a look by eye. The checks below do not
    // depend on it.
    if (const char* out = std::getenv("BAGDASH_DESKTOP_PICTURE")) {
        WritePng(out, image, error);
    }
    // Points at the red byte of a pixel, with green, blue and alpha after it. In a picture 360
    // wide, pixel (2, 2) starts at byte (2 * 360 + 2) * 4 = 2888.
    auto at = [&](int x, int y) { return &image.rgba[static_cast<size_t>((y * image.width + x) * 4)]; };
    const uint8_t* centre = at(image.width / 2, image.height / 2);
    // Limits and not exact values, since the shade of the box depends on how it is lit; red has to
    // be clearly there and blue nearly absent.
    EXPECT_GT(centre[0], 100) << "the red box in the middle";
    EXPECT_LT(centre[2], 60);
    const uint8_t* corner = at(2, 2);
    EXPECT_GT(corner[2], 200) << "the blue background";
    // The renderer was declared after the engine and is destroyed before it, so it is taken out
    // first and the engine is not left with a destroyed module.
    engine.RemoveModule(renderer);
}

// Reads the window's back buffer, rows from the top.
Image8 ReadWindow(int width, int height) {
    Image8 image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width * height * 4));
    // Framebuffer 0 is the window itself. Without this the read would come from whichever
    // framebuffer was last bound for reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    FlipRows(image);
    return image;
}

TEST(DesktopWindow, TheSettingsQualityLevelSetsThePixelsAndSamplesDrawnAndCanChange) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "no display; run under xvfb-run to test the window";
    }
    IgnoreDriverLeaks ignore;
    DesktopPlatform platform;
    std::string error;
    if (!platform.Open({}, error)) {
        GTEST_SKIP() << "the window cannot open here: " << error;
    }
    // Asked after Open because the query needs a context. The cases below expect 4 samples only
    // where the driver can give them.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    RenderQuality levels;
    // A cap below the window's own ratio, whatever the screen: a half-size drawing scaled up.
    levels.levels = {{"Half", 0.5f, 4}, {"Full", 16.f, 0}};
    platform.SetQualityLevels(&levels, "render/Quality");
    GlDevice device;
    ASSERT_TRUE(device.Initialize(error)) << error;
    Engine engine;
    RenderSystem renderer(&device);
    engine.AddModule(renderer);
    auto& cameraObject = engine.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -5});
    cameraObject.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    auto& box = engine.CreateObject("Box").AddComponent<MeshRenderer>();
    box.color = {1, 0, 0, 1};
    box.material = nullptr;
    ASSERT_TRUE(RunFrame(platform, engine));
    // Taken before a level is chosen, so these are the window's full pixels, and the cases are
    // measured against them.
    const int windowWidth = engine.GetScreen().width, windowHeight = engine.GetScreen().height;
    EXPECT_EQ(platform.Samples(), 0) << "nothing chosen yet: the window as it is";

    // Halves are rounded up: a width of 361 gives 181. "Half" comes twice to show that the drawing
    // can shrink again after "Full", and a name that is not among the levels must give the whole
    // window without multisampling.
    const struct {
        const char* level;
        int width, height, samples;
    } cases[] = {
        {"Half", (windowWidth + 1) / 2, (windowHeight + 1) / 2, maxSamples >= 4 ? 4 : 0},
        {"Full", windowWidth, windowHeight, 0},
        {"Half", (windowWidth + 1) / 2, (windowHeight + 1) / 2, maxSamples >= 4 ? 4 : 0},
        {"Unknown", windowWidth, windowHeight, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto& settings = PlatformSettings::Of(engine);
        settings.qualityName = c.level;
        ++settings.revision;
        // Two frames, so that a level picked up during the first is in force for the whole of the
        // second.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(RunFrame(platform, engine));
        }
        // The window's pixels at ratio 1 are its points; the defaults' cap of 2 leaves them all.
        EXPECT_NEAR(engine.GetScreen().width, c.width, 1);
        EXPECT_NEAR(engine.GetScreen().height, c.height, 1);
        if (c.samples == 0) {
            EXPECT_EQ(platform.Samples(), 0);
        } else {
            // A driver may give more samples than were asked for, so this is a lower bound, while
            // no multisampling is checked exactly.
            EXPECT_GE(platform.Samples(), c.samples);
        }
        renderer.OnRender(engine);
        // The drawing may be smaller than the window, so it has to be put into the window before
        // ReadWindow reads at window size. No frame runs in between that could swap the buffers.
        platform.PresentDrawing();
        const Image8 image = ReadWindow(windowWidth, windowHeight);
        auto at = [&](int x, int y) { return &image.rgba[static_cast<size_t>((y * image.width + x) * 4)]; };
        EXPECT_GT(at(windowWidth / 2, windowHeight / 2)[0], 100)
            << "the red box fills the middle of the window";
        EXPECT_GT(at(2, 2)[2], 200) << "the blue background reaches the window's corner";
        // Both corners are needed: a half-size drawing copied without scaling would cover just one
        // of them.
        EXPECT_GT(at(windowWidth - 3, windowHeight - 3)[2], 200) << "and the opposite one";
    }
    engine.RemoveModule(renderer);
}

// Notes the order of the application hooks, to show that a quit went through the pause.
class QuitOrder : public Component {
public:
    // The hooks append in the order they are called, so a quit through the pause reads "pause
    // quit", and a resume in between would show as "pause resume quit".
    std::string seen;
    void OnApplicationPause(bool paused) override { seen += paused ? "pause " : "resume "; }
    void OnApplicationQuit() override { seen += "quit"; }
};

TEST(DesktopWindow, ATerminateSignalClosesTheGameThroughThePauseThatSaves) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "no display; run under xvfb-run to test the window";
    }
    IgnoreDriverLeaks ignore;
    DesktopPlatform platform;
    std::string error;
    if (!platform.Open({}, error)) {
        GTEST_SKIP() << "the window cannot open here: " << error;
    }
    Engine engine;
    auto& order = engine.CreateObject("Order").AddComponent<QuitOrder>();
    ASSERT_TRUE(RunFrame(platform, engine));
    // raise returns only after the signal was handled. The default action would end the test
    // process, so this relies on the platform having taken over SIGTERM by now.
    std::raise(SIGTERM);
    EXPECT_FALSE(RunFrame(platform, engine)) << "the game closes on the next frame";
    EXPECT_EQ(order.seen, "pause quit");
}

} // namespace
} // namespace Engine
