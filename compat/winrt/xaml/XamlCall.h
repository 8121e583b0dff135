#pragma once

#include <cstdint>
#include <string>

// Every XAML call passes through here, so that tests can make any of them fail.

namespace compat::winrt {

// Throws hresult_error while a failure is set for every call or for this member
// ("TextBox.Text", "ScrollViewer.ViewportWidth", ...).
void checkXamlCall(const char* member);
// Tests: while code is not 0, every XAML call throws hresult_error(code).
void setXamlFailure(int32_t code);
// Tests: while code is not 0, calls of that member ("TextBox.Text", "TextBox.Select",
// "IVector.RemoveAt", "TextCompositionEndedEventArgs.StartIndex" ..., a constructor as
// "TextBox.TextBox") throw hresult_error(code); 0 clears it. A member is named after the
// class that declares it ("Control.Focus", "UIElement.KeyDown", "FrameworkElement.Height").
// Event registrations are members too ("TextBox.TextChanged").
void setXamlMemberFailure(const std::string& member, int32_t code);

}  // namespace compat::winrt
