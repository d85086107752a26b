// While she hides behind the open disguise bag on level 1 the bags she still carries go down with
// her: from the camera behind her none of their colours shows above the disguise bag's top or beside
// it, where a player would see she is not hidden. When she walks on they are back in her hands, where
// they stood before she hid.
//
// With BAGDASH_MOMENT_PICTURES set to a folder, the two pictures are also written there as PNGs.
#include "app/bot/LevelBot.h"
#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/camera/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PaletteTint.h"
#include "engine/render/RenderSystem.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/gameplay/bags/CharacterDummyBagController.h"
#include "game/gameplay/bags/DummyShoppingBag.h"
#include "game/gameplay/bags/ShoppingBag.h"
#include "game/gameplay/girls/Girl.h"
#include "game/gameplay/suspicion/DisguiseBag.h"
#include "tests/engine/render/GpuLeaks.h"
#include "tests/support/PictureChecks.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace HiddenBagsPictureTest {

using namespace PictureChecks;
using BrindleGames::GamePlay::Characters::BaseCharacter;
using BrindleGames::GamePlay::Characters::CharacterDisguiseBagController;
using BrindleGames::GamePlay::Characters::CharacterDummyBagController;
namespace Bags = BrindleGames::GamePlay::DesignElements::ShoppingBags;

constexpr int Width = 270, Height = 480;

// Where the anchor of her bags stands and how it is scaled, in her own space.
struct AnchorPlace {
    Engine::Vec3 position{0.f};
    Engine::Vec3 scale{0.f};
};

// Pixels of the picture (y from the top) that a box drawn by a renderer covers.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool inFront = true;
};

struct Moment {
    bool taken = false;
    Engine::Image8 image;
    int carried = 0;
    std::vector<Rgb> colours; // of the bags in her hands
    Box disguiseBag;          // its body
    float topEdge = 0.f;      // the lowest point of the body's top face: what shows above it is over the bag
    Box her;                  // her capsule's foot to the top of her head, standing
    AnchorPlace anchor;
};

// Watches her through the level the bot plays: takes a picture once she has hidden with two bags or
// more left in her hands, and another once she walks on with them again.
class HidingCamera : public Engine::EngineModule {
public:
    HidingCamera(Engine::OffscreenContext& context, Engine::RenderSystem& renderer)
        : context(context), renderer(renderer) {}

    Moment hidden, walkingAgain;
    AnchorPlace standing;
    bool standingKnown = false;

    void OnInput(Engine::Engine& engine) override {
        shooting = nullptr;
        BaseCharacter* her = engine.FindFirstOfType<BaseCharacter>();
        auto* bags = her ? dynamic_cast<CharacterDummyBagController*>(her->DummyBagController()) : nullptr;
        auto* hold = her ? her->GetComponent<CharacterDisguiseBagController>() : nullptr;
        if (!bags || !hold || !hold->DisguiseBag() || !bags->shoppingBagsParent) {
            return;
        }
        const float open = hold->DisguiseBag()->GetBlendShapeWeight(0);
        if (!standingKnown) {
            standing = Place(*bags);
            standingKnown = true;
        }
        const float dt = engine.GetTime().deltaTime;
        if (!hidden.taken) {
            openFor = open >= 100.f && bags->CurrentDummyBagCount() >= 2 ? openFor + dt : 0.f;
            shooting = openFor >= 0.2f ? &hidden : nullptr;
        } else if (!walkingAgain.taken) {
            closedFor = open <= 0.f && bags->CurrentDummyBagCount() >= 1 ? closedFor + dt : 0.f;
            shooting = closedFor >= 0.4f ? &walkingAgain : nullptr;
        }
        if (shooting) {
            HideTheTrackAndTheGirls(engine);
        }
        renderer.SetEnabled(shooting != nullptr);
    }

