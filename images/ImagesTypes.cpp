/*
 * Puts the gallery's component classes in the type registry, each under its own name.
 */
#include "ImagesTypes.h"

#include "engine/TypeRegistry.h"
#include "images/ImageBrowserController.h"
#include "images/ImageItemController.h"
#include "images/ImagenesSceneController.h"

namespace cz {

void registerImagesTypes() {
    // The first name stands for all three, so another call adds nothing.
    if (TypeRegistry::find("ImageBrowserController")) return;
    TypeRegistry::add<ImageBrowserController>("ImageBrowserController");
    TypeRegistry::add<ImageItemController>("ImageItemController");
    TypeRegistry::add<ImagenesSceneController>("ImagenesSceneController");
}

}  // namespace cz
