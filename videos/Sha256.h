#pragma once
// SHA-256 of a stream of bytes, fed piece by piece (a download as it arrives).
//
//   Sha256 h; h.update(data, size); ... std::string hex = h.hex();

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace cz {

class Sha256 {
public:
    Sha256() { reset(); }
    void reset();
    void update(const uint8_t* data, size_t size);
    /// The digest of everything fed so far, as 64 lowercase hex digits (the hash can go on).
    std::string hex() const;

    /// Whether the processor's SHA instructions do the work (x86 since about 2017), else plain code.
    static bool usesProcessorInstructions();
    /// Plain code even where the instructions exist (the tests check both ways).
    static void usePlainCode(bool plain);

private:
    void blocks(const uint8_t* p, size_t count);
    void block(const uint8_t* p);
    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> buffer_;
    size_t buffered_ = 0;
    uint64_t length_ = 0;
};

}  // namespace cz
