#pragma once

#include <cstddef>
#include <memory>

namespace compat::winrt {

struct XamlNode;

}  // namespace compat::winrt

namespace winrt::Windows::Foundation {

// The root of every runtime object handle here: a reference to one object of the model.
class IInspectable {
public:
    IInspectable() = default;
    IInspectable(std::nullptr_t) {}
    explicit IInspectable(std::shared_ptr<compat::winrt::XamlNode> node) : node(std::move(node)) {}
    explicit operator bool() const { return node != nullptr; }
    bool operator==(const IInspectable& other) const { return node == other.node; }

    // The same object under another class; empty when it is not one.
    template <class T>
    T try_as() const {
        T result{nullptr};
        if (node && T::accepts(*node)) {
            static_cast<IInspectable&>(result).node = node;
        }
        return result;
    }
    template <class T>
    T as() const {
        T result = try_as<T>();
        if (!result) {
            throwNoInterface();
        }
        return result;
    }
    static bool accepts(const compat::winrt::XamlNode&) { return true; }

    const std::shared_ptr<compat::winrt::XamlNode>& getNode() const { return node; }

protected:
    [[noreturn]] static void throwNoInterface();

    std::shared_ptr<compat::winrt::XamlNode> node;
};

}  // namespace winrt::Windows::Foundation
