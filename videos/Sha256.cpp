/*
 * Computes SHA-256 over data that arrives in pieces of any size. update passes whole 64-byte
 * blocks to blocks and keeps the remainder in buffer_ for the next call, so between calls
 * buffered_ stays below 64. blocks chooses between the x86 SHA instructions and the plain block
 * loop; both leave state_ in the same word order, so they give the same digest. hex pads a copy,
 * which lets feeding go on afterwards, and reset starts a new stream.
 */
#include "Sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#include <cpuid.h>
#include <immintrin.h>
#define CZ_SHA_NI 1
#endif

namespace cz {

namespace {

// The instruction path loads these four at a time by offset, so they must stay contiguous and in
// round order.
constexpr uint32_t kRound[64] = {0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
                                 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
                                 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
                                 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
                                 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
                                 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
                                 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
                                 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must be 1 to 31, since n = 0 would shift by 32, which is undefined; the callers pass 2 to 25.
constexpr uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

#ifdef CZ_SHA_NI
// The processor's SHA instructions (most x86 processors since 2016-2019) hash several times
// faster than plain code: a download is hashed as fast as the loopback brings it.
bool hasShaInstructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // SSSE3 covers the byte shuffle and alignr, SSE4.1 the 16-bit blend; the SHA flag alone would
    // not vouch for them.
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1) || !(c & bit_SSSE3)) return false;
    // Fails when the processor has no leaf 7, so the flag below is read only from a real answer.
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & (1u << 29)) != 0;
}

// The target attribute lets these intrinsics compile without raising the whole file's baseline, so
// call it only after hasShaInstructions has said yes. Unaligned loads mean that data may start at
// any address.
__attribute__((target("sha,sse4.1,ssse3"))) void blocksWithShaInstructions(uint32_t* state, const uint8_t* data, size_t blocks) {
    // Reverses the bytes inside each 32-bit lane, because the message words are big-endian: bytes
    // 01 02 03 04 become 0x01020304.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);        // CDAB
    __m128i state1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);  // EFGH
    // The round instruction takes the state as ABEF and CDGH, not as the a to h order of state_,
    // hence the shuffles here and their reverse after the loop.
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);                                                       // ABEF
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);                                                            // CDGH
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abef = state0, cdgh = state1;
        __m128i m[4];
        for (int g = 0; g < 4; ++g)
            m[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), byteSwap);
        // Each pass does four rounds, 16 passes making 64. m is a ring of the last 16 schedule
        // words, four per slot.
        for (int g = 0; g < 16; ++g) {
            __m128i& cur = m[g % 4];
            __m128i& next = m[(g + 1) % 4];
            __m128i& prev = m[(g + 3) % 4];
            __m128i words = _mm_add_epi32(cur, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound + 4 * g)));
            state1 = _mm_sha256rnds2_epu32(state1, state0, words);
            // Completes the words of pass g + 1: at g = 3 words 16 to 19, at g = 14 the last ones,
            // 60 to 63. alignr picks the words seven back (9 to 12 at g = 3), so it must read prev
            // before msg1 below overwrites it.
            if (g >= 3 && g <= 14) next = _mm_sha256msg2_epu32(_mm_add_epi32(next, _mm_alignr_epi8(cur, prev, 4)), cur);
            // One instruction does two rounds from the low two words; this brings the upper two
            // down for the second pair.
            words = _mm_shuffle_epi32(words, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, words);
            // Starts the schedule step for a slot that is finished three passes later as next:
            // slot 0, begun at g = 1, is completed at g = 3.
            if (g >= 1 && g <= 12) prev = _mm_sha256msg1_epu32(prev, cur);
        }
        state0 = _mm_add_epi32(state0, abef);
        state1 = _mm_add_epi32(state1, cdgh);
    }
    tmp = _mm_shuffle_epi32(state0, 0x1B);        // FEBA
    state1 = _mm_shuffle_epi32(state1, 0xB1);     // DCHG
    state0 = _mm_blend_epi16(tmp, state1, 0xF0);  // DCBA
    state1 = _mm_alignr_epi8(state1, tmp, 8);     // HGFE
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), state0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), state1);
}

#endif

// Shared by every hash in the process and read at each blocks call, so a change takes effect from
// the next call on.
bool plainCodeOnly = false;

}  // namespace

bool Sha256::usesProcessorInstructions() {
#ifdef CZ_SHA_NI
    // The processor is asked once, at the first call; only the override is read again each time.
    static const bool available = hasShaInstructions();
    return available && !plainCodeOnly;
#else
    return false;
#endif
}

void Sha256::usePlainCode(bool plain) { plainCodeOnly = plain; }

void Sha256::reset() {
    state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // buffer_ needs no clearing, as bytes beyond buffered_ are never read.
    buffered_ = 0;
    length_ = 0;
}

void Sha256::blocks(const uint8_t* p, size_t count) {
#ifdef CZ_SHA_NI
    if (usesProcessorInstructions()) return blocksWithShaInstructions(state_.data(), p, count);
#endif
    for (; count > 0; --count, p += 64) block(p);
}

void Sha256::block(const uint8_t* p) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
    // Extends the 16 message words to 64; the sums wrap modulo 2^32, as the algorithm requires.
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4], f = state_[5], g = state_[6],
             h = state_[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The shift runs from h down to a, so each variable is copied before it is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

void Sha256::update(const uint8_t* data, size_t size) {
    length_ += size;
    // A partial block must be completed first to keep the stream in order. With 10 bytes held and
    // 100 arriving, 54 fill and hash the block, and the other 46 are held.
    if (buffered_ > 0) {
        const size_t take = std::min(size, buffer_.size() - buffered_);
        std::memcpy(buffer_.data() + buffered_, data, take);
        buffered_ += take;
        data += take;
        size -= take;
        if (buffered_ < buffer_.size()) return;
        blocks(buffer_.data(), 1);
        buffered_ = 0;
    }
    blocks(data, size / 64);
    data += size / 64 * 64;
    size %= 64;
    if (size > 0) std::memcpy(buffer_.data(), data, size);
    buffered_ = size;
}

std::string Sha256::hex() const {
    Sha256 end = *this;
    // Taken before padding, because update counts the padding bytes in the copy's length as well.
    const uint64_t bits = length_ * 8;
    const uint8_t one = 0x80, zero = 0;
    // Zeros then follow until 56 bytes are held, leaving 8 for the length. A 3-byte message takes
    // 52 zeros; one of 60 bytes takes 3 to close its block and 56 more in another.
    end.update(&one, 1);
    while (end.buffered_ != 56) end.update(&zero, 1);
    uint8_t tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = uint8_t(bits >> (56 - 8 * i));
    // Brings the buffer to exactly 64, so update hashes the last block and end.state_ is final.
    end.update(tail, 8);
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (uint32_t word : end.state_)
        for (int shift = 28; shift >= 0; shift -= 4) out += kDigits[(word >> shift) & 0xF];
    return out;
}

}  // namespace cz
