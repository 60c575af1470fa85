#pragma once
// Files on disk: the packaged assets folder (read through SDL_RWops, so that it also works from
// an APK's assets) and the persistent data folder.

#include <string>

#include "engine/Devices.h"

namespace cz {

class FolderAssetSource : public AssetSource {
public:
    explicit FolderAssetSource(std::string folder) : folder_(std::move(folder)) {}
    std::optional<Bytes> read(const std::string& relativePath) override;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

class DiskFileStore : public FileStore {
public:
    /// Uses `folder`, creating it if needed.
    explicit DiskFileStore(std::string folder);
    std::string folder() const override { return folder_; }
    std::string join(const std::string& fileName) const override;
    bool exists(const std::string& path) const override;
    bool remove(const std::string& path) override;
    /// Writes to a temporary file beside `path`, flushes it to disk, then renames it over `path`:
    /// a crash or a full disk never leaves a partial file under the final name.
    bool writeAll(const std::string& path, const Bytes& data) override;
    std::unique_ptr<FileWriter> openForWriting(const std::string& path) override;
    std::unique_ptr<FileWriter> openForAppending(const std::string& path) override;
    std::optional<uint64_t> fileSize(const std::string& path) const override;
    bool readEach(const std::string& path, const std::function<void(const uint8_t*, size_t)>& piece) const override;
    std::optional<uint64_t> freeSpace() const override;
    bool rename(const std::string& from, const std::string& to) override;
    std::vector<std::string> list() const override;

private:
    std::string folder_;
};

}  // namespace cz
