// The settings files: what a good file sets, and the one message a bad one stops start-up with.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "core/SettingsFile.h"

namespace cz::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder with a certificate file in it, and the path of a settings file
// that does not exist until write() makes it. The process id in the name keeps test programs
// running at the same time apart.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("cantaluz-settings-" + std::to_string(::getpid()));
        // A run that stopped before TearDown may have left a folder under the same process id.
        fs::remove_all(folder);
        fs::create_directories(folder / "certs");
        // One header line is enough: the accepted cases need a readable file here, not a complete
        // certificate.
        std::ofstream(folder / "certs" / "ca.pem") << "-----BEGIN CERTIFICATE-----\n";
        path = (folder / "cantaluz.conf").string();
    }
    void TearDown() override { fs::remove_all(folder); }
    // Binary mode keeps the \r\n of the Windows case as written. Opening truncates the file, so no
    // case sees the text of the one before, and the temporary stream closes at the end of the
    // statement, before the file is read.
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    fs::path folder;
    std::string path;
};

TEST_F(SettingsFileTest, GoodFilesSetTheirKeysAndLeaveTheRestAtTheDefaults) {
    struct Case {
        const char* name;
        std::string text;
        std::string contentServer, connectivityUrl, caFile, dataDir;  // "" : the default
    };
    const Settings d;
    const std::string abs = folder.string();
    // The relative data-dir must come out without its "..": ../videos read from the test folder is
    // the videos folder beside it. Neither that folder nor /srv/videos is created here, so a data
    // folder need not exist to be accepted.
    const Case cases[] = {
        {"empty", "", "", "", "", ""},
        {"comments and blank lines only", "# nothing set\n\n   # indented\n\t\n", "", "", "", ""},
        {"every key, spaces around the sign",
         "content-server = https://videos.example.org/cantaluz/\nconnectivity-url=https://example.org/\n"
         "ca-file =   " +
             abs + "/certs/ca.pem\ndata-dir\t=\t/srv/videos\n",
         "https://videos.example.org/cantaluz/", "https://example.org/", abs + "/certs/ca.pem", "/srv/videos"},
        {"a # inside a value is part of it", "content-server = https://host:8443/a#b\n", "https://host:8443/a#b", "", "", ""},
        {"Windows line ends and an editor's UTF-8 mark",
         "\xEF\xBB\xBF"
         "content-server = http://127.0.0.1:8080\r\n# c\r\n",
         "http://127.0.0.1:8080", "", "", ""},
        {"relative paths are taken from the file's folder", "ca-file = certs/ca.pem\ndata-dir = ../videos\n", "", "",
         abs + "/certs/ca.pem", (folder.parent_path() / "videos").string()},
        {"no final line end", "data-dir = /srv/v", "", "", "", "/srv/v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        Settings s;
        EXPECT_EQ(readSettingsFile(path, s), "");
        EXPECT_EQ(s.contentServer, c.contentServer.empty() ? d.contentServer : c.contentServer);
        EXPECT_EQ(s.connectivityUrl, c.connectivityUrl.empty() ? d.connectivityUrl : c.connectivityUrl);
        // Compared directly, unlike the two addresses above: an empty expectation here means that
        // the default itself is empty.
        EXPECT_EQ(s.caFile, c.caFile);
        EXPECT_EQ(s.dataDir, c.dataDir);
        // No key in a settings file names this address, so it must keep its default whatever the
        // file holds.
        EXPECT_EQ(s.booksUrl, d.booksUrl);
    }
}

TEST_F(SettingsFileTest, ABadFileIsOneMessageNamingTheFileAndTheLine) {
    struct Case {
        std::string text;
        std::string message;  // after "PATH:"
    };
    const Case cases[] = {
        {"# ok\ncontent-server https://x/\n", "2: expected key = value, not \"content-server https://x/\""},
        {"= https://x/\n", "1: expected key = value"},
        {"\n\ncontnet-server = https://x/\n",
         "3: unknown key contnet-server (the keys: content-server, connectivity-url, ca-file, data-dir)"},
        {"--content-server = https://x/\n", "1: unknown key --content-server"},
        {"content-server =\n", "1: content-server: needs a value"},
        {"content-server = ftp://x/\n", "1: content-server: needs an https:// (or http://) address with a host, not ftp://x/"},
        {"connectivity-url = https:///path\n", "1: connectivity-url: needs an https:// (or http://) address with a host"},
        {"content-server = https://x/ # our server\n", "1: content-server: needs an https:// (or http://) address"},
        {"content-server = \"https://x/\"\n", "1: content-server: write the value without quotes: https://x/"},
        {"content-server = https://x/\x01y\n", "1: content-server: holds a control character"},
        {"ca-file = missing.pem\n", "1: ca-file: no readable file " + folder.string() + "/missing.pem"},
        {"ca-file = certs\n", "1: ca-file: no readable file"},
        {"data-dir = certs/ca.pem\n", "1: data-dir: " + folder.string() + "/certs/ca.pem is not a folder"},
        {"data-dir = ~/videos\n", "1: data-dir: ~ is not expanded here: write the whole path, not ~/videos"},
        {"data-dir = /a\ndata-dir = /b\n", "2: data-dir is already set on line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write(c.text);
        Settings s;
        const std::string message = readSettingsFile(path, s);
        // Only the start is compared, so a case can leave out the end of a long message, such as
        // the list of known keys.
        EXPECT_EQ(message.rfind(path + ":" + c.message, 0), 0u) << message;
        // Every text above ends in a line break, which must not find its way into the message.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST_F(SettingsFileTest, AMissingFileSetsNothingAndAnUnreadableOneIsSaid) {
    Settings s;
    // The empty text means success, so a settings file is optional.
    EXPECT_EQ(readSettingsFile((folder / "none.conf").string(), s), "");
    EXPECT_EQ(s.contentServer, Settings().contentServer);
    const std::string asFolder = (folder / "certs").string();
    EXPECT_EQ(readSettingsFile(asFolder, s), asFolder + ": cannot read the settings file: it is a folder");
    // /dev/zero never ends: reading it as a file would not finish, so its kind has to be checked
    // before its content.
    EXPECT_EQ(readSettingsFile("/dev/zero", s), "/dev/zero: cannot read the settings file: it is not a plain file");
}

TEST_F(SettingsFileTest, ACaFileThatIsANamedPipeIsRefusedAtOnce) {
    // Opened, a pipe would hold start-up until something writes to it.
    const fs::path pipe = folder / "ca.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    write("ca-file = ca.pipe\n");
    // Read on another thread, so that a read that blocks can be noticed after five seconds instead
    // of stopping the whole test program.
    auto reading = std::async(std::launch::async, [this] {
        Settings s;
        return readSettingsFile(path, s);
    });
    if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        // FAIL returns from the test, and the destructor of a future made by std::async waits for
        // its thread. Without a writer on the pipe the test would hang there.
        std::ofstream unblock(pipe);  // lets the reader go, to end the test
        FAIL() << "reading the settings file waits on the pipe";
    }
    EXPECT_EQ(reading.get(), path + ":1: ca-file: no readable file " + pipe.string());
}

TEST_F(SettingsFileTest, LaterSourcesWinKeyByKey) {
    // The system's file, then the user's, then a flag: each sets only what it names.
    const std::string system = (folder / "system.conf").string(), user = (folder / "user.conf").string();
    // The system file sets three keys and the user's file two of them. The connectivity address
    // must therefore survive from the first file, which shows that a later file does not reset
    // what it leaves out.
    std::ofstream(system) << "content-server = https://system/\ndata-dir = /system\nconnectivity-url = https://system/\n";
    std::ofstream(user) << "content-server = https://user/\ndata-dir = /user\n";
    Settings s;
    ASSERT_EQ(readSettingsFile(system, s), "");
    ASSERT_EQ(readSettingsFile(user, s), "");
    // The empty last argument gives no folder to resolve against, so the relative path stays as
    // typed. In a settings file the same path would be joined to the file's folder.
    ASSERT_EQ(applySetting(s, "data-dir", "relative/flag", ""), "");
    EXPECT_EQ(s.contentServer, "https://user/");
    EXPECT_EQ(s.connectivityUrl, "https://system/");
    EXPECT_EQ(s.dataDir, "relative/flag");  // a flag's relative path is the shell's, left as it is
}

TEST(SettingsFiles, TheirPlaces) {
    EXPECT_EQ(systemSettingsFile(nullptr), "/etc/cantaluz/cantaluz.conf");
    // A given folder replaces /etc/cantaluz as a whole, so no cantaluz folder is added below it.
    // The user's configuration folder does get one.
    EXPECT_EQ(systemSettingsFile("/opt/etc"), "/opt/etc/cantaluz.conf");
    EXPECT_EQ(userSettingsFile("/home/ana/.cfg", "/home/ana"), "/home/ana/.cfg/cantaluz/cantaluz.conf");
    EXPECT_EQ(userSettingsFile(nullptr, "/home/ana"), "/home/ana/.config/cantaluz/cantaluz.conf");
    // A relative configuration folder is ignored and the one under the home folder is used. With
    // neither a usable folder nor a home there is no user file, and the result is empty.
    EXPECT_EQ(userSettingsFile("relative", "/home/ana"), "/home/ana/.config/cantaluz/cantaluz.conf");
    EXPECT_EQ(userSettingsFile("", nullptr), "");
}

}  // namespace
}  // namespace cz::test
