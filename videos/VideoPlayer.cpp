/*
 * Drives the engine's movie player from a panel of buttons. playVideoMobileFromURL sets up the
 * panel and hands over the film; update then keeps asking the player whether it failed or ended,
 * and closes the panel in either case. filmShown_ tells whether this panel has a film in the
 * player: the buttons pause, restart and stop only while it is set. The pause flag starts afresh
 * with each film, while the captions choice carries over to the next.
 */
#include "VideoPlayer.h"

#include "core/ButtonUIScript.h"
#include "core/ClickGuard.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MoviePlayer.h"
#include "toolkit/SpriteBase.h"

namespace cz {

void VideoPlayer::describe(Describer<VideoPlayer>& d) {
    d.field("screenBackGround", &VideoPlayer::screenBackGround).required();
    d.field("screenVideo", &VideoPlayer::screenVideo).required();
    d.field("btnPlay", &VideoPlayer::btnPlay).required();
    d.field("btnPause", &VideoPlayer::btnPause).required();
    d.field("btnRestart", &VideoPlayer::btnRestart).required();
    d.field("btnClose", &VideoPlayer::btnClose).required();
    d.field("btnCaptions", &VideoPlayer::btnCaptions).required();
    d.field("sprTopBar", &VideoPlayer::sprTopBar).required();
    d.field("sprBottomBar", &VideoPlayer::sprBottomBar).required();
    d.field("spinner", &VideoPlayer::spinner).required();
    // Not required, so update tests it before showing a message.
    d.field("modalController", &VideoPlayer::modalController);
    d.field("filmShown", &VideoPlayer::filmShown_);
    d.field("paused", &VideoPlayer::paused_);
    d.field("captionsOn", &VideoPlayer::captionsOn_);
    d.handler("clickBtnPlay", &VideoPlayer::clickBtnPlay);
    d.handler("clickBtnPause", &VideoPlayer::clickBtnPause);
    d.handler("clickBtnRestart", &VideoPlayer::clickBtnRestart);
    d.handler("clickBtnClose", &VideoPlayer::clickBtnClose);
    d.handler("clickBtnCaptions", &VideoPlayer::clickBtnCaptions);
    d.handler("downButton", &VideoPlayer::downButton);
    d.handler("upButton", &VideoPlayer::upButton);
}

// Null when no engine is current or the engine has no movie player, so every caller tests the
// result before use.
MoviePlayer* VideoPlayer::movies() const { return Engine::current() ? Engine::current()->movies() : nullptr; }

void VideoPlayer::start() {
    audioSource = getComponent<AudioSource>();
    setColorScheme();
    if (MoviePlayer* player = movies()) player->setCaptions(captionsOn_);
}

void VideoPlayer::playVideoMobileFromURL(const std::string& url) {
    MovieOptions options;
    options.background = {0, 0, 0, 1};
    options.controls = MovieControls::Full;  // the panel's own: the player draws none
    options.scaling = MovieScaling::AspectFit;
    MoviePlayer* player = movies();
    // Leaves before the panel is touched: without a player nothing opens and filmShown_ keeps its
    // value.
    if (!player) {
        Log::info("Sin reproductor de vídeo: " + url);
        return;
    }
    gameObject()->setActive(true);
    btnClose->setActive(true);
    spinner->setActive(true);
    filmShown_ = true;
    paused_ = false;
    showCaptionsState();
    // The film's area: the picture area's sprite, where it lies in the view now.
    if (auto* picture = screenVideo->getComponent<SpriteBase>()) {
        // setArea gets a corner and a size, worked out from the centre. With centre (100, 50),
        // size 800 x 450 and scale 0.5, w is 400 and h is 225, so the area starts at (-100,
        // -62.5).
        const Vec3 centre = screenVideo->worldPosition(), scale = screenVideo->worldScale();
        const float w = picture->width * scale.x, h = picture->height * scale.y;
        player->setArea({centre.x - w / 2, centre.y - h / 2, w, h});
    }
    player->setCaptions(captionsOn_);
    player->play(url, options);
}

void VideoPlayer::update() {
    if (!filmShown_) return;
    MoviePlayer* player = movies();
    if (!player) return;
    // Asked before playing(), so that a failed film gets its message instead of passing for one
    // that ended. closePanel clears filmShown_, so the next update returns at once and the message
    // is not repeated.
    if (player->takeFailure()) {
        closePanel();
        if (modalController) modalController->showWithMessage(kMessagePlayFailed);
    } else if (!player->playing()) {
        closePanel();  // the film's end
    }
}

void VideoPlayer::onDestroy() {
    // Leaving the screen ends the film with it.
    if (MoviePlayer* player = movies(); player && filmShown_) player->stop();
    filmShown_ = false;
}

bool VideoPlayer::keyDown(Key key) {
    if (key != Key::Space || !filmShown_) return false;
    if (paused_) playVideo();
    else pauseVideo();
    return true;
}

void VideoPlayer::closePanel() {
    // update also comes here once the film has ended by itself, when there is nothing left to
    // stop.
    if (MoviePlayer* player = movies(); player && player->playing()) player->stop();
    filmShown_ = false;
    spinner->setActive(false);
    btnClose->setActive(false);
    gameObject()->setActive(false);
}

void VideoPlayer::setColorScheme() {
    const ColorScheme scheme = Utils::colorSchemeForCurrentLevel();
    sprTopBar->color = scheme.colorTopBar;
    sprBottomBar->color = scheme.colorBottomBar;
    for (GameObject* button : {btnPlay, btnPause, btnRestart, btnCaptions})
        if (auto* sprite = button->getComponent<SpriteBase>()) sprite->color = scheme.colorTopBar;
    // The loop above replaced the caption button's whole colour, alpha included, so its dimming
    // has to be put back last.
    showCaptionsState();
}

void VideoPlayer::showCaptionsState() {
    if (auto* sprite = btnCaptions->getComponent<SpriteBase>()) sprite->color.a = captionsOn_ ? 1 : kCaptionsOffAlpha;
}

Sequence VideoPlayer::transportClick(GameObject* item, std::function<void()> atOnce) {
    return guardedClick(item, {.feedback = ClickGuard::Feedback::SecondaryPulse, .freeButton = ClickGuard::Free::AfterWait}, {},
                        std::move(atOnce));
}

void VideoPlayer::playVideo() {
    if (paused_) Log::info("Sigue el vídeo.");
    paused_ = false;
    if (MoviePlayer* player = movies(); player && filmShown_) player->setPaused(false);
}

void VideoPlayer::pauseVideo() {
    if (!paused_) Log::info("Vídeo en pausa.");
    paused_ = true;
    if (MoviePlayer* player = movies(); player && filmShown_) player->setPaused(true);
}

void VideoPlayer::restartVideo() {
    if (MoviePlayer* player = movies(); player && filmShown_) player->restart();
    // Clears paused_ as well, so that a restart from a pause also lifts the pause.
    playVideo();
}

Sequence VideoPlayer::clickBtnPlay(GameObject* item) {
    return transportClick(item, [this] { playVideo(); });
}

Sequence VideoPlayer::clickBtnPause(GameObject* item) {
    return transportClick(item, [this] { pauseVideo(); });
}

// Returns nothing, so it starts the guarded sequence itself, where the other buttons hand theirs
// to the caller. The button is freed after the feedback instead of after the wait.
void VideoPlayer::clickBtnRestart(GameObject* item) {
    startSequence(guardedClick(item,
                               {.feedback = ClickGuard::Feedback::SecondaryPulse, .freeButton = ClickGuard::Free::AfterFeedback},
                               {}, [this] { restartVideo(); }));
}

Sequence VideoPlayer::clickBtnCaptions(GameObject* item) {
    return transportClick(item, [this] {
        captionsOn_ = !captionsOn_;
        Log::info(captionsOn_ ? "Subtítulos a la vista." : "Subtítulos ocultos.");
        showCaptionsState();
        // Sent with or without a film shown; playVideoMobileFromURL sends the stored choice again
        // before each film.
        if (MoviePlayer* player = movies()) player->setCaptions(captionsOn_);
    });
}

Sequence VideoPlayer::clickBtnClose(GameObject* item) {
    Log::info("Salimos del video...");
    // The film goes at once; the panel follows when the press has shown.
    auto stopFilm = [this] {
        if (MoviePlayer* player = movies(); player && filmShown_) player->stop();
        // Cleared together with the stop: otherwise update could find the player no longer playing
        // and close the panel before hidePanel's turn, cutting the press short.
        filmShown_ = false;
    };
    auto hidePanel = [this] {
        spinner->setActive(false);
        btnClose->setActive(false);
        gameObject()->setActive(false);
    };
    return guardedClick(item, {.freeButton = ClickGuard::Free::AfterWait}, hidePanel, stopFilm);
}

Sequence VideoPlayer::loadVideo(std::string) { co_await nextFrame(); }

}  // namespace cz
