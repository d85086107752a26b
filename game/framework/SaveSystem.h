// Keeps the game's persistent state as one in-memory table of named values, copies the systems'
// saved fields into it and back, and writes it to "Save.dat" with a Base64 backup in the preference
// store: when the application goes to the background and, with hibritSave on, every 90 s.
#pragma once

#include "engine/storage/ValueTable.h"
#include "game/framework/BaseSystem.h"
#include "game/framework/SaveFormat.h"
#include "game/framework/SaveStorage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace BrindleGames::Save {

class SaveSystem final : public BaseSystem<SaveSystem> {
public:
    static constexpr int HIBRIT_SAVE_DURATION = 90;
    static constexpr std::string_view SaveFileNameWithExtention = "Save.dat";
    // Written into every save beside the systems' keys, and taken out again when it is read: which
    // write this was (the newer of file and backup wins) and the checksum of the rest.
    static constexpr std::string_view GenerationKey = "Brindle.Save.Generation";
    static constexpr std::string_view ChecksumKey = "Brindle.Save.Checksum";

    // Keyed access. Get of a value stored with another type throws std::runtime_error.
    template <class T> T Get(std::string_view key, T defaultValue);
    template <class T> void Set(std::string_view key, const T& value) {
        SetValue(key, SaveValueTraits<T>::ToValue(value));
    }
    template <class T> void SetDefault(std::string_view key, const T& value) {
        if (key.empty() || !Table().Contains(key)) {
            Set(key, value);
        }
    }
    void SetValue(std::string_view key, Engine::Value value);
    const Engine::Value* Find(std::string_view key) { return Table().Find(key); }

    // The system's own Load and Save (of its own saved fields), beside the object access below.
    using BaseSystem<SaveSystem>::Load;
    using BaseSystem<SaveSystem>::Save;

    // Object access: typeName names the class in messages (upper-cased where the messages say so).
    template <class T> void Load(T* target) { LoadObject(target, FullTypeNameOf<T>()); }
    template <class T> void Save(T* source) { SaveObject(source, FullTypeNameOf<T>()); }
    template <class T> void SaveDefaults(T* source) { SaveDefaultsObject(source, FullTypeNameOf<T>()); }
    void LoadObject(ISavable* target, const std::string& typeName);
    void SaveObject(ISavable* source, const std::string& typeName);
    void SaveDefaultsObject(ISavable* source, const std::string& typeName);
    void LoadAll();
    void SaveAll();

    // File access. Read never throws; Write returns false when nothing reached the file, and then
    // hands the settings' notice to the storage's onSaveFailed.
    void Read();
    bool Write();
    bool HasSave() const;
    bool HasBackup() const;
    void DeleteSave();
    void DeleteBackup();
    // Writes the preference store, where the backup lives, to its file.
    void FlushPreferences();

    std::filesystem::path SavePath() const;
    std::filesystem::path SaveFullPath() const;
    std::string SavePrefsBackupKey() const;
    SaveFormat DataFormat() const;

    bool IsFirstRun() const { return isFirstRun; }
    // Whether the last read found the save file there but could not read it (so nothing is saved).
    bool IsSaveUnreadable() const { return !unreadableSave.empty(); }
    // The generation of the last save read or written; the next write is one higher.
    std::int64_t Generation() const { return generation; }
    bool HasTable() const { return saveData.has_value(); }
    const Engine::Record& SaveData() { return Table(); }
    bool HibritSave() const { return hibritSave; }
    void SetHibritSave(bool value) { hibritSave = value; }
    bool IsPeriodicSaveRunning() const { return periodicSave.IsRunning(); }

    // Every object the save system has given defaults to, loaded or saved, in order of first contact.
    // Shared by all instances; systems that are gone are dropped on the next walk.
    static int SavableCount();
    static void ResetForNewEngine();

    void Initialize() override;
    // Going to the background saves. Coming back reads the save again, unless the game went on
    // while in the background (the desktop and headless platforms keep it running): then what
    // changed is written instead, never read over. A quit after such changes writes them too.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // One of the two stored copies, file or backup, as a read found it.
    struct SaveCopy {
        // Unreadable: the file is there but may not be read, which says nothing of what it holds.
        enum class State { Missing, Usable, Damaged, Unreadable } state = State::Missing;
        std::string bytes; // as stored (the backup's decoded)
        std::string text;  // the backup's Base64 text
        Engine::Record table;
        std::int64_t generation = 0;
        std::string problem;
        bool notAFile = false;      // something other than a file stands at its name
        bool staleChecksum = false; // well formed, but its checksum is not that of its contents
    };

    Engine::Record& Table();
    static void Remember(ISavable& savable);
    SaveStorage* Storage() const;
    bool ReadBytes(std::string_view bytes, std::string_view source, Engine::Record& out, std::string& error,
                   bool& staleChecksum) const;
    static std::string StampProblem(const Engine::Record& table);
    bool CheckIntegrity(Engine::Record& table, SaveFormat format, std::string_view stored, std::string_view source,
                        std::string& error, bool& staleChecksum) const;
    SaveCopy ReadSaveFile() const;
    SaveCopy ReadBackup() const;
    void Decode(SaveCopy& copy, std::string_view source) const;
    int KeptDamagedSaves() const;
    // Keeps a damaged copy beside the save: bytes written to a new numbered file, or, without bytes,
    // what stands at the save's name moved there whole; the oldest copies beyond the bound go.
    bool KeepAside(SaveStorage& storage, std::string_view suffix, const std::string* bytes,
                   std::string& error) const;
    void KeepDamagedCopies(SaveStorage& storage);
    bool WriteCopies();
    void StartPeriodicSave();
    Engine::Task PeriodicSave();
    // Collects every system's saved fields and writes them when they differ from what is stored.
    // Returns true when it wrote.
    bool SaveAllIfChanged();

    std::optional<Engine::Record> saveData;
    // The table as it was last read from or written to storage: what a Read would bring back.
    std::optional<Engine::Record> stored;
    bool isFirstRun = false;
    std::int64_t generation = 0;
    int readsDone = 0;
    // Damaged copies found by the last read, waiting to be kept aside before a write replaces them.
    std::optional<std::string> damagedSave;
    std::optional<std::string> damagedBackup;
    bool damagedSaveNotAFile = false;
    // Set while a damaged copy could not be kept aside, so that it is not overwritten either.
    bool damagedSaveInPlace = false;
    bool damagedBackupInPlace = false;
    // Why the last read could not read the save file, while it could not: nothing is written then.
    std::string unreadableSave;
    Engine::TaskHandle periodicSave;

public:
    // Editor-set: save every 90 s of game time as well as on pause.
    bool hibritSave = true;
};

template <class T> T SaveSystem::Get(std::string_view key, T defaultValue) {
    if (key.empty()) {
        Engine::Debug::LogWarning("Key is null or empty. Returning default value for requested type.");
        return defaultValue;
    }
    const Engine::Value* stored = Table().Find(key);
    if (!stored) {
        return defaultValue;
    }
    T out{};
    std::string error;
    if (!SaveValueTraits<T>::FromValue(*stored, out, error)) {
        throw std::runtime_error("Save value '" + std::string(key) + "': " + error + ", found " +
                                 std::string(Engine::ValueTypeName(stored->Type())));
    }
    return out;
}

} // namespace BrindleGames::Save
