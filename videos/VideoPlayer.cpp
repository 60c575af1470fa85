/*
 * Hands an address to the platform's movie player and looks after the panel around it. Playback
 * and panel are independent: the transport buttons only animate and sound, and never reach the
 * movie player. Colours come from the level selected in the game state and are applied at start.
 */
#include "VideoPlayer.h"

#include "core/ButtonUIScript.h"
#include "core/GameState.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "toolkit/SpriteBase.h"

namespace cz {

void VideoPlayer::describe(Describer<VideoPlayer>& d) {
    d.field("screenBackGround", &VideoPlayer::screenBackGround).required();
    d.field("screenVideo", &VideoPlayer::screenVideo).required();
    d.field("btnPlay", &VideoPlayer::btnPlay).required();
    d.field("btnPause", &VideoPlayer::btnPause).required();
    d.field("btnRestart", &VideoPlayer::btnRestart).required();
    d.field("btnClose", &VideoPlayer::btnClose).required();
    d.field("sprTopBar", &VideoPlayer::sprTopBar).required();
    d.field("sprBottomBar", &VideoPlayer::sprBottomBar).required();
    d.field("spinner", &VideoPlayer::spinner).required();
    d.handler("clickBtnPlay", &VideoPlayer::clickBtnPlay);
    d.handler("clickBtnPause", &VideoPlayer::clickBtnPause);
    d.handler("clickBtnRestart", &VideoPlayer::clickBtnRestart);
    d.handler("clickBtnClose", &VideoPlayer::clickBtnClose);
    d.handler("downButton", &VideoPlayer::downButton);
    d.handler("upButton", &VideoPlayer::upButton);
}

// Colours are taken once here; if the selected level changes later, `setColorScheme` has to be
// called again.
void VideoPlayer::start() {
    audioSource = getComponent<AudioSource>();
    setColorScheme();
}

void VideoPlayer::playVideoMobileFromURL(const std::string& url) {
    MovieOptions options;
    options.background = {0, 0, 0, 1};
    options.controls = MovieControls::Full;
    options.scaling = MovieScaling::AspectFit;
    // Without a movie player the request is only logged; the caller gets no sign of it.
    if (MoviePlayer* movies = Engine::current()->movies()) movies->play(url, options);
    else Log::info("Sin reproductor de vídeo: " + url);
}

void VideoPlayer::setColorScheme() {
    const ColorScheme scheme = Utils::getColorSchemeForKey(Utils::colorKeyForLevel(GameState::Instance().CurrentLevelSelected()));
    sprTopBar->color = scheme.colorTopBar;
    sprBottomBar->color = scheme.colorBottomBar;
    // The three buttons share the top bar's colour. The close button is left out, and a button
    // without a SpriteBase is skipped.
    for (GameObject* button : {btnPlay, btnPause, btnRestart})
        if (auto* sprite = button->getComponent<SpriteBase>()) sprite->color = scheme.colorTopBar;
}

// Shared by play and pause. The button is unblocked only after the 0.3 s wait, and an item that is
// null, blocked or without a ButtonUIScript is ignored.
Sequence VideoPlayer::transportClick(GameObject* item) {
    auto* button = item ? item->getComponent<ButtonUIScript>() : nullptr;
    if (!button || button->getBlocked()) co_return;
    button->effectScale(item, false);
    button->playSoundClickSecondary();
    co_await wait(0.3);
    button->setBlocked(false);
}

// Not a coroutine itself: it passes on the sequence that `transportClick` created, for the caller
// to run.
Sequence VideoPlayer::clickBtnPlay(GameObject* item) { return transportClick(item); }
Sequence VideoPlayer::clickBtnPause(GameObject* item) { return transportClick(item); }

// Gives the same feedback as `transportClick` but as a plain function, so it can't wait and
// unblocks the button at once.
void VideoPlayer::clickBtnRestart(GameObject* item) {
    auto* button = item ? item->getComponent<ButtonUIScript>() : nullptr;
    if (!button || button->getBlocked()) return;
    button->effectScale(item, false);
    button->playSoundClickSecondary();
    button->setBlocked(false);
}

// Waits 0.3 s after starting the press effect, so the panel doesn't vanish at the moment of the
// tap. Nothing in this class shows the spinner, the close button or the panel again; that is left
// to whoever opens it.
Sequence VideoPlayer::clickBtnClose(GameObject* item) {
    Log::info("Salimos del video...");
    auto* button = item ? item->getComponent<ButtonUIScript>() : nullptr;
    if (!button || button->getBlocked()) co_return;
    button->effectScale(item, true);
    co_await wait(0.3);
    button->setBlocked(false);
    spinner->setActive(false);
    btnClose->setActive(false);
    gameObject()->setActive(false);
}

Sequence VideoPlayer::loadVideo(std::string) { co_await nextFrame(); }

}  // namespace cz
