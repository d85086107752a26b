/*
 * Scans the JSON files under a content root and reports pictures that are missing or not PNGs, and
 * gameplay templates that draw nothing or have no picture entry. The sprite pass gathers mentions
 * by walking each document with a table of type names and field paths, then tests one file per
 * distinct key. The template pass reads the list of containers and pictures first, then follows
 * template instances recursively, remembering each answer. Problems go into the caller's
 * ContentErrors while the checks carry on where they can, and each check returns false if it added
 * an error.
 */
#include "engine/content/VisibleContentCheck.h"

#include "engine/content/ContentReader.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace Engine {

// The table that drives Walk: a new kind of content that holds a sprite key needs a row here, or
// its keys go unchecked. It is built on the first call, and the returned reference stays valid
// afterwards.
const std::vector<SpriteField>& SpriteFields() {
    static const std::vector<SpriteField> fields = {
        {"Image", {"sprite"}},
        {"CurrencyData", {"icon"}},
        {"EmojiSpriteData", {"emojiDetails", "*", "emojiSprite"}},
    };
    return fields;
}

namespace {

// Returns false both for a file that can't be read and for one that isn't valid JSON, so callers
// can't tell the two apart.
bool ReadJsonFile(const fs::path& path, Json& out) {
    std::string text;
    std::string problem;
    if (TryReadFile(path, text, problem) != ReadResult::Ok) {
        return false;
    }
    // The last argument turns exceptions off: bad text gives a discarded value, which the next
    // line turns into false.
    out = Json::parse(text, nullptr, false);
    return !out.is_discarded();
}

// Escapes a key for use as one step of a JSON Pointer, where '/' separates steps. Going character
// by character keeps the '~' of a new "~1" from being escaped again: "a/b~c" becomes "a~1b~0c".
std::string Escape(const std::string& token) {
    std::string out;
    for (char c : token) {
        out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    }
    return out;
}

// Follows path from step at downwards, building the pointer as it goes. For EmojiSpriteData, the
// steps emojiDetails, *, emojiSprite give "/fields/emojiDetails/0/emojiSprite" for the first
// element. A step that doesn't fit the value ends that branch without an error.
void Collect(const Json& value, const std::vector<std::string>& path, size_t at, const std::string& pointer,
             const std::string& file, std::vector<SpriteMention>& out) {
    if (at == path.size()) {
        // An empty string counts as no sprite, so it isn't reported as a missing picture.
        if (value.is_string() && !value.get<std::string>().empty()) {
            out.push_back({value.get<std::string>(), file, pointer});
        }
        return;
    }
    if (path[at] == "*") {
        if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) {
                Collect(value[i], path, at + 1, pointer + "/" + std::to_string(i), file, out);
            }
        }
    } else if (value.is_object() && value.contains(path[at])) {
        Collect(value[path[at]], path, at + 1, pointer + "/" + Escape(path[at]), file, out);
    }
}

// Tests every object in the document, at whatever depth, for a "type" string beside "fields", so
// components of nested children are found without knowing the layout of scenes or templates.
void Walk(const Json& value, const std::string& pointer, const std::string& file,
          std::vector<SpriteMention>& out) {
    if (value.is_object()) {
        auto type = value.find("type");
        auto fields = value.find("fields");
        if (type != value.end() && type->is_string() && fields != value.end()) {
            for (const SpriteField& f : SpriteFields()) {
                if (f.type == type->get<std::string>()) {
                    Collect(*fields, f.path, 0, pointer + "/fields", file, out);
                }
            }
        }
        // The descent goes on after a match too, since children and nested values can hold typed
        // objects of their own.
        for (auto it = value.begin(); it != value.end(); ++it) {
            Walk(it.value(), pointer + "/" + Escape(it.key()), file, out);
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            Walk(value[i], pointer + "/" + std::to_string(i), file, out);
        }
    }
}

// A folder that doesn't exist gives an empty list, so a root without, say, scenes passes quietly.
std::vector<fs::path> JsonFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return files;
    }
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order; sorting keeps the order of errors, and which mention
    // of a sprite comes first, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The first bytes of every PNG file.
bool LooksLikePng(const fs::path& path) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Binary mode matters because the signature contains line-ending bytes that a text mode could
    // translate.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    unsigned char head[8] = {};
    const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    // A file shorter than eight bytes fails here. Nothing past the signature is examined, so a
    // truncated picture still passes.
    return read && std::equal(head, head + 8, signature);
}

} // namespace

