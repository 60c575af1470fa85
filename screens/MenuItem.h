#pragma once
// One tile of the level menu: its caption and the screen it opens (which also picks its picture).

#include <string>

namespace cz {

struct MenuItem {
    std::string lblToShow;
    std::string sceneToGo;
    std::string spriteName;  // always empty: the picture follows sceneToGo

    static MenuItem initMenuItem(const std::string& _lblToShow, const std::string& _sceneToGo) {
        return {_lblToShow, _sceneToGo, ""};
    }
};

}  // namespace cz
