/*
 * Loads typed preferences from one JSON file into a map, answers reads and changes from memory,
 * and saves the whole map on request. The constructor loads: the bytes stream through a handler
 * that accepts one flat object of ints, floats and strings, and its map is taken over only if the
 * whole parse succeeds. Real changes mark the store dirty, and Flush clears that mark only after
 * the writer succeeds. Two flags set while loading steer later saves: one forbids replacing the
 * file, the other demands that the damaged file be put aside first.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/storage/TextChecks.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace Engine {

namespace {

// Floats stay floats in the file, so 0.1f is written as 0.1 rather than as the double nearest it.
using PreferenceJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}
std::string QuotedKey(std::string_view key) {
    return "'" + MessageExcerpt(key) + "'";
}

// Reads the flat object the store writes, refusing anything else as the events stream in, so that
// neither deep nesting nor a huge file of the wrong shape gets built up first.
class PreferenceReader {
public:
    using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

    // The event names and signatures are the ones nlohmann's SAX interface asks for.
    bool null() { return WrongType("null"); }
    bool boolean(bool) { return WrongType("bool"); }
    // nlohmann's parser sends negative integers here and the others to number_unsigned, so each
    // needs its own range check. With a 32-bit int, -2147483648 passes and -2147483649 is refused.
    bool number_integer(std::int64_t value) {
        // The type error comes before the range error, because at depth 0 there is no key for
        // OutOfRange to name.
        if (depth == 0) {
            return WrongType("number");
        }
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return OutOfRange(std::to_string(value));
        }
        return Add(static_cast<int>(value));
    }
    bool number_unsigned(std::uint64_t value) {
        if (depth == 0) {
            return WrongType("number");
        }
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return OutOfRange(std::to_string(value));
        }
        return Add(static_cast<int>(value));
    }
    bool number_float(float value, const std::string& text) {
        if (depth == 0) {
            return WrongType("number");
        }
        // Integers too long for 64 bits reach here as floats; only a fraction or an exponent makes a float.
        if (text.find_first_of(".eE") == std::string::npos) {
            return OutOfRange(MessageExcerpt(text));
        }
        // A float with a whole value is saved with its fraction, 1.0f as 1.0, so it comes back
        // through here as a float and GetFloat still finds it.
        return Add(value);
    }
    bool string(std::string& value) { return depth == 0 ? WrongType("string") : Add(std::move(value)); }
    bool binary(PreferenceJson::binary_t&) { return WrongType("binary"); }
    // Only the outermost object is let in. In {"a": {}} the inner one finds depth at 1, so
    // WrongType blames the key a and not the top level.
    bool start_object(std::size_t) {
        if (depth++ == 0) {
            return true;
        }
        return WrongType("record");
    }
    // A repeated key is refused rather than letting one value win silently. The name waits in
    // currentKey for its value: Add consumes it, and the error messages quote it.
    bool key(std::string& name) {
        if (values.find(name) != values.end()) {
            return Fail("duplicate key " + QuotedKey(name));
        }
        currentKey = std::move(name);
        return true;
    }
    bool end_object() {
        --depth;
        return true;
    }
    bool start_array(std::size_t) { return WrongType("list"); }
    // Not reached while start_array refuses every list, but the SAX interface requires it.
    bool end_array() { return true; }
    bool parse_error(std::size_t, const std::string&, const PreferenceJson::exception& exception) {
        if (problem.empty()) {
            problem = JsonLibraryMessage(exception.what());
        }
        return false;
    }

    Values& Result() { return values; }
    const std::string& Problem() const { return problem; }

private:
    // The emplace cannot meet an existing key, since key() has already refused duplicates.
    bool Add(std::variant<int, float, std::string> value) {
        values.emplace(std::move(currentKey), std::move(value));
        currentKey.clear();
        return true;
    }
    bool WrongType(std::string_view type) {
        if (depth == 0) {
            return Fail("the top level is a " + std::string(type) + ", not an object");
        }
        return Fail("the value of " + QuotedKey(currentKey) + " is a " + std::string(type) +
                    "; preferences hold ints, floats and strings");
    }
    bool OutOfRange(const std::string& number) {
        return Fail("the value of " + QuotedKey(currentKey) + " (" + number + ") is outside the int range");
    }
    // The false goes back through the event to sax_parse, which stops reading there.
    bool Fail(std::string message) {
        problem = std::move(message);
        return false;
    }

    Values values;
    std::string currentKey;
    // 0 outside the top-level object and 1 inside it; 2 occurs only while a nested object is being
    // refused.
    int depth = 0;
    std::string problem;
};

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path storeFile, ErrorLog errorLog, FileWriter fileWriter)
    : file(std::move(storeFile)), log(std::move(errorLog)), writer(std::move(fileWriter)) {
    // Calling an empty std::function throws, so this default lets Flush and KeepDamagedCopy use
    // writer without checking it.
    if (!writer) {
        writer = [](const std::filesystem::path& path, std::string_view bytes, std::string& error) {
            return WriteFileAtomic(path, bytes, error);
        };
    }
    Load();
}

PreferenceStore::~PreferenceStore() {
    if (!dirty) {
        return;
    }
    // A writer or a log supplied by the caller may throw, and nothing may leave a destructor.
    try {
        Flush();
    } catch (...) {
    }
}

std::filesystem::path PreferenceStore::BackupFile() const {
    // Appends to the full name instead of swapping the extension: prefs.json gives
    // prefs.json.corrupt.
    std::filesystem::path backup = file;
    backup += ".corrupt";
    return backup;
}

// Sets fileState on every path and leaves dirty alone, so a store that is opened on a damaged file
// and never changed does not touch that file.
void PreferenceStore::Load() {
    std::string bytes;
    std::string problem;
    switch (TryReadFile(file, bytes, problem)) {
    case ReadResult::NotFound:
        fileState = PreferenceFileState::Missing;
        return;
    case ReadResult::Denied:
        // Whole, as far as anyone knows, and only out of reach: it is never written over.
        fileState = PreferenceFileState::Unreadable;
        readDenied = true;
        Report("preferences unreadable, starting with none, and " + Quoted(file) +
               " is left as it is and not saved over: " + problem);
        return;
    case ReadResult::Failed:
        fileState = PreferenceFileState::Unreadable;
        // Unlike a denied file, this one may be replaced later, once KeepDamagedCopy has put it
        // aside.
        damagedFileInPlace = true;
        Report("preferences unreadable, starting with none: " + problem);
        return;
    case ReadResult::Ok:
        break;
    }

    PreferenceReader reader;
    bool parsed = false;
    std::string failure;
    try {
        parsed = PreferenceJson::sax_parse(bytes.begin(), bytes.end(), &reader);
        failure = reader.Problem();
    } catch (const std::exception& exception) {
        failure = JsonLibraryMessage(exception.what());
    }
    if (!parsed) {
        fileState = PreferenceFileState::Corrupt;
        damagedFileInPlace = true;
        Report("preferences " + Quoted(file) + " are damaged (" + (failure.empty() ? "unreadable" : failure) +
               "); starting with none, and the file will be kept as " + Quoted(BackupFile()) +
               " when they are next saved");
        return;
    }
    // Taken only after the whole input has passed: a file that goes wrong after ten good keys
    // contributes none of them.
    values = std::move(reader.Result());
    fileState = PreferenceFileState::Loaded;
}

// Returns false so that callers can report and fail in one statement. lastError is set before the
// log is called, so it survives a log that throws.
bool PreferenceStore::Report(std::string message) {
    lastError = std::move(message);
    if (log) {
        log(lastError);
    }
    return false;
}

// The comparison covers the type as well as the value: int 1 replaced by 1.0f marks the store
// dirty, while int 1 set again does not.
bool PreferenceStore::Store(std::string_view key, Stored value) {
    if (!IsValidUtf8(key)) {
        return Report("cannot set preference " + QuotedKey(key) + ": the key is not UTF-8");
    }
    auto found = values.find(key);
    if (found == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else if (found->second != value) {
        found->second = std::move(value);
    } else {
        return true;
    }
    dirty = true;
    return true;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return Store(key, value);
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    // The JSON library would write NaN or infinity as null, which PreferenceReader refuses, so a
    // single such value would make the whole file load as Corrupt.
    if (!std::isfinite(value)) {
        return Report("cannot set preference " + QuotedKey(key) + ": JSON cannot hold " +
                      (std::isnan(value) ? "NaN" : "infinity"));
    }
    return Store(key, value);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // dump throws on invalid UTF-8, so a bad string let in here would make each Flush fail for as
    // long as it stayed.
    if (!IsValidUtf8(value)) {
        return Report("cannot set preference " + QuotedKey(key) + ": the string is not UTF-8");
    }
    return Store(key, std::string(value));
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto found = values.find(key);
    const int* value = found == values.end() ? nullptr : std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto found = values.find(key);
    const float* value = found == values.end() ? nullptr : std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

// Returns a copy, so the result stays valid after the key is changed or deleted.
std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto found = values.find(key);
    const std::string* value = found == values.end() ? nullptr : std::get_if<std::string>(&found->second);
    return value ? *value : std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    if (found == values.end()) {
        return false;
    }
    values.erase(found);
    dirty = true;
    return true;
}

void PreferenceStore::DeleteAll() {
    values.clear();
    dirty = true;
}

// Reads the file again because it may have changed since Load; if it has vanished there is nothing
// to keep. True means that Flush may now write to the path.
bool PreferenceStore::KeepDamagedCopy() {
    std::string bytes;
    std::string problem;
    switch (TryReadFile(file, bytes, problem)) {
    case ReadResult::NotFound:
        return true;
    case ReadResult::Denied:
        problem += "; a file that may not be read is not replaced";
        break;
    case ReadResult::Failed: {
        // What cannot be read (a folder or a FIFO in its place) can still be moved
        // aside whole, which keeps it just as well and frees the name for the new file.
        std::error_code ec;
        std::filesystem::rename(file, BackupFile(), ec);
        if (!ec) {
            return true;
        }
        problem += "; moving it aside failed too: " + ec.message();
        break;
    }
    case ReadResult::Ok:
        // A copy, not a move: the damaged file stays at its path until Flush writes the new one.
        // The bytes are not parsed again, whatever they now hold.
        if (writer(BackupFile(), bytes, problem)) {
            return true;
        }
        break;
    }
    return Report("preferences not saved: cannot keep a copy of the damaged " + Quoted(file) + " (" +
                  problem + "), so it is left as it is");
}

bool PreferenceStore::Flush() {
    if (!dirty) {
        return true;
    }
    // Nothing clears readDenied, so this refusal lasts as long as the store does, even if the
    // permissions change meanwhile.
    if (readDenied) {
        return Report("preferences not saved: " + Quoted(file) +
                      " could not be read when the game started, so it is not written over");
    }
    if (damagedFileInPlace) {
        if (!KeepDamagedCopy()) {
            return false;
        }
        // Cleared before the write, because the old content is already kept: if the write fails, a
        // retry goes straight to writing.
        damagedFileInPlace = false;
    }
    std::string bytes;
    try {
        // Starting from an explicit object makes an empty store save as {}; a default document
        // would be null, which the next load would call damaged.
        PreferenceJson document = PreferenceJson::object();
        for (const auto& entry : values) {
            PreferenceJson& slot = document[entry.first];
            std::visit([&slot](const auto& stored) { slot = stored; }, entry.second);
        }
        bytes = document.dump(2);
        bytes += '\n';
    } catch (const std::exception& exception) {
        return Report("preferences not saved: " + std::string(exception.what()));
    }
    std::string problem;
    if (!writer(file, bytes, problem)) {
        return Report("preferences not saved: " + problem);
    }
    dirty = false;
    return true;
}

} // namespace Engine
