// The store's in-app review flow: request a flow (yields review information or an error code),
// then launch it with that information. Both complete on a frame after the call.
//
//   ReviewOperation request = reviews.RequestReviewFlow();
//   co_await request;
//   if (request.Error() != ReviewErrorCode::NoError) { LogError(ReviewErrorCodeName(...)); co_return; }
//   co_await reviews.LaunchReviewFlow(*request.Info());
//
// No platform here has a store, so the service is local: every call is recorded (headless tests
// read the record), and a launch shows the game's own prompt when one is set (the desktop) or
// completes at once otherwise. The results can be set to rehearse the store's failures.
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };

// "NoError", "PlayStoreNotFound", ...; used in the game's log messages.
std::string_view ReviewErrorCodeName(ReviewErrorCode code);

// What a successful request yields; only a launch with the information of a request of this
// service succeeds.
struct ReviewInfo {
    uint64_t token = 0;
};

struct ReviewOperationState {
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info;
    int64_t requestFrame = 0;
    bool isLaunch = false;
    ReviewInfo launched;
    bool promptShown = false;
    bool promptClosed = false;
    std::vector<std::function<void()>> completed;
};

// One asynchronous request or launch; copies name the same operation.
class ReviewOperation {
public:
    ReviewOperation() = default;
    explicit ReviewOperation(std::shared_ptr<ReviewOperationState> state) : state(std::move(state)) {}

    // An empty operation reads as done, so that waiting on it never hangs.
    bool IsDone() const { return !state || state->done; }
    ReviewErrorCode Error() const { return state ? state->error : ReviewErrorCode::ErrorRequestingFlow; }
    // The review information of a successful request; none otherwise.
    const ReviewInfo* Info() const { return state && state->info ? &*state->info : nullptr; }
    // Runs when the operation completes (at once if it has), inside the guard.
    void OnCompleted(std::function<void()> callback) const;

    struct Done {
        std::shared_ptr<const ReviewOperationState> state;
        bool operator()() const { return !state || state->done; }
    };
    struct Awaiter {
        detail::UntilAwaiter<Done> wait;
        bool await_ready() const noexcept { return wait.predicate(); }
        void await_suspend(Task::Handle h) { wait.await_suspend(h); }
        void await_resume() const noexcept {}
    };
    Awaiter Completion() const { return {Until(Done{state})}; }
    Awaiter operator co_await() const { return Completion(); }

private:
    std::shared_ptr<ReviewOperationState> state;
};

class ReviewService final : public EngineModule {
public:
    // The game's prompt: shows the review request and calls close when the player dismisses it.
    using Prompt = std::function<void(const ReviewInfo& info, std::function<void()> close)>;

    struct Call {
        enum class Kind { Request, Launch } kind;
        int64_t frame = 0;
        ReviewErrorCode result = ReviewErrorCode::NoError;
    };

    explicit ReviewService(Engine& engine);
    // Pending operations are completed with an error (no callbacks) so that nothing waits for ever.
    ~ReviewService() override;
    ReviewService(const ReviewService&) = delete;
    ReviewService& operator=(const ReviewService&) = delete;

    // The engine's review service, made on first use.
    static ReviewService& Of(Engine& engine) { return engine.GetOrAddModule<ReviewService>(); }

    ReviewOperation RequestReviewFlow();
    ReviewOperation LaunchReviewFlow(const ReviewInfo& info);

    void SetPrompt(Prompt value) { prompt = std::move(value); }
    // What the next requests and launches answer; NoError by default.
    void SetRequestResult(ReviewErrorCode code) { requestResult = code; }
    void SetLaunchResult(ReviewErrorCode code) { launchResult = code; }

    // Every call, in order, with the frame it was made on and what it answered.
    const std::vector<Call>& Calls() const { return calls; }
    int RequestCount() const;
    int LaunchCount() const;
    int PendingCount() const { return static_cast<int>(pending.size()); }

    void OnAnimate(Engine& engine) override;

private:
    void Finish(const std::shared_ptr<ReviewOperationState>& op, ReviewErrorCode code);

    Engine& engine;
    Prompt prompt;
    ReviewErrorCode requestResult = ReviewErrorCode::NoError;
    ReviewErrorCode launchResult = ReviewErrorCode::NoError;
    uint64_t lastToken = 0;
    std::vector<uint64_t> issuedTokens;
    std::vector<Call> calls;
    std::vector<std::shared_ptr<ReviewOperationState>> pending;
    std::vector<std::shared_ptr<ReviewOperationState>> advancing;
};

} // namespace Engine
