// How each kind of editor-set field is read from JSON and written into a member. A codec reads the
// value once at load time into a Parsed form and writes it into every instance; references to
// objects of the same file stay paths until the instance exists.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/ContentType.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Names of an enumeration's values as authored.
template <class E> using EnumNames = std::vector<std::pair<std::string, E>>;

namespace detail {
bool ReadNumber(const Json& value, ContentReader& reader, double& out);
// The codecs that call these readers return false on failure without adding a message of their
// own.
bool ReadInt(const Json& value, ContentReader& reader, int& out);
bool ReadFloats(const Json& value, ContentReader& reader, int count, float* out);
bool ReadColor(const Json& value, ContentReader& reader, Color& out);
// A true result covers null as well, so callers look at isNull before they use key.
bool ReadKey(const Json& value, ContentReader& reader, const char* what, std::string& key, bool& isNull);
// Returns nothing, so a caller can't learn here whether the path leads to an object.
void CheckObjectPath(ContentReader& reader, const std::string& path, std::string requirement,
                     std::function<bool(const ContentType&)> accepts);
// Finds no object: for checking a record before any object exists.
const ObjectResolver& NoObjects();
} // namespace detail

// Record types: plain structs registered with a registry's Record<T>(name).
template <class V, class = void> struct Codec {
    // This primary template takes whatever no specialization below matches, so an unsupported type
    // stops here with a readable message. Default construction is required because both Parse and
    // Apply start from V{}.
    static_assert(
        std::is_class_v<V> && std::is_default_constructible_v<V>,
        "unsupported field type: use int, float, double, bool, std::string, Vec2/3/4, Quat, Color, an "
        "enum, Ref<...>, const Template*, const SomeAsset*, std::vector of these or a registered record");
    struct Parsed {
        const ContentType* type = nullptr;
        ParsedFields fields;
    };
    static std::string TypeName() { return TypeDisplayName(typeid(V)); }
    bool Parse(const Json& value, ContentReader& reader, Parsed& out) const {
        // The record type is looked up while parsing, so it must be registered before any file
        // that uses it is read.
        out.type = reader.FindRecordType(typeid(V));
        if (!out.type) {
            reader.Error(TypeName() + " is not a registered record type");
            return false;
        }
        // A record inside a record comes back to this method through its field's binding, so
        // problems are reported at the full nested path.
        if (!out.type->ParseFields(value, reader, out.fields)) {
            return false;
        }
        if (out.type->validate) {
            // The rule between fields needs a filled record, so a temporary one is built just for
            // it. References to objects resolve to null in it, even where the file names one, so a
            // rule can't depend on them.
            V probe{};
            ContentType::ApplyFields(out.fields, &probe, detail::NoObjects());
            if (std::string problem = out.type->validate(&probe); !problem.empty()) {
                reader.Error(problem);
                return false;
            }
        }
        return true;
    }
    void Apply(const Parsed& p, V& dst, const ObjectResolver& resolver) const {
        // Filling starts from a fresh record, not from what dst holds. If the record's own default
        // is a = 1 and the owner's constructor set a = 5, a file that gives just b ends with a =
        // 1. The 5 survives only when the whole record field is left out, as then nothing is
        // applied.
        V value{};
        ContentType::ApplyFields(p.fields, &value, resolver);
        dst = std::move(value);
    }
};

// Values whose parsed form is the value itself.
template <class V> struct PlainCodec {
    using Parsed = V;
    // The parsed value is shared by all instances, so it is copied and never moved from.
    void Apply(const Parsed& p, V& dst, const ObjectResolver&) const { dst = p; }
};

template <> struct Codec<bool> : PlainCodec<bool> {
    static std::string TypeName() { return "bool"; }
    bool Parse(const Json& value, ContentReader& reader, bool& out) const {
        // No conversion is made: 0, 1 and "true" are refused.
        if (!value.is_boolean()) {
            reader.Expected("a bool", value);
            return false;
        }
        out = value.get<bool>();
        return true;
    }
};

template <> struct Codec<int> : PlainCodec<int> {
    static std::string TypeName() { return "int"; }
    bool Parse(const Json& value, ContentReader& reader, int& out) const {
        return detail::ReadInt(value, reader, out);
    }
};

template <> struct Codec<double> : PlainCodec<double> {
    static std::string TypeName() { return "double"; }
    bool Parse(const Json& value, ContentReader& reader, double& out) const {
        return detail::ReadNumber(value, reader, out);
    }
};

