#include "veskpaint/title/TitleTextMetrics.h"

#include "brelo/ui/control/TextControlBase.h"

namespace veskpaint {

namespace {

class PlatformTitleTextMetrics final : public TitleTextMetrics {
public:
    brelo::Vector measureText(const brelo::String& text, const brelo::String& fontName, float fontSize) override {
        return brelo::TextControlBase::getTextDrawingSize(text, fontName, fontSize, 0.0f);
    }

    float getLineHeight(const brelo::String& fontName, float fontSize) override {
        float lineHeight = 0.0f;
        brelo::TextControlBase::getFontMetrics(fontName, fontSize, nullptr, nullptr, nullptr, &lineHeight, nullptr,
                                               nullptr);
        return lineHeight;
    }
};

}  // namespace

TitleTextMetrics* TitleTextMetrics::getPlatformMetrics() {
    static PlatformTitleTextMetrics metrics;
    return &metrics;
}

}  // namespace veskpaint
