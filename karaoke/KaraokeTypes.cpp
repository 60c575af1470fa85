/*
 * Registers the two karaoke component types by name, and does nothing when the scene controller's
 * name is already registered.
 */
#include "KaraokeTypes.h"

#include "engine/TypeRegistry.h"
#include "karaoke/KaraokeSceneController.h"
#include "karaoke/KaraokeSongController.h"

namespace cz {

void registerKaraokeTypes() {
    if (TypeRegistry::find("KaraokeSceneController")) return;
    TypeRegistry::add<KaraokeSongController>("KaraokeSongController");
    TypeRegistry::add<KaraokeSceneController>("KaraokeSceneController");
}

}  // namespace cz
