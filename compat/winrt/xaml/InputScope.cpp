#include "compat/winrt/xaml/InputScope.h"

#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Input {

InputScopeNameValue InputScopeName::NameValue() const {
    compat::winrt::checkXamlCall("InputScopeName.NameValue");
    return *value;
}

void InputScopeName::NameValue(InputScopeNameValue nameValue) const {
    compat::winrt::checkXamlCall("InputScopeName.NameValue");
    *value = nameValue;
}

InputScope::InputScope() {
    compat::winrt::checkXamlCall("InputScope.InputScope");
}

Foundation::Collections::IVector<InputScopeName> InputScope::Names() const {
    compat::winrt::checkXamlCall("InputScope.Names");
    return names;
}

}  // namespace winrt::Windows::UI::Xaml::Input
