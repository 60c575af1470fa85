#pragma once
// The stories screen ("Cuentos"): the level's stories as a grid of four columns, one tile a
// frame, popping in one after another; a tap opens the floating story panel with the full
// illustration, the title and the whole text in a vertical scroll area that starts at the top,
// and (levels 1 and 2) the story's narration loaded into the shared audio player. Level 3 has no
// narration: its player is hidden for the life of the screen. The close button hides the panel
// (the player sits inside it, so hiding it stops the narration).
//
// Screen data: lblTitle, sprTopBar, containerCuentoItems, cuentoItemToInstantiate (hidden tile
// template with a CuentoItemController and a button), containerCuento (the panel, hidden),
// lblCuentoTitleEnFlotante, lblCuentoText (top-anchored, inside the scroll area's content),
// scrollAreaController (its content length is set here: measureContent false),
// renderSpriteCuento, sprCuentoContainerBottomBar, audioPlayer; optionally containerIlustracion
// and posIlustracionSinNarracion, where the illustration goes when there is no player (level 3).
// The close button's click -> CuentosSceneController.clickBtnCloseFlotante; the text's TextTap
// -> CuentosSceneController.clickCuentoText (a tap on a sentence reads from there).
//
// While the narration plays, the sentence being read is highlighted on a band of the level's
// bottom-bar colour and the text follows it (stories/ReadAlong.h); level 3 has no narration and
// no highlight.

#include <functional>
#include <string>
#include <vector>

#include "common/KaraokePlayerController.h"
#include "core/SceneController.h"
#include "stories/CuentoItemController.h"
#include "stories/CuentosTexts.h"
#include "stories/ReadAlong.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollArea.h"
#include "toolkit/Sprite.h"

namespace cz {

class CuentosSceneController : public SceneController {
public:
    Label* lblTitle = nullptr;
    SlicedSprite* sprTopBar = nullptr;
    GameObject* containerCuentoItems = nullptr;
    GameObject* cuentoItemToInstantiate = nullptr;
    GameObject* containerCuento = nullptr;
    Label* lblCuentoTitleEnFlotante = nullptr;
    Label* lblCuentoText = nullptr;
    ScrollArea* scrollAreaController = nullptr;
    Sprite* renderSpriteCuento = nullptr;
    SlicedSprite* sprCuentoContainerBottomBar = nullptr;
    KaraokePlayerController* audioPlayer = nullptr;
    GameObject* containerIlustracion = nullptr;
    Vec3 posIlustracionSinNarracion;

    static inline const std::string kPrefixForCuentoImageName = "CuentoIlustracion";
    /// Air below the text's last line, design pixels: the last line never rests on the edge.
    static constexpr float kTextEndMargin = 36;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void setLocalizedTexts();
    void applyColorScheme();
    Sequence setCuentoItems(std::function<void(bool)> finished);
    Sequence showCuentoItemsWithEffect();
    void onCuentoChangedFromCuentoItem(GameObject* cuentoItemSelected);
    Sequence showCuentoContainerWithItem(CuentoItemController* itemController);
    void hideCuentoContainer();
    Sequence clickBtnCloseFlotante(GameObject* item);
    /// A tap on the story's text: the narration plays from the sentence tapped.
    void clickCuentoText(GameObject* item);
    void update() override;
    const ReadAlong& readAlong() const { return readingAlong; }

    const std::vector<GameObject*>& cuentoItems() const { return listCuentoItems; }

    static void describe(Describer<CuentosSceneController>& d);

private:
    const CuentosTexts::TextTable* dictCuentosTexts = nullptr;
    std::vector<GameObject*> listCuentoItems;
    ReadAlong readingAlong;
};

}  // namespace cz
