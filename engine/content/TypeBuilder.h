// The registration API: Register<T>("Name").Field("speed", &T::speed).Range(0, 10).Field(...).
// Each Field binds a member once; checks added after it (Range, Required, Check) apply to it.
// Property binds a field written through a setter instead, for classes that must react when the
// value changes (layout, visuals): Property("pivot", &T::SetPivot) or, when the authored type is
// not the setter's, Property<Ref<Camera>>("camera", [](T& t, Ref<Camera> c) { t.SetCamera(c.Get()); }).
#pragma once

#include "engine/content/FieldCodecs.h"
#include "engine/core/Guard.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

template <class Owner, class V> class TypedField final : public FieldBinding {
public:
    using CodecType = Codec<V>;
    using Parsed = typename CodecType::Parsed;
    // Returns an empty string when the value is acceptable, otherwise what is wrong with it.
    using Check = std::function<std::string(const V&)>;
    // The same for rules that look at other content (through the library the reader reads for).
    using ContentCheck = std::function<std::string(const V&, ContentReader&)>;

    using Setter = std::function<void(Owner&, V)>;

    TypedField(std::string name, V Owner::*member, CodecType codec)
        : FieldBinding(std::move(name), CodecType::TypeName()), member(member), codec(std::move(codec)) {}
    TypedField(std::string name, Setter setter, CodecType codec)
        : FieldBinding(std::move(name), CodecType::TypeName()), setter(std::move(setter)),
          codec(std::move(codec)), guardName("the setter of field '" + Name() + "'") {}

    void AddCheck(Check check) {
        checks.push_back([check = std::move(check)](const V& v, ContentReader&) { return check(v); });
    }
    void AddCheck(ContentCheck check) { checks.push_back(std::move(check)); }
    void LeaveBadEntriesEmpty() { codec.leaveBadEntriesEmpty = true; }
    template <class EntryCheck> void SetEntryCheck(EntryCheck check) { codec.entryCheck = std::move(check); }

    std::shared_ptr<const BoundValue> Parse(const Json& value, ContentReader& reader) const override {
        Parsed parsed{};
        if (!codec.Parse(value, reader, parsed)) {
            return nullptr;
        }
        std::string problem;
        if constexpr (std::is_same_v<Parsed, V>) {
            problem = RunChecks(parsed, reader);
        } else if (!checks.empty()) {
            // Records (and lists of them) are checked as the value they make.
            V made{};
            codec.Apply(parsed, made, detail::NoObjects());
            problem = RunChecks(made, reader);
        }
        if (!problem.empty()) {
            reader.Error(problem);
            return nullptr;
        }
        return std::make_shared<Value>(*this, std::move(parsed));
    }

    bool HasChecks() const override { return member != nullptr && !checks.empty(); }
    std::string CheckValueOf(const void* owner, ContentReader& reader) const override {
        return member ? RunChecks(static_cast<const Owner*>(owner)->*member, reader) : std::string();
    }

private:
    std::string RunChecks(const V& value, ContentReader& reader) const {
        for (const auto& check : checks) {
            if (std::string problem = check(value, reader); !problem.empty()) {
                return problem;
            }
        }
        return {};
    }

    class Value final : public BoundValue {
    public:
        Value(const TypedField& field, Parsed parsed) : field(field), parsed(std::move(parsed)) {}
        void Apply(void* owner, const ObjectResolver& resolver) const override {
            Owner& target = *static_cast<Owner*>(owner);
            if (field.member) {
                field.codec.Apply(parsed, target.*field.member, resolver);
                return;
            }
            V value{};
            field.codec.Apply(parsed, value, resolver);
            // A setter is the class's own code: if it throws, the other fields still land.
            Guard(field.guardName.c_str(), [&] { field.setter(target, std::move(value)); });
        }

    private:
        const TypedField& field;
        Parsed parsed;
    };

    V Owner::*member = nullptr;
    Setter setter;
    CodecType codec;
    std::string guardName;
    std::vector<ContentCheck> checks;
};

