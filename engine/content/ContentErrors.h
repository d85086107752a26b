// The problems found while reading authored content, each naming the file, the JSON path and what
// was expected, so that one line is enough to find and fix it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Engine {

struct ContentError {
    std::string file;    // relative to the content root, e.g. "templates/Bag.json"
    std::string path;    // JSON pointer, e.g. "/objects/2/components/0/fields/speed"; "" for the file
    std::string message; // what was expected and what was found

    // "file: /json/path: message"
    std::string ToString() const;
};

// Text as it may go into a log line: bytes that are not UTF-8 become \xNN, control characters
// become \n, \t or \u00NN, so that a damaged file cannot garble a terminal or a JSON log.
std::string EscapeForLog(std::string_view text);

class ContentErrors {
public:
    // A problem already listed (the same file, path and message) is not listed again: a file that
    // several others refer to reports its problems once.
    void Add(std::string file, std::string path, std::string message);
    void Append(const ContentErrors& other);

    bool Empty() const { return items.empty(); }
    int Count() const { return static_cast<int>(items.size()); }
    const std::vector<ContentError>& Items() const { return items; }
    const ContentError& operator[](int index) const { return items[static_cast<size_t>(index)]; }
    // True when some message contains the fragment; for tests and tools.
    bool Contains(const std::string& fragment) const;

    // One error line per problem through Debug::LogError.
    void LogAll() const;
    // Every problem on its own line.
    std::string ToString() const;
    void Clear() {
        items.clear();
        seen.clear();
    }

private:
    std::vector<ContentError> items;
    std::unordered_set<std::string> seen;
};

} // namespace Engine
