#pragma once

// The one place that knows where the coroutine library lives: g++ ships <coroutine>, the web
// toolchain's libc++ only the older <experimental/coroutine>. Everything else names
// engine::coro and uses only what both provide.
#if __has_include(<coroutine>) && defined(__cpp_impl_coroutine)
#include <coroutine>
#define PB_CORO_NAMESPACE std
#define PB_CORO_HAS_NOOP 1
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
#define PB_CORO_NAMESPACE std::experimental
#if defined(__has_builtin)
#if __has_builtin(__builtin_coro_noop)
#define PB_CORO_HAS_NOOP 1
#endif
#endif
#ifndef PB_CORO_HAS_NOOP
#define PB_CORO_HAS_NOOP 0
#endif
// clang warns that std::experimental is going away at the first coroutine body of every file,
// not at this include, so a push/pop around the include cannot reach it. Silence just that
// warning; this branch only exists while the toolchain lacks <coroutine>.
#if defined(__clang__) && defined(__has_warning)
#if __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif
#else
#error "No coroutine support in this toolchain"
#endif

namespace engine::coro {

using PB_CORO_NAMESPACE::coroutine_handle;
using PB_CORO_NAMESPACE::suspend_always;
using PB_CORO_NAMESPACE::suspend_never;
#if PB_CORO_HAS_NOOP
using PB_CORO_NAMESPACE::noop_coroutine;
#endif

} // namespace engine::coro

#undef PB_CORO_NAMESPACE
