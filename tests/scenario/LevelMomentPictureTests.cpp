// What a player sees at the moments that matter on level 1, played by the level bot and drawn
// offscreen: bags ahead on the track at the ready screen with the tutorial hand, three bags in her
// hands, the sign above his head during a suspicion, the stairs, the won screen with its coins,
// and the failed screen. Moments are found from the game's events and state, never from fixed
// frames, and each check asks for a colour in a generous region, so that re-authored levels and a
// changed HUD keep passing while an invisible bag or a misplaced sign fails.
//
// With BAGDASH_MOMENT_PICTURES set to a folder, the pictures are also written there as PNGs
// (scripts/contact-sheet.sh builds the contact sheet in docs/ from them).
#include "app/bot/LevelBot.h"
#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/camera/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PaletteTint.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/guy/Guy.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/characters/shopper/CharacterExtensionPoints.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/gameplay/bags/DummyShoppingBag.h"
#include "game/gameplay/bags/ShoppingBag.h"
#include "game/gameplay/girls/Girl.h"
#include "game/gameplay/stairs/Step.h"
#include "game/ui/feedback/TextFeedback.h"
#include "game/ui/screens/OutcomeWords.h"
#include "game/ui/tutorials/TurnTutorial.h"
#include "tests/engine/render/GpuLeaks.h"
#include "tests/support/HudElements.h"
#include "tests/support/PictureChecks.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace LevelMomentPictureTest {

using namespace PictureChecks;
using BrindleGames::GamePlay::Characters::BaseCharacter;
using BrindleGames::GamePlay::Characters::Guy;

constexpr int Width = 270, Height = 480;

// A bag as the game placed it: where its body is on the picture and the shop colour it was given.
struct SeenBag {
    Engine::Vec3 at{-1.f}; // picture pixels, y from the top; z < 0 when behind the camera
    Rgb colour;
    bool loose = false; // held by nothing: flying in, or thrown
};

// A stair label as drawn: its text and colour, and the rectangle of its plate on the picture
// (pixels, y from the top). `inFront` is false when any of the plate lies behind the camera.
struct SeenLabel {
    std::string text;
    Rgb colour;
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    bool inFront = false;
};

// A picture of one moment, with where the guy's sign anchor, the shopper and the bags stood on it.
struct Picture {
    Engine::Image8 image;
    long long frame = -1;
    Engine::Vec3 signAnchor{-1.f};
    Engine::Vec3 shopper{-1.f};
    std::vector<SeenBag> trackBags;
    std::vector<SeenBag> carriedBags;
    std::vector<SeenLabel> stairLabels;
    // The won screen's title and level name as written, when it is up.
    std::string wonTitle, wonLevel;
    // A word of praise popping out, when one is up: its colour and its rect on the picture (pixels,
    // y from the top).
    std::string praise;
    Rgb praiseColour;
    float praiseX0 = 0.f, praiseY0 = 0.f, praiseX1 = 0.f, praiseY1 = 0.f;
};

// Renders only the frames a moment asks for: before each frame it asks every waiting moment
// whether now is its time, and after the frame is drawn it reads the picture back.
class MomentCamera : public Engine::EngineModule {
public:
    using Ready = std::function<bool(Runner::Session&)>;

    MomentCamera(Runner::Session& session, Engine::OffscreenContext& context, Engine::RenderSystem& renderer)
        : session(session), context(context), renderer(renderer) {}

    void Add(std::string name, Ready ready) { waiting.push_back({std::move(name), std::move(ready)}); }
    std::map<std::string, Picture>& Pictures() { return pictures; }

