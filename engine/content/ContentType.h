// A class that content can make and fill by name: a component, a data asset, or a plain record
// nested in them. It holds the editor-set fields, each bound once to a member.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/ContentReader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;
class SceneObject;

// Finds objects of the file being instantiated by path ("Model/Head").
class ObjectResolver {
public:
    virtual ~ObjectResolver() = default;
    virtual SceneObject* FindObject(const std::string& path) const = 0;
};

class FieldBinding;

// A field value read and checked at load time, written into each new instance.
class BoundValue {
public:
    virtual ~BoundValue() = default;
    // owner points at the exact class the field belongs to.
    virtual void Apply(void* owner, const ObjectResolver& resolver) const = 0;
};

using ParsedFields = std::vector<std::shared_ptr<const BoundValue>>;

// One editor-set field: its name, a type name for messages, and how to read it.
class FieldBinding {
public:
    FieldBinding(std::string name, std::string typeName)
        : name(std::move(name)), typeName(std::move(typeName)) {}
    virtual ~FieldBinding() = default;

    const std::string& Name() const { return name; }
    const std::string& TypeName() const { return typeName; }
    bool IsRequired() const { return required; }
    void SetRequired(bool value) { required = value; }

    // Reads value at the reader's current path; reports problems and returns none on failure.
    virtual std::shared_ptr<const BoundValue> Parse(const Json& value, ContentReader& reader) const = 0;
    // Whether the field has rules its value must keep (bounds and the like).
    virtual bool HasChecks() const { return false; }
    // The field's rules applied to the value it has in owner (an instance of the class the field
    // belongs to): a field the file leaves out keeps its default, which must hold like any other.
    // Empty when it holds or cannot be told.
    virtual std::string CheckValueOf(const void* owner, ContentReader& reader) const {
        (void)owner;
        (void)reader;
        return {};
    }

private:
    std::string name;
    std::string typeName;
    bool required = false;
};

enum class ContentKind { Component, Asset, Record };

class ContentType {
public:
    ContentType(std::string name, ContentKind kind, std::type_index type)
        : name(std::move(name)), kind(kind), type(type) {}

    const std::string& Name() const { return name; }
    ContentKind Kind() const { return kind; }
    std::type_index Type() const { return type; }

    const std::vector<std::unique_ptr<FieldBinding>>& Fields() const { return fields; }
    const FieldBinding* FindField(std::string_view fieldName) const;
    FieldBinding& AddField(std::unique_ptr<FieldBinding> field);

    // Reads a "fields" object: unknown and missing required fields are errors. Fields left out keep
    // the value the class gives them, and that value must keep the field's rules too.
    bool ParseFields(const Json& object, ContentReader& reader, ParsedFields& out) const;
    static void ApplyFields(const ParsedFields& values, void* owner, const ObjectResolver& resolver);

    // A rule between fields, checked on a filled instance (owner points at the registered class):
    // empty when it holds, otherwise what is wrong. Records and assets only.
    std::function<std::string(const void* owner)> validate;

    // Components.
    std::function<std::unique_ptr<Component>()> createComponent;
    void* (*componentOwner)(Component*) = nullptr;
    uint8_t hooks = 0;
    // A spare instance, made on first use, to answer "is this type a T?" while a file is checked.
    const Component* Probe() const;

    // Assets.
    std::function<std::unique_ptr<Asset>()> createAsset;
    void* (*assetOwner)(Asset*) = nullptr;

    // Records.
    std::function<std::shared_ptr<void>()> createRecord;

    // An instance with the values the class gives every field (made on first use), for checking the
    // fields a file leaves out; none when the kind cannot make one.
    const void* Defaults() const;

private:
    std::string name;
    ContentKind kind;
    std::type_index type;
    std::vector<std::unique_ptr<FieldBinding>> fields;
    mutable std::unique_ptr<Component> _probe;
    mutable std::unique_ptr<Asset> _assetDefaults;
    mutable std::shared_ptr<void> _recordDefaults;
};

// Readable name of a C++ type, for messages.
std::string TypeDisplayName(const std::type_info& type);

} // namespace Engine
