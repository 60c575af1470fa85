#pragma once
// One video tile of the videos screen: cover, title, and three actions. Download stores the
// video in the data folder with its percentage shown; delete (in delete mode) removes the stored
// file; play plays the stored file, or streams the video after a connectivity check. Failures are
// told to the child in the screen's message box (a full device and a delete that fails too).
//
// Screen data (on the tile template): btnPlay (click -> clickPlayButton), btnBorrar (tag
// "BorraVideo", click -> clickButton), containerDescargar (holds the download button, tag
// "DescargaVideo", click -> clickButton, and lblDescargar; its parent is the tile's download bar),
// containerProgreso (holds lblProgreso), layerDeactivated, lblTitle, lblDescargar, lblBorrar,
// lblProgreso, modalController (the screen's message box), topBar, sprBackground (the cover).
// The tapped buttons carry ButtonUIScript.

#include <string>

#include "core/ModalController.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"
#include "videos/DownloadedItemInfo.h"
#include "videos/Downloader.h"

namespace cz {

/// What the screen fills a tile with.
struct videoItemInfo {
    std::string title;
    std::string coverSpriteName;
    std::string videoFileName;  // without ".mp4"
    std::string videoUrlForDownload;
    std::string videoURLForStreaming;
    GameObject* videoPlayer = nullptr;  // carries the screen's VideoPlayer
    uint64_t videoSize = 0;             // bytes of the whole file; 0: unknown
    std::string videoSha256;            // its SHA-256 in hex; "": not checked
};

class VideoItemController : public Component {
public:
    enum class tStatus { normal = 0, downloading = 1, deleting = 2 };

    GameObject* btnPlay = nullptr;
    GameObject* btnBorrar = nullptr;
    GameObject* containerDescargar = nullptr;
    GameObject* containerProgreso = nullptr;
    GameObject* layerDeactivated = nullptr;
    Label* lblTitle = nullptr;
    Label* lblDescargar = nullptr;
    Label* lblBorrar = nullptr;
    Label* lblProgreso = nullptr;
    ModalController* modalController = nullptr;
    GameObject* topBar = nullptr;
    Sprite* sprBackground = nullptr;

    /// Fills the tile, tells whether its video is stored, and applies the current status.
    void setItem(const videoItemInfo& info);
    /// Stores the status and rearranges the tile for it.
    void setStatus(tStatus _status);
    /// The delete or the download button, told apart by the tapped item's tag.
    Sequence clickButton(GameObject* item);
    /// Plays the stored file, or streams after a connectivity check.
    Sequence clickPlayButton(GameObject* item);
    void downButton(GameObject*) {}
    void upButton(GameObject*) {}
    void downPlayButton(GameObject*) {}
    bool isThisVideoDownloaded() const { return isDownloaded; }
    /// What a finished download must match (the screen sets it from the catalogue with setItem;
    /// an empty one checks nothing).
    void setExpectedFile(Downloader::Expected e) { expected = std::move(e); }
    /// The end of a download (of this tile's file or of another tile's).
    void onDownloaderTaskComplete(const DownloadedItemInfo& info);

    void onDestroy() override;

    // State, for the screen and the tests.
    const std::string& getVideoFileName() const { return videoFileName; }
    tStatus getStatus() const { return status; }
    bool isDownloading() const { return downloading; }
    bool isActivated() const { return activated; }
    bool isReadyToPlay() const { return readyToPlay; }

    static void describe(Describer<VideoItemController>& d);

    static inline const std::string kMessageNoInternet = "Sin conexión a Internet";

private:
    /// The film of this tile in the panel: the stored file, or the stream once the connection is checked.
    void playVideo();
    void activate();
    void deactivate();
    void showPlayButton() { btnPlay->setActive(true); }
    void hideBtnPlay() { btnPlay->setActive(false); }
    void showBorrarButton() { btnBorrar->setActive(true); }
    void hideBtnDelete() { btnBorrar->setActive(false); }
    void showDescargarContainer();
    void hideDescargarContainer();
    void hideTopBar() { hideDescargarContainer(); }
    void downloadVideo();
    void deleteVideo();
    void showProgress(float percent);
    static std::string dataFolder();

    std::string videoFileName;
    std::string videoURLForDownload;
    std::string videoURLForStreaming;
    Downloader::Expected expected;
    bool isDownloaded = false;
    GameObject* videoPlayer = nullptr;
    bool readyToPlay = true;
    bool activated = true;
    bool downloading = false;
    tStatus status = tStatus::normal;
};

}  // namespace cz
