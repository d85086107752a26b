/*
 * Loads authored JSON below one root folder into templates, assets, scene recipes and a build
 * list, and hands them to an engine. A request by key or path looks in a map first, then reads the
 * file and parses it with a ContentReader that points back to this library. Fields that name
 * another template or asset can thus re-enter LoadTemplate or LoadAsset in the middle of a load,
 * which is why entries are listed early, depth is counted and refused objects are kept. AttachTo
 * installs the scene loader, through which BuildScene turns a recipe into objects.
 */
#include "engine/content/ContentLibrary.h"
#include "engine/content/VisibleContentCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

ContentLibrary::ContentLibrary(std::string rootFolder, const ComponentRegistry& c, const AssetRegistry& a)
    : root(std::move(rootFolder)), components(c), assets(a) {}

ContentLibrary::~ContentLibrary() = default;

const ContentType* ContentLibrary::FindRecordType(std::type_index type) const {
    if (const ContentType* t = components.FindRecord(type)) {
        return t;
    }
    return assets.FindRecord(type);
}

// Walks the key part by part, so that no part can step up to a parent folder. With "a//b" the
// first part is "a" and at becomes 2; the next slash is also found at 2, and the empty part
// between refuses the key.
bool ContentLibrary::CheckKey(const std::string& key, const std::string& file, ContentErrors& errors) const {
    // The last character is tested here because the loop cannot see a trailing slash: for "a/" at
    // becomes 2, which is the size, and the loop ends before an empty part is cut.
    bool ok = !key.empty() && key.front() != '/' && key.back() != '/' && key.find('\\') == std::string::npos;
    for (size_t at = 0; ok && at < key.size();) {
        size_t slash = key.find('/', at);
        std::string part = key.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        ok = !part.empty() && part != "." && part != "..";
        at = slash == std::string::npos ? key.size() : slash + 1;
    }
    if (!ok) {
        errors.Add(file, "", "'" + key + "' is not a valid key (names separated by '/', no '..')");
    }
    return ok;
}

// Each successful call needs one decrement, which the callers leave to a local Leave object made
// right after it, so that every later return gives the level back. A refused call adds nothing and
// must not be matched. Templates and assets share the counter: 32 open files are allowed, the 33rd
// is refused.
bool ContentLibrary::EnterReference(const std::string& file, ContentErrors& errors) {
    if (referenceDepth >= MaxReferenceDepth) {
        errors.Add(file, "",
                   "templates and assets refer to one another more than " +
                       std::to_string(MaxReferenceDepth) + " files deep");
        return false;
    }
    ++referenceDepth;
    return true;
}

namespace {
// Runs a file load and, when it fails, keeps the problems it reported under the key.
template <class T, class Load>
const T* RememberFailure(std::map<std::string, ContentErrors, std::less<>>& failures, const std::string& id,
                         ContentErrors& errors, Load load) {
    if (auto it = failures.find(id); it != failures.end()) {
        errors.Append(it->second);
        return nullptr;
    }
    ContentErrors own;
    const T* loaded = load(own);
    if (!loaded) {
        failures[id] = own;
    }
    // Appended after a success too, since a load may report problems and still return an object.
    // Those are not stored: a later request is served from the map and does not report them again.
    errors.Append(own);
    return loaded;
}
} // namespace

bool ContentLibrary::HasTemplateFile(const std::string& key) const {
    std::error_code ec;
    // Memory comes first so that a template given as JSON, with no file behind it, is found too.
    // The error_code overload makes a failed lookup count as absent instead of throwing.
    return templates.count(key) > 0 || fs::exists(FullPath("templates/" + key + ".json"), ec);
}

bool ContentLibrary::HasAssetFile(const std::string& key) const {
    std::error_code ec;
    return assetsByKey.count(key) > 0 || fs::exists(FullPath(AssetFile(key)), ec);
}

// --- Templates -------------------------------------------------------------------------------

const ContentTemplate* ContentLibrary::LoadTemplate(const std::string& key, ContentErrors& errors) {
    if (auto it = templates.find(key); it != templates.end()) {
        return it->second.get();
    }
    // The "template:" prefix keeps a template and an asset with the same key apart in the one
    // failures map.
    return RememberFailure<ContentTemplate>(failures, "template:" + key, errors, [&](ContentErrors& own) {
        std::string file = "templates/" + key + ".json";
        Json json;
        if (!CheckKey(key, file, own) || !ReadJsonFile(FullPath(file), file, own, json)) {
            return static_cast<const ContentTemplate*>(nullptr);
        }
        return LoadTemplateFromJson(key, json, own);
    });
}

