/*
 * Drives one audio source through load, play, pause, stop and seek, and keeps the buttons, the bar
 * and the CD picture in step with it. A load is a timed sequence, and button taps are ignored
 * until it is done. Play, pause and stop taps end in the same public methods that screens call,
 * and those raise the events. Each frame, update() copies the audio position to the bar and
 * notices the song's end: the playing flag still set while the source is silent.
 */
#include "KaraokePlayerController.h"

#include <algorithm>

#include "common/TimeText.h"
#include "core/ClickGuard.h"
#include "core/LocalizedMessages.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "toolkit/SpriteBase.h"

namespace cz {

void KaraokePlayerController::describe(Describer<KaraokePlayerController>& d) {
    // The strings are the names screen data uses. The methods below use these pointers without
    // null checks, so they must stay required.
    d.field("songProgressBar", &KaraokePlayerController::songProgressBar).required();
    d.field("btnPlay", &KaraokePlayerController::btnPlay).required();
    d.field("btnPause", &KaraokePlayerController::btnPause).required();
    d.field("btnStop", &KaraokePlayerController::btnStop).required();
    d.field("btnPlayBlockedSprite", &KaraokePlayerController::btnPlayBlockedSprite).required();
    d.field("btnPauseBlockedSprite", &KaraokePlayerController::btnPauseBlockedSprite).required();
    d.field("btnStopBlockedSprite", &KaraokePlayerController::btnStopBlockedSprite).required();
    d.field("lblLoading", &KaraokePlayerController::lblLoading).required();
    d.field("CDImage", &KaraokePlayerController::CDImage).required();
    d.field("lblCDMode", &KaraokePlayerController::lblCDMode).required();
    d.handler("clickPlay", &KaraokePlayerController::clickPlay);
    d.handler("clickPause", &KaraokePlayerController::clickPause);
    d.handler("clickStop", &KaraokePlayerController::clickStop);
    d.handler("clickCD", &KaraokePlayerController::clickCD);
    d.handler("downSongProgressBar", &KaraokePlayerController::downSongProgressBar);
    d.handler("upSongProgressBar", &KaraokePlayerController::upSongProgressBar);
}

void KaraokePlayerController::start() {
    audioSource = getComponent<AudioSource>();
    if (!audioSource) audioSource = gameObject()->addComponent<AudioSource>();
    if (CDImage->activeInHierarchy())
        lblCDMode->setText(LocalizedMessages::getLocalizedMessageForKey(LocalizedMessages::kReproduccionContinua));
    const ColorScheme scheme = Utils::colorSchemeForCurrentLevel();
    for (GameObject* button : {btnPlay, btnPause, btnStop})
        if (auto* sprite = button->getComponent<SpriteBase>()) sprite->color = scheme.colorTopBar;
}

// ---- Loading -------------------------------------------------------------------------------------

void KaraokePlayerController::SetSong(const std::string& songPath) {
    // The load calls its callback without testing it, so a lambda that does nothing is passed: an
    // empty std::function would throw when called.
    startSequence(SetSong(songPath, [](bool) {}));
}

// Both parameters are taken by value because the sequence outlives the call: a reference to the
// caller's string could dangle after the wait.
Sequence KaraokePlayerController::SetSong(std::string songPath, std::function<void(bool)> finished) {
    blocked = true;
    showAsBlocked(true);
    co_await wait(0.5);
    Log::info("Cargando clip: " + songPath);
    loadingSong = true;
    // There is no further wait from here on, so no frame sees the new clip with the old position
    // or flags.
    audioSource->setClip(Engine::current()->assets().clip(songPath, AudioKind::Music));
    if (!audioSource->clip()) Log::info("No hay audio en " + songPath + " (.ogg o .wav): el reproductor queda sin clip.");
    audioSource->stop();
    audioSource->setTime(0);
    songProgressBar->setValue(0);
    showPlayButton(true);
    loadingSong = false;
    timeSongElapsed = 0;
    blocked = songFinished = playing = false;
    showAsBlocked(false);
    // True is passed even when no clip was found; a caller that cares must ask source()->clip().
    finished(true);
}

void KaraokePlayerController::showAsBlocked(bool blockedLook) {
    for (GameObject* overlay : {btnPlayBlockedSprite, btnPauseBlockedSprite, btnStopBlockedSprite})
        overlay->setActive(blockedLook);
    lblLoading->gameObject()->setActive(blockedLook);
}

void KaraokePlayerController::showPlayButton(bool play) {
    btnPlay->setActive(play);
    btnPause->setActive(!play);
}

// ---- Play, pause, stop ---------------------------------------------------------------------------

void KaraokePlayerController::Play() {
    if (!audioSource || !audioSource->clip()) {
        Log::info("ERROR!!! No tenemos un clip valido!!!");
        return;
    }
    // This is the resume too: neither this method nor PausePlayer() sets the position, while
    // StopPlayer() puts it at 0.
    audioSource->playFromPosition();
    playing = true;
    songFinished = false;
    showPlayButton(false);
    onPlayerPlay.raise(audioTime());
}

void KaraokePlayerController::PausePlayer() {
    if (!audioSource || !audioSource->clip()) return;
    // The flag must fall together with the audio: update() takes a source that is silent while
    // playing is set for a finished song.
    playing = false;
    audioSource->pause();
    showPlayButton(true);
    onPlayerPause.raise(audioTime());
}

void KaraokePlayerController::StopPlayer() {
    if (audioSource && audioSource->clip()) {
        audioSource->stop();
        playing = false;
        showPlayButton(true);
        onPlayerStop.raise();
    }
    songProgressBar->setValue(0);
    if (audioSource) audioSource->setTime(0);
    timeSongElapsed = 0;
}

void KaraokePlayerController::onDisable() {
    // The audio source stops itself when hidden, and a load under way stops with the player's
    // sequences; the player's look and state follow, so that showing it again does not take the
    // stopped audio for a song that ended, nor stay blocked.
    if (blocked) {
        blocked = loadingSong = false;
        showAsBlocked(false);
    }
    if (!playing) return;
    // The reset is done here and not through StopPlayer(), which would raise onPlayerStop.
    playing = false;
    showPlayButton(true);
    songProgressBar->setValue(0);
    if (audioSource) audioSource->setTime(0);
    timeSongElapsed = 0;
}

float KaraokePlayerController::audioTime() const { return audioSource ? float(audioSource->time()) : 0; }

float KaraokePlayerController::shownTime() const {
    const float t = audioTime();
    if (!playing || !audioSource || !audioSource->isPlaying()) return t;
    // At 60 frames a second the lead is 0.4 x 16.7 = 6.7 ms; from 50 ms a frame upwards the cap
    // holds it at 20 ms.
    return t + std::min(0.4f * Engine::current()->clock().smoothedFrameTime(), kMostShownAhead);
}

// ---- Every frame ---------------------------------------------------------------------------------

void KaraokePlayerController::update() {
    // While the bar is held, writing the audio position to it would undo the drag. The check for
    // the song's end and the turning CD wait for the release too.
    if (sliding) return;
    const float dt = Engine::current()->clock().frameTime();
    if (playing) {
        const double length = audioSource->clipLength();
        if (length > 0) songProgressBar->setValue(float(audioSource->time() / length));
        // This is a sum of frame times, so it can drift from the audio; a seek sets it to the
        // audio's own time again.
        timeSongElapsed += dt;
        // The song ends when its audio has played to the end (the audio device stops the voice),
        // however the frames went.
        if (!audioSource->isPlaying()) finishSong();
    }
    if (CDModeOn) CDImage->rotation -= 100 * dt;
}

void KaraokePlayerController::finishSong() {
    Log::info("Hemos terminado de reproducir la cancion");
    // Set first, so that listeners of onPlayerStop already find hasFinished() true. StopPlayer()
    // leaves it set; Play() or a load clears it.
    songFinished = true;
    StopPlayer();
    onPlayerSongFinished.raise();
}

// ---- Taps ----------------------------------------------------------------------------------------

Sequence KaraokePlayerController::tap(GameObject* item, void (KaraokePlayerController::*action)()) {
    if (blocked) return {};
    // The action comes as a member pointer, so the four buttons share one loading check and one
    // click guard.
    return guardedClick(item,
                        {.testButton = false,
                         .feedback = ClickGuard::Feedback::SecondarySound,
                         .freeButton = ClickGuard::Free::AfterFeedback},
                        [this, action] { (this->*action)(); });
}

Sequence KaraokePlayerController::clickPlay(GameObject* item) { return tap(item, &KaraokePlayerController::Play); }
Sequence KaraokePlayerController::clickPause(GameObject* item) { return tap(item, &KaraokePlayerController::PausePlayer); }
Sequence KaraokePlayerController::clickStop(GameObject* item) { return tap(item, &KaraokePlayerController::StopPlayer); }
Sequence KaraokePlayerController::clickCD(GameObject* item) { return tap(item, &KaraokePlayerController::updateCDMode); }

// ---- Seeking -------------------------------------------------------------------------------------

void KaraokePlayerController::downSongProgressBar(GameObject*) { sliding = true; }

void KaraokePlayerController::upSongProgressBar(GameObject*) {
    Log::info("Value: " + floatText(songProgressBar->value()));
    // Without a clip there is nothing to move: the release only lets go of the bar.
    if (audioSource && audioSource->clip()) {
        // The bar's value is a fraction of the clip: 0.25 of 120 s seeks to 30 s.
        audioSource->setTime(songProgressBar->value() * audioSource->clipLength());
        timeSongElapsed = audioTime();
        // Listeners get the new position as if playback had just started there; a paused player
        // moves without an event.
        if (audioSource->isPlaying()) onPlayerPlay.raise(audioTime());
    }
    sliding = false;
}

}  // namespace cz
