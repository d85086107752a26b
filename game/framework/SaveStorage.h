// Where the save system keeps its bytes: the data folder that holds "Save.dat", the preference store
// that holds the backup, and the product name that keys it. The platform (or a test) adds one to the
// engine before the systems start; a save system that finds none keeps its data in memory only.
#pragma once

#include "engine/core/Engine.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ValueTable.h"

#include <functional>

#include <filesystem>
#include <string>

namespace BrindleGames::Save {

class SaveStorage final : public Engine::EngineModule {
public:
    // preferences must outlive this module. writer defaults to WriteFileAtomic.
    SaveStorage(std::filesystem::path dataFolder, Engine::PreferenceStore& preferences, std::string productName,
                Engine::FileWriter writer = {});

    const std::filesystem::path& DataFolder() const { return dataFolder; }
    Engine::PreferenceStore& Preferences() const { return *preferences; }
    const std::string& ProductName() const { return productName; }
    bool WriteFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) const;
    Engine::ReadResult ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error) const;
    // Tests swap the writer to make writes fail, and the reader to make reads fail.
    void SetWriter(Engine::FileWriter value) { writer = std::move(value); }
    void SetReader(Engine::FileReader value) { reader = std::move(value); }

    // Called after each save that reached the file, with the table written (the headless runner
    // puts it in its state log).
    std::function<void(const Engine::Record& table)> onSaved;
    // Called after each save that did not reach the file, with the notice to show the player.
    std::function<void(const std::string& notice)> onSaveFailed;

private:
    std::filesystem::path dataFolder;
    Engine::PreferenceStore* preferences;
    std::string productName;
    Engine::FileWriter writer;
    Engine::FileReader reader;
};

} // namespace BrindleGames::Save
