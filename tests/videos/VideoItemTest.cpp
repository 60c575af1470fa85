// A video tile's flows on the real screen: download with its percentage, play stored or
// streamed, delete, and what the child is told when something fails.

#include <gtest/gtest.h>

#include "videos/Downloader.h"
#include "videos/VideosScreen.h"

namespace cz::test {
namespace {

// Opens level 1 with its grid already filled, then drives single tiles by taps while the test
// plays the server: it delivers bytes, ends transfers or lets them stall. Results are read from
// the tile's visible parts, the log, the world's files and the movie recorder. Most checks follow
// at least one frame, because the screen takes up a transfer's progress or end while frames run.
// The number of Downloader subscribers shows whether a tile has let go of its download.
struct VideoItemTest : ::testing::Test, VideosScreen {
    VideoItemTest() {
        open(1);
        // The flows deliver bodies of their own: the catalogue's sizes and digests are those of
        // the real films (what a mismatch does is ResumeTest's).
        for (size_t i = 0; i < screen->scrollContainer->children().size(); ++i) tile(i).setExpectedFile({});
    }
    // This is the latest transfer, so a test with two downloads running picks from
    // world.http.transfers by index instead.
    VirtualHttpClient::State& transfer() { return world.http.last(); }
    std::string progressText(size_t i) { return tile(i).lblProgreso->text; }
};

TEST_F(VideoItemTest, ADownloadShowsItsPercentageThenStoresTheVideoAndPlaysItWithoutNetwork) {
    tapDownload(0);
    EXPECT_EQ(world.log.count("Descargando video: video1_1.mp4"), 1);
    ASSERT_EQ(world.http.transfers.size(), 1u);
    EXPECT_EQ(transfer().url, screen->catalogue().arrayVideoURLsForDownloadLevel1[0]);
    EXPECT_TRUE(shown(tile(0).containerProgreso));
    EXPECT_FALSE(shown(tile(0).btnPlay));
    EXPECT_TRUE(tile(0).isDownloading());
    // 0.426 is 42.6 %, which the label rounds to 43% rather than cutting it to 42%.
    VirtualHttpClient::deliver(transfer(), "first half,", 0.426f);
    world.frames(1);
    EXPECT_EQ(progressText(0), "43%");
    VirtualHttpClient::deliver(transfer(), " second half", 1.0f);
    VirtualHttpClient::finish(transfer());
    world.frames(1);
    EXPECT_EQ(world.log.count("Se ha terminado de descargar el fichero: video1_1.mp4"), 1);
    EXPECT_EQ(world.read("video1_1.mp4"), "first half, second half");
    EXPECT_FALSE(shown(tile(0).containerProgreso));
    EXPECT_FALSE(shown(tile(0).containerDescargar));
    EXPECT_TRUE(shown(tile(0).btnPlay));
    EXPECT_TRUE(tile(0).isThisVideoDownloaded());
    // The tile has dropped its subscription by the time the download is stored; one left behind
    // would still be counted here.
    EXPECT_EQ(Downloader::subscriberCount(), 0u);
    EXPECT_FALSE(modalShown());

    world.http.online = false;  // a stored video needs no network
    tapPlay(0);
    ASSERT_EQ(world.movies.played.size(), 1u);
    EXPECT_EQ(world.movies.played[0], "file://" + world.path("video1_1.mp4"));
    EXPECT_EQ(world.log.count("Reproduce video en local: file://" + world.path("video1_1.mp4")), 1);
}

TEST_F(VideoItemTest, TheProgressReadsZeroAsSoonAsTheDownloadStarts) {
    // No byte is delivered in this test, so the 0% comes from the start of the download itself.
    tapDownload(1);
    world.frames(1);
    EXPECT_EQ(progressText(1), "0%");
    EXPECT_TRUE(shown(tile(1).containerProgreso));
}

TEST_F(VideoItemTest, AFailedDownloadTellsTheChildAndLeavesNoFile) {
    struct Case {
        const char* how;
        const char* message;
    };
    // The first case ends the transfer with an error text, which the child does not see; the
    // second sends nothing for 61 frames of one second, until the download gives up by itself.
    for (const Case& c : {Case{"error", "Descarga fallida"}, Case{"stall", "Se ha perdido la conexión"}}) {
        SCOPED_TRACE(c.how);
        tapDownload(2);
        if (std::string(c.how) == "error") VirtualHttpClient::finish(transfer(), "HTTP status 404");
        else world.frames(61, 1.0);
        world.frames(1);
        EXPECT_TRUE(modalShown());
        EXPECT_EQ(modalText(), c.message);
        EXPECT_EQ(world.log.count(std::string("ATENCION!!! Se ha producido un error en la descarga. Mensaje: ") + c.message), 1);
        EXPECT_FALSE(shown(tile(2).containerProgreso));
        EXPECT_TRUE(shown(tile(2).btnPlay));
        EXPECT_TRUE(shown(tile(2).containerDescargar));
        EXPECT_FALSE(tile(2).isThisVideoDownloaded());
        // The listing covers the whole folder, so a leftover part file would fail this too.
        EXPECT_TRUE(world.listing().empty());
        // The box is tapped away and the log emptied so that the second case starts from the same
        // state on the same tile.
        world.tap(world.find("Modal"));
        world.seconds(0.3);
        EXPECT_FALSE(modalShown());
        world.log.lines.clear();
    }
}

TEST_F(VideoItemTest, WithoutInternetNeitherADownloadNorAStreamStarts) {
    world.http.online = false;
    tapDownload(0);
    // The connectivity check answers during these frames; the message cannot be expected straight
    // after the tap.
    world.frames(2);
    EXPECT_EQ(modalText(), "Sin conexión a Internet");
    EXPECT_EQ(world.log.count("Sin internet!!!"), 1);
    EXPECT_TRUE(world.http.transfers.empty());
    world.tap(world.find("Modal"));
    world.seconds(0.3);
    tapPlay(0);
    world.frames(2);
    EXPECT_TRUE(modalShown());
    EXPECT_TRUE(world.movies.played.empty());
    EXPECT_TRUE(shown(tile(0).btnPlay));
}

TEST_F(VideoItemTest, AVideoNotStoredIsStreamedAfterTheConnectivityCheck) {
    tapPlay(3);
    // Streaming waits for the connectivity check, so the film is requested during these frames and
    // not at the tap.
    world.frames(2);
    const std::string& url = screen->catalogue().arrayVideoURLsForStreamingLevel1[3];
    ASSERT_EQ(world.movies.played, std::vector<std::string>{url});
    EXPECT_EQ(world.log.count("Reproduce video desde URL: " + url), 1);
    EXPECT_EQ(world.log.count("Conectando con Google..."), 1);
}

TEST_F(VideoItemTest, DeleteModeDuringADownloadGreysTheTileThenItsSuccessOffersDelete) {
    tapDownload(0);
    toggleDeleteMode();
    EXPECT_TRUE(shown(tile(0).layerDeactivated));
    EXPECT_TRUE(shown(tile(0).containerProgreso));
    EXPECT_FALSE(shown(tile(0).btnPlay));
    // The transfer ends without a body. That still counts as success because the fixture cleared
    // the size and digest expected for this tile.
    VirtualHttpClient::finish(transfer());
    world.frames(1);
    EXPECT_FALSE(shown(tile(0).layerDeactivated));
    EXPECT_TRUE(shown(tile(0).btnBorrar));
    // Once stored, the tile has something to delete, so the grey layer goes and the tile becomes
    // active although delete mode is still on.
    EXPECT_TRUE(tile(0).isActivated());

    // Delete mode stays on after the deletion, so the tile is greyed again, now showing play and
    // download as a video that is not stored.
    tapDelete(0);
    EXPECT_EQ(world.log.count("Borrando video: video1_1.mp4"), 1);
    EXPECT_TRUE(world.listing().empty());
    EXPECT_FALSE(shown(tile(0).btnBorrar));
    EXPECT_TRUE(shown(tile(0).layerDeactivated));
    EXPECT_TRUE(shown(tile(0).btnPlay));
    EXPECT_TRUE(shown(tile(0).containerDescargar));
    EXPECT_FALSE(tile(0).isReadyToPlay());
    // Greyed out: play and download ignore taps.
    tapPlay(0);
    tapDownload(0);
    world.frames(2);
    EXPECT_TRUE(world.movies.played.empty());
    // The one transfer is the finished download from the start of the test, which stays in the
    // list; a second would mean the greyed button had reacted.
    EXPECT_EQ(world.http.transfers.size(), 1u);
}

TEST_F(VideoItemTest, AFailedDeleteLeavesTheTileAsItWas) {
    world.write("video1_5.mp4", "v");
    // The fixture opened the screen before the file existed, so the level is opened again for the
    // tiles to find it.
    open(1);
    toggleDeleteMode();
    std::filesystem::remove(world.path("video1_5.mp4"));  // gone behind the app's back
    // Tiles count from 0, so tile 4 is video1_5.
    tapDelete(4);
    EXPECT_EQ(world.log.count("ERROR!!! No se ha podido borrar el fichero: video1_5.mp4"), 1);
    EXPECT_TRUE(shown(tile(4).btnBorrar));
    EXPECT_TRUE(tile(4).isThisVideoDownloaded());
}

TEST_F(VideoItemTest, ADeleteThatTheFolderRefusesTellsTheChild) {
    world.write("video1_5.mp4", "v");
    open(1);
    toggleDeleteMode();
    // The file is still there this time and the folder refuses to remove it. The tile again keeps
    // its delete button, and the child gets a message as well.
    world.disk->refuseDeletes = true;
    tapDelete(4);
    EXPECT_EQ(world.log.count("ERROR!!! No se ha podido borrar el fichero: video1_5.mp4"), 1);
    EXPECT_TRUE(modalShown());
    EXPECT_EQ(modalText(), "No se ha podido borrar el vídeo.");
    EXPECT_TRUE(world.has("video1_5.mp4"));
    EXPECT_TRUE(shown(tile(4).btnBorrar));
    EXPECT_TRUE(tile(4).isThisVideoDownloaded());
}

TEST_F(VideoItemTest, AResumedDownloadShowsThePercentageOfThePartAlreadyThere) {
    world.write("video1_1.mp4.part", std::string(300, 'v'));
    // The record beside the part file has the server's tag on its first line and the full size on
    // its second. The tag, quotes included, goes out as the If-Range value.
    world.write("video1_1.mp4.part.meta", "\"e1\"\n1000\n");
    tapDownload(0);
    ASSERT_EQ(world.http.transfers.size(), 1u);
    EXPECT_EQ(transfer().options.resumeFrom, 300u);
    EXPECT_EQ(transfer().options.ifRange, "\"e1\"");
    world.frames(1);
    // 300 stored bytes of 1000 make 30%, shown before the new transfer has delivered anything.
    EXPECT_EQ(progressText(0), "30%");
    EXPECT_EQ(world.log.count("Se reanuda la descarga de video1_1.mp4 desde el byte 300."), 1);
}

TEST_F(VideoItemTest, ARecordForAnotherFileLeavesTheTileAndItsSubscriptionAlone) {
    tapDownload(0);
    tapDownload(1);
    ASSERT_EQ(world.http.transfers.size(), 2u);
    EXPECT_EQ(Downloader::subscriberCount(), 2u);
    // Both tiles are subscribed, and this ends the second tile's transfer. Tile 0 has to ignore a
    // result for a file that is not its own and keep its subscription, which leaves one of the
    // two.
    VirtualHttpClient::finish(*world.http.transfers[1]);
    world.frames(1);
    EXPECT_TRUE(tile(0).isDownloading());
    EXPECT_FALSE(tile(1).isDownloading());
    EXPECT_EQ(Downloader::subscriberCount(), 1u);
    EXPECT_TRUE(world.has("video1_2.mp4"));
    EXPECT_FALSE(world.has("video1_1.mp4"));
}

TEST_F(VideoItemTest, QuickSecondTapsStartOneDownload) {
    // The taps are made directly because tapDownload waits 0.25 s after its tap, too long for the
    // 0.12 s gap wanted here.
    world.tap(tile(0).containerDescargar);
    world.seconds(0.12);
    world.tap(tile(0).containerDescargar);
    world.seconds(0.4);
    EXPECT_EQ(world.http.transfers.size(), 1u);
    EXPECT_EQ(Downloader::subscriberCount(), 1u);
}

TEST_F(VideoItemTest, LeavingTheScreenDuringADownloadStopsItAndKeepsThePartFile) {
    tapDownload(0);
    VirtualHttpClient::deliver(transfer(), "some bytes", 0.2f);
    world.frames(1);
    EXPECT_TRUE(world.has("video1_1.mp4.part"));
    // The reference keeps hold of this download across the scene change, so the abort is checked
    // on the same transfer.
    auto& t = transfer();
    world.tap(world.find("Frame/TopBar/Back"));
    world.seconds(1.2);
    EXPECT_EQ(world.engine->sceneName(), "Menu");
    EXPECT_TRUE(t.aborted);
    // The exact list also shows that neither a finished video nor a record file was left beside
    // the part.
    EXPECT_EQ(world.listing(), std::vector<std::string>{"video1_1.mp4.part"});
    EXPECT_EQ(Downloader::subscriberCount(), 0u);
}

}  // namespace
}  // namespace cz::test
