// The window platform, when a display exists (run under xvfb-run in CI): the window opens in
// portrait, the renderer draws into it, and mouse input arrives as pointer events.
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/render/GlDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/GpuLeaks.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace Engine {
namespace {

TEST(DesktopWindow, OpensInPortraitAndShowsTheScene) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "no display; run under xvfb-run to test the window";
    }
    IgnoreDriverLeaks ignore;
    DesktopPlatform platform;
    std::string error;
    if (!platform.Open({}, error)) {
        GTEST_SKIP() << "the window cannot open here: " << error;
    }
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
    image.rgba.resize(static_cast<size_t>(image.width * image.height * 4));
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    FlipRows(image);
    if (const char* out = std::getenv("BAGDASH_DESKTOP_PICTURE")) {
        WritePng(out, image, error);
    }
    auto at = [&](int x, int y) { return &image.rgba[static_cast<size_t>((y * image.width + x) * 4)]; };
    const uint8_t* centre = at(image.width / 2, image.height / 2);
    EXPECT_GT(centre[0], 100) << "the red box in the middle";
    EXPECT_LT(centre[2], 60);
    const uint8_t* corner = at(2, 2);
    EXPECT_GT(corner[2], 200) << "the blue background";
    engine.RemoveModule(renderer);
}

// Notes the order of the application hooks, to show that a quit went through the pause.
class QuitOrder : public Component {
public:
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
    std::raise(SIGTERM);
    EXPECT_FALSE(RunFrame(platform, engine)) << "the game closes on the next frame";
    EXPECT_EQ(order.seen, "pause quit");
}

} // namespace
} // namespace Engine
