/*
 * Matches the members of a JSON object to the fields registered for a class, in two phases.
 * ParseFields checks the values once, at load time, and collects them; ApplyFields writes the
 * collected values into an instance, as often as needed, without the JSON. Fields have to be added
 * before parsing, since a member with no binding is an error.
 */
#include "engine/content/ContentType.h"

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

// The returned reference survives later additions, because the vector moves only the owning
// pointers.
FieldBinding& ContentType::AddField(std::unique_ptr<FieldBinding> field) {
    if (FindField(field->Name())) {
        throw std::invalid_argument("Field '" + field->Name() + "' of '" + name + "' is registered twice");
    }
    fields.push_back(std::move(field));
    return *fields.back();
}

// On failure out may already hold the fields that parsed, so use it only when this returns true.
bool ContentType::ParseFields(const Json& object, ContentReader& reader, ParsedFields& out) const {
    if (!object.is_object()) {
        reader.Expected("an object of " + name + " fields", object);
        return false;
    }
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
    // Only presence counts here: a required field whose value failed to parse is not reported as
    // missing too.
    for (const auto& f : fields) {
        if (f->IsRequired() && !object.contains(f->Name())) {
            reader.Error("missing required field '" + f->Name() + "' (" + f->TypeName() + ") of " + name);
            ok = false;
        }
    }
    return ok;
}

// Values from one ParseFields call are written in name order, the order Json keeps members in, not
// in order of registration.
void ContentType::ApplyFields(const ParsedFields& values, void* owner, const ObjectResolver& resolver) {
    for (const auto& v : values) {
        v->Apply(owner, resolver);
    }
}

const Component* ContentType::Probe() const {
    if (!_probe && createComponent) {
        _probe = createComponent();
    }
    return _probe.get();
}

std::string TypeDisplayName(const std::type_info& type) {
    std::string result = ReadableTypeName(type);
    if (result.rfind("Engine::", 0) == 0) {
        // Drops the 8 characters of a leading "Engine::"; the same text further inside the name
        // stays.
        result = result.substr(8);
    }
    return result;
}

} // namespace Engine
