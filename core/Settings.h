#pragma once
// Settings of the app. The constants here are the defaults; the settings files (cantaluz.conf,
// core/SettingsFile.h) set them for an installation and command-line flags override both.
// Nothing is written to disk.

#include <string>

namespace cz {

struct Settings {
    // Web pages opened in the system browser.
    std::string booksUrl = "https://www.example.org/public/media/downloads/catalogo-cantaluz.pdf";
    std::string publisherUrlEs = "https://www.example.org/";
    std::string publisherUrlCat = "https://cat.example.org/";
    std::string privacyUrl = "https://legal.example.org/derechos/datos.html";
    // Content server of the videos and the site that tells whether the internet is reachable.
    std::string contentServer = "https://media.example.org/cantaluz/";
    std::string connectivityUrl = "https://www.example.org/";
    // CA bundle for HTTPS; empty: the system's.
    std::string caFile;
    // Folder of the downloaded videos; empty: the platform's per-user data folder.
    std::string dataDir;

    /// The settings in force (main sets them from the flags before the first screen).
    static Settings& current();
};

}  // namespace cz
