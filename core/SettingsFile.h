#pragma once
// The settings files, cantaluz.conf: what an installation sets (the publisher's video server
// above all) without a command-line flag.
//
//   # the publisher's server
//   content-server = https://videos.example.org/cantaluz/
//   ca-file = /etc/ssl/certs/publisher-ca.pem
//
// One `key = value` a line; blank lines and lines whose first non-blank character is `#` are
// skipped (a `#` later in a line is part of the value). The keys are the long options' names:
// content-server, connectivity-url, ca-file, data-dir. A relative path is taken from the folder
// the file is in; `~` is not expanded. Read in this order, each one over the one before: the
// system's file, the user's file, then the command line.

#include <string>
#include <vector>

#include "core/Settings.h"

namespace cz {

// ---- where the files are ----

/// The system's settings file: /etc/cantaluz/cantaluz.conf, or in `systemFolder` when set
/// (the tests point it elsewhere).
std::string systemSettingsFile(const char* systemFolder);
/// The user's settings file: `xdgConfigHome`/cantaluz/cantaluz.conf, `home`/.config/cantaluz/...
/// when that is unset or not absolute; empty when neither is usable.
std::string userSettingsFile(const char* xdgConfigHome, const char* home);

// ---- reading them ----

/// The keys a file or a flag may set, in the order --help lists them.
const std::vector<std::string>& settingKeys();

/// Checks `value` for `key` and stores it in `settings`; a relative path is taken from
/// `baseFolder` (empty: left as it is, for a flag). Returns "" or why the value is refused.
std::string applySetting(Settings& settings, const std::string& key, const std::string& value, const std::string& baseFolder);

/// Reads the file at `path` into `settings`; a file that does not exist sets nothing. Returns ""
/// or one message naming the file and the line ("PATH:LINE: ...", or "PATH: ..." when the file
/// cannot be read); on an error `settings` may hold the lines before it.
std::string readSettingsFile(const std::string& path, Settings& settings);

}  // namespace cz
