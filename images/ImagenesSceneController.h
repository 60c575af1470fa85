#pragma once
// The image gallery ("Imagenes"): the level's pictures as a grid of thumbnails, three to a row,
// built one a frame and popping in one every 0.1 s; a tap on one opens the image browser on its
// picture. The grid scrolls when it has more rows than the screen holds.
//
// Screen data: lblTitle, sprTopBar, sprBackground (sliced sprite behind the grid, bottom-bar
// colour), itemToInstantiate (hidden thumbnail template with an ImageItemController),
// imageItemsContainer (the content of scrollImages), scrollImages (a ScrollArea),
// imageBrowserController. arraySpriteNamesLevel1..3 hold the levels' picture names (their
// defaults are the app's lists); at start the level's list keeps only plain names, and its first
// kMostPictures, each left out with a log line.

#include <functional>
#include <string>
#include <vector>

#include "core/SceneController.h"
#include "images/ImageBrowserController.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollArea.h"
#include "toolkit/Sprite.h"

namespace cz {

class ImagenesSceneController : public SceneController {
public:
    Label* lblTitle = nullptr;
    SlicedSprite* sprTopBar = nullptr;
    SlicedSprite* sprBackground = nullptr;
    GameObject* itemToInstantiate = nullptr;
    GameObject* imageItemsContainer = nullptr;
    ScrollArea* scrollImages = nullptr;
    ImageBrowserController* imageBrowserController = nullptr;

    std::vector<std::string> arraySpriteNamesLevel1{"Imagenes1_1", "Imagenes1_2", "Imagenes1_3",
                                                    "Imagenes1_4", "Imagenes1_5", "Imagenes1_6"};
    std::vector<std::string> arraySpriteNamesLevel2{"Imagenes2_1", "Imagenes1_1", "Imagenes1_3", "Imagenes1_4",
                                                    "Imagenes1_5", "Imagenes2_6", "Imagenes2_7", "Imagenes2_8"};
    std::vector<std::string> arraySpriteNamesLevel3{"Imagenes2_1", "Imagenes3_2"};

    std::vector<GameObject*> listImageItems;

    // Grid layout, local units of imageItemsContainer: the first thumbnail's place and the steps.
    static constexpr float kFirstX = -330, kFirstY = 180, kOffsetX = 330, kOffsetY = -215;
    static constexpr int kColumns = 3;
    /// A gallery shows at most this many pictures: the browser's dots fit across the screen.
    static constexpr size_t kMostPictures = 30;

    void start() override;

    void setLocalizedTexts();
    void applyColorScheme();
    /// The list of the current level (level 1's for any other level).
    const std::vector<std::string>& getImageListForCurrentLevel() const;
    /// Builds the grid, one thumbnail a frame, every one at scale 0; then `finished(true)`.
    Sequence setImageItems(std::function<void(bool)> finished);
    /// Grows the thumbnails to full size, one every 0.1 s.
    Sequence showImageItemsWithEffect();
    /// Gives the browser the level's list, its dots and its colour.
    void initImageBrowser();

    static void describe(Describer<ImagenesSceneController>& d);

private:
    void fitScrollToRows();
    /// Leaves out of the current level's list the names that lead out of a folder and those past
    /// kMostPictures, with a log line.
    void keepShowablePictures();
};

}  // namespace cz
