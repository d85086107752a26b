/*
 * Holds the fields of one registered class and moves their values in two stages. ParseFields turns
 * a JSON object into ready values at load, and ApplyFields later writes those values into an
 * instance without seeing JSON again. Between them sit the spare instances made on demand by Probe
 * and Defaults, which let left-out fields be checked against the values the class itself gives.
 * Fields must be added before a file is parsed, since unregistered names are refused.
 */
#include "engine/content/ContentType.h"

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/TypeNameFormat.h"

namespace Engine {

const FieldBinding* ContentType::FindField(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f->Name() == fieldName) {
            return f.get();
        }
    }
    return nullptr;
}

FieldBinding& ContentType::AddField(std::unique_ptr<FieldBinding> field) {
    if (FindField(field->Name())) {
        throw std::invalid_argument("Field '" + field->Name() + "' of '" + name + "' is registered twice");
    }
    // The binding lives behind a pointer, so the returned reference stays good when later
    // additions make the vector grow.
    fields.push_back(std::move(field));
    return *fields.back();
}

bool ContentType::ParseFields(const Json& object, ContentReader& reader, ParsedFields& out) const {
    if (!object.is_object()) {
        reader.Expected("an object of " + name + " fields", object);
        return false;
    }
    // A bad field doesn't stop the loop, so one read reports the problems of all fields.
    bool ok = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        ContentReader::Scope s(reader, it.key());
        const FieldBinding* field = FindField(it.key());
        if (!field) {
            std::string known;
            for (const auto& f : fields) {
                known += (known.empty() ? "" : ", ") + f->Name();
            }
            reader.Error("unknown field '" + it.key() + "' of " + name +
                         (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
            ok = false;
            continue;
        }
        if (auto value = field->Parse(it.value(), reader)) {
            out.push_back(std::move(value));
        } else {
            ok = false;
        }
    }
    for (const auto& f : fields) {
        if (object.contains(f->Name())) {
            continue;
        }
        if (f->IsRequired()) {
            reader.Error("missing required field '" + f->Name() + "' (" + f->TypeName() + ") of " + name);
            ok = false;
        } else if (f->HasChecks()) {
            const void* defaults = Defaults();
            // Without a spare instance the default can't be examined, and the field passes.
            if (std::string problem = defaults ? f->CheckValueOf(defaults, reader) : std::string(); !problem.empty()) {
                reader.Error("field '" + f->Name() + "' of " + name + " is left out, and its default does not hold: " +
                             problem);
                ok = false;
            }
        }
    }
    return ok;
}

void ContentType::ApplyFields(const ParsedFields& values, void* owner, const ObjectResolver& resolver) {
    // Json keeps object members sorted by name, so values are written in that order, not in the
    // order of registration or of the file.
    for (const auto& v : values) {
        v->Apply(owner, resolver);
    }
}

const void* ContentType::Defaults() const {
    switch (kind) {
    case ContentKind::Component:
        if (const Component* probe = Probe(); probe && componentOwner) {
            // Only read: the fields' rules take their values by const reference.
            return componentOwner(const_cast<Component*>(probe));
        }
        return nullptr;
    case ContentKind::Asset:
        if (!_assetDefaults && createAsset) {
            _assetDefaults = createAsset();
        }
        return _assetDefaults && assetOwner ? assetOwner(_assetDefaults.get()) : nullptr;
    case ContentKind::Record:
        if (!_recordDefaults && createRecord) {
            _recordDefaults = createRecord();
        }
        return _recordDefaults.get();
    }
    return nullptr;
}

const Component* ContentType::Probe() const {
    if (!_probe && createComponent) {
        _probe = createComponent();
    }
    return _probe.get();
}

std::string TypeDisplayName(const std::type_info& type) {
    std::string result = ReadableTypeName(type);
    // Strips a leading namespace of 8 characters: "Engine::Color" becomes "Color", while a
    // qualifier further inside the name stays.
    if (result.rfind("Engine::", 0) == 0) {
        result = result.substr(8);
    }
    return result;
}

} // namespace Engine