namespace detail {
template <class M> struct EnumOf { using type = M; };
template <class M> struct EnumOf<std::vector<M>> { using type = M; };
template <class V> constexpr bool IsNumberOrNumbers = std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
template <class V> constexpr bool IsNumberOrNumbers<std::vector<V>> = IsNumberOrNumbers<V>;
// References to objects of the file: nothing to check before the objects exist.
template <class V> constexpr bool IsReference = false;
template <class V> constexpr bool IsReference<Ref<V>> = true;
template <class V> constexpr bool IsReference<std::vector<V>> = IsReference<V>;

// 5 rather than 5.0: bounds and values read as they were written.
std::string NumberText(double v);

template <class V> std::string CheckRange(const V& v, double lo, double hi) {
    if constexpr (std::is_arithmetic_v<V>) {
        double d = static_cast<double>(v);
        if (d < lo || d > hi) {
            return "expected a value from " + NumberText(lo) + " to " + NumberText(hi) + ", got " +
                   NumberText(d);
        }
        return {};
    } else {
        for (size_t i = 0; i < v.size(); ++i) {
            std::string problem = CheckRange(v[i], lo, hi);
            if (!problem.empty()) {
                return "element " + std::to_string(i) + ": " + problem;
            }
        }
        return {};
    }
}
} // namespace detail

template <class T, class V> class FieldBuilder;

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(ContentType& type) : type(&type) {}

    // Binds member (of T or a base of T) to the authored field name.
    template <class M, class C> FieldBuilder<T, M> Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered class");
        static_assert(!std::is_enum_v<typename detail::EnumOf<M>::type>,
                      "enum fields need their names: Field(name, &T::member, {{\"A\", E::A}, ...})");
        return Add<M>(std::move(name), static_cast<M T::*>(member), Codec<M>{});
    }
    // An enum (or a list of one) authored by the names given.
    template <class M, class C>
    FieldBuilder<T, M> Field(std::string name, M C::*member,
                             EnumNames<typename detail::EnumOf<M>::type> names) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered class");
        return Add<M>(std::move(name), static_cast<M T::*>(member), EnumCodec<M>(std::move(names)));
    }

    // A field of authored type V handed to setter (which runs inside the callback guard).
    template <class V> FieldBuilder<T, V> Property(std::string name, std::function<void(T&, V)> setter) {
        static_assert(!std::is_enum_v<typename detail::EnumOf<V>::type>,
                      "enum properties need their names: Property<E>(name, setter, {{\"A\", E::A}, ...})");
        return AddProperty<V>(std::move(name), std::move(setter), Codec<V>{});
    }
    template <class V>
    FieldBuilder<T, V> Property(std::string name, std::function<void(T&, V)> setter,
                                EnumNames<typename detail::EnumOf<V>::type> names) {
        return AddProperty<V>(std::move(name), std::move(setter), EnumCodec<V>(std::move(names)));
    }
    // A member setter (of T or a base of T) taking the authored type by value or const reference.
    template <class C, class A>
    FieldBuilder<T, std::decay_t<A>> Property(std::string name, void (C::*setter)(A)) {
        static_assert(std::is_base_of_v<C, T>, "the setter must belong to the registered class");
        return Property<std::decay_t<A>>(std::move(name), MemberSetter<std::decay_t<A>>(setter));
    }
    template <class C, class A>
    FieldBuilder<T, std::decay_t<A>>
    Property(std::string name, void (C::*setter)(A),
             EnumNames<typename detail::EnumOf<std::decay_t<A>>::type> names) {
        static_assert(std::is_base_of_v<C, T>, "the setter must belong to the registered class");
        return Property<std::decay_t<A>>(std::move(name), MemberSetter<std::decay_t<A>>(setter),
                                         std::move(names));
    }

    // A rule between several fields of a record or an asset, checked once all of them are read:
    // return what is wrong, or an empty string. Several rules are checked in the order given, and
    // the first that fails is reported.
    TypeBuilder& Validate(std::function<std::string(const T&)> rule) {
        type->validate = [earlier = std::move(type->validate), rule = std::move(rule)](const void* owner) {
            if (earlier) {
                if (std::string problem = earlier(owner); !problem.empty()) {
                    return problem;
                }
            }
            return rule(*static_cast<const T*>(owner));
        };
        return *this;
    }

    ContentType& Type() const { return *type; }

