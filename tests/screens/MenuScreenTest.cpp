// The level menu on its real screen file: tiles, their timing, colours and taps.

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/Utils.h"
#include "screens/MenuItemController.h"
#include "screens/MenuSceneController.h"
#include "support/AppScreen.h"

namespace cz::test {
namespace {

// Checks the level menu as it is built and used: each test opens it for a level, lets time pass
// while the tiles are added one by one, then reads them by their index under "Tiles" or taps one
// and follows the scene change. A tile can be indexed only once its turn has come, so the waits
// must come before the lookups.
struct MenuScreenTest : ::testing::Test, AppScreen<MenuSceneController> {
    MenuScreenTest() : AppScreen(Utils::kSceneMenu) {}
    GameObject* tiles() { return world.find("Tiles"); }
};

// Counts the tiles at 0, 0.1 and 0.7 s, finding 1, 2 and 5; the first exists from the start but at
// zero scale.
TEST_F(MenuScreenTest, TilesAppearOneEveryTenthOfASecondInTheirCells) {
    open(1);
    EXPECT_EQ(tiles()->children().size(), 1u);  // the first at once
    EXPECT_EQ(tiles()->child(0)->localScale, (Vec3{0, 0, 0}));
    world.seconds(0.1);
    EXPECT_EQ(tiles()->children().size(), 2u);
    world.seconds(0.6);  // the last tile starts at 0.4 s and grows for 0.2 s
    // Stops the test on a wrong count, as the loop below indexes five children.
    ASSERT_EQ(tiles()->children().size(), 5u);
    // Columns are 309 apart and rows 310; the top left cell, at -309, 120, stays empty, so the
    // first tile sits in the middle column.
    const Vec3 cells[] = {{0, 120, 0}, {309, 120, 0}, {-309, -190, 0}, {0, -190, 0}, {309, -190, 0}};
    const char* captions[] = {"KARAOKE", "VÍDEOS", "CUENTOS", "ORACIONES", "IMÁGENES"};
    // Matched by index with the captions; the spelling "Karoke" is the scene's actual name, which
    // the tap test expects too.
    const char* scenes[] = {"Karoke", "Videos", "Cuentos", "Oraciones", "Imagenes"};
    for (size_t i = 0; i < 5; ++i) {
        GameObject* t = tiles()->child(i);
        EXPECT_EQ(t->localPosition, cells[i]);
        EXPECT_EQ(t->localScale, (Vec3{1, 1, 1}));
        auto* item = t->getComponent<MenuItemController>();
        EXPECT_EQ(item->lblTitle->text, captions[i]);
        EXPECT_EQ(item->item().sceneToGo, scenes[i]);
        EXPECT_TRUE(item->item().spriteName.empty());
    }
    EXPECT_FALSE(world.find("TileTemplate")->activeSelf());  // the template stays hidden
}

TEST_F(MenuScreenTest, LevelTwoUsesItsPicturesAndTheOrangeScheme) {
    open(2);
    // The fifth tile is added at 0.4 s, so all five can be indexed by now.
    world.seconds(0.6);
    auto* menu = world.find("Controller")->getComponent<MenuSceneController>();
    EXPECT_EQ(menu->lblLevel->text, "NIVEL 2");
    EXPECT_EQ(menu->sprLevelSelected->spriteName, "nivel_2");
    EXPECT_EQ(menu->sprTopBar->color, Color::rgb255(246, 166, 11));
    const char* pictures[] = {"karaoke_2", "videos_2", "cuentos_2", "oraciones_2", "imagenes_2"};
    for (size_t i = 0; i < 5; ++i) {
        auto* item = tiles()->child(i)->getComponent<MenuItemController>();
        EXPECT_EQ(item->sprItem->spriteName, pictures[i]);
        EXPECT_EQ(item->sprBottomBar->color, Color::rgb255(246, 166, 11));
        EXPECT_EQ(item->sprBackground->color, Color::rgb255(249, 220, 164));
    }
}

TEST_F(MenuScreenTest, ATileOpensItsSectionAndIgnoresASecondQuickTap) {
    open(3);
    world.seconds(0.6);
    GameObject* karaoke = tiles()->child(0);
    world.tap(karaoke);
    world.frames(2);
    world.tap(karaoke);
    EXPECT_EQ(world.audio.playCount(), 1);
    // Counted from the second tap, 0.8 s in all for the delayed action and the change of scene.
    world.seconds(0.3 + 0.5);
    EXPECT_EQ(world.engine->sceneName(), "Karoke");
}

TEST_F(MenuScreenTest, TheScreenLevelHandlerGoesByTag) {
    open(1);
    auto* menu = world.find("Controller")->getComponent<MenuSceneController>();
    GameObject* button = world.find("Frame/TopBar/Back");  // any button with feedback will do
    for (auto [tag, scene] : std::vector<std::pair<std::string, std::string>>{{"Videos", "Videos"}, {"Imagenes", "Menu"}}) {
        // The "Videos" round leaves the menu, so each round loads it afresh and looks up the
        // controller and button again; pointers from the previous load must not be reused.
        world.load("Menu");
        menu = world.find("Controller")->getComponent<MenuSceneController>();
        button = world.find("Frame/TopBar/Back");
        button->tag = tag;
        menu->startSequence(menu->clickBtnItemMenu(button));
        // Longer than the 0.8 s a tile needs to open its section, so "Menu" here means the tag led
        // nowhere.
        world.seconds(1);
        EXPECT_EQ(world.engine->sceneName(), scene) << tag;  // no tag for the images section
    }
}

}  // namespace
}  // namespace cz::test
