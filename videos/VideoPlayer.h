#pragma once
// The video panel of the videos screen: plays an address (a stored file or a stream) on the
// platform's movie player inside the panel's picture area, black around the film, the whole
// picture at its own aspect ratio. While the film plays the panel shows the app's own controls
// around it, in the level's colours: close, play, pause, restart and captions (off at first);
// Escape and Back close it (its close button's BackKey), the space bar pauses and goes on. The
// film's end closes the panel too; a film that cannot be played closes it and says so in the
// screen's message box.
//
// Screen data (on the panel object, which the screen keeps hidden): screenBackGround,
// screenVideo (the picture area: a sprite whose size is the film's area), btnPlay, btnPause,
// btnRestart, btnClose, btnCaptions (buttons with ButtonUIScript; click -> clickBtnPlay /
// clickBtnPause / clickBtnRestart / clickBtnClose / clickBtnCaptions), sprTopBar, sprBottomBar,
// spinner, modalController (optional: the screen's message box). The panel object carries an
// AudioSource.

#include <string>

#include "core/ModalController.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "toolkit/Sprite.h"

namespace cz {

class MoviePlayer;

class VideoPlayer : public Component {
public:
    GameObject* screenBackGround = nullptr;
    GameObject* screenVideo = nullptr;
    GameObject* btnPlay = nullptr;
    GameObject* btnPause = nullptr;
    GameObject* btnRestart = nullptr;
    GameObject* btnClose = nullptr;
    GameObject* btnCaptions = nullptr;
    SlicedSprite* sprTopBar = nullptr;
    SlicedSprite* sprBottomBar = nullptr;
    GameObject* spinner = nullptr;
    ModalController* modalController = nullptr;

    static inline const std::string kMessagePlayFailed = "No se ha podido reproducir el vídeo.";
    /// Alpha of the caption button while the captions are off.
    static constexpr float kCaptionsOffAlpha = 0.45f;

    void start() override;
    void update() override;
    void onDestroy() override;
    bool keyDown(Key key) override;

    /// Opens the panel and plays `url` ("file://..." or https) inside its picture area.
    void playVideoMobileFromURL(const std::string& url);
    /// Colours the bars and the transport buttons with the current level's scheme.
    void setColorScheme();

    Sequence clickBtnPlay(GameObject* item);
    Sequence clickBtnPause(GameObject* item);
    void clickBtnRestart(GameObject* item);
    Sequence clickBtnClose(GameObject* item);
    Sequence clickBtnCaptions(GameObject* item);
    void downButton(GameObject*) {}
    void upButton(GameObject*) {}
    Sequence loadVideo(std::string pathToVideo);
    void playVideo();
    void pauseVideo();
    void restartVideo();

    /// True from playVideoMobileFromURL until the panel closes.
    bool filmShown() const { return filmShown_; }
    bool captionsOn() const { return captionsOn_; }

    static void describe(Describer<VideoPlayer>& d);

private:
    /// A button of the panel's bar: it answers at once, with the softer click and the pulse.
    Sequence transportClick(GameObject* item, std::function<void()> atOnce);
    void closePanel();
    void showCaptionsState();
    MoviePlayer* movies() const;
    AudioSource* audioSource = nullptr;
    bool filmShown_ = false;
    bool paused_ = false;
    bool captionsOn_ = false;
};

}  // namespace cz
