#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "compat/winrt/xaml/IVector.h"

namespace winrt::Windows::UI::Xaml::Input {

enum class InputScopeNameValue : int32_t {
    Default = 0,
    Url = 1,
    EmailSmtpAddress = 5,
    Number = 29,
    TelephoneNumber = 32,
    Search = 50,
    NumericPin = 64,
};

class InputScopeName {
public:
    InputScopeName() : value(std::make_shared<InputScopeNameValue>(InputScopeNameValue::Default)) {}
    InputScopeName(std::nullptr_t) {}
    explicit InputScopeName(InputScopeNameValue nameValue) : value(std::make_shared<InputScopeNameValue>(nameValue)) {}
    explicit operator bool() const { return value != nullptr; }
    InputScopeNameValue NameValue() const;
    void NameValue(InputScopeNameValue nameValue) const;

private:
    std::shared_ptr<InputScopeNameValue> value;
};

class InputScope {
public:
    InputScope();
    InputScope(std::nullptr_t) : names(nullptr) {}
    explicit operator bool() const { return static_cast<bool>(names); }
    Foundation::Collections::IVector<InputScopeName> Names() const;

private:
    Foundation::Collections::IVector<InputScopeName> names;
};

}  // namespace winrt::Windows::UI::Xaml::Input
