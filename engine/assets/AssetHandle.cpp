/*
 * Moves an asset operation from pending to finished to released on behalf of the handles that
 * share it. Finishing publishes the outcome and then runs the waiting callbacks, while releasing
 * undoes what completion acquired. The released flag is what stops callbacks and blocks a second
 * give-back.
 */
#include "engine/assets/AssetHandle.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace Engine {

void FinishAssetOperation(const std::shared_ptr<AssetOperation>& op, AssetStatus status, std::string error) {
    // The outcome is written before any callback runs, so a callback sees a finished operation,
    // and one that it adds itself runs at once instead of being queued.
    op->status = status;
    op->error = std::move(error);
    op->progress = 1.f;
    // Callbacks may add further callbacks or release the handle; take them out first.
    std::vector<AssetOperation::Callback> callbacks = std::move(op->completed);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    op->completed.clear();
    for (auto& callback : callbacks) {
        // Checked before each call: when one callback releases the handle, the remaining ones are
        // skipped.
        if (op->released) {
            break;
        }
        Guard("asset completed callback", [&] { callback(op); });
    }
}

void AddAssetCallback(const std::shared_ptr<AssetOperation>& op, AssetOperation::Callback callback) {
    if (!callback || op->released) {
        return;
    }
    if (op->IsDone()) {
        Guard("asset completed callback", [&] { callback(op); });
        return;
    }
    op->completed.push_back(std::move(callback));
}

void ReleaseAssetOperation(const std::shared_ptr<AssetOperation>& op) {
    if (!op) {
        Debug::LogWarning("Assets: release of an empty handle ignored");
        return;
    }
    if (op->released) {
        Debug::LogWarning("Assets: handle of '" + op->key +
                          "' released twice; the second release does nothing");
        return;
    }
    op->released = true;
    // Cancelling sets a finished status, which lets awaiting tasks resume and makes the service
    // skip the operation when it next advances its queue.
    if (!op->IsDone()) {
        op->completed.clear();
        op->status = AssetStatus::Failed;
        op->error = "released before it completed";
        return;
    }
    if (SceneObject* object = op->instance.Get()) {
        if (!object->IsDestroying()) {
            object->GetEngine().Destroy(*object);
        }
    }
    op->instance.Reset();
    // Empty after a failure or when the clean-up has already given the reference back, so the
    // count is not lowered twice.
    if (op->asset) {
        --op->asset->references;
        op->asset.reset();
    }
}

} // namespace Engine
