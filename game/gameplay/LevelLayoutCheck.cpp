#include "game/gameplay/LevelLayoutCheck.h"

#include "engine/content/ContentReader.h"
#include "engine/content/ContentTemplate.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/girls/Girl.h"
#include "game/flow/AllLevels.h"
#include "game/flow/ILevelController.h"
#include "game/flow/LevelSystem.h"
#include "game/levels/BaseLevelEnd.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelEndSpawner.h"
#include "game/levels/TrackElementSpawners.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <typeindex>
#include <vector>
#include <string>

namespace BrindleGames::GamePlay {

namespace {

using Engine::ComponentRecipe;
using Engine::ObjectRecipe;

// A copy of an authored component, made from its recipe outside any scene, to read its fields.
template <class T> struct Authored {
    std::unique_ptr<Engine::Component> made;
    const T* component = nullptr;
};

template <class T> Authored<T> Make(const ComponentRecipe& recipe) {
    Authored<T> result;
    if (!recipe.type || !recipe.type->createComponent || !dynamic_cast<const T*>(recipe.type->Probe())) {
        return result;
    }
    result.made = recipe.type->createComponent();
    Engine::ContentType::ApplyFields(recipe.fields, recipe.type->componentOwner(result.made.get()),
                                     Engine::detail::NoObjects());
    result.component = dynamic_cast<const T*>(result.made.get());
    return result;
}

// Every component recipe of a tree, template instances included, until visit returns true.
bool Visit(const ObjectRecipe& object, const std::function<bool(const ObjectRecipe&, const ComponentRecipe&)>& visit,
           int depth = 0) {
    if (depth > Engine::ContentLibrary::MaxReferenceDepth) {
        return false;
    }
    const ObjectRecipe& effective = Engine::EffectiveRecipe(object);
    for (const ComponentRecipe& c : effective.components) {
        if (visit(object, c)) {
            return true;
        }
    }
    for (const ObjectRecipe& child : effective.children) {
        if (Visit(child, visit, depth + 1)) {
            return true;
        }
    }
    return false;
}

// The first authored component of class T in the templates and scenes of the content.
template <class T> Authored<T> FindAuthored(Engine::ContentLibrary& library) {
    Authored<T> found;
    auto look = [&found](const ObjectRecipe&, const ComponentRecipe& c) {
        if (c.type && dynamic_cast<const T*>(c.type->Probe())) {
            found = Make<T>(c);
        }
        return found.component != nullptr;
    };
    Engine::ContentErrors quiet; // broken files report themselves where they are read
    for (const std::string& key : library.KeysUnder("scenes")) {
        const std::string path = "scenes/" + key + ".json";
        if (path == Engine::ContentLibrary::BuildListFile) {
            continue;
        }
        if (const Engine::SceneRecipe* scene = library.LoadSceneRecipe(path, quiet)) {
            for (const ObjectRecipe& root : scene->roots) {
                if (Visit(root, look)) {
                    return found;
                }
            }
        }
    }
    for (const std::string& key : library.KeysUnder("templates")) {
        if (const Engine::ContentTemplate* t = library.LoadTemplate(key, quiet); t && Visit(t->Recipe(), look)) {
            return found;
        }
    }
    return found;
}

// Where along z a trigger box on the object that carries a component of class Carrier begins,
// relative to the template's root: the template's rotation and scale applied to the box.
template <class Carrier> std::optional<float> TriggerStart(const Engine::Template* element) {
    const auto* t = dynamic_cast<const Engine::ContentTemplate*>(element);
    if (!t) {
        return std::nullopt;
    }
    const ObjectRecipe& root = t->Recipe();
    const ObjectRecipe& effective = Engine::EffectiveRecipe(root);
    bool carries = false;
    std::optional<float> start;
    for (const ComponentRecipe& c : effective.components) {
        carries = carries || (c.type && dynamic_cast<const Carrier*>(c.type->Probe()));
        Authored<Engine::BoxCollider> box = Make<Engine::BoxCollider>(c);
        if (!box.component || !box.component->isTrigger || start) {
            continue;
        }
        const Engine::Vec3 scale = root.hasScale ? root.scale : effective.scale;
        const Engine::Quat rotation = root.hasRotation ? root.rotation : effective.rotation;
        const Engine::Vec3 center = rotation * (box.component->center * scale);
        const Engine::Vec3 half = box.component->size * scale * 0.5f;
        float reach = 0.f;
        for (int axis = 0; axis < 3; ++axis) {
            Engine::Vec3 along{0.f};
            along[axis] = half[axis];
            reach += std::fabs((rotation * along).z);
        }
        start = center.z - reach;
    }
    return carries ? start : std::nullopt;
}

// Every object of the content's templates and scenes with the file it is written in (an instance of
// a template is met again in the file that places it), until visit returns true.
bool VisitContent(Engine::ContentLibrary& library,
                  const std::function<bool(const std::string& file, const ObjectRecipe&)>& visit) {
    Engine::ContentErrors quiet;
    std::function<bool(const std::string&, const ObjectRecipe&, int)> walk = [&](const std::string& file,
                                                                                   const ObjectRecipe& object,
                                                                                   int depth) {
        if (depth > Engine::ContentLibrary::MaxReferenceDepth || visit(file, object)) {
            return depth <= Engine::ContentLibrary::MaxReferenceDepth;
        }
        for (const ObjectRecipe& child : Engine::EffectiveRecipe(object).children) {
            if (walk(file, child, depth + 1)) {
                return true;
            }
        }
        return false;
    };
    for (const std::string& key : library.KeysUnder("templates")) {
        if (const Engine::ContentTemplate* t = library.LoadTemplate(key, quiet); t && walk(t->File(), t->Recipe(), 0)) {
            return true;
        }
    }
    for (const std::string& key : library.KeysUnder("scenes")) {
        const std::string path = "scenes/" + key + ".json";
        const Engine::SceneRecipe* scene =
            path == Engine::ContentLibrary::BuildListFile ? nullptr : library.LoadSceneRecipe(path, quiet);
        for (const ObjectRecipe& root : scene ? scene->roots : std::vector<ObjectRecipe>{}) {
            if (walk(path, root, 0)) {
                return true;
            }
        }
    }
    return false;
}

// Distances and fractions as an author writes them: 0.985, not 0.9850000143051147.
std::string Short(double v) { return Engine::detail::NumberText(std::round(v * 10000.0) / 10000.0); }
// The same for a bound that must not be passed: rounded down.
std::string AtMost(double v) { return Engine::detail::NumberText(std::floor(v * 10000.0) / 10000.0); }

} // namespace

bool CheckGirlsBeforeTheLevelEnd(Engine::ContentLibrary& library, Engine::ContentErrors& errors) {
    Authored<DesignElements::Girls::GirlSpawner> girls = FindAuthored<DesignElements::Girls::GirlSpawner>(library);
    Authored<LevelCreation::LevelEndSpawner> ends = FindAuthored<LevelCreation::LevelEndSpawner>(library);
    if (!girls.component || !ends.component) {
        return true; // nothing places them together
    }
    const std::optional<float> girlStart =
        TriggerStart<DesignElements::Girls::BaseGirl>(girls.component->elementTemplate);
    const std::optional<float> endStart =
        TriggerStart<DesignElements::LevelEnds::BaseLevelEnd>(ends.component->levelEndTemplate);
    if (!girlStart || !endStart) {
        return true; // without a trigger nobody meets anybody
    }
    const float clearance = ends.component->girlTriggerClearance;
    bool ok = true;
    for (const std::string& key : library.KeysUnder("levels")) {
        Engine::ContentErrors quiet;
        const auto* level = dynamic_cast<const Levels::LevelData*>(library.LoadAsset("levels/" + key, quiet));
        if (!level || level->PlatformData().empty()) {
            continue;
        }
        const auto& platforms = level->PlatformData();
        // Every platform's path runs from the origin along +z; the level end stands at the first's end.
        const float levelEnd = platforms.front().Length();
        const float latestStart = levelEnd + *endStart - clearance;
        for (size_t p = 0; p < platforms.size(); ++p) {
            const auto& girlData = platforms[p].GirlData();
            for (size_t g = 0; g < girlData.size(); ++g) {
                const float z = girlData[g].Percent() * platforms[p].Length();
                if (z + *girlStart <= latestStart) {
                    continue;
                }
                ok = false;
                errors.Add(library.AssetFile("levels/" + key),
                           "/fields/platformData/" + std::to_string(p) + "/girlData/" + std::to_string(g) + "/percent",
                           "a girl at " + Short(girlData[g].Percent()) + " (z " + Short(z) +
                               ") is met by the guy only after he has reached the level end at z " + Short(levelEnd) +
                               " (her trigger starts at z " + Short(z + *girlStart) + ", the level end's at z " +
                               Short(levelEnd + *endStart) + "): expected a percent of at most " +
                               AtMost((latestStart - *girlStart) / platforms[p].Length()) +
                               ", which starts her trigger " + Short(clearance) + " m before the level end's");
            }
        }
    }
    return ok;
}

bool CheckLevelControllersPresent(Engine::ContentLibrary& library, Engine::ContentErrors& errors) {
    bool ok = true;
    std::set<const ComponentRecipe*> seen; // a template's level system, met again where it is placed
    VisitContent(library, [&](const std::string& file, const ObjectRecipe& object) {
        for (const ComponentRecipe& c : Engine::EffectiveRecipe(object).components) {
            if (!seen.insert(&c).second) {
                continue;
            }
            Authored<Levels::LevelSystem> system = Make<Levels::LevelSystem>(c);
            if (!system.component || !system.component->allLeves) {
                continue;
            }
            // The controllers the level system finds: on its object and below it.
            std::set<std::type_index> controllers;
            Visit(object, [&controllers](const ObjectRecipe&, const ComponentRecipe& r) {
                if (const auto* controller = r.type ? dynamic_cast<const Levels::ILevelController*>(r.type->Probe()) : nullptr) {
                    controllers.insert(typeid(*controller));
                }
                return false;
            });
            std::set<std::type_index> reported;
            const auto& levels = system.component->allLeves->Levels;
            for (size_t i = 0; i < levels.size(); ++i) {
                const std::optional<std::type_index> wanted = levels[i] ? levels[i]->LevelControllerType() : std::nullopt;
                if (!wanted || controllers.count(*wanted) || !reported.insert(*wanted).second) {
                    continue;
                }
                ok = false;
                errors.Add(library.AssetFile(system.component->allLeves->Key()), "/fields/Levels/" + std::to_string(i),
                           "'" + levels[i]->Key() + "' is loaded by " + levels[i]->levelControllerType +
                               ", and the level system of " + file + " (object '" + object.name +
                               "') has none on it or below it: the game would stay on the boot screen");
            }
        }
        return false;
    });
    return ok;
}

bool CheckLevelIds(Engine::ContentLibrary& library, Engine::ContentErrors& errors) {
    bool ok = true;
    Engine::ContentErrors quiet; // broken files report themselves where they are read
    std::vector<const Levels::AllLevels*> catalogues;
    std::map<std::string, std::vector<std::string>> filesOfId; // id -> level keys, for the lines below
    std::set<std::string> refused;                              // level keys already reported
    std::vector<std::pair<std::string, const Levels::BaseLevel*>> levels;
    for (const std::string& key : library.KeysUnder("levels")) {
        const Engine::Asset* asset = library.LoadAsset("levels/" + key, quiet);
        if (const auto* all = dynamic_cast<const Levels::AllLevels*>(asset)) {
            catalogues.push_back(all);
        } else if (const auto* level = dynamic_cast<const Levels::BaseLevel*>(asset)) {
            levels.emplace_back("levels/" + key, level);
            filesOfId[level->ID()].push_back("levels/" + key);
        }
    }
    // The id is the name of the file.
    for (const auto& [key, level] : levels) {
        const std::string name = key.substr(key.rfind('/') + 1);
        if (level->ID() == name) {
            continue;
        }
        std::string also;
        for (const std::string& other : filesOfId[level->ID()]) {
            if (other != key) {
                also += (also.empty() ? " (the id of " : ", ") + library.AssetFile(other);
            }
        }
        ok = false;
        refused.insert(key);
        errors.Add(library.AssetFile(key), "/fields/id",
                   "expected '" + name + "', the name of the file, got '" + level->ID() + "'" +
                       (also.empty() ? "" : also + " as well)") +
                       ": saves and the level targets know a level by its id");
    }
    // The targets the level tests hold every playable level to, when the content has them.
    const std::string targetsFile = "playtest/targets.json";
    const std::string targetsPath = library.RootFolder() + "/" + targetsFile;
    std::error_code ec;
    Engine::Json targets;
    const bool haveTargets = std::filesystem::exists(targetsPath, ec) &&
                             Engine::ReadJsonFile(targetsPath, targetsFile, errors, targets) && targets.is_object();
    const Engine::Json targetLevels =
        haveTargets && targets.contains("levels") && targets["levels"].is_object() ? targets["levels"] : Engine::Json::object();
    for (const Levels::AllLevels* all : catalogues) {
        const std::string file = library.AssetFile(all->Key());
        std::map<std::string, std::pair<size_t, std::string>> firstOfId; // id -> entry and key
        for (size_t i = 0; i < all->Levels.size(); ++i) {
            const Levels::BaseLevel* level = all->Levels[i];
            if (!level || refused.count(level->Key())) {
                continue;
            }
            const std::string at = "/fields/Levels/" + std::to_string(i);
            const auto [first, isNew] = firstOfId.emplace(level->ID(), std::make_pair(i, level->Key()));
            if (!isNew && first->second.second != level->Key()) {
                ok = false;
                refused.insert(level->Key());
                errors.Add(file, at,
                           "'" + level->Key() + "' has the id '" + level->ID() + "', and so has '" +
                               first->second.second + "' (entry " + std::to_string(first->second.first) +
                               "): each level of the catalogue needs an id of its own");
                continue;
            }
            if (!isNew || !haveTargets || !dynamic_cast<const Levels::LevelData*>(level) ||
                targetLevels.contains(level->ID())) {
                continue;
            }
            ok = false;
            refused.insert(level->Key());
            errors.Add(targetsFile, "/levels",
                       "no targets for '" + level->ID() + "' (" + file + ": " + at +
                           "): the level tests play every level of the catalogue against its targets");
        }
    }
    return ok;
}

} // namespace BrindleGames::GamePlay
