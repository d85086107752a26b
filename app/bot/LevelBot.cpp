/*
 * Plays levels by pressing, dragging and lifting a pointer in a headless session, and learns what
 * happened from the session's event trace. PlayLevel is the frame loop: it reads the new trace
 * entries, lets ReactToEvents count them and lift or press the finger, steers if the style is
 * Skilled, and then steps the session. The cursor seen is shared by both readers and survives from
 * one play to the next, so an entry is handled once. PlayOneLevel wraps this in a session of its
 * own, after checking the id against CatalogueLevelIds.
 */
#include "app/bot/LevelBot.h"

#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycast.h"
#include "game/GameContent.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/flow/AllLevels.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/gameplay/bags/ShoppingBag.h"
#include "game/gameplay/trash/Trash.h"
#include "game/levels/LevelData.h"
#include "game/ui/screens/ScreenWindows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Bot {

namespace {

using BrindleGames::Brindle;
using BrindleGames::Levels::LevelData;
using BrindleGames::Levels::LevelSystem;
using ShopperHub = BrindleGames::GamePlay::Characters::BaseCharacter;
using TrackBag = BrindleGames::GamePlay::DesignElements::ShoppingBags::ShoppingBag;
using Bin = BrindleGames::GamePlay::DesignElements::Trashes::Trash;

// Her steering: a drag across the whole screen moves her this many units (the shopper's speed).
constexpr float UnitsPerScreenWidth = 6.f;
// Bins she walks round: half the bin plus her own radius, with room to spare.
constexpr float BinClearance = 1.15f;
// How far ahead a skilled player looks for bins.
constexpr float BinLookAhead = 6.f;
// How quickly a finger moves sideways, in screen widths a second.
constexpr float MaxDragPerSecond = 0.75f;

bool Is(const Runner::TraceEntry& e, const char* name) {
    return e.event == name;
}

// Null when the level system is missing, has no current level, or holds one that is not a
// LevelData; callers have to check.
const LevelData* CurrentLevelData() {
    auto* levels = Brindle::GetSystem<LevelSystem>();
    return levels ? dynamic_cast<const LevelData*>(levels->CurrentLevel()) : nullptr;
}

// The walk starts at the object itself, so root counts as being under root.
bool Under(const Engine::SceneObject& object, const Engine::SceneObject& root) {
    for (const Engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (&t->GetSceneObject() == &root) {
            return true;
        }
    }
    return false;
}

} // namespace

const char* StyleName(PlayStyle style) {
    switch (style) {
    case PlayStyle::Skilled:
        return "skilled";
    case PlayStyle::Careless:
        return "careless";
    case PlayStyle::Hider:
        return "hider";
    }
    return "?";
}

// Compares with StyleName, so the spelling lives in one place; the match is exact, capitals
// included. A new style has to be added to this list as well, or its name is never recognised.
std::optional<PlayStyle> StyleFromName(const std::string& name) {
    for (PlayStyle s : {PlayStyle::Skilled, PlayStyle::Careless, PlayStyle::Hider}) {
        if (name == StyleName(s)) {
            return s;
        }
    }
    return std::nullopt;
}

const char* EndingName(Ending ending) {
    switch (ending) {
    case Ending::TopReached:
        return "won at the top";
    case Ending::StairsShort:
        return "won short of the top";
    case Ending::Caught:
        return "lost: caught";
    case Ending::GirlAtTheEnd:
        return "lost: a girl at the end";
    case Ending::TimedOut:
        return "timed out";
    }
    return "?";
}

// Only a reference to the session is kept, so the session has to outlive the bot.
LevelBot::LevelBot(Runner::Session& s, PlayStyle playStyle) : session(s), style(playStyle) {}

bool LevelBot::Step() {
    return session.Step();
}

// The position is remembered because Steer drags on from it and ReactToEvents presses again at the
// same spot after hiding.
void LevelBot::Press(float x, float y) {
    pointerX = x;
    pointerY = y;
    session.Platform().Press(Engine::Vec2(x, y));
    pressed = true;
}

void LevelBot::Release() {
    session.Platform().Release();
    pressed = false;
}

void LevelBot::LookAtTheTrack() {
    Engine::Engine& engine = session.GetEngine();
    // The lists are emptied and filled afresh, so a second PlayLevel on the same bot does not
    // steer by the objects of the level before.
    shopper = engine.FindFirstOfType<ShopperHub>();
    bags.clear();
    for (TrackBag* bag : engine.FindAllOfType<TrackBag>()) {
        bags.emplace_back(bag);
    }
    bins.clear();
    for (Bin* bin : engine.FindAllOfType<Bin>()) {
        bins.emplace_back(bin);
    }
}

