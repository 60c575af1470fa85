// Downloads that resume and verify: the real libcurl client against a loopback server that
// answers ranges and validators honestly or lies about them, cuts its bodies, and sends pages
// instead of videos; and the catalogue's size and SHA-256 of each file.

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/CurlHttpClient.h"
#include "support/LoopbackServer.h"
#include "videos/Downloader.h"
#include "videos/Sha256.h"
#include "videos/VideosWorld.h"

namespace cz::test {
namespace {

// Downloads one video of fixed content again and again and checks which range was asked for, how
// many bytes the server sent and what remains in the folder. A test sets how the server answers,
// runs a download to its end and looks at the newest record; a part written by hand beforehand
// takes the place of an earlier try. The folder, the list of requests and the count of bytes sent
// carry over from one download to the next within a test, which is what makes resuming visible.
// The digest class, which the catalogue checks depend on, is tested by itself at the end.
constexpr size_t kSize = 200000;

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

std::string sha256(const Bytes& b) {
    Sha256 h;
    h.update(b.data(), b.size());
    return h.hex();
}

// The server's handler reads `how` at each request, so a test changes the server's behaviour by
// assigning to it between downloads. `file` and `how` are declared before `server`, and `curl`
// before `world`, because the later member uses the earlier one.
struct ResumeTest : ::testing::Test {
    ResumeTest() {
        owner = world.host();
        Downloader::subscribe(owner, [this](const DownloadedItemInfo& info) { got.push_back(info); });
    }
    ~ResumeTest() override { Downloader::unsubscribe(owner); }

