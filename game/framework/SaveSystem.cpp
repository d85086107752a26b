#include "game/framework/SaveSystem.h"

#include "engine/storage/Base64.h"
#include "engine/storage/TableSerializer.h"
#include "game/framework/AppSystem.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace BrindleGames {

namespace {
std::vector<Engine::Ref<Save::ISavable>>& Savables() {
    static std::vector<Engine::Ref<Save::ISavable>> savables;
    return savables;
}

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

Engine::SerializationFormat ToSerialization(Save::SaveFormat format) {
    return format == Save::SaveFormat::Binary ? Engine::SerializationFormat::Binary
                                              : Engine::SerializationFormat::Json;
}
} // namespace

namespace detail {
void SaveDefaultsThroughSaveSystem(Save::ISavable& system, const std::string& typeName) {
    if (auto* save = Brindle::GetSystem<Save::SaveSystem>()) {
        save->SaveDefaultsObject(&system, typeName);
    }
}
void LoadThroughSaveSystem(Save::ISavable& system, const std::string& typeName) {
    if (auto* save = Brindle::GetSystem<Save::SaveSystem>()) {
        save->LoadObject(&system, typeName);
    }
}
void SaveThroughSaveSystem(Save::ISavable& system, const std::string& typeName) {
    if (auto* save = Brindle::GetSystem<Save::SaveSystem>()) {
        save->SaveObject(&system, typeName);
    }
}
bool IsSaveSystem(const Save::ISavable& system) { return dynamic_cast<const Save::SaveSystem*>(&system) != nullptr; }
} // namespace detail

