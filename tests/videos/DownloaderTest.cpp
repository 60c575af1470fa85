// Downloads and the connectivity check: the real libcurl client against HTTPS servers on the
// loopback that fail on purpose, and the hand-driven client where the frame steps matter.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/CurlHttpClient.h"
#include "support/LoopbackServer.h"
#include "videos/Downloader.h"
#include "videos/VideosWorld.h"

namespace cz::test {
namespace {

// Runs downloads and connectivity checks as sequences on an owner component and judges them by the
// records subscribers receive, the files left in the folder and the log. With the libcurl client,
// tests advance frames until a record or an answer comes, and let wall time pass so that the
// transfer can move on. With the hand-driven client, the test itself delivers bytes and ends the
// transfer, so the effect of a single frame can be checked. Two clocks are therefore in play: time
// limits of the downloader count frame time, while the tests' own patience counts wall time.
// Subscribing comes before the download starts, because a record can be raised inside
// startSequence.
std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Keeps the records an owner is told of, in the order they arrive. The callback captures `this`,
// so the object has to stay where it is for as long as the subscription lasts.
struct Records {
    std::vector<DownloadedItemInfo> got;
    void listen(Owner* owner) {
        Downloader::subscribe(owner, [this](const DownloadedItemInfo& info) { got.push_back(info); });
    }
};

// Frames of `dt` until `done` holds, pacing the wall clock a little so the transfer thread runs.
bool runUntil(TestWorld& world, const std::function<bool()>& done, double dt = TestWorld::kDt, double wallSeconds = 20,
              int pauseMs = 2) {
    // The limit is in wall time and independent of `dt`: it ends the wait for a transfer that
    // never finishes, however much frame time has gone by.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The condition is tested before the first frame as well, so one that already holds costs no
    // frame time.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        world.frames(1, dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return true;
}

// Member order matters: `world` is given the address of `curl`, so `curl` is declared first and
// destroyed later, and the servers outlive both.
struct DownloaderTest : ::testing::Test {
    DownloaderTest() {
        addFaultRoutes(server, &plain);
        addFaultRoutes(plain);
        plain.start();
        server.start();
        owner = world.host();
        records.listen(owner);
    }
    // The body runs before the members are destroyed, so the subscription ends while `records`,
    // which its callback writes to, still exists.
    ~DownloaderTest() override { Downloader::unsubscribe(owner); }
    // Starts the download and returns without waiting for it. `progress` is kept as a raw pointer
    // in the callback, so the vector has to live until the sequence ends; null means the reports
    // are ignored.
    void download(const std::string& url, const std::string& file, std::vector<float>* progress = nullptr) {
        owner->startSequence(Downloader::downloadFromUrl(url, world.files->folder(), file, [progress](float p) {
            if (progress) progress->push_back(p);
        }));
    }
    // Counts the records in the whole vector, not just new ones: a second download in the same
    // test waits for 2, unless the vector was cleared in between. False means that the 20 seconds
    // of wall time ran out.
    bool finishes(size_t count = 1) {
        return runUntil(world, [&] { return records.got.size() >= count; });
    }

