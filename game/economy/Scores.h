// The score records: the saved part (the last final score and the best), and the snapshot of all
// four values that score events carry.
#pragma once

#include "game/framework/SavedField.h"

namespace BrindleGames::Scores {

struct SavedScores {
    double FinalScore = 0;
    double BestScore = 0;

    // The final score always becomes currentScore; the best only grows.
    void Add(double currentScore);
    void Reset();
};

class Scores {
public:
    Scores() = default;
    Scores(double currentScore, double previousScore, double finalScore, double bestScore)
        : currentScore(currentScore), previousScore(previousScore), finalScore(finalScore), bestScore(bestScore) {}

    double CurrentScore() const { return currentScore; }
    double PreviousScore() const { return previousScore; }
    double FinalScore() const { return finalScore; }
    double BestScore() const { return bestScore; }

    friend bool operator==(const Scores&, const Scores&) = default;

private:
    double currentScore = 0;
    double previousScore = 0;
    double finalScore = 0;
    double bestScore = 0;
};

} // namespace BrindleGames::Scores

namespace BrindleGames::Save {

// Saved as a record { "FinalScore": double, "BestScore": double }.
template <> struct SaveValueTraits<Scores::SavedScores> {
    static Engine::Value ToValue(const Scores::SavedScores& v);
    static bool FromValue(const Engine::Value& v, Scores::SavedScores& out, std::string& error);
};

} // namespace BrindleGames::Save
