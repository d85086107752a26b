/*
 * Lets content list the templates to prewarm. An entry's template is called source in the code,
 * where template is a keyword, and its count is limited to 100.
 */
#include "engine/pool/PoolPrewarm.h"
#include "engine/registry/EngineContent.h"

namespace Engine {

void RegisterPoolContent(ComponentRegistry& components) {
    components.Record<PoolPrewarm::Entry>("PoolPrewarmEntry")
        .Field("template", &PoolPrewarm::Entry::source)
        .Required()
        .Field("count", &PoolPrewarm::Entry::count)
        .Range(0, 100);
    components.Register<PoolPrewarm>("PoolPrewarm").Field("entries", &PoolPrewarm::entries);
}

} // namespace Engine
