#include "engine/core/TypeNameFormat.h"

#include <cstdlib>
#include <cxxabi.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace TypeNameFormatTests {

struct Plain {};
namespace Inner {
struct Nested {
    struct Deeper {};
};
enum class Choice { A };
template <class T, int N, bool B> struct Holder {};
} // namespace Inner
namespace {
struct Hidden {};
} // namespace
template <class A, class B> struct Pair {};

// What the compiler's own demangler makes of a name, written as the LLVM demangler (the web's)
// closes nested template lists.
std::string CompilerName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : "";
    for (std::string::size_type at; (at = name.find("> >")) != std::string::npos;) {
        name.replace(at, 3, ">>");
    }
    return name;
}

TEST(TypeNameFormat, ReadsMangledNamesOfTheFormsTheGameUses) {
    struct Case {
        const char* mangled;
        const char* readable;
    };
    const Case cases[] = {
        {"5Plain", "Plain"},
        {"N12BrindleGames4Save10SaveSystemE", "BrindleGames::Save::SaveSystem"},
        {"N12_GLOBAL__N_16HiddenE", "(anonymous namespace)::Hidden"},
        {"N6Engine12_GLOBAL__N_14PartE", "Engine::(anonymous namespace)::Part"},
        {"i", "int"},
        {"Pf", "float*"},
        {"N1A6HolderIiLi3ELb1EEE", "A::Holder<int, 3, true>"},
        {"N1A6HolderIiLin2ELb0EEE", "A::Holder<int, -2, false>"},
        // A back-reference to an earlier part of the name.
        {"4PairIN1A1BES1_E", "Pair<A::B, A::B>"},
        {"4PairIN1A1BENS0_1CEE", "Pair<A::B, A::C>"},
        // The web's standard library: its string, with the back-references into std::__2.
        {"NSt3__212basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEEE",
         "std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char>>"},
        {"NSt3__26vectorIfNS_9allocatorIfEEEE", "std::__2::vector<float, std::__2::allocator<float>>"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> readable = Engine::FormatMangledTypeName(c.mangled);
        ASSERT_TRUE(readable.has_value()) << c.mangled;
        EXPECT_EQ(*readable, c.readable) << c.mangled;
        EXPECT_EQ(*readable, CompilerName(c.mangled)) << c.mangled;
    }
}

TEST(TypeNameFormat, AgreesWithTheCompilerOnRealTypes) {
    const std::type_info* types[] = {
        &typeid(Plain),
        &typeid(Inner::Nested),
        &typeid(Inner::Nested::Deeper),
        &typeid(Inner::Choice),
        &typeid(Hidden),
        &typeid(Inner::Holder<Inner::Nested, 7, false>),
        &typeid(Pair<Inner::Nested, Inner::Nested::Deeper>),
        &typeid(Pair<Plain, Plain>),
        &typeid(Pair<Pair<int, Plain>, Inner::Nested>),
        &typeid(Plain*),
        &typeid(unsigned long long),
        // Field types named in content errors: templates over an enum value.
        &typeid(glm::vec3),
        &typeid(glm::vec2),
        &typeid(glm::quat),
        &typeid(Inner::Holder<Inner::Choice, -4, true>),
    };
    for (const std::type_info* type : types) {
        std::optional<std::string> readable = Engine::FormatMangledTypeName(type->name());
        ASSERT_TRUE(readable.has_value()) << type->name();
        EXPECT_EQ(*readable, CompilerName(type->name())) << type->name();
    }
}

// Whatever it cannot read is refused whole, never half read: the caller then shows the mangled name.
TEST(TypeNameFormat, RefusesWhatItCannotRead) {
    const char* cases[] = {
        "",
        "N3FooE3Bar",                                           // something after the name
        "N3Foo",                                                // no end
        "9Short",                                               // a length past the end
        "FvvE",                                                 // a function type
        "NSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE", // the std abbreviations
        "4PairIS3_S3_E",                                        // a back-reference to nothing
        "N1A6HolderILf3EEE",                                    // a float literal
    };
    for (const char* mangled : cases) {
        EXPECT_FALSE(Engine::FormatMangledTypeName(mangled).has_value()) << mangled;
    }
    EXPECT_FALSE(Engine::FormatMangledTypeName(nullptr).has_value());
}

} // namespace TypeNameFormatTests