// Keeps every mention, repeats included, in the order scenes, templates, assets. Files that can't
// be read or parsed are skipped without an error.
std::vector<SpriteMention> FindSpriteMentions(const std::string& root) {
    std::vector<SpriteMention> out;
    for (const char* folder : {"scenes", "templates", "assets"}) {
        for (const fs::path& file : JsonFilesUnder(fs::path(root) / folder)) {
            Json json;
            if (ReadJsonFile(file, json)) {
                Walk(json, "", fs::relative(file, root).generic_string(), out);
            }
        }
    }
    return out;
}

bool CheckSprites(const std::string& root, ContentErrors& errors) {
    bool ok = true;
    std::set<std::string> seen;
    for (const SpriteMention& m : FindSpriteMentions(root)) {
        // insert reports false for a key already seen, so a sprite used in many places gives at
        // most one error, placed at its first mention.
        if (!seen.insert(m.key).second) {
            continue;
        }
        const fs::path picture = fs::path(root) / "sprites" / (m.key + ".png");
        std::error_code ec;
        if (!fs::is_regular_file(picture, ec)) {
            errors.Add(m.file, m.path,
                       "sprite '" + m.key + "' has no picture: sprites/" + m.key + ".png is missing");
            ok = false;
        } else if (!LooksLikePng(picture)) {
            errors.Add(m.file, m.path, "sprite '" + m.key + "': sprites/" + m.key + ".png is not a PNG file");
            ok = false;
        }
    }
    return ok;
}

bool CheckTextures(const std::string& root, ContentErrors& errors) {
    bool ok = true;
    for (const fs::path& file : JsonFilesUnder(fs::path(root) / "assets")) {
        Json json;
        // The is_object test has to come before value(), which throws on anything but an object.
        if (!ReadJsonFile(file, json) || !json.is_object() || json.value("type", Json()) != "Material") {
            continue;
        }
        const Json fields = json.value("fields", Json::object());
        if (!fields.is_object() || !fields.contains("texture") || !fields["texture"].is_string()) {
            continue;
        }
        const std::string texture = fields["texture"].get<std::string>();
        if (texture.empty()) {
            continue;
        }
        const std::string name = fs::relative(file, root).generic_string();
        std::error_code ec;
        // Unlike a sprite key, the texture is a path from root with its extension included, so
        // nothing is added to it.
        if (!fs::is_regular_file(fs::path(root) / texture, ec)) {
            errors.Add(name, "/fields/texture", "texture '" + texture + "' is missing");
            ok = false;
        } else if (!LooksLikePng(fs::path(root) / texture)) {
            errors.Add(name, "/fields/texture", "texture '" + texture + "' is not a PNG file");
            ok = false;
        }
    }
    return ok;
}

namespace {

// Answers whether a template draws, for one root. The memo lets both passes over the gameplay
// templates and the pictures list share results, so each file is read once while nothing on disk
// is expected to change.
struct TemplateDrawCheck {
    std::string root;
    std::map<std::string, bool> memo;
    std::set<std::string> visiting;

    // The message in CheckVisibleTemplates spells out these same four names, so the two must
    // change together.
    static bool IsDrawing(const std::string& type) {
        return type == "MeshRenderer" || type == "TextMesh" || type == "Image" || type == "Text";
    }

    // Looks at the instanced template, then the object's own components, then its children, and
    // stops at the first that draws. Active and enabled flags aren't read, so a disabled
    // MeshRenderer still counts.
    bool ObjectDraws(const Json& object) {
        if (!object.is_object()) {
            return false;
        }
        if (auto t = object.find("template");
            t != object.end() && t->is_string() && Draws(t->get<std::string>())) {
            return true;
        }
        if (auto comps = object.find("components"); comps != object.end() && comps->is_array()) {
            for (const Json& c : *comps) {
                if (c.is_object() && c.contains("type") && c["type"].is_string() &&
                    IsDrawing(c["type"].get<std::string>())) {
                    return true;
                }
            }
        }
        if (auto children = object.find("children"); children != object.end() && children->is_array()) {
            for (const Json& child : *children) {
                if (ObjectDraws(child)) {
                    return true;
                }
            }
        }
        return false;
    }

    bool Draws(const std::string& key) {
        if (auto it = memo.find(key); it != memo.end()) {
            return it->second;
        }
        // A key already in visiting means templates instance each other in a loop; answering false
        // here ends the recursion.
        if (!visiting.insert(key).second) {
            return false;
        }
        Json json;
        // A template that is missing or isn't valid JSON counts as drawing nothing.
        bool draws = ReadJsonFile(fs::path(root) / "templates" / (key + ".json"), json) && ObjectDraws(json);
        visiting.erase(key);
        return memo[key] = draws;
    }
};

} // namespace

