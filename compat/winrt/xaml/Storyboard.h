#pragma once

#include <memory>
#include <string>

#include "compat/winrt/UIColor.h"
#include "compat/winrt/xaml/IVector.h"

namespace winrt::Windows::UI::Xaml::Media::Animation {

// One animation of a visual state: the property it animates and the colour it gives.
class Timeline {
public:
    struct Data {
        std::u16string targetName;
        std::u16string targetProperty;
        UI::Color value;
    };
    Timeline(std::nullptr_t) {}
    explicit Timeline(std::shared_ptr<Data> data) : data(std::move(data)) {}
    explicit operator bool() const { return data != nullptr; }
    const std::shared_ptr<Data>& getData() const { return data; }

private:
    std::shared_ptr<Data> data;
};

class Storyboard {
public:
    Storyboard();
    Storyboard(std::nullptr_t) : children(nullptr) {}
    explicit operator bool() const { return static_cast<bool>(children); }
    Foundation::Collections::IVector<Timeline> Children() const;
    static std::u16string GetTargetProperty(const Timeline& timeline);

private:
    Foundation::Collections::IVector<Timeline> children;
};

}  // namespace winrt::Windows::UI::Xaml::Media::Animation
