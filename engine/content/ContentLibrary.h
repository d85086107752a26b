// The authored content under one folder: templates and assets by key, scene files and the scene
// build list, read with the component and asset registries given. Everything is read once and
// kept; the registries must outlive the library, and the library every engine that uses it.
//
//   ComponentRegistry components;  AssetRegistry assets;  RegisterAll(components, assets);
//   ContentLibrary content("content", components, assets);
//   ContentErrors errors;
//   if (!content.AttachTo(engine, errors)) errors.LogAll();
//   engine.Scenes().LoadScene("Boot");
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/ObjectRecipe.h"
#include "engine/core/Scene.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Engine;

// A scene file read and checked: its root objects in order.
struct SceneRecipe {
    std::string file;
    std::vector<ObjectRecipe> roots;
};

class ContentLibrary {
public:
    ContentLibrary(std::string rootFolder, const ComponentRegistry& components, const AssetRegistry& assets);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::string& RootFolder() const { return root; }
    const ComponentRegistry& Components() const { return components; }
    const AssetRegistry& Assets() const { return assets; }
    const ContentType* FindRecordType(std::type_index type) const;

    // Templates by key: the file templates/<key>.json, e.g. "windows/MainMenu". Returns none (with
    // the problems in errors) when the file is missing or has any problem: no half template.
    const ContentTemplate* LoadTemplate(const std::string& key, ContentErrors& errors);
    // The same from JSON already in memory (tools and tests); file names it in messages.
    const ContentTemplate* LoadTemplateFromJson(const std::string& key, const Json& json,
                                                ContentErrors& errors);

    // Assets by key: the file assets/<key>.json, { "type": "SomeType", "fields": { ... } }; level
    // assets ("levels/<name>") and the settings asset ("settings") sit at the top of the folder.
    const Asset* LoadAsset(const std::string& key, ContentErrors& errors);
    const Asset* LoadAssetFromJson(const std::string& key, const Json& json, ContentErrors& errors);
    template <class T> const T* LoadAsset(const std::string& key, ContentErrors& errors);

    // A scene file, by path relative to the root ("scenes/Boot.json"): { "objects": [ ... ] }.
    const SceneRecipe* LoadSceneRecipe(const std::string& path, ContentErrors& errors);
    const SceneRecipe* LoadSceneRecipeFromJson(const std::string& path, const Json& json,
                                               ContentErrors& errors);
    // Builds the scene's roots (no hook runs: the scene manager wakes them once all are there).
    bool BuildScene(Engine& engine, Scene& scene, ContentErrors& errors);
    // A loader for Engine::Scenes().SetLoader: logs every problem and refuses the scene on any that
    // the scene cannot do without (a catalogue entry left empty is logged, and the scene loads).
    SceneManager::Loader SceneLoader();
    // Every problem the scene loader met so far, refused scenes and entries left empty alike, for
    // tools that must fail on bad content even when the game played on.
    const ContentErrors& SceneProblems() const { return sceneProblems; }

    // True when the key names a template or asset already in memory or a file that exists.
    bool HasTemplateFile(const std::string& key) const;
    bool HasAssetFile(const std::string& key) const;

    // scenes/build.json: { "scenes": [ { "name": "Boot", "path": "scenes/Boot.json" }, ... ] }; it
    // must list at least one scene, and every scene file it names must exist.
    bool LoadBuildList(std::vector<SceneInfo>& out, ContentErrors& errors);
    // The build list as last read (read now, quietly, if it was not): for checks of the scenes
    // other files name. None when it cannot be read; its own problems are reported where it is.
    const std::vector<SceneInfo>* BuildList();
    // Keys of the .json files below a folder of the root ("levels" gives "Level1", ...), sorted.
    std::vector<std::string> KeysUnder(const std::string& folder) const;
    // Sets the engine's scene loader and build list.
    bool AttachTo(Engine& engine, ContentErrors& errors);
    // AttachTo for starting the game: an empty scene becomes the first of the build list. On
    // failure error holds every problem, one per line.
    bool AttachToBoot(Engine& engine, std::string& scene, std::string& error);

    // Reads every template, asset and scene file under the root, and the build list; for the
    // validator and start-up checks. Returns true when there was no problem at all.
    bool LoadAll(ContentErrors& errors);

    static constexpr const char* BuildListFile = "scenes/build.json";
    static constexpr const char* SettingsKey = "settings";
    // How many files deep templates and assets may refer to one another while one is read: each
    // reference reads the file it names before going on, so an endless chain must stop somewhere.
    static constexpr int MaxReferenceDepth = 32;
    // The file, relative to the root, that holds the asset with this key.
    std::string AssetFile(const std::string& key) const;

private:
    std::string FullPath(const std::string& relative) const { return root + "/" + relative; }
    bool CheckKey(const std::string& key, const std::string& file, ContentErrors& errors) const;
    // Counts the files being read inside one another; false (with the problem reported) past the bound.
    bool EnterReference(const std::string& file, ContentErrors& errors);

    std::string root;
    const ComponentRegistry& components;
    const AssetRegistry& assets;
    std::map<std::string, std::unique_ptr<ContentTemplate>, std::less<>> templates;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assetsByKey;
    std::map<std::string, bool, std::less<>> assetLoading;
    std::map<std::string, std::unique_ptr<SceneRecipe>, std::less<>> scenes;
    // Objects that failed to load, kept because something read meanwhile may point at them.
    std::vector<std::unique_ptr<ContentTemplate>> failedTemplates;
    std::vector<std::unique_ptr<Asset>> failedAssets;
    // The problems of every file that failed, by "template:<key>" or "asset:<key>": a file read once
    // and refused is not read again, and whoever asks for it gets the same problems.
    std::map<std::string, ContentErrors, std::less<>> failures;
    int referenceDepth = 0;
    ContentErrors sceneProblems;
    std::optional<std::vector<SceneInfo>> buildList;
    bool buildListTried = false;
};

template <class T> const T* ContentLibrary::LoadAsset(const std::string& key, ContentErrors& errors) {
    const Asset* a = LoadAsset(key, errors);
    const T* t = dynamic_cast<const T*>(a);
    if (a && !t) {
        errors.Add("assets/" + key + ".json", "/type",
                   "asset '" + key + "' is a " + a->TypeName() + ", expected a " +
                       TypeDisplayName(typeid(T)));
    }
    return t;
}

} // namespace Engine
