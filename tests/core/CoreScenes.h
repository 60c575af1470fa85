/*
 * Builds screen descriptions as JSON text for the app-core tests. One function wraps the objects
 * it is given between a camera and a fade overlay, and the constants pass it the loading, main and
 * back-button screens.
 */
#pragma once
// Small screens for the app-core tests: every screen has its camera and fade overlay.

#include <string>

namespace cz::test {

// The text goes in right before FadeScene, so it must be empty or end in a comma. With the Title
// object the list reads camera, Title, FadeScene; without its comma the JSON would not parse.
inline std::string screenWith(const std::string& objects) {
    return R"({"objects": [
      {"name": "Camera2dtk", "position": [512, 384, 0], "components": [{"type": "Camera"}]},
      )" + objects +
           R"(
      {"name": "FadeScene", "position": [0, 0, 0],
       "components": [{"type": "TiledSprite", "spriteName": "blanco", "width": 1100, "height": 840},
                      {"type": "CameraAnchor"}, {"type": "FadeScript"}]}]})";
}

inline const std::string kLoadingScreen = screenWith(
    R"({"name": "Controller", "components": [{"type": "LoadingSceneController"}]},)");
inline const std::string kMainScreen = screenWith(R"({"name": "Title"},)");
inline const std::string kBackScreen = screenWith(R"(
  {"name": "Back", "position": [80, 700, 0],
   "components": [{"type": "Button", "width": 100, "height": 100, "click": "Back/ButtonAtras.clickBtnAtras"},
                  {"type": "ButtonUIScript"}, {"type": "ButtonAtras", "sceneName": "Main"}]},
  {"name": "Modal", "active": false, "position": [512, 384, 0],
   "components": [{"type": "Button", "width": 600, "height": 300, "click": "Modal/ModalController.clickModal"},
                  {"type": "ModalController", "lblModal": "Modal/Text"}],
   "children": [{"name": "Text", "components": [{"type": "Label"}]}]},)");

}  // namespace cz::test