// A reference back to this key, met while the recipe is being parsed, is answered by the first
// lookup with the half-read entry, so a cycle ends there instead of recursing. Such a template
// must be treated as unfinished until ready is set.
const ContentTemplate* ContentLibrary::LoadTemplateFromJson(const std::string& key, const Json& json,
                                                            ContentErrors& errors) {
    if (auto it = templates.find(key); it != templates.end()) {
        return it->second.get();
    }
    std::string file = "templates/" + key + ".json";
    if (!EnterReference(file, errors)) {
        return nullptr;
    }
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{referenceDepth};
    auto owned = std::make_unique<ContentTemplate>(key, file);
    ContentTemplate* t = owned.get();
    // Listed before it is read, so that fields of other templates may point back at it.
    templates.emplace(key, std::move(owned));
    ContentReader reader(file, errors, this);
    bool ok = ParseObjectRecipe(json, reader, t->recipe);
    if (ok) {
        CheckObjectReferences(reader, {&t->recipe}, false);
    }
    auto it = templates.find(key);
    if (!ok || reader.Failed()) {
        // The object is moved out before the erase, which would otherwise destroy it while a
        // template read in the meantime may hold its address.
        failedTemplates.push_back(std::move(it->second));
        templates.erase(it);
        return nullptr;
    }
    t->ready = true;
    return t;
}

// --- Assets ----------------------------------------------------------------------------------

std::string ContentLibrary::AssetFile(const std::string& key) const {
    // The level assets and the settings asset sit at the top of the content folder, where authors
    // look for them; every other asset lives under assets/.
    // A missing one is reported where it belongs, at the top.
    if (key == SettingsKey || key.rfind("levels/", 0) == 0) {
        // For "levels/Level1" the candidates are levels/Level1.json and assets/levels/Level1.json.
        // The second is chosen only when it exists and the first does not; with both or neither
        // the top one is returned.
        std::error_code ec;
        const std::string top = key + ".json";
        if (fs::exists(FullPath(top), ec) || !fs::exists(FullPath("assets/" + top), ec)) {
            return top;
        }
    }
    return "assets/" + key + ".json";
}

const Asset* ContentLibrary::LoadAsset(const std::string& key, ContentErrors& errors) {
    if (auto it = assetsByKey.find(key); it != assetsByKey.end()) {
        return it->second.get();
    }
    return RememberFailure<Asset>(failures, "asset:" + key, errors, [&](ContentErrors& own) {
        std::string file = AssetFile(key);
        Json json;
        if (!CheckKey(key, file, own) || !ReadJsonFile(FullPath(file), file, own, json)) {
            return static_cast<const Asset*>(nullptr);
        }
        return LoadAssetFromJson(key, json, own);
    });
}

