// Picks the coroutine header of the toolchain: <coroutine> on current compilers, the
// experimental one on the web toolchain (emscripten 3.1.6 / clang 14).
#pragma once

#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace Engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace Engine::co
#else
#include <experimental/coroutine>
namespace Engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace Engine::co
#endif
