// The level bot's commands of the bagdash tool:
//   bagdash bot --level Level3 --seed 5 --style skilled    play one level, print how it went
//   bagdash levels report --out docs/levels/README.md      play every level on several seeds, write the table
//   bagdash levels list                                    the ids of the catalogue, one a line
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace Bot {

class Commands {
public:
    // Adds the two subcommands; contentDir is the default content folder.
    Commands(CLI::App& app, const std::string& contentDir);
    // True when one of them was chosen on the command line; exitCode then holds its result.
    bool Chosen(int& exitCode) const;

private:
    int RunBot() const;
    int RunReport() const;
    int RunList() const;

    CLI::App* bot = nullptr;
    CLI::App* levels = nullptr;
    CLI::App* report = nullptr;
    CLI::App* list = nullptr;
    std::string contentDir;
    std::string level;
    std::string style = "skilled";
    unsigned long long seed = 1;
    float frameTime = 1.f / 30.f;
    std::string tracePath;
    std::string seeds;
    std::string out = "docs/levels/README.md";
    std::string pictures = "pictures";
};

} // namespace Bot
