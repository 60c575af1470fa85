#pragma once
// The coroutine library types in std::, from <coroutine> where the standard library has it, else
// from <experimental/coroutine> (libc++ 13, as Emscripten's is).

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace cz {

// Handing control from one coroutine to another in await_suspend: by returning the next one
// (symmetric transfer, a tail call), or, on WebAssembly without tail calls, by resuming it from
// inside await_suspend (the stack grows by one call per transfer until the next wait).
#if defined(__wasm__) && !defined(__wasm_tail_call__)
using CoroutineTransfer = void;
inline void transferTo(std::coroutine_handle<> next) { next.resume(); }
inline void transferToNone() {}
#else
using CoroutineTransfer = std::coroutine_handle<>;
inline std::coroutine_handle<> transferTo(std::coroutine_handle<> next) { return next; }
inline std::coroutine_handle<> transferToNone() { return std::noop_coroutine(); }
#endif

}  // namespace cz
