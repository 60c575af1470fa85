#pragma once
// A TestWorld whose engine also has a data folder on disk (a fresh temporary one), an HTTP
// client (the hand-driven virtual one unless a real one is given) and a movie recorder.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Settings.h"
#include "engine/MoviePlayer.h"
#include "platform/Files.h"
#include "support/TestWorld.h"
#include "support/VirtualHttp.h"

namespace cz::test {

/// A component that owns sequences in tests.
class Owner : public Component {};

/// The data folder on disk; `refuseDeletes` makes it a folder whose files cannot be deleted (as a
/// read-only one is, for any user but root).
class TestDiskStore : public DiskFileStore {
public:
    using DiskFileStore::DiskFileStore;
    bool remove(const std::string& path) override { return !refuseDeletes && DiskFileStore::remove(path); }
    bool refuseDeletes = false;
};

// A file store whose writes fail: a read-only folder (no file can be made) or a full disk (the
// writes stop after `room` bytes), and whose free space is what the test says.
class FailingStore : public DiskFileStore {
public:
    FailingStore(std::string folder, bool readOnly, size_t room = 10000)
        : DiskFileStore(std::move(folder)), readOnly_(readOnly), room_(room) {}
    std::unique_ptr<FileWriter> openForWriting(const std::string& path) override {
        return readOnly_ ? nullptr : limited(DiskFileStore::openForWriting(path));
    }
    std::unique_ptr<FileWriter> openForAppending(const std::string& path) override {
        return readOnly_ ? nullptr : limited(DiskFileStore::openForAppending(path));
    }
    std::optional<uint64_t> freeSpace() const override { return free; }
    std::optional<uint64_t> free;

private:
    std::unique_ptr<FileWriter> limited(std::unique_ptr<FileWriter> real) {
        struct Full : FileWriter {
            std::unique_ptr<FileWriter> real;
            size_t room = 0;
            bool full = false;
            bool write(const uint8_t* d, size_t n) override {
                if (n > room) return !(full = true);
                room -= n;
                return real->write(d, n);
            }
            bool finish() override { return real->finish(); }
            bool outOfSpace() const override { return full; }
        };
        auto w = std::make_unique<Full>();
        w->real = std::move(real);
        w->room = room_;
        return w;
    }
    bool readOnly_;
    size_t room_;
};

class VideosWorld : public TestWorld {
public:
    explicit VideosWorld(HttpClient* realHttp = nullptr, FileStore* store = nullptr) {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("cantaluz-videos-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir);
        disk = std::make_unique<TestDiskStore>(dir.string());
        files = store ? store : disk.get();
        Settings::current().connectivityUrl = "https://conectividad.test/";
        Settings::current().contentServer = "https://videos.test/";
        http.connectivityUrl = Settings::current().connectivityUrl;
        engine.reset();
        engine = std::make_unique<Engine>(EngineDevices{.assets = &assets,
                                                        .renderer = &renderer,
                                                        .audio = &sounds,
                                                        .browser = &browser,
                                                        .files = files,
                                                        .http = realHttp ? realHttp : &http,
                                                        .movies = &movies});
        sounds.setClipPaths([this](ClipId clip) { return engine->assets().clipPath(clip); });
    }
    ~VideosWorld() {
        engine.reset();
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }

    /// A screen with one object "Host" carrying an Owner; returns the Owner.
    Owner* host() {
        addScene("Host", R"({"objects": [{"name": "Host"}]})");
        load("Host");
        return find("Host")->addComponent<Owner>();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    bool has(const std::string& name) const { return std::filesystem::exists(dir / name); }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name, std::ios::binary) << text; }
    /// The names in the data folder, sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir;
    std::unique_ptr<TestDiskStore> disk;
    FileStore* files = nullptr;
    VirtualHttpClient http;
    MovieRecorder movies;
};

}  // namespace cz::test
