/*
 * Imitates an in-app review flow in two steps: a request yields a token, and a launch needs a
 * token issued that way. Both calls only log themselves and queue an operation; OnAnimate settles
 * it on a later frame, so callers never get their result within the call. The handle a caller
 * holds and the queue share the same state object, through which the result arrives.
 */
#include "engine/services/ReviewService.h"

#include "engine/core/Guard.h"

#include <algorithm>

namespace Engine {

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::PlayStoreNotFound:
        return "PlayStoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow:
        return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
        return "ErrorLaunchingFlow";
    }
    return "Unknown";
}

void ReviewOperation::OnCompleted(std::function<void()> callback) const {
    if (!callback) {
        return;
    }
    // An operation that has already finished won't run its list again, so a late callback is run
    // at once.
    if (IsDone()) {
        Guard("review completed callback", [&] { callback(); });
        return;
    }
    state->completed.push_back(std::move(callback));
}

ReviewService::ReviewService(Engine& engine) : engine(engine) {}

// Operations still pending end as failed, so that handles outliving the service don't wait
// forever. Their callbacks are dropped and not run.
ReviewService::~ReviewService() {
    for (auto& op : pending) {
        op->completed.clear();
        op->info.reset();
        op->error = op->isLaunch ? ReviewErrorCode::ErrorLaunchingFlow : ReviewErrorCode::ErrorRequestingFlow;
        op->done = true;
    }
}

ReviewOperation ReviewService::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperationState>();
    op->requestFrame = engine.GetTime().frameCount;
    // The configured result is fixed at the time of the call; changing it later doesn't affect
    // operations already queued.
    op->error = requestResult;
    calls.push_back({Call::Kind::Request, op->requestFrame, op->error});
    pending.push_back(op);
    return ReviewOperation(op);
}

ReviewOperation ReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<ReviewOperationState>();
    op->requestFrame = engine.GetTime().frameCount;
    op->isLaunch = true;
    op->launched = info;
    const bool issued = std::find(issuedTokens.begin(), issuedTokens.end(), info.token) != issuedTokens.end();
    // An unknown token doesn't fail here but through the operation, on a later frame like other
    // errors.
    op->error = issued ? launchResult : ReviewErrorCode::ErrorLaunchingFlow;
    calls.push_back({Call::Kind::Launch, op->requestFrame, op->error});
    pending.push_back(op);
    return ReviewOperation(op);
}

int ReviewService::RequestCount() const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [](const Call& c) { return c.kind == Call::Kind::Request; }));
}

int ReviewService::LaunchCount() const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [](const Call& c) { return c.kind == Call::Kind::Launch; }));
}

void ReviewService::OnAnimate(Engine& /*engine*/) {
    const int64_t frame = engine.GetTime().frameCount;
    // Callbacks run below may start new operations. These go into pending, while the loop runs
    // over the swapped-out list, which they can't disturb.
    advancing.swap(pending);
    for (auto& op : advancing) {
        // An operation made in frame 10 waits through frame 10 and settles in frame 11 at the
        // earliest.
        if (op->requestFrame >= frame) {
            pending.push_back(op);
            continue;
        }
        if (op->error != ReviewErrorCode::NoError) {
            Finish(op, op->error);
            continue;
        }
        if (!op->isLaunch) {
            op->info = ReviewInfo{++lastToken};
            // Recorded before Finish, so that a completion callback can launch with the new token
            // straight away.
            issuedTokens.push_back(lastToken);
            Finish(op, ReviewErrorCode::NoError);
            continue;
        }
        if (!prompt) {
            Finish(op, ReviewErrorCode::NoError);
            continue;
        }
        if (!op->promptShown) {
            op->promptShown = true;
            // The prompt closes the launch on a later frame, however soon it calls close.
            op->requestFrame = frame;
            // The prompt may keep its close function for long; a weak pointer doesn't keep the
            // operation alive, and closing after it is gone does nothing.
            std::weak_ptr<ReviewOperationState> weak = op;
            const ReviewInfo info = op->launched;
            const bool shown = Guard("review prompt", [&] {
                prompt(info, [weak] {
                    if (auto alive = weak.lock()) {
                        alive->promptClosed = true;
                    }
                });
            });
            if (!shown) {
                Finish(op, ReviewErrorCode::ErrorLaunchingFlow);
                continue;
            }
        }
        // A prompt shown in frame 12 that closes at once finishes in frame 13; one left open is
        // queued again each frame.
        if (op->promptClosed && op->requestFrame < frame) {
            Finish(op, ReviewErrorCode::NoError);
        } else {
            pending.push_back(op);
        }
    }
    advancing.clear();
}

void ReviewService::Finish(const std::shared_ptr<ReviewOperationState>& op, ReviewErrorCode code) {
    op->error = code;
    op->done = true;
    // Moved out first, so that the loop doesn't run over a list that a callback could still add
    // to.
    std::vector<std::function<void()>> callbacks = std::move(op->completed);
    op->completed.clear();
    for (auto& callback : callbacks) {
        Guard("review completed callback", [&] { callback(); });
    }
}

} // namespace Engine
