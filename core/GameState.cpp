#include "GameState.h"

#include "engine/Log.h"

namespace cz {

GameState* GameState::instance = nullptr;

GameState::GameState() : language("ES"), currentLevelSelected(1) {
    if (instance) {
        Log::error("Cannot have two instances of singleton. Self destruction in 3...");
        return;
    }
    instance = this;
    Log::info("Init GAMESTATE*********");
}

GameState& GameState::Instance() {
    // The constructor registers the new object; it lives for the whole process.
    if (!instance) new GameState();
    return *instance;
}

void GameState::resetForTests() {
    delete instance;
    instance = nullptr;
}

}  // namespace cz
