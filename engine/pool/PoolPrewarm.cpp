/*
 * Asks the engine's pool to prepare each authored entry's count, passing over entries whose
 * template is null.
 */
#include "engine/pool/PoolPrewarm.h"

#include "engine/pool/ObjectPool.h"

namespace Engine {

void PoolPrewarm::Awake() {
    ObjectPool& pool = ObjectPool::Of(GetEngine());
    for (const Entry& e : entries) {
        if (e.source) {
            pool.Prewarm(*e.source, e.count);
        }
    }
}

} // namespace Engine