    void OnInput(Engine::Engine&) override {
        shooting.clear();
        for (size_t i = 0; i < waiting.size();) {
            if (waiting[i].ready(session)) {
                shooting.push_back(waiting[i].name);
                waiting.erase(waiting.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        renderer.SetEnabled(!shooting.empty());
    }

    void OnRender(Engine::Engine& engine) override {
        if (shooting.empty()) {
            return;
        }
        Picture p;
        p.image = context.Read();
        p.frame = engine.GetTime().frameCount;
        Engine::Camera* camera = Engine::Camera::FindWithTag(engine, "MAINCamera");
        auto toPicture = [&](Engine::Vec3 world) {
            Engine::Vec3 s = camera->WorldToScreenPoint(world);
            return Engine::Vec3(s.x, static_cast<float>(p.image.height) - s.y, s.z);
        };
        if (camera) {
            if (Guy* guy = engine.FindFirstOfType<Guy>(); guy && guy->UISignTransform()) {
                p.signAnchor = toPicture(guy->UISignTransform()->Position());
            }
            if (BaseCharacter* her = engine.FindFirstOfType<BaseCharacter>()) {
                p.shopper = toPicture(her->GetTransform().Position());
            }
            auto seen = [&](Engine::Component& bag) {
                SeenBag b;
                const Engine::Transform& t = bag.GetTransform();
                // The middle of the bag's body: a little above its foot, in its own up direction.
                b.at =
                    toPicture(t.Position() + t.Rotation() * Engine::Vec3(0.f, 0.4f * t.LossyScale().y, 0.f));
                if (auto* tint = bag.GetComponent<Engine::PaletteTint>(); tint && tint->CurrentIndex() >= 0) {
                    Engine::Color c = tint->colors[static_cast<size_t>(tint->CurrentIndex())];
                    b.colour = {c.r * 255.f, c.g * 255.f, c.b * 255.f};
                }
                return b;
            };
            namespace Bags = BrindleGames::GamePlay::DesignElements::ShoppingBags;
            for (auto* bag : engine.FindAllOfType<Bags::BaseShoppingBag>()) {
                p.trackBags.push_back(seen(*bag));
            }
            for (auto* bag : engine.FindAllOfType<Bags::BaseDummyShoppingBag>()) {
                p.carriedBags.push_back(seen(*bag));
                p.carriedBags.back().loose = bag->GetTransform().Parent() == nullptr;
            }
            for (auto* step :
                 engine.FindAllOfType<BrindleGames::GamePlay::DesignElements::LevelEnds::Step>()) {
                auto* text = step->GetSceneObject().GetComponentInChildren<Engine::TextMesh>();
                Engine::Transform* plate = step->GetTransform().Find("LabelBacking");
                auto* shape = plate ? plate->GetSceneObject().GetComponent<Engine::MeshRenderer>() : nullptr;
                if (!text || !shape || !text->GetSceneObject().ActiveInHierarchy()) {
                    continue;
                }
                SeenLabel label;
                label.text = text->text;
                label.colour = {text->color.r * 255.f, text->color.g * 255.f, text->color.b * 255.f};
                label.x0 = label.y0 = 1e9f;
                label.x1 = label.y1 = -1e9f;
                label.inFront = true;
                const Engine::Mat4& m = plate->LocalToWorldMatrix();
                const Engine::Vec3 h = shape->shape.size * 0.5f;
                for (int corner = 0; corner < 8; ++corner) {
                    const Engine::Vec3 local =
                        shape->offset + Engine::Vec3(corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y,
                                                     corner & 4 ? h.z : -h.z);
                    const Engine::Vec3 at = toPicture(Engine::Vec3(m * Engine::Vec4(local, 1.f)));
                    label.inFront = label.inFront && at.z > 0.f;
                    label.x0 = std::min(label.x0, at.x);
                    label.x1 = std::max(label.x1, at.x);
                    label.y0 = std::min(label.y0, at.y);
                    label.y1 = std::max(label.y1, at.y);
                }
                p.stairLabels.push_back(label);
            }
        }
        using BrindleGames::Windows::MainUISystem::WonWords;
        if (WonWords* words = engine.FindFirstOfType<WonWords>()) {
            p.wonTitle = words->title ? words->title->GetText() : "";
            p.wonLevel = words->level ? words->level->GetText() : "";
        }
        using BrindleGames::Feedback::TextFeedback;
        for (TextFeedback* praise : engine.FindAllOfType<TextFeedback>()) {
            auto* rect = praise->RectTransform();
            if (!praise->GetSceneObject().ActiveInHierarchy() || !rect) {
                continue;
            }
            // The pop-outs' canvas lies over the screen: its units are the picture's pixels, y up.
            const float scale = static_cast<float>(p.image.width) / 1080.f;
            const Engine::Vec3 at = praise->GetTransform().Position();
            const Engine::Vec2 size = rect->SizeDelta() * scale * 0.5f;
            p.praise = praise->Text();
            const Engine::Color c = praise->Color();
            p.praiseColour = {c.r * 255.f, c.g * 255.f, c.b * 255.f};
            p.praiseX0 = at.x - size.x;
            p.praiseX1 = at.x + size.x;
            p.praiseY0 = static_cast<float>(p.image.height) - at.y - size.y;
            p.praiseY1 = static_cast<float>(p.image.height) - at.y + size.y;
        }
        for (const std::string& name : shooting) {
            pictures[name] = p;
        }
        renderer.SetEnabled(false);
        shooting.clear();
    }

private:
    struct Waiting {
        std::string name;
        Ready ready;
    };
    Runner::Session& session;
    Engine::OffscreenContext& context;
    Engine::RenderSystem& renderer;
    std::vector<Waiting> waiting;
    std::vector<std::string> shooting;
    std::map<std::string, Picture> pictures;
};

// Game time of the last event of a class, or -1.
double LastEventTime(const Runner::Session& session, const std::string& event) {
    const auto& events = session.Trace().Events();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->event == event) {
            return it->time;
        }
    }
    return -1.0;
}

double Now(Runner::Session& session) {
    return session.GetEngine().GetTime().time;
}

// True from `delay` seconds after the first event of the class.
MomentCamera::Ready After(std::string event, double delay) {
    return [event = std::move(event), delay](Runner::Session& s) {
        double at = LastEventTime(s, event);
        return at >= 0.0 && Now(s) >= at + delay;
    };
}

// A thrown bag is in the air, nearer the girl it flies to than the shopper who threw it.
bool ABagIsFlyingToAGirl(Runner::Session& s) {
    Engine::Engine& engine = s.GetEngine();
    BaseCharacter* her = engine.FindFirstOfType<BaseCharacter>();
    if (!her) {
        return false;
    }
    namespace Bags = BrindleGames::GamePlay::DesignElements::ShoppingBags;
    namespace Girls = BrindleGames::GamePlay::DesignElements::Girls;
    const auto girls = engine.FindAllOfType<Girls::BaseGirl>();
    for (auto* bag : engine.FindAllOfType<Bags::BaseDummyShoppingBag>()) {
        if (bag->GetTransform().Parent()) {
            continue;
        }
        const Engine::Vec3 at = bag->GetTransform().Position();
        const float toHer = glm::length(at - her->GetTransform().Position());
        for (auto* girl : girls) {
            const float toGirl = glm::length(at - girl->GetTransform().Position());
            if (toHer > 0.8f && toGirl < toHer) {
                return true;
            }
        }
    }
    return false;
}

int CarriedBags(Runner::Session& s) {
    BaseCharacter* her = s.GetEngine().FindFirstOfType<BaseCharacter>();
    return her && her->DummyBagController() ? her->DummyBagController()->DummyBagCount() : 0;
}

// One level played with a moment camera; the pictures are shared by the tests of a suite.
struct PlayedLevel {
    bool noGpu = false;
    std::string problem;
    Bot::LevelRun run;
    std::map<std::string, Picture> pictures;
};

PlayedLevel Play(Bot::PlayStyle style, const std::function<void(MomentCamera&)>& moments, int width = Width,
                 int height = Height, std::string level = "Level1") {
    PlayedLevel out;
    Engine::OffscreenContext context;
    std::string error;
    IgnoreDriverLeaks ignore;
    if (!context.Create(width, height, error)) {
        out.noGpu = true;
        out.problem = error;
        return out;
    }
    Engine::GlDevice device;
    if (!device.Initialize(error)) {
        out.problem = error;
        return out;
    }
    Engine::RenderSystem renderer(&device);
    renderer.SetContentFolder(BAGDASH_CONTENT_DIR, error);
    renderer.SetEnabled(false);

    Runner::Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    o.width = width;
    o.height = height;
    o.frameTime = 1.f / 30.f;
    o.seed = 3;
    Runner::Session session(o);
    session.SetInstaller(Runner::InstallGame);
    session.AddAfterBoot([level](Runner::Session&) {
        if (auto* levels = BrindleGames::Brindle::GetSystem<BrindleGames::Levels::LevelSystem>()) {
            levels->SetCurrentLevelNumberViaID(level);
        }
    });
    if (!session.Boot(error)) {
        out.problem = error;
        return out;
    }
    MomentCamera camera(session, context, renderer);
    moments(camera);
    session.GetEngine().AddModule(renderer);
    session.GetEngine().AddModule(camera);
    out.run = Bot::LevelBot(session, style).PlayLevel(120.0);
    // The outcome screens settle after the outcome event: run on until their moments are taken.
    for (int i = 0; i < 90; ++i) {
        session.Step();
    }
    session.GetEngine().RemoveModule(camera);
    session.GetEngine().RemoveModule(renderer);
    out.pictures = camera.Pictures();
    if (const char* folder = std::getenv("BAGDASH_MOMENT_PICTURES")) {
        for (const auto& [name, picture] : out.pictures) {
            std::string ignored;
            Engine::WritePng(std::string(folder) + "/" + name + ".png", picture.image, ignored);
        }
    }
    return out;
}

// The golds of the coin sprite.
float CoinShare(const Engine::Image8& image, Region r) {
    float share = 0.f;
    for (const char* c : {"#FFC42E", "#F5A716", "#FFD23F", "#B8740A"}) {
        share += ShareOf(image, FromHex(c), r, 0.03f);
    }
    return share;
}

// A region around a picture point, in fractions.
Region Around(Engine::Vec3 at, float halfWidth, float up, float down) {
    const float x = at.x / static_cast<float>(Width), y = at.y / static_cast<float>(Height);
    return {x - halfWidth, y - up, x + halfWidth, y + down};
}

// How many of the bags in view show their own colour in a small box around where they stand.
int BagsShowingTheirColour(const Engine::Image8& image, const std::vector<SeenBag>& bags, float share,
                           float box = 0.025f) {
    int showing = 0;
    for (const SeenBag& bag : bags) {
        const bool inView = bag.at.z > 0.f && bag.at.x > 4.f && bag.at.x < Width - 4.f && bag.at.y > 4.f &&
                            bag.at.y < Height - 4.f;
        if (inView && ShareOf(image, bag.colour, Around(bag.at, box, box, box), 0.04f) > share) {
            ++showing;
        }
    }
    return showing;
}

class WonLevel1 : public testing::Test {
protected:
    static void SetUpTestSuite() {
        played = std::make_unique<PlayedLevel>(Play(Bot::PlayStyle::Skilled, [](MomentCamera& camera) {
            camera.Add("ready", After("TutorialAppearingCompletedEvent", 0.2));
            camera.Add("walking-with-bags", [held = 0.0](Runner::Session& s) mutable {
                // Three bags, held long enough for the last to have flown into her hands.
                held = CarriedBags(s) >= 3 ? held + s.GetOptions().frameTime : 0.0;
                return held >= 0.4;
            });
            camera.Add("suspicion", After("SuspectStartedEvent", 0.75));
            camera.Add("relief", After("SuspectFinishedUnsuccesfullyEvent", 0.3));
            camera.Add("throw", ABagIsFlyingToAGirl);
            camera.Add("stairs", After("LevelEndTriggeredEvent", 1.6));
            camera.Add("won", After("GameWonEvent", 2.2));
            // Some way along the flight of the won coins from her to the coin panel.
            camera.Add("coins-flying", [flying = 0.0](Runner::Session& s) mutable {
                flying = s.GetEngine().Find("CurrencyIcon") ? flying + s.GetOptions().frameTime : 0.0;
                return flying >= 0.45;
            });
        }));
    }
    static void TearDownTestSuite() { played.reset(); }

