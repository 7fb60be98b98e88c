#pragma once
// The coroutine library under one name. The web build's standard library (libc++ 13) still has it only as
// <experimental/coroutine>; the native one has <coroutine>. Everything else names jb::co::.

#if __has_include(<coroutine>)
#include <coroutine>
namespace jb::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace jb::co
#else
#include <experimental/coroutine>
namespace jb::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace jb::co
#endif
