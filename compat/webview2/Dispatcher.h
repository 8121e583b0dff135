#pragma once

#include <functional>

// Runs work later on the calling thread, from its message loop: the stand-in's way of
// delivering completions and events after the call that caused them has returned, as the
// platform does.

namespace compat::webview2 {

void postLater(std::function<void()> work);

}  // namespace compat::webview2
