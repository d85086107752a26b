/*
 * Turns the JSON of a scene object into a tree of recipes and builds live objects from it.
 * ParseObjectRecipe reads the tree first; CheckObjectReferences can run only afterwards, when each
 * path has a complete tree to be looked up in. BuildObject then creates objects and components and
 * lists the components whose fields are still unwritten, and ApplyPendingFields writes them
 * through a resolver. The pending entries point into the recipe, so it must stay alive and
 * unchanged until they are applied.
 */
#include "engine/content/ObjectRecipe.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentTemplate.h"
#include "engine/core/Engine.h"

namespace Engine {

namespace {

// A missing optional member counts as success and leaves out untouched, so callers put the default
// into out beforehand. A member that is present but not a string fails even when optional.
bool ReadString(const Json& json, const char* key, ContentReader& reader, std::string& out, bool required) {
    const Json* it = Member(json, key);
    if (!it) {
        if (required) {
            reader.Error(std::string("missing required member '") + key + "' (a string)");
        }
        return !required;
    }
    ContentReader::Scope s(reader, key);
    if (!it->is_string()) {
        reader.Expected("a string", *it);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// The has flags record which members the file gave, so that an instance overrides just those: with
// only "position" given, it keeps its template's rotation and scale.
bool ReadTransform(const Json& json, ContentReader& reader, ObjectRecipe& out) {
    ContentReader::Scope s(reader, "transform");
    if (!json.is_object()) {
        reader.Expected("an object with position, rotation and scale", json);
        return false;
    }
    bool ok = CheckKnownMembers(reader, json, {"position", "rotation", "scale"});
    if (const Json* it = Member(json, "position"); it) {
        ContentReader::Scope p(reader, "position");
        // The Parse call stands left of && here and in the functions below, so it runs even when
        // ok is already false and later problems are still reported.
        ok = Codec<Vec3>().Parse(*it, reader, out.position) && ok;
        out.hasPosition = true;
    }
    if (const Json* it = Member(json, "rotation"); it) {
        ContentReader::Scope p(reader, "rotation");
        ok = Codec<Quat>().Parse(*it, reader, out.rotation) && ok;
        out.hasRotation = true;
    }
    if (const Json* it = Member(json, "scale"); it) {
        ContentReader::Scope p(reader, "scale");
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (it->is_number()) {
            out.scale = Vec3(it->get<float>());
        } else {
            ok = Codec<Vec3>().Parse(*it, reader, out.scale) && ok;
        }
        out.hasScale = true;
    }
    return ok;
}

bool ReadComponent(const Json& json, ContentReader& reader, ComponentRecipe& out) {
    if (!json.is_object()) {
        reader.Expected("an object with type and fields", json);
        return false;
    }
    bool ok = CheckKnownMembers(reader, json, {"type", "enabled", "fields"});
    std::string typeName;
    if (!ReadString(json, "type", reader, typeName, true)) {
        return false;
    }
    // Component types come from the reader's library; without one, every type name is unknown.
    const ContentType* type = reader.Library() ? reader.Library()->Components().Find(typeName) : nullptr;
    if (!type) {
        ContentReader::Scope s(reader, "type");
        reader.Error("unknown component type '" + typeName + "'");
        return false;
    }
    // ParseObjectRecipe keeps only components for which this function returns true, so type is
    // never null in a stored recipe. CheckObjectReferences and BuildObject use it without a test.
    out.type = type;
    if (const Json* it = Member(json, "enabled"); it) {
        ContentReader::Scope s(reader, "enabled");
        ok = Codec<bool>().Parse(*it, reader, out.enabled) && ok;
    }
    if (const Json* it = Member(json, "fields"); it) {
        ContentReader::Scope s(reader, "fields");
        ok = type->ParseFields(*it, reader, out.fields) && ok;
    } else {
        // An absent "fields" is parsed as an empty object instead of being skipped, so that the
        // type can still object to a required field that was not given.
        ok = type->ParseFields(Json::object(), reader, out.fields) && ok;
    }
    return ok;
}

} // namespace

// On false, out may be partly filled, because reading goes on after most errors to report as many
// as possible. It is fit for building only on true.
bool ParseObjectRecipe(const Json& json, ContentReader& reader, ObjectRecipe& out) {
    if (!json.is_object()) {
        reader.Expected("an object", json);
        return false;
    }
    bool ok = true;
    std::string templateKey;
    // The mere presence of "template" makes this an instance. Components and children are then not
    // known members, because an instance takes both from its template.
    bool isInstance = json.contains("template");
    if (isInstance) {
        ok = CheckKnownMembers(reader, json, {"name", "tag", "active", "transform", "template"});
        if (!ReadString(json, "template", reader, templateKey, true)) {
            return false;
        }
        ContentReader::Scope s(reader, "template");
        const Template* t = reader.FindTemplate(templateKey);
        out.instanceOf = dynamic_cast<const ContentTemplate*>(t);
        // A template that is found but not ready is still being read, which means this object lies
        // inside it. If template A has a child that is an instance of A, building it would never
        // end, so the reference is refused here.
        if (t && (!out.instanceOf || !out.instanceOf->IsReady())) {
            reader.Error("template '" + templateKey + "' contains an instance of itself");
            out.instanceOf = nullptr;
        }
        if (!out.instanceOf) {
            return false;
        }
        // The template's name is put in first and stays if the file gives none: an instance of a
        // template named "Crate" is called "Crate" too. BuildObject can therefore set the name
        // without a flag.
        out.name = out.instanceOf->Recipe().name;
        ok = ReadString(json, "name", reader, out.name, false) && ok;
    } else {
        ok = CheckKnownMembers(reader, json, {"name", "tag", "active", "transform", "components", "children"});
        ok = ReadString(json, "name", reader, out.name, true) && ok;
    }
    if (json.contains("tag")) {
        out.hasTag = true;
        ok = ReadString(json, "tag", reader, out.tag, false) && ok;
    }
    if (const Json* it = Member(json, "active"); it) {
        ContentReader::Scope s(reader, "active");
        out.hasActive = true;
        ok = Codec<bool>().Parse(*it, reader, out.active) && ok;
    }
    if (const Json* it = Member(json, "transform"); it) {
        ok = ReadTransform(*it, reader, out) && ok;
    }
    if (const Json* it = Member(json, "components"); it) {
        ContentReader::Scope s(reader, "components");
        if (!it->is_array()) {
            reader.Expected("an array of components", *it);
            ok = false;
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                ContentReader::Scope e(reader, i);
                ComponentRecipe c;
                if (ReadComponent((*it)[i], reader, c)) {
                    out.components.push_back(std::move(c));
                } else {
                    ok = false;
                }
            }
        }
    }
    if (const Json* it = Member(json, "children"); it) {
        ContentReader::Scope s(reader, "children");
        if (!it->is_array()) {
            reader.Expected("an array of objects", *it);
            ok = false;
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                ContentReader::Scope e(reader, i);
                ObjectRecipe child;
                // A child that failed is still stored, so it keeps its place in the tree for path
                // lookups; the false result marks the whole recipe as unusable.
                ok = ParseObjectRecipe((*it)[i], reader, child) && ok;
                out.children.push_back(std::move(child));
            }
        }
    }
    return ok;
}

// Name, tag and transform must still be read from the recipe passed in, since an instance's
// overrides are there and not in the result.
const ObjectRecipe& EffectiveRecipe(const ObjectRecipe& recipe) {
    return recipe.instanceOf ? recipe.instanceOf->Recipe() : recipe;
}

// Takes one name off the path per round. For "Arm/Hand" it first looks for "Arm" with "Hand" left,
// then for "Hand" with nothing left, which ends the loop. The first child with a matching name
// decides: if a second "Arm" holds the "Hand", the result is null.
const ObjectRecipe* FindRecipe(const ObjectRecipe& root, std::string_view path) {
    const ObjectRecipe* node = &root;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const ObjectRecipe* next = nullptr;
        for (const ObjectRecipe& child : EffectiveRecipe(*node).children) {
            if (child.name == name) {
                next = &child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        node = next;
    }
    return node;
}

void CheckObjectReferences(ContentReader& reader, const std::vector<const ObjectRecipe*>& roots, bool rootsByName) {
    for (const ObjectReferenceCheck& ref : reader.ObjectReferences()) {
        const ObjectRecipe* found = nullptr;
        if (rootsByName) {
            std::string_view path = ref.objectPath;
            size_t slash = path.find('/');
            std::string_view first = path.substr(0, slash);
            for (const ObjectRecipe* r : roots) {
                if (r->name == first) {
                    // The test for npos is needed because npos + 1 wraps to 0, and the root's own
                    // name would then be searched for below the root. For "Player/Gun" the root is
                    // "Player" and FindRecipe gets "Gun".
                    found = slash == std::string_view::npos ? r : FindRecipe(*r, path.substr(slash + 1));
                    break;
                }
            }
        } else if (!roots.empty()) {
            found = FindRecipe(*roots.front(), ref.objectPath);
        }
        if (!found) {
            // By now the reader has left the place where the reference was written, so the error
            // is put at the stored JSON path.
            reader.ErrorAt(ref.jsonPath, "no object at path '" + ref.objectPath + "' in this file");
            continue;
        }
        if (ref.accepts) {
            bool ok = false;
            // One fitting component is enough. For an instance the template's components are
            // examined, as its own recipe lists none.
            for (const ComponentRecipe& c : EffectiveRecipe(*found).components) {
                ok = ok || ref.accepts(*c.type);
            }
            if (!ok) {
                reader.ErrorAt(ref.jsonPath, "the object at '" + ref.objectPath + "' has no " + ref.requirement);
            }
        }
    }
}

void BuildObject(const ObjectRecipe& recipe, SceneObject& target, std::vector<PendingFields>& pending) {
    Transform& t = target.GetTransform();
    if (recipe.instanceOf) {
        // An instance resolves its own paths against itself, as it would anywhere else.
        const ObjectRecipe& inner = recipe.instanceOf->Recipe();
        std::vector<PendingFields> own;
        // The template's tree is built completely before the overrides below, which would
        // otherwise be overwritten by the template's values. Its components go into a separate
        // list, so the caller's resolver, which may start from another root, never sees their
        // paths.
        BuildObject(inner, target, own);
        ApplyPendingFields(own, TreeResolver(target));
        target.SetName(recipe.name);
        if (recipe.hasTag) {
            target.SetTag(recipe.tag);
        }
        if (recipe.hasPosition) {
            t.SetLocalPosition(recipe.position);
        }
        if (recipe.hasRotation) {
            t.SetLocalRotation(recipe.rotation);
        }
        if (recipe.hasScale) {
            t.SetLocalScale(recipe.scale);
        }
        if (recipe.hasActive && !recipe.active) {
            target.SetActive(false);
        }
        return;
    }
    // No flags are needed for an ordinary object: whatever the file left out still has the
    // recipe's default, such as the tag "Untagged" or a scale of 1.
    target.SetName(recipe.name);
    target.SetTag(recipe.tag);
    t.SetLocalPosition(recipe.position);
    t.SetLocalRotation(recipe.rotation);
    t.SetLocalScale(recipe.scale);
    if (!recipe.active) {
        target.SetActive(false);
    }
    for (const ComponentRecipe& c : recipe.components) {
        std::unique_ptr<Component> component = c.type->createComponent();
        component->SetEnabled(c.enabled);
        Component& attached = target.Attach(std::move(component), c.type->hooks);
        // Fields wait because a reference may name an object that does not exist yet: a component
        // here can point to a child that is created only in the loop below.
        pending.push_back({&attached, &c});
    }
    for (const ObjectRecipe& child : recipe.children) {
        SceneObject& object = target.GetEngine().CreateObject(child.name, &t);
        BuildObject(child, object, pending);
    }
}

void ApplyPendingFields(const std::vector<PendingFields>& pending, const ObjectResolver& resolver) {
    for (const PendingFields& p : pending) {
        // Fields write through an untyped pointer that they cast straight to their owner class, so
        // componentOwner has to supply the address of that class and not just the Component
        // pointer.
        ContentType::ApplyFields(p.recipe->fields, p.recipe->type->componentOwner(p.component), resolver);
    }
}

SceneObject* TreeResolver::FindObject(const std::string& path) const {
    if (path.empty()) {
        return &root;
    }
    Transform* t = root.GetTransform().Find(path);
    return t ? &t->GetSceneObject() : nullptr;
}

// Picks the root by the first name, as CheckObjectReferences does for scenes, so both settle on
// the first of several roots with equal names. If the rest of the path is not found below it, the
// result is null and later roots are not tried.
SceneObject* RootsResolver::FindObject(const std::string& path) const {
    size_t slash = path.find('/');
    std::string_view first = std::string_view(path).substr(0, slash);
    for (SceneObject* r : roots) {
        if (r->Name() == first) {
            if (slash == std::string::npos) {
                return r;
            }
            Transform* t = r->GetTransform().Find(std::string_view(path).substr(slash + 1));
            return t ? &t->GetSceneObject() : nullptr;
        }
    }
    return nullptr;
}

} // namespace Engine
