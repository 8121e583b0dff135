#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "compat/winrt/xaml/IVector.h"
#include "compat/winrt/xaml/VisualState.h"

namespace winrt::Windows::UI::Xaml {

class VisualStateGroup {
public:
    VisualStateGroup(std::nullptr_t) : states(nullptr) {}
    VisualStateGroup(std::u16string name, Foundation::Collections::IVector<VisualState> states)
        : name(std::make_shared<std::u16string>(std::move(name))), states(std::move(states)) {}
    explicit operator bool() const { return name != nullptr; }
    std::u16string Name() const;
    Foundation::Collections::IVector<VisualState> States() const;

private:
    std::shared_ptr<std::u16string> name;
    Foundation::Collections::IVector<VisualState> states;
};

}  // namespace winrt::Windows::UI::Xaml
