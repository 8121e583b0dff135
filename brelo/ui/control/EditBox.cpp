#include "brelo/ui/control/EditBox.h"

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/ui/control/EditableTextPlatform.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

EditBox::EditBox(int32_t id) : EditableText(id) {
    setEventListener(nullptr);
    TextControlBase::setVerticalAlignment(kVerticalAlignmentTop);
    TextControlBase::setLabelType(kLabelTypeLineBreak);
    setPadding(kPadding);
    createTextBox();
    applyTextBoxProperties();
}

EditBox::~EditBox() {
    if (isEditing()) {
        requestEndEditing();
    }
    destroyTextBox();
}

void EditBox::createTextBox() {
    EditableText::createTextBox();
    try {
        const auto& box = getPlatform()->textBox;
        box.VerticalAlignment(winrt::Windows::UI::Xaml::VerticalAlignment::Top);
        box.AcceptsReturn(true);
        box.TextWrapping(winrt::Windows::UI::Xaml::TextWrapping::Wrap);
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(
            error, kErrorFailedInitialize,
            String(U"Failed to set the multi-line mode: ") + ErrorUtil::getStringFromHresultError(error));
    }
}

}  // namespace brelo
