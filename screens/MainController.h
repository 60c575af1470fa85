#pragma once
// The main screen ("Main"): the title slides in; three level buttons (tags "Level1".."Level3")
// store the level and open the level menu; the books and publisher buttons open their web pages;
// the information button opens the credits panel, whose close button hides it and whose link
// opens the privacy policy.
//
// Screen data: title, lblBooks, lblInfo, containerCreditos (hidden), lblCreditos (rich text),
// lblCreditosSinFormato (plain; one of the two labels is shown), trSpriteLinkCreditos (the link
// hotspot over the privacy line). Every button carries Button and ButtonUIScript.

#include <functional>
#include <string>

#include "core/SceneController.h"
#include "toolkit/Label.h"

namespace cz {

class MainController : public SceneController {
public:
    GameObject* title = nullptr;
    Label* lblBooks = nullptr;
    Label* lblInfo = nullptr;
    GameObject* containerCreditos = nullptr;
    RichLabel* lblCreditos = nullptr;
    Label* lblCreditosSinFormato = nullptr;
    GameObject* trSpriteLinkCreditos = nullptr;

    MainController();
    void start() override;
    void setLocalizedTexts();
    Sequence showTitle();
    void showCreditos();
    void hideCreditos();
    void openUrl(const std::string& url);

    Sequence clickLevelItem(GameObject* item);
    Sequence clickBtnLibros(GameObject* item);
    Sequence clickBtnBrindel(GameObject* item);
    Sequence clickBtnInfo(GameObject* item);
    Sequence clickBtnCloseCreditos(GameObject* item);
    Sequence clickLinkAtInfo(GameObject* item);
    void downButtonLibros(GameObject*) {}
    void downButtonBrindel(GameObject*) {}

    static void describe(Describer<MainController>& d);

private:
    /// Shows or hides the credits after the press feedback and 0.3 s.
    Sequence panelClick(GameObject* item, bool show);
    /// Opens an address after the press feedback and `delay` seconds (read when it opens).
    Sequence linkClick(GameObject* item, double delay, std::function<std::string()> address);

    // Web addresses: settings (see core/Settings.h), read when the screen is made.
    std::string kLibrosURL_ES;
    std::string kLibrosURL_CAT;
    std::string kBrindelURL_ES;
    std::string kBrindelURL_CAT;
    std::string kPoliticaURL_ES;
};

}  // namespace cz
