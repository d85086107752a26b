// The player's preferences (sound on, chosen skin, tutorial seen...) as typed key-value pairs kept
// in one JSON file. Changes stay in memory until Flush, or until the store is destroyed.
#pragma once

#include "engine/storage/AtomicFile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// What the store found when it opened its file.
enum class PreferenceFileState {
    Loaded,     // read and understood
    Missing,    // no file yet: a first run
    Corrupt,    // not JSON, or not an object of ints, floats and strings
    Unreadable, // there, but could not be read
};

class PreferenceStore {
public:
    using ErrorLog = std::function<void(std::string_view message)>;

    // Loads file at once. A damaged or unreadable file never stops the game: the store starts empty,
    // LastError() and the log get one line saying why, and the file stays as it is until the next
    // Flush with changes, which first copies it to "<file>.corrupt" and does not replace it if
    // that copy cannot be made. A file that this process may not read (its permissions) is never
    // replaced: every Flush fails instead, saying so. writer defaults to WriteFileAtomic; every file goes through it.
    explicit PreferenceStore(std::filesystem::path file, ErrorLog log = {}, FileWriter writer = {});
    // Flushes unsaved changes; a failure can only be logged from here.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holds one type at a time; setting another type replaces it. The setters refuse, with an
    // error, what the JSON file could not hold: a NaN or infinite float, a key or string that is
    // not UTF-8. Setting a key to the value it already has changes nothing.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // The value when the key exists with that type, otherwise the fallback. There is no conversion:
    // GetFloat on an int key returns the fallback, so that a key used with two types shows up.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    bool HasKey(std::string_view key) const;
    // Returns false when there was no such key.
    bool DeleteKey(std::string_view key);
    // Always counts as a change, so that the next Flush writes an empty file even over a damaged one.
    void DeleteAll();

    // Writes the file when there are unsaved changes; returns true when there were none. On failure
    // the changes stay unsaved, so a later Flush tries again.
    bool Flush();

    bool IsDirty() const { return dirty; }
    PreferenceFileState FileState() const { return fileState; }
    // The last problem met, loading included; empty while there has been none.
    const std::string& LastError() const { return lastError; }
    const std::filesystem::path& File() const { return file; }
    std::filesystem::path BackupFile() const;

private:
    using Stored = std::variant<int, float, std::string>;

    void Load();
    bool Report(std::string message);
    bool Store(std::string_view key, Stored value);
    bool KeepDamagedCopy();

    std::filesystem::path file;
    ErrorLog log;
    FileWriter writer;
    std::map<std::string, Stored, std::less<>> values;
    PreferenceFileState fileState = PreferenceFileState::Missing;
    bool dirty = false;
    // Set while a damaged file sits at the path and has not been copied aside yet.
    bool damagedFileInPlace = false;
    // Set when the file was there but might not be read: it may hold everything, so it is never
    // replaced by what this store holds.
    bool readDenied = false;
    std::string lastError;
};

} // namespace Engine