    void SetUp() override {
        if (played->noGpu) {
            GTEST_SKIP() << "no EGL device for offscreen rendering: " << played->problem;
        }
        ASSERT_TRUE(played->problem.empty()) << played->problem;
    }
    const Picture& Moment(const std::string& name) {
        auto it = played->pictures.find(name);
        if (it == played->pictures.end()) {
            static const Picture none;
            ADD_FAILURE() << "the moment '" << name << "' never came (the bot's level ended "
                          << Bot::EndingName(played->run.ending) << ")";
            return none;
        }
        return it->second;
    }

    static std::unique_ptr<PlayedLevel> played;
};
std::unique_ptr<PlayedLevel> WonLevel1::played;

TEST_F(WonLevel1, TheBotWinsIt) {
    EXPECT_TRUE(played->run.Won()) << Bot::EndingName(played->run.ending);
}

TEST_F(WonLevel1, ReadyShowsBagsAheadAndTheHand) {
    const Picture& p = Moment("ready");
    if (p.frame < 0) {
        return;
    }
    EXPECT_GT(DistinctColours(p.image), 60u) << "the picture is nearly blank";
    // Bags stand on the track ahead of her: the nearer ones show their shop colour where they stand.
    EXPECT_GE(BagsShowingTheirColour(p.image, p.trackBags, 0.15f), 2) << "no bag shows on the track ahead";
    // The tutorial hand: its sprite's blue cuff and dark outline, not a pale pill.
    EXPECT_GT(ShareOf(p.image, FromHex("#4F8DFF"), {0.f, 0.4f, 1.f, 1.f}, 0.05f), 0.0002f)
        << "no tutorial hand";
}

TEST_F(WonLevel1, ThreeBagsShowInHerHands) {
    const Picture& p = Moment("walking-with-bags");
    if (p.frame < 0) {
        return;
    }
    ASSERT_GE(p.carriedBags.size(), 3u);
    // Fanned in her hands: each bag shows its colour where it is (her body may hide part of one).
    EXPECT_GE(BagsShowingTheirColour(p.image, p.carriedBags, 0.04f, 0.06f), 2) << "her bags do not show";
    // The coin icon of the HUD, gold, in the top of the screen.
    EXPECT_GT(CoinShare(p.image, {0.f, 0.f, 1.f, 0.2f}), 0.0008f) << "no coin icon";
}

TEST_F(WonLevel1, TheSignStandsAboveHisHeadDuringASuspicion) {
    const Picture& p = Moment("suspicion");
    if (p.frame < 0) {
        return;
    }
    ASSERT_GE(p.signAnchor.z, 0.f) << "his head is out of view";
    // The badge's red ring and yellow face, just above the anchor over his head...
    const Region above = Around(p.signAnchor, 0.15f, 0.14f, 0.03f);
    EXPECT_GT(ShareOf(p.image, FromHex("#E8202E"), above, 0.05f), 0.01f) << "no red sign above his head";
    EXPECT_GT(ShareOf(p.image, FromHex("#FFD23F"), above, 0.04f), 0.01f) << "no yellow sign above his head";
    // ...and not down at his body or feet.
    const Region below = Around({p.signAnchor.x, p.signAnchor.y + 0.12f * Height, 0.f}, 0.12f, 0.f, 0.1f);
    EXPECT_LT(ShareOf(p.image, FromHex("#E8202E"), below, 0.05f), 0.004f) << "the sign sits below his head";
}

TEST_F(WonLevel1, ARelievedEmojiPopsUpOverHimWhenHeMissedHer) {
    const Picture& p = Moment("relief");
    if (p.frame < 0) {
        return;
    }
    ASSERT_GE(p.signAnchor.z, 0.f) << "his head is out of view";
    // The emoji sprite (a yellow face with its darker rim), near his head rather than at his feet.
    const Region overHim = Around(p.signAnchor, 0.2f, 0.18f, 0.08f);
    EXPECT_GT(ShareOf(p.image, FromHex("#FFD23F"), overHim, 0.04f), 0.01f) << "no emoji over him";
    EXPECT_GT(ShareOf(p.image, FromHex("#C98A12"), overHim, 0.04f), 0.001f) << "the emoji is not its sprite";
}

TEST_F(WonLevel1, AThrownBagShowsInFlight) {
    const Picture& p = Moment("throw");
    if (p.frame < 0) {
        return;
    }
    std::vector<SeenBag> flying;
    for (const SeenBag& bag : p.carriedBags) {
        if (bag.loose) {
            flying.push_back(bag);
        }
    }
    ASSERT_FALSE(flying.empty());
    EXPECT_GE(BagsShowingTheirColour(p.image, flying, 0.04f, 0.05f), 1) << "nothing shows in flight";
}

TEST_F(WonLevel1, TheStairsAreInView) {
    const Picture& p = Moment("stairs");
    if (p.frame < 0) {
        return;
    }
    EXPECT_GT(DistinctColours(p.image), 60u);
    EXPECT_GT(ShareOf(p.image, FromHex("#E84855"), {}, 0.04f), 0.005f) << "no first step in view";
}

TEST_F(WonLevel1, TheWonScreenShowsItsCoins) {
    const Picture& p = Moment("won");
    if (p.frame < 0) {
        return;
    }
    EXPECT_GT(DistinctColours(p.image), 30u);
    EXPECT_GT(CoinShare(p.image, {}), 0.0008f) << "no coins on the won screen";
}

// The mean brightness (0..255) of the scene around the won screen's panels, at the same places on
// both pictures.
float SceneBrightness(const Engine::Image8& image) {
    std::vector<HudElements::Box> panels;
    for (const char* path :
         {"Content/Banner", "Content/Callout", "Content/NextButton", "Content/CurrencyPanel"}) {
        const HudElements::Element e = HudElements::Find("windows/GameWonWindow", path);
        EXPECT_TRUE(e.found) << path;
        panels.push_back(e.box);
    }
    double sum = 0.0;
    long count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float cx =
                (static_cast<float>(x) + 0.5f) / static_cast<float>(image.width) * HudElements::CanvasWidth;
            const float cy = (1.f - (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height)) *
                             HudElements::CanvasHeight;
            bool onAPanel = false;
            for (const HudElements::Box& b : panels) {
                onAPanel = onAPanel || (cx >= b.x0 && cx <= b.x1 && cy >= b.y0 && cy <= b.y1);
            }
            if (!onAPanel) {
                const Rgb px = PixelAt(image, x, y);
                sum += 0.2126 * px.r + 0.7152 * px.g + 0.0722 * px.b;
                ++count;
            }
        }
    }
    return count > 0 ? static_cast<float>(sum / static_cast<double>(count)) : 0.f;
}