// Towards the nearest bag ahead, round any standing bin in the way, inside her band.
void LevelBot::Steer() {
    // Without a finger on the screen there is nothing to drag, and while hiding it has to stay
    // lifted.
    if (!pressed || hiding || !shopper.Get()) {
        return;
    }
    const Engine::Vec3 at = shopper->GetTransform().Position();
    float targetX = at.x;
    // With no bag ahead the target stays at her own x and very far off in z, so the test for bins
    // below then lets through any bin within the look-ahead.
    float targetZ = at.z + 1e9f;
    float nearest = 1e9f;
    for (const auto& bag : bags) {
        // A collected bag goes back to the pool, inactive.
        if (!bag.Get() || !bag->GetSceneObject().ActiveInHierarchy()) {
            continue;
        }
        const Engine::Vec3 p = bag->GetTransform().Position();
        const float ahead = p.z - at.z;
        // Bags up to 0.6 outside the band still count, because the clamp below brings the target
        // back in. With a half width of 1.9, a bag at x = 2.4 is accepted and she heads for 1.9.
        if (ahead > 0.2f && ahead < nearest && std::fabs(p.x) <= bandHalfWidth + 0.6f) {
            nearest = ahead;
            targetX = p.x;
            targetZ = p.z;
        }
    }
    targetX = std::clamp(targetX, -bandHalfWidth, bandHalfWidth);
    // The farthest bin first, so that the nearest one has the last word.
    std::vector<Engine::Vec3> inTheWay;
    for (const auto& bin : bins) {
        // A bin whose collider is switched off can't be run into, so it is no obstacle.
        if (!bin.Get() || !bin->Collider() || !bin->Collider()->Enabled() ||
            !bin->GetSceneObject().ActiveInHierarchy()) {
            continue;
        }
        const Engine::Vec3 p = bin->GetTransform().Position();
        const float ahead = p.z - at.z;
        // A bin beyond the bag she is after is for later, unless it is already close.
        if ((p.z < targetZ + 1.f || ahead < 2.5f) && ahead > -0.9f && ahead < BinLookAhead) {
            inTheWay.push_back(p);
        }
    }
    std::sort(inTheWay.begin(), inTheWay.end(),
              [](const Engine::Vec3& a, const Engine::Vec3& b) { return a.z > b.z; });
    for (const Engine::Vec3& p : inTheWay) {
        const float ahead = p.z - at.z;
        // Crossing to the bin's other side takes about as far forward as it is sideways (she walks
        // and steers at much the same speed): too close to cross in front of it, she keeps her side.
        const bool crossing = (at.x - p.x) * (targetX - p.x) < 0.f;
        // Say she is at x = 1, the bin at 0 and the bag at -1. With the bin 2 ahead, 2 is less
        // than 1 + 1.15, so she stays on her side and aims for 1.15. With the bin 3 ahead there is
        // room to cross, and the test below sends her to -1.15.
        if (crossing && ahead < std::fabs(at.x - p.x) + BinClearance) {
            const float side = at.x >= p.x ? 1.f : -1.f;
            // If there is no room in the band on her side of the bin, she holds her present x
            // instead.
            targetX =
                std::fabs(p.x + side * BinClearance) <= bandHalfWidth ? p.x + side * BinClearance : at.x;
            continue;
        }
        // The first half asks whether the target lies too close to the bin, the second whether she
        // herself is about to walk into it although the target is clear.
        if (std::fabs(targetX - p.x) < BinClearance ||
            (ahead < 2.5f && std::fabs(at.x - p.x) < BinClearance)) {
            // Pass on the side she is heading for, or already on, whichever keeps her in the band.
            float side = targetX != p.x ? (targetX > p.x ? 1.f : -1.f) : (at.x >= p.x ? 1.f : -1.f);
            // With a half width of 1.9 and a bin at x = 1.2, the right side would be 2.35, outside
            // the band, so she passes on the left at 0.05.
            if (std::fabs(p.x + side * BinClearance) > bandHalfWidth) {
                side = -side;
            }
            targetX = p.x + side * BinClearance;
        }
    }
    // Clamped once more, since in a narrow band the flipped side can lie outside too.
    targetX = std::clamp(targetX, -bandHalfWidth, bandHalfWidth);
    const float width = static_cast<float>(session.GetOptions().width);
    // The distance in units becomes pixels, capped at what a finger can do in one frame. On a
    // screen 600 wide at 30 frames a second the cap is 600 * 0.75 / 30 = 15 pixels; a target 1
    // unit away asks for 100 and gets 15, and the rest follows in later frames.
    const float limit = width * MaxDragPerSecond * session.GetOptions().frameTime;
    const float dx = std::clamp((targetX - at.x) / UnitsPerScreenWidth * width, -limit, limit);
    // Less than a pixel is not worth a move, which also stops the finger trembling around the
    // target.
    if (std::fabs(dx) < 1.f) {
        return;
    }
    pointerX = std::clamp(pointerX + dx, 1.f, width - 1.f);
    session.Platform().Move(Engine::Vec2(pointerX, pointerY));
}

