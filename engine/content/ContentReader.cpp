/*
 * Turns JSON text into checked values and gives the loaders a reader that reports problems with
 * their file and JSON path. ReadJsonFile passes a file's text to ParseJsonText, which refuses deep
 * nesting and repeated members. A ContentReader then follows its caller through the value: Scope
 * objects grow and shrink its path, and Error reports at that path. FindTemplate and FindAsset go
 * back into the ContentLibrary, so one read can run inside another, and the inner problems are
 * passed outward.
 */
#include "engine/content/ContentReader.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/JsonNesting.h"
#include "engine/storage/AtomicFile.h"

#include <filesystem>
#include <functional>
#include <set>

namespace Engine {

// The names carry their article because Expected puts them into "expected X, got Y". Signed and
// unsigned integers read the same to an author.
const char* JsonKindName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a bool";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

namespace {

// nlohmann prefixes its messages with "[json.exception.parse_error.101] parse error at line 1,
// column 2: "; the reader says where itself, so only what follows the last ": " of that prefix is kept.
std::string LibraryMessage(const std::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0) {
        if (auto close = what.find("] "); close != std::string::npos) {
            what = what.substr(close + 2);
        }
        if (what.rfind("parse error", 0) == 0) {
            if (auto colon = what.find(": "); colon != std::string::npos) {
                what = what.substr(colon + 2);
            }
        }
    }
    return what;
}

std::pair<int, int> LineAndColumn(const std::string& text, size_t end) {
    end = std::min(end, text.size());
    int line = 1;
    int column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// "/" and "~" escaped as a JSON pointer writes them.
std::string PointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// Watches the parser for a member name given twice in one object, which it would otherwise take
// silently (the last one wins, and what the author wrote first is lost without a word).
class DuplicateMembers {
public:
    // Keeps one frame per open object or array. In [1, {"a": 1, "a": 2}] the value 1 moves the
    // array's next to 1, the object start takes the path "/1", and the second "a" is already in
    // keys, so found becomes "/1/a". Returning true lets the parser keep every value.
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start: {
            std::string path = stack.empty() ? std::string() : ChildPath();
            stack.push_back({event == Json::parse_event_t::object_start, std::move(path), {}, {}, 0});
            break;
        }
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            if (!stack.empty()) {
                stack.pop_back();
            }
            break;
        case Json::parse_event_t::key:
            if (!stack.empty() && parsed.is_string()) {
                Frame& top = stack.back();
                top.key = parsed.get<std::string>();
                if (!top.keys.insert(top.key).second && found.empty()) {
                    found = top.path + "/" + PointerToken(top.key);
                    name = top.key;
                }
            }
            break;
        case Json::parse_event_t::value:
            // Plain array elements are counted here and nested ones in ChildPath; both are needed
            // for the indexes in later paths to be right.
            if (!stack.empty() && !stack.back().isObject) {
                ++stack.back().next;
            }
            break;
        }
        return true;
    }

    // The JSON path of the first repeated member, or empty.
    std::string found;
    std::string name;

private:
    struct Frame {
        bool isObject;
        std::string path;
        std::set<std::string, std::less<>> keys;
        std::string key;
        size_t next;
    };
    std::string ChildPath() {
        Frame& top = stack.back();
        if (top.isObject) {
            return top.path + "/" + PointerToken(top.key);
        }
        return top.path + "/" + std::to_string(top.next++);
    }
    std::vector<Frame> stack;
};

} // namespace