// The win is a bright moment: the scene behind the won screen keeps most of its light from play.
TEST_F(WonLevel1, TheSceneStaysBrightBehindTheWonScreen) {
    const Picture& play = Moment("stairs");
    const Picture& won = Moment("won");
    if (play.frame < 0 || won.frame < 0) {
        return;
    }
    const float inPlay = SceneBrightness(play.image), behindTheScreen = SceneBrightness(won.image);
    EXPECT_GE(behindTheScreen, 0.8f * inPlay)
        << "in play " << inPlay << ", behind the won screen " << behindTheScreen;
}

// The screen names the level and, for the skilled bot's climb to the top, says it was won.
TEST_F(WonLevel1, TheWonScreenNamesTheLevel) {
    const Picture& p = Moment("won");
    if (p.frame < 0) {
        return;
    }
    EXPECT_EQ(p.wonLevel, "Level 1");
    EXPECT_EQ(p.wonTitle, "You won!");
}

TEST_F(WonLevel1, TheWonCoinsFlyFromHerToTheCoinPanel) {
    const Picture& p = Moment("coins-flying");
    if (p.frame < 0) {
        return;
    }
    ASSERT_GE(p.shopper.z, 0.f) << "she is out of view";
    // From where she stands to the panel's icon, leaving out both ends and the callout's own coin.
    const HudElements::Element panel =
        HudElements::Find("windows/GameWonWindow", "Content/CurrencyPanel/Icon");
    const HudElements::Element callout = HudElements::Find("windows/GameWonWindow", "Content/Callout");
    ASSERT_TRUE(panel.found && callout.found);
    auto fraction = [](const HudElements::Box& b) {
        return Region{b.x0 / HudElements::CanvasWidth, 1.f - b.y1 / HudElements::CanvasHeight,
                      b.x1 / HudElements::CanvasWidth, 1.f - b.y0 / HudElements::CanvasHeight};
    };
    const Region end = fraction(panel.box), skip = fraction(callout.box);
    const float startX = p.shopper.x / static_cast<float>(Width),
                startY = p.shopper.y / static_cast<float>(Height);
    const Region between{std::min(startX, end.x0) - 0.1f, end.y1 + 0.03f, std::max(startX, end.x1) + 0.1f,
                         startY - 0.06f};
    ASSERT_LT(between.y0, between.y1) << "she stands level with the panel";
    // A coin is a round patch of gold; confetti pieces, some of them gold too, are specks. Blocks of
    // about half a coin's width are tried across the region.
    const float block = 0.025f;
    int coins = 0;
    for (float y = between.y0; y + block <= between.y1; y += block / 2.f) {
        for (float x = std::max(0.f, between.x0); x + block <= std::min(1.f, between.x1); x += block / 2.f) {
            const float cx = x + block / 2.f, cy = y + block / 2.f;
            if (cx >= skip.x0 && cx <= skip.x1 && cy >= skip.y0 && cy <= skip.y1) {
                continue;
            }
            coins += CoinShare(p.image, {x, y, x + block, y + block}) > 0.5f ? 1 : 0;
        }
    }
    EXPECT_GE(coins, 1) << "no coins between her and the panel in flight";
}