namespace Save {

Engine::Record& SaveSystem::Table() {
    if (!saveData) {
        saveData.emplace();
    }
    return *saveData;
}

void SaveSystem::SetValue(std::string_view key, Engine::Value value) {
    if (key.empty()) {
        Engine::Debug::LogWarning("Key is null or empty");
        return;
    }
    if (value.IsNull()) {
        Engine::Debug::LogWarning("Value is null");
        return;
    }
    Table().Set(std::string(key), std::move(value));
}

void SaveSystem::Remember(ISavable& savable) {
    auto& savables = Savables();
    std::erase_if(savables, [](const Engine::Ref<ISavable>& s) { return !s; });
    for (const auto& s : savables) {
        if (s.Get() == &savable) {
            return;
        }
    }
    savables.emplace_back(&savable);
}

int SaveSystem::SavableCount() {
    auto& savables = Savables();
    std::erase_if(savables, [](const Engine::Ref<ISavable>& s) { return !s; });
    return static_cast<int>(savables.size());
}

void SaveSystem::ResetForNewEngine() { Savables().clear(); }

void SaveSystem::SaveDefaultsObject(ISavable* source, const std::string& typeName) {
    if (!source) {
        Engine::Debug::LogWarning("Saving defaults error: " + UpperCase(typeName) + " is null.");
        return;
    }
    Remember(*source);
    if (!saveData || saveData->Empty()) {
        Read();
    }
    for (const SavedField& field : source->SavedFields()) {
        if (!Table().Contains(field.key)) {
            SetValue(field.key, field.read(*source));
        }
    }
}

void SaveSystem::LoadObject(ISavable* target, const std::string& typeName) {
    if (!target) {
        Engine::Debug::LogWarning("Loading error: " + typeName + " is null.");
        return;
    }
    Remember(*target);
    if (isFirstRun) {
        return;
    }
    if (!saveData || saveData->Empty()) {
        if (target != this) {
            Engine::Debug::LogWarning("Loading error: Save data is null, trying to read from disk.");
        }
        Read();
    }
    if (Table().Empty()) {
        Engine::Debug::LogWarning("Loading error: Save data is empty, nothing to load.");
        return;
    }
    for (const SavedField& field : target->SavedFields()) {
        const Engine::Value* stored = Table().Find(field.key);
        if (!stored) {
            continue;
        }
        std::string error;
        // A value of the wrong shape leaves the field as it was; the rest still load.
        if (!field.write(*target, *stored, error)) {
            Engine::Debug::LogWarning("Loading error: ignored '" + std::string(field.key) + "' (" + error +
                                      ", found " + std::string(Engine::ValueTypeName(stored->Type())) + ")");
        }
    }
    target->PostLoad();
}

void SaveSystem::SaveObject(ISavable* source, const std::string& typeName) {
    if (!source) {
        Engine::Debug::LogWarning("Saving error: " + UpperCase(typeName) + " is null.");
        return;
    }
    Remember(*source);
    source->PreSave();
    for (const SavedField& field : source->SavedFields()) {
        SetValue(field.key, field.read(*source));
    }
}

void SaveSystem::LoadAll() {
    // A copy: loading may start systems, which join the list.
    std::vector<Engine::Ref<ISavable>> savables = Savables();
    for (const auto& s : savables) {
        if (ISavable* savable = s.Get()) {
            LoadObject(savable, FullTypeName(typeid(*savable)));
        }
    }
}

void SaveSystem::SaveAll() {
    std::vector<Engine::Ref<ISavable>> savables = Savables();
    for (const auto& s : savables) {
        if (ISavable* savable = s.Get()) {
            SaveObject(savable, FullTypeName(typeid(*savable)));
        }
    }
}

SaveStorage* SaveSystem::Storage() const { return GetEngine().GetModule<SaveStorage>(); }

std::filesystem::path SaveSystem::SavePath() const {
    SaveStorage* storage = Storage();
    return storage ? storage->DataFolder() : std::filesystem::path();
}

std::filesystem::path SaveSystem::SaveFullPath() const { return SavePath() / SaveFileNameWithExtention; }

std::string SaveSystem::SavePrefsBackupKey() const {
    SaveStorage* storage = Storage();
    return (storage ? storage->ProductName() : std::string()) + "_BACKUP";
}

SaveFormat SaveSystem::DataFormat() const {
    auto* app = Brindle::GetSystem<App::AppSystem>();
    return app ? app->SaveDataFormat() : SaveFormat::JSON;
}

bool SaveSystem::HasSave() const {
    if (!Storage()) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(SaveFullPath(), ec);
}

bool SaveSystem::HasBackup() const {
    SaveStorage* storage = Storage();
    return storage && storage->Preferences().HasKey(SavePrefsBackupKey());
}

bool SaveSystem::ReadBytes(std::string_view bytes, std::string_view source, Engine::Record& out,
                           std::string& error) const {
    const SaveFormat format = DataFormat();
    Engine::Value table;
    if (!Engine::DeserializeTable(bytes, ToSerialization(format), table, error)) {
        // A save written before the format setting changed is still the player's progress.
        const SaveFormat other = format == SaveFormat::JSON ? SaveFormat::Binary : SaveFormat::JSON;
        std::string otherError;
        if (!Engine::DeserializeTable(bytes, ToSerialization(other), table, otherError)) {
            error = std::string(source) + ": " + error;
            return false;
        }
        Engine::Debug::LogWarning("Reading " + std::string(source) + " in the other save format");
    }
    const Engine::Record* record = table.IfRecord();
    if (!record) {
        error = std::string(source) + ": not a table";
        return false;
    }
    out = *record;
    return true;
}

void SaveSystem::Read() {
    saveData.emplace();
    SaveStorage* storage = Storage();
    if (HasSave()) {
        std::string bytes;
        std::string error;
        Engine::Record table;
        const Engine::ReadResult result = Engine::TryReadFile(SaveFullPath(), bytes, error);
        if (result == Engine::ReadResult::Ok && ReadBytes(bytes, SaveFileNameWithExtention, table, error)) {
            saveData = std::move(table);
            Engine::Debug::Log("Loading from local...");
        } else if (result != Engine::ReadResult::NotFound) {
            Engine::Debug::LogWarning("Reading error: " + error);
        }
    }
    if (saveData->Empty() && HasBackup()) {
        // An unusable backup is no backup: say why and fall through to the first-run path.
        const std::string text = storage->Preferences().GetString(SavePrefsBackupKey());
        std::string bytes;
        std::string error;
        Engine::Record table;
        if (!Engine::Base64::Decode(text, bytes, error)) {
            Engine::Debug::LogWarning("Reading error: backup is not Base64: " + error);
        } else if (!ReadBytes(bytes, "backup", table, error)) {
            Engine::Debug::LogWarning("Reading error: " + error);
        } else {
            saveData = std::move(table);
            Engine::Debug::LogWarning("Reading save data from PrefStore...");
        }
    }
    if (saveData->Empty()) {
        isFirstRun = true;
        saveData.emplace();
        Engine::Debug::Log("First run...");
    }
}

bool SaveSystem::Write() {
    std::string bytes;
    std::string error;
    if (!Engine::SerializeTable(Engine::Value(Table()), ToSerialization(DataFormat()), bytes, error)) {
        Engine::Debug::LogError("Writing error: " + error);
        return false;
    }
    SaveStorage* storage = Storage();
    if (!storage) {
        Engine::Debug::LogWarning("Writing error: no save storage");
        return false;
    }
    bool written = storage->WriteFile(SaveFullPath(), bytes, error);
    if (written) {
        Engine::Debug::Log("Saving data to local...");
        if (storage->onSaved) {
            storage->onSaved(Table());
        }
    } else {
        Engine::Debug::LogWarning("Writing error: " + error);
    }
    // The backup is what the next start falls back on when the file write failed.
    storage->Preferences().SetString(SavePrefsBackupKey(), Engine::Base64::Encode(bytes));
    return written;
}

void SaveSystem::FlushPreferences() {
    if (SaveStorage* storage = Storage()) {
        if (!storage->Preferences().Flush()) {
            Engine::Debug::LogWarning("Writing error: " + storage->Preferences().LastError());
        }
    }
}

void SaveSystem::DeleteSave() {
    if (!Storage()) {
        return;
    }
    const std::filesystem::path path = SaveFullPath();
    if (HasSave()) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (ec) {
            Engine::Debug::LogWarning("Deleting error: " + path.string() + " - " + ec.message());
        }
    }
    if (!HasSave()) {
        Engine::Debug::LogWarning("Save deleted successfully: " + path.string());
    }
}

void SaveSystem::DeleteBackup() {
    SaveStorage* storage = Storage();
    if (!storage || !HasBackup()) {
        return;
    }
    storage->Preferences().DeleteKey(SavePrefsBackupKey());
    FlushPreferences();
    if (!HasBackup()) {
        Engine::Debug::LogWarning("Backup deleted successfully: PrefStore key =  " + SavePrefsBackupKey());
    }
}

void SaveSystem::Initialize() { StartPeriodicSave(); }

void SaveSystem::StartPeriodicSave() {
    if (!hibritSave) {
        return;
    }
    StopTask(periodicSave);
    periodicSave = StartTask(PeriodicSave());
}

Engine::Task SaveSystem::PeriodicSave() {
    for (;;) {
        co_await Engine::Seconds(static_cast<float>(HIBRIT_SAVE_DURATION));
        SaveAll();
        Write();
        FlushPreferences();
    }
}

void SaveSystem::OnApplicationPause(bool paused) {
    if (paused) {
        SaveAll();
        Write();
        FlushPreferences();
    } else {
        Read();
        LoadAll();
        StartPeriodicSave();
    }
}

} // namespace Save
} // namespace BrindleGames