    /// What an earlier try left: `bytes` of a part and, when `validator` is given, its record.
    void leavePart(const std::string& bytes, const std::string& validator, uint64_t total = kSize) {
        world.write("video1_1.mp4.part", bytes);
        // With an empty validator no record is written, but one already there is not removed, so a
        // case "without its record" needs a folder that starts without one. A `total` of 0 records
        // a length that was never announced.
        if (!validator.empty()) world.write("video1_1.mp4.part.meta", validator + "\n" + std::to_string(total) + "\n");
    }
    /// Downloads video1_1.mp4 to its end; false when it never ended.
    bool download(Downloader::Expected expected = {}) {
        // Waits for one record more than there were, so it can be called several times in a test.
        // True only means that the download ended; whether it succeeded is in got.back().error.
        const size_t before = got.size();
        progress.clear();
        owner->startSequence(Downloader::downloadFromUrl(
            server.url("/video.mp4"), world.files->folder(), "video1_1.mp4", [this](float p) { progress.push_back(p); },
            std::move(expected)));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (got.size() == before) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Compares only the beginning of each line, so a message can be matched without its variable
    // end, such as a digest.
    bool logged(const std::string& start) const {
        for (const auto& line : world.log.lines)
            if (line.message.rfind(start, 0) == 0) return true;
        return false;
    }

    const Bytes file = patternBytes(kSize);
    FileServing how;
    RawHttpServer server{[this](const RawHttpServer::Request& r) { return servedFile(r, file, how); }};
    CurlHttpClient curl{testCertificates().caFile};
    VideosWorld world{&curl};
    Owner* owner = nullptr;
    std::vector<DownloadedItemInfo> got;
    std::vector<float> progress;
};

// Each case leaves a part of 100000 bytes, half the file, and checks both sides of the exchange:
// the headers sent and what became of the part.
TEST_F(ResumeTest, APartKeptFromAnEarlierTryIsResumedStartedOverOrDroppedAsTheServerAnswers) {
    // The true first half: where the server sends only the rest, the stored file is right only if
    // these bytes were kept.
    const std::string half = text(Bytes(file.begin(), file.begin() + kSize / 2));
    const std::string garbage(kSize / 2, 'x');  // stored whole only if the part was dropped
    struct Case {
        const char* how;
        FileServing serving;
        std::string part, record;  // record: the validator kept beside the part ("": none)
        std::string range, ifRange;  // the request's headers
        bool error;
        uint64_t sent;  // body bytes the server sent
    };
    FileServing changed, noRange, dated, weak, shifted, shorter;
    changed.etag = "\"v2\"";
    noRange.ignoreRange = true;
    // Without an ETag, the modification date becomes the validator, both in the record and in
    // If-Range.
    dated.etag = "";
    weak.etag = "W/\"v1\"";
    // The partial answer starts 10 bytes before the one asked for; joined to the part, it would
    // give a file with bytes repeated in the middle.
    shifted.rangeStartShift = -10;
    shorter.lengthShift = -5;
    // If-Range makes the range conditional: when the validator still matches, the server sends the
    // rest, otherwise the whole file. Without a record there is nothing to guard the range with,
    // so neither header is sent.
    const Case cases[] = {
        {"the rest, as asked", {}, half, "\"v1\"", "bytes=100000-", "\"v1\"", false, kSize / 2},
        {"the file changed: If-Range fails, the whole file comes", changed, garbage, "\"v1\"", "bytes=100000-", "\"v1\"", false,
         kSize},
        {"a server without ranges sends it whole", noRange, garbage, "\"v1\"", "bytes=100000-", "\"v1\"", false, kSize},
        {"guarded by the date when no ETag came", dated, half, dated.lastModified, "bytes=100000-", dated.lastModified, false,
         kSize / 2},
        {"a part without its record starts over", {}, garbage, "", "", "", false, kSize},
        {"a 206 for other bytes than asked", shifted, half, "\"v1\"", "bytes=100000-", "\"v1\"", true, kSize / 2},
        {"a 206 that announces another length", shorter, half, "\"v1\"", "bytes=100000-", "\"v1\"", true, kSize / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        how = c.serving;
        server.bodyBytesSent = 0;
        world.log.lines.clear();
        leavePart(c.part, c.record);
        // Taken before the download, to show that it makes exactly one request: a bad answer is
        // not retried within the same download.
        const size_t request = server.requests().size();
        ASSERT_TRUE(download());
        ASSERT_EQ(server.requests().size(), request + 1);
        const RawHttpServer::Request asked = server.requests().back();
        EXPECT_EQ(asked.header("range"), c.range);
        EXPECT_EQ(asked.header("if-range"), c.ifRange);
        EXPECT_EQ(got.back().error, c.error);
        // An upper bound, since a client that rejects the answer may close the connection before
        // the whole body is sent.
        EXPECT_LE(server.bodyBytesSent, c.sent);
        if (c.error) {
            // Both the part and its record are removed, so the next try starts from the first
            // byte.
            EXPECT_TRUE(world.listing().empty()) << "a part that cannot be right goes";
            EXPECT_TRUE(logged("Motivo: la respuesta parcial no es el resto pedido")) << world.log.lines.back().message;
        } else {
            EXPECT_EQ(world.read("video1_1.mp4"), text(file));
            EXPECT_EQ(world.listing(), std::vector<std::string>{"video1_1.mp4"});
        }
        // Picks the cases that really continued the part: there was a record, no error, and less
        // than the whole file was sent.
        if (!c.record.empty() && !c.error && c.sent < kSize) {
            EXPECT_TRUE(logged("Se reanuda la descarga de video1_1.mp4 desde el byte 100000."));
            ASSERT_FALSE(progress.empty());
            // Never a share below the part's: on a loaded machine some or all of the rest may
            // already have come when the first frame reports.
            EXPECT_GE(*std::min_element(progress.begin(), progress.end()), 50.f) << "the percentage starts from the part";
        }
        std::filesystem::remove(world.path("video1_1.mp4"));
    }
}

// The part has all 200000 bytes, so the request starts just past the end and the server answers
// 416. That try fails but removes the part and its record, and the second try, with nothing to
// resume, fetches the whole file.
TEST_F(ResumeTest, APartThatIsAlreadyWholeIsFetchedAgainRatherThanAskedForForever) {
    leavePart(text(file), "\"v1\"", 0);  // whole, but its length was never announced
    ASSERT_TRUE(download());
    EXPECT_TRUE(got.back().error);
    EXPECT_EQ(server.requests().back().header("range"), "bytes=200000-");
    EXPECT_TRUE(world.listing().empty()) << "416: nothing left to ask for";
    ASSERT_TRUE(download());
    EXPECT_FALSE(got.back().error);
    EXPECT_EQ(world.read("video1_1.mp4"), text(file));
}

// The expected size and digest describe the whole file, so on a resume the digest has to take in
// the kept bytes as well as the new ones.
TEST_F(ResumeTest, ACutDownloadResumesAndItsDigestCoversTheBytesKeptFromTheFirstTry) {
    const Downloader::Expected expected{kSize, sha256(file)};
    how.cutAt = kSize / 2;
    ASSERT_TRUE(download(expected));
    EXPECT_TRUE(got.back().error);
    EXPECT_EQ(world.read("video1_1.mp4.part").size(), kSize / 2);
    // Validator and full length are kept although only half the body arrived, since both come from
    // the headers.
    EXPECT_EQ(world.read("video1_1.mp4.part.meta"), "\"v1\"\n200000\n");
    EXPECT_FALSE(world.has("video1_1.mp4"));

    // npos means no cut.
    how.cutAt = std::string::npos;
    ASSERT_TRUE(download(expected));
    EXPECT_FALSE(got.back().error);
    EXPECT_EQ(world.read("video1_1.mp4"), text(file));
    EXPECT_EQ(world.listing(), std::vector<std::string>{"video1_1.mp4"});
    // The server's counter was not reset between the tries, so it covers both: 100000 + 100000 of
    // 200000 gives 1.0. Fetching everything again on the second try would give 1.5.
    const double fetched = double(server.bodyBytesSent) / double(kSize);
    std::printf("cut at 50 %% then resumed: %.3f of the file fetched in all\n", fetched);
    EXPECT_LE(fetched, 1.05);

    // A byte of the kept half spoilt on the device: the digest over both halves tells.
    std::filesystem::remove(world.path("video1_1.mp4"));
    how.cutAt = kSize / 2;
    ASSERT_TRUE(download(expected));
    std::string part = world.read("video1_1.mp4.part");
    // One bit flipped inside the kept half. The size stays the same, so only the digest can reveal
    // it.
    part[1234] ^= 1;
    world.write("video1_1.mp4.part", part);
    how.cutAt = std::string::npos;
    ASSERT_TRUE(download(expected));
    EXPECT_TRUE(got.back().error);
    EXPECT_EQ(got.back().errorInfo, "Descarga fallida");
    EXPECT_TRUE(logged("Motivo: el SHA-256 del fichero recibido es "));
    // The part goes as well; resuming from spoilt bytes would fail every time.
    EXPECT_TRUE(world.listing().empty());
}

TEST_F(ResumeTest, ADeviceWithoutRoomForTheRestSaysSo) {
    struct Case {
        const char* how;
        size_t room;                  // bytes the device takes before it is full
        std::optional<uint64_t> free;  // what it says it has free
        bool partKept;
    };
    // The resume needs 100000 more bytes. The first device takes 30000 and fails while writing;
    // the second could take them all, but reports just 1000 beyond the reserve, so nothing is
    // written and the part remains usable.
    const Case cases[] = {
        {"it fills during the resume: the part goes, giving its room back", 30000, std::nullopt, false},
        {"too little room for the rest from the start: the part stays as it was", 1 << 30, Downloader::kSpareBytes + 1000, true},
    };
    const std::string half = text(Bytes(file.begin(), file.begin() + kSize / 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const auto dir = std::filesystem::temp_directory_path() / ("cantaluz-full-" + std::to_string(::getpid()));
        FailingStore store(dir.string(), false, c.room);
        store.free = c.free;
        world.engine.reset();  // one engine at a time
        VideosWorld other{&curl, &store};
        Owner* o = other.host();
        std::vector<DownloadedItemInfo> records;
        Downloader::subscribe(o, [&](const DownloadedItemInfo& info) { records.push_back(info); });
        // Written straight to the folder rather than through the store, so these bytes do not use
        // up its limited room.
        std::ofstream(dir / "video1_1.mp4.part", std::ios::binary) << half;
        std::ofstream(dir / "video1_1.mp4.part.meta") << "\"v1\"\n200000\n";
        o->startSequence(Downloader::downloadFromUrl(server.url("/video.mp4"), store.folder(), "video1_1.mp4", [](float) {}));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (records.empty() && std::chrono::steady_clock::now() < end) {
            other.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(records.size(), 1u);
        EXPECT_TRUE(records[0].error);
        EXPECT_EQ(records[0].errorInfo, "No hay espacio suficiente en el dispositivo para este vídeo.");
        // The range is asked for in both cases, so the lack of space is found only after the
        // request has been made.
        EXPECT_EQ(server.requests().back().header("range"), "bytes=100000-");
        if (c.partKept) {
            EXPECT_EQ(text(*FolderAssetSource(dir.string()).read("video1_1.mp4.part")), half);
            EXPECT_EQ(store.list().size(), 2u) << "the part and its record";
        } else {
            EXPECT_TRUE(store.list().empty());
        }
        Downloader::unsubscribe(o);
        std::filesystem::remove_all(dir);
    }
}

TEST_F(ResumeTest, WhatTheCatalogueSaysOfAFileDecidesWhetherItIsStored) {
    struct Case {
        const char* how;
        FileServing serving;
        Downloader::Expected expected;
        bool stored;
        const char* reason;  // the start of the "Motivo: " line
        size_t kept;         // bytes of the part left for the next try
    };
    FileServing page, shorter, longer;
    page.type = "text/html";
    shorter.lengthShift = -1000;  // a Content-Length shorter than the body
    longer.lengthShift = 1000;
    const std::string digest = sha256(file);
    // A well-formed digest of other content, so it is the comparison that fails and not the
    // format.
    const std::string otherDigest = sha256(patternBytes(kSize - 1));
    // An empty digest is not compared. A text page is refused when nothing is known of the file,
    // but accepted when size and digest match. Only the body that ends before its announced
    // length, 200000 of 201000, keeps its part, since the rest could still come.
    const Case cases[] = {
        {"size and digest as the catalogue says", {}, {kSize, digest}, true, "", 0},
        {"another digest", {}, {kSize, otherDigest}, false, "el SHA-256 del fichero recibido es", 0},
        {"another size", {}, {kSize + 1, ""}, false, "el servidor anuncia 200000 bytes y el catálogo 200001", 0},
        {"a page where the video should be", page, {}, false, "la respuesta es una página de texto (text/html)", 0},
        {"a page that is the file the catalogue says", page, {kSize, digest}, true, "", 0},
        {"a Content-Length shorter than the body", shorter, {}, false, "the body is longer", 0},
        {"a Content-Length longer than the body", longer, {}, false, "body cut after 200000 of 201000 bytes", kSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        how = c.serving;
        world.log.lines.clear();
        ASSERT_TRUE(download(c.expected));
        EXPECT_EQ(got.back().error, !c.stored);
        EXPECT_EQ(world.has("video1_1.mp4"), c.stored);
        if (c.stored) EXPECT_EQ(world.read("video1_1.mp4"), text(file));
        else EXPECT_TRUE(logged(std::string("Motivo: ") + c.reason)) << world.log.lines.back().message;
        EXPECT_EQ(world.read("video1_1.mp4.part").size(), c.kept);
        // Removes the part and its record too, or the next case would begin with a resume.
        for (const std::string& name : world.listing()) std::filesystem::remove(world.path(name));
    }
}

TEST(Sha256, DigestsOfKnownTextsFedInAnyPieces) {
    struct Case {
        std::string input;
        const char* hex;
    };
    // The text of 56 bytes needs a second block of 64: with one byte of padding and eight of
    // length it comes to 65.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // The first pass lets the class choose its code and the second forces the plain one. On a
    // processor without SHA instructions both passes run the plain code.
    for (bool plain : {false, true}) {
        Sha256::usePlainCode(plain);
        SCOPED_TRACE(Sha256::usesProcessorInstructions() ? "with the processor's SHA instructions" : "plain code");
        for (const Case& c : cases) {
            // Sizes around the 64-byte block: 63 keeps crossing block borders, 64 fits them
            // exactly, and 1 << 20 exceeds the longest input, which then goes in with one call.
            for (size_t piece : {size_t(1), size_t(63), size_t(64), size_t(1000), size_t(1) << 20}) {
                SCOPED_TRACE(std::to_string(c.input.size()) + " bytes in pieces of " + std::to_string(piece));
                Sha256 h;
                for (size_t at = 0; at < c.input.size(); at += piece)
                    h.update(reinterpret_cast<const uint8_t*>(c.input.data()) + at, std::min(piece, c.input.size() - at));
                EXPECT_EQ(h.hex(), c.hex);
            }
        }
    }
    // The choice is shared by the whole process, so it is put back for whatever runs next.
    Sha256::usePlainCode(false);
}

}  // namespace
}  // namespace cz::test
