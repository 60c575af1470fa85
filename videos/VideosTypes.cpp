/*
 * Adds the section's components to TypeRegistry by name; VideosSceneController goes in last, so
 * finding it means a repeated call can return at once.
 */
#include "VideosTypes.h"

#include "engine/TypeRegistry.h"
#include "videos/VideoItemController.h"
#include "videos/VideoPlayer.h"
#include "videos/VideosSceneController.h"

namespace cz {

void registerVideosTypes() {
    if (TypeRegistry::find("VideosSceneController")) return;
    TypeRegistry::add<VideoPlayer>("VideoPlayer");
    TypeRegistry::add<VideoItemController>("VideoItemController");
    TypeRegistry::add<VideosSceneController>("VideosSceneController");
}

}  // namespace cz
