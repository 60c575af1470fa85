/*
 * Upper-cases a copy of the text in place, byte by byte, so its length never changes.
 */
#include "TextCase.h"

namespace cz {

std::string toUpperText(const std::string& utf8) {
    std::string out = utf8;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = char(c - 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE are the lower-case forms of U+00C0..U+00DE, except U+00F7 (÷).
            const unsigned char d = static_cast<unsigned char>(out[i + 1]);
            // For example é is C3 A9, and A9 - 20 = 89 gives C3 89, which is É.
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = char(d - 0x20);
            // Steps over the second byte, already handled.
            ++i;
        }
    }
    return out;
}

}  // namespace cz
