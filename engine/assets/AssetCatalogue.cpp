/*
 * Stores one entry per key in a hash map and hands out pointers into it. Lookups take a
 * string_view without building a string, through the map's transparent hash and comparison.
 */
#include "engine/assets/AssetCatalogue.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

void AssetCatalogue::Register(AssetEntry entry) {
    // A count of 0 or less becomes 1, so a load that has to wait can still advance by at least one
    // step.
    entry.loadFrames = std::max(entry.loadFrames, 1);
    auto found = entries.find(entry.key);
    if (found != entries.end()) {
        Debug::LogWarning("AssetCatalogue: key '" + entry.key +
                          "' registered again; the new entry replaces the old one");
        found->second = std::move(entry);
        return;
    }
    std::string key = entry.key;
    entries.emplace(std::move(key), std::move(entry));
}

const AssetEntry* AssetCatalogue::Find(std::string_view key) const {
    auto found = entries.find(key);
    // The pointer stays valid while other keys are registered; removing this key or clearing the
    // catalogue ends it.
    return found == entries.end() ? nullptr : &found->second;
}

bool AssetCatalogue::Remove(std::string_view key) {
    auto found = entries.find(key);
    if (found == entries.end()) {
        return false;
    }
    entries.erase(found);
    return true;
}

std::string KindName(const AssetEntry& entry) {
    return entry.kindName.empty() ? std::string(entry.kind.name()) : entry.kindName;
}

} // namespace Engine
