#include "engine/core/TypeId.h"

#include <typeindex>
#include <unordered_map>

namespace Engine {

uint16_t ComponentClassId(const std::type_info& type) {
    // Shared by every engine of the process: a class is the same class in all of them.
    static std::unordered_map<std::type_index, uint16_t> ids;
    auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<uint16_t>(ids.size() + 1));
    if (added && it->second >= MaxComponentClasses) {
        it->second = 0;
    }
    return it->second;
}

} // namespace Engine
