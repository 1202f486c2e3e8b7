// The one place where an error that escapes an event handler ends: its text is shown and the
// user either goes on (the handler is abandoned) or ends the program at once. No exception
// ever reaches Qt's event loop.
#pragma once

#include <functional>

void guarded(const std::function<void()>& handler);

// A slot that runs a handler of a window under the guard.
template <typename Window> auto guardedSlot(Window* window, void (Window::*handler)())
{
    return [window, handler] { guarded([window, handler] { (window->*handler)(); }); };
}

// A slot that runs a handler of a window under the guard with the value it was connected with.
template <typename Window, typename Value>
auto guardedSlot(Window* window, void (Window::*handler)(Value), Value value)
{
    return [window, handler, value] { guarded([=] { (window->*handler)(value); }); };
}
