#pragma once
// The full-screen fade overlay of every screen (on the object "FadeScene", with a tiled sprite
// and a camera anchor). Every change of screen is goToScene: 0.5 s of fading to opaque, then the
// load; the new screen starts covered and uncovers itself in 0.5 s.

#include <string>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace cz {

class TiledSprite;

class FadeScript : public Component {
public:
    void start() override;
    void onSceneLoaded() override;
    void update() override;
    bool animating() const override { return canFade; }

    /// The screen change; the caller starts it on its own component. A change asked for while one
    /// is under way is ignored: the first keeps its fade, so the new screen never appears under a
    /// half-clear overlay.
    Sequence goToScene(std::string sceneName);
    bool changing() const { return changingTo_.size() > 0; }
    /// The same change; the sound is not used.
    Sequence goToScene(std::string sceneName, AudioSource* sonido);
    void beginFade(int direction);

    float currentAlpha() const { return alpha; }
    bool fading() const { return canFade; }

    static void describe(Describer<FadeScript>& d) { d.field("fadeTime", &FadeScript::fadeTime).positive(); }

private:
    TiledSprite* fadeSprite = nullptr;
    float alpha = 1.0f;
    int fadeDir = 1;
    bool canFade = false;
    float fadeTime = 0.5f;  // seconds of a full fade
    std::string changingTo_;  // the screen being changed to
};

}  // namespace cz
