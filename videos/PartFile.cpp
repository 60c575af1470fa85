/*
 * Keeps an arriving download on disk so that a later try can continue it. Construction reads the
 * record beside an existing part and settles where to resume; accept() then checks the response
 * head against that position, the expected size and the free space, and opens the part for write()
 * and finish(). Afterwards mismatch() and mustGo() tell the caller whether the result is right and
 * whether the part may stay. Where a method returns text, an empty string means success.
 */
#include "PartFile.h"

#include <algorithm>
#include <charconv>

namespace cz {

namespace {

// Accepts only digits that fill the whole text and fit in 64 bits: "12" gives 12, while "", "12x"
// and "-1" give nothing.
std::optional<uint64_t> number(std::string_view s) {
    uint64_t n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return n;
}

/// "bytes FIRST-LAST/TOTAL" (TOTAL may be "*": 0 here).
struct ContentRange {
    uint64_t first = 0, last = 0, total = 0;
};
// "bytes 600-999/1000" gives 600, 999 and 1000. The last byte is inclusive, so it must be below
// the total when one is given.
std::optional<ContentRange> parseContentRange(const std::string& text) {
    const std::string_view s(text);
    if (s.substr(0, 6) != "bytes ") return std::nullopt;
    const size_t dash = s.find('-', 6), slash = s.find('/', 6);
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return std::nullopt;
    const auto first = number(s.substr(6, dash - 6)), last = number(s.substr(dash + 1, slash - dash - 1));
    const std::string_view total = s.substr(slash + 1);
    const auto whole = total == "*" ? std::optional<uint64_t>(0) : number(total);
    if (!first || !last || !whole || *last < *first || (*whole && *last >= *whole)) return std::nullopt;
    return ContentRange{*first, *last, *whole};
}

}  // namespace

// The record is loaded here because the request needs the resume position and validator before any
// answer arrives.
PartFile::PartFile(FileStore& files, const std::string& path, ExpectedFile expected)
    : files_(files), part_(path + kPartSuffix), meta_(path + kMetaSuffix), expected_(std::move(expected)) {
    loadRecord();
}

// Gives nothing while the whole length is unknown, and stays at 1 if more bytes arrive than were
// announced.
std::optional<float> PartFile::fraction() const {
    const uint64_t total = total_.load(std::memory_order_relaxed);
    if (total == 0) return std::nullopt;
    return float(std::min(1.0, double(stored_.load(std::memory_order_relaxed)) / double(total)));
}

// Sorts the answer into a continuation (206), a whole file (200) or a refusal. A 206 counts only
// if a rest was asked for. The stored and total counts change only at the end, so a refusal leaves
// them alone.
std::string PartFile::accept(const HttpHead& head) {
    uint64_t offset = 0, total = 0;
    if (head.status == 206 && resumeFrom_ > 0) {
        const auto range = parseContentRange(head.contentRange);
        // Both ends are inclusive: 600-999 announces 999 - 600 + 1 = 400 bytes, which must equal
        // the content length when that is known. The range must also start where the part ends and
        // reach the end of the file.
        const uint64_t announced = range ? range->last - range->first + 1 : 0;
        if (!range || range->first != resumeFrom_ || (range->total && range->last + 1 != range->total) ||
            (head.contentLength >= 0 && uint64_t(head.contentLength) != announced)) {
            dropPart_ = true;
            return "la respuesta parcial no es el resto pedido (Content-Range \"" + head.contentRange +
                   "\" para bytes=" + std::to_string(resumeFrom_) + "-)";
        }
        offset = resumeFrom_;
        total = range->total ? range->total : expected_.size;
    } else if (head.status == 200) {
        total = head.contentLength >= 0 ? uint64_t(head.contentLength) : expected_.size;
    } else {
        return "respuesta HTTP " + std::to_string(head.status) + " en lugar del vídeo";
    }
    if (expected_.size && total && total != expected_.size) {
        // A mismatch on a continuation condemns the part kept so far; on a whole answer it does
        // not.
        dropPart_ = offset > 0;
        return "el servidor anuncia " + std::to_string(total) + " bytes y el catálogo " + std::to_string(expected_.size);
    }
    if (expected_.sha256.empty() && head.contentType.compare(0, 5, "text/") == 0)
        return "la respuesta es una página de texto (" + head.contentType + "), no un vídeo";
    const uint64_t remaining = total > offset ? total - offset : 0;
    // The spare room is compared first because the sizes are unsigned and the subtraction would
    // wrap. An unknown total leaves nothing to compare, so the check is skipped.
    if (const auto free = files_.freeSpace(); free && remaining > 0 && (*free < kSpareBytes || *free - kSpareBytes < remaining)) {
        noSpace_ = true;  // nothing written: a part there stays as it was
        return "no hay sitio para " + std::to_string(remaining) + " bytes: quedan " + std::to_string(*free) +
               " libres y se dejan siempre " + std::to_string(kSpareBytes);
    }
    if (!open(offset)) return "no se puede escribir " + part_;
    // A validator that only says "about the same" (W/) cannot guard a Range request.
    const std::string validator = !head.etag.empty() && head.etag.compare(0, 2, "W/") != 0 ? head.etag : head.lastModified;
    // Two lines, such as an ETag and then 1000, each closed by a line feed; loadRecord() relies on
    // this form, hence the refusal of a validator that holds a line feed.
    const std::string record = validator + "\n" + std::to_string(total) + "\n";
    if (validator.empty() || validator.find('\n') != std::string::npos ||
        !files_.writeAll(meta_, Bytes(record.begin(), record.end())))
        files_.remove(meta_);  // the part cannot be resumed: the next try starts over
    stored_ = offset;
    total_ = total;
    return "";
}

bool PartFile::write(const uint8_t* data, size_t size) {
    if (!file_ || !file_->write(data, size)) return fail();
    // Digest and count advance only after a successful write, so they describe the bytes handed to
    // the file.
    if (hashing()) hash_.update(data, size);
    stored_.fetch_add(size, std::memory_order_relaxed);
    return true;
}

bool PartFile::finish() { return file_ && (file_->finish() || fail()); }

// A size or digest that is not known is not checked. Meant for a finished body, since a partial
// one would fail the size test.
std::string PartFile::mismatch() const {
    const uint64_t size = stored();
    if (expected_.size && size != expected_.size)
        return "el fichero recibido tiene " + std::to_string(size) + " bytes y el catálogo dice " +
               std::to_string(expected_.size);
    if (hashing() && hash_.hex() != expected_.sha256)
        return "el SHA-256 del fichero recibido es " + hash_.hex() + " y el catálogo dice " + expected_.sha256;
    return "";
}

// More bytes than the announced total also condemn the part: its length could no longer serve as a
// resume position.
bool PartFile::mustGo() const {
    const uint64_t total = total_.load();
    return dropPart_ || (total && stored() > total);
}

void PartFile::removeAll() {
    close();
    files_.remove(part_);
    files_.remove(meta_);
}

// Returns false in every case so that callers can return it directly.
bool PartFile::fail() {
    // A device that filled up gets the room of the part back.
    if (file_ && file_->outOfSpace()) noSpace_ = dropPart_ = true;
    return false;
}

// The record beside a part: its validator, then the whole length (0: never announced).
void PartFile::loadRecord() {
    const auto size = files_.fileSize(part_);
    // Each early return from here on leaves the resume position as it was, so the download starts
    // from the first byte.
    if (!size || *size == 0) return;
    std::string record;
    files_.readEach(meta_, [&](const uint8_t* d, size_t n) { record.append(reinterpret_cast<const char*>(d), n); });
    const size_t end = record.find('\n');
    if (end == std::string::npos || end == 0) return;
    // Skips the first line feed and drops the last: with 5 validator bytes and "1000" the record
    // has 11, and 11 - 5 - 2 = 4 digits remain. If nothing follows the first line, the count wraps
    // and the empty rest is refused.
    const auto total = number(std::string_view(record).substr(end + 1, record.size() - end - 2));
    // Without its closing line feed the record was cut short and its number would lose a digit, so
    // it is not used.
    if (!total || record.back() != '\n') return;
    if (*total && *size >= *total) return;  // whole but not stored: fetch it again
    if (expected_.size && *total && *total != expected_.size) return;  // another file than the catalogue's
    validator_ = record.substr(0, end);
    resumeFrom_ = *size;
    stored_ = *size;
    total_ = *total ? *total : expected_.size;
}

// Opens the part to write from `offset` on (0: anew).
bool PartFile::open(uint64_t offset) {
    hash_.reset();
    if (offset == 0) {
        file_ = files_.openForWriting(part_);
        return file_ != nullptr;
    }
    // The digest covers the whole file: the bytes kept are read again first.
    uint64_t read = 0;
    if (hashing() && !files_.readEach(part_, [&](const uint8_t* d, size_t n) {
            // Caps the digest at the offset: with 500 of 600 bytes read, a block of 256 adds only
            // 100, and later blocks add none.
            const size_t take = size_t(std::min<uint64_t>(n, offset - std::min(read, offset)));
            hash_.update(d, take);
            read += take;
        }))
        return false;
    if (hashing() && read != offset) return false;
    file_ = files_.openForAppending(part_);
    // Appending continues at the end of the file, so the part must be exactly as long as the
    // offset or the new bytes would land in the wrong place.
    return file_ != nullptr && files_.fileSize(part_) == offset;
}

}  // namespace cz
