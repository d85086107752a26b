// One fuzz input fed to every storage reader of outside data: the JSON and binary table readers,
// the Base64 decoder and a preference store opening a file of those bytes. Besides not crashing,
// whatever a reader accepts must write back and read back unchanged.
#include "engine/storage/Base64.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/TableSerializer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using namespace Engine;

void Require(bool condition, const char* broken) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_readers: %s\n", broken);
        std::abort();
    }
}

void FuzzTable(std::string_view bytes, SerializationFormat format) {
    Value table;
    std::string error;
    if (!DeserializeTable(bytes, format, table, error)) {
        Require(!error.empty(), "a rejected table came without an error");
        return;
    }
    Require(table.IsRecord(), "a table was read whose top level is not a record");
    for (SerializationFormat outFormat : {SerializationFormat::Binary, SerializationFormat::Json}) {
        std::string written;
        if (!SerializeTable(table, outFormat, written, error)) {
            // Only binary input can hold what JSON cannot: NaN, infinities, bytes that are not UTF-8.
            Require(outFormat == SerializationFormat::Json && format == SerializationFormat::Binary,
                    "a table that was read cannot be written");
            continue;
        }
        Value again;
        Require(DeserializeTable(written, outFormat, again, error),
                "a table that was written cannot be read back");
        // Bytes rather than values are compared, since NaN never equals itself.
        std::string rewritten;
        Require(SerializeTable(again, outFormat, rewritten, error) && rewritten == written,
                "a table changed on its way through a write and a read");
    }
}

void FuzzBase64(std::string_view bytes) {
    std::string decoded;
    if (Base64::Decode(bytes, decoded)) {
        Require(Base64::Encode(decoded) == bytes, "Base64 accepted text that Encode would not produce");
    }
    Require(Base64::Decode(Base64::Encode(bytes), decoded) && decoded == bytes, "Base64 lost bytes");
}

void FuzzPreferences(std::string_view bytes) {
    // One folder for the whole run: making a folder per input would dominate the run time.
    static const DataFolder folder = DataFolder::CreateTemporary("fuzz-readers");
    Require(folder.IsReady(), "no temporary folder");
    const std::filesystem::path file = folder.FilePath("preferences.json");
    std::string error;
    Require(WriteFileAtomic(file, bytes, error), "cannot write the preference file");

    PreferenceStore store(file);
    store.GetInt("Level", 0);
    store.GetFloat("Volume", 1.0f);
    store.GetString("Skin", "");
    if (store.FileState() == PreferenceFileState::Loaded) {
        return;
    }
    Require(store.FileState() == PreferenceFileState::Corrupt, "the preference file was unreadable");
    Require(!store.LastError().empty(), "a damaged preference file went unreported");
    store.SetInt("Level", 1);
    Require(store.Flush(), "cannot save over a damaged preference file");
    std::string kept;
    Require(ReadFile(store.BackupFile(), kept, error) && kept == bytes,
            "the damaged preference file was lost");
    PreferenceStore reopened(file);
    Require(reopened.FileState() == PreferenceFileState::Loaded && reopened.GetInt("Level") == 1,
            "preferences saved over a damaged file do not read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzTable(bytes, SerializationFormat::Json);
    FuzzTable(bytes, SerializationFormat::Binary);
    FuzzBase64(bytes);
    FuzzPreferences(bytes);
    return 0;
}
