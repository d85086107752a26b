/*
 * Steps an engine frame by frame through the two halves of a review: a request that yields
 * information, and a launch that needs it. Both return an operation at once and complete it on a
 * later frame with an error code, which callers can poll, hear through a callback or await in a
 * task. The tests choose the outcomes with the result setters, or set a prompt that holds the
 * launch until it reports back. Operations can outlive the service, which completes those still
 * pending when it goes.
 */
#include "engine/services/ReviewService.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Engine;

namespace {

class ReviewTest : public testing::Test {
protected:
    Engine::Engine engine;
    // Initialised from engine, so it must stay declared after it: members are built in the order
    // of their declaration.
    ReviewService& reviews = ReviewService::Of(engine);
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick(0.016f);
        }
    }
};

// The shape of the game's review task: request, stop on an error, otherwise launch.
class ReviewAsker : public Component {
public:
    std::vector<std::string> log;
    // Adds exactly one line to the log, whichever way the flow ends. The task keeps only a
    // reference to the service across its waits, so the service has to live until the task is
    // done.
    Task Ask(ReviewService& reviews) {
        ReviewOperation request = reviews.RequestReviewFlow();
        co_await request;
        if (request.Error() != ReviewErrorCode::NoError) {
            log.push_back("request: " + std::string(ReviewErrorCodeName(request.Error())));
            co_return;
        }
        // Info may be dereferenced here only because the error check above has returned for every
        // failed request; after a failure it is null.
        ReviewOperation launch = reviews.LaunchReviewFlow(*request.Info());
        co_await launch;
        log.push_back("launch: " + std::string(ReviewErrorCodeName(launch.Error())) + " at " +
                      std::to_string(GetEngine().GetTime().frameCount));
    }
};

} // namespace

