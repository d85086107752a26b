/*
 * Checks how systems are found, created, started and taken down through Brindle. The test systems
 * write each life-cycle step into the shared Steps() list, and the tests compare that list to
 * prove both the order and that nothing ran twice. The fixture boots an engine and clears the list
 * before each of its tests, so a test sees just the steps it causes. Where a test destroys or
 * quits something, it clears the list again first to leave the start-up steps out.
 */
#include "FrameworkFixture.h"

#include "game/framework/BaseSystem.h"

namespace {

using namespace BrindleGames;
using FrameworkTest::Steps;

// Takes the concrete class as Self, so the shared overrides can label each step with the system
// that ran it.
template <class Self> class LoggingSystem : public BaseSystem<Self> {
public:
    void SetDefaults() override { Steps().push_back(Name() + ".SetDefaults"); }
    void PostLoad() override { Steps().push_back(Name() + ".PostLoad"); }
    void Initialize() override { Steps().push_back(Name() + ".Initialize"); }
    void DeInitialize() override { Steps().push_back(Name() + ".DeInitialize"); }
    void PreSave() override { Steps().push_back(Name() + ".PreSave"); }
    // Cuts the full type name down to its last part, giving labels such as
    // "AlphaSystem.SetDefaults".
    static std::string Name() {
        return std::string(Utilities::Extentions::StringExtentions::GetLastType(FullTypeNameOf<Self>()));
    }
};

class AlphaSystem final : public LoggingSystem<AlphaSystem> {};
class BetaSystem final : public LoggingSystem<BetaSystem> {};

// Ping and Pong ask for each other while they set their defaults.
class PongSystem;
class PingSystem final : public LoggingSystem<PingSystem> {
public:
    // Defined below PongSystem, because asking for a Pong needs the complete class.
    void SetDefaults() override;
    bool pongWasInitialized = true;
};
class PongSystem final : public LoggingSystem<PongSystem> {
public:
    void SetDefaults() override {
        LoggingSystem::SetDefaults();
        PingSystem* ping = Brindle::GetSystem<PingSystem>();
        // Ping's own SetDefaults is still on the call stack when Pong asks for it, so the request
        // must return the Ping that is already registered rather than start or create another.
        pingRegisteredButNotStarted = ping && ping->IsInitialized();
    }
    bool pingRegisteredButNotStarted = false;
};
void PingSystem::SetDefaults() {
    LoggingSystem::SetDefaults();
    PongSystem* pong = Brindle::GetSystem<PongSystem>();
    pongWasInitialized = pong != nullptr;
}

// Asks for Beta, which sits later on the same object and has not been woken yet.
class EagerSystem final : public LoggingSystem<EagerSystem> {
public:
    // Runs while Beta is on the object but not awake, so the request itself has to start Beta.
    void Initialize() override {
        LoggingSystem::Initialize();
        beta = Brindle::GetSystem<BetaSystem>();
    }
    BetaSystem* beta = nullptr;
};

class Registry : public FrameworkTest::ServiceFixture {
protected:
    void SetUp() override {
        Boot();
        Steps().clear();
    }
};

TEST_F(Registry, MissingSystemIsCreatedOnANamedObjectAndStartedInOrder) {
    AlphaSystem* alpha = Brindle::GetSystem<AlphaSystem>();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetSceneObject().Name(), "AlphaSystem");
    EXPECT_TRUE(alpha->IsInitialized());
    // First run: nothing to load, so no PostLoad.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"AlphaSystem.SetDefaults", "AlphaSystem.Initialize"}));
    EXPECT_EQ(Brindle::GetSystem<AlphaSystem>(), alpha);
    // A repeated Init() must do nothing: the list still holds two steps.
    alpha->Init();
    EXPECT_EQ(Steps().size(), 2u);
}

TEST_F(Registry, SystemNotWokenYetIsStartedOnRequestAndOnlyOnce) {
    Engine::SceneObject& object = engine->CreateObject("Services");
    // Inactive while the components are added, so that neither wakes before both are present.
    // Otherwise Eager would ask for a Beta that is not there yet and get a newly created one.
    object.SetActive(false);
    auto& eager = object.AddComponent<EagerSystem>();
    auto& beta = object.AddComponent<BetaSystem>();
    object.SetActive(true);
    EXPECT_EQ(eager.beta, &beta);
    // Beta starts inside Eager's Initialize, and its own waking afterwards adds no further steps.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"EagerSystem.SetDefaults", "EagerSystem.Initialize",
                                                 "BetaSystem.SetDefaults", "BetaSystem.Initialize"}));
}

