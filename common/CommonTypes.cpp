/*
 * Adds two component types to the type registry under their class names; finding the first already
 * there ends a repeat call.
 */
#include "CommonTypes.h"

#include "common/KaraokePlayerController.h"
#include "common/SongItemController.h"
#include "engine/TypeRegistry.h"

namespace cz {

void registerCommonTypes() {
    if (TypeRegistry::find("KaraokePlayerController")) return;
    TypeRegistry::add<KaraokePlayerController>("KaraokePlayerController");
    TypeRegistry::add<SongItemController>("SongItemController");
}

}  // namespace cz
