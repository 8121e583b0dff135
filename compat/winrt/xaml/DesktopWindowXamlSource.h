#pragma once

#include <cstddef>
#include <memory>

#include "compat/win32/Types.h"
#include "compat/winrt/xaml/UIElement.h"

namespace winrt::Windows::UI::Xaml::Hosting {

// One island: a child window of the host window showing one element.
class DesktopWindowXamlSource {
public:
    DesktopWindowXamlSource();
    explicit DesktopWindowXamlSource(std::nullptr_t) {}
    explicit operator bool() const { return state != nullptr; }

    // IDesktopWindowXamlSourceNative: creates the island window under the host.
    void AttachToWindow(HWND parent) const;
    HWND WindowHandle() const;
    UIElement Content() const;
    void Content(const UIElement& value) const;
    // IClosable: the island window is destroyed and the content let go.
    void Close() const;

    struct State;

private:
    std::shared_ptr<State> state;
};

}  // namespace winrt::Windows::UI::Xaml::Hosting

namespace compat::winrt {

// Runs the layout passes and delivers the queued events (Loaded, SizeChanged, GotFocus,
// LostFocus) of every island now, as the islands' window messages would.
void dispatchXamlEvents();

}  // namespace compat::winrt
