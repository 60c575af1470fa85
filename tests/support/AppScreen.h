#pragma once
// One screen of the app on its real screen file, for the screens' tests: a world (a TestWorld, or
// one built on it) holding the app's screens and the buttons' sounds; open(level) selects the
// level, loads the screen, takes its controller (the object "Controller") and lets it settle. The
// level is forgotten when the fixture ends, so that every test starts at level 1.
//
//   struct CuentosScreenTest : ::testing::Test, AppScreen<CuentosSceneController> {
//       CuentosScreenTest() : AppScreen("Cuentos", 2) {}
//   };

#include <string>
#include <utility>

#include "common/KaraokePlayerController.h"
#include "core/GameState.h"
#include "support/TestWorld.h"

namespace cz::test {

template <class Controller, class World = TestWorld>
struct AppScreen {
    /// The screen `name`, whose open() settles `settle` seconds unless told otherwise.
    explicit AppScreen(std::string name, double settle = 0) : screenName(std::move(name)), settleSeconds(settle) {
        world.assets.put("Audios/pop.wav", silentWav(0.1));
        world.assets.put("Audios/Click2.wav", silentWav(0.05));
        world.addAppScreens();
    }
    ~AppScreen() { GameState::resetForTests(); }
    AppScreen(const AppScreen&) = delete;
    AppScreen& operator=(const AppScreen&) = delete;

    /// Opens the screen on `level` and lets it run `settle` seconds (the fixture's own by default).
    void open(int level) { open(level, settleSeconds); }
    void open(int level, double settle) {
        GameState::Instance().setCurrentLevelSelected(level);
        world.load(screenName);
        screen = world.find("Controller")->template getComponent<Controller>();
        world.seconds(settle);
    }

    /// Taps the object and lets what it starts run `seconds`.
    void tapAndWait(GameObject* o, double seconds) {
        world.tap(o);
        world.seconds(seconds);
    }
    /// The asset path of the clip an audio player has loaded ("" for none).
    std::string clipOf(const KaraokePlayerController& player) const {
        return world.engine->assets().clipPath(player.source()->clip());
    }

    World world;
    Controller* screen = nullptr;

private:
    std::string screenName;
    double settleSeconds;
};

}  // namespace cz::test
