// The table of what can be loaded by key: each key names the kind of its asset and the loader
// that makes it. Content fills it at start-up; Assets reads it when a load or instantiation runs.
//
//   catalogue.Register<LevelData>("levels/Level1", [] { return ReadLevel("levels/Level1"); });
//   catalogue.Register<Template>("templates/Bag", [] { return std::make_shared<Template>(...); });
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace Engine {

// Makes the asset of one key. The pointer must address an object of exactly the entry's kind;
// none (or an exception) means the load failed.
using AssetLoadFunction = std::function<std::shared_ptr<void>()>;

struct AssetEntry {
    std::string key;
    std::type_index kind = typeid(void);
    // Used in messages only, e.g. "LevelData"; the kind's mangled name when empty.
    std::string kindName;
    AssetLoadFunction load;
    // How many frames a load of this asset takes (at least one), so that progress has steps.
    int loadFrames = 1;
};

class AssetCatalogue {
public:
    // Registering a key again replaces its entry, with a warning: the newest content wins, but a
    // duplicate key is usually an authoring slip worth seeing.
    void Register(AssetEntry entry);

    // The typed form: load returns anything convertible to std::shared_ptr<T>.
    template <class T, class F> void Register(std::string key, F load, int loadFrames = 1) {
        AssetEntry entry;
        entry.key = std::move(key);
        entry.kind = typeid(T);
        entry.load = [load = std::move(load)]() -> std::shared_ptr<void> {
            std::shared_ptr<T> asset = load();
            return asset;
        };
        entry.loadFrames = loadFrames;
        Register(std::move(entry));
    }

    const AssetEntry* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool Remove(std::string_view key);
    void Clear() { entries.clear(); }
    int Count() const { return static_cast<int>(entries.size()); }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, AssetEntry, KeyHash, std::equal_to<>> entries;
};

// The name used for a kind in messages.
std::string KindName(const AssetEntry& entry);

} // namespace Engine
