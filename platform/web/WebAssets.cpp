/*
 * Serves assets by fetching them through bridge.js. The constructor loads index.txt once into
 * files_, one path per line, and read() checks a path against that set before it fetches.
 */
#include "WebAssets.h"

#include <cstdlib>
#include <sstream>

#include "engine/Log.h"

extern "C" {
// bridge.js: a whole file of the page's origin (the app waits for it); null (size -1) on failure.
uint8_t* cz_fetch_file(const char* url, int* size);
}

namespace cz {

WebAssetSource::WebAssetSource(std::string baseUrl) : base_(std::move(baseUrl)) {
    std::optional<Bytes> index = fetch("index.txt");
    if (!index) {
        // A missing index is logged and not fatal: files_ stays empty, which makes read() skip its
        // lookup.
        Log::error("No se pudo leer el índice de recursos " + base_ + "/index.txt");
        return;
    }
    std::istringstream lines(std::string(index->begin(), index->end()));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) files_.insert(line);
}

std::optional<Bytes> WebAssetSource::read(const std::string& relativePath) {
    // Two dots in a row are refused anywhere in the path, even inside a name such as "a..b".
    if (relativePath.empty() || relativePath.find("..") != std::string::npos) return std::nullopt;
    if (!files_.empty() && !files_.count(relativePath)) return std::nullopt;
    return fetch(relativePath);
}

std::optional<Bytes> WebAssetSource::fetch(const std::string& relativePath) const {
    int size = -1;
    uint8_t* data = cz_fetch_file((base_ + "/" + relativePath).c_str(), &size);
    if (!data) return std::nullopt;
    Bytes bytes(data, data + size);
    // The bridge's buffer belongs to this function, so it is freed once copied.
    std::free(data);
    return bytes;
}

}  // namespace cz