// Goes through the entries since the last call, counting into run. The ending is pieced together
// from two events: an earlier one tells how it came about, and GameWonEvent or GameFailedEvent
// closes the play.
void LevelBot::ReactToEvents(LevelRun& run, bool& ended) {
    const auto& events = session.Trace().Events();
    for (; seen < events.size(); ++seen) {
        const Runner::TraceEntry& e = events[seen];
        if (Is(e, "SuspectStartedEvent")) {
            ++run.suspicions;
            // The finger is lifted only if it was down, and hiding records that the bot did it, so
            // that the matching event below presses again only in that case.
            if (style != PlayStyle::Careless && pressed) {
                hiding = true;
                Release();
            }
        } else if (Is(e, "SuspectFinishedUnsuccesfullyEvent")) {
            if (hiding) {
                hiding = false;
                Press(pointerX, pointerY);
            }
        } else if (Is(e, "ShoppingBagCollectedEvent")) {
            ++run.bagsCollected;
        } else if (Is(e, "DisguiseStartedEvent")) {
            ++run.disguises;
        } else if (Is(e, "DummyShoppingBagThrownEvent")) {
            ++run.throws;
        } else if (Is(e, "TrashTriggeredEvent")) {
            ++run.binsKnocked;
        } else if (Is(e, "CharacterStairBagDroppedEvent")) {
            ++run.stairsClimbed;
        } else if (Is(e, "CharacterReachedLevelEndTopEvent")) {
            run.ending = Ending::TopReached;
        } else if (Is(e, "CharacterCannotReachLevelEndTopEvent")) {
            run.ending = Ending::StairsShort;
        } else if (Is(e, "SuspectFinishedSuccessfullyEvent")) {
            run.ending = Ending::Caught;
        } else if (Is(e, "GameWonEvent") || Is(e, "GameFailedEvent")) {
            // A failure counts as Caught only if SuspectFinishedSuccessfullyEvent came first; any
            // other failure, even after an event that had set a winning ending, becomes
            // GirlAtTheEnd.
            if (Is(e, "GameFailedEvent") && run.ending != Ending::Caught) {
                run.ending = Ending::GirlAtTheEnd;
            }
            ended = true;
            // Until now playTime held the moment play started; here it becomes a duration. Started
            // at 4.0 and ended at 46.5 gives 42.5.
            run.playTime = e.time - run.playTime;
            // Returning skips the loop's own increment. Without this step the next PlayLevel would
            // begin by reading this same entry.
            ++seen;
            return;
        } else if (Is(e, "GamePlayingEvent")) {
            run.playTime = e.time;
        }
    }
}

