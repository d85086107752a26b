// Checks that what content means to show can be shown: every sprite key it names has its picture
// (sprites/<key>.png), and every gameplay template draws something. The second rule knows which
// gameplay templates are only containers from look/Visible.json:
//
//   { "containers": { "gameplay/LevelEnd": "why it draws nothing itself" },
//     "pictures": [ { "template": "gameplay/ShoppingBag", "colour": "#FF3D8B" }, ... ] }
//
// ("pictures" is read by the picture tests: the colour each template shows most when drawn alone.)
#pragma once

#include "engine/content/ContentErrors.h"

#include <string>
#include <vector>

namespace Engine {

// Where sprite keys live in content: a component or asset type and the path of the field inside
// its "fields" ("*" walks every element of an array).
struct SpriteField {
    std::string type;
    std::vector<std::string> path;
};
const std::vector<SpriteField>& SpriteFields();

// The sprite keys named anywhere under root (scenes, templates, assets), each with the file and
// JSON path of its first mention.
struct SpriteMention {
    std::string key;
    std::string file;
    std::string path;
};
std::vector<SpriteMention> FindSpriteMentions(const std::string& root);

// A missing or unreadable sprite picture is an error at the file that names the key.
bool CheckSprites(const std::string& root, ContentErrors& errors);
// The same for the texture of a Material asset (a PNG path under root).
bool CheckTextures(const std::string& root, ContentErrors& errors);
// A template under templates/gameplay/ with no MeshRenderer, TextMesh, Image or Text anywhere in
// its tree (following template instances) is an error unless look/Visible.json calls it a container.
// One that draws must have its entry in the pictures of look/Visible.json.
bool CheckVisibleTemplates(const std::string& root, ContentErrors& errors);
// Both of the above.
bool CheckVisibleContent(const std::string& root, ContentErrors& errors);

} // namespace Engine
