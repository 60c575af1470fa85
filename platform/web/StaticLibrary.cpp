// The browser build's SharedLibrary: a page loads no library at run time, so the libraries the
// desktop opens when first needed are linked in, and their functions are found in this table.
#include "platform/SharedLibrary.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

namespace cz {

namespace {

struct LinkedFunction {
    const char* name;
    void* address;
};

#define CZ_LINKED(name) {#name, reinterpret_cast<void*>(&::name)},
const LinkedFunction kLinked[] = {CZ_LINKED(ov_open_callbacks) CZ_LINKED(ov_clear) CZ_LINKED(ov_read) CZ_LINKED(ov_pcm_seek)
                                      CZ_LINKED(ov_pcm_total) CZ_LINKED(ov_info)};
#undef CZ_LINKED

const char* const kLinkedLibraries[] = {"libvorbisfile.so.3", "libvorbisfile.so"};

}  // namespace

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names)
        for (const char* linked : kLinkedLibraries)
            if (std::strcmp(name, linked) == 0) {
                handle_ = this;
                return;
            }
    error_ = std::string(*names.begin()) + " is not part of the browser build";
}

void* SharedLibrary::find(const char* symbol) {
    if (!handle_) return nullptr;
    for (const LinkedFunction& f : kLinked)
        if (std::strcmp(f.name, symbol) == 0) return f.address;
    if (error_.empty()) error_ = std::string("the browser build has no function ") + symbol;
    return nullptr;
}

}  // namespace cz
