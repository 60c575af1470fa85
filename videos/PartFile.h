#pragma once
// The part file of one download, "<file>.part", and its record "<file>.part.meta" (the server's
// validator and the whole length, so that the next try can ask for the rest). It is the
// transfer's sink: the head of the answer decides whether the part is resumed, started over or
// left alone, and the body is appended and hashed as it arrives. The main thread sets it up and
// reads its counters; the head and the body arrive on the transfer's own thread, and the main
// thread reads the rest only once the transfer is done.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Devices.h"
#include "engine/HttpClient.h"
#include "videos/Sha256.h"

namespace cz {

/// What the catalogue says of a file; zero and empty: nothing is known.
struct ExpectedFile {
    uint64_t size = 0;   // bytes
    std::string sha256;  // 64 lowercase hex digits
};

class PartFile : public FileWriter {
public:
    static inline const std::string kPartSuffix = ".part";
    static inline const std::string kMetaSuffix = ".part.meta";
    /// Bytes a download leaves free on the device (a full device stops other apps too).
    static constexpr uint64_t kSpareBytes = 50ull << 20;

    /// The part of `path` (the final file's), with what an earlier try left of it.
    PartFile(FileStore& files, const std::string& path, ExpectedFile expected);

    const std::string& path() const { return part_; }
    /// Bytes of the part that a Range request can keep (0: start over) and their validator.
    uint64_t resumeFrom() const { return resumeFrom_; }
    const std::string& validator() const { return validator_; }
    /// Share of the whole file held, 0 to 1; nothing while its length is unknown.
    std::optional<float> fraction() const;
    uint64_t stored() const { return stored_.load(std::memory_order_relaxed); }

    /// The transfer's head (transfer thread): "" to take its body, else why not.
    std::string accept(const HttpHead& head);
    bool write(const uint8_t* data, size_t size) override;
    bool finish() override;
    /// The answer was refused for want of room, or the device filled while writing.
    bool outOfSpace() const override { return noSpace_; }

    // Once the transfer is done, on the main thread:
    /// Why the whole body is not the file expected; "" when it is (or nothing is expected).
    std::string mismatch() const;
    /// The part cannot become the file (the device filled, other bytes than asked for, more than
    /// all of it).
    bool mustGo() const;
    void close() { file_.reset(); }
    /// Removes the part and its record.
    void removeAll();
    /// Removes the record (the part became the file).
    void forgetRecord() { files_.remove(meta_); }

private:
    bool hashing() const { return !expected_.sha256.empty(); }
    bool fail();
    void loadRecord();
    bool open(uint64_t offset);

    FileStore& files_;
    const std::string part_, meta_;
    const ExpectedFile expected_;
    uint64_t resumeFrom_ = 0;
    std::string validator_;
    std::atomic<uint64_t> stored_{0}, total_{0};
    // Transfer thread, then the main thread once the transfer is done:
    std::unique_ptr<FileWriter> file_;
    Sha256 hash_;
    bool noSpace_ = false;
    bool dropPart_ = false;
};

}  // namespace cz
