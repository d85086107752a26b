/*
 * Sends the save system's file reads and writes through replaceable functions, falling back to the
 * engine's file calls where none is set.
 */
#include "game/framework/SaveStorage.h"

namespace BrindleGames::Save {

// The reader starts empty, so reads go to TryReadFile until SetReader supplies one.
SaveStorage::SaveStorage(std::filesystem::path dataFolder, Engine::PreferenceStore& preferences,
                         std::string productName, Engine::FileWriter writer)
    : dataFolder(std::move(dataFolder)), preferences(&preferences), productName(std::move(productName)),
      writer(std::move(writer)) {}

bool SaveStorage::WriteFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) const {
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (writer) {
        return writer(path, bytes, error);
    }
    return Engine::WriteFileAtomic(path, bytes, error);
}

Engine::ReadResult SaveStorage::ReadFile(const std::filesystem::path& path, std::string& bytes,
                                         std::string& error) const {
    if (reader) {
        return reader(path, bytes, error);
    }
    return Engine::TryReadFile(path, bytes, error);
}

} // namespace BrindleGames::Save
