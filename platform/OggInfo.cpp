#include "OggInfo.h"

#include <cstring>

namespace cz {

namespace {

// Every read is checked against the buffer's end: clip data comes from files that may be cut
// short or not be audio at all.
class Reader {
public:
    explicit Reader(const Bytes& data) : data_(data) {}
    bool has(size_t offset, size_t count) const { return offset <= data_.size() && count <= data_.size() - offset; }
    bool matches(size_t offset, const char* text) const {
        const size_t n = std::strlen(text);
        return has(offset, n) && std::memcmp(data_.data() + offset, text, n) == 0;
    }
    uint8_t u8(size_t offset) const { return data_[offset]; }
    uint64_t littleEndian(size_t offset, int bytes) const {
        uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | data_[offset + size_t(i)];
        return v;
    }
    size_t size() const { return data_.size(); }

private:
    const Bytes& data_;
};

constexpr size_t kOggHeaderSize = 27;
constexpr uint64_t kNoGranule = ~uint64_t(0);  // a page on which no packet ends

std::optional<double> oggVorbisLength(const Reader& in) {
    uint32_t serial = 0;
    uint64_t sampleRate = 0, lastGranule = kNoGranule;
    size_t page = 0;
    while (page < in.size()) {
        if (!in.has(page, kOggHeaderSize) || !in.matches(page, "OggS")) return std::nullopt;
        const size_t segments = in.u8(page + 26);
        const size_t body = page + kOggHeaderSize + segments;
        if (!in.has(page + kOggHeaderSize, segments)) return std::nullopt;
        size_t bodySize = 0;
        for (size_t i = 0; i < segments; ++i) bodySize += in.u8(page + kOggHeaderSize + i);
        if (!in.has(body, bodySize)) return std::nullopt;
        const uint32_t pageSerial = uint32_t(in.littleEndian(page + 14, 4));
        if (page == 0) {
            // The first packet of the stream is Vorbis's identification header; it is short
            // enough (30 bytes) to sit whole on the first page.
            size_t packetSize = 0;
            for (size_t i = 0; i < segments; ++i) {
                const uint8_t lace = in.u8(page + kOggHeaderSize + i);
                packetSize += lace;
                if (lace < 255) break;
            }
            if (packetSize < 16 || !in.matches(body, "\x01vorbis")) return std::nullopt;
            sampleRate = in.littleEndian(body + 12, 4);
            serial = pageSerial;
        }
        // Other logical streams (a skeleton, a second chained file) carry their own granules.
        const uint64_t granule = in.littleEndian(page + 6, 8);
        if (pageSerial == serial && granule != kNoGranule) lastGranule = granule;
        page = body + bodySize;
    }
    if (sampleRate == 0 || lastGranule == kNoGranule) return std::nullopt;
    return double(lastGranule) / double(sampleRate);
}

std::optional<double> wavLength(const Reader& in) {
    if (!in.matches(0, "RIFF") || !in.matches(8, "WAVE")) return std::nullopt;
    std::optional<uint64_t> byteRate, dataSize;
    size_t chunk = 12;
    while (in.has(chunk, 8) && !(byteRate && dataSize)) {
        const uint64_t size = in.littleEndian(chunk + 4, 4);
        const size_t content = chunk + 8;
        if (in.matches(chunk, "fmt ")) {
            if (size < 16 || !in.has(content, 16)) return std::nullopt;
            byteRate = in.littleEndian(content + 8, 4);
        } else if (in.matches(chunk, "data")) {
            if (!in.has(content, size)) return std::nullopt;
            dataSize = size;
        }
        if (!in.has(content, size)) break;
        chunk = content + size + (size & 1);  // chunks are padded to an even length
    }
    if (!byteRate || !dataSize || *byteRate == 0) return std::nullopt;
    return double(*dataSize) / double(*byteRate);
}

}  // namespace

std::optional<double> audioLengthSeconds(const Bytes& encoded) {
    const Reader in(encoded);
    if (in.matches(0, "OggS")) return oggVorbisLength(in);
    if (in.matches(0, "RIFF")) return wavLength(in);
    return std::nullopt;
}

}  // namespace cz
