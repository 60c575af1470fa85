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
