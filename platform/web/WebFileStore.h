#pragma once
// The stored videos' folder in the browser: a folder of the page's file system that the page
// keeps in IndexedDB. Each change that completes a file or takes one away is written through at
// once (a download's rename, a deletion), so a reload or a closed tab loses nothing stored.

#include "platform/Files.h"

extern "C" void cz_sync_storage();

namespace cz {

class WebFileStore : public DiskFileStore {
public:
    using DiskFileStore::DiskFileStore;
    bool remove(const std::string& path) override { return synced(DiskFileStore::remove(path)); }
    bool writeAll(const std::string& path, const Bytes& data) override { return synced(DiskFileStore::writeAll(path, data)); }
    bool rename(const std::string& from, const std::string& to) override { return synced(DiskFileStore::rename(from, to)); }

private:
    static bool synced(bool done) {
        if (done) cz_sync_storage();
        return done;
    }
};

}  // namespace cz
