#include "brelo/ui/widget/DownloadProgressControl.h"

#include <memory>
#include <utility>

#include "brelo/gl/GlState.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/ProgressBar.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/control/WaitIndicator.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

template <typename T>
T* adopt(Control& parent, std::unique_ptr<T> child) {
    T* raw = child.get();
    parent.addChild(std::move(child));
    return raw;
}

void requestRedraw() {
    if (GlState::hasInstance()) {
        GlState::getInstance()->requestRender(1);
    }
}

}  // namespace

DownloadProgressControl::DownloadProgressControl() : Control() {
    waitIndicator = adopt(*this, std::make_unique<WaitIndicator>());
    waitIndicator->startAnimation();
    auto cancel = std::make_unique<Button>();
    cancel->setColorScheme(Button::kSchemeTheme);
    cancel->setButtonType(Button::kTypeText);
    cancel->setBackgroundSpriteId(kCancelBackgroundSprite);
    cancel->setText(StringUtil::localize(String("Cancel")));
    cancel->setEventListener(this);
    cancelButton = adopt(*this, std::move(cancel));
    auto bar = std::make_unique<ProgressBar>();
    bar->setMinValue(0);
    bar->setMaxValue(100);
    progressBar = adopt(*this, std::move(bar));
    for (Label** slot : {&statusLabel, &restLabel, &sizeLabel}) {
        auto label = std::make_unique<Label>();
        label->setFontSize(kFontSize);
        *slot = adopt(*this, std::move(label));
    }
    statusLabel->setText(StringUtil::localize(String("Browser_Status")));
}

DownloadProgressControl::~DownloadProgressControl() {
    if (cancelButton != nullptr) {
        cancelButton->setEventListener(nullptr);
    }
}

void DownloadProgressControl::setReceivedBytes(int64_t value) {
    receivedBytes = value;
    updateSizes();
}

void DownloadProgressControl::setTotalBytes(int64_t value) {
    totalBytes = value;
    updateSizes();
}

void DownloadProgressControl::updateSizes() {
    String text = StringUtil::formatFileSize(receivedBytes);
    if (totalBytes >= 0) {
        text += String(" / ");
        text += StringUtil::formatFileSize(totalBytes);
    }
    sizeLabel->setText(text);
    if (totalBytes > 0) {
        progressBar->setVisible(true, true);
        // A received count past the total (or below 0) is held to the bar's range by the bar.
        progressBar->setValue(static_cast<int>(receivedBytes * 100 / totalBytes));
    } else {
        progressBar->setVisible(false, true);
        progressBar->setValue(0);
    }
    requestRedraw();
}

void DownloadProgressControl::setStatusText(const String& text) {
    statusLabel->setText(text);
    requestRedraw();
}

void DownloadProgressControl::setRestCount(int64_t count) {
    restLabel->setText(StringUtil::format(StringUtil::localize(String("Browser_Rest")), static_cast<long long>(count)));
    requestRedraw();
}

void DownloadProgressControl::setIsRestVisible(bool value) {
    restLabel->setVisible(value, true);
    requestRedraw();
}

void DownloadProgressControl::startIndicator() {
    if (!waitIndicator->isAnimating()) {
        waitIndicator->startAnimation();
    }
}

void DownloadProgressControl::stopIndicator() {
    if (waitIndicator->isAnimating()) {
        waitIndicator->stopAnimation();
    }
}

bool DownloadProgressControl::isNarrowLayout() const { return getContentSize().x < kNarrowWidth; }

void DownloadProgressControl::layoutSubComponents() {
    Control::layoutSubComponents();
    const Vector content = getContentSize();
    const float w = content.x;
    const float h = content.y;
    waitIndicator->setPosition(4.0f, 4.0f, true);
    waitIndicator->setSize(30.0f, h - 8.0f, true);
    cancelButton->setFontSize(kFontSize);
    cancelButton->setPosition(w - 54.0f, h - 34.0f, true);
    cancelButton->setSize(50.0f, 30.0f, true);
    progressBar->setPosition(44.0f, 4.0f, true);
    progressBar->setSize(w - 108.0f, 10.0f, true);
    const float top = kTextTop;
    const float columns = w - 108.0f;
    if (w < kNarrowWidth) {
        const float rowHeight = (h - 4.0f - top) / 2.0f;
        statusLabel->setPosition(44.0f, top, true);
        statusLabel->setSize(columns, rowHeight, true);
        restLabel->setPosition(44.0f, top, true);
        restLabel->setSize(columns, rowHeight, true);
        sizeLabel->setPosition(44.0f, top + rowHeight, true);
        sizeLabel->setSize(columns, rowHeight, true);
    } else {
        const float c = columns / 3.0f;
        const float rowHeight = h - 4.0f - top;
        statusLabel->setPosition(44.0f, top, true);
        sizeLabel->setPosition(44.0f + c, top, true);
        restLabel->setPosition(44.0f + 2.0f * c, top, true);
        for (Label* label : {statusLabel, sizeLabel, restLabel}) {
            label->setSize(c, rowHeight, true);
        }
    }
    statusLabel->setHorizontalAlignment(TextControlBase::kHorizontalAlignmentLeft);
    sizeLabel->setHorizontalAlignment(TextControlBase::kHorizontalAlignmentLeft);
    restLabel->setHorizontalAlignment(TextControlBase::kHorizontalAlignmentRight);
    for (Label* label : {statusLabel, sizeLabel, restLabel}) {
        label->setVerticalAlignment(TextControlBase::kVerticalAlignmentBottom);
    }
}

}  // namespace brelo
