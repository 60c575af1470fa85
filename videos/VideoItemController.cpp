/*
 * Runs one video's item on screen: its cover and title, and playing, downloading or deleting it.
 * setItem fills it in and setStatus shows the controls that suit the current mode, guided by
 * isDownloaded, downloading and activated. A download goes from clickButton through a connection
 * check to downloadVideo, then showProgress, and ends in onDownloaderTaskComplete, which updates
 * the flags and the controls. Playing uses the stored file when there is one and otherwise streams
 * after a connection check. Callbacks hold a raw this, so the Downloader subscription is dropped
 * when the item is destroyed.
 */
#include "VideoItemController.h"

#include <cmath>

#include "core/ButtonUIScript.h"
#include "core/ClickGuard.h"
#include "core/LocalizedMessages.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "videos/Downloader.h"
#include "videos/VideoPlayer.h"

namespace cz {

// The methods below use the containers, the layer, the modal and most labels without a null test,
// so those fields must stay required. topBar is optional and not used by them.
void VideoItemController::describe(Describer<VideoItemController>& d) {
    d.field("btnPlay", &VideoItemController::btnPlay).required();
    d.field("btnBorrar", &VideoItemController::btnBorrar).required();
    d.field("containerDescargar", &VideoItemController::containerDescargar).required();
    d.field("containerProgreso", &VideoItemController::containerProgreso).required();
    d.field("layerDeactivated", &VideoItemController::layerDeactivated).required();
    d.field("lblTitle", &VideoItemController::lblTitle).required();
    d.field("lblDescargar", &VideoItemController::lblDescargar).required();
    d.field("lblBorrar", &VideoItemController::lblBorrar).required();
    d.field("lblProgreso", &VideoItemController::lblProgreso).required();
    d.field("modalController", &VideoItemController::modalController).required();
    d.field("topBar", &VideoItemController::topBar);
    d.field("sprBackground", &VideoItemController::sprBackground).required();
    d.field("videoFileName", &VideoItemController::videoFileName);
    d.field("isDownloaded", &VideoItemController::isDownloaded);
    d.field("downloading", &VideoItemController::downloading);
    d.field("activated", &VideoItemController::activated);
    d.field("readyToPlay", &VideoItemController::readyToPlay);
    // A new status needs a name here as well as a case in setStatus.
    d.choice("status", &VideoItemController::status,
             {{"normal", tStatus::normal}, {"downloading", tStatus::downloading}, {"deleting", tStatus::deleting}});
    d.handler("clickButton", &VideoItemController::clickButton);
    d.handler("clickPlayButton", &VideoItemController::clickPlayButton);
    d.handler("downButton", &VideoItemController::downButton);
    d.handler("upButton", &VideoItemController::upButton);
    d.handler("downPlayButton", &VideoItemController::downPlayButton);
}

// Empty when the engine has no file store.
std::string VideoItemController::dataFolder() {
    FileStore* files = Engine::current()->files();
    return files ? files->folder() : std::string();
}

void VideoItemController::setItem(const videoItemInfo& info) {
    lblTitle->setText(info.title);
    sprBackground->setSprite(info.coverSpriteName);
    videoFileName = info.videoFileName;
    videoURLForDownload = info.videoUrlForDownload;
    videoURLForStreaming = info.videoURLForStreaming;
    videoPlayer = info.videoPlayer;
    // Handed to the Downloader with each download; 0 and "" mean that the catalogue does not give
    // them.
    expected = {info.videoSize, info.videoSha256};
    lblDescargar->setText(LocalizedMessages::getLocalizedMessageForKey(LocalizedMessages::kDescargarVideos));
    // From here on the name includes its extension, and this same string is used for the existence
    // check, the download, the deletion and matching completions. It must agree with
    // VideoCatalogue::kVideoExtension.
    videoFileName += ".mp4";
    if (Downloader::checkIfFileExists(videoFileName, dataFolder())) isDownloaded = true;
    // Comes last because the choice of controls depends on isDownloaded; the status itself does
    // not change.
    setStatus(status);
}

// Safe to repeat with the same status: it only sets flags and visibility. While a download runs,
// the normal and deleting modes do not bring up the play or delete button.
void VideoItemController::setStatus(tStatus _status) {
    status = _status;
    switch (status) {
        case tStatus::normal:
            activate();
            if (!downloading) showPlayButton();
            hideBtnDelete();
            if (isDownloaded) hideDescargarContainer();
            else showDescargarContainer();
            break;
        case tStatus::deleting:
            // In this mode only items with a stored file can be used. One without is covered and
            // ignores play taps, though its play button is shown.
            if (isDownloaded) {
                activate();
                hideBtnPlay();
                hideDescargarContainer();
                if (!downloading) showBorrarButton();
            } else {
                deactivate();
                showDescargarContainer();
                hideBtnDelete();
                if (!downloading) showPlayButton();
            }
            break;
        case tStatus::downloading:
            deactivate();
            showDescargarContainer();
            hideBtnPlay();
            hideBtnDelete();
            break;
    }
}

void VideoItemController::activate() {
    // The layer and the two flags change together: clickPlayButton tests both flags, and the
    // download branch of clickButton tests activated.
    layerDeactivated->setActive(false);
    readyToPlay = true;
    activated = true;
}

void VideoItemController::deactivate() {
    layerDeactivated->setActive(true);
    readyToPlay = false;
    activated = false;
}

void VideoItemController::showDescargarContainer() {
    containerDescargar->setActive(true);
    // The parent has to be switched on too, because hideDescargarContainer turns off only the
    // parent, while a finished download turns off both.
    if (GameObject* bar = containerDescargar->parent()) bar->setActive(true);
}

void VideoItemController::hideDescargarContainer() {
    if (GameObject* bar = containerDescargar->parent()) bar->setActive(false);
}

// Handles both the delete and the download button, told apart by the item's tag. An item with any
// other tag, or a download tap while the item is inactive or already downloading, gets an empty
// sequence.
Sequence VideoItemController::clickButton(GameObject* item) {
    const ClickGuard guard{.freeButton = ClickGuard::Free::AfterFeedback, .delay = 0.2, .refusedLog = "Boton bloqueado!!!"};
    if (!item) {
        Log::info("Boton bloqueado!!!");
        return {};
    }
    // Deleting does not depend on activated or downloading, unlike the download branch below.
    if (item->tag == Utils::kTagDeleteVideo)
        return guardedClick(
            item, guard, [this] { deleteVideo(); }, [this] { Log::info("Borrando video: " + videoFileName); });
    if (item->tag == Utils::kTagDownloadVideo && activated && !downloading) {
        // Runs only after the guard accepts the tap. The answer about the connection comes through
        // a callback, so the state may have changed by then, and downloadVideo checks downloading
        // again.
        auto checkThenDownload = [this] {
            auto answered = [this](bool connected) {
                if (connected) {
                    downloadVideo();
                } else {
                    Log::info("Sin internet!!!");
                    modalController->showWithMessage(kMessageNoInternet);
                }
            };
            startSequence(Downloader::checkInternetConnection(answered));
        };
        return guardedClick(item, guard, checkThenDownload, [this] { Log::info("Descargando video: " + videoFileName); });
    }
    return {};
}

void VideoItemController::downloadVideo() {
    // A second tap while the connectivity check ran must not start a second download.
    if (downloading) return;
    // Subscribed before the transfer starts, so that its completion cannot be missed.
    Downloader::subscribe(this, [this](const DownloadedItemInfo& info) { onDownloaderTaskComplete(info); });
    hideBtnPlay();
    containerProgreso->setActive(true);
    lblProgreso->setText("0%");
    // Set before the sequence starts, so a second answer from a connection check finds it true and
    // stops.
    downloading = true;
    startSequence(Downloader::downloadFromUrl(
        videoURLForDownload, dataFolder(), videoFileName, [this](float percent) { showProgress(percent); }, expected));
}

void VideoItemController::showProgress(float percent) {
    containerProgreso->setActive(true);
    // Rounds to the nearest whole number: 41.6 shows "42%", and 99.5 already shows "100%" before
    // the file is complete.
    lblProgreso->setText(std::to_string(int(std::lround(percent))) + "%");
}

void VideoItemController::onDownloaderTaskComplete(const DownloadedItemInfo& info) {
    // A completion for another file changes nothing here and keeps the subscription, so this
    // item's own can still arrive.
    if (info.fileName != videoFileName) return;
    Log::info("Se ha terminado de descargar el fichero: " + info.fileName);
    downloading = false;
    // After an error isDownloaded is untouched and the download container stays, so the user can
    // try again.
    if (info.error) {
        Log::info("ATENCION!!! Se ha producido un error en la descarga. Mensaje: " + info.errorInfo);
        modalController->showWithMessage(info.errorInfo);
        containerProgreso->setActive(false);
        showPlayButton();
    } else {
        containerProgreso->setActive(false);
        isDownloaded = true;
        containerDescargar->setActive(false);
        hideDescargarContainer();
        // An item without a file is inactive in deleting mode. Now that it has one it becomes
        // usable, and in that mode it needs the delete button rather than the play button.
        if (activated) {
            showPlayButton();
        } else {
            activate();
            showBorrarButton();
        }
    }
    // Reached on success and on error alike; the next download subscribes again.
    Downloader::unsubscribe(this);
}

void VideoItemController::deleteVideo() {
    // Looked up before deleting, to tell a file that would not go from one that was never there;
    // only the first is shown to the user, while both are logged.
    const bool stored = Downloader::checkIfFileExists(videoFileName, dataFolder());
    if (!Downloader::deleteFile(videoFileName, dataFolder())) {
        Log::info("ERROR!!! No se ha podido borrar el fichero: " + videoFileName);
        // A file that is there and stays (a read-only folder) is the child's to know.
        if (stored) modalController->showWithMessage(LocalizedMessages::kMessageDeleteFailed);
        return;
    }
    // Only reached once the file is gone; a failure leaves flags and buttons as they were. The
    // item ends as setStatus leaves one without a file in deleting mode: covered, with the
    // download container and the play button showing.
    hideBtnDelete();
    isDownloaded = false;
    deactivate();
    showPlayButton();
    readyToPlay = false;
    showDescargarContainer();
}

Sequence VideoItemController::clickPlayButton(GameObject* item) {
    // An inactive item answers with an empty sequence, so the tap has no effect.
    if (!readyToPlay || !activated) return {};
    return guardedClick(item, {}, [this] { playVideo(); });
}

void VideoItemController::playVideo() {
    // May be null when there is no player object or it lacks the component; playing is then
    // skipped and only logged.
    VideoPlayer* player = videoPlayer ? videoPlayer->getComponent<VideoPlayer>() : nullptr;
    if (isDownloaded) {
        std::string address = "file://" + Downloader::joinPath(dataFolder(), videoFileName);
        // Writes each space as %20 for the URL, so "my video.mp4" becomes "my%20video.mp4". The
        // search resumes three characters on, just past the inserted text.
        for (size_t at = address.find(' '); at != std::string::npos; at = address.find(' ', at + 3))
            address.replace(at, 1, "%20");
        if (player) player->playVideoMobileFromURL(address);
        Log::info("Reproduce video en local: " + address);
        return;
    }
    // The player is looked up before the check and used when the answer arrives, so it must still
    // exist by then.
    auto answered = [this, player](bool connected) {
        if (connected) {
            if (player) player->playVideoMobileFromURL(videoURLForStreaming);
            Log::info("Reproduce video desde URL: " + videoURLForDownload);
        } else {
            Log::info("Sin internet!!!");
            modalController->showWithMessage(kMessageNoInternet);
            containerProgreso->setActive(false);
            showPlayButton();
        }
    };
    startSequence(Downloader::checkInternetConnection(answered));
}

// Without this, a download finishing after the item is gone would call into a destroyed object.
void VideoItemController::onDestroy() { Downloader::unsubscribe(this); }

}  // namespace cz
