/*
 * Applies an addition in a fixed order: the old score moves to previousScore, the new one is
 * clamped at 0, the saved record takes it in, and only then does the event go out. Listeners thus
 * receive a snapshot that already holds the new final and best scores. The conversions at the end
 * turn the saved record into an engine value and back, using the same two field names both ways.
 */
#include "game/economy/ScoreSystem.h"

#include "game/framework/EventManager.h"

#include <algorithm>

namespace BrindleGames::Scores {

void SavedScores::Add(double currentScore) {
    FinalScore = currentScore;
    BestScore = std::max(BestScore, currentScore);
}

void SavedScores::Reset() {
    FinalScore = 0;
    BestScore = 0;
}

// Sets the running score alone: previousScore and the saved scores stay as they are, and no event
// goes out.
void ScoreSystem::SetCurrentScore(double value) { currentScore = std::max(value, 0.0); }

Scores ScoreSystem::Snapshot() const {
    return Scores(currentScore, previousScore, savedScores.FinalScore, savedScores.BestScore);
}

// From a score of 5, Add(-8) gives a current and final score of 0 and a previous score of 5; the
// best stays.
void ScoreSystem::Add(int amount) {
    previousScore = currentScore;
    currentScore = std::max(currentScore + amount, 0.0);
    savedScores.Add(currentScore);
    EventSystem::EventManager::Send(ScoreAddedEvent::Create(Snapshot()));
}

void ScoreSystem::Reset() {
    currentScore = 0;
    previousScore = 0;
    savedScores.Reset();
    EventSystem::EventManager::Send(ScoreResetEvent::Create());
}

std::span<const Save::SavedField> ScoreSystem::SavedFields() const {
    // Static, because the returned span only points at the array, which must still exist after the
    // call.
    static const Save::SavedField fields[] = {
        Save::SavedAs<&ScoreSystem::savedScores>("Brindle.Score.Scores"),
    };
    return fields;
}

} // namespace BrindleGames::Scores

namespace BrindleGames::Save {

Engine::Value SaveValueTraits<Scores::SavedScores>::ToValue(const Scores::SavedScores& v) {
    Engine::Record record;
    record.Set("FinalScore", Engine::Value(v.FinalScore));
    record.Set("BestScore", Engine::Value(v.BestScore));
    return Engine::Value(std::move(record));
}

bool SaveValueTraits<Scores::SavedScores>::FromValue(const Engine::Value& v, Scores::SavedScores& out,
                                                     std::string& error) {
    const Engine::Record* record = v.IfRecord();
    if (!record) {
        error = "expected a record of FinalScore and BestScore";
        return false;
    }
    // Copied to out only after both fields have passed, so a failed read leaves out unchanged.
    Scores::SavedScores parsed;
    const Engine::Value* finalScore = record->Find("FinalScore");
    const Engine::Value* bestScore = record->Find("BestScore");
    if (!finalScore || !bestScore || !finalScore->IsDouble() || !bestScore->IsDouble()) {
        error = "expected FinalScore and BestScore as doubles";
        return false;
    }
    parsed.FinalScore = finalScore->AsDouble();
    parsed.BestScore = bestScore->AsDouble();
    out = parsed;
    return true;
}

} // namespace BrindleGames::Save
