/*
 * Keeps a song entry's data, paints its background by selection and turns a tap into
 * onSongChanged. A tap alone changes neither colour nor flag: that takes a call to selectItem or
 * unSelectItem.
 */
#include "SongItemController.h"

#include "core/ClickGuard.h"

namespace cz {

void SongItemController::setSongItem(const std::string& _songTitle, const std::string& _songFileName,
                                     std::optional<std::string> _songLyrics, Color _colorSelected, Color _colorUnselected) {
    lblSongTitle->setText(_songTitle);
    colorSelected = _colorSelected;
    colorUnselected = _colorUnselected;
    songFileName = _songFileName;
    songLyrics = std::move(_songLyrics);
    // Runs after the colours are stored, because it paints with colorUnselected.
    unSelectItem();
}

void SongItemController::selectItem() {
    sprBackground->color = colorSelected;
    selected = true;
}

void SongItemController::unSelectItem() {
    sprBackground->color = colorUnselected;
    selected = false;
}

Sequence SongItemController::click(GameObject* item) {
    return guardedClick(item, {.feedback = ClickGuard::Feedback::Sound}, {}, [this] { onSongChanged.raise(gameObject()); });
}

}  // namespace cz
