// The movie player on the real libmpv (no picture: tests give it no window), streaming from real
// loopback servers: https from a trusted server plays; a redirect (to plain http above all),
// plain http and an untrusted certificate are each a film that could not be played.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "engine/Log.h"
#include "platform/MpvMoviePlayer.h"
#include "support/LoopbackServer.h"

namespace cz::test {
namespace {

/// A one-second film made by ffmpeg once per test process; empty when ffmpeg cannot.
const std::string& filmBytes() {
    static const std::string bytes = [] {
        const auto path = std::filesystem::temp_directory_path() / ("cantaluz-film-" + std::to_string(::getpid()) + ".mp4");
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=160x90:rate=10:duration=1 "
            "-c:v libx264 -preset ultrafast -pix_fmt yuv420p '" +
            path.string() + "'";
        if (std::system(command.c_str()) != 0) return std::string();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        std::filesystem::remove(path);
        return s.str();
    }();
    return bytes;
}

std::string said(const RecordingLogSink& log) {
    std::string text;
    for (const auto& line : log.lines) text += line.message + "; ";
    return text;
}

void serveFilm(LoopbackServer& server) {
    server.routes().Get("/film.mp4",
                        [](const httplib::Request&, httplib::Response& res) { res.set_content(filmBytes(), "video/mp4"); });
}

/// Plays `url` until the film is over (at most 15 s); true when it could not be played.
bool failsToPlay(MpvMoviePlayer& player, const std::string& url) {
    player.play(url, MovieOptions{});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (player.playing() && std::chrono::steady_clock::now() < until) {
        player.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(player.playing()) << url << " did not end";
    return player.takeFailure();
}

TEST(MoviePlayerTest, StreamsOnlyOverVerifiedHttps) {
    ASSERT_FALSE(filmBytes().empty()) << "ffmpeg could not make the test film";
    LoopbackServer plain(false), secure(true);
    serveFilm(plain);
    serveFilm(secure);
    secure.routes().Get("/to-http",
                        [&plain](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain.url("/film.mp4")); });
    secure.routes().Get("/to-https", [&secure](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(secure.url("/film.mp4"));
    });
    plain.start();
    secure.start();
    const TestCertificates& certificates = testCertificates();

    struct Case {
        const char* what;
        std::string caFile, url;
        bool fails;
    };
    for (const Case& c : {Case{"a trusted https server", certificates.caFile, secure.url("/film.mp4"), false},
                          Case{"a redirect within https", certificates.caFile, secure.url("/to-https"), true},
                          Case{"a redirect from https to http", certificates.caFile, secure.url("/to-http"), true},
                          Case{"plain http", certificates.caFile, plain.url("/film.mp4"), true},
                          Case{"an untrusted certificate", certificates.otherCaFile, secure.url("/film.mp4"), true}}) {
        RecordingLogSink log;
        MpvMoviePlayer player(c.caFile, nullptr);
        EXPECT_EQ(failsToPlay(player, c.url), c.fails) << c.what << ": " << said(log);
        EXPECT_FALSE(player.takeFailure()) << c.what << ": a failure is told once";
    }
}

TEST(MoviePlayerTest, OnePlayerPlaysFilmAfterFilmAndAStoppedOneDoesNotEndTheNext) {
    ASSERT_FALSE(filmBytes().empty()) << "ffmpeg could not make the test film";
    LoopbackServer secure(true);
    serveFilm(secure);
    secure.start();
    MpvMoviePlayer player(testCertificates().caFile, nullptr);
    player.play(secure.url("/film.mp4"), MovieOptions{});
    player.stop();
    EXPECT_FALSE(player.playing());
    // The stopped film's end arrives while the next one plays: the next one goes on.
    player.play(secure.url("/film.mp4"), MovieOptions{});
    for (int i = 0; i < 10; ++i) {
        player.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(player.playing());
    EXPECT_FALSE(failsToPlay(player, secure.url("/film.mp4")));
}

/// A window that takes no child (a Wayland desktop's): the film plays in mpv's own window.
struct NoChildWindowHost : MovieWindowHost {
    long long showMovieWindow(const Rect&) override { return 0; }
    void hideMovieWindow() override {}
};

// Run under a Wayland compositor (tests/realwindow/player_wayland.sh starts a headless weston):
// the film shows in mpv's own window, film after film, each stopped or played to its end.
TEST(MoviePlayerTest, WithoutAChildWindowFilmsPlayInTheirOwnWindowFilmAfterFilm) {
    if (!std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no Wayland compositor";
    ASSERT_FALSE(filmBytes().empty()) << "ffmpeg could not make the test film";
    const auto path = std::filesystem::temp_directory_path() / ("cantaluz-own-window-" + std::to_string(::getpid()) + ".mp4");
    {
        std::ofstream out(path, std::ios::binary);
        out << filmBytes();
    }
    RecordingLogSink log;
    NoChildWindowHost host;
    {
        MpvMoviePlayer player("", &host);
        for (int film = 0; film < 6; ++film) {
            player.play("file://" + path.string(), MovieOptions{});
            for (int i = 0; i < 15; ++i) {
                player.poll();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ASSERT_TRUE(player.playing()) << "film " << film << ": " << said(log);
            if (film % 2) {
                player.stop();
            } else {
                EXPECT_FALSE(failsToPlay(player, "file://" + path.string())) << said(log);
            }
            EXPECT_FALSE(player.playing());
        }
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace cz::test