bool ParseJsonText(const std::string& text, const std::string& file, ContentErrors& errors, Json& out) {
    // The parser itself copes with any depth, but everything after it (copies, comparisons, the
    // destructor, our own readers) recurses once per level: a few hundred thousand brackets would
    // overflow the stack. No authored file comes near this bound.
    if (size_t at = FindTooDeepNesting(text, MaxJsonDepth); at != std::string_view::npos) {
        auto [line, column] = LineAndColumn(text, at);
        errors.Add(file, "",
                   "arrays and objects nest deeper than " + std::to_string(MaxJsonDepth) +
                       " levels at line " + std::to_string(line) + ", column " + std::to_string(column));
        return false;
    }
    try {
        DuplicateMembers duplicates;
        // The parser takes its callback by value; std::ref makes it work on this very object, so
        // that found can be read afterwards.
        out = Json::parse(text, std::ref(duplicates));
        if (!duplicates.found.empty()) {
            errors.Add(file, duplicates.found,
                       "member '" + duplicates.name + "' is given twice in one object (only one of them could be used)");
            // out already holds the parsed value, so it is cleared to keep a refused text from
            // being used.
            out = Json();
            return false;
        }
        return true;
    } catch (const Json::parse_error& e) {
        // The parser counts bytes; people count lines and columns.
        auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        // e.byte counts from 1 and the offset from 0, so byte 5 became offset 4 above; a byte of 0
        // stays 0, as subtracting would wrap round.
        errors.Add(file, "",
                   "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                       ": " + LibraryMessage(e));
    } catch (const std::exception& e) {
        errors.Add(file, "", "malformed JSON: " + LibraryMessage(e));
    }
    return false;
}

bool ReadJsonFile(const std::string& fullPath, const std::string& file, ContentErrors& errors, Json& out) {
    std::error_code ec;
    const auto status = std::filesystem::status(fullPath, ec);
    if (!std::filesystem::exists(status)) {
        errors.Add(file, "", "the file does not exist (" + fullPath + ")");
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        errors.Add(file, "", "is not a file (" + fullPath + " is a folder or a device)");
        return false;
    }
    std::string text;
    std::string problem;
    if (TryReadFile(fullPath, text, problem) != ReadResult::Ok) {
        errors.Add(file, "", "the file cannot be read (" + fullPath + ")");
        return false;
    }
    return ParseJsonText(text, file, errors, out);
}

ContentReader::ContentReader(std::string f, ContentErrors& e, ContentLibrary* lib)
    : file(std::move(f)), errors(e), library(lib) {}

void ContentReader::Error(std::string message) {
    ErrorAt(path, std::move(message));
}

// Error and Expected end here too. errorCount covers this reader alone, whatever else the shared
// list holds. Callers give a path themselves when the Scope of that place has already closed, as
// for asset rules checked after the fields.
void ContentReader::ErrorAt(const std::string& jsonPath, std::string message) {
    ++errorCount;
    errors.Add(file, jsonPath, std::move(message));
}

void ContentReader::Expected(std::string_view what, const Json& got) {
    Error("expected " + std::string(what) + ", got " + JsonKindName(got));
}

ContentReader::Scope::Scope(ContentReader& r, std::string_view key)
    : reader(r), previousLength(r.path.size()) {
    reader.path += '/';
    // JSON pointer escaping, so that paths stay unambiguous.
    for (char c : key) {
        if (c == '~') {
            reader.path += "~0";
        } else if (c == '/') {
            reader.path += "~1";
        } else {
            reader.path += c;
        }
    }
}

ContentReader::Scope::Scope(ContentReader& r, size_t index) : reader(r), previousLength(r.path.size()) {
    reader.path += '/';
    reader.path += std::to_string(index);
}

// Cutting back to the saved length removes this scope's part: "/objects" has length 8, grows to
// "/objects/2" and returns to 8. Scopes must therefore end in the reverse order of their making,
// as local variables do.
ContentReader::Scope::~Scope() {
    reader.path.resize(previousLength);
}

// The existence test comes first so that a missing file is reported at the place that names it.
// Problems of the file itself are gathered in nested and passed on. When there are some, Fail()
// takes the place of a second message; when there are none, a message is added so that the failure
// is not silent.
const Template* ContentReader::FindTemplate(const std::string& key) {
    if (!library) {
        Error("template '" + key + "' cannot be resolved here (no content library)");
        return nullptr;
    }
    if (!library->HasTemplateFile(key)) {
        Error("there is no template '" + key + "' (no file templates/" + key + ".json)");
        return nullptr;
    }
    ContentErrors nested;
    const Template* t = library->LoadTemplate(key, nested);
    errors.Append(nested);
    if (!t) {
        if (nested.Empty()) {
            Error("template '" + key + "' could not be loaded");
        } else {
            Fail();
        }
    }
    return t;
}

// Takes the same steps as FindTemplate. In a cycle the asset returned may be listed but not yet
// filled, so its fields cannot be relied on here.
const Asset* ContentReader::FindAsset(const std::string& key) {
    if (!library) {
        Error("asset '" + key + "' cannot be resolved here (no content library)");
        return nullptr;
    }
    if (!library->HasAssetFile(key)) {
        Error("there is no asset '" + key + "' (no file " + library->AssetFile(key) + ")");
        return nullptr;
    }
    ContentErrors nested;
    const Asset* a = library->LoadAsset(key, nested);
    errors.Append(nested);
    if (!a) {
        if (nested.Empty()) {
            Error("asset '" + key + "' could not be loaded");
        } else {
            Fail();
        }
    }
    return a;
}

const ContentType* ContentReader::FindRecordType(std::type_index type) {
    return library ? library->FindRecordType(type) : nullptr;
}

// Null means absent or not an object; a member whose value is JSON null gives a real pointer. The
// pointer leads into json and must not outlive it.
const Json* Member(const Json& json, const char* key) {
    if (!json.is_object()) {
        return nullptr;
    }
    const auto& members = json.get_ref<const Json::object_t&>();
    auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}

// object must be a JSON object, since key() throws on array elements; the callers in the library
// test that first. The loop goes on after a find, so that each unknown member is reported at its
// own path.
bool CheckKnownMembers(ContentReader& reader, const Json& object,
                       std::initializer_list<std::string_view> allowed) {
    bool ok = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) {
            known = known || it.key() == a;
        }
        if (!known) {
            ContentReader::Scope s(reader, it.key());
            std::string list;
            for (std::string_view a : allowed) {
                list += (list.empty() ? "" : ", ") + std::string(a);
            }
            reader.Error("unknown member '" + it.key() + "' (expected one of: " + list + ")");
            ok = false;
        }
    }
    return ok;
}

} // namespace Engine