// The type is found and an empty asset listed, then the fields are parsed into a separate list,
// and only when that went well are they applied and the asset validated. In a cycle from A to B to
// A, B gets the address of A before A's fields are applied, so B's validate must not depend on A's
// content.
const Asset* ContentLibrary::LoadAssetFromJson(const std::string& key, const Json& json,
                                               ContentErrors& errors) {
    if (auto it = assetsByKey.find(key); it != assetsByKey.end()) {
        return it->second.get();
    }
    std::string file = AssetFile(key);
    ContentReader reader(file, errors, this);
    if (!json.is_object()) {
        reader.Expected("an object with type and fields", json);
        return nullptr;
    }
    if (!EnterReference(file, errors)) {
        return nullptr;
    }
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{referenceDepth};
    bool ok = CheckKnownMembers(reader, json, {"type", "fields"});
    const Json* typeIt = Member(json, "type");
    if (!typeIt) {
        reader.Error("missing required member 'type' (a string)");
        return nullptr;
    }
    const ContentType* type = nullptr;
    {
        ContentReader::Scope s(reader, "type");
        if (!typeIt->is_string()) {
            reader.Expected("an asset type name (a string)", *typeIt);
            return nullptr;
        }
        type = assets.Find(typeIt->get_ref<const std::string&>());
        if (!type) {
            reader.Error("unknown asset type '" + typeIt->get<std::string>() + "'");
            return nullptr;
        }
    }
    std::unique_ptr<Asset> owned = type->createAsset();
    owned->key = key;
    owned->typeName = type->Name();
    Asset* asset = owned.get();
    // Listed before its fields are read, so that assets may refer to each other in a cycle.
    assetsByKey.emplace(key, std::move(owned));

    ParsedFields fields;
    static const Json noFields = Json::object();
    const Json* fieldsIt = Member(json, "fields");
    {
        ContentReader::Scope s(reader, "fields");
        // ParseFields stands before "&& ok" so that it runs even after an unknown member was
        // found, and one pass reports both. A missing "fields" counts as an empty object.
        ok = type->ParseFields(fieldsIt ? *fieldsIt : noFields, reader, fields) && ok;
    }
    auto it = assetsByKey.find(key);
    if (!ok || reader.Failed()) {
        failedAssets.push_back(std::move(it->second));
        assetsByKey.erase(it);
        return nullptr;
    }
    // Assets hold no object references; a resolver that finds nothing keeps that explicit.
    struct NoObjects final : ObjectResolver {
        SceneObject* FindObject(const std::string&) const override { return nullptr; }
    };
    if (!reader.ObjectReferences().empty()) {
        for (const auto& ref : reader.ObjectReferences()) {
            reader.ErrorAt(ref.jsonPath, "assets cannot refer to scene objects ('" + ref.objectPath + "')");
        }
        failedAssets.push_back(std::move(it->second));
        assetsByKey.erase(it);
        return nullptr;
    }
    ContentType::ApplyFields(fields, type->assetOwner(asset), NoObjects());
    // Rules between fields are checked on the finished asset; it is refused like any other problem.
    if (type->validate) {
        // validate returns the problem as text, and an empty string accepts the asset. A refused
        // one has to leave the map again, as it was listed before its fields were read.
        if (std::string problem = type->validate(type->assetOwner(asset)); !problem.empty()) {
            reader.ErrorAt("/fields", problem);
            failedAssets.push_back(std::move(it->second));
            assetsByKey.erase(it);
            return nullptr;
        }
    }
    return asset;
}

// --- Scenes ----------------------------------------------------------------------------------

const SceneRecipe* ContentLibrary::LoadSceneRecipe(const std::string& path, ContentErrors& errors) {
    if (auto it = scenes.find(path); it != scenes.end()) {
        return it->second.get();
    }
    Json json;
    // A scene that failed is not remembered, unlike a template or an asset, so the next request
    // reads its file again.
    if (!ReadJsonFile(FullPath(path), path, errors, json)) {
        return nullptr;
    }
    return LoadSceneRecipeFromJson(path, json, errors);
}

const SceneRecipe* ContentLibrary::LoadSceneRecipeFromJson(const std::string& path, const Json& json,
                                                           ContentErrors& errors) {
    if (auto it = scenes.find(path); it != scenes.end()) {
        return it->second.get();
    }
    ContentReader reader(path, errors, this);
    if (!json.is_object()) {
        reader.Expected("an object with a list of objects", json);
        return nullptr;
    }
    bool ok = CheckKnownMembers(reader, json, {"objects"});
    auto recipe = std::make_unique<SceneRecipe>();
    recipe->file = path;
    const Json* objects = Member(json, "objects");
    if (!objects) {
        reader.Error("missing required member 'objects' (an array of root objects)");
        return nullptr;
    }
    {
        ContentReader::Scope s(reader, "objects");
        if (!objects->is_array()) {
            reader.Expected("an array of root objects", *objects);
            return nullptr;
        }
        for (size_t i = 0; i < objects->size(); ++i) {
            ContentReader::Scope e(reader, i);
            ObjectRecipe r;
            // The parse stands first so that a bad root does not keep later ones from being
            // checked. The root is stored even when it failed; the whole recipe is dropped below.
            ok = ParseObjectRecipe((*objects)[i], reader, r) && ok;
            recipe->roots.push_back(std::move(r));
        }
    }
    if (!ok || reader.Failed()) {
        return nullptr;
    }
    // Pointers are taken once the vector is complete, because push_back may move its elements.
    std::vector<const ObjectRecipe*> roots;
    for (const auto& r : recipe->roots) {
        roots.push_back(&r);
    }
    CheckObjectReferences(reader, roots, true);
    if (reader.Failed()) {
        return nullptr;
    }
    return scenes.emplace(path, std::move(recipe)).first->second.get();
}