    LoopbackServer plain{false};
    LoopbackServer server{true};
    CurlHttpClient curl{testCertificates().caFile};
    VideosWorld world{&curl};
    Owner* owner = nullptr;
    Records records;
};

TEST_F(DownloaderTest, EachOutcomeTellsTheChildAndStoresOnlyAWholeVideo) {
    struct Case {
        const char* path;
        bool error;
        size_t stored;  // bytes of the stored file; 0: none
        size_t kept;    // bytes of the part kept for the next try; 0: none
    };
    // Of the failures, only the cut transfer leaves a part: what came before the cut is the true
    // start of the video, whereas an error page or a wrong answer is nothing to continue from.
    const Case cases[] = {
        {"/ok/300000", false, 300000, 0},
        {"/redirect-https", false, 5000, 0},
        {"/404", true, 0, 0},
        {"/500", true, 0, 0},
        {"/cut", true, 0, 100000},
        {"/redirect-http", true, 0, 0},
        {"/nothing-here", true, 0, 0},
        {"/portal", true, 0, 0},
        {"/long", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this, finishes() would be satisfied at once by the record of the case before.
        records.got.clear();
        world.log.lines.clear();
        std::vector<float> progress;
        download(server.url(c.path), "video1_1.mp4", &progress);
        ASSERT_TRUE(finishes());
        // finishes() accepts one record or more; this asks for exactly one per download.
        ASSERT_EQ(records.got.size(), 1u);
        EXPECT_EQ(records.got[0].error, c.error);
        EXPECT_EQ(records.got[0].errorInfo, "Descarga fallida");  // the same text for both outcomes
        EXPECT_EQ(records.got[0].fileName, "video1_1.mp4");
        EXPECT_EQ((world.log.count("Descarga fallida.") > 0), c.error);
        // A file that is not there reads as empty, so a kept size of 0 covers the cases without a
        // part.
        EXPECT_EQ(world.read("video1_1.mp4.part").size(), c.kept);
        if (c.stored) {
            EXPECT_EQ(world.read("video1_1.mp4"), text(patternBytes(c.stored)));
            ASSERT_FALSE(progress.empty());
            EXPECT_FLOAT_EQ(progress.back(), 100.f);
        } else {
            EXPECT_FALSE(world.has("video1_1.mp4"));
        }
        // Every case uses the same file name, so what this one stored or kept is removed before
        // the next begins.
        std::filesystem::remove(world.path("video1_1.mp4"));
        std::filesystem::remove(world.path("video1_1.mp4.part"));
    }
}

// The stored video changes only when a whole new one is ready. The second try brings 1234 bytes,
// far fewer than the 100000 that the cut one can leave in its part, so the comparison would also
// show any old bytes mixed into the new file.
TEST_F(DownloaderTest, AFailedDownloadLeavesTheStoredFileAndASuccessfulOneReplacesIt) {
    world.write("video2_3.mp4", "the video stored before");
    download(server.url("/cut"), "video2_3.mp4");
    ASSERT_TRUE(finishes());
    EXPECT_TRUE(records.got[0].error);
    EXPECT_EQ(world.read("video2_3.mp4"), "the video stored before");
    download(server.url("/ok/1234"), "video2_3.mp4");
    // The first record is still in the vector, so the second download is over when there are 2.
    ASSERT_TRUE(finishes(2));
    EXPECT_FALSE(records.got[1].error);
    EXPECT_EQ(world.read("video2_3.mp4"), text(patternBytes(1234)));
    // The part has gone too, once the download succeeded.
    EXPECT_EQ(world.listing(), std::vector<std::string>{"video2_3.mp4"});
}

TEST_F(DownloaderTest, AServerWithAnUntrustedCertificateIsAFailedDownload) {
    // This client is given a different CA file from the one the fixture uses, so it cannot verify
    // the server's certificate. It is declared before the world that holds its address.
    CurlHttpClient strict{testCertificates().otherCaFile};
    world.engine.reset();  // one engine at a time
    VideosWorld other{&strict};
    Owner* o = other.host();
    Records r;
    r.listen(o);
    o->startSequence(Downloader::downloadFromUrl(server.url("/ok/1000"), other.files->folder(), "video3_1.mp4", [](float) {}));
    ASSERT_TRUE(runUntil(other, [&] { return !r.got.empty(); }));
    EXPECT_TRUE(r.got[0].error);
    // The connection fails before any body arrives, so not even a part is left.
    EXPECT_TRUE(other.listing().empty());
    Downloader::unsubscribe(o);
}

TEST_F(DownloaderTest, AStallOfMoreThanSixtySecondsOfFrameTimeIsALostConnection) {
    download(server.url("/stall"), "video1_4.mp4");
    // The first 1000 bytes arrive, then nothing: frames of one second count the stall.
    ASSERT_TRUE(runUntil(
        world, [&] { return world.has("video1_4.mp4.part"); }, 0.001));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the first bytes arrive (held in the writer's buffer)
    // One short frame lets the sequence notice the bytes that came during the pause, before the
    // long frames start counting.
    world.frames(1, 0.001);
    ASSERT_TRUE(runUntil(
        world, [&] { return !records.got.empty(); }, 1.0));
    EXPECT_TRUE(records.got[0].error);
    EXPECT_EQ(records.got[0].errorInfo, "Se ha perdido la conexión");
    // The buffered bytes reach the file when the transfer is given up, so the part holds all 1000
    // of them.
    EXPECT_EQ(world.read("video1_4.mp4.part"), text(patternBytes(1000))) << "kept for the next try";
    EXPECT_FALSE(world.has("video1_4.mp4"));
    // More than a minute on the engine's clock, though at about 2 ms of pause per frame it takes
    // only a fraction of a second of wall time.
    EXPECT_GE(world.engine->clock().time(), 60.0);
}

// 40 chunks at 30 ms take about 1.2 s of wall time. With a pause of 5 ms per frame, that is up to
// some 240 frames, or 240 s of frame time, while each gap between chunks is only about 6 frames,
// or 6 s, far below the limit of 60.
TEST_F(DownloaderTest, ASlowTransferThatKeepsRisingNeverTimesOut) {
    std::vector<float> progress;
    download(server.url("/slow/40"), "video1_5.mp4", &progress);
    // A second of frame time per frame, 5 ms apart: a chunk every 30 ms of wall time is a rise
    // every few frames, and the whole body takes well over 60 s of frame time.
    ASSERT_TRUE(runUntil(
        world, [&] { return !records.got.empty(); }, 1.0, 20, 5));
    EXPECT_FALSE(records.got[0].error);
    EXPECT_GT(world.engine->clock().time(), 60.0);
    EXPECT_EQ(world.read("video1_5.mp4").size(), 40u * 4096u);
    // Equal neighbours are allowed, since several frames can pass between two chunks; a fall is
    // not.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

// Two sequences run side by side on one owner. The bodies differ in length, so a chunk written to
// the wrong file would show.
TEST_F(DownloaderTest, TwoDownloadsAtOnceEachStoreTheirFileAndEverySubscriberHearsBoth) {
    download(server.url("/ok/200000"), "video1_1.mp4");
    download(server.url("/ok/100000"), "video1_2.mp4");
    ASSERT_TRUE(finishes(2));
    std::vector<std::string> names{records.got[0].fileName, records.got[1].fileName};
    // Either transfer may end first, so the names are compared without regard to order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"video1_1.mp4", "video1_2.mp4"}));
    EXPECT_EQ(world.read("video1_1.mp4"), text(patternBytes(200000)));
    EXPECT_EQ(world.read("video1_2.mp4"), text(patternBytes(100000)));
}

TEST_F(DownloaderTest, EndingTheOwnerDuringADownloadKeepsThePartFileAndRaisesNothing) {
    download(server.url("/stall"), "video1_6.mp4");
    ASSERT_TRUE(runUntil(
        world, [&] { return world.has("video1_6.mp4.part"); }, 0.001));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the first bytes arrive (held in the writer's buffer)
    world.frames(1, 0.001);
    // Destroying the object ends its sequence in the middle of the transfer: the bytes received
    // are written out to the part, but no record is raised, as the last check shows.
    owner->gameObject()->destroy();
    world.frames(2);
    EXPECT_EQ(world.listing(), std::vector<std::string>{"video1_6.mp4.part"});
    EXPECT_EQ(world.read("video1_6.mp4.part"), text(patternBytes(1000)));
    EXPECT_TRUE(records.got.empty());
}

TEST_F(DownloaderTest, AFolderThatCannotBeWrittenOrADeviceThatFillsStoresNothing) {
    // Has to outlive `cases`, which keep only the pointer from c_str().
    const std::string noSpace = "No hay espacio suficiente en el dispositivo para este vídeo.";
    struct Case {
        const char* how;
        bool readOnly;
        std::optional<uint64_t> free;
        const char* message;
    };
    // The last case is one byte short: a body of 300000 bytes needs kSpareBytes + 300000 free, and
    // the store reports kSpareBytes + 299999.
    const Case cases[] = {
        {"read-only folder", true, std::nullopt, "Descarga fallida"},
        {"the disk fills halfway", false, std::nullopt, noSpace.c_str()},
        {"free space minus 50 MiB below the length", false, Downloader::kSpareBytes + 299999, noSpace.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The process id in the name keeps test programs that run at the same time out of each
        // other's folder.
        const auto dir = std::filesystem::temp_directory_path() / ("cantaluz-failing-" + std::to_string(::getpid()));
        FailingStore store(dir.string(), c.readOnly);
        store.free = c.free;
        world.engine.reset();  // one engine at a time
        // An earlier video is put in place in every case, the read-only one included, so that each
        // also shows that a failed download leaves it untouched.
        store.writeAll(store.join("video1_9.mp4"), Bytes{'o', 'l', 'd'});
        VideosWorld other{&curl, &store};
        Owner* o = other.host();
        Records r;
        r.listen(o);
        o->startSequence(Downloader::downloadFromUrl(server.url("/ok/300000"), store.folder(), "video1_9.mp4", [](float) {}));
        ASSERT_TRUE(runUntil(other, [&] { return !r.got.empty(); }));
        EXPECT_TRUE(r.got[0].error);
        EXPECT_EQ(r.got[0].errorInfo, c.message);
        EXPECT_EQ(store.list(), std::vector<std::string>{"video1_9.mp4"}) << "no part, whole or not";
        EXPECT_EQ(text(*FolderAssetSource(dir.string()).read("video1_9.mp4")), "old");
        // The callback refers to the local `r`, so the subscription ends before `r` goes out of
        // scope.
        Downloader::unsubscribe(o);
        std::filesystem::remove_all(dir);
    }
}

TEST_F(DownloaderTest, TheConnectivityCheckCountsOnlyA200Or204FromTheAddressItself) {
    // Any status the test asks for, as /status/N.
    RawHttpServer statuses([](const RawHttpServer::Request& r) {
        RawHttpServer::Reply reply;
        // The last piece of the path is the status to answer with: /status/204 gives 204.
        const std::string code = r.path.substr(r.path.rfind('/') + 1);
        reply.head = "HTTP/1.1 " + code + " Whatever\r\nContent-Length: 0\r\n";
        // The redirect leads to /status/200, which does answer 200, so a check that followed
        // redirects would wrongly report a connection here.
        if (code == "302") reply.head += "Location: " + r.path.substr(0, r.path.rfind('/')) + "/200\r\n";
        return reply;
    });
    struct Case {
        std::string url;
        bool reached;
    };
    // Other success codes, such as 203 and 206, count as no connection, and so does an address
    // where the connection itself fails.
    const Case cases[] = {
        {server.url("/ok/10"), true},
        {statuses.url("/status/204"), true},
        {statuses.url("/status/200"), true},
        {server.url("/redirect-https"), false},  // a portal's answer is a redirect, even to a page that is there
        {statuses.url("/status/302"), false},
        {statuses.url("/status/203"), false},
        {statuses.url("/status/206"), false},
        {server.url("/404"), false},
        {plain.url("/redirect-http"), false},
        {"https://127.0.0.1:1/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The address is taken from the shared settings, so it is set before the sequence starts.
        Settings::current().connectivityUrl = c.url;
        // Empty until the callback runs, which keeps "no answer yet" apart from an answer of
        // false.
        std::optional<bool> answer;
        owner->startSequence(Downloader::checkInternetConnection([&](bool ok) { answer = ok; }));
        ASSERT_TRUE(runUntil(world, [&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.reached);
        EXPECT_TRUE((world.log.count("Conectando con Google...") > 0));
    }
}

TEST_F(DownloaderTest, AConnectivityCheckThatGetsNoAnswerSaysFalseAfterTenSeconds) {
    Settings::current().connectivityUrl = server.url("/stall");
    std::optional<bool> answer;
    owner->startSequence(Downloader::checkInternetConnection([&](bool ok) { answer = ok; }));
    // Nine seconds of frame time are still within the limit of ten, so no answer may have come
    // yet, not even false.
    world.frames(9, 1.0);
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(runUntil(
        world, [&] { return answer.has_value(); }, 1.0));
    EXPECT_FALSE(*answer);
    // The limit runs on frame time; 13 leaves a few one-second frames of slack after the tenth.
    EXPECT_LE(world.engine->clock().time(), 13.0);
}

// ---- Frame steps, with the hand-driven client ----

struct DownloaderStepsTest : ::testing::Test {
    // With no client passed in, the world uses its own hand-driven one, reached as world.http.
    // Nothing arrives unless the test delivers it, so plain frame counts replace runUntil here.
    DownloaderStepsTest() {
        owner = world.host();
        records.listen(owner);
    }
    ~DownloaderStepsTest() override { Downloader::unsubscribe(owner); }
    void download(const std::string& file = "video1_1.mp4") {
        owner->startSequence(Downloader::downloadFromUrl("https://videos.test/v.mp4", world.files->folder(), file,
                                                         [this](float p) { progress.push_back(p); }));
    }
    VideosWorld world;
    Owner* owner = nullptr;
    Records records;
    std::vector<float> progress;
};

// The first step runs inside startSequence and reports nothing; the next frame reports 0. After
// that, each share given to deliver comes out as a percentage: 0.5 becomes 50.
TEST_F(DownloaderStepsTest, ProgressComesFromTheSecondStepAndTheLastReportPrecedesTheRecord) {
    download();
    EXPECT_TRUE(progress.empty());
    world.frames(1);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_FLOAT_EQ(progress[0], 0.f);
    VirtualHttpClient::deliver(world.http.last(), "abc", 0.5f);
    world.frames(1);
    EXPECT_FLOAT_EQ(progress.back(), 50.f);
    VirtualHttpClient::deliver(world.http.last(), "def", 1.0f);
    // The last bytes and the end arrive between the same two frames, so a single frame reports
    // 100, stores the file and raises the record.
    VirtualHttpClient::finish(world.http.last());
    world.frames(1);
    EXPECT_FLOAT_EQ(progress.back(), 100.f);
    ASSERT_EQ(records.got.size(), 1u);
    EXPECT_FALSE(records.got[0].error);
    EXPECT_EQ(world.read("video1_1.mp4"), "abcdef");
}

TEST_F(DownloaderStepsTest, ATransferAlreadyDoneEndsInTheFirstStepWithoutProgress) {
    // No HTTP client at all: the transfer cannot start, so it is over before the first test.
    world.engine.reset();  // one engine at a time
    VideosWorld offline;
    // The world comes with an engine that has an HTTP client. That engine is released before the
    // next one is built, because two may not exist together.
    offline.engine.reset();
    // The device list names no HTTP client, which is what makes the transfer impossible. A new
    // engine has no scene, so one is added and loaded again below.
    offline.engine = std::make_unique<Engine>(EngineDevices{.assets = &offline.assets,
                                                            .renderer = &offline.renderer,
                                                            .audio = &offline.sounds,
                                                            .browser = &offline.browser,
                                                            .files = offline.files});
    offline.addScene("Host", R"({"objects": [{"name": "Host"}]})");
    offline.load("Host");
    Owner* o = offline.find("Host")->addComponent<Owner>();
    Records r;
    r.listen(o);
    bool reported = false;
    o->startSequence(Downloader::downloadFromUrl("https://videos.test/v.mp4", offline.files->folder(), "v.mp4",
                                                 [&](float) { reported = true; }));
    // No frame has run since startSequence, so the record was raised in the very first step.
    ASSERT_EQ(r.got.size(), 1u);
    EXPECT_TRUE(r.got[0].error);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(offline.listing().empty());
    Downloader::unsubscribe(o);
}

// The limit is exclusive: a count of 60.0 goes on, and the next second ends it. Whole seconds add
// up exactly in floating point, so the boundary itself can be tested.
TEST_F(DownloaderStepsTest, SixtySecondsWithoutARiseIsNotYetAStallButMoreIs) {
    download();
    world.frames(1, 1.0);  // the first reading (0) counts as a rise: the count restarts
    world.frames(59, 1.0);
    EXPECT_TRUE(records.got.empty()) << "exactly 60.0 s";
    world.frames(1, 1.0);
    ASSERT_EQ(records.got.size(), 1u);
    EXPECT_EQ(records.got[0].errorInfo, "Se ha perdido la conexión");
    // The transfer is also called off, not just forgotten, and with no byte received no part
    // remains.
    EXPECT_TRUE(world.http.last().aborted);
    EXPECT_TRUE(world.listing().empty());
}

// Five waits of 50 s make 250 s in all, yet no single gap passes 60. The share has only reached
// 0.5 when the transfer ends: success comes from finish, not from the percentage.
TEST_F(DownloaderStepsTest, ARiseRestartsTheStallCount) {
    download();
    for (int i = 1; i <= 5; ++i) {
        world.frames(50, 1.0);
        VirtualHttpClient::deliver(world.http.last(), "x", 0.1f * float(i));
    }
    world.frames(1, 1.0);
    EXPECT_TRUE(records.got.empty());
    VirtualHttpClient::finish(world.http.last());
    world.frames(1);
    ASSERT_EQ(records.got.size(), 1u);
    EXPECT_FALSE(records.got[0].error);
}

TEST_F(DownloaderStepsTest, APartStartedOverRisesAgainFromNothingWithoutCountingAsAStall) {
    world.write("video1_1.mp4.part", std::string(5000, 'o'));
    // The record beside a part has two lines: the validator the server gave, then the length of
    // the whole file.
    world.write("video1_1.mp4.part.meta", "\"old\"\n10000\n");
    download();
    ASSERT_EQ(world.http.last().options.resumeFrom, 5000u);
    // The length is that of the whole file; an answer that continued the part would announce only
    // the remaining 5000.
    world.http.last().head.contentLength = 10000;  // the file changed: all of it again, 200
    // Four rises 50 s apart. Measured against the 5000 bytes of the old part, none of them would
    // be a rise and the count would pass 60 in the second round.
    for (int i = 0; i < 4; ++i) {
        VirtualHttpClient::deliver(world.http.last(), std::string(1000, 'n'), 0.1f * float(i + 1));
        world.frames(50, 1.0);
    }
    EXPECT_TRUE(records.got.empty()) << "4000 bytes are below the 5000 of the old part, yet they rose";
    // 4000 of 10000 bytes: the old part no longer counts towards the percentage.
    EXPECT_FLOAT_EQ(progress.back(), 40.f);
    VirtualHttpClient::deliver(world.http.last(), std::string(6000, 'n'), 1.0f);
    VirtualHttpClient::finish(world.http.last());
    world.frames(1);
    ASSERT_EQ(records.got.size(), 1u);
    EXPECT_FALSE(records.got[0].error);
    EXPECT_TRUE(world.read("video1_1.mp4") == std::string(10000, 'n')) << "the new file whole, nothing of the old part";
}

TEST(DownloaderFiles, AtStartOnlyThePartsOfVideosInTheCatalogueStay) {
    VideosWorld world;
    for (const char* name :
         {"video1_1.mp4", "video1_2.mp4.part", "video1_2.mp4.part.meta", "video9_9.mp4.part", "video9_9.mp4.part.meta",
          "video1_3.mp4.part.meta", "video1_4.mp4.part", "video1_4.mp4.part.meta.part", "notes.txt"})
        world.write(name, "x");
    // Four files go but the result is 1, because only parts are counted: the part of video9_9, its
    // record, the record of video1_3 that has no part, and the unfinished record of video1_4.
    EXPECT_EQ(Downloader::removeUnfinishedDownloads(*world.files,
                                                    {"video1_1.mp4", "video1_2.mp4", "video1_3.mp4", "video1_4.mp4"}),
              1);
    // Finished videos and files of other kinds, such as notes.txt, are left alone.
    EXPECT_EQ(world.listing(), (std::vector<std::string>{"notes.txt", "video1_1.mp4", "video1_2.mp4.part",
                                                         "video1_2.mp4.part.meta", "video1_4.mp4.part"}));
    EXPECT_EQ(world.log.count("Borrada una descarga sin terminar: video9_9.mp4.part"), 1);
    // The app's own catalogue: its videos' parts stay.
    world.write("video3_13.mp4.part", "x");
    world.write("video9_8.mp4.part", "x");
    // Without a list, the names come from the app's own catalogue. Only video9_8 is counted, so
    // the parts that the first call kept belong to videos in that catalogue too.
    EXPECT_EQ(Downloader::removeUnfinishedDownloads(*world.files), 1);
    EXPECT_TRUE(world.has("video3_13.mp4.part"));
    EXPECT_FALSE(world.has("video9_8.mp4.part"));
}

// Both arguments are strings, so swapping them would compile. Downloader::joinPath takes them the
// other way round, folder first.
TEST(DownloaderFiles, ExistsAndDeleteTakeTheFileNameFirstAndTheFolderSecond) {
    VideosWorld world;
    const std::string folder = world.files->folder();
    world.write("video1_3.mp4", "v");
    EXPECT_TRUE(Downloader::checkIfFileExists("video1_3.mp4", folder));
    EXPECT_FALSE(Downloader::checkIfFileExists("video1_4.mp4", folder));
    EXPECT_FALSE(Downloader::checkIfFileExists("video1_3.mp4", folder + "/nowhere"));
    EXPECT_TRUE(Downloader::deleteFile("video1_3.mp4", folder));
    // The file is already gone, and deleting nothing returns false.
    EXPECT_FALSE(Downloader::deleteFile("video1_3.mp4", folder));
    EXPECT_TRUE(world.listing().empty());
}

TEST(DownloaderFiles, NamesThatAreNotPlainLeadNowhere) {
    VideosWorld world;
    const std::string folder = world.files->folder();
    // A file beside the data folder that a name could reach.
    const std::filesystem::path outside = world.dir.parent_path() / ("escaped-" + std::to_string(::getpid()) + ".mp4");
    std::ofstream(outside) << "not the app's";
    const std::string escape = "../" + outside.filename().string();
    Owner* owner = world.host();
    std::vector<DownloadedItemInfo> got;
    Downloader::subscribe(owner, [&](const DownloadedItemInfo& info) { got.push_back(info); });
    // The last name contains a null character; its length of 7 is given because a plain C string
    // would end after the "a".
    for (const std::string& name : {escape, std::string("a/b.mp4"), std::string("a\\b.mp4"), std::string(".."), std::string("."),
                                    std::string(), std::string("a\0b.mp4", 7)}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(world.files->join(name), "");
        // An empty path is the sign of a refused name, and the checks that follow show that the
        // file functions treat it as no file at all.
        EXPECT_EQ(Downloader::joinPath(folder, name), "");
        EXPECT_FALSE(Downloader::checkIfFileExists(name, folder));
        EXPECT_FALSE(Downloader::deleteFile(name, folder));
        owner->startSequence(Downloader::downloadFromUrl("https://videos.test/v.mp4", folder, name, [](float) {}));
        ASSERT_FALSE(got.empty());
        EXPECT_TRUE(got.back().error);
    }
    // The names were refused before any request was made.
    EXPECT_TRUE(world.http.transfers.empty());
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(world.listing().empty());
    EXPECT_EQ(world.files->join("video1_1.mp4"), folder + "/video1_1.mp4");
    Downloader::unsubscribe(owner);
    std::filesystem::remove(outside);
}

}  // namespace
}  // namespace cz::test
