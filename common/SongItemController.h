#pragma once
// One entry of a song list (the karaoke songs, the prayers): a title on a coloured background
// that remembers its song and whether it is selected, and announces a tap through the
// class-level event onSongChanged. The screen that receives the event moves the selection and
// loads the song; the entry itself only shows what it is told.
//
// Screen data (on the item template): sprBackground, lblSongTitle, sceneController (optional);
// the template's button click -> SongItemController.click.

#include <optional>
#include <string>

#include "core/SceneController.h"
#include "engine/Event.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"

namespace cz {

class SongItemController : public Component {
public:
    SceneController* sceneController = nullptr;
    SlicedSprite* sprBackground = nullptr;
    Label* lblSongTitle = nullptr;

    static inline Event<GameObject*> onSongChanged;

    /// Fills the entry and shows it unselected.
    void setSongItem(const std::string& _songTitle, const std::string& _songFileName, std::optional<std::string> _songLyrics,
                     Color _colorSelected, Color _colorUnselected);
    void selectItem();
    void unSelectItem();
    bool isSelected() const { return selected; }
    const std::optional<std::string>& getSongLyrics() const { return songLyrics; }
    const std::string& getSongTitle() const { return lblSongTitle->text; }
    const std::string& getSongFileName() const { return songFileName; }

    /// The tap: the click sound, then onSongChanged with this entry (nothing while the button is blocked).
    Sequence click(GameObject* item);

    /// The entry's fields and its tap handler, for this type and the types derived from it.
    template <typename T>
    static void describeBase(Describer<T>& d) {
        d.field("sceneController", &SongItemController::sceneController);
        d.field("sprBackground", &SongItemController::sprBackground).required();
        d.field("lblSongTitle", &SongItemController::lblSongTitle).required();
        d.field("songFileName", &SongItemController::songFileName);
        d.field("selected", &SongItemController::selected);
        d.field("colorSelected", &SongItemController::colorSelected);
        d.field("colorUnselected", &SongItemController::colorUnselected);
        d.handler("click", &SongItemController::click);
    }
    static void describe(Describer<SongItemController>& d) { describeBase(d); }

protected:
    Color colorSelected;
    Color colorUnselected;
    bool selected = false;
    std::string songFileName;
    std::optional<std::string> songLyrics;
};

}  // namespace cz
