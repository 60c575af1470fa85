/*
 * Gives a button its visible and audible response to taps. effectScale is the whole pulse in one
 * call and raises the blocked flag, which guardedClick tests before it accepts a tap; the scale
 * and sprite handlers work as down/up pairs and leave that flag alone. Both click sounds share one
 * audio player, created on demand.
 */
#include "ButtonUIScript.h"

#include "engine/Engine.h"
#include "toolkit/SpriteBase.h"

namespace cz {

void ButtonUIScript::describe(Describer<ButtonUIScript>& d) {
    d.field("kSpriteNameUp", &ButtonUIScript::kSpriteNameUp);
    d.field("kSpriteNameDown", &ButtonUIScript::kSpriteNameDown);
    d.field("goLabelButton", &ButtonUIScript::goLabelButton);
    d.field("conPulsacion", &ButtonUIScript::conPulsacion);
    d.handler("scaleDown", &ButtonUIScript::scaleDown);
    d.handler("scaleUp", &ButtonUIScript::scaleUp);
    d.handler("showSpriteDown", &ButtonUIScript::showSpriteDown);
    d.handler("showSpriteUp", &ButtonUIScript::showSpriteUp);
}

void ButtonUIScript::effectScale(GameObject* item, bool withSound) {
    if (blocked || !item) return;
    if (withSound) playSoundClick();
    blocked = true;
    Tweens& tweens = Engine::current()->tweens();
    tweens.scaleTo(item, {kSizeWhenScaledDown, kSizeWhenScaledDown, 1}, timePressed, Ease::SineIn);
    // The last argument holds the growth back until the shrink has ended: 0.05 s down and 0.05 s
    // up make the 0.1 s after which the block is lifted. That 0.1 is written out below, so a new
    // timePressed needs it changed too.
    tweens.scaleTo(item, {1, 1, 1}, timePressed, Ease::SineIn, timePressed);
    startSequence(unBlockAfterDelay(0.1f));
}

Sequence ButtonUIScript::unBlockAfterDelay(float delay) {
    co_await wait(delay);
    blocked = false;
}

void ButtonUIScript::scaleDown(GameObject* item) {
    Engine::current()->tweens().scaleTo(item, {kSizeWhenScaledDown, kSizeWhenScaledDown, 1}, timePressed, Ease::SineIn);
}

void ButtonUIScript::scaleUp(GameObject* item) {
    Engine::current()->tweens().scaleTo(item, {1, 1, 1}, timePressed, Ease::SineIn);
}

void ButtonUIScript::showSpriteDown(GameObject* item) {
    if (!kSpriteNameDown.empty() && item)
        if (auto* s = item->getComponent<SpriteBase>()) s->setSprite(kSpriteNameDown);
    // The shift is relative, so every down needs exactly one up: a caption at (10, 20) goes to
    // (12, 18) and back. It moves even when the sprite name is empty or the item has no
    // SpriteBase.
    if (goLabelButton) goLabelButton->localPosition = goLabelButton->localPosition + Vec3{2, -2, 0};
}

void ButtonUIScript::showSpriteUp(GameObject* item) {
    if (!kSpriteNameUp.empty() && item)
        if (auto* s = item->getComponent<SpriteBase>()) s->setSprite(kSpriteNameUp);
    if (goLabelButton) goLabelButton->localPosition = goLabelButton->localPosition + Vec3{-2, 2, 0};
}

void ButtonUIScript::playSoundClick() { playSound(audioClipClick); }
void ButtonUIScript::playSoundClickSecondary() { playSound(audioClipClick2); }

void ButtonUIScript::playSound(const std::string& soundName) {
    // The player and its clip are made once, on first use: a button keeps its first sound.
    if (!audioSourceClick) {
        audioSourceClick = gameObject()->addComponent<AudioSource>();
        audioSourceClick->playOnStart = false;
        audioSourceClick->setClip(Engine::current()->assets().clip(soundName));
    }
    audioSourceClick->playFromStart();
}

}  // namespace cz
