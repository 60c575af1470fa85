#pragma once
// The videos screen ("Videos"): the level's videos in a four-column grid of tiles filled one
// every 0.05 s inside a scroll area, the bars in the level's colours, and one button that turns
// delete mode on and off for every tile. The screen also holds the video panel (VideoPlayer)
// and the message box that the tiles use.
//
// Screen data: videoItemToInstantiate (hidden tile template with a VideoItemController),
// scrollContainer (the tiles' parent inside the scroll area), videoPlayer (the panel with the
// VideoPlayer), sprTopBar, sprBottomBar, lblTitle, lblBorrar, lblCancelar, containerDelete; the
// delete-mode button btnBorrar (sprite "borrar"/"borrar_activo", ButtonUIScript) -> clickBorrar,
// and a button over the words beside it -> clickBorrarWords.

#include <string>
#include <vector>

#include "core/SceneController.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"
#include "videos/VideoCatalogue.h"

namespace cz {

class VideosSceneController : public SceneController {
public:
    GameObject* videoItemToInstantiate = nullptr;
    GameObject* scrollContainer = nullptr;
    GameObject* videoPlayer = nullptr;
    SlicedSprite* sprTopBar = nullptr;
    SlicedSprite* sprBottomBar = nullptr;
    Label* lblTitle = nullptr;
    Label* lblBorrar = nullptr;
    Label* lblCancelar = nullptr;
    GameObject* containerDelete = nullptr;
    GameObject* btnBorrar = nullptr;  // the delete-mode button, which its words beside it press too

    static inline const std::string kBorrarSpriteName = "borrar";
    static inline const std::string kBorrarActivoSpriteName = "borrar_activo";

    VideosSceneController();
    void start() override;
    void applyColorScheme();
    void setLocalizedTexts();
    Sequence createVideoItems();
    void setVideoItemsStatus(bool deleteModeOn);
    void clickBorrar(GameObject* item);
    /// The words beside the delete-mode button ("Borrar vídeos" / "Terminar"): as its tap.
    void clickBorrarWords(GameObject* item);

    const std::vector<GameObject*>& videoItems() const { return listVideoITems; }
    bool deleteModeOn() const { return borrarActivado; }
    const VideoCatalogue& catalogue() const { return catalogue_; }

    static void describe(Describer<VideosSceneController>& d);

private:
    std::vector<GameObject*> listVideoITems;
    bool borrarActivado = false;
    VideoCatalogue catalogue_;
};

}  // namespace cz
