/*
 * Keeps one index into a list of picture names and makes the full-size picture and the row of dots
 * follow it. Taps, swipes and keys all end in clickNext, clickPrev or clickClose; a step then goes
 * through loadNextImage or loadPrevImage to slideIn, which calls showWithImageName. A thumbnail
 * enters directly at showWithImageName. initImageBrowserWithImageList has to run first, since it
 * supplies the names and builds the dots that the rest relies on.
 */
#include "ImageBrowserController.h"

#include <algorithm>

#include "core/ClickGuard.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "toolkit/ItemList.h"

namespace cz {

void ImageBrowserController::describe(Describer<ImageBrowserController>& d) {
    d.field("sprItem", &ImageBrowserController::sprItem).required();
    d.field("sprRenderer", &ImageBrowserController::sprRenderer).required();
    d.field("indicatorToInstantiate", &ImageBrowserController::indicatorToInstantiate).required();
    d.field("containerIndicators", &ImageBrowserController::containerIndicators).required();
    d.field("sprBackground", &ImageBrowserController::sprBackground).required();
    d.field("finalPositionForImageInBrowser", &ImageBrowserController::finalPositionForImageInBrowser);
    d.field("btnNext", &ImageBrowserController::btnNext).required();
    d.field("btnPrev", &ImageBrowserController::btnPrev).required();
    d.field("btnClose", &ImageBrowserController::btnClose).required();
    d.field("listImageNames", &ImageBrowserController::listImageNames);
    d.field("currentImageIndex", &ImageBrowserController::currentImageIndex);
    d.handler("clickNext", &ImageBrowserController::clickNext);
    d.handler("clickPrev", &ImageBrowserController::clickPrev);
    d.handler("clickClose", &ImageBrowserController::clickClose);
    d.handler("swipeNext", &ImageBrowserController::swipeNext);
    d.handler("swipePrev", &ImageBrowserController::swipePrev);
}

void ImageBrowserController::initImageBrowserWithImageList(std::vector<std::string> _listImageNames) {
    listImageNames = std::move(_listImageNames);
    setIndicators();
    setColorScheme();
}

// Six names start at 6 * -0.5 * 30 = -90 and end at 60. Dots are appended and never cleared, so
// dot j stands for name j only if this runs once.
void ImageBrowserController::setIndicators() {
    float x = float(listImageNames.size()) * -0.5f * kIndicatorSpacing;
    for (size_t i = 0; i < listImageNames.size(); ++i) {
        GameObject* indicator = cloneItem(*indicatorToInstantiate, *containerIndicators, {x, 0, 0});
        indicator->setActive(true);
        listIndicators.push_back(indicator->getComponent<Sprite>());
        x += kIndicatorSpacing;
    }
}

void ImageBrowserController::setColorScheme() { sprBackground->color = Utils::colorSchemeForCurrentLevel().colorBottomBar; }

void ImageBrowserController::showWithImageName(const std::string& imageName) {
    showBrowser();
    sprItem->setSprite(imageName);
    // Read now rather than at the first drawing: a missing picture is told in the log at once.
    Engine::current()->assets().sprite(imageName, sprItem->collection);
    // With a repeated name the search stops at its first place. A name outside the list is still
    // shown, with index -1: the next step then goes to picture 0 and a step back does nothing.
    auto found = std::find(listImageNames.begin(), listImageNames.end(), imageName);
    currentImageIndex = found == listImageNames.end() ? -1 : int(found - listImageNames.begin());
    turnIndicatorOn(currentImageIndex);
}

void ImageBrowserController::showBrowser() { gameObject()->setActive(true); }

void ImageBrowserController::hideBrowser() {
    sprRenderer->setSprite("");
    gameObject()->setActive(false);
}

void ImageBrowserController::loadNextImage() {
    // The size is cast before 1 is taken off: an empty list gives -1 and returns, where unsigned
    // arithmetic would wrap to a huge number and let the step through.
    if (currentImageIndex >= int(listImageNames.size()) - 1) return;
    slideIn(currentImageIndex + 1, kSlideOffset);
}

void ImageBrowserController::loadPrevImage() {
    if (currentImageIndex <= 0) return;
    slideIn(currentImageIndex - 1, -kSlideOffset);
}

// The holder is put at its offset before moveTo, because a tween without delay takes its start
// value as it is made. A quick second step thus replaces the running slide and starts again from
// 10 units away.
void ImageBrowserController::slideIn(int index, float fromOffset) {
    currentImageIndex = index;
    sprRenderer->setSprite("");
    GameObject* holder = sprRenderer->gameObject();
    const Vec3 rest = finalPositionForImageInBrowser;
    holder->setWorldPosition({rest.x + fromOffset, rest.y, 0});
    showWithImageName(listImageNames[size_t(index)]);
    // A name that comes twice in the list would send the index back to its first place: the
    // step keeps the place it went to, so every picture after a repeat can still be reached.
    currentImageIndex = index;
    Engine::current()->tweens().moveTo(holder, {rest.x, rest.y, 1}, kSlideSeconds, Ease::SineIn);
    // showWithImageName has lit the dot of the name's first place. In a list A, B, A, a step to
    // index 2 lights dot 0 there, and this call moves the light to dot 2.
    turnIndicatorOn(currentImageIndex);
}

void ImageBrowserController::turnIndicatorOn(int index) {
    for (size_t j = 0; j < listIndicators.size(); ++j)
        if (listIndicators[j]) listIndicators[j]->setSprite(int(j) == index ? kSpriteNameInidicatorOn : kSpriteNameIndicatorOff);
}

// A step answers every tap at once, the button's pulse or not: a quick finger goes through pictures.
Sequence ImageBrowserController::clickNext(GameObject* item) {
    Log::info("Click Next...");
    return guardedClick(item, {.testButton = false}, {}, [this] { loadNextImage(); });
}

Sequence ImageBrowserController::clickPrev(GameObject* item) {
    Log::info("Click Prev...");
    return guardedClick(item, {.testButton = false}, {}, [this] { loadPrevImage(); });
}

Sequence ImageBrowserController::clickClose(GameObject* item) {
    Log::info("Click Close.");
    // Unlike the steps, closing passes its action as the third argument, the one a thumbnail uses
    // for what follows its press pulse.
    return guardedClick(item, {.testButton = false, .freeButton = ClickGuard::Free::AfterFeedback}, [this] { hideBrowser(); });
}

// The swiped object is ignored and the button passed instead, so a swipe runs the same guarded
// click as a tap.
Sequence ImageBrowserController::swipeNext(GameObject*) { return clickNext(btnNext); }

Sequence ImageBrowserController::swipePrev(GameObject*) { return clickPrev(btnPrev); }

// Handlers bound in screen data have their Sequence started by the registry; here it must be
// started by hand. A handled key returns true even when the step finds no further picture.
bool ImageBrowserController::keyDown(Key key) {
    switch (key) {
        case Key::Right: startSequence(clickNext(btnNext)); return true;
        case Key::Left: startSequence(clickPrev(btnPrev)); return true;
        case Key::Escape:
        case Key::Back: startSequence(clickClose(btnClose)); return true;
        default: return false;
    }
}

}  // namespace cz