template <> struct Codec<float> : PlainCodec<float> {
    static std::string TypeName() { return "float"; }
    bool Parse(const Json& value, ContentReader& reader, float& out) const {
        double d = 0;
        if (!detail::ReadNumber(value, reader, d)) {
            return false;
        }
        // The range is tested on the double, before the cast, because converting a value outside
        // float's range is undefined. 1e39 is refused, as the largest float is about 3.4e38, while
        // 0.1 passes and is rounded to a nearby float.
        if (std::fabs(d) > std::numeric_limits<float>::max()) {
            reader.Error("expected a number that fits a float, got " + value.dump());
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
};

template <> struct Codec<std::string> : PlainCodec<std::string> {
    static std::string TypeName() { return "string"; }
    bool Parse(const Json& value, ContentReader& reader, std::string& out) const {
        if (!value.is_string()) {
            reader.Expected("a string", value);
            return false;
        }
        out = value.get<std::string>();
        return true;
    }
};

// Shared by the vector types: N is both the number of components read and the digit in the type
// name. Components are gathered in a local array first, so out is untouched when reading fails.
template <int N, class V> struct VectorCodec : PlainCodec<V> {
    static std::string TypeName() { return "Vec" + std::to_string(N); }
    bool Parse(const Json& value, ContentReader& reader, V& out) const {
        float f[N] = {};
        if (!detail::ReadFloats(value, reader, N, f)) {
            return false;
        }
        for (int i = 0; i < N; ++i) {
            out[i] = f[i];
        }
        return true;
    }
};
template <> struct Codec<Vec2> : VectorCodec<2, Vec2> {};
template <> struct Codec<Vec3> : VectorCodec<3, Vec3> {};
template <> struct Codec<Vec4> : VectorCodec<4, Vec4> {};

// Authored as Euler angles in degrees, [x, y, z].
template <> struct Codec<Quat> : PlainCodec<Quat> {
    static std::string TypeName() { return "rotation"; }
    bool Parse(const Json& value, ContentReader& reader, Quat& out) const {
        float f[3] = {};
        if (!detail::ReadFloats(value, reader, 3, f)) {
            return false;
        }
        // The conversion happens once at load; instances copy the finished quaternion.
        out = EulerToQuat({f[0], f[1], f[2]});
        return true;
    }
};

// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <> struct Codec<Color> : PlainCodec<Color> {
    static std::string TypeName() { return "Color"; }
    bool Parse(const Json& value, ContentReader& reader, Color& out) const {
        return detail::ReadColor(value, reader, out);
    }
};

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCodec<E> {
    // Must be filled before parsing: while it is empty, every string is refused. Two names may
    // stand for the same value; if one name is listed twice, the first entry wins.
    EnumNames<E> names;
    static std::string TypeName() { return TypeDisplayName(typeid(E)); }
    std::string NameList() const {
        std::string list;
        for (const auto& n : names) {
            list += (list.empty() ? "" : ", ") + n.first;
        }
        return list;
    }
    bool Parse(const Json& value, ContentReader& reader, E& out) const {
        if (!value.is_string()) {
            reader.Expected("the name of a " + TypeName() + " (one of " + NameList() + ")", value);
            return false;
        }
        const auto& s = value.get_ref<const std::string&>();
        for (const auto& n : names) {
            // The match is exact, including upper and lower case.
            if (n.first == s) {
                out = n.second;
                return true;
            }
        }
        reader.Error("expected one of " + NameList() + ", got '" + s + "'");
        return false;
    }
};

// A path of the same file, "" for the root of a template, "Root/Child" in a scene. null is none.
template <class T> struct Codec<Ref<T>> {
    struct Parsed {
        std::string path;
        // Kept apart from path because an empty path is a real one, the root of a template, and so
        // can't also mean "no reference".
        bool none = true;
    };
    static std::string TypeName() { return "reference to " + TypeDisplayName(typeid(T)); }
    bool Parse(const Json& value, ContentReader& reader, Parsed& out) const {
        if (value.is_null()) {
            // Leaves out as it came, so the caller must pass a fresh Parsed, whose none is already
            // true.
            return true;
        }
        if (!value.is_string()) {
            reader.Expected("an object path (a string) or null", value);
            return false;
        }
        out.path = value.get<std::string>();
        out.none = false;
        if constexpr (std::is_same_v<T, SceneObject>) {
            // True from here on means that the value has the right form, not that the object
            // exists. The target may stand later in the file, so the path is handed over for a
            // check once the file has been read.
            detail::CheckObjectPath(reader, out.path, {}, {});
        } else {
            detail::CheckObjectPath(
                reader, out.path, "component that is a " + TypeDisplayName(typeid(T)),
                [](const ContentType& type) { return dynamic_cast<const T*>(type.Probe()) != nullptr; });
        }
        return true;
    }
    void Apply(const Parsed& p, Ref<T>& dst, const ObjectResolver& resolver) const {
        if (p.none) {
            dst = nullptr;
            return;
        }
        // The lookup is made for each instance, so the same parsed path leads to a different
        // object in each one. A path that finds nothing, or an object without the wanted
        // component, gives a null reference.
        SceneObject* object = resolver.FindObject(p.path);
        if constexpr (std::is_same_v<T, SceneObject>) {
            dst = object;
        } else {
            dst = object ? object->GetComponent<T>() : nullptr;
        }
    }
};

template <> struct Codec<const Template*> : PlainCodec<const Template*> {
    static std::string TypeName() { return "template key"; }
    bool Parse(const Json& value, ContentReader& reader, const Template*& out) const {
        std::string key;
        bool isNull = false;
        if (!detail::ReadKey(value, reader, "a template key", key, isNull)) {
            return false;
        }
        out = isNull ? nullptr : reader.FindTemplate(key);
        // Null in the file and a failed lookup both leave out null; isNull tells the valid "none"
        // from the failure.
        return isNull || out != nullptr;
    }
};

// A must be a complete type where this is used, because the base class test can't be made on a
// forward declaration. Include the asset's header there.
template <class A>
struct Codec<const A*, std::enable_if_t<std::is_base_of_v<Asset, A>>> : PlainCodec<const A*> {
    static std::string TypeName() { return "key of a " + TypeDisplayName(typeid(A)); }
    bool Parse(const Json& value, ContentReader& reader, const A*& out) const {
        std::string key;
        bool isNull = false;
        if (!detail::ReadKey(value, reader, "an asset key", key, isNull)) {
            return false;
        }
        if (isNull) {
            out = nullptr;
            return true;
        }
        const Asset* asset = reader.FindAsset(key);
        if (!asset) {
            // Adds no message, since FindAsset has already reported the key.
            return false;
        }
        // The key is known to exist by now, but it may name an asset of another kind. Classes
        // derived from A pass.
        out = dynamic_cast<const A*>(asset);
        if (!out) {
            reader.Error("asset '" + key + "' is a " + asset->TypeName() + ", expected a " +
                         TypeDisplayName(typeid(A)));
            return false;
        }
        return true;
    }
};

template <class V> struct Codec<std::vector<V>> {
    using Element = Codec<V>;
    using Parsed = std::vector<typename Element::Parsed>;
    Element element;
    // When false, one bad entry fails the whole list. When true, a bad entry becomes an empty one
    // and the list still succeeds, which suits lists whose positions carry meaning.
    bool leaveBadEntriesEmpty = false;
    // A rule for each entry (by its index in the file), on top of what the element codec checks.
    std::function<std::string(size_t, const typename Element::Parsed&)> entryCheck;
    static std::string TypeName() { return "list of " + Element::TypeName(); }
    std::string EntryProblem(size_t index, const typename Element::Parsed& item) const {
        // Calling an empty std::function throws, so a list without a rule is answered here.
        return entryCheck ? entryCheck(index, item) : std::string();
    }
    bool Parse(const Json& value, ContentReader& reader, Parsed& out) const {
        if (!value.is_array()) {
            reader.Expected("an array", value);
            return false;
        }
        bool ok = true;
        out.clear();
        out.reserve(value.size());
        // Goes on after a bad entry in both modes, so one read reports them all.
        for (size_t i = 0; i < value.size(); ++i) {
            ContentReader::Scope s(reader, i);
            typename Element::Parsed item{};
            if (leaveBadEntriesEmpty) {
                // Null is refused even for elements that accept it elsewhere, such as references
                // and keys, because it would look the same as a slot emptied for a bad entry. This
                // stands outside the lenient scope, so it does fail the file.
                if (value[i].is_null()) {
                    reader.Error("expected an entry, got null (an empty slot here stands for a bad entry)");
                    ok = false;
                    continue;
                }
                ContentReader::Lenient lenient(reader);
                // Failed() also catches an element that reported a problem yet returned true. With
                // three entries and a bad second one, out still gets three items, the middle one
                // empty, and Parse returns true.
                if (!element.Parse(value[i], reader, item) || lenient.Failed()) {
                    // The failed parse may have filled part of item, so it is reset before being
                    // stored.
                    item = typename Element::Parsed{};
                    reader.Error("this entry is left empty, its place in the list kept (its problems are "
                                 "reported above)");
                } else if (std::string problem = EntryProblem(i, item); !problem.empty()) {
                    // The entry's own problem is the one line: what it is and what became of it.
                    item = typename Element::Parsed{};
                    reader.Error(problem + " (this entry is left empty, its place in the list kept)");
                }
                out.push_back(std::move(item));
            } else if (!element.Parse(value[i], reader, item)) {
                // Nothing is stored for this entry, so later items move down in out; the false
                // result tells the caller not to use it.
                ok = false;
            } else if (std::string problem = EntryProblem(i, item); !problem.empty()) {
                reader.Error(problem);
                ok = false;
            } else {
                out.push_back(std::move(item));
            }
        }
        return ok;
    }
    void Apply(const Parsed& p, std::vector<V>& dst, const ObjectResolver& resolver) const {
        // The file's list replaces whatever the constructor put there; it isn't appended.
        dst.clear();
        dst.reserve(p.size());
        for (const auto& item : p) {
            // Each element is built in a local because the codec needs a V& to write to, which
            // std::vector<bool> can't give for its elements. An entry left empty at load arrives
            // here as a default Parsed: a null reference, a null pointer, zero for a number, or a
            // record with its class defaults.
            V v{};
            element.Apply(item, v, resolver);
            dst.push_back(std::move(v));
        }
    }
};

} // namespace Engine
