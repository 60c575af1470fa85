/*
 * Finds, reads and checks the settings files. readSettingsFile() splits a file into keys and
 * values and hands each pair to applySetting(), which finds the key in a fixed table, checks the
 * value by its kind and writes it into the Settings field. Errors travel as text: an empty string
 * means success, and the first failure ends the reading. Files read in turn into the same Settings
 * override one another, so the caller's order decides which value wins.
 */
#include "SettingsFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace cz {

namespace fs = std::filesystem;

namespace {

enum class Kind { Address, File, Folder };

// Ties a key of the file to the Settings member it writes, through a pointer to member, and to the
// check its value gets. A new row in keys() is enough to make a key known to both applySetting()
// and settingKeys().
struct Key {
    std::string name;
    std::string Settings::*field;
    Kind kind;
};

const std::vector<Key>& keys() {
    static const std::vector<Key> table = {
        {"content-server", &Settings::contentServer, Kind::Address},
        {"connectivity-url", &Settings::connectivityUrl, Kind::Address},
        {"ca-file", &Settings::caFile, Kind::File},
        {"data-dir", &Settings::dataDir, Kind::Folder},
    };
    return table;
}

std::string trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Only s is lowered, so prefix must be given in lower case. The cast matters since std::tolower is
// undefined for negative char values.
bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

/// "" when `value` is an http(s) address with a host and nothing a request line cannot carry.
std::string checkAddress(const std::string& value) {
    const std::string refused = "needs an https:// (or http://) address with a host, not " + value;
    size_t hostStart = 0;
    if (startsWithNoCase(value, "https://")) hostStart = 8;
    else if (startsWithNoCase(value, "http://")) hostStart = 7;
    else return refused;
    const size_t hostEnd = value.find_first_of("/?#", hostStart);
    const std::string host = value.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (host.empty() || host.front() == ':' || host.front() == '@') return refused;
    if (value.find_first_of(" \"<>\\^`{|}") != std::string::npos) return refused;
    return "";
}

std::string checkPath(Kind kind, const std::string& path) {
    std::error_code ec;
    if (kind == Kind::File) {
        // Only a plain file is opened: opening a named pipe would wait for a writer for ever.
        if (!fs::is_regular_file(path, ec)) return "no readable file " + path;
        std::ifstream in(path, std::ios::binary);
        if (!in) return "no readable file " + path;
    } else if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
        // Reached only when something other than a folder is there; a path that does not exist yet
        // passes.
        return path + " is not a folder";
    }
    return "";
}

}  // namespace

std::string systemSettingsFile(const char* systemFolder) {
    const std::string folder = systemFolder && *systemFolder ? systemFolder : "/etc/cantaluz";
    return (fs::path(folder) / "cantaluz.conf").string();
}

std::string userSettingsFile(const char* xdgConfigHome, const char* home) {
    // Relative values of XDG_CONFIG_HOME are to be ignored, like an unset one.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return (fs::path(xdgConfigHome) / "cantaluz" / "cantaluz.conf").string();
    // With no absolute home either, the result is "", meaning there is no per-user file to read.
    if (home && home[0] == '/') return (fs::path(home) / ".config" / "cantaluz" / "cantaluz.conf").string();
    return "";
}

const std::vector<std::string>& settingKeys() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Key& k : keys()) n.push_back(k.name);
        return n;
    }();
    return names;
}

std::string applySetting(Settings& settings, const std::string& key, const std::string& value, const std::string& baseFolder) {
    const Key* found = nullptr;
    for (const Key& k : keys())
        if (k.name == key) found = &k;
    if (!found) {
        std::string list;
        for (const std::string& name : settingKeys()) list += (list.empty() ? "" : ", ") + name;
        return "unknown key " + key + " (the keys: " + list + ")";
    }
    if (value.empty()) return "needs a value";
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7f) return "holds a control character";
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return "write the value without quotes: " + value.substr(1, value.size() - 2);

    std::string stored = value;
    if (found->kind == Kind::Address) {
        if (std::string why = checkAddress(value); !why.empty()) return why;
    } else {
        if (value.front() == '~') return "~ is not expanded here: write the whole path, not " + value;
        // A relative path counts from baseFolder, the settings file's own folder when a file is
        // read: "ca.pem" in /etc/cantaluz/cantaluz.conf is stored as /etc/cantaluz/ca.pem. With an
        // empty baseFolder it is kept as written.
        if (!baseFolder.empty() && fs::path(value).is_relative())
            stored = (fs::path(baseFolder) / value).lexically_normal().string();
        if (std::string why = checkPath(found->kind, stored); !why.empty()) return why;
    }
    // Written last, after the checks, so a refused value leaves the earlier one in force.
    settings.*(found->field) = stored;
    return "";
}

std::string readSettingsFile(const std::string& path, Settings& settings) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing file is no error and changes nothing. This test must come before the one on ec,
    // which may be set for a missing file too.
    if (status.type() == fs::file_type::not_found) return "";
    if (ec) return path + ": cannot read the settings file: " + ec.message();
    if (fs::is_directory(status)) return path + ": cannot read the settings file: it is a folder";
    // A device or a pipe could be read for ever.
    if (!fs::is_regular_file(status)) return path + ": cannot read the settings file: it is not a plain file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot read the settings file: " + std::strerror(errno);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return path + ": cannot read the settings file: " + std::strerror(errno);

    const std::string folder = fs::absolute(fs::path(path), ec).parent_path().string();
    std::istringstream lines(text.str());
    std::map<std::string, int> setOn;  // key -> the line that set it
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a UTF-8 mark from an editor
        const std::string content = trim(line);
        if (content.empty() || content.front() == '#') continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // Splits at the first '=', so the value may hold more of them: "data-dir = /a=b" gives the
        // value /a=b.
        const size_t eq = content.find('=');
        if (eq == std::string::npos) return where + "expected key = value, not \"" + content + "\"";
        const std::string key = trim(content.substr(0, eq)), value = trim(content.substr(eq + 1));
        if (key.empty()) return where + "expected key = value, not \"" + content + "\"";
        // setOn covers one file only, so a second file may set the same key again.
        if (auto earlier = setOn.find(key); earlier != setOn.end())
            return where + key + " is already set on line " + std::to_string(earlier->second);
        // The unknown-key message already names the key; the others get it in front, as in
        // "data-dir: needs a value". Settings from earlier lines stay applied when this one fails.
        if (std::string why = applySetting(settings, key, value, folder); !why.empty())
            return where + (why.rfind("unknown key", 0) == 0 ? why : key + ": " + why);
        setOn[key] = number;
    }
    return "";
}

}  // namespace cz
