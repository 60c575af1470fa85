/*
 * Stores a story in the fields inherited from the song entry and, on a tap, raises onCuentoChanged
 * with the tile's object, from which a listener can read the story back through the getters.
 */
#include "CuentoItemController.h"

#include "core/ClickGuard.h"

namespace cz {

void CuentoItemController::describe(Describer<CuentoItemController>& d) {
    describeBase(d);
    d.field("renderMiniatura", &CuentoItemController::renderMiniatura).required();
    d.field("spriteNameForCuento", &CuentoItemController::spriteNameForCuento);
    d.handler("clickCuentoItem", &CuentoItemController::clickCuentoItem);
}

void CuentoItemController::setCuentoItem(const std::string& _cuentoTitle, const std::string& _cuentoFileName,
                                         const std::string& _cuentoText, const std::string& _cuentoSpriteName,
                                         const std::string& sprMiniatura) {
    lblSongTitle->setText(_cuentoTitle);
    songFileName = _cuentoFileName;
    songLyrics = _cuentoText;
    renderMiniatura->setSprite(sprMiniatura, kCuentosFolder);
    spriteNameForCuento = _cuentoSpriteName;
}

const std::string& CuentoItemController::getCuentoText() const {
    // The method returns a reference, so the fallback for an entry without text has to outlive the
    // call; a static does, a plain local would not.
    static const std::string none;
    return songLyrics ? *songLyrics : none;
}

Sequence CuentoItemController::clickCuentoItem(GameObject* item) {
    return guardedClick(item, {}, {}, [this] { onCuentoChanged.raise(gameObject()); });
}

}  // namespace cz
