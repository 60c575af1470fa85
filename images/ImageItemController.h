#pragma once
// One thumbnail of the image gallery: the picture, small, that opens the screen's image browser
// on its full-size picture 0.3 s after a tap.
//
// Screen data (on the item template): sprItem (a Sprite of the "ImagenesMin" collection),
// imageBrowserController (the screen's browser: every clone keeps it); the template's button
// click -> ImageItemController.clickImageItem, and a ButtonUIScript for the press pulse.

#include <string>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "images/ImageBrowserController.h"
#include "toolkit/Sprite.h"

namespace cz {

class ImageItemController : public Component {
public:
    Sprite* sprItem = nullptr;
    ImageBrowserController* imageBrowserController = nullptr;
    std::string spriteNameBigImage;

    /// Shows the thumbnail of the picture `spriteName` and keeps the name for the browser.
    void setItem(const std::string& spriteName);
    /// The tap: the press pulse with its click sound, then the browser on this picture 0.3 s later
    /// (nothing while the button is blocked).
    Sequence clickImageItem(GameObject* item);

    static void describe(Describer<ImageItemController>& d);
};

}  // namespace cz