    void OnRender(Engine::Engine& engine) override {
        if (!shooting) {
            return;
        }
        Moment& m = *shooting;
        shooting = nullptr;
        renderer.SetEnabled(false);
        Engine::Camera* camera = Engine::Camera::FindWithTag(engine, "MAINCamera");
        BaseCharacter* her = engine.FindFirstOfType<BaseCharacter>();
        auto* bags = her ? dynamic_cast<CharacterDummyBagController*>(her->DummyBagController()) : nullptr;
        auto* hold = her ? her->GetComponent<CharacterDisguiseBagController>() : nullptr;
        if (!camera || !bags || !hold) {
            return;
        }
        m.taken = true;
        m.image = context.Read();
        m.carried = bags->CurrentDummyBagCount();
        m.anchor = Place(*bags);
        for (auto* bag : bags->DummyShoppingBags()) {
            auto* tint = bag->GetComponent<Engine::PaletteTint>();
            if (tint && tint->CurrentIndex() >= 0) {
                const Engine::Color c = tint->colors[static_cast<size_t>(tint->CurrentIndex())];
                m.colours.push_back({c.r * 255.f, c.g * 255.f, c.b * 255.f});
            }
        }
        Engine::Transform* body = hold->DisguiseBag()->GetTransform().Find("Model/ShopBag/Body");
        auto* shape = body ? body->GetSceneObject().GetComponent<Engine::MeshRenderer>() : nullptr;
        if (shape) {
            const Engine::Vec3 h = shape->shape.size * 0.5f;
            for (int corner = 0; corner < 8; ++corner) {
                const Engine::Vec3 local =
                    shape->offset +
                    Engine::Vec3(corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z);
                const Engine::Vec3 world =
                    Engine::Vec3(body->LocalToWorldMatrix() * Engine::Vec4(local, 1.f));
                Grow(m.disguiseBag, *camera, world);
                if (corner & 2) {
                    m.topEdge =
                        std::max(m.topEdge, static_cast<float>(Height) - camera->WorldToScreenPoint(world).y);
                }
            }
        }
        const Engine::Transform& t = her->GetTransform();
        Grow(m.her, *camera, t.Position());
        Grow(m.her, *camera, t.Position() + t.Up() * 1.9f);
    }

private:
    static AnchorPlace Place(const CharacterDummyBagController& bags) {
        const Engine::Transform& anchor = bags.shoppingBagsParent->GetTransform();
        return {anchor.LocalPosition(), anchor.LocalScale()};
    }
    static void Grow(Box& box, Engine::Camera& camera, Engine::Vec3 world) {
        const Engine::Vec3 s = camera.WorldToScreenPoint(world);
        const float y = static_cast<float>(Height) - s.y;
        box.inFront = box.inFront && s.z > 0.f;
        box.x0 = std::min(box.x0, s.x);
        box.x1 = std::max(box.x1, s.x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
    }
    // Bags still on the track and the girls may stand behind her in the shop colours: the picture
    // is about the bags in her hands only.
    static void HideTheTrackAndTheGirls(Engine::Engine& engine) {
        auto hide = [](Engine::Component& c) {
            for (auto* r : c.GetSceneObject().GetComponentsInChildren<Engine::MeshRenderer>(true)) {
                r->SetEnabled(false);
            }
        };
        for (auto* bag : engine.FindAllOfType<Bags::BaseShoppingBag>()) {
            hide(*bag);
        }
        for (auto* girl : engine.FindAllOfType<BrindleGames::GamePlay::DesignElements::Girls::BaseGirl>()) {
            hide(*girl);
        }
    }

    Engine::OffscreenContext& context;
    Engine::RenderSystem& renderer;
    Moment* shooting = nullptr;
    float openFor = 0.f;
    float closedFor = 0.f;
};

Region Fractions(float x0, float y0, float x1, float y1) {
    return {x0 / Width, y0 / Height, x1 / Width, y1 / Height};
}

// The largest share of any of the colours in a region.
float MostOf(const Engine::Image8& image, const std::vector<Rgb>& colours, Region r) {
    float most = 0.f;
    for (const Rgb& c : colours) {
        most = std::max(most, ShareOf(image, c, r, 0.04f));
    }
    return most;
}

TEST(HiddenBags, StayBehindTheOpenDisguiseBagAndComeBackWhenSheWalksOn) {
    Engine::OffscreenContext context;
    std::string error;
    IgnoreDriverLeaks ignore;
    if (!context.Create(Width, Height, error)) {
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << error;
    }
    Engine::GlDevice device;
    ASSERT_TRUE(device.Initialize(error)) << error;
    Engine::RenderSystem renderer(&device);
    renderer.SetContentFolder(BAGDASH_CONTENT_DIR, error);
    renderer.SetEnabled(false);

    Runner::Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    o.width = Width;
    o.height = Height;
    o.frameTime = 1.f / 30.f;
    o.seed = 3;
    Runner::Session session(o);
    session.SetInstaller(Runner::InstallGame);
    session.AddAfterBoot([](Runner::Session&) {
        if (auto* levels = BrindleGames::Brindle::GetSystem<BrindleGames::Levels::LevelSystem>()) {
            levels->SetCurrentLevelNumberViaID("Level1");
        }
    });
    ASSERT_TRUE(session.Boot(error)) << error;
    HidingCamera camera(context, renderer);
    session.GetEngine().AddModule(renderer);
    session.GetEngine().AddModule(camera);
    const Bot::LevelRun run = Bot::LevelBot(session, Bot::PlayStyle::Skilled).PlayLevel(120.0);
    session.GetEngine().RemoveModule(camera);
    session.GetEngine().RemoveModule(renderer);

    if (const char* folder = std::getenv("BAGDASH_MOMENT_PICTURES")) {
        for (const auto& [name, m] :
             {std::pair{"hidden", &camera.hidden}, std::pair{"walking-again", &camera.walkingAgain}}) {
            std::string ignored;
            if (m->taken) {
                Engine::WritePng(std::string(folder) + "/" + name + ".png", m->image, ignored);
            }
        }
    }
    const Moment& hidden = camera.hidden;
    ASSERT_TRUE(hidden.taken) << "she never hid with two bags or more in her hands (the bot's level ended "
                              << Bot::EndingName(run.ending) << ")";
    ASSERT_EQ(hidden.colours.size(), static_cast<size_t>(hidden.carried));
    const Box& bag = hidden.disguiseBag;
    ASSERT_TRUE(bag.inFront && bag.x1 > bag.x0 && bag.y1 > bag.y0) << "the disguise bag is out of view";
    // Over the bag's top face and above it, up to half its height again, and a third of its width
    // to either side of it.
    const float side = (bag.x1 - bag.x0) / 3.f;
    const float above = (bag.y1 - bag.y0) * 0.5f;
    EXPECT_LT(MostOf(hidden.image, hidden.colours,
                     Fractions(bag.x0 - side, bag.y0 - above, bag.x1 + side, hidden.topEdge)),
              0.002f)
        << hidden.carried << " carried bags show above the disguise bag she hides behind";
    EXPECT_LT(MostOf(hidden.image, hidden.colours, Fractions(bag.x0 - side, bag.y0, bag.x0 - 1.f, bag.y1)),
              0.002f)
        << "carried bags stick out left of the disguise bag";
    EXPECT_LT(MostOf(hidden.image, hidden.colours, Fractions(bag.x1 + 1.f, bag.y0, bag.x1 + side, bag.y1)),
              0.002f)
        << "carried bags stick out right of the disguise bag";

    const Moment& walking = camera.walkingAgain;
    ASSERT_TRUE(walking.taken) << "she never walked on with her bags after hiding";
    EXPECT_EQ(walking.anchor.position, camera.standing.position) << "her bags did not come back to her hands";
    EXPECT_EQ(walking.anchor.scale, camera.standing.scale);
    // The same look at the picture sees them once she walks: over her body and above her hips.
    const Box& her = walking.her;
    ASSERT_TRUE(her.inFront);
    const float halfWidth = (her.y1 - her.y0) * 0.5f;
    EXPECT_GT(MostOf(walking.image, walking.colours,
                     Fractions(her.x0 - halfWidth, her.y0, her.x1 + halfWidth, (her.y0 + her.y1) * 0.5f)),
              0.01f)
        << "her bags do not show while she walks";
}

} // namespace HiddenBagsPictureTest
