#pragma once
// The packaged assets of the browser build: each file is fetched from the page's assets/ folder
// when it is first read (the service worker keeps it for the next time and for offline use).
// assets/index.txt lists the files, so that a file the build has not packaged costs no request.

#include <set>
#include <string>

#include "engine/Devices.h"

namespace cz {

class WebAssetSource : public AssetSource {
public:
    /// `baseUrl` is the assets folder's address relative to the page ("assets").
    explicit WebAssetSource(std::string baseUrl);
    std::optional<Bytes> read(const std::string& relativePath) override;
    /// Whether the index was read (without it every file is asked for).
    bool indexed() const { return !files_.empty(); }

private:
    std::optional<Bytes> fetch(const std::string& relativePath) const;
    std::string base_;
    std::set<std::string> files_;
};

}  // namespace cz
