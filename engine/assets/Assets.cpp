/*
 * Turns key requests into operations and drives them to completion. A cached asset of the right
 * kind completes inside the request; other requests queue in pending, and OnAnimate advances them
 * until Complete resolves the asset, takes a reference and, for instantiations, builds the object.
 * Each reference is recorded by op->asset, so the counter and that pointer must change together.
 * Unloading is also deferred to OnAnimate, where Sweep erases cache records that have neither
 * references nor outside owners.
 */
#include "engine/assets/Assets.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace Engine {

Assets::Assets(Engine& engine) : engine(engine) {}

Assets::~Assets() {
    // Handles share ownership of their operations and may outlive the service, so a finished
    // status is left behind for them to read.
    for (auto& op : pending) {
        if (!op->IsDone()) {
            op->completed.clear();
            op->status = AssetStatus::Failed;
            op->error = "the asset service closed";
        }
    }
    // Unload waiters are let go too; no sweep runs, so their dropped count stays 0.
    if (unload) {
        unload->done = true;
    }
}

std::shared_ptr<AssetOperation> Assets::StartLoad(std::string_view key, std::type_index kind) {
    auto op = std::make_shared<AssetOperation>();
    op->key = std::string(key);
    op->kind = kind;
    op->requestFrame = engine.GetTime().frameCount;
    auto cached = cache.find(key);
    // A cached asset of another kind is not completed here. It queues like an uncached one, and
    // Resolve settles it later.
    if (cached != cache.end() && cached->second->kind == kind) {
        // Already in memory: nothing to wait for, as callers that check IsDone at once expect.
        Complete(op);
        return op;
    }
    // An unknown key keeps framesNeeded at 1 and is queued all the same, so its failure is
    // reported from a later frame and not inside the request.
    if (const AssetEntry* entry = catalogue.Find(key)) {
        op->framesNeeded = entry->loadFrames;
    }
    pending.push_back(op);
    return op;
}

AssetHandle<SceneObject> Assets::InstantiateAsync(std::string_view key, Transform* parent, bool worldSpace) {
    auto op = std::make_shared<AssetOperation>();
    op->key = std::string(key);
    op->kind = typeid(Template);
    op->instantiation = true;
    op->requestFrame = engine.GetTime().frameCount;
    // Remembered separately because an empty parent reference alone could mean either that no
    // parent was asked for or that the parent has since been destroyed.
    op->hasParent = parent != nullptr;
    op->parent = parent ? &parent->GetSceneObject() : nullptr;
    op->worldSpace = worldSpace;
    auto cached = cache.find(key);
    if (cached != cache.end() && cached->second->kind == op->kind) {
        Complete(op);
        return AssetHandle<SceneObject>(op);
    }
    if (const AssetEntry* entry = catalogue.Find(key)) {
        op->framesNeeded = entry->loadFrames;
    }
    pending.push_back(op);
    return AssetHandle<SceneObject>(op);
}

void Assets::OnAnimate(Engine& /*engine*/) {
    const int64_t frame = engine.GetTime().frameCount;
    // Completion callbacks may start new operations; those land in pending and wait a frame.
    advancing.swap(pending);
    for (auto& op : advancing) {
        if (op->IsDone()) {
            continue; // cancelled by a release
        }
        // The request's own frame does not count as waiting. With framesNeeded 3 and a request in
        // frame 10, progress is 1/3 in frame 11 and 2/3 in frame 12, and the operation completes
        // in frame 13.
        if (op->requestFrame >= frame) {
            pending.push_back(op);
            continue;
        }
        ++op->framesWaited;
        if (op->framesWaited < op->framesNeeded) {
            op->progress = static_cast<float>(op->framesWaited) / static_cast<float>(op->framesNeeded);
            pending.push_back(op);
            continue;
        }
        Complete(op);
    }
    // Lets go of the finished operations and leaves an empty vector for the next swap to hand to
    // pending.
    advancing.clear();

    // Runs after the loads above, so assets they have just acquired already carry a reference and
    // survive the sweep.
    if (unload && !unload->done && unload->requestFrame < frame) {
        // Moving the state out empties unload, so a later request starts a new unloading instead
        // of joining this one.
        std::shared_ptr<UnloadState> running = std::move(unload);
        running->droppedCount = Sweep();
        running->done = true;
        ++unloadRuns;
    }
}

