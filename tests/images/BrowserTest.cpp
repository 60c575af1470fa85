// The image browser: stepping to both ends with the slide and the dots, closing, names that are
// not in the list or come twice, and the swipe and keys that step like the buttons.

#include <gtest/gtest.h>

#include "images/GalleryWorld.h"

namespace cz::test {
namespace {

using Names = std::vector<std::string>;

struct BrowserTest : ::testing::Test, GalleryWorld {
    Vec3 holder() const { return browser->sprRenderer->gameObject()->worldPosition(); }
    void key(Key k) {
        world.engine->queueKey(k);
        world.frames(1);
    }
    void swipe(float dx) {
        const Vec3 at = world.find("ImageBrowser/Swipe")->worldPosition();
        world.engine->queuePointer(PointerPhase::Down, {at.x, at.y});
        world.frames(1);
        for (int i = 1; i <= 6; ++i) {
            world.engine->queuePointer(PointerPhase::Move, {at.x + dx * float(i) / 6, at.y});
            world.frames(1);
        }
        world.engine->queuePointer(PointerPhase::Up, {at.x + dx, at.y});
        world.frames(1);
    }
};

TEST_F(BrowserTest, StepsToBothEndsWithoutWrappingAndEachPictureSlidesInFromItsSide) {
    openSettled(3, Names{"Imagenes1_1", "Imagenes1_2", "Imagenes1_3"});
    openBrowserOn(2);
    const Vec3 rest = browser->finalPositionForImageInBrowser;
    tapBrowser("Next");  // at the last picture
    EXPECT_EQ(shownPicture(), "Imagenes1_3");
    EXPECT_EQ(dots(), "..*");
    EXPECT_EQ(world.log.count("Click Next..."), 1);
    world.seconds(0.15);
    tapBrowser("Prev");
    EXPECT_EQ(shownPicture(), "Imagenes1_2");
    EXPECT_EQ(dots(), ".*.");
    EXPECT_NEAR(holder().x, rest.x - 10, 0.5);  // from the left
    world.seconds(0.2);
    EXPECT_NEAR(holder().x, rest.x, 0.01);
    EXPECT_NEAR(holder().y, rest.y, 0.01);
    EXPECT_FLOAT_EQ(holder().z, 1);
    world.seconds(0.1);
    tapBrowser("Prev");
    world.seconds(0.15);
    tapBrowser("Prev");  // at the first picture
    EXPECT_EQ(shownPicture(), "Imagenes1_1");
    EXPECT_EQ(dots(), "*..");
    EXPECT_EQ(world.log.count("Click Prev..."), 3);
    world.seconds(0.15);
    tapBrowser("Next");
    EXPECT_NEAR(holder().x, rest.x + 10, 0.5);  // from the right
    EXPECT_EQ(dots(), ".*.");
}

TEST_F(BrowserTest, TwoTapsOnNextWithinATenthOfASecondStepTwoPictures) {
    openSettled(1);
    openBrowserOn(0);
    world.sounds.played.clear();
    tapBrowser("Next");
    world.frames(1);
    tapBrowser("Next");  // the button is blocked by its pulse: no sound, but a step
    EXPECT_EQ(shownPicture(), "Imagenes1_3");
    EXPECT_EQ(dots(), "..*...");
    EXPECT_EQ(world.sounds.played, std::vector<std::string>{"Audios/pop"});
}

// A next or previous while the slide runs jumps the picture back beside its place and slides it
// in again, each from its own side.
TEST_F(BrowserTest, AStepWhileTheSlideRunsJumpsBackBesideItsPlaceFirst) {
    openSettled(1);
    openBrowserOn(2);
    const Vec3 rest = browser->finalPositionForImageInBrowser;
    for (const auto& [button, side] : {std::pair{"Next", 10.f}, std::pair{"Prev", -10.f}}) {
        SCOPED_TRACE(button);
        tapBrowser(button);
        world.seconds(0.15);  // most of the way in
        ASSERT_LT(std::abs(holder().x - rest.x), 4);
        tapBrowser(button);
        EXPECT_NEAR(holder().x, rest.x + side, 0.5);
        world.seconds(0.2);
        EXPECT_NEAR(holder().x, rest.x, 0.01);
    }
}

TEST_F(BrowserTest, CloseHides0_3sAfterEachPressAndTheDotsSurviveForTheNextPicture) {
    openSettled(1);
    openBrowserOn(1);
    tapBrowser("Close");
    tapBrowser("Close");  // at once: the close button is not held blocked
    EXPECT_EQ(world.log.count("Click Close."), 2);
    world.seconds(0.27);
    EXPECT_TRUE(browserShown());
    world.seconds(0.04);
    EXPECT_FALSE(browserShown());
    EXPECT_EQ(browser->sprRenderer->spriteName, "");
    openBrowserOn(4);
    EXPECT_EQ(shownPicture(), "Imagenes1_5");
    EXPECT_EQ(dots(), "....*.");
    EXPECT_EQ(browser->listIndicators.size(), 6u);
    EXPECT_EQ(browser->containerIndicators->children().size(), 6u);
}

TEST_F(BrowserTest, ANameNotInTheListLightsNoDotPreviousDoesNothingAndNextGoesToTheFirst) {
    openSettled(1);
    browser->showWithImageName("Imagenes3_2");
    EXPECT_TRUE(browserShown());
    EXPECT_EQ(browser->currentImageIndex, -1);
    EXPECT_EQ(dots(), "......");
    tapBrowser("Prev");
    EXPECT_EQ(shownPicture(), "Imagenes3_2");
    world.seconds(0.15);
    tapBrowser("Next");
    EXPECT_EQ(shownPicture(), "Imagenes1_1");
    EXPECT_EQ(dots(), "*.....");
}

TEST_F(BrowserTest, APictureThatComesTwiceDoesNotTrapTheStepsBeforeTheEnd) {
    openSettled(1, Names{"Imagenes1_1", "Imagenes1_2", "Imagenes1_1", "Imagenes1_3"});
    openBrowserOn(0);
    for (int i = 0; i < 5; ++i) {
        tapBrowser("Next");
        world.seconds(0.15);
    }
    EXPECT_EQ(shownPicture(), "Imagenes1_3");
    EXPECT_EQ(dots(), "...*");
    tapBrowser("Prev");
    EXPECT_EQ(dots(), "..*.");
}

TEST_F(BrowserTest, SwipesAndArrowKeysStepLikeTheButtonsAndEscapeOrBackClose) {
    openSettled(1);
    openBrowserOn(2);
    swipe(-160);  // towards the left: the next picture
    EXPECT_EQ(dots(), "...*..");
    EXPECT_EQ(world.log.count("Click Next..."), 1);
    world.seconds(0.15);
    swipe(160);
    swipe(-30);  // too short to turn a page
    EXPECT_EQ(dots(), "..*...");
    key(Key::Right);
    key(Key::Right);
    EXPECT_EQ(dots(), "....*.");
    key(Key::Left);
    EXPECT_EQ(dots(), "...*..");
    key(Key::Escape);
    world.seconds(0.31);
    EXPECT_FALSE(browserShown());
    // Hidden, the browser takes no keys: they go on to the app.
    std::vector<Key> unhandled;
    world.engine->onUnhandledKey = [&](Key k) { unhandled.push_back(k); };
    key(Key::Left);
    EXPECT_EQ(unhandled, std::vector<Key>{Key::Left});
    EXPECT_EQ(browser->currentImageIndex, 3);
    openBrowserOn(5);
    key(Key::Back);
    world.seconds(0.31);
    EXPECT_FALSE(browserShown());
    EXPECT_EQ(unhandled.size(), 1u);
}

}  // namespace
}  // namespace cz::test