// A word the player reads (a stair label's digits, a HUD text) must stand at least this many
// pixels tall at 540x960: 8 dp on a 360 dp wide phone, the cap height of 12 sp text, the smallest
// a phone's own interface uses.
constexpr int MinimumTextPixels = 12;

// Level 1 at phone size (540×960), for the texts and icons that only show on the way: the turn
// tutorial's wait prompt and the won screen with its coin callout. Each must reach 4.5:1 against
// the pixels behind it. (The coin icons are left out: their own darker rim reads as what is behind.)
class LevelOneTextsAtPhoneSize : public testing::Test {
protected:
    static void SetUpTestSuite() {
        using BrindleGames::Tutorial::TurnTutorial;
        auto inPhase = [](TurnTutorial::Phase phase) {
            return [phase, held = 0.0](Runner::Session& s) mutable {
                auto* tutorial = s.GetEngine().FindFirstOfType<TurnTutorial>();
                // Long enough for the prompt to have come up (time runs slowed meanwhile).
                held = tutorial && tutorial->CurrentPhase() == phase ? held + s.GetOptions().frameTime : 0.0;
                return held >= 0.25;
            };
        };
        played = std::make_unique<PlayedLevel>(Play(
            Bot::PlayStyle::Skilled,
            [&](MomentCamera& camera) {
                camera.Add("wait", inPhase(TurnTutorial::Phase::Wait));
                // The word of praise over a girl who gave up, once it has popped to full size.
                camera.Add("praise", After("GirlDismissedEvent", 0.3));
                camera.Add("won", After("GameWonEvent", 2.2));
            },
            540, 960));
    }
    static void TearDownTestSuite() { played.reset(); }

