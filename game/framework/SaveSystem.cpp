#include "game/framework/SaveSystem.h"

#include "engine/storage/Base64.h"
#include "engine/storage/Checksum.h"
#include "engine/storage/TableSerializer.h"
#include "game/framework/AppSystem.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <system_error>

namespace BrindleGames {

namespace {
// Weak entries: a destroyed object reads as absent and is dropped at the next Remember or
// SavableCount.
std::vector<Engine::Ref<Save::ISavable>>& Savables() {
    static std::vector<Engine::Ref<Save::ISavable>> savables;
    return savables;
}

std::string UpperCase(std::string text) {
    // toupper is undefined for negative values other than EOF, so each character is taken as
    // unsigned char.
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
// GetSystem creates or starts the save system when none is registered yet; if it still does not
// end up registered, the call does nothing.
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
bool IsSaveSystem(const Save::ISavable& system) {
    return dynamic_cast<const Save::SaveSystem*>(&system) != nullptr;
}
} // namespace detail

namespace Save {

// Gives callers a table even before the first Read. The absent state matters elsewhere:
// SaveDefaultsObject and LoadObject take it as the sign that storage has to be read.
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
    // A null does not erase: a value already stored under the key stays.
    if (value.IsNull()) {
        Engine::Debug::LogWarning("Value is null");
        return;
    }
    Table().Set(std::string(key), std::move(value));
}

void SaveSystem::Remember(ISavable& savable) {
    auto& savables = Savables();
    std::erase_if(savables, [](const Engine::Ref<ISavable>& s) { return !s; });
    // An object is listed once, however often it is loaded or saved.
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

void SaveSystem::ResetForNewEngine() {
    Savables().clear();
}

void SaveSystem::SaveDefaultsObject(ISavable* source, const std::string& typeName) {
    if (!source) {
        Engine::Debug::LogWarning("Saving defaults error: " + UpperCase(typeName) + " is null.");
        return;
    }
    Remember(*source);
    // Not again after a first run: an empty table is then all there is to read.
    if (!saveData || (saveData->Empty() && !isFirstRun)) {
        Read();
    }
    for (const SavedField& field : source->SavedFields()) {
        // Stored values win over defaults: a stored 50 stays when the field holds 0, while a key
        // the table lacks takes the field's current value.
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
    // Read sets this flag when it found no stored data. The fields then keep their current values
    // and PostLoad is not called.
    if (isFirstRun) {
        return;
    }
    if (!saveData || saveData->Empty()) {
        // The save system can be its own target, and a table not yet read is no surprise then, so
        // the warning is for other objects only.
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
    // Runs even when fields were absent from the table or rejected, so an override cannot count on
    // each field having been loaded.
    target->PostLoad();
}

void SaveSystem::SaveObject(ISavable* source, const std::string& typeName) {
    if (!source) {
        Engine::Debug::LogWarning("Saving error: " + UpperCase(typeName) + " is null.");
        return;
    }
    Remember(*source);
    // Comes before the fields are read, so that whatever it updates is included. Only the table
    // changes here; storage waits for Write.
    source->PreSave();
    for (const SavedField& field : source->SavedFields()) {
        SetValue(field.key, field.read(*source));
    }
}

void SaveSystem::LoadAll() {
    // A copy: loading may start systems, which join the list.
    std::vector<Engine::Ref<ISavable>> savables = Savables();
    for (const auto& s : savables) {
        // An object destroyed by an earlier load in this loop reads as none and is skipped.
        if (ISavable* savable = s.Get()) {
            LoadObject(savable, FullTypeName(typeid(*savable)));
        }
    }
}

void SaveSystem::SaveAll() {
    // Walks a copy because SaveObject calls Remember, which may erase or append entries and would
    // invalidate the iteration.
    std::vector<Engine::Ref<ISavable>> savables = Savables();
    for (const auto& s : savables) {
        if (ISavable* savable = s.Get()) {
            SaveObject(savable, FullTypeName(typeid(*savable)));
        }
    }
}

SaveStorage* SaveSystem::Storage() const {
    return GetEngine().GetModule<SaveStorage>();
}

// Empty without storage, which turns SaveFullPath into a bare relative file name; HasSave, Write
// and DeleteSave therefore check Storage before using the path.
std::filesystem::path SaveSystem::SavePath() const {
    SaveStorage* storage = Storage();
    return storage ? storage->DataFolder() : std::filesystem::path();
}

std::filesystem::path SaveSystem::SaveFullPath() const {
    return SavePath() / SaveFileNameWithExtention;
}

// A product named Demo gets the key Demo_BACKUP. Changing the product name leaves an existing
// backup under the old key, where it is no longer found.
std::string SaveSystem::SavePrefsBackupKey() const {
    SaveStorage* storage = Storage();
    return (storage ? storage->ProductName() : std::string()) + "_BACKUP";
}

// Not a plain getter: it may start the settings system, which may in turn read the save. Read
// calls it early for that reason.
SaveFormat SaveSystem::DataFormat() const {
    auto* app = Brindle::GetSystem<App::AppSystem>();
    return app ? app->SaveDataFormat() : SaveFormat::JSON;
}

bool SaveSystem::HasSave() const {
    if (!Storage()) {
        return false;
    }
    std::error_code ec;
    // With the error_code form a failed check counts as no save instead of throwing.
    return std::filesystem::is_regular_file(SaveFullPath(), ec);
}

bool SaveSystem::HasBackup() const {
    SaveStorage* storage = Storage();
    return storage && storage->Preferences().HasKey(SavePrefsBackupKey());
}

bool SaveSystem::ReadBytes(std::string_view bytes, std::string_view source, Engine::Record& out,
                           std::string& error, bool& staleChecksum) const {
    const SaveFormat format = DataFormat();
    SaveFormat readAs = format;
    Engine::Value table;
    if (!Engine::DeserializeTable(bytes, ToSerialization(format), table, error)) {
        // A save written before the format setting changed is still the player's progress.
        const SaveFormat other = format == SaveFormat::JSON ? SaveFormat::Binary : SaveFormat::JSON;
        std::string otherError;
        if (!Engine::DeserializeTable(bytes, ToSerialization(other), table, otherError)) {
            error = std::string(source) + ": " + error;
            return false;
        }
        readAs = other;
        Engine::Debug::LogWarning("Reading " + std::string(source) + " in the other save format");
    }
    Engine::Record* record = table.IfRecord();
    if (!record) {
        error = std::string(source) + ": not a table";
        return false;
    }
    out = std::move(*record);
    return CheckIntegrity(out, readAs, bytes, source, error, staleChecksum);
}

// What is wrong with the save's own keys, or "": a generation is a count of writes and a checksum
// a CRC-32, and nothing else may stand in their place. Every copy that carries them is held to
// this, whether its checksum is then found to match or not.
std::string SaveSystem::StampProblem(const Engine::Record& table) {
    if (const Engine::Value* stamp = table.Find(GenerationKey)) {
        if (!stamp->IsInt() || stamp->AsInt() < 0) {
            return "its generation is not a count of saves";
        }
    }
    if (const Engine::Value* checksum = table.Find(ChecksumKey)) {
        if (!checksum->IsInt() || checksum->AsInt() < 0 ||
            checksum->AsInt() > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
            return "its checksum is not a CRC-32";
        }
    }
    return {};
}

// The checksum covers the table as the writer serialised it, generation included and the
// checksum itself left out; serialising what was read gives those same bytes back, unless
// something changed on the way. Saves from before the checksum have neither key and are taken as
// they are; a generation without a checksum means the checksum's own key was damaged.
// staleChecksum says that the only fault found is a checksum that does not match a table that is
// otherwise well formed and stored exactly as the serialiser writes it, which is also what an older
// release of the game leaves (see Read).
bool SaveSystem::CheckIntegrity(Engine::Record& table, SaveFormat format, std::string_view stored,
                                std::string_view source, std::string& error, bool& staleChecksum) const {
    staleChecksum = false;
    const Engine::Value* checksum = table.Find(ChecksumKey);
    const Engine::Value* stamp = table.Find(GenerationKey);
    if (!checksum && !stamp) {
        return true;
    }
    if (!checksum) {
        error = std::string(source) + " is damaged: its checksum is missing";
        return false;
    }
    if (std::string problem = StampProblem(table); !problem.empty()) {
        error = std::string(source) + " is damaged: " + problem;
        return false;
    }
    const std::int64_t expected = checksum->AsInt();
    std::string whole;
    const bool asWritten = Engine::SerializeTable(Engine::Value(table), ToSerialization(format), whole, error) &&
                           whole == stored;
    table.Erase(ChecksumKey);
    std::string bytes;
    if (!Engine::SerializeTable(Engine::Value(table), ToSerialization(format), bytes, error)) {
        error = std::string(source) + " is damaged: " + error;
        return false;
    }
    if (static_cast<std::int64_t>(Engine::Crc32(bytes)) != expected) {
        error = std::string(source) + " is damaged: its checksum does not match its contents";
        staleChecksum = asWritten;
        return false;
    }
    return true;
}

SaveSystem::SaveCopy SaveSystem::ReadSaveFile() const {
    SaveCopy copy;
    if (!HasSave()) {
        return copy;
    }
    std::string error;
    switch (Storage()->ReadFile(SaveFullPath(), copy.bytes, error)) {
    case Engine::ReadResult::NotFound:
        return copy;
    case Engine::ReadResult::Denied:
        copy.state = SaveCopy::State::Unreadable;
        copy.problem = error;
        return copy;
    case Engine::ReadResult::Failed:
        copy.state = SaveCopy::State::Damaged;
        copy.notAFile = true;
        copy.problem = error;
        return copy;
    case Engine::ReadResult::Ok:
        break;
    }
    Decode(copy, SaveFileNameWithExtention);
    return copy;
}

SaveSystem::SaveCopy SaveSystem::ReadBackup() const {
    SaveCopy copy;
    if (!HasBackup()) {
        return copy;
    }
    // The Base64 text is kept beside the decoded bytes because it exists even when decoding fails;
    // it is what Read sets aside for a damaged backup.
    copy.text = Storage()->Preferences().GetString(SavePrefsBackupKey());
    std::string error;
    if (!Engine::Base64::Decode(copy.text, copy.bytes, error)) {
        copy.state = SaveCopy::State::Damaged;
        copy.problem = "backup is not Base64: " + error;
        return copy;
    }
    Decode(copy, "backup");
    return copy;
}

void SaveSystem::Decode(SaveCopy& copy, std::string_view source) const {
    std::string error;
    const bool whole = ReadBytes(copy.bytes, source, copy.table, error, copy.staleChecksum);
    if (whole || copy.staleChecksum) {
        if (const Engine::Value* stamp = copy.table.Find(GenerationKey)) {
            copy.generation = stamp->AsInt();
            copy.table.Erase(GenerationKey);
        }
    }
    if (!whole) {
        copy.state = SaveCopy::State::Damaged;
        copy.problem = error;
        return;
    }
    copy.state = SaveCopy::State::Usable;
}

void SaveSystem::Read() {
    // The format comes from the settings system, which may start right now and read the save in
    // its own start-up; that read is this one, and the file is read once. With nothing stored the
    // format is not needed, and the settings system is not started for it.
    const int readsBefore = readsDone;
    if (HasSave() || HasBackup()) {
        (void)DataFormat();
    }
    if (readsDone != readsBefore) {
        return;
    }
    ++readsDone;
    saveData.emplace();
    SaveCopy file = ReadSaveFile();
    SaveCopy backup = ReadBackup();
    // A release from before the generation and the checksum reads them as two keys it does not
    // know and writes them back as they were, beside the progress it made: its save then fails
    // its checksum. It writes the file and the backup from the same bytes, while damage comes to
    // one copy at a time; so two copies that are the same bytes and whose only fault is that
    // checksum are that release's save, and the player's latest progress.
    if (file.staleChecksum && backup.staleChecksum && file.bytes == backup.bytes) {
        file.state = SaveCopy::State::Usable;
        backup.state = SaveCopy::State::Usable;
        Engine::Debug::LogWarning(std::string(SaveFileNameWithExtention) +
                                  " and its backup were written by an older release of the game; "
                                  "their progress is loaded");
    }
    for (const SaveCopy* copy : {&file, &backup}) {
        if (copy->state == SaveCopy::State::Damaged) {
            Engine::Debug::LogWarning("Reading error: " + copy->problem);
        }
    }
    // A file that may not be read is no sign of damage: it may hold all the player's progress.
    // It stays as it is, and nothing is written over it until a later read succeeds.
    // A run that started on a first run for that reason loads nothing until the next start, also
    // when a later read finds the file readable: writing then would put that run's fresh progress
    // over the save it never loaded.
    if (!(isFirstRun && !unreadableSave.empty())) {
        unreadableSave.clear();
    }
    if (file.state == SaveCopy::State::Unreadable) {
        unreadableSave = file.problem;
        Engine::Debug::LogError("Reading error: " + file.problem + "; " + SaveFullPath().string() +
                                " is kept as it is, and nothing is saved over it until it can be read");
    }
    // A damaged copy is overwritten by the next write: keep it aside first, for whoever wants to
    // recover it by hand.
    damagedSave.reset();
    damagedBackup.reset();
    damagedSaveNotAFile = false;
    if (file.state == SaveCopy::State::Damaged) {
        damagedSave = std::move(file.bytes);
        damagedSaveNotAFile = file.notAFile;
    }
    if (backup.state == SaveCopy::State::Damaged) {
        damagedBackup = std::move(backup.text);
    }

    const bool fileUsable = file.state == SaveCopy::State::Usable;
    const bool backupUsable = backup.state == SaveCopy::State::Usable;
    generation = std::max(fileUsable ? file.generation : 0, backupUsable ? backup.generation : 0);
    // The newer of the two wins: after a failed file write the backup holds the last save.
    const bool useBackup = backupUsable && !backup.table.Empty() &&
                           (!fileUsable || file.table.Empty() || backup.generation > file.generation);
    if (fileUsable && !useBackup && !file.table.Empty()) {
        saveData = std::move(file.table);
        Engine::Debug::Log("Loading from local...");
    } else if (useBackup) {
        if (fileUsable && !file.table.Empty()) {
            Engine::Debug::LogWarning(
                std::string(SaveFileNameWithExtention) + " holds an older save than the backup (save " +
                std::to_string(file.generation) + ", backup " + std::to_string(backup.generation) + ")");
        }
        saveData = std::move(backup.table);
        Engine::Debug::LogWarning("Reading save data from PrefStore...");
    }
    if (saveData->Empty()) {
        isFirstRun = true;
        saveData.emplace();
        Engine::Debug::Log("First run...");
    }
    stored = *saveData;
}

int SaveSystem::KeptDamagedSaves() const {
    auto* app = Brindle::GetSystem<App::AppSystem>();
    return std::max(1, app ? app->Settings().keptDamagedSaves : 1);
}

// Damaged copies are kept as "<name>.1", "<name>.2" and so on, the highest number the newest
// ("<name>" itself, from older releases, counts as the oldest), as many as the settings say.
bool SaveSystem::KeepAside(SaveStorage& storage, std::string_view suffix, const std::string* bytes,
                           std::string& error) const {
    const std::string base = std::string(SaveFileNameWithExtention) + std::string(suffix);
    std::vector<std::pair<long long, std::filesystem::path>> kept;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(SavePath(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == base) {
            kept.emplace_back(0, it->path());
        } else if (name.size() > base.size() + 1 && name.compare(0, base.size() + 1, base + ".") == 0 &&
                   name.size() - base.size() - 1 <= 9 &&
                   std::all_of(name.begin() + static_cast<std::ptrdiff_t>(base.size() + 1), name.end(),
                               [](unsigned char c) { return std::isdigit(c) != 0; })) {
            kept.emplace_back(std::stoll(name.substr(base.size() + 1)), it->path());
        }
    }
    std::sort(kept.begin(), kept.end());
    if (bytes) {
        // The same damage found again (a copy that could not be replaced) is kept once.
        for (const auto& [number, path] : kept) {
            std::string stored;
            std::string readError;
            if (storage.ReadFile(path, stored, readError) == Engine::ReadResult::Ok && stored == *bytes) {
                return true;
            }
        }
    }
    const long long next = kept.empty() ? 1 : kept.back().first + 1;
    const std::filesystem::path copy = SavePath() / (base + "." + std::to_string(next));
    bool done = false;
    if (bytes) {
        done = storage.WriteFile(copy, *bytes, error);
    } else {
        // What is not a file can still be moved aside whole.
        std::filesystem::rename(SaveFullPath(), copy, ec);
        done = !ec;
        error = ec.message();
    }
    if (!done) {
        return false;
    }
    Engine::Debug::LogWarning("The damaged save is kept as " + copy.string());
    kept.emplace_back(next, copy);
    const std::size_t bound = static_cast<std::size_t>(KeptDamagedSaves());
    for (std::size_t i = 0; kept.size() - i > bound; ++i) {
        std::filesystem::remove(kept[i].second, ec);
    }
    return true;
}

void SaveSystem::KeepDamagedCopies(SaveStorage& storage) {
    auto keep = [&](std::optional<std::string>& pending, bool notAFile, std::string_view suffix) {
        if (!pending) {
            return true;
        }
        std::string error;
        if (!KeepAside(storage, suffix, notAFile ? nullptr : &*pending, error)) {
            Engine::Debug::LogWarning(
                "Writing error: cannot keep a copy of the damaged save, so it is left as it is: " + error);
            return false;
        }
        pending.reset();
        return true;
    };
    damagedSaveInPlace = !keep(damagedSave, damagedSaveNotAFile, ".corrupt");
    damagedBackupInPlace = !keep(damagedBackup, false, ".backup.corrupt");
}

bool SaveSystem::Write() {
    const bool written = WriteCopies();
    if (!written) {
        SaveStorage* storage = Storage();
        auto* app = Brindle::GetSystem<App::AppSystem>();
        const std::string notice = app ? app->Settings().saveFailedNotice : std::string();
        if (storage && storage->onSaveFailed && !notice.empty()) {
            storage->onSaveFailed(notice);
        }
    }
    return written;
}

bool SaveSystem::WriteCopies() {
    SaveStorage* storage = Storage();
    // The generation tells the next start which of file and backup is newer; the checksum tells it
    // whether either was damaged since.
    Engine::Record stamped = Table();
    stamped.Erase(ChecksumKey);
    // A generation at the very top (only an edited save gets there) stays there rather than wrap.
    const std::int64_t next =
        generation < std::numeric_limits<std::int64_t>::max() ? generation + 1 : generation;
    stamped.Set(std::string(GenerationKey), Engine::Value(next));
    const Engine::SerializationFormat format = ToSerialization(DataFormat());
    std::string bytes;
    std::string error;
    std::vector<std::string> skipped;
    if (!Engine::SerializeTable(Engine::Value(stamped), format, bytes, error, skipped)) {
        Engine::Debug::LogError("Writing error: " + error);
        return false;
    }
    for (const std::string& value : skipped) {
        Engine::Debug::LogWarning("Writing error: saved without " + value +
                                  ", which the save format cannot hold");
    }
    if (!skipped.empty()) {
        // Checksum what is actually written, without the values left out.
        Engine::Value back;
        if (!Engine::DeserializeTable(bytes, format, back, error) || !back.IsRecord()) {
            Engine::Debug::LogError("Writing error: " + error);
            return false;
        }
        stamped = std::move(*back.IfRecord());
    }
    stamped.Set(std::string(ChecksumKey), Engine::Value(static_cast<std::int64_t>(Engine::Crc32(bytes))));
    if (!Engine::SerializeTable(Engine::Value(stamped), format, bytes, error)) {
        Engine::Debug::LogError("Writing error: " + error);
        return false;
    }
    if (!storage) {
        Engine::Debug::LogWarning("Writing error: no save storage");
        return false;
    }
    if (!unreadableSave.empty()) {
        // Neither copy: a backup written now would be taken for newer than the file it cannot see.
        Engine::Debug::LogError("Writing error: nothing saved, since " + SaveFullPath().string() +
                                " could not be read and would be written over (" + unreadableSave + ")");
        return false;
    }
    generation = next;
    KeepDamagedCopies(*storage);
    bool written = false;
    if (!damagedSaveInPlace) {
        written = storage->WriteFile(SaveFullPath(), bytes, error);
        if (written) {
            Engine::Debug::Log("Saving data to local...");
            if (storage->onSaved) {
                storage->onSaved(Table());
            }
        } else {
            Engine::Debug::LogWarning("Writing error: " + error);
        }
    }
    // The backup is what the next start falls back on when the file write failed.
    if (!damagedBackupInPlace) {
        storage->Preferences().SetString(SavePrefsBackupKey(), Engine::Base64::Encode(bytes));
    }
    if (written || !damagedBackupInPlace) {
        stored = Table();
    }
    return written;
}

void SaveSystem::FlushPreferences() {
    if (SaveStorage* storage = Storage()) {
        if (!storage->Preferences().Flush()) {
            Engine::Debug::LogWarning("Writing error: " + storage->Preferences().LastError());
        }
    }
}

// Removes the file only. The backup and the table in memory stay, so a later Read can still
// restore from the backup and a later Write creates the file again.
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
    // Looks at the disk again instead of trusting the removal, so the message also appears when
    // there was no file to begin with.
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
    // Flushed at once, so that the deletion does not wait for the next save.
    FlushPreferences();
    if (!HasBackup()) {
        Engine::Debug::LogWarning("Backup deleted successfully: PrefStore key =  " + SavePrefsBackupKey());
    }
}

// Reads nothing itself; the table is read on demand by SaveDefaultsObject or LoadObject.
void SaveSystem::Initialize() {
    StartPeriodicSave();
}

void SaveSystem::StartPeriodicSave() {
    if (!hibritSave) {
        return;
    }
    // Without this, each resume would add another loop beside the running one. Restarting also
    // begins the wait anew.
    StopTask(periodicSave);
    periodicSave = StartTask(PeriodicSave());
}

Engine::Task SaveSystem::PeriodicSave() {
    for (;;) {
        // The wait comes first, so starting the task does not cause an immediate save.
        co_await Engine::Seconds(static_cast<float>(HIBRIT_SAVE_DURATION));
        // The order matters: the objects fill the table, the table goes to file and backup, and
        // the flush comes last to include the new backup.
        SaveAll();
        Write();
        FlushPreferences();
    }
}

bool SaveSystem::SaveAllIfChanged() {
    SaveAll();
    if (stored && *stored == Table()) {
        return false;
    }
    Write();
    FlushPreferences();
    return true;
}

void SaveSystem::OnApplicationPause(bool paused) {
    if (paused) {
        SaveAll();
        Write();
        FlushPreferences();
        return;
    }
    // Reading now would put the save made on the way out back over whatever the game did since.
    if (SaveAllIfChanged()) {
        Engine::Debug::Log("Saving what changed while in the background...");
    } else {
        Read();
        LoadAll();
    }
    StartPeriodicSave();
}

void SaveSystem::OnApplicationQuit() {
    // A quit in the background does not go there again, so nothing else writes what the game did
    // since it went there.
    SaveAllIfChanged();
}

} // namespace Save
} // namespace BrindleGames
