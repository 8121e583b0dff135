#include "compat/winrt/xaml/PropertyValue.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::Foundation {

IInspectable PropertyValue::CreateUInt64(uint64_t value) {
    std::shared_ptr<XamlNode> boxed = makeNode(XamlKind::PropertyValue, "PropertyValue.CreateUInt64");
    boxed->boxedValue = value;
    return IInspectable(boxed);
}

}  // namespace winrt::Windows::Foundation

namespace winrt {

template <>
uint64_t unbox_value<uint64_t>(const Windows::Foundation::IInspectable& value) {
    compat::winrt::checkXamlCall("IReference.Value");
    const std::shared_ptr<XamlNode>& boxed = value.getNode();
    if (!boxed || boxed->kind != XamlKind::PropertyValue) {
        throw hresult_error(E_NOINTERFACE);
    }
    return boxed->boxedValue;
}

}  // namespace winrt
