// Keeps the running score of the current play and the one before it, saves the last final score
// and the best across runs, and announces every addition and reset with a snapshot.
#pragma once

#include "game/economy/Scores.h"
#include "game/framework/BaseSystem.h"
#include "game/framework/events/ScoreEvents.h"

namespace BrindleGames::Scores {

class ScoreSystem final : public BaseSystem<ScoreSystem> {
public:
    double CurrentScore() const { return currentScore; }
    void SetCurrentScore(double value);
    double PreviousScore() const { return previousScore; }
    const SavedScores& Saved() const { return savedScores; }
    // True when the saved final score is above the saved best; Add raises the best first, so it never
    // is after an addition.
    bool HasNewBestScore() const { return savedScores.FinalScore > savedScores.BestScore; }
    Scores Snapshot() const;

    // The score never goes below 0.
    void Add(int amount);
    // Clears the saved best as well.
    void Reset();

    std::span<const Save::SavedField> SavedFields() const override;

private:
    double currentScore = 0;
    double previousScore = 0;
    SavedScores savedScores;
};

} // namespace BrindleGames::Scores