bool Assets::Resolve(const std::shared_ptr<AssetOperation>& op) {
    // Looked up again at completion, since an earlier operation may have loaded the key meanwhile.
    // Two queued loads of one key therefore run its loader once if the first succeeds; a failure
    // is not cached, so the second would try again.
    auto cached = cache.find(op->key);
    if (cached != cache.end()) {
        if (cached->second->kind != op->kind) {
            FinishAssetOperation(op, AssetStatus::Failed,
                                 "the asset '" + op->key + "' is not of the kind requested");
            return false;
        }
        return true;
    }
    const AssetEntry* entry = catalogue.Find(op->key);
    if (!entry) {
        Debug::LogWarning("Assets: no asset with the key '" + op->key + "'");
        FinishAssetOperation(op, AssetStatus::Failed, "no asset with the key '" + op->key + "'");
        return false;
    }
    if (entry->kind != op->kind) {
        FinishAssetOperation(op, AssetStatus::Failed,
                             "the asset '" + op->key + "' (a " + KindName(*entry) +
                                 ") is not of the kind requested");
        return false;
    }
    std::shared_ptr<void> loaded;
    std::string problem;
    ++loaderRuns;
    // An exception becomes a failed operation, so one bad loader does not keep the rest of the
    // queue from advancing.
    try {
        if (entry->load) {
            loaded = entry->load();
        }
        // Reached both when the entry has no load function and when the loader returned null.
        if (!loaded) {
            problem = "loading '" + op->key + "' produced nothing";
        }
    } catch (const std::exception& e) {
        problem = "loading '" + op->key + "' failed: " + e.what();
    } catch (...) {
        problem = "loading '" + op->key + "' failed";
    }
    if (!problem.empty()) {
        Debug::LogError("Assets: " + problem);
        FinishAssetOperation(op, AssetStatus::Failed, problem);
        return false;
    }
    auto record = std::make_shared<CachedAsset>();
    record->key = op->key;
    record->kind = op->kind;
    record->asset = std::move(loaded);
    cache.emplace(op->key, std::move(record));
    return true;
}

void Assets::Complete(const std::shared_ptr<AssetOperation>& op) {
    if (!Resolve(op)) {
        return;
    }
    std::shared_ptr<CachedAsset> record = cache.find(op->key)->second;
    op->asset = record;
    // Taken before the outcome of an instantiation is known; Instantiate gives it back on its
    // failure paths, while a success holds it until release or clean-up.
    ++record->references;
    if (op->instantiation) {
        Instantiate(op);
        return;
    }
    FinishAssetOperation(op, AssetStatus::Succeeded);
}

void Assets::Instantiate(const std::shared_ptr<AssetOperation>& op) {
    // Clearing op->asset along with the count tells a later release that nothing is owed. It must
    // run before FinishAssetOperation, whose callbacks may release the handle.
    auto dropAsset = [&] {
        --op->asset->references;
        op->asset.reset();
    };
    SceneObject* parent = op->parent.Get();
    if (op->hasParent && (!parent || parent->IsDestroying())) {
        dropAsset();
        FinishAssetOperation(op, AssetStatus::Failed,
                             "the parent of '" + op->key + "' was destroyed before instantiation");
        return;
    }
    // The cast relies on InstantiateAsync setting the kind to Template and on Resolve rejecting
    // any other kind.
    const auto& source = *static_cast<const Template*>(op->asset->asset.get());
    std::string problem;
    try {
        op->instance =
            &engine.Instantiate(source, parent ? &parent->GetTransform() : nullptr, op->worldSpace);
    } catch (const std::exception& e) {
        problem = e.what();
    } catch (...) {
        problem = "unknown exception";
    }
    if (!problem.empty()) {
        Debug::LogError("Assets: instantiating '" + op->key + "' failed: " + problem);
        dropAsset();
        FinishAssetOperation(op, AssetStatus::Failed, "instantiating '" + op->key + "' failed: " + problem);
        return;
    }
    // Held weakly, so this list does not keep an operation alive once its handles are gone.
    instances.push_back(op);
    FinishAssetOperation(op, AssetStatus::Succeeded);
}

UnloadOperation Assets::UnloadUnusedAssets() {
    // A request made while one is waiting shares its state and its original requestFrame, so
    // repeated requests do not postpone the sweep.
    if (!unload) {
        unload = std::make_shared<UnloadState>();
        unload->requestFrame = engine.GetTime().frameCount;
    }
    return UnloadOperation(unload);
}

void Assets::GiveBackOrphanedTemplates() {
    for (auto& weak : instances) {
        std::shared_ptr<AssetOperation> op = weak.lock();
        // Picks instantiations whose object is gone although the handle was not released. The
        // template's reference is returned here, and the cleared op->asset keeps a later Release
        // from returning it again.
        if (op && !op->released && op->asset && !op->instance) {
            --op->asset->references;
            op->asset.reset();
        }
    }
    std::erase_if(instances, [](const std::weak_ptr<AssetOperation>& weak) {
        std::shared_ptr<AssetOperation> op = weak.lock();
        return !op || op->released || !op->asset;
    });
}

int Assets::Sweep() {
    // Comes first so that a template whose last instance was destroyed can be dropped in this same
    // sweep.
    GiveBackOrphanedTemplates();
    int dropped = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        const CachedAsset& record = *it->second;
        // The record's own pointer accounts for a use count of 1. A copy obtained through Result()
        // makes it 2 and keeps the asset cached even after its handle was released.
        if (record.references <= 0 && record.asset.use_count() <= 1) {
            it = cache.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

// Does not evict anything from the cache; it only returns orphaned references, which may let a
// later Sweep drop those templates.
void Assets::FullCleanup() {
    ++fullCleanupRuns;
    GiveBackOrphanedTemplates();
    // An operation cancelled while pending stays queued until the next OnAnimate or until this
    // line removes it.
    std::erase_if(pending, [](const std::shared_ptr<AssetOperation>& op) { return op->IsDone(); });
    pending.shrink_to_fit();
    instances.shrink_to_fit();
}

bool Assets::IsCached(std::string_view key) const {
    return cache.find(key) != cache.end();
}

int Assets::ReferenceCount(std::string_view key) const {
    auto found = cache.find(key);
    return found == cache.end() ? 0 : found->second->references;
}

} // namespace Engine
