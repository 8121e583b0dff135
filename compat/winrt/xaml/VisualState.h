#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "compat/winrt/xaml/Storyboard.h"

namespace winrt::Windows::UI::Xaml {

class VisualState {
public:
    struct Data {
        std::u16string name;
        Media::Animation::Storyboard storyboard{nullptr};
    };
    VisualState(std::nullptr_t) {}
    explicit VisualState(std::shared_ptr<Data> data) : data(std::move(data)) {}
    explicit operator bool() const { return data != nullptr; }
    std::u16string Name() const;
    Media::Animation::Storyboard Storyboard() const;

private:
    std::shared_ptr<Data> data;
};

}  // namespace winrt::Windows::UI::Xaml