bool CheckVisibleTemplates(const std::string& root, ContentErrors& errors) {
    const std::string listFile = "look/Visible.json";
    Json list = Json::object();
    // The list file may be absent: list then stays an empty object, with no containers and no
    // pictures, so each gameplay template has to draw and each one that does is reported as
    // lacking a picture.
    if (fs::exists(fs::path(root) / listFile) && !ReadJsonFile(fs::path(root) / listFile, list)) {
        errors.Add(listFile, "", "not valid JSON");
        return false;
    }
    bool ok = true;
    std::set<std::string> containers;
    if (auto c = list.find("containers"); c != list.end()) {
        if (!c->is_object()) {
            errors.Add(listFile, "/containers", "expected an object of template keys and reasons");
            return false;
        }
        for (auto it = c->begin(); it != c->end(); ++it) {
            containers.insert(it.key());
            // A container entry must name an existing template, which catches entries left behind
            // after a rename or removal.
            if (!fs::exists(fs::path(root) / "templates" / (it.key() + ".json"))) {
                errors.Add(listFile, "/containers/" + Escape(it.key()), "no template '" + it.key() + "'");
                ok = false;
            }
        }
    }
    TemplateDrawCheck check{root, {}, {}};
    const fs::path gameplay = fs::path(root) / "templates" / "gameplay";
    for (const fs::path& file : JsonFilesUnder(gameplay)) {
        std::string key = fs::relative(file, fs::path(root) / "templates").generic_string();
        // Drops the five characters of ".json", which JsonFilesUnder guarantees:
        // "gameplay/ShoppingBag.json" becomes "gameplay/ShoppingBag", the form used by the list
        // and by template instances.
        key = key.substr(0, key.size() - 5);
        if (!containers.count(key) && !check.Draws(key)) {
            errors.Add(
                "templates/" + key + ".json", "",
                "gameplay template '" + key +
                    "' is seen in play but draws nothing: no MeshRenderer, TextMesh, Image or Text in its "
                    "tree (list it under \"containers\" in " +
                    listFile + " if it only holds other objects)");
            ok = false;
        }
    }
    std::set<std::string> pictured;
    if (auto pictures = list.find("pictures"); pictures != list.end() && pictures->is_array()) {
        for (size_t i = 0; i < pictures->size(); ++i) {
            const Json& p = (*pictures)[i];
            const std::string at = "/pictures/" + std::to_string(i);
            // A picture of a template, or of a sprite the game draws without one (the flying coins).
            const bool ofSprite = p.is_object() && p.contains("sprite");
            const char* subject = ofSprite ? "sprite" : "template";
            // The is_object test comes first so that the lookups after it run only on objects. The
            // colour is only required to be a string; its format isn't checked.
            if (!p.is_object() || !p.contains(subject) || !p[subject].is_string() || !p.contains("colour") ||
                !p["colour"].is_string()) {
                errors.Add(listFile, at,
                           "expected { \"template\": key, \"colour\": \"#RRGGBB\" } or { \"sprite\": key, "
                           "\"colour\": \"#RRGGBB\" }");
                ok = false;
            } else if (ofSprite) {
                const std::string key = p["sprite"].get<std::string>();
                if (!fs::is_regular_file(fs::path(root) / "sprites" / (key + ".png"))) {
                    errors.Add(listFile, at + "/sprite", "no sprite '" + key + "' (sprites/" + key + ".png)");
                    ok = false;
                }
            } else {
                const std::string key = p["template"].get<std::string>();
                pictured.insert(key);
                if (!check.Draws(key)) {
                    errors.Add(listFile, at + "/template", "template '" + key + "' is missing or draws nothing");
                    ok = false;
                }
            }
        }
    }
    // Every gameplay template that draws has its picture, which the picture tests look at.
    for (const fs::path& file : JsonFilesUnder(gameplay)) {
        std::string key = fs::relative(file, fs::path(root) / "templates").generic_string();
        key = key.substr(0, key.size() - 5);
        // Templates that draw nothing were already reported by the first pass, so asking Draws
        // again keeps them from getting a second error here.
        if (!containers.count(key) && !pictured.count(key) && check.Draws(key)) {
            errors.Add(listFile, "/pictures",
                       "gameplay template '" + key + "' is drawn in play and has no picture here: add { \"template\": \"" +
                           key + "\", \"colour\": \"#RRGGBB\" } with the colour it shows most");
            ok = false;
        }
    }
    return ok;
}

bool CheckVisibleContent(const std::string& root, ContentErrors& errors) {
    // Each result is stored before they are combined; chaining the calls with && would skip the
    // later checks after the first failure and hide their errors.
    bool sprites = CheckSprites(root, errors);
    bool textures = CheckTextures(root, errors);
    bool templates = CheckVisibleTemplates(root, errors);
    return sprites && textures && templates;
}

} // namespace Engine
