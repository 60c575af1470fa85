// The image gallery: the grid of each level, its pace and entry effect, the tap that opens the
// browser, and lists of any length, with missing pictures among them.

#include <gtest/gtest.h>

#include "core/Utils.h"
#include "images/GalleryWorld.h"

namespace cz::test {
namespace {

using Names = std::vector<std::string>;

// Inheriting from GalleryWorld gives each TEST_F its own world, screen and browser, so the test
// bodies can call open, world and dots() directly.
struct GalleryTest : ::testing::Test, GalleryWorld {
    // Counts exact matches in everything played since the world was made. Nothing clears that
    // record, so later checks in a test expect running totals.
    size_t played(const std::string& clip) const {
        return size_t(std::count(world.sounds.played.begin(), world.sounds.played.end(), clip));
    }
};

const Names kLevel1{"Imagenes1_1", "Imagenes1_2", "Imagenes1_3", "Imagenes1_4", "Imagenes1_5", "Imagenes1_6"};

TEST(Gallery, EachLevelFillsThreeColumnsFromTheTopLeftAndTheBrowserGetsADotPerPicture) {
    struct Case {
        int level;
        Names names;
    };
    // Level 2 borrows pictures from the Imagenes1 set, so a thumbnail's name does not follow from
    // its level or its index.
    const Names level2{"Imagenes2_1", "Imagenes1_1", "Imagenes1_3", "Imagenes1_4",
                       "Imagenes1_5", "Imagenes2_6", "Imagenes2_7", "Imagenes2_8"};
    // Level 7 has no list of its own and must show level 1's. Each case builds a new GalleryWorld,
    // so thumbnails, dots and log counts start from nothing.
    for (const Case& c : {Case{1, kLevel1}, Case{2, level2}, Case{3, {"Imagenes2_1", "Imagenes3_2"}}, Case{7, kLevel1}}) {
        SCOPED_TRACE(c.level);
        GalleryWorld g;
        g.openSettled(c.level);
        EXPECT_EQ(g.screen->lblTitle->text, "IMÁGENES");
        ASSERT_EQ(g.screen->imageItemsContainer->children().size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            GameObject* item = g.thumbnail(i);
            // Integer division gives the row and the remainder gives the column: picture 4 is in
            // column 1 of row 1, at x = -330 + 330 = 0 and y = 180 - 215 = -35.
            EXPECT_EQ(item->localPosition, (Vec3{-330.f + 330.f * float(i % 3), 180.f - 215.f * float(i / 3), 0}));
            EXPECT_EQ(item->localScale, (Vec3{1, 1, 1}));
            EXPECT_TRUE(item->activeInHierarchy());
            auto* thumb = item->getComponent<ImageItemController>();
            EXPECT_EQ(thumb->sprItem->spriteName, c.names[i]);
            EXPECT_EQ(thumb->sprItem->collection, "ImagenesMin");
            EXPECT_EQ(thumb->spriteNameBigImage, c.names[i]);
            EXPECT_EQ(thumb->imageBrowserController, g.browser);
        }
        EXPECT_EQ(g.browser->listImageNames, c.names);
        ASSERT_EQ(g.browser->listIndicators.size(), c.names.size());
        // The row of dots starts 15 units to the left for each picture and steps by 30: six
        // pictures run from x = -90 to x = 60.
        const float n = float(c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_FLOAT_EQ(g.browser->listIndicators[i]->gameObject()->localPosition.x, -15 * n + 30 * float(i));
        EXPECT_EQ(g.dots(), std::string(c.names.size(), '.'));
        EXPECT_FALSE(g.browserShown());
        // The scheme depends on the selected level, so it has to be read after openSettled has set
        // that level.
        const ColorScheme scheme = Utils::colorSchemeForCurrentLevel();
        EXPECT_EQ(g.screen->sprTopBar->color, scheme.colorTopBar);
        EXPECT_EQ(g.screen->sprBackground->color, scheme.colorBottomBar);
        EXPECT_EQ(g.browser->sprBackground->color, scheme.colorBottomBar);  // not the bar's strong colour
        EXPECT_NE(g.browser->sprBackground->color, scheme.colorTopBar);
        EXPECT_EQ(g.world.log.count("Hemos terminado de crear los items para las imagenes..."), 1);
    }
}

TEST_F(GalleryTest, ThumbnailsComeOneAFrameAtScaleZeroThenPopInOneEveryTenthOfASecond) {
    // open() runs no time after loading, unlike openSettled(), so the frames counted below start
    // with the first thumbnail already made.
    open(1);
    EXPECT_EQ(screen->imageItemsContainer->children().size(), 1u);  // the first at once
    world.frames(4);
    EXPECT_EQ(screen->imageItemsContainer->children().size(), 5u);
    // The browser gets its list only when the last thumbnail exists, so there are no dots while
    // the grid is still being built.
    EXPECT_EQ(browser->listIndicators.size(), 0u);
    for (GameObject* item : screen->listImageItems) {
        EXPECT_EQ(item->localScale, (Vec3{0, 0, 0}));
        EXPECT_FALSE(item->activeInHierarchy());
    }
    world.frames(2);  // the sixth, then the end of the list: the browser is set and the effect starts
    EXPECT_EQ(screen->imageItemsContainer->children().size(), 6u);
    EXPECT_EQ(world.log.count("Hemos terminado de crear los items para las imagenes..."), 1);
    EXPECT_EQ(browser->listIndicators.size(), 6u);
    EXPECT_TRUE(thumbnail(0)->activeInHierarchy());
    EXPECT_FALSE(thumbnail(1)->activeInHierarchy());
    world.seconds(0.1);
    EXPECT_TRUE(thumbnail(1)->activeInHierarchy());
    EXPECT_GT(thumbnail(0)->localScale.x, 0.3f);  // on its way to full size, in 0.2 s
    EXPECT_LT(thumbnail(0)->localScale.x, 1.f);
    // With the 0.1 s above, 0.8 s of the effect has passed. The last thumbnail needs 0.5 + 0.2 =
    // 0.7 s, so all six are at full size.
    world.seconds(0.7);  // the sixth pops in 0.5 s after the first, for 0.2 s
    for (GameObject* item : screen->listImageItems) EXPECT_EQ(item->localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(browser->listIndicators.size(), 6u);  // set once
}

TEST_F(GalleryTest, ATapOpensTheBrowserOnThatPicture0_3sLaterAndARepeatWithin0_1sIsIgnored) {
    openSettled(1);
    world.tap(thumbnail(2));
    EXPECT_EQ(played("Audios/pop"), 1u);
    // The two waits bracket the 0.3 s delay: still hidden at 0.27 s, open by 0.31 s.
    world.seconds(0.27);
    EXPECT_FALSE(browserShown());
    world.seconds(0.04);
    ASSERT_TRUE(browserShown());
    EXPECT_EQ(shownPicture(), "Imagenes1_3");
    EXPECT_EQ(browser->sprItem->collection, "Imagenes");
    EXPECT_EQ(browser->currentImageIndex, 2);
    EXPECT_EQ(dots(), "..*...");

    // The open browser covers the grid and would take the taps that follow, so it is hidden first.
    browser->hideBrowser();
    world.tap(thumbnail(3));
    world.frames(3);
    world.tap(thumbnail(3));  // 0.067 s later: the button is still blocked
    world.seconds(0.04);
    world.tap(thumbnail(3));  // 0.13 s after the first: a tap of its own
    // One pop from the first part of the test, plus one each for the first and third taps here.
    // The blocked tap plays no sound.
    EXPECT_EQ(played("Audios/pop"), 3u);
    world.seconds(0.2);  // 0.3 s after the first tap
    ASSERT_TRUE(browserShown());
    EXPECT_EQ(dots(), "...*..");
    // An opening caused by the ignored tap would come about 0.37 s after the first tap, and the
    // third tap's comes at about 0.43 s. Hiding the browser now lets the next two checks tell them
    // apart.
    browser->hideBrowser();
    world.seconds(0.05);
    EXPECT_FALSE(browserShown());  // the ignored tap opens nothing
    world.seconds(0.1);
    EXPECT_TRUE(browserShown());  // the third tap's own opening
    EXPECT_EQ(shownPicture(), "Imagenes1_4");
}

TEST_F(GalleryTest, WhileTheBrowserIsOpenTheGridTakesNoTaps) {
    openSettled(1);
    openBrowserOn(0);
    world.tap(thumbnail(4));  // under the browser's background
    // Longer than the 0.3 s opening delay, so a tap that had reached the grid would already show
    // Imagenes1_5 here.
    world.seconds(0.4);
    EXPECT_EQ(shownPicture(), "Imagenes1_1");
    EXPECT_EQ(dots(), "*.....");
}

TEST_F(GalleryTest, AnEmptyListBuildsNothingAndTheBrowserHasNoDots) {
    // An empty Names is still a given list, so "[]" is written into the screen file. Leaving the
    // argument out would open level 2's own eight pictures.
    openSettled(2, Names{});
    EXPECT_EQ(screen->imageItemsContainer->children().size(), 0u);
    EXPECT_EQ(world.log.count("Hemos terminado de crear los items para las imagenes..."), 1);
    EXPECT_EQ(browser->listIndicators.size(), 0u);
    EXPECT_FLOAT_EQ(screen->scrollImages->maxScroll(), 0);
    // With no pictures there is no next or previous index to wrap to, so both steps must leave the
    // index at 0.
    browser->loadNextImage();
    browser->loadPrevImage();
    EXPECT_EQ(browser->currentImageIndex, 0);
}

TEST_F(GalleryTest, ThirtyPicturesMakeTenRowsThatScrollIntoViewAndThirtyDots) {
    Names names;
    for (int i = 1; i <= 30; ++i) {
        names.push_back("Foto" + std::to_string(i));
        // Only the thumbnails get a file here, which is enough because the browser part of this
        // test checks the index and not the picture.
        world.assets.put("ImagenesMin/" + names.back() + ".png", fakePng(560, 420));
    }
    openSettled(1, names);
    ASSERT_EQ(screen->imageItemsContainer->children().size(), 30u);
    // Picture 29 is in column 2 of row 9, the tenth row: x = -330 + 660 = 330 and y = 180 - 1935 =
    // -1755.
    EXPECT_EQ(thumbnail(29)->localPosition, (Vec3{330, 180 - 215 * 9, 0}));
    ASSERT_EQ(browser->listIndicators.size(), 30u);
    EXPECT_FLOAT_EQ(browser->listIndicators.front()->gameObject()->localPosition.x, -450);
    EXPECT_FLOAT_EQ(browser->listIndicators.back()->gameObject()->localPosition.x, 420);
    // Scrolled to its end, the last row sits where the third row sits at the start.
    const float thirdRowY = thumbnail(6)->worldPosition().y;
    // Three of the ten rows fit in the view, so the other seven, 215 units each, are the whole
    // scroll range: 1505.
    EXPECT_FLOAT_EQ(screen->scrollImages->maxScroll(), 7 * 215);
    screen->scrollImages->setScrollPosition(screen->scrollImages->maxScroll());
    EXPECT_FLOAT_EQ(thumbnail(27)->worldPosition().y, thirdRowY);
    openBrowserOn(27);
    EXPECT_EQ(browser->currentImageIndex, 27);
}

TEST_F(GalleryTest, AListOfTwentyThousandIsCutToThirtyAndNamesLeadingOutOfTheFolderAreLeftOut) {
    Names names{"../../escaped", "Imagenes1_1", "/etc/x", ".oculta"};
    // Adds 19999 names to the four above. Once the three refused ones are gone 20000 remain, the
    // number the log reports, so names are filtered before they are counted and cut.
    for (int i = 1; i < 20000; ++i) names.push_back("Foto" + std::to_string(i));
    openSettled(1, names);
    for (const char* name : {"../../escaped", "/etc/x", ".oculta"})
        EXPECT_EQ(world.log.count(std::string("La imagen \"") + name +
                                  "\" de la galería no tiene un nombre simple (sin carpetas ni punto al principio): se omite."),
                  1);
    EXPECT_EQ(world.log.count("La galería tiene 20000 imágenes: se muestran las 30 primeras."), 1);
    ASSERT_EQ(screen->imageItemsContainer->children().size(), 30u);
    EXPECT_EQ(thumbnail(0)->getComponent<ImageItemController>()->spriteNameBigImage, "Imagenes1_1");
    EXPECT_EQ(browser->listIndicators.size(), 30u);
    screen->scrollImages->setScrollPosition(screen->scrollImages->maxScroll());
    // Imagenes1_1 is left at index 0, so index n holds "Foto" followed by n, and the last of the
    // thirty is Foto29.
    openBrowserOn(29);  // the gallery stays usable to its end
    EXPECT_EQ(shownPicture(), "Foto29");
    EXPECT_EQ(dots(), std::string(29, '.') + "*");
}

TEST_F(GalleryTest, UpToThreeRowsTheGridDoesNotScroll) {
    // Level 2's eight pictures fill rows of 3, 3 and 2, the most rows that fit without scrolling.
    openSettled(2);
    EXPECT_FLOAT_EQ(screen->scrollImages->maxScroll(), 0);
    world.engine->queueWheel({512, 300}, -3);
    world.frames(1);
    EXPECT_FLOAT_EQ(screen->scrollImages->scrollPosition(), 0);
}

TEST_F(GalleryTest, APictureThatIsMissingLeavesItsThumbnailEmptyAndIsLoggedOnceWithItsName) {
    openSettled(1, Names{"Imagenes1_1", "Perdida", "Imagenes1_2"});
    EXPECT_EQ(world.log.count("Falta la imagen \"Perdida\" (ImagenesMin/Perdida.png); se deja vacía."), 1);
    EXPECT_EQ(thumbnail(1)->getComponent<ImageItemController>()->spriteNameBigImage, "Perdida");
    // The empty thumbnail still takes a tap. The browser then looks for the full-size file, a
    // different path, which is why a second message is logged.
    openBrowserOn(1);
    EXPECT_EQ(world.log.count("Falta la imagen \"Perdida\" (Imagenes/Perdida.png); se deja vacía."), 1);
    EXPECT_EQ(dots(), ".*.");
    tapBrowser("Next");
    EXPECT_EQ(shownPicture(), "Imagenes1_2");
    EXPECT_EQ(dots(), "..*");
    tapBrowser("Prev");
    world.seconds(0.5);
    EXPECT_EQ(dots(), ".*.");
    // Coming back to the missing picture with Prev must not repeat the message already logged for
    // its path.
    EXPECT_EQ(world.log.count("Falta la imagen \"Perdida\" (Imagenes/Perdida.png); se deja vacía."), 1);
}

}  // namespace
}  // namespace cz::test
