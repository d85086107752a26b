// The score reset.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::Scores {

class ScoreResetEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "ScoreResetEvent";
    static ScoreResetEvent Create() {
        ScoreResetEvent e;
        return e;
    }
};

} // namespace BrindleGames::Scores

namespace BrindleGames::Scores {
class Scores;

// A score was added or a new best reached, with a snapshot of the four values. The snapshot record
// belongs to the score system, so the events are templates over it, completed where they are used;
// everyone names them through the aliases below.
template <class ScoresT, const char* Name> class BasicScoreEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = Name;
    static BasicScoreEvent Create(const ScoresT& scores) { return BasicScoreEvent(scores); }
    const ScoresT& Scores() const { return scores; }

private:
    explicit BasicScoreEvent(const ScoresT& scores) : scores(scores) {}
    ScoresT scores;
};

inline constexpr char ScoreAddedEventName[] = "ScoreAddedEvent";
inline constexpr char ScoreNewBestEventName[] = "ScoreNewBestEvent";
using ScoreAddedEvent = BasicScoreEvent<::BrindleGames::Scores::Scores, ScoreAddedEventName>;
using ScoreNewBestEvent = BasicScoreEvent<::BrindleGames::Scores::Scores, ScoreNewBestEventName>;

} // namespace BrindleGames::Scores
