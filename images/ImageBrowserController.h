#pragma once
// The full-size picture viewer of the image gallery (assets/widgets/ImageBrowser.json): shown
// over the gallery with the tapped picture and one page dot per picture, the shown one
// highlighted. Next and previous step through the list without wrapping around, sliding the
// picture in from 10 units to the side; a swipe across the picture and the arrow keys step the
// same way, and Escape (a phone's Back key) closes the viewer like its close button.
//
// Screen data: sprItem (the full-size picture, a Sprite of the "Imagenes" collection),
// sprRenderer (a Sprite whose object is the slide holder, parent of the picture and its frame),
// indicatorToInstantiate (hidden page-dot template with a Sprite), containerIndicators,
// sprBackground (sliced sprite in the level's bottom-bar colour), finalPositionForImageInBrowser
// (the holder's resting place, world), btnNext, btnPrev, btnClose (button objects with a
// ButtonUIScript, click -> clickNext, clickPrev, clickClose). A SwipeGesture over the picture
// binds left -> swipeNext and right -> swipePrev.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "toolkit/Sprite.h"

namespace cz {

class ImageBrowserController : public Component {
public:
    Sprite* sprItem = nullptr;
    Sprite* sprRenderer = nullptr;
    GameObject* indicatorToInstantiate = nullptr;
    GameObject* containerIndicators = nullptr;
    SlicedSprite* sprBackground = nullptr;
    Vec3 finalPositionForImageInBrowser;
    GameObject* btnNext = nullptr;
    GameObject* btnPrev = nullptr;
    GameObject* btnClose = nullptr;

    std::vector<std::string> listImageNames;
    std::vector<Sprite*> listIndicators;
    int currentImageIndex = 0;

    static inline const std::string kSpriteNameIndicatorOff = "bolo_blanco";
    static inline const std::string kSpriteNameInidicatorOn = "bolo_resaltado";
    /// World units the next (previous) picture starts to the right (left) of its place.
    static constexpr float kSlideOffset = 10;
    static constexpr float kSlideSeconds = 0.2f;
    /// Design pixels between two page dots.
    static constexpr float kIndicatorSpacing = 30;

    /// Stores the list, lays out its dots and colours the background; once per screen.
    void initImageBrowserWithImageList(std::vector<std::string> _listImageNames);
    /// One page dot per name, 30 units apart, the first at -15 per name.
    void setIndicators();
    /// The background in the current level's bottom-bar colour.
    void setColorScheme();
    /// Shows the viewer on the picture `imageName` with its dot (none when it is not in the list).
    void showWithImageName(const std::string& imageName);
    void showBrowser();
    void hideBrowser();
    /// One picture forward (back); nothing at the last (first) picture.
    void loadNextImage();
    void loadPrevImage();
    /// Highlights the dot at `index`, every other one off (all off for -1).
    void turnIndicatorOn(int index);

    // ---- Handlers ----------------------------------------------------------------------------
    Sequence clickNext(GameObject* item);
    Sequence clickPrev(GameObject* item);
    Sequence clickClose(GameObject* item);
    /// A swipe to the left shows the next picture, as a tap on next does.
    Sequence swipeNext(GameObject* item);
    Sequence swipePrev(GameObject* item);
    bool keyDown(Key key) override;

    static void describe(Describer<ImageBrowserController>& d);

private:
    void slideIn(int index, float fromOffset);
};

}  // namespace cz
