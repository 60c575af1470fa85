#pragma once
// Feedback of every button: the press pulse, the pressed sprite, the click sounds and the
// `blocked` flag with which handlers ignore repeated taps.
//
// Screen data binds scaleDown/scaleUp or showSpriteDown/showSpriteUp to the button's down and up
// events. Fields: kSpriteNameUp, kSpriteNameDown (sprite names, empty: no change), goLabelButton
// (the caption, nudged while pressed), conPulsacion (kept for the screen data; not read).

#include <string>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace cz {

class ButtonUIScript : public Component {
public:
    std::string kSpriteNameUp;
    std::string kSpriteNameDown;
    GameObject* goLabelButton = nullptr;
    bool conPulsacion = false;

    /// The press pulse: ignored while blocked; else click sound (if asked), a 0.1 s shrink and
    /// grow, and the button blocked for 0.1 s.
    void effectScale(GameObject* item, bool withSound);
    void scaleDown(GameObject* item);
    void scaleUp(GameObject* item);
    void showSpriteDown(GameObject* item);
    void showSpriteUp(GameObject* item);
    /// "Audios/pop".
    void playSoundClick();
    /// "Audios/Click2", for the media player buttons.
    void playSoundClickSecondary();
    void playSound(const std::string& soundName);
    void setBlocked(bool value) { blocked = value; }
    bool getBlocked() const { return blocked; }

    static void describe(Describer<ButtonUIScript>& d);

    static inline const std::string audioClipClick = "Audios/pop";
    static inline const std::string audioClipClick2 = "Audios/Click2";
    static constexpr float timePressed = 0.05f;
    static constexpr float kSizeWhenScaledDown = 0.95f;

private:
    Sequence unBlockAfterDelay(float delay);
    bool blocked = false;
    AudioSource* audioSourceClick = nullptr;
};

}  // namespace cz
