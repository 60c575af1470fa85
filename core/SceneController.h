#pragma once
// Base of every screen controller. Its start-up finds the screen's fade overlay (the object
// "FadeScene") and reads the current level's colour scheme; derived controllers call
// SceneController::start() first in their own start.

#include "core/ColorScheme.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace cz {

class FadeScript;

class SceneController : public Component {
public:
    void start() override;
    void setColorScheme();

    static void describe(Describer<SceneController>&) {}

protected:
    FadeScript* fadeController = nullptr;
    bool blockedButtons = false;
    ColorScheme colorScheme;
};

/// The first object named `name` in the loaded screen, in tree order, or null.
GameObject* findInScene(const std::string& name);
/// The FadeScript of the screen's "FadeScene" object, or null (logged).
FadeScript* findFadeController();
/// The rule every screen of the app keeps: it holds the fade overlay ("FadeScene" with a
/// FadeScript) and the camera ("Camera2dtk" with a Camera). Returns what is missing, or "".
std::string checkScreenParts(const GameObject& root);

}  // namespace cz