TEST_F(ReviewTest, ARequestCompletesAFrameLaterWithInformationAndIsRecorded) {
    Frames(2);
    bool called = false;
    ReviewOperation request = reviews.RequestReviewFlow();
    // Registering after the request is early enough, since nothing completes inside the call
    // itself.
    request.OnCompleted([&] { called = true; });
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.Info(), nullptr);
    ASSERT_EQ(reviews.Calls().size(), 1u);
    EXPECT_EQ(reviews.Calls()[0].kind, ReviewService::Call::Kind::Request);
    // The call is recorded at once with the current frame, 2, and not with frame 3, in which it
    // completes.
    EXPECT_EQ(reviews.Calls()[0].frame, 2);

    Frames(1);
    ASSERT_TRUE(request.IsDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(request.Error(), ReviewErrorCode::NoError);
    ASSERT_NE(request.Info(), nullptr);

    ReviewOperation launch = reviews.LaunchReviewFlow(*request.Info());
    EXPECT_FALSE(launch.IsDone());
    Frames(1);
    EXPECT_TRUE(launch.IsDone());
    EXPECT_EQ(launch.Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(reviews.RequestCount(), 1);
    EXPECT_EQ(reviews.LaunchCount(), 1);
}

TEST_F(ReviewTest, TheFlowCanBeAwaitedInAFrameTask) {
    auto& asker = engine.CreateObject("Asker").AddComponent<ReviewAsker>();
    asker.StartTask(asker.Ask(reviews));
    Frames(4);
    // Request done in frame 1, seen in frame 2; launch done in frame 3, seen in frame 4.
    EXPECT_EQ(asker.log, (std::vector<std::string>{"launch: NoError at 4"}));
}

TEST_F(ReviewTest, StoreFailuresCompleteWithTheirNamedErrorCodes) {
    struct Case {
        ReviewErrorCode requestResult;
        ReviewErrorCode launchResult;
        const char* expected;
    };
    const Case cases[] = {
        {ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError, "request: PlayStoreNotFound"},
        {ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError, "request: ErrorRequestingFlow"},
        {ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow, "launch: ErrorLaunchingFlow at"},
        {ReviewErrorCode::NoError, ReviewErrorCode::PlayStoreNotFound, "launch: PlayStoreNotFound at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        reviews.SetRequestResult(c.requestResult);
        reviews.SetLaunchResult(c.launchResult);
        // A fresh asker per case starts with an empty log. The engine is shared, so its frame
        // count runs on from case to case.
        auto& asker = engine.CreateObject("Asker").AddComponent<ReviewAsker>();
        asker.StartTask(asker.Ask(reviews));
        Frames(4);
        ASSERT_EQ(asker.log.size(), 1u);
        // Checks for a prefix only, because the frame number at the end differs: the third case
        // starts after frame 8 and logs "at 12".
        EXPECT_EQ(asker.log[0].rfind(c.expected, 0), 0u) << asker.log[0];
    }
}

TEST_F(ReviewTest, AFailedRequestHasNoInformation) {
    reviews.SetRequestResult(ReviewErrorCode::PlayStoreNotFound);
    ReviewOperation request = reviews.RequestReviewFlow();
    Frames(1);
    EXPECT_TRUE(request.IsDone());
    // Being done does not mean having information, so callers must look at the error or at the
    // pointer before using it.
    EXPECT_EQ(request.Info(), nullptr);
    EXPECT_EQ(reviews.Calls()[0].result, ReviewErrorCode::PlayStoreNotFound);
}

TEST_F(ReviewTest, LaunchingWithInformationThatNoRequestGaveFails) {
    // This service has issued no token, so 42 is unknown to it. The mistake comes back as an error
    // code on the next frame, like a failure of the store.
    ReviewOperation launch = reviews.LaunchReviewFlow(ReviewInfo{42});
    Frames(1);
    EXPECT_EQ(launch.Error(), ReviewErrorCode::ErrorLaunchingFlow);
}

TEST_F(ReviewTest, ErrorCodesHaveTheirNames) {
    EXPECT_EQ(ReviewErrorCodeName(ReviewErrorCode::NoError), "NoError");
    EXPECT_EQ(ReviewErrorCodeName(ReviewErrorCode::PlayStoreNotFound), "PlayStoreNotFound");
    EXPECT_EQ(ReviewErrorCodeName(ReviewErrorCode::ErrorRequestingFlow), "ErrorRequestingFlow");
    EXPECT_EQ(ReviewErrorCodeName(ReviewErrorCode::ErrorLaunchingFlow), "ErrorLaunchingFlow");
}

TEST_F(ReviewTest, AnInGamePromptHoldsTheLaunchUntilItCloses) {
    std::function<void()> close;
    uint64_t shownToken = 0;
    // Keeps the callback instead of calling it, which lets the test decide when the player
    // answers.
    reviews.SetPrompt([&](const ReviewInfo& info, std::function<void()> done) {
        shownToken = info.token;
        close = std::move(done);
    });
    ReviewOperation request = reviews.RequestReviewFlow();
    Frames(1);
    const ReviewInfo* info = request.Info();
    ASSERT_NE(info, nullptr);
    const uint64_t token = info->token;
    ReviewOperation launch = reviews.LaunchReviewFlow(*info);
    // The prompt is opened by this frame, not by the launch call. Without it close would still be
    // empty, and calling an empty std::function throws.
    Frames(1);
    ASSERT_TRUE(close);
    EXPECT_EQ(shownToken, token);
    Frames(3);
    EXPECT_FALSE(launch.IsDone()) << "the player has not answered yet";
    // Closing only notes the answer. The request completes in frame 1, the prompt opens in frame
    // 2, frames 3 to 5 pass waiting, and the launch completes in frame 6.
    close();
    EXPECT_FALSE(launch.IsDone()) << "completion comes on a frame";
    Frames(1);
    EXPECT_TRUE(launch.IsDone());
    EXPECT_EQ(launch.Error(), ReviewErrorCode::NoError);
    close(); // a second close is harmless
}

// The prompt never calls its callback, so the exception itself has to end the launch; otherwise
// whoever awaits it would wait forever. The exception is logged and does not escape from Tick.
TEST_F(ReviewTest, APromptThatThrowsFailsTheLaunch) {
    LogCapture log;
    reviews.SetPrompt(
        [](const ReviewInfo&, std::function<void()>) { throw std::runtime_error("no canvas"); });
    ReviewOperation request = reviews.RequestReviewFlow();
    Frames(1);
    ReviewOperation launch = reviews.LaunchReviewFlow(*request.Info());
    Frames(1);
    EXPECT_TRUE(launch.IsDone());
    EXPECT_EQ(launch.Error(), ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "no canvas"));
}

// Uses no fixture, because the engine has to be destroyed in the middle of the test. The operation
// is declared outside the inner scope so that it can still be asked afterwards, and it ends with
// the request's own error code.
TEST(ReviewLifetime, OperationsPendingWhenTheServiceGoesCompleteWithAnError) {
    ReviewOperation request;
    {
        Engine::Engine engine;
        request = ReviewService::Of(engine).RequestReviewFlow();
    }
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), ReviewErrorCode::ErrorRequestingFlow);
}