TEST_F(Registry, TwoSystemsAskingForEachOtherBothStart) {
    PingSystem* ping = Brindle::GetSystem<PingSystem>();
    PongSystem* pong = Brindle::GetSystem<PongSystem>();
    ASSERT_NE(ping, nullptr);
    ASSERT_NE(pong, nullptr);
    EXPECT_TRUE(ping->pongWasInitialized);
    // Pong was handed Ping registered, in the middle of its own start-up.
    EXPECT_TRUE(pong->pingRegisteredButNotStarted);
    // Ping's SetDefaults asks for Pong, which runs both of its steps before that request returns;
    // only then does Ping get to Initialize.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"PingSystem.SetDefaults", "PongSystem.SetDefaults",
                                                 "PongSystem.Initialize", "PingSystem.Initialize"}));
}

TEST_F(Registry, DestroyedSystemLeavesAndIsRecreatedOnRequest) {
    AlphaSystem* first = Brindle::GetSystem<AlphaSystem>();
    // Can tell that the object is gone without touching the raw pointer, which dangles after the
    // destruction. Comparing addresses would prove nothing, as the new system may be given the
    // same one.
    Engine::Ref<AlphaSystem> firstRef(first);
    Steps().clear();
    engine->DestroyImmediate(first->GetSceneObject());
    EXPECT_EQ(Steps(), (std::vector<std::string>{"AlphaSystem.DeInitialize", "AlphaSystem.PreSave"}));
    EXPECT_EQ(Brindle::Find(typeid(AlphaSystem)), nullptr);
    AlphaSystem* second = Brindle::GetSystem<AlphaSystem>();
    EXPECT_FALSE(firstRef.IsAlive());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsInitialized());
}

TEST_F(Registry, TeardownIsSkippedDuringQuitAndWithoutARegistry) {
    AlphaSystem* alpha = Brindle::GetSystem<AlphaSystem>();
    // Quit comes before the clearing, so only steps caused by the destruction itself would be
    // seen.
    engine->Quit();
    Steps().clear();
    engine->DestroyImmediate(alpha->GetSceneObject());
    EXPECT_TRUE(Steps().empty());

    // The second half has no quit in progress; here the absent registry alone must keep the
    // teardown steps from running.
    Boot(/*withRegistry=*/false);
    BetaSystem* beta = Brindle::GetSystem<BetaSystem>();
    Steps().clear();
    engine->DestroyImmediate(beta->GetSceneObject());
    EXPECT_TRUE(Steps().empty());
}

TEST_F(Registry, SecondSystemOfAClassIsRefusedAndTheFirstStays) {
    Engine::LogCapture capture;
    AlphaSystem* first = Brindle::GetSystem<AlphaSystem>();
    Steps().clear();
    // The component still exists after the refusal, but it is not started, hence the empty step
    // list.
    auto& duplicate = engine->CreateObject("Another").AddComponent<AlphaSystem>();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Exception, "already registered"));
    EXPECT_EQ(Brindle::GetSystem<AlphaSystem>(), first);
    EXPECT_EQ(Steps(), std::vector<std::string>{});
    // Destroying the refused one must not take the first one's registration with it, although both
    // are of the same class.
    engine->DestroyImmediate(duplicate.GetSceneObject());
    EXPECT_EQ(Brindle::GetSystem<AlphaSystem>(), first);
}

TEST_F(Registry, RemovingAnUnregisteredClassDoesNothing) {
    AlphaSystem* alpha = Brindle::GetSystem<AlphaSystem>();
    const int before = Brindle::SystemCount();
    // Built outside the engine and not registered, so there is no entry for its class to remove.
    BetaSystem stray;
    Brindle::RemoveService<BetaSystem>(stray);
    EXPECT_EQ(Brindle::SystemCount(), before);
    EXPECT_EQ(Brindle::GetSystem<AlphaSystem>(), alpha);
}

TEST(SingletonComponent, SecondInstanceIsRejected) {
    // There is no fixture here, so process-wide state left by earlier tests has to be reset by
    // hand.
    Brindle::ResetForNewEngine();
    Engine::Engine engine;
    Engine::LogCapture capture;
    auto& first = engine.CreateObject("A").AddComponent<Brindle>();
    engine.CreateObject("B").AddComponent<Brindle>();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "already exists! Destroying self..."));
    EXPECT_EQ(Brindle::Instance(), &first);
    engine.Quit();
    EXPECT_FALSE(Brindle::HasInstance());
    // This call is what logs the warning checked next, so it has to come first.
    EXPECT_EQ(Brindle::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "already destroyed. Returning null."));
}

} // namespace
