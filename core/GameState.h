#pragma once
// The process-wide state: the language code and the level the user picked. Created on first
// use with level 1 and language "ES"; nothing of it is stored between runs.

#include <string>

namespace cz {

class GameState {
public:
    /// The single instance, created (and logged) on first use.
    static GameState& Instance();

    const std::string& Language() const { return language; }
    void setLanguage(const std::string& code) { language = code; }
    int CurrentLevelSelected() const { return currentLevelSelected; }
    void setCurrentLevelSelected(int level) { currentLevelSelected = level; }

    /// Forgets the instance, so the next Instance() starts afresh (tests only).
    static void resetForTests();

private:
    GameState();
    static GameState* instance;
    std::string language;
    int currentLevelSelected;
};

}  // namespace cz