    void SetUp() override {
        if (played->noGpu) {
            GTEST_SKIP() << "no EGL device for offscreen rendering: " << played->problem;
        }
        ASSERT_TRUE(played->problem.empty()) << played->problem;
    }
    const Picture* Moment(const std::string& name) {
        auto it = played->pictures.find(name);
        if (it == played->pictures.end()) {
            ADD_FAILURE() << "the moment '" << name << "' never came (the bot's level ended "
                          << Bot::EndingName(played->run.ending) << ")";
            return nullptr;
        }
        return &it->second;
    }
    // Every element (template, path) against the pixels of its rect.
    void ExpectContrast(const std::string& moment,
                        const std::vector<std::pair<const char*, const char*>>& elements) {
        const Picture* p = Moment(moment);
        if (!p) {
            return;
        }
        for (const auto& [key, path] : elements) {
            const HudElements::Element e = HudElements::Find(key, path);
            ASSERT_TRUE(e.found) << e.path << " is not in its template";
            int counted = 0;
            const Rgb behind = HudElements::Behind(p->image, e, counted);
            EXPECT_GE(Contrast(e.colour, behind), 4.5f)
                << e.path << " against " << Describe(behind) << " at the " << moment << " moment";
        }
    }

    // Every element (template, path) stands at least MinimumTextPixels tall in its rect.
    void ExpectTallEnough(const std::string& moment,
                          const std::vector<std::pair<const char*, const char*>>& elements) {
        const Picture* p = Moment(moment);
        if (!p) {
            return;
        }
        for (const auto& [key, path] : elements) {
            const HudElements::Element e = HudElements::Find(key, path);
            ASSERT_TRUE(e.found) << e.path << " is not in its template";
            int counted = 0;
            const Rgb behind = HudElements::Behind(p->image, e, counted);
            EXPECT_GE(HudElements::InkHeight(p->image, e, behind), MinimumTextPixels)
                << e.path << " at the " << moment << " moment";
        }
    }

    static std::unique_ptr<PlayedLevel> played;
};
std::unique_ptr<PlayedLevel> LevelOneTextsAtPhoneSize::played;

TEST_F(LevelOneTextsAtPhoneSize, TheTurnTutorialPromptsStandOut) {
    ExpectContrast("wait", {{"tutorials/TapHandTutorial", "Panel/Text"}});
}

// The praise pops out over a girl, where the pale floor is behind it.
TEST_F(LevelOneTextsAtPhoneSize, TheWordOfPraiseStandsOutOnTheFloor) {
    const Picture* p = Moment("praise");
    if (!p) {
        return;
    }
    ASSERT_FALSE(p->praise.empty()) << "no word of praise is up";
    int counted = 0;
    const Rgb behind =
        HudElements::Behind(p->image, static_cast<int>(p->praiseX0), static_cast<int>(p->praiseY0),
                            static_cast<int>(p->praiseX1), static_cast<int>(p->praiseY1), p->praiseColour, counted);
    EXPECT_GT(counted, 0);
    EXPECT_GE(Contrast(p->praiseColour, behind), 4.5f)
        << "\"" << p->praise << "\" in " << Describe(p->praiseColour) << " against " << Describe(behind);
}

TEST_F(LevelOneTextsAtPhoneSize, TheWonScreenAndItsCoinCalloutStandOut) {
    ExpectContrast("won", {{"windows/GameWonWindow", "Content/Banner/Title"},
                           {"windows/GameWonWindow", "Content/Banner/Level"},
                           {"windows/GameWonWindow", "Content/Callout/Coins"},
                           {"windows/GameWonWindow", "Content/NextButton/Label"},
                           {"windows/GameWonWindow", "Content/CurrencyPanel/Amount"}});
}

TEST_F(LevelOneTextsAtPhoneSize, TheWonScreensWordsAreTallEnoughToRead) {
    ExpectTallEnough("won", {{"windows/GameWonWindow", "Content/Banner/Title"},
                             {"windows/GameWonWindow", "Content/Banner/Level"},
                             {"windows/GameWonWindow", "Content/Callout/Coins"},
                             {"windows/GameWonWindow", "Content/NextButton/Label"},
                             {"windows/GameWonWindow", "Content/CurrencyPanel/Amount"}});
}

