/*
 * Runs the main screen: start() fills the labels and launches the title's slide, and the click
 * handlers do the rest. Each click handler returns a guardedClick() sequence that shares the
 * blockedButtons flag, so the level, panel and link buttons are guarded together. Panel clicks go
 * through panelClick() and web links through linkClick(), which differ in their options and in the
 * action they pass.
 */
#include "MainController.h"

#include <utility>

#include "core/ClickGuard.h"
#include "core/FadeScript.h"
#include "core/GameState.h"
#include "core/LocalizedMessages.h"
#include "core/Settings.h"
#include "core/TextCase.h"
#include "core/Utils.h"
#include "engine/Engine.h"

namespace cz {

// Ties the names used in the screen data to members and handlers. The strings must match that
// data, so renaming one here means renaming it there too.
void MainController::describe(Describer<MainController>& d) {
    d.field("title", &MainController::title).required();
    d.field("lblBooks", &MainController::lblBooks).required();
    d.field("lblInfo", &MainController::lblInfo).required();
    d.field("containerCreditos", &MainController::containerCreditos).required();
    d.field("lblCreditos", &MainController::lblCreditos).required();
    d.field("lblCreditosSinFormato", &MainController::lblCreditosSinFormato).required();
    d.field("trSpriteLinkCreditos", &MainController::trSpriteLinkCreditos).required();
    d.handler("clickLevelItem", &MainController::clickLevelItem);
    d.handler("clickBtnLibros", &MainController::clickBtnLibros);
    d.handler("clickBtnBrindel", &MainController::clickBtnBrindel);
    d.handler("clickBtnInfo", &MainController::clickBtnInfo);
    d.handler("clickBtnCloseCreditos", &MainController::clickBtnCloseCreditos);
    d.handler("clickLinkAtInfo", &MainController::clickLinkAtInfo);
    d.handler("downButtonLibros", &MainController::downButtonLibros);
    d.handler("downButtonBrindel", &MainController::downButtonBrindel);
}

MainController::MainController() {
    const Settings& s = Settings::current();
    kLibrosURL_ES = s.booksUrl;
    // Both languages share one books address, while the publisher has one for each. The addresses
    // are copied here, so a later change of the settings does not reach a screen already made.
    kLibrosURL_CAT = s.booksUrl;
    kBrindelURL_ES = s.publisherUrlEs;
    kBrindelURL_CAT = s.publisherUrlCat;
    kPoliticaURL_ES = s.privacyUrl;
}

void MainController::start() {
    SceneController::start();
    // The labels are still null in the constructor, so their texts can't be set before this point.
    setLocalizedTexts();
    startSequence(showTitle());
}

void MainController::setLocalizedTexts() {
    using L = LocalizedMessages;
    // The two captions are turned to capitals; the credits texts below keep their own case.
    lblBooks->setText(toUpperText(L::getLocalizedMessageForKey(L::kConoceLibros)));
    lblInfo->setText(toUpperText(L::getLocalizedMessageForKey(L::kInfo)));
    lblCreditos->setText(L::getLocalizedMessageForKey(L::kCreditos));
    lblCreditosSinFormato->setText(L::getLocalizedMessageForKey(L::kCreditosSinFormato));
}

Sequence MainController::showTitle() {
    co_await wait(0.3);
    // The tween is started but not awaited: the sequence ends at about 0.3 s, while the title goes
    // on moving until about 0.6 s.
    Engine::current()->tweens().moveTo(title, {512, 600, 1}, 0.3f, Ease::SineOut);
}

void MainController::showCreditos() {
    containerCreditos->setActive(true);
    // Tested after the container is switched on, since a label inside a hidden container would not
    // count as active in the hierarchy. The hotspot is moved only when the plain label is the one
    // shown; otherwise it keeps the place it had.
    if (lblCreditosSinFormato->gameObject()->activeInHierarchy()) trSpriteLinkCreditos->localPosition = {-33, -2371, 0};
}

void MainController::hideCreditos() { containerCreditos->setActive(false); }

void MainController::openUrl(const std::string& url) {
    // Without a browser the call does nothing.
    if (Browser* b = Engine::current()->browser()) b->openUrl(url);
}

Sequence MainController::clickLevelItem(GameObject* item) {
    auto chooseLevel = [this, item] {
        const std::string& tag = item->tag;
        // The tag is read when the action runs, not at the press. A tag that matches none of the
        // three leaves the selected level as it was, and the menu still opens.
        if (tag == Utils::kTagLevel1) GameState::Instance().setCurrentLevelSelected(1);
        else if (tag == Utils::kTagLevel2) GameState::Instance().setCurrentLevelSelected(2);
        else if (tag == Utils::kTagLevel3) GameState::Instance().setCurrentLevelSelected(3);
        if (fadeController) startSequence(fadeController->goToScene(Utils::kSceneMenu));
    };
    // Neither flag is cleared: the screen is about to be left.
    return guardedClick(item,
                        {.screenBlocked = &blockedButtons,
                         .feedback = ClickGuard::Feedback::Sound,
                         .holdButton = true,
                         .release = ClickGuard::Release::Never},
                        chooseLevel);
}

Sequence MainController::clickBtnInfo(GameObject* item) { return panelClick(item, true); }

Sequence MainController::clickBtnCloseCreditos(GameObject* item) { return panelClick(item, false); }

Sequence MainController::panelClick(GameObject* item, bool show) {
    // One action serves both buttons, with `show` captured by value because the action may run
    // after this call has returned.
    return guardedClick(item, {.screenBlocked = &blockedButtons}, [this, show] { show ? showCreditos() : hideCreditos(); });
}

Sequence MainController::clickBtnLibros(GameObject* item) {
    // The language is read when the link opens, not when the button is pressed. Any language other
    // than kIdiomaCastellano takes the CAT address.
    auto books = [this] { return GameState::Instance().Language() == Utils::kIdiomaCastellano ? kLibrosURL_ES : kLibrosURL_CAT; };
    return linkClick(item, 0.3, books);
}

Sequence MainController::clickBtnBrindel(GameObject* item) {
    auto publisher = [this] {
        return GameState::Instance().Language() == Utils::kIdiomaCastellano ? kBrindelURL_ES : kBrindelURL_CAT;
    };
    return linkClick(item, 0.3, publisher);
}

Sequence MainController::clickLinkAtInfo(GameObject* item) {
    // The privacy policy has a single address, whatever the language.
    auto privacy = [this] { return kPoliticaURL_ES; };
    return linkClick(item, 0.2, privacy);
}

// The address comes as a function so that it is worked out only when the delay is over. It is
// moved into the action, which outlives this call's parameters.
Sequence MainController::linkClick(GameObject* item, double delay, std::function<std::string()> address) {
    // The link's own flag is not tested: only the screen's.
    return guardedClick(
        item,
        {.screenBlocked = &blockedButtons, .testButton = false, .delay = delay, .release = ClickGuard::Release::BeforeAction},
        [this, address = std::move(address)] { openUrl(address()); });
}

}  // namespace cz
