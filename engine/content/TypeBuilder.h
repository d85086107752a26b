// The registration API: Register<T>("Name").Field("speed", &T::speed).Range(0, 10).Field(...).
// Each Field binds a member once; checks added after it (Range, Required, Check) apply to it.
#pragma once

#include "engine/content/FieldCodecs.h"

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

    TypedField(std::string name, V Owner::*member, CodecType codec)
        : FieldBinding(std::move(name), CodecType::TypeName()), member(member), codec(std::move(codec)) {}

    void AddCheck(Check check) { checks.push_back(std::move(check)); }

    std::shared_ptr<const BoundValue> Parse(const Json& value, ContentReader& reader) const override {
        Parsed parsed{};
        if (!codec.Parse(value, reader, parsed)) {
            return nullptr;
        }
        if constexpr (std::is_same_v<Parsed, V>) {
            for (const auto& check : checks) {
                std::string problem = check(parsed);
                if (!problem.empty()) {
                    reader.Error(problem);
                    return nullptr;
                }
            }
        }
        return std::make_shared<Value>(*this, std::move(parsed));
    }

private:
    class Value final : public BoundValue {
    public:
        Value(const TypedField& field, Parsed parsed) : field(field), parsed(std::move(parsed)) {}
        void Apply(void* owner, const ObjectResolver& resolver) const override {
            field.codec.Apply(parsed, static_cast<Owner*>(owner)->*field.member, resolver);
        }

    private:
        const TypedField& field;
        Parsed parsed;
    };

    V Owner::*member;
    CodecType codec;
    std::vector<Check> checks;
};

namespace detail {
template <class M> struct EnumOf {
    using type = M;
};
template <class M> struct EnumOf<std::vector<M>> {
    using type = M;
};
template <class V> constexpr bool IsNumberOrNumbers =
    std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
template <class V> constexpr bool IsNumberOrNumbers<std::vector<V>> = IsNumberOrNumbers<V>;

// 5 rather than 5.0: bounds and values read as they were written.
std::string NumberText(double v);

template <class V> std::string CheckRange(const V& v, double lo, double hi) {
    if constexpr (std::is_arithmetic_v<V>) {
        double d = static_cast<double>(v);
        if (d < lo || d > hi) {
            return "expected a value from " + NumberText(lo) + " to " + NumberText(hi) + ", got " + NumberText(d);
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
    FieldBuilder<T, M> Field(std::string name, M C::*member, EnumNames<typename detail::EnumOf<M>::type> names) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered class");
        using E = typename detail::EnumOf<M>::type;
        static_assert(std::is_enum_v<E>, "only enum fields take a name table");
        Codec<M> codec;
        if constexpr (std::is_same_v<M, E>) {
            codec.names = std::move(names);
        } else {
            codec.element.names = std::move(names);
        }
        return Add<M>(std::move(name), static_cast<M T::*>(member), std::move(codec));
    }

    ContentType& Type() const { return *type; }

protected:
    template <class M> FieldBuilder<T, M> Add(std::string name, M T::*member, Codec<M> codec) {
        auto field = std::make_unique<TypedField<T, M>>(std::move(name), member, std::move(codec));
        auto& ref = *field;
        type->AddField(std::move(field));
        return FieldBuilder<T, M>(*type, ref);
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
        field->AddCheck([lo, hi](const V& v) { return detail::CheckRange(v, lo, hi); });
        return *this;
    }
    // Any other rule: return what is wrong, or an empty string.
    FieldBuilder& Check(std::function<std::string(const V&)> check) {
        static_assert(std::is_same_v<typename TypedField<T, V>::Parsed, V>,
                      "Check applies to value fields (not references)");
        field->AddCheck(std::move(check));
        return *this;
    }

private:
    TypedField<T, V>* field;
};

} // namespace Engine