protected:
    template <class M> FieldBuilder<T, M> Add(std::string name, M T::*member, Codec<M> codec) {
        auto field = std::make_unique<TypedField<T, M>>(std::move(name), member, std::move(codec));
        auto& ref = *field;
        type->AddField(std::move(field));
        return FieldBuilder<T, M>(*type, ref);
    }
    template <class V>
    FieldBuilder<T, V> AddProperty(std::string name, std::function<void(T&, V)> setter, Codec<V> codec) {
        auto field = std::make_unique<TypedField<T, V>>(std::move(name), std::move(setter), std::move(codec));
        auto& ref = *field;
        type->AddField(std::move(field));
        return FieldBuilder<T, V>(*type, ref);
    }
    template <class V, class C, class A>
    static std::function<void(T&, V)> MemberSetter(void (C::*setter)(A)) {
        return [setter](T& owner, V value) { (owner.*setter)(std::move(value)); };
    }
    template <class M> static Codec<M> EnumCodec(EnumNames<typename detail::EnumOf<M>::type> names) {
        using E = typename detail::EnumOf<M>::type;
        static_assert(std::is_enum_v<E>, "only enum fields take a name table");
        Codec<M> codec;
        if constexpr (std::is_same_v<M, E>) {
            codec.names = std::move(names);
        } else {
            codec.element.names = std::move(names);
        }
        return codec;
    }

    ContentType* type;
};

template <class T, class V> class FieldBuilder : public TypeBuilder<T> {
public:
    FieldBuilder(ContentType& type, TypedField<T, V>& field) : TypeBuilder<T>(type), field(&field) {}

    // The file must give this field.
    FieldBuilder& Required() {
        field->SetRequired(true);
        return *this;
    }
    // Numbers (or each number of a list) must lie in [lo, hi].
    FieldBuilder& Range(double lo, double hi) {
        static_assert(detail::IsNumberOrNumbers<V>, "Range applies to number fields and lists of numbers");
        field->AddCheck(typename TypedField<T, V>::Check([lo, hi](const V& v) { return detail::CheckRange(v, lo, hi); }));
        return *this;
    }
    // A list whose entries may fail one by one: a bad entry is reported and its slot left empty (a
    // default value: none for a reference), and the rest of the list (and the file) still loads.
    // Every entry keeps its authored position, so an index into the list (a saved one, say) still
    // names the same entry. An authored null entry is refused, so an empty slot always means a bad
    // entry. Checks on the list see the empty slots.
    FieldBuilder& LeaveBadEntriesEmpty() {
        field->LeaveBadEntriesEmpty();
        return *this;
    }
    // A rule for each entry of a list, given its index in the file: an entry that breaks it is
    // reported at its own path and, with LeaveBadEntriesEmpty, left empty like an entry that did not load.
    template <class E = typename detail::EnumOf<V>::type>
    FieldBuilder& CheckEntries(std::function<std::string(size_t index, const std::type_identity_t<E>& entry)> check) {
        static_assert(std::is_same_v<V, std::vector<E>>, "CheckEntries applies to list fields");
        static_assert(std::is_same_v<typename Codec<E>::Parsed, E>,
                      "CheckEntries applies to lists of values (not references or records)");
        field->SetEntryCheck(std::move(check));
        return *this;
    }
    // Any other rule: return what is wrong, or an empty string.
    FieldBuilder& Check(std::function<std::string(const V&)> check) {
        static_assert(!detail::IsReference<V>, "Check applies to value fields (not references)");
        field->AddCheck(typename TypedField<T, V>::Check(std::move(check)));
        return *this;
    }
    // A rule that looks at other content through the library being read (other levels, templates,
    // the scene build list). It runs only when the file is read through a library.
    FieldBuilder& CheckInContent(std::function<std::string(const V&, ContentLibrary&)> check) {
        static_assert(!detail::IsReference<V>, "CheckInContent applies to value fields (not references)");
        field->AddCheck(typename TypedField<T, V>::ContentCheck(
            [check = std::move(check)](const V& v, ContentReader& reader) {
                return reader.Library() ? check(v, *reader.Library()) : std::string();
            }));
        return *this;
    }

private:
    TypedField<T, V>* field;
};

} // namespace Engine