// The colour of the stair labels' plates.
Rgb PlateColour() {
    std::ifstream in(std::string(BAGDASH_CONTENT_DIR) + "/assets/look/Label.json");
    return FromHex(nlohmann::json::parse(in).at("fields").value("color", std::string("#FFFFFF")));
}

// A stair label as measured on one picture: hidden when anything stands in front of its plate.
struct MeasuredLabel {
    bool shown = false;
    float contrast = 0.f;
    int height = 0;
    int plate = 0;
    std::string behind;
};

std::map<std::string, MeasuredLabel> MeasureLabels(const Picture& p, const Rgb& plate) {
    std::map<std::string, MeasuredLabel> out;
    for (const SeenLabel& label : p.stairLabels) {
        MeasuredLabel& m = out[label.text];
        // The plate's face without its edges, where the step's own colour bleeds in.
        const int x0 = static_cast<int>(label.x0) + 2, x1 = static_cast<int>(label.x1) - 2;
        const int y0 = static_cast<int>(label.y0) + 2, y1 = static_cast<int>(label.y1) - 2;
        if (!label.inFront || x0 < 0 || y0 < 0 || x1 > p.image.width || y1 > p.image.height || x1 <= x0 ||
            y1 <= y0) {
            continue;
        }
        int plateShown = 0;
        ForEachPixel(p.image,
                     {static_cast<float>(x0) / static_cast<float>(p.image.width),
                      static_cast<float>(y0) / static_cast<float>(p.image.height),
                      static_cast<float>(x1) / static_cast<float>(p.image.width),
                      static_cast<float>(y1) / static_cast<float>(p.image.height)},
                     [&](const Rgb& px) { plateShown += Near(px, plate, 40.f) ? 1 : 0; });
        if (plateShown * 2 < (x1 - x0) * (y1 - y0)) {
            continue;
        }
        m.shown = true;
        int counted = 0;
        const Rgb behind = HudElements::Behind(p.image, x0, y0, x1, y1, label.colour, counted);
        m.contrast = Contrast(label.colour, behind);
        m.behind = Describe(behind);
        // The whole plate: digits may come near its edges, where only what passes through is cut.
        m.height = HudElements::InkHeight(p.image, static_cast<int>(label.x0), static_cast<int>(label.y0),
                                          static_cast<int>(label.x1), static_cast<int>(label.y1),
                                          label.colour, plate);
        m.plate = static_cast<int>(label.y1 - label.y0);
    }
    return out;
}

// A level's stairs, pictured at moments of her climb.
struct Climb {
    const char* level;
    size_t stairs;
    std::vector<double> secondsAfterTheStairs;
    // How many labels may go unseen at every moment (hidden by whoever climbs).
    int mayStayHidden;
};
void PrintTo(const Climb& climb, std::ostream* out) {
    *out << climb.level;
}

class StairLabelsAtPhoneSize : public testing::TestWithParam<Climb> {};

// Each label is read at the moment it shows largest as she climbs: it stands out on its plate
// there, and is tall enough to read.
TEST_P(StairLabelsAtPhoneSize, EachStandsOutOnItsPlateAndIsTallEnoughToRead) {
    const Climb& climb = GetParam();
    PlayedLevel played = Play(
        Bot::PlayStyle::Skilled,
        [&](MomentCamera& camera) {
            for (double seconds : climb.secondsAfterTheStairs) {
                camera.Add(std::string(climb.level) + "-climb-" +
                               std::to_string(static_cast<int>(seconds * 10.0)),
                           After("LevelEndTriggeredEvent", seconds));
            }
        },
        540, 960, climb.level);
    if (played.noGpu) {
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << played.problem;
    }
    ASSERT_TRUE(played.problem.empty()) << played.problem;
    ASSERT_FALSE(played.pictures.empty()) << "she never reached the stairs";
    const Rgb plate = PlateColour();
    std::map<std::string, MeasuredLabel> best;
    for (const auto& [name, picture] : played.pictures) {
        ASSERT_FALSE(picture.stairLabels.empty()) << "no stair labels at " << name;
        for (const auto& [text, seen] : MeasureLabels(picture, plate)) {
            MeasuredLabel& b = best[text];
            if (!b.shown || (seen.shown && seen.height > b.height)) {
                b = seen;
            }
        }
    }
    int hidden = 0;
    std::string hiddenNames;
    for (const auto& [text, label] : best) {
        if (!label.shown) {
            ++hidden;
            hiddenNames += " " + text;
            continue;
        }
        EXPECT_GE(label.contrast, 4.5f) << "stair label " << text << " against " << label.behind;
        EXPECT_GE(label.height, MinimumTextPixels) << "stair label " << text << " is " << label.height
                                                   << " px tall on a plate of " << label.plate << " px";
    }
    EXPECT_EQ(best.size(), climb.stairs) << "stair labels drawn";
    EXPECT_LE(hidden, climb.mayStayHidden) << "hidden:" << hiddenNames;
}

