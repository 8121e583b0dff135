#include "brelo/ui/control/EditField.h"

#include <cmath>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/ui/control/EditableTextPlatform.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

EditField::EditField() {
    initializeEditField();
}

EditField::EditField(int32_t id) : EditableText(id) {
    initializeEditField();
}

void EditField::initializeEditField() {
    setEventListener(nullptr);
    TextControlBase::setVerticalAlignment(kVerticalAlignmentMiddle);
    setPadding(0.0f, kHorizontalPadding, 0.0f, kHorizontalPadding);
    createTextBox();
    applyTextBoxProperties();
}

EditField::~EditField() {
    if (isEditing()) {
        requestEndEditing();
    }
    destroyTextBox();
}

void EditField::createTextBox() {
    EditableText::createTextBox();
    try {
        getPlatform()->textBox.VerticalAlignment(winrt::Windows::UI::Xaml::VerticalAlignment::Center);
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(
            error, kErrorFailedInitialize,
            String(U"Failed to set the mode: ") + ErrorUtil::getStringFromHresultError(error));
    }
}

void EditField::applyFont() {
    EditableText::applyFont();
    fitTextBoxHeight();
}

void EditField::applyFontSize() {
    EditableText::applyFontSize();
    fitTextBoxHeight();
}

void EditField::fitTextBoxHeight() {
    const auto& box = getPlatform()->textBox;
    if (!box) {
        return;
    }
    try {
        float lineHeight = 0.0f;
        getFontMetrics(getFontName(), getFontSize(), nullptr, nullptr, nullptr, &lineHeight, nullptr, nullptr);
        box.Height(std::ceil(lineHeight));
    } catch (const winrt::hresult_error&) {
        // The text box keeps its height.
    } catch (const Exception&) {
        // Without metrics of the font the text box keeps its height.
    }
}

}  // namespace brelo