// Creates every root first and gathers fields in pending, then applies them with a resolver over
// all the roots, so that the order of the roots does not decide what a field can refer to. When
// the recipe fails to load, no object has been created yet.
bool ContentLibrary::BuildScene(Engine& engine, Scene& scene, ContentErrors& errors) {
    std::string path = scene.Path().empty() ? "scenes/" + scene.Name() + ".json" : scene.Path();
    const SceneRecipe* recipe = LoadSceneRecipe(path, errors);
    if (!recipe) {
        return false;
    }
    std::vector<SceneObject*> roots;
    std::vector<PendingFields> pending;
    for (const ObjectRecipe& r : recipe->roots) {
        SceneObject& object = engine.CreateObject(r.name, scene);
        roots.push_back(&object);
        BuildObject(r, object, pending);
    }
    ApplyPendingFields(pending, RootsResolver(roots));
    return true;
}

SceneManager::Loader ContentLibrary::SceneLoader() {
    return [this](Engine& engine, Scene& scene, std::string& error) {
        ContentErrors errors;
        bool ok = BuildScene(engine, scene, errors);
        errors.LogAll();
        sceneProblems.Append(errors);
        if (!ok) {
            // The cause first: the line of the file that has the problem, not the chain that led to it.
            error = errors.Empty() ? std::string("the scene could not be built") : errors[0].ToString();
            if (errors.Count() > 1) {
                error += " (and " + std::to_string(errors.Count() - 1) + " more problem(s), logged above)";
            }
        }
        return ok;
    };
}

// Goes on after a bad entry, so that one run reports the problems of the whole list. out,
// buildList and buildListTried are changed only on success; after a failure they keep what they
// held.
bool ContentLibrary::LoadBuildList(std::vector<SceneInfo>& out, ContentErrors& errors) {
    Json json;
    if (!ReadJsonFile(FullPath(BuildListFile), BuildListFile, errors, json)) {
        return false;
    }
    ContentReader reader(BuildListFile, errors, this);
    if (!json.is_object()) {
        reader.Expected("an object with a list of scenes", json);
        return false;
    }
    CheckKnownMembers(reader, json, {"scenes"});
    const Json* list = Member(json, "scenes");
    if (!list) {
        reader.Error("missing required member 'scenes' (an array of {name, path})");
        return false;
    }
    ContentReader::Scope s(reader, "scenes");
    if (!list->is_array()) {
        reader.Expected("an array of {name, path}", *list);
        return false;
    }
    std::vector<SceneInfo> result;
    for (size_t i = 0; i < list->size(); ++i) {
        ContentReader::Scope e(reader, i);
        const Json& item = (*list)[i];
        if (!item.is_object()) {
            reader.Expected("an object with name and path", item);
            continue;
        }
        CheckKnownMembers(reader, item, {"name", "path"});
        SceneInfo info;
        for (auto [member, target] : {std::pair{"name", &info.name}, std::pair{"path", &info.path}}) {
            const Json* it = Member(item, member);
            if (!it) {
                reader.Error(std::string("missing required member '") + member + "' (a string)");
            } else if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
                ContentReader::Scope m(reader, member);
                reader.Expected("a non-empty string", *it);
            } else {
                *target = it->get<std::string>();
            }
        }
        for (const SceneInfo& earlier : result) {
            // An entry whose name was missing or wrong has an empty name here and is reported
            // already; the test keeps two such entries from being called duplicates as well.
            if (!info.name.empty() && earlier.name == info.name) {
                reader.Error("scene '" + info.name + "' is listed twice");
            }
        }
        if (!info.path.empty()) {
            std::error_code ec;
            if (!fs::is_regular_file(FullPath(info.path), ec)) {
                ContentReader::Scope m(reader, "path");
                reader.Error("scene file '" + info.path + "' does not exist");
            }
        }
        result.push_back(std::move(info));
    }
    if (result.empty() && !reader.Failed()) {
        reader.Error("the build list names no scene (the first one is the scene the game boots)");
    }
    if (reader.Failed()) {
        return false;
    }
    // Copied first and moved second: the other way round the library would keep an emptied list.
    buildList = result;
    buildListTried = true;
    out = std::move(result);
    return true;
}

