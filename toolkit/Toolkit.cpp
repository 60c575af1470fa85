/*
 * Ties component classes to the string names under which the type registry knows them, for use by
 * screen data.
 */
#include "Toolkit.h"

#include "engine/AudioSource.h"
#include "toolkit/BackKey.h"
#include "toolkit/Button.h"
#include "toolkit/Camera.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollArea.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/Sprite.h"
#include "toolkit/SwipeGesture.h"
#include "toolkit/TextTap.h"

namespace cz {

void registerToolkitTypes() {
    static bool done = false;
    // Repeated calls return at once, so no type is added twice.
    if (done) return;
    done = true;
    // The string is spelled out separately from the class, so renaming a class does not change it;
    // a new component type needs its own line here.
    TypeRegistry::add<AudioSource>("AudioSource");
    TypeRegistry::add<Sprite>("Sprite");
    TypeRegistry::add<SlicedSprite>("SlicedSprite");
    TypeRegistry::add<TiledSprite>("TiledSprite");
    TypeRegistry::add<Label>("Label");
    TypeRegistry::add<RichLabel>("RichLabel");
    TypeRegistry::add<Button>("Button");
    TypeRegistry::add<BackKey>("BackKey");
    TypeRegistry::add<ScrollArea>("ScrollArea");
    TypeRegistry::add<ScrollBar>("ScrollBar");
    TypeRegistry::add<SwipeGesture>("SwipeGesture");
    TypeRegistry::add<TextTap>("TextTap");
    TypeRegistry::add<Camera>("Camera");
    TypeRegistry::add<CameraAnchor>("CameraAnchor");
}

}  // namespace cz
