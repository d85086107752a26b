// A player for the headless runner: plays the level on screen through the same pointer input a
// finger gives, and says how it went. The skilled player steers to the next bag around the bins,
// lets go when the guy turns and presses again when he turns back; the careless one holds the
// screen from start to end; the hider lets go at every turn but never steers. Used by
// `bagdash bot`, `bagdash levels report` and the scenario tests.
#pragma once

#include "engine/core/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace Runner {
class Session;
}
namespace BrindleGames::GamePlay {
namespace Characters {
class BaseCharacter;
}
namespace DesignElements::ShoppingBags {
class ShoppingBag;
}
namespace DesignElements::Trashes {
class Trash;
}
} // namespace BrindleGames::GamePlay

namespace Bot {

enum class PlayStyle { Skilled, Careless, Hider };

const char* StyleName(PlayStyle style);
std::optional<PlayStyle> StyleFromName(const std::string& name);

enum class Ending {
    TopReached,   // won with a bag for every stair
    StairsShort,  // won, her bags ran out on the stairs
    Caught,       // lost: the guy saw her
    GirlAtTheEnd, // lost: a girl still walked with him at the level end
    TimedOut,     // neither within the time allowed
};

const char* EndingName(Ending ending);
inline bool IsWin(Ending e) {
    return e == Ending::TopReached || e == Ending::StairsShort;
}

struct LevelRun {
    std::string levelId;
    int catalogueIndex = -1;
    unsigned long long seed = 0;
    PlayStyle style = PlayStyle::Skilled;
    Ending ending = Ending::TimedOut;
    int stairsClimbed = 0;
    int stairs = 0;
    int bagsCollected = 0;
    int bags = 0;
    int startingBags = 0;
    int suspicions = 0;
    int disguises = 0;
    int throws = 0;
    int binsKnocked = 0;
    // Seconds of game time from the start of play to the win or the loss.
    double playTime = 0.0;

    bool Won() const { return IsWin(ending); }
};

class LevelBot {
public:
    LevelBot(Runner::Session& session, PlayStyle style);

    // Plays the level that is loaded or loading, from its first touch to its outcome; gives up
    // after maxSeconds of game time.
    LevelRun PlayLevel(double maxSeconds = 300.0);
    // On the won or failed screen: taps its button, which loads the next level or the retry.
    // False when no such button could be found or tapped within maxSeconds.
    bool TapOutcomeButton(double maxSeconds = 10.0);

private:
    bool Step();
    void Press(float x, float y);
    void Release();
    void Steer();
    void ReactToEvents(LevelRun& run, bool& ended);
    // What she steers by, looked up once when play starts: the level's track does not change while
    // it is played, bags only leave it and bins only fall.
    void LookAtTheTrack();

    Runner::Session& session;
    PlayStyle style;
    size_t seen = 0;
    bool pressed = false;
    bool hiding = false;
    float pointerX = 0.f;
    float pointerY = 0.f;
    float bandHalfWidth = 2.f;
    Engine::Ref<BrindleGames::GamePlay::Characters::BaseCharacter> shopper;
    std::vector<Engine::Ref<BrindleGames::GamePlay::DesignElements::ShoppingBags::ShoppingBag>> bags;
    std::vector<Engine::Ref<BrindleGames::GamePlay::DesignElements::Trashes::Trash>> bins;
};

// A fresh headless session on the content folder, started on the catalogue entry with that id,
// played once by the bot.
struct SessionOptions {
    std::string contentDir;
    unsigned long long seed = 1;
    float frameTime = 1.f / 30.f;
    // Where to write the play's event trace (JSON lines); empty keeps it in memory.
    std::string tracePath;
};
LevelRun PlayOneLevel(const SessionOptions& options, const std::string& levelId, PlayStyle style,
                      std::string& error);

// The ids of the catalogue entries in play order (entry 0, outside the progression, left out).
// The ids of the playable catalogue entries in play order (entry 0, outside the progression, and
// entries left empty because their level could not be read are not among them). leftOut, when
// given, receives the first problem of an entry left out as broken.
std::vector<std::string> CatalogueLevelIds(const std::string& contentDir, std::string& error,
                                           std::string* leftOut = nullptr);

} // namespace Bot
