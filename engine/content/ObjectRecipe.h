// A scene object as read from a scene or template file, checked and ready to be built any number
// of times without looking at the text again.
#pragma once

#include "engine/content/ContentType.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ContentTemplate;
class Engine;
class Transform;

struct ComponentRecipe {
    const ContentType* type = nullptr;
    bool enabled = true;
    ParsedFields fields;
};

struct ObjectRecipe {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{0.f};
    Quat rotation = IdentityQuat;
    Vec3 scale{1.f};
    // An instance of another template: its tree, with name, tag, active flag and the members of
    // the transform given here put over the template's.
    const ContentTemplate* instanceOf = nullptr;
    bool hasTag = false, hasActive = false, hasPosition = false, hasRotation = false, hasScale = false;
    std::vector<ComponentRecipe> components;
    std::vector<ObjectRecipe> children;
};

// Reads one object (and its children) at the reader's current path.
bool ParseObjectRecipe(const Json& json, ContentReader& reader, ObjectRecipe& out);

// The recipe reached by path below root ("" is root itself); looks into template instances.
const ObjectRecipe* FindRecipe(const ObjectRecipe& root, std::string_view path);
// The recipe that holds the components and children of this one (its template's, for instances).
const ObjectRecipe& EffectiveRecipe(const ObjectRecipe& recipe);

// Checks the object references collected by the reader against the file's roots; a scene's paths
// start with a root name, a template's are relative to its root.
void CheckObjectReferences(ContentReader& reader, const std::vector<const ObjectRecipe*>& roots, bool rootsByName);

// A component made while building, whose fields are written once the whole tree exists.
struct PendingFields {
    Component* component;
    const ComponentRecipe* recipe;
};

// Builds recipe into target (already created and placed, hooks not yet run). Instances of other
// templates are built in place and get their own references resolved. Never calls SetActive(true),
// so nothing wakes before the caller lets it.
void BuildObject(const ObjectRecipe& recipe, SceneObject& target, std::vector<PendingFields>& pending);
void ApplyPendingFields(const std::vector<PendingFields>& pending, const ObjectResolver& resolver);

// Resolves template paths: relative to one root.
class TreeResolver final : public ObjectResolver {
public:
    explicit TreeResolver(SceneObject& root) : root(root) {}
    SceneObject* FindObject(const std::string& path) const override;

private:
    SceneObject& root;
};

// Resolves scene paths: the first name is a root of the list.
class RootsResolver final : public ObjectResolver {
public:
    explicit RootsResolver(const std::vector<SceneObject*>& roots) : roots(roots) {}
    SceneObject* FindObject(const std::string& path) const override;

private:
    const std::vector<SceneObject*>& roots;
};

} // namespace Engine