// Runs in two phases within one loop: before GamePlayingEvent it gathers the level's data and
// tries to start play, afterwards it reacts and steers. The ending stays at its default, TimedOut,
// if nothing in the trace changes it.
LevelRun LevelBot::PlayLevel(double maxSeconds) {
    LevelRun run;
    run.seed = session.GetOptions().seed;
    run.style = style;
    Engine::Engine& engine = session.GetEngine();
    // Measured on the engine's clock, so the limit does not depend on how fast the machine runs
    // the frames.
    const double giveUpAt = engine.GetTime().time + maxSeconds;
    const float width = static_cast<float>(session.GetOptions().width);
    const float height = static_cast<float>(session.GetOptions().height);

    // Wait for the level to be built and the tutorial to invite the first touch.
    bool loaded = false, invited = false, playing = false, ended = false;
    double pressedAt = -1.0;
    hiding = false;
    while (!ended && engine.GetTime().time < giveUpAt) {
        const auto& events = session.Trace().Events();
        if (!playing) {
            for (; seen < events.size(); ++seen) {
                const Runner::TraceEntry& e = events[seen];
                if (Is(e, "LevelLoadedEvent")) {
                    loaded = true;
                    // An invitation seen before this load belongs to another level and must not
                    // trigger a touch.
                    invited = false;
                    if (const LevelData* level = CurrentLevelData()) {
                        run.levelId = level->ID();
                        run.stairs = std::max(0, level->LevelEndData().StepCount());
                        run.startingBags = std::max(0, level->CharacterData().InitialDummyShoppingBagCount());
                        // Starts from zero again because a second LevelLoadedEvent may arrive
                        // before play, and the sums would otherwise add up.
                        run.bags = 0;
                        for (const auto& platform : level->PlatformData()) {
                            run.bags += static_cast<int>(platform.ShoppingBagData().size());
                        }
                        if (!level->PlatformData().empty()) {
                            // Her centre stays 0.6 from the edge of the first platform: a width of
                            // 5 gives a half width of 1.9. A level without platforms keeps the
                            // value from before.
                            bandHalfWidth = std::max(0.f, level->PlatformData()[0].Width() * 0.5f - 0.6f);
                        }
                    }
                    if (auto* levels = Brindle::GetSystem<LevelSystem>()) {
                        run.catalogueIndex = levels->CurrentLevelNumber();
                    }
                } else if (Is(e, "TutorialAppearingCompletedEvent") && loaded) {
                    invited = true;
                } else if (Is(e, "GamePlayingEvent")) {
                    playing = true;
                    run.playTime = e.time;
                    LookAtTheTrack();
                    // Steps past this entry and leaves the loop at once, so that whatever follows
                    // it in the trace is left for ReactToEvents, which runs in this same frame.
                    ++seen;
                    break;
                }
            }
            const double now = engine.GetTime().time;
            if (invited && !playing) {
                // A touch the game did not take yet (the input opens as the tutorial settles): lift and try
                // again.
                if (pressed && now - pressedAt > 0.5) {
                    Release();
                } else if (!pressed && (pressedAt < 0.0 || now - pressedAt > 0.6)) {
                    Press(width * 0.5f, height * 0.4f);
                    pressedAt = now;
                }
            }
        }
        if (playing) {
            // Has to come before Steer, so that a suspicion in this frame lifts the finger before
            // any drag is worked out.
            ReactToEvents(run, ended);
            if (ended) {
                break;
            }
            if (style == PlayStyle::Skilled) {
                Steer();
            }
        }
        if (!Step()) {
            break;
        }
    }
    // The next play begins with its own first touch, so the finger must not stay down from this
    // one.
    if (pressed) {
        Release();
    }
    hiding = false;
    return run;
}

// Taps once, then keeps stepping until the trace shows one more loaded level than at the start. It
// counts over the whole trace and leaves seen alone, because the next PlayLevel has to find that
// LevelLoadedEvent itself to read the level's data.
bool LevelBot::TapOutcomeButton(double maxSeconds) {
    Engine::Engine& engine = session.GetEngine();
    const double giveUpAt = engine.GetTime().time + maxSeconds;
    const int loadsBefore = [&] {
        int n = 0;
        for (const auto& e : session.Trace().Events()) {
            n += Is(e, "LevelLoadedEvent") ? 1 : 0;
        }
        return n;
    }();
    const float width = static_cast<float>(session.GetOptions().width);
    const float height = static_cast<float>(session.GetOptions().height);
    bool tapped = false;
    while (engine.GetTime().time < giveUpAt) {
        if (!tapped) {
            Engine::Button* button = nullptr;
            using namespace BrindleGames::Windows::MainUISystem;
            for (auto* w : engine.FindAllOfType<GameWonWindow>()) {
                // A window still on its way in is passed over; the loop looks again in the next
                // frame.
                if (w->IsVisible() && !w->IsAppearing()) {
                    button = w->nextButton.Get();
                }
            }
            for (auto* w : engine.FindAllOfType<GameFailedWindow>()) {
                if (w->IsVisible() && !w->IsAppearing()) {
                    button = w->retryButton.Get();
                }
            }
            if (button && button->IsInteractable()) {
                // Find a spot on the screen where a finger lands on the button, as a player would look for
                // it.
                bool found = false;
                // Tries a grid of 15 by 47 points inside the screen edges, row by row. Only the
                // front graphic under a point counts, so a button covered by something else is not
                // tapped; a graphic that is a child of the button counts as the button.
                for (int gy = 1; gy < 48 && !found; ++gy) {
                    for (int gx = 1; gx < 16 && !found; ++gx) {
                        const Engine::Vec2 spot(width * static_cast<float>(gx) / 16.f,
                                                height * static_cast<float>(gy) / 48.f);
                        const auto hits = Engine::RaycastAll(engine, spot);
                        if (!hits.empty() &&
                            Under(hits.front().graphic->GetSceneObject(), button->GetSceneObject())) {
                            found = true;
                            Press(spot.x, spot.y);
                            // One frame has to pass between press and release, or the game would
                            // never see the finger down.
                            Step();
                            Release();
                            tapped = true;
                        }
                    }
                }
            }
        } else {
            int loads = 0;
            for (const auto& e : session.Trace().Events()) {
                loads += Is(e, "LevelLoadedEvent") ? 1 : 0;
            }
            if (loads > loadsBefore) {
                return true;
            }
        }
        if (!Step()) {
            return false;
        }
    }
    return false;
}

