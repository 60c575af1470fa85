/*
 * Opens the first loadable library among candidate names, then looks up symbols in it.
 */
#include "SharedLibrary.h"

#include <dlfcn.h>

namespace cz {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // RTLD_NOW makes unresolved symbols fail here, so the next name gets tried.
        if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL))) {
            error_.clear();
            return;
        }
        if (error_.empty()) error_ = dlerror();  // the expected name's reason
    }
}

void* SharedLibrary::find(const char* symbol) {
    if (!handle_) return nullptr;
    void* found = dlsym(handle_, symbol);
    // Later misses leave the first missing name in place.
    if (!found && error_.empty()) error_ = std::string("the library has no function ") + symbol;
    return found;
}

}  // namespace cz
