/*
 * Checks the authored levels, scenes and templates against one another for mistakes that a single
 * file does not show. A check that finds one adds a line with the file and JSON path to the
 * caller's errors and returns false. Field values and object trees are read from loaded recipes,
 * through FindAuthored, Visit and VisitContent; the spawner checks read the raw JSON through
 * VisitWrittenComponents. Both routes recognise a component by casting the probe of its registered
 * type, so no scene has to run. No check depends on the result of another.
 */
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
#include "game/levels/SidePlatform.h"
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
    // Owns the object that component points into, so the pointer is good only while this record
    // lives. Moving the record keeps it good, because the object itself stays where it is on the
    // heap.
    std::unique_ptr<Engine::Component> made;
    const T* component = nullptr;
};

// Gives an empty result, with component null, when the recipe has no type, the type cannot be
// created or it is not a T. Callers test component rather than expecting a failure.
template <class T> Authored<T> Make(const ComponentRecipe& recipe) {
    Authored<T> result;
    // The probe only answers which class the type makes. The authored values come from the new
    // object below, so a recipe of another class is turned away before anything is created.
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
    // Ends the descent into a template that places itself, directly or through others. A branch
    // cut here counts as not found, and the search goes on with its siblings.
    if (depth > Engine::ContentLibrary::MaxReferenceDepth) {
        return false;
    }
    const ObjectRecipe& effective = Engine::EffectiveRecipe(object);
    for (const ComponentRecipe& c : effective.components) {
        // The visitor gets the object as it is placed, while the component comes from its
        // effective recipe. For an instance of a template the two therefore belong to different
        // recipes.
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
        // Rules out other classes by the probe alone, so a component is made only for a likely
        // match.
        if (c.type && dynamic_cast<const T*>(c.type->Probe())) {
            found = Make<T>(c);
        }
        // Make can still come back empty, for a type that cannot be created. The test is therefore
        // on the result, and the search then goes on to the next candidate.
        return found.component != nullptr;
    };
    Engine::ContentErrors quiet; // broken files report themselves where they are read
    // Scenes are searched before templates, so a component reachable from a scene wins over one
    // that exists only in a template.
    for (const std::string& key : library.KeysUnder("scenes")) {
        const std::string path = "scenes/" + key + ".json";
        // The build list lies in the same folder as the scenes but is not one, so it must not be
        // loaded as a scene recipe.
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
    // The cast also gives null for a spawner whose template is not set, so both cases end as "no
    // trigger known".
    const auto* t = dynamic_cast<const Engine::ContentTemplate*>(element);
    if (!t) {
        return std::nullopt;
    }
    const ObjectRecipe& root = t->Recipe();
    const ObjectRecipe& effective = Engine::EffectiveRecipe(root);
    bool carries = false;
    std::optional<float> start;
    for (const ComponentRecipe& c : effective.components) {
        // Only the root's own components are looked at; a carrier or a trigger box on a child does
        // not count.
        carries = carries || (c.type && dynamic_cast<const Carrier*>(c.type->Probe()));
        Authored<Engine::BoxCollider> box = Make<Engine::BoxCollider>(c);
        // The first trigger box decides, and solid boxes are passed over. The loop still runs on
        // after it, because the carrier may be listed later than the box.
        if (!box.component || !box.component->isTrigger || start) {
            continue;
        }
        // A scale or rotation written on the root itself replaces the one of the template it is an
        // instance of; the two are not multiplied.
        const Engine::Vec3 scale = root.hasScale ? root.scale : effective.scale;
        const Engine::Quat rotation = root.hasRotation ? root.rotation : effective.rotation;
        // Scale comes before rotation, as the box is measured in the object's own unturned axes.
        const Engine::Vec3 center = rotation * (box.component->center * scale);
        const Engine::Vec3 half = box.component->size * scale * 0.5f;
        // Half the box's extent along z once it is turned: the z shares of its three half axes
        // added up. A box of size (3, 1, 1) at centre 0 and scale 1 gives 0.5 unturned. Turned a
        // quarter about y, its x half axis lies along z, so reach is 1.5 and the box starts at
        // -1.5.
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
        // One return serves two exits. Past the depth limit the comparison is false, so only this
        // branch is dropped and the walk goes on. Within the limit it was visit that returned
        // true, the comparison is true as well, and the whole walk ends.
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
    // Templates come before scenes, so what is written in a template is first met under the
    // template's own file name.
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

// Compares where the two trigger boxes begin along z, not where the objects stand, since the guy
// meets either one at the near face of its trigger. The offsets are the same for every level and
// are worked out once; only platform lengths and girl positions change from level to level.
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
        // A broken file or an asset of another class casts to null and is passed over. The test
        // for no platforms also guards the front() call below.
        if (!level || level->PlatformData().empty()) {
            continue;
        }
        const auto& platforms = level->PlatformData();
        // Every platform's path runs from the origin along +z; the level end stands at the first's end.
        const float levelEnd = platforms.front().Length();
        // The furthest z at which a girl's trigger may begin. With a first platform of 100 m, a
        // level end trigger starting at -1 and a clearance of 2, this is 100 - 1 - 2 = 97.
        const float latestStart = levelEnd + *endStart - clearance;
        for (size_t p = 0; p < platforms.size(); ++p) {
            const auto& girlData = platforms[p].GirlData();
            for (size_t g = 0; g < girlData.size(); ++g) {
                // Percent is a fraction of the girl's own platform, from 0 at its start to 1 at
                // its end, not a number out of a hundred.
                const float z = girlData[g].Percent() * platforms[p].Length();
                // Starting exactly at the limit is accepted. With the limit at 97 and her trigger
                // starting at -0.5, a girl at 0.97 of 100 m starts at 96.5 and passes, while one
                // at 0.98 starts at 97.5 and is reported.
                if (z + *girlStart <= latestStart) {
                    continue;
                }
                ok = false;
                // The suggested percent is the test above solved for her position: (97 + 0.5) /
                // 100 = 0.975 in the same example. It is rounded down because a bound rounded up
                // could fail this very check when the author copies it into the file.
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

// Matches what the levels of a catalogue ask for with what hangs on the level system that holds
// the catalogue. A controller elsewhere in the scene, beside or above the level system, does not
// count.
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
                // typeid on the dereferenced probe gives its actual class, not the interface. The
                // match with the wanted type is therefore exact, and a controller derived from the
                // wanted class does not satisfy it.
                if (const auto* controller = r.type ? dynamic_cast<const Levels::ILevelController*>(r.type->Probe()) : nullptr) {
                    controllers.insert(typeid(*controller));
                }
                // Never stops the walk: the set needs the controllers of the whole tree, not just
                // the first.
                return false;
            });
            // Controller types already reported for this level system. Twenty levels that need the
            // same missing controller give one line, placed at the first of them.
            std::set<std::type_index> reported;
            const auto& levels = system.component->allLeves->Levels;
            for (size_t i = 0; i < levels.size(); ++i) {
                const std::optional<std::type_index> wanted = levels[i] ? levels[i]->LevelControllerType() : std::nullopt;
                // The order of the tests matters: the insert into reported must run only for a
                // controller that is wanted and absent. Empty catalogue entries and levels that
                // name no known controller type fall out at the first test.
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

// Works in three steps: the id must equal the file name, ids must be unique within a catalogue,
// and playable levels must have targets. A level refused in one step is left out of the later
// ones, so one wrong id does not bring further lines with it.
bool CheckLevelIds(Engine::ContentLibrary& library, Engine::ContentErrors& errors) {
    bool ok = true;
    Engine::ContentErrors quiet; // broken files report themselves where they are read
    std::vector<const Levels::AllLevels*> catalogues;
    std::map<std::string, std::vector<std::string>> filesOfId; // id -> level keys, for the lines below
    // Filled with the keys built here and later asked with the level's own Key(), so both must be
    // spelt alike, with the "levels/" prefix.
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
        // Only the part after the last slash counts: "levels/a/one" must have the id "one".
        const std::string name = key.substr(key.rfind('/') + 1);
        if (level->ID() == name) {
            continue;
        }
        // Names the other files that share the wrong id, which is the usual trace of a copied
        // level file. It opens a bracket at the first file and the message closes it, so with two
        // others it reads "(the id of X, Y as well)".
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
    // Content without a targets file is accepted, and the target test below is then skipped. The
    // error code form of exists keeps a failing file system call from throwing.
    const bool haveTargets = std::filesystem::exists(targetsPath, ec) &&
                             Engine::ReadJsonFile(targetsPath, targetsFile, errors, targets) && targets.is_object();
    // A targets file without a "levels" object counts as one with no targets, so every playable
    // level it should cover is reported instead of the test being dropped.
    const Engine::Json targetLevels =
        haveTargets && targets.contains("levels") && targets["levels"].is_object() ? targets["levels"] : Engine::Json::object();
    for (const Levels::AllLevels* all : catalogues) {
        const std::string file = library.AssetFile(all->Key());
        // Made anew for each catalogue, so two catalogues may list the same level or the same id
        // without a clash.
        std::map<std::string, std::pair<size_t, std::string>> firstOfId; // id -> entry and key
        for (size_t i = 0; i < all->Levels.size(); ++i) {
            const Levels::BaseLevel* level = all->Levels[i];
            if (!level || refused.count(level->Key())) {
                continue;
            }
            const std::string at = "/fields/Levels/" + std::to_string(i);
            // emplace leaves an existing entry alone, so first is the earliest entry with this id
            // whether or not the insert took place.
            const auto [first, isNew] = firstOfId.emplace(level->ID(), std::make_pair(i, level->Key()));
            // The same level listed twice is not a clash; only two different levels with one id
            // are. Both may have passed the name test, as "levels/a/one" and "levels/b/one" would
            // with the id "one".
            if (!isNew && first->second.second != level->Key()) {
                ok = false;
                refused.insert(level->Key());
                errors.Add(file, at,
                           "'" + level->Key() + "' has the id '" + level->ID() + "', and so has '" +
                               first->second.second + "' (entry " + std::to_string(first->second.first) +
                               "): each level of the catalogue needs an id of its own");
                continue;
            }
            // A repeated entry was already tested at its first place. Only LevelData levels need
            // targets; other kinds of level pass without them.
            if (!isNew || !haveTargets || !dynamic_cast<const Levels::LevelData*>(level) ||
                targetLevels.contains(level->ID())) {
                continue;
            }
            ok = false;
            // Keeps a level that stands in several catalogues from being reported again for each
            // of them.
            refused.insert(level->Key());
            errors.Add(targetsFile, "/levels",
                       "no targets for '" + level->ID() + "' (" + file + ": " + at +
                           "): the level tests play every level of the catalogue against its targets");
        }
    }
    return ok;
}

namespace {

namespace Elements = DesignElements;
using Records = LevelCreation::Serializables::PlatformData;

// A named function rather than a lambda, so that its address can fill the tables below. A null
// component gives false.
template <class T> bool Is(const Engine::Component* c) { return dynamic_cast<const T*>(c) != nullptr; }

// The lists of track elements a platform record holds, and the spawner that places each.
struct ElementList {
    // The field name as it stands in the level file; it becomes the last part of the JSON path in
    // the report, so it must match the file's spelling.
    const char* list;
    const char* what; // the elements, as the line names them
    const char* spawner;
    bool (*isSpawner)(const Engine::Component*);
    // The size of the list in one platform record; 0 means that the platform asks nothing of the
    // spawner.
    size_t (*count)(const Records&);
};
// A new kind of track element comes under CheckElementListsHaveSpawners through an entry here; the
// check itself names no kind.
const ElementList elementLists[] = {
    {"shoppingBagData", "shopping bags", "ShoppingBagSpawner", Is<Elements::ShoppingBags::ShoppingBagSpawner>,
     [](const Records& r) { return r.ShoppingBagData().size(); }},
    {"trashData", "trash bins", "TrashSpawner", Is<Elements::Trashes::TrashSpawner>,
     [](const Records& r) { return r.TrashData().size(); }},
    {"girlData", "girls", "GirlSpawner", Is<Elements::Girls::GirlSpawner>,
     [](const Records& r) { return r.GirlData().size(); }},
};

// The spawners whose template must carry their element on its root.
struct SpawnerKind {
    // Asked about the probe of the component that names the template, while isElement is asked
    // about the probes on that template's root.
    bool (*isSpawner)(const Engine::Component*);
    bool (*isElement)(const Engine::Component*);
    const char* element; // as the line names it
};
// The first entry that matches a spawner decides, so a spawner class derived from another listed
// one would have to stand before it.
const SpawnerKind spawnerKinds[] = {
    {Is<Elements::ShoppingBags::ShoppingBagSpawner>, Is<Elements::ShoppingBags::ShoppingBagElement>, "shopping bag"},
    {Is<Elements::Trashes::TrashSpawner>, Is<Elements::Trashes::TrashElement>, "trash bin"},
    {Is<Elements::Girls::GirlSpawner>, Is<Elements::Girls::GirlElement>, "girl"},
    {Is<Elements::Platforms::SidePlatformSpawner>, Is<Elements::Platforms::SidePlatform>, "side platform"},
};

// Every component of the content's template and scene files as written, with its file and JSON path
// and a probe of its registered type (none for an unknown type, which is reported where it is read).
// Read from the files themselves, so that a template refused for a broken reference still counts.
void VisitWrittenComponents(
    Engine::ContentLibrary& library,
    const std::function<void(const std::string& file, const std::string& at, const Engine::Json& component,
                             const Engine::Component* probe)>& visit) {
    Engine::ContentErrors quiet; // broken files report themselves where they are read
    std::function<void(const std::string&, const Engine::Json&, const std::string&, int)> walk =
        [&](const std::string& file, const Engine::Json& object, const std::string& at, int depth) {
            // The depth limit bounds the recursion over nested children. A value that is not an
            // object is passed over, since the shape of the file is not judged here.
            if (!object.is_object() || depth > Engine::MaxJsonDepth) {
                return;
            }
            if (auto comps = object.find("components"); comps != object.end() && comps->is_array()) {
                for (size_t j = 0; j < comps->size(); ++j) {
                    const Engine::Json& c = (*comps)[j];
                    if (c.is_object() && c.contains("type") && c["type"].is_string()) {
                        // Only the type name is resolved through the registry. References to
                        // templates are not followed, so a component is visited in the file that
                        // writes it and not again where its template is placed.
                        const Engine::ContentType* type = library.Components().Find(c["type"].get<std::string>());
                        if (const Engine::Component* probe = type ? type->Probe() : nullptr) {
                            visit(file, at + "/components/" + std::to_string(j), c, probe);
                        }
                    }
                }
            }
            if (auto children = object.find("children"); children != object.end() && children->is_array()) {
                for (size_t i = 0; i < children->size(); ++i) {
                    walk(file, (*children)[i], at + "/children/" + std::to_string(i), depth + 1);
                }
            }
        };
    for (const std::string& key : library.KeysUnder("templates")) {
        const std::string file = "templates/" + key + ".json";
        Engine::Json json;
        if (Engine::ReadJsonFile(library.RootFolder() + "/" + file, file, quiet, json)) {
            // A template file is itself the root object, so its paths start empty, as in
            // "/components/1". In a scene the roots lie in a list, which gives
            // "/objects/2/children/0/components/1".
            walk(file, json, "", 0);
        }
    }
    for (const std::string& key : library.KeysUnder("scenes")) {
        const std::string file = "scenes/" + key + ".json";
        Engine::Json json;
        // The name is tested first, so the build list is not even read. The later tests rely on
        // the earlier ones: json has content only once the read succeeded.
        if (file == Engine::ContentLibrary::BuildListFile ||
            !Engine::ReadJsonFile(library.RootFolder() + "/" + file, file, quiet, json) || !json.is_object() ||
            !json.contains("objects") || !json["objects"].is_array()) {
            continue;
        }
        for (size_t i = 0; i < json["objects"].size(); ++i) {
            walk(file, json["objects"][i], "/objects/" + std::to_string(i), 0);
        }
    }
}

} // namespace

// First records which of the listed spawners exist anywhere in the content, then looks through the
// levels only for the kinds that have none. A missing spawner is no fault while no level lists its
// elements.
bool CheckElementListsHaveSpawners(Engine::ContentLibrary& library, Engine::ContentErrors& errors) {
    // The spawners the content has, and the file of the first (the level object that holds them).
    std::vector<bool> present(std::size(elementLists), false);
    std::string holder;
    VisitWrittenComponents(library, [&](const std::string& file, const std::string&, const Engine::Json&,
                                        const Engine::Component* probe) {
        // present runs parallel to elementLists: the same index k means the same kind in both.
        for (size_t k = 0; k < std::size(elementLists); ++k) {
            if (elementLists[k].isSpawner(probe)) {
                present[k] = true;
                holder = holder.empty() ? file : holder;
            }
        }
    });
    bool ok = true;
    for (size_t k = 0; k < std::size(elementLists); ++k) {
        if (present[k]) {
            continue;
        }
        // One line is written for each missing spawner, at the first level that needs it; further
        // levels are only counted. Three levels with trash bins and no TrashSpawner give a line at
        // the first, ending in "nor those of 2 more levels".
        std::string first, at;
        int others = 0;
        for (const std::string& key : library.KeysUnder("levels")) {
            Engine::ContentErrors quiet;
            const auto* level = dynamic_cast<const Levels::LevelData*>(library.LoadAsset("levels/" + key, quiet));
            for (size_t p = 0; level && p < level->PlatformData().size(); ++p) {
                if (elementLists[k].count(level->PlatformData()[p]) > 0) {
                    if (first.empty()) {
                        first = library.AssetFile("levels/" + key);
                        at = "/fields/platformData/" + std::to_string(p) + "/" + elementLists[k].list;
                    } else if (first != library.AssetFile("levels/" + key)) {
                        ++others;
                    }
                    // One platform is enough to show that the level needs the spawner. Going on
                    // would bring nothing new, as others counts levels and not platforms.
                    break;
                }
            }
        }
        if (first.empty()) {
            continue;
        }
        ok = false;
        errors.Add(first, at,
                   std::string("the content has no ") + elementLists[k].spawner + " to place the " +
                       elementLists[k].what + " listed here" +
                       (holder.empty() ? std::string() : " (the track's spawners are in " + holder + ")") +
                       (others ? ", nor those of " + std::to_string(others) + " more levels" : std::string()) +
                       ": they would never be placed");
    }
    return ok;
}

// Reads the spawner from the raw file but its element from the loaded template. The report thus
// points at the exact field, while the element is looked for on the root as it is after template
// references are resolved.
bool CheckSpawnerTemplates(Engine::ContentLibrary& library, Engine::ContentErrors& errors) {
    bool ok = true;
    Engine::ContentErrors quiet; // broken files report themselves where they are read
    VisitWrittenComponents(library, [&](const std::string& file, const std::string& at, const Engine::Json& c,
                                        const Engine::Component* probe) {
        const Engine::Json fields = c.value("fields", Engine::Json::object());
        // A spawner without a template, or with a value that is not a string, is left alone; this
        // check judges only templates that are named.
        if (!fields.is_object() || !fields.contains("elementTemplate") || !fields["elementTemplate"].is_string()) {
            return;
        }
        const std::string key = fields["elementTemplate"].get<std::string>();
        for (const SpawnerKind& kind : spawnerKinds) {
            if (!kind.isSpawner(probe)) {
                continue;
            }
            const Engine::ContentTemplate* element = library.LoadTemplate(key, quiet);
            if (!element) {
                return; // an unknown or broken template is reported where it is read
            }
            bool carries = false;
            // Components on children are not searched, as the spawner takes the element from the
            // root. For a root that is itself an instance, the effective recipe supplies the
            // components of the template behind it.
            for (const ComponentRecipe& r : Engine::EffectiveRecipe(element->Recipe()).components) {
                carries = carries || (r.type && r.type->Probe() && kind.isElement(r.type->Probe()));
            }
            if (!carries) {
                ok = false;
                errors.Add(file, at + "/fields/elementTemplate",
                           "'" + key + "' has no " + kind.element + " on its root object, where the " +
                               c["type"].get<std::string>() +
                               " takes its element from each instance: the level would stop at its first " +
                               kind.element);
            }
            // The spawner has been matched and judged, so the remaining kinds need no look. This
            // leaves the visitor for this component only; the walk goes on to the next.
            return;
        }
    });
    return ok;
}

} // namespace BrindleGames::GamePlay
