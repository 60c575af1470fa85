#pragma once
// A system library opened when it is first needed instead of linked in. A linked library is
// mapped, relocated and initialised, with everything it depends on, at every start of the app,
// whether the run uses it or not: the HTTPS stack and the sound mixer (with their codecs and
// crypto libraries) cost a start about 20 ms and several megabytes, and libmpv far more.
//
// The functions are listed once, with the library's own names (an X-macro), and called through
// a table of pointers typed from the library's header:
//
//   #define MPV_FUNCTIONS(X) X(mpv_create) X(mpv_initialize)
//   struct MpvApi { CZ_LIBRARY_FIELDS(MPV_FUNCTIONS) };
//   SharedLibrary library({"libmpv.so.2"});
//   MpvApi api;
//   CZ_LIBRARY_BIND_ALL(library, api, MPV_FUNCTIONS);  // then library.error() tells if any is missing
//   api.mpv_create();

#include <initializer_list>
#include <string>

namespace cz {

class SharedLibrary {
public:
    /// Opens the first of `names` (sonames, the expected one first) that loads. A library is
    /// never closed: its threads and exit handlers may outlive its last use.
    explicit SharedLibrary(std::initializer_list<const char*> names);
    bool loaded() const { return handle_ != nullptr; }
    /// Why the library did not load, or the first function it lacks; "" when all is well.
    const std::string& error() const { return error_; }

    /// Finds `symbol` and stores it in `function`; a missing one is remembered in error().
    template <class F>
    void bind(F& function, const char* symbol) {
        function = reinterpret_cast<F>(find(symbol));
    }

private:
    void* find(const char* symbol);
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace cz

// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a declarator's name, which takes none
#define CZ_LIBRARY_FIELD(name) decltype(&::name) name = nullptr;
#define CZ_LIBRARY_FIELDS(list) list(CZ_LIBRARY_FIELD)
#define CZ_LIBRARY_BIND(name) library_.bind(api_.name, #name);
/// Binds every function of `list` in `api` from `library` (both plain names in scope).
#define CZ_LIBRARY_BIND_ALL(library, api, list) \
    do {                                        \
        auto& library_ = (library);             \
        auto& api_ = (api);                     \
        list(CZ_LIBRARY_BIND)                   \
    } while (false)
