#pragma once
// One story tile of the stories grid: the story's thumbnail and title. It is a song list entry
// (SongItemController) that carries the story key in songFileName and the story text in
// songLyrics, and remembers the name of the story's full illustration; it uses neither the
// selection colours nor the selected state. A tap announces the tile through its own class-level
// event onCuentoChanged (never the base's onSongChanged).
//
// Screen data (on the tile template): sprBackground, lblSongTitle, renderMiniatura (the sprite
// that shows the thumbnail); the template's button click -> CuentoItemController.clickCuentoItem.

#include <string>

#include "common/SongItemController.h"
#include "engine/Event.h"
#include "toolkit/Sprite.h"

namespace cz {

class CuentoItemController : public SongItemController {
public:
    Sprite* renderMiniatura = nullptr;

    /// The packaged folder of the thumbnails, illustrations and narrations.
    static inline const std::string kCuentosFolder = "Cuentos";

    static inline Event<GameObject*> onCuentoChanged;

    /// Fills the tile: title, story key, text, the illustration's name and the thumbnail
    /// `sprMiniatura` (a picture of the folder "Cuentos"). No colours, no selection change.
    void setCuentoItem(const std::string& _cuentoTitle, const std::string& _cuentoFileName, const std::string& _cuentoText,
                       const std::string& _cuentoSpriteName, const std::string& sprMiniatura);
    const std::string& getCuentoText() const;
    const std::string& getCuentoTitle() const { return lblSongTitle->text; }
    const std::string& getCuentoFileName() const { return songFileName; }
    const std::string& getCuentoSpriteName() const { return spriteNameForCuento; }

    /// The tap: nothing while the button is blocked; else the press pulse with its click, then
    /// onCuentoChanged with this tile.
    Sequence clickCuentoItem(GameObject* item);

    static void describe(Describer<CuentoItemController>& d);

private:
    std::string spriteNameForCuento;
};

}  // namespace cz