// Reads the catalogue without starting a session. Only a catalogue that can't be loaded sets
// error; a broken entry merely goes missing from the list, and its problem is told through
// leftOut.
std::vector<std::string> CatalogueLevelIds(const std::string& contentDir, std::string& error,
                                           std::string* leftOut) {
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    // The game's types have to be registered before the library loads anything made of them.
    BrindleGames::RegisterGameContent(components, assets);
    Engine::ContentLibrary content(contentDir, components, assets);
    Engine::ContentErrors errors;
    const auto* catalogue = content.LoadAsset<BrindleGames::Levels::AllLevels>("levels/catalogue", errors);
    std::vector<std::string> ids;
    if (!catalogue) {
        error = errors.ToString();
        return ids;
    }
    // Entries the catalogue left empty (a level that could not be read) are not played.
    for (size_t i = 1; i < catalogue->Levels.size(); ++i) {
        if (catalogue->Levels[i]) {
            ids.push_back(catalogue->Levels[i]->ID());
        }
    }
    if (leftOut && !errors.Empty()) {
        *leftOut = errors[0].ToString();
    }
    return ids;
}

// Success is told by error staying empty, not by the returned run, which may be blank or belong to
// another level when something failed.
LevelRun PlayOneLevel(const SessionOptions& options, const std::string& levelId, PlayStyle style,
                      std::string& error) {
    LevelRun run;
    std::string leftOut;
    const std::vector<std::string> ids = CatalogueLevelIds(options.contentDir, error, &leftOut);
    // Checked before a session is built, so a mistyped id gets a quick answer that lists the known
    // ones.
    if (std::find(ids.begin(), ids.end(), levelId) == ids.end()) {
        // An error already set means the catalogue itself could not be loaded; it is the real
        // cause and is kept.
        if (error.empty()) {
            std::string known;
            for (const std::string& id : ids) {
                known += (known.empty() ? "" : ", ") + id;
            }
            error = "levels/catalogue.json: no entry of the progression has the id '" + levelId + "'" +
                    (known.empty() ? std::string(" (it lists no level)") : " (its ids: " + known + ")");
            if (!leftOut.empty()) {
                error += "; a broken entry was left out: " + leftOut;
            }
        }
        return run;
    }
    Runner::Options o;
    o.contentDir = options.contentDir;
    o.seed = options.seed;
    o.frameTime = options.frameTime;
    o.tracePath = options.tracePath;
    Runner::Session session(o);
    session.SetInstaller(Runner::InstallGame);
    // Installer and hook have to be in place before Boot. The hook makes the wanted entry the
    // current level, and it holds its own copy of the id.
    session.AddAfterBoot([levelId](Runner::Session&) {
        if (auto* levels = Brindle::GetSystem<LevelSystem>()) {
            levels->SetCurrentLevelNumberViaID(levelId);
        }
    });
    if (!session.Boot(error)) {
        return run;
    }
    run = LevelBot(session, style).PlayLevel();
    // The id in the run comes from the level that was really loaded. It is empty if no level data
    // was seen, which gives "was never loaded"; a different id gives "the session played ...
    // instead of ...".
    if (run.levelId != levelId) {
        // What went wrong is usually in the log (a level that threw while it was built); say that
        // first rather than which level the session ended up on.
        const std::string problem = session.FirstProblem();
        error = run.levelId.empty() ? "'" + levelId + "' was never loaded"
                                    : "the session played '" + run.levelId + "' instead of '" + levelId + "'";
        if (!problem.empty()) {
            error += ": " + problem;
        }
    }
    return run;
}

} // namespace Bot