const std::vector<SceneInfo>* ContentLibrary::BuildList() {
    if (!buildListTried) {
        // Set before the attempt, so that a list that cannot be read is tried here once and not on
        // every call. A later successful LoadBuildList still fills buildList.
        buildListTried = true;
        ContentErrors quiet;
        std::vector<SceneInfo> scenes;
        LoadBuildList(scenes, quiet);
    }
    return buildList ? &*buildList : nullptr;
}

// The loader is installed first and stays installed when the build list fails, so false does not
// mean the engine is unchanged.
bool ContentLibrary::AttachTo(Engine& engine, ContentErrors& errors) {
    engine.Scenes().SetLoader(SceneLoader());
    std::vector<SceneInfo> build;
    if (!LoadBuildList(build, errors)) {
        return false;
    }
    engine.Scenes().SetBuildScenes(std::move(build));
    return true;
}

// The checks run in order and stop at the first that fails, so error holds the problems of that
// step alone. scene is changed only when it came in empty.
bool ContentLibrary::AttachToBoot(Engine& engine, std::string& scene, std::string& error) {
    ContentErrors errors;
    // A sprite without its picture would be drawn as a bare rectangle: refuse to start instead.
    if (!AttachTo(engine, errors) || !CheckSprites(root, errors) || !CheckTextures(root, errors)) {
        error = errors.ToString();
        return false;
    }
    if (scene.empty()) {
        // This is the scene manager's BuildScene, which takes an index into the list that AttachTo
        // has just set, not the method of this class.
        const SceneInfo* first = engine.Scenes().BuildScene(0);
        if (!first) {
            error = root + "/" + BuildListFile + ": the build list is empty";
            return false;
        }
        scene = first->name;
    }
    return true;
}

// --- Everything ------------------------------------------------------------------------------

namespace {
// Keys of the .json files below folder, sorted so that reports come out in a stable order.
std::vector<std::string> JsonKeysUnder(const std::string& folder) {
    std::vector<std::string> keys;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return keys;
    }
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            // generic_string writes '/' on every platform, as keys need. The 5 characters cut are
            // ".json": windows/MainMenu.json becomes windows/MainMenu.
            std::string relative = fs::relative(it->path(), folder, ec).generic_string();
            keys.push_back(relative.substr(0, relative.size() - 5));
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}
} // namespace

std::vector<std::string> ContentLibrary::KeysUnder(const std::string& folder) const {
    return JsonKeysUnder(FullPath(folder));
}

// Once the root is found, no failure stops the run: results are ignored and problems gather in
// errors. Comparing counts makes the answer about this call alone, so errors may already hold
// entries.
bool ContentLibrary::LoadAll(ContentErrors& errors) {
    int before = errors.Count();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        errors.Add(root, "", "the content folder does not exist");
        return false;
    }
    for (const std::string& key : KeysUnder("assets")) {
        LoadAsset(key, errors);
    }
    for (const std::string& key : KeysUnder("levels")) {
        // KeysUnder gives keys relative to its folder, so the prefix is put back: Level1 becomes
        // levels/Level1. A level kept under assets/levels was already requested under that same
        // key by the loop above.
        LoadAsset("levels/" + key, errors);
    }
    if (fs::exists(FullPath(std::string(SettingsKey) + ".json"), ec)) {
        LoadAsset(SettingsKey, errors);
    }
    for (const std::string& key : KeysUnder("templates")) {
        LoadTemplate(key, errors);
    }
    // The game cannot boot without the build list, so a missing one is a problem too.
    std::vector<SceneInfo> build;
    LoadBuildList(build, errors);
    for (const std::string& key : KeysUnder("scenes")) {
        std::string path = "scenes/" + key + ".json";
        // The build list lies among the scenes but has another shape, "scenes" in place of
        // "objects", and would be refused as a scene.
        if (path != BuildListFile) {
            LoadSceneRecipe(path, errors);
        }
    }
    return errors.Count() == before;
}

} // namespace Engine