INSTANTIATE_TEST_SUITE_P(
    ShortAndTallStairs, StairLabelsAtPhoneSize,
    // Level 1's five stairs are all in view at its foot, with the guy on top and her bags below
    // the labels; a ten-stair level's top stairs come into view as the camera climbs with her.
    testing::Values(Climb{"Level1", 5, {1.0}, 1}, Climb{"Level10", 10, {1.0, 2.0, 3.0, 4.0, 5.0}, 1}),
    [](const testing::TestParamInfo<Climb>& info) { return std::string(info.param.level); });

// How much darker the place of the turn tutorial's prompt plate is than the floor just below it,
// as a luminance ratio: about 1 when no plate is up, well above when its dark plate shows.
float PromptPlateDarkening(const Engine::Image8& image) {
    const HudElements::Element plate = HudElements::Find("tutorials/TapHandTutorial", "Panel/Backing");
    EXPECT_TRUE(plate.found);
    const float x0 = plate.box.x0 / HudElements::CanvasWidth, x1 = plate.box.x1 / HudElements::CanvasWidth;
    const float y0 = 1.f - plate.box.y1 / HudElements::CanvasHeight,
                y1 = 1.f - plate.box.y0 / HudElements::CanvasHeight;
    auto meanLuminance = [&](Region r) {
        double sum = 0.0;
        int all = 0;
        ForEachPixel(image, r, [&](const Rgb& px) {
            sum += 0.2126 * px.r + 0.7152 * px.g + 0.0722 * px.b;
            ++all;
        });
        return all > 0 ? static_cast<float>(sum / all) : 0.f;
    };
    // The plate's middle band, clear of its rounded ends and of the hand below it.
    const float inset = (y1 - y0) / 4.f;
    const float onThePlate = meanLuminance({x0 + 0.1f, y0 + inset, x1 - 0.1f, y1 - inset});
    const float below = meanLuminance({x0 + 0.1f, y1 + 0.06f, x1 - 0.1f, y1 + 0.06f + (y1 - y0) / 2.f});
    return (below + 5.f) / (onThePlate + 5.f);
}

// The careless bot holds on through level 1's first turn: the "Let go!" prompt comes up over the
// slowed turn, and goes once he has caught her, before the failed screen.
TEST(FailedLevel1, TheLetGoPromptGoesAtTheCatchAndTheFailedScreenComesUp) {
    using BrindleGames::Tutorial::TurnTutorial;
    PlayedLevel played = Play(Bot::PlayStyle::Careless, [](MomentCamera& camera) {
        camera.Add("let-go", [held = 0.0](Runner::Session& s) mutable {
            auto* tutorial = s.GetEngine().FindFirstOfType<TurnTutorial>();
            held = tutorial && tutorial->CurrentPhase() == TurnTutorial::Phase::LetGo
                       ? held + s.GetOptions().frameTime
                       : 0.0;
            return held >= 0.25;
        });
        camera.Add("caught", After("SuspectFinishedSuccessfullyEvent", 0.8));
        camera.Add("failed", After("GameFailedEvent", 2.2));
    });
    if (played.noGpu) {
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << played.problem;
    }
    ASSERT_TRUE(played.problem.empty()) << played.problem;
    ASSERT_FALSE(played.run.Won());
    ASSERT_TRUE(played.pictures.count("let-go")) << "no let-go prompt";
    ASSERT_TRUE(played.pictures.count("caught")) << "never caught";
    ASSERT_TRUE(played.pictures.count("failed")) << "no failed screen";
    EXPECT_GT(PromptPlateDarkening(played.pictures["let-go"].image), 1.6f) << "the prompt's plate does not show";
    EXPECT_LT(PromptPlateDarkening(played.pictures["caught"].image), 1.2f) << "the prompt stays after the catch";
    EXPECT_LT(PromptPlateDarkening(played.pictures["failed"].image), 1.2f)
        << "the prompt stays on the failed screen";
    EXPECT_GT(DistinctColours(played.pictures["failed"].image), 30u) << "the failed screen is blank";
}

} // namespace LevelMomentPictureTest

namespace LevelMomentPictureTest {

// Level 19's girls take three hits each: once the first walks beside the guy, her pips (their fill
// colour) show at phone size where none did while nobody walked with him.
TEST(GirlPipsLevel19, AGirlWalkingWithTheGuyWearsHerPips) {
    PlayedLevel played = Play(
        Bot::PlayStyle::Skilled,
        [](MomentCamera& camera) {
            camera.Add("no-girl-yet", After("GamePlayingEvent", 0.5));
            camera.Add("girl-with-pips", After("GirlDoneChasingEvent", 0.3));
        },
        540, 960, "Level19");
    if (played.noGpu) {
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << played.problem;
    }
    ASSERT_TRUE(played.problem.empty()) << played.problem;
    ASSERT_EQ(played.pictures.count("no-girl-yet"), 1u);
    ASSERT_EQ(played.pictures.count("girl-with-pips"), 1u) << "no girl reached the guy";
    const Rgb fill = FromHex("#FF4D6D");
    const float before = ShareOf(played.pictures["no-girl-yet"].image, fill, {}, 0.03f);
    const float with = ShareOf(played.pictures["girl-with-pips"].image, fill, {}, 0.03f);
    // Three pips of 32 canvas units across, at half scale: about 600 pixels of 518400.
    EXPECT_GT(with - before, 0.0008f) << "pip colour " << before << " before, " << with << " with her";
}

} // namespace LevelMomentPictureTest
