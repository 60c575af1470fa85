/*
 * Registers the four karaoke types under their class names; a repeated call does nothing, because
 * finding the first of those names is taken to mean that the others are there too.
 */
#include "KaraokeTypes.h"

#include "engine/TypeRegistry.h"
#include "karaoke/KaraokePlayerController.h"
#include "karaoke/KaraokeSceneController.h"
#include "karaoke/KaraokeSongController.h"
#include "karaoke/SongItemController.h"

namespace cz {

void registerKaraokeTypes() {
    if (TypeRegistry::find("KaraokePlayerController")) return;
    TypeRegistry::add<KaraokePlayerController>("KaraokePlayerController");
    TypeRegistry::add<KaraokeSongController>("KaraokeSongController");
    TypeRegistry::add<SongItemController>("SongItemController");
    TypeRegistry::add<KaraokeSceneController>("KaraokeSceneController");
}

}  // namespace cz
