#pragma once
// The video panel of the videos screen: plays an address (a stored file or a stream) on the
// platform's full-screen movie player, with a black background, its complete controls and the
// whole picture at its own aspect ratio. The panel's own small control bar (play, pause, restart,
// close, bars, spinner) gives press feedback only; close hides the panel.
//
// Screen data (on the panel object, which the screen keeps hidden): screenBackGround,
// screenVideo, btnPlay, btnPause, btnRestart, btnClose (buttons with ButtonUIScript; click ->
// clickBtnPlay / clickBtnPause / clickBtnRestart / clickBtnClose), sprTopBar, sprBottomBar,
// spinner. The panel object carries an AudioSource.

#include <string>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "toolkit/Sprite.h"

namespace cz {

class VideoPlayer : public Component {
public:
    GameObject* screenBackGround = nullptr;
    GameObject* screenVideo = nullptr;
    GameObject* btnPlay = nullptr;
    GameObject* btnPause = nullptr;
    GameObject* btnRestart = nullptr;
    GameObject* btnClose = nullptr;
    SlicedSprite* sprTopBar = nullptr;
    SlicedSprite* sprBottomBar = nullptr;
    GameObject* spinner = nullptr;

    void start() override;

    /// Starts full-screen playback of `url` ("file://..." or https); keeps no playback state.
    void playVideoMobileFromURL(const std::string& url);
    /// Colours the bars and the three transport buttons with the current level's scheme.
    void setColorScheme();

    Sequence clickBtnPlay(GameObject* item);
    Sequence clickBtnPause(GameObject* item);
    void clickBtnRestart(GameObject* item);
    Sequence clickBtnClose(GameObject* item);
    void downButton(GameObject*) {}
    void upButton(GameObject*) {}
    Sequence loadVideo(std::string pathToVideo);
    void playVideo() {}
    void pauseVideo() {}
    void restartVideo() {}

    static void describe(Describer<VideoPlayer>& d);

private:
    Sequence transportClick(GameObject* item);
    AudioSource* audioSource = nullptr;
};

}  // namespace cz
