/*
 * Registers the section's three component types by name. Finding the first name already registered
 * makes a repeated call return at once, without adding any twice.
 */
#include "StoriesTypes.h"

#include "engine/TypeRegistry.h"
#include "stories/CuentoItemController.h"
#include "stories/CuentosSceneController.h"
#include "stories/OracionesSceneController.h"

namespace cz {

void registerStoriesTypes() {
    if (TypeRegistry::find("CuentosSceneController")) return;
    TypeRegistry::add<CuentoItemController>("CuentoItemController");
    TypeRegistry::add<CuentosSceneController>("CuentosSceneController");
    TypeRegistry::add<OracionesSceneController>("OracionesSceneController");
}

}  // namespace cz
