/*
 * Turns a mangled type name into readable text, with the compiler's demangler where there is one
 * and otherwise with a small recursive reader. The reader moves one position through the text:
 * Type looks at the next character and hands over to Nested, TemplateArgs or SourceName, which
 * call back into Type for inner types. All of them share the list of names read so far, because
 * later parts of a mangled name refer back to earlier ones by number. Each form has to add its
 * names in the order the mangling counts them, or those references give wrong names. A form that
 * isn't known yields nothing, and this passes up to the caller.
 */
#include "engine/core/TypeNameFormat.h"

#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#if !defined(__EMSCRIPTEN__) && (defined(__GNUG__) || defined(__clang__))
#define BAGDASH_COMPILER_DEMANGLER 1
#include <cxxabi.h>
#endif

namespace Engine {

namespace {

// Reads a single name: the position and the substitutions carry over from call to call, so each
// name needs a new reader. The text is only viewed and must outlive the reader.
class MangledTypeReader {
public:
    explicit MangledTypeReader(std::string_view text) : in(text) {}

    std::optional<std::string> Whole() {
        std::optional<std::string> name = Type();
        // Characters left over mean that the name has a form the reader doesn't know, so the part
        // already read is dropped too.
        if (!name || at != in.size()) {
            return std::nullopt;
        }
        return name;
    }

private:
    // Steps past c only when it is next; otherwise the position stays, so callers can try one form
    // after another.
    bool Next(char c) {
        if (at < in.size() && in[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // The end of the text reads as '\0', which matches none of the characters the callers look
    // for.
    char Peek() const { return at < in.size() ? in[at] : '\0'; }

    // Built-in types are not added to the substitutions, as the mangling doesn't number them.
    std::optional<std::string> Builtin(char c) {
        switch (c) {
        case 'v':
            return "void";
        case 'b':
            return "bool";
        case 'c':
            return "char";
        case 'a':
            return "signed char";
        case 'h':
            return "unsigned char";
        case 's':
            return "short";
        case 't':
            return "unsigned short";
        case 'i':
            return "int";
        case 'j':
            return "unsigned int";
        case 'l':
            return "long";
        case 'm':
            return "unsigned long";
        case 'x':
            return "long long";
        case 'y':
            return "unsigned long long";
        case 'f':
            return "float";
        case 'd':
            return "double";
        case 'e':
            return "long double";
        default:
            return std::nullopt;
        }
    }

    // A decimal length and then that many characters: "4Save" gives "Save".
    std::optional<std::string> SourceName() {
        std::size_t length = 0;
        const std::size_t start = at;
        while (at < in.size() && in[at] >= '0' && in[at] <= '9') {
            length = length * 10 + static_cast<std::size_t>(in[at] - '0');
            ++at;
            // Stopping here keeps a long run of digits from overflowing length, and the sum in the
            // check below as well.
            if (length > in.size()) {
                return std::nullopt;
            }
        }
        if (at == start || length == 0 || at + length > in.size()) {
            return std::nullopt;
        }
        std::string_view name = in.substr(at, length);
        at += length;
        // Compilers name the anonymous namespace with this prefix and a suffix, such as
        // "_GLOBAL__N_1".
        if (name.substr(0, 10) == "_GLOBAL__N") {
            return "(anonymous namespace)";
        }
        return std::string(name);
    }

    // "S_" is the first name added, "S0_" the second and "S1_" the third. The number is in base 36
    // with digits 0-9 and A-Z, so "SA_" is index 11 and "S10_" is 1 * 36 + 0 + 1 = 37. Lowercase
    // abbreviations such as "Sa" are not read and yield nothing.
    std::optional<std::string> Substitution() {
        // After the 'S'.
        if (Next('_')) {
            return Substituted(0);
        }
        std::size_t index = 0;
        bool any = false;
        while (at < in.size() && in[at] != '_') {
            const char c = in[at++];
            std::size_t digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<std::size_t>(c - '0');
            } else if (c >= 'A' && c <= 'Z') {
                digit = static_cast<std::size_t>(c - 'A') + 10;
            } else {
                return std::nullopt;
            }
            index = index * 36 + digit;
            any = true;
        }
        if (!any || !Next('_')) {
            return std::nullopt;
        }
        return Substituted(index + 1);
    }
    std::optional<std::string> Substituted(std::size_t index) const {
        if (index >= substitutions.size()) {
            return std::nullopt;
        }
        return substitutions[index];
    }

    std::optional<std::string> TemplateArgs() {
        // After the 'I'.
        std::string out = "<";
        bool first = true;
        while (!Next('E')) {
            if (at >= in.size()) {
                return std::nullopt;
            }
            // A literal is a value and adds no entry of its own, though the type of an enum
            // literal does.
            std::optional<std::string> arg = Peek() == 'L' ? Literal() : Type();
            if (!arg) {
                return std::nullopt;
            }
            if (!first) {
                out += ", ";
            }
            out += *arg;
            first = false;
        }
        out += '>';
        return out;
    }

    // An int, a bool or an enum value as a template argument ("3", "true", "(glm::qualifier)0").
    std::optional<std::string> Literal() {
        Next('L');
        const char kind = Peek();
        std::string enumType;
        if (kind == 'i' || kind == 'b') {
            // Built-in kinds are one letter. An enum's type is a full name, which Type reads and
            // adds to the substitutions.
            ++at;
        } else if (kind == 'N' || (kind >= '0' && kind <= '9')) {
            std::optional<std::string> type = Type();
            if (!type) {
                return std::nullopt;
            }
            enumType = *type;
        } else {
            return std::nullopt;
        }
        std::string digits;
        // The mangling writes a minus sign as 'n': "Lin3E" is -3.
        if (Next('n')) {
            digits = "-";
        }
        while (at < in.size() && in[at] >= '0' && in[at] <= '9') {
            digits += in[at++];
        }
        if (!Next('E') || digits.empty() || digits == "-") {
            return std::nullopt;
        }
        if (kind == 'b') {
            if (digits == "0") {
                return "false";
            }
            if (digits == "1") {
                return "true";
            }
            return std::nullopt;
        }
        if (kind == 'i') {
            return digits;
        }
        return "(" + enumType + ")" + digits;
    }

    // A prefix component after std:: or inside N...E: a source name, possibly with template args.
    std::optional<std::string> Nested() {
        // After the 'N'.
        std::string name;
        bool started = false;
        while (!Next('E')) {
            if (at >= in.size()) {
                return std::nullopt;
            }
            if (Next('I')) {
                if (!started) {
                    return std::nullopt;
                }
                // The arguments are read before the name with its arguments is added, since the
                // mangling numbers their types first.
                std::optional<std::string> args = TemplateArgs();
                if (!args) {
                    return std::nullopt;
                }
                name += *args;
            } else if (!started && Peek() == 'S') {
                // A substitution or "St" for std can only open the name. Further on, an 'S' goes
                // to SourceName and fails.
                ++at;
                std::optional<std::string> part =
                    Next('t') ? std::optional<std::string>("std") : Substitution();
                if (!part) {
                    return std::nullopt;
                }
                name = *part;
                started = true;
                continue; // a substitution is not added again
            } else {
                std::optional<std::string> part = SourceName();
                if (!part) {
                    return std::nullopt;
                }
                name = started ? name + "::" + *part : *part;
                started = true;
            }
            // Every prefix gets an entry: "N6Engine4TimeE" adds "Engine" and then "Engine::Time".
            // A template adds its name once without and once with its arguments.
            substitutions.push_back(name);
        }
        if (!started) {
            return std::nullopt;
        }
        // The whole name was added with its last component.
        return name;
    }

    std::optional<std::string> Type() {
        if (at >= in.size()) {
            return std::nullopt;
        }
        const char c = in[at];
        // Tried first because a built-in type is a single lowercase letter, which no other form
        // read here starts with.
        if (std::optional<std::string> builtin = Builtin(c)) {
            ++at;
            return builtin;
        }
        if (c == 'P' || c == 'R' || c == 'O') {
            ++at;
            // The inner type adds its entries before the pointer or reference: "PP3Foo" adds Foo,
            // Foo* and Foo** in that order.
            std::optional<std::string> pointee = Type();
            if (!pointee) {
                return std::nullopt;
            }
            std::string out = *pointee + (c == 'P' ? "*" : c == 'R' ? "&" : "&&");
            substitutions.push_back(out);
            return out;
        }
        if (c == 'N') {
            ++at;
            return Nested();
        }
        std::string name;
        if (c == 'S') {
            ++at;
            if (Next('t')) {
                std::optional<std::string> part = SourceName();
                if (!part) {
                    return std::nullopt;
                }
                name = "std::" + *part;
                substitutions.push_back(name);
            } else {
                std::optional<std::string> sub = Substitution();
                if (!sub) {
                    return std::nullopt;
                }
                name = *sub;
                // A substitution on its own is already in the list. Followed by 'I' it names a
                // template, and the arguments below make a new entry.
                if (Peek() != 'I') {
                    return name;
                }
            }
        } else {
            std::optional<std::string> part = SourceName();
            if (!part) {
                return std::nullopt;
            }
            name = *part;
            substitutions.push_back(name);
        }
        // "3BoxI3FooE" adds Box above, Foo while the arguments are read, and Box<Foo> last.
        if (Next('I')) {
            std::optional<std::string> args = TemplateArgs();
            if (!args) {
                return std::nullopt;
            }
            name += *args;
            substitutions.push_back(name);
        }
        return name;
    }

    std::string_view in;
    std::size_t at = 0;
    std::vector<std::string> substitutions;
};

} // namespace

std::optional<std::string> FormatMangledTypeName(const char* mangled) {
    if (!mangled) {
        return std::nullopt;
    }
    return MangledTypeReader(mangled).Whole();
}

std::string ReadableTypeName(const std::type_info& type) {
#if BAGDASH_COMPILER_DEMANGLER
    int status = 0;
    // The demangler allocates the text with malloc, hence std::free as the deleter. The text is
    // copied into the returned string before it is freed.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled) {
        return demangled.get();
    }
#else
    if (std::optional<std::string> formatted = FormatMangledTypeName(type.name())) {
        return *formatted;
    }
#endif
    return type.name();
}

} // namespace Engine
