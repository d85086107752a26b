// The state of reading one content file: where in the JSON we are, where problems go, and the
// library that resolves template and asset keys met on the way.
#pragma once

#include "engine/content/ContentErrors.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

using Json = nlohmann::json;

class Asset;
class ContentLibrary;
class ContentType;
class Template;

// "a string", "a number", "an array"... for "expected X, got Y" messages.
const char* JsonKindName(const Json& value);

// The deepest nesting of arrays and objects a content file may have; deeper files are refused
// before they are parsed, so that nothing downstream recurses without a bound.
inline constexpr int MaxJsonDepth = 128;

// Parses text; on malformed JSON reports the line and column, and on a member given twice in one
// object its JSON path, and returns false.
bool ParseJsonText(const std::string& text, const std::string& file, ContentErrors& errors, Json& out);
// Reads and parses a whole file; a missing file is an error too.
bool ReadJsonFile(const std::string& fullPath, const std::string& file, ContentErrors& errors, Json& out);

// A reference to an object of the same file, checked once the whole file has been read.
struct ObjectReferenceCheck {
    std::string jsonPath;
    std::string objectPath;
    // Empty to accept any object; otherwise the name of what the object must carry, and a test of
    // one of its component types.
    std::string requirement;
    std::function<bool(const ContentType& componentType)> accepts;
};

class ContentReader {
public:
    ContentReader(std::string file, ContentErrors& errors, ContentLibrary* library = nullptr);

    const std::string& File() const { return file; }
    const std::string& Path() const { return path; }
    ContentLibrary* Library() const { return library; }
    bool Failed() const { return errorCount > 0; }

    // Reports at the current path.
    void Error(std::string message);
    void ErrorAt(const std::string& jsonPath, std::string message);
    // "expected <what>, got <kind of value>"
    void Expected(std::string_view what, const Json& got);
    // Counts a failure whose cause was reported elsewhere (in the file it comes from).
    void Fail() { ++errorCount; }
    // Problems reported from here on do not fail the file (they are still reported): for entries a
    // list can do without, such as one broken level of the catalogue.
    class Lenient {
    public:
        explicit Lenient(ContentReader& reader) : reader(reader), errorCount(reader.errorCount) {}
        ~Lenient() { reader.errorCount = errorCount; }
        Lenient(const Lenient&) = delete;
        Lenient& operator=(const Lenient&) = delete;
        // True when something was reported inside the scope.
        bool Failed() const { return reader.errorCount > errorCount; }

    private:
        ContentReader& reader;
        int errorCount;
    };

    // Enters a member or element for the scope's lifetime.
    class Scope {
    public:
        Scope(ContentReader& reader, std::string_view key);
        Scope(ContentReader& reader, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ContentReader& reader;
        size_t previousLength;
    };

    // Key lookups; each reports what is missing or of the wrong type. A key whose file does not exist
    // is reported here; a file that exists but has problems reports them itself, once, and the
    // lookup only fails. Without a library, keys are reported as unresolvable.
    const Template* FindTemplate(const std::string& key);
    const Asset* FindAsset(const std::string& key);
    const ContentType* FindRecordType(std::type_index type);

    void AddObjectReference(ObjectReferenceCheck check) { references.push_back(std::move(check)); }
    std::vector<ObjectReferenceCheck>& ObjectReferences() { return references; }

private:
    std::string file;
    std::string path;
    ContentErrors& errors;
    ContentLibrary* library;
    int errorCount = 0;
    std::vector<ObjectReferenceCheck> references;
};

// The member of an object, or none (also when json is not an object).
const Json* Member(const Json& json, const char* key);

// Reports every member of object that is not among the allowed names; false if there was one.
bool CheckKnownMembers(ContentReader& reader, const Json& object,
                       std::initializer_list<std::string_view> allowed);

} // namespace Engine
