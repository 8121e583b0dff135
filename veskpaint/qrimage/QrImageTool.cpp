#include "veskpaint/qrimage/QrImageTool.h"

#include <cmath>
#include <ctime>

#include "brelo/component/Component.h"
#include "brelo/engine/Color.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/qrcode/QrCodeUtil.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/ui/control/Label.h"
#include "brelo/util/StringUtil.h"

namespace veskpaint {

using brelo::PixelDataFormat;
using brelo::PlainImageInner;
using brelo::String;
using brelo::Vector;

namespace {

constexpr brelo::Color kOpaqueBlack(0, 0, 0, 255);
constexpr brelo::Color kOpaqueWhite(255, 255, 255, 255);
// Larger pictures than this are no share picture; it also keeps the size conversions defined.
constexpr float kLargestSide = 8192.0f;

constexpr int32_t kMargin = 20;
constexpr int32_t kLineHeight = 40;
constexpr int32_t kApplicationIconSide = 40;
constexpr int32_t kKindIconSide = 80;
constexpr int32_t kNameX = kMargin + kApplicationIconSide + 10;
constexpr int32_t kTitleY = kLineHeight + kMargin + 18;

// Characters a file name cannot hold on the platforms the picture may travel to.
bool isRemovedFromFileName(char32_t c) {
    switch (c) {
        case U'"':
        case U'*':
        case U'/':
        case U':':
        case U'<':
        case U'>':
        case U'?':
        case U'\\':
        case U'|':
        case U'\u00A5':
            return true;
        default:
            // A name from an imported code may hold control characters, which would cut
            // (NUL) or break (line ends) the path.
            return c < 0x20 || c == 0x7F;
    }
}

// Draws component at width x height and copies it into picture at (x, y).
void drawInto(PlainImageInner<true>* picture, brelo::Component* component, int32_t width, int32_t height, int32_t x,
              int32_t y) {
    PlainImageInner<true> part(width, height, PixelDataFormat::RGBA8bit);
    part.renderComponent(component);
    picture->copyFrom(x, y, part, 0, 0, width, height);
}

void drawSprite(PlainImageInner<true>* picture, int32_t spriteId, int32_t side, int32_t x, int32_t y) {
    brelo::Sprite sprite;
    sprite.setSpriteId(spriteId);
    sprite.setSize(static_cast<float>(side), static_cast<float>(side), false);
    drawInto(picture, &sprite, side, side, x, y);
}

}  // namespace

QrImageTool::~QrImageTool() = default;

std::unique_ptr<brelo::Component> QrImageTool::createPreviewComponent() { return nullptr; }

String QrImageTool::limitNameLength(const String& name) {
    return name.size() <= static_cast<size_t>(kNameLengthLimit) ? name : String(name.substr(0, kNameLengthLimit));
}

std::unique_ptr<brelo::Label> QrImageTool::createLabel(const String& text, const Vector& size) {
    auto label = std::make_unique<brelo::Label>(text, kOpaqueBlack, size.y);
    label->setSize(size, false);
    label->setBackgroundColor(kOpaqueWhite);
    return label;
}

std::unique_ptr<PlainImageInner<true>> QrImageTool::createQrImage() {
    const Vector size = getImageSize();
    if (!(size.x >= 1.0f && size.x <= kLargestSide && size.y >= 1.0f && size.y <= kLargestSide)) {
        return nullptr;
    }
    const auto w = static_cast<int32_t>(size.x);
    const auto h = static_cast<int32_t>(size.y);
    auto picture = std::make_unique<PlainImageInner<true>>(w, h, PixelDataFormat::RGBA8bit);
    picture->fillRgba(255, 255, 255, 255);

    drawSprite(picture.get(), kApplicationIconSpriteId, kApplicationIconSide, kMargin, kMargin);
    {
        const Vector nameSize(static_cast<float>(w - 80), static_cast<float>(kLineHeight));
        auto name = createLabel(brelo::StringUtil::localize(U"ApplicationName"), nameSize);
        drawInto(picture.get(), name.get(), w - 80, kLineHeight, kNameX, kMargin);
    }
    // The kind icon is drawn after the name, whose area reaches under it.
    drawSprite(picture.get(), getIconSpriteId(), kKindIconSide, w - 100, kMargin);
    {
        const Vector titleSize(static_cast<float>(w - 120), static_cast<float>(kLineHeight));
        auto title = createLabel(limitNameLength(getTitle()), titleSize);
        title->setLabelType(brelo::TextControlBase::kLabelTypeNormal);
        if (layoutDirection == kLayoutRightToLeft) {
            title->setHorizontalAlignment(brelo::TextControlBase::kHorizontalAlignmentRight);
        }
        drawInto(picture.get(), title.get(), w - 120, kLineHeight, kMargin, kTitleY);
    }

    std::unique_ptr<brelo::ByteArrayOutputStream> data = createQrData();
    if (!data) {
        return nullptr;
    }
    std::unique_ptr<PlainImageInner<true>> code = brelo::QrCodeUtil::createQrCodeImage(
        reinterpret_cast<const char*>(data->getBuffer()), data->getLength(), 0);
    if (!code) {
        return nullptr;
    }
    PlainImageInner<true> enlarged;
    if (!enlarged.resizeFrom(*code, kCodeSide, kCodeSide, false)) {
        return nullptr;
    }
    picture->copyFrom(112, kCodeTop, enlarged, 0, 0, kCodeSide, kCodeSide);

    if (std::unique_ptr<brelo::Component> preview = createPreviewComponent()) {
        drawInto(picture.get(), preview.get(), kCodeSide, kCodeSide, w - 528, kCodeTop);
    }
    {
        const Vector tagSize(static_cast<float>(w - 40), static_cast<float>(kLineHeight));
        auto tag = createLabel(getTagText(), tagSize);
        drawInto(picture.get(), tag.get(), w - 40, kLineHeight, kMargin, h - 60);
    }
    return picture;
}

String QrImageTool::getFileName() {
    String name;
    for (char32_t c : limitNameLength(getTitle())) {
        if (!isRemovedFromFileName(c)) {
            name.push_back(c);
        }
    }
    std::tm local{};
    brelo::SystemClock::toLocalTime(static_cast<int64_t>(std::floor(brelo::SystemClock::getCurrentTime())), &local);
    name += brelo::StringUtil::format(U"_%1$04d%2$02d%3$02d%4$02d%5$02d%6$02d", local.tm_year + 1900, local.tm_mon + 1,
                                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name + U".png";
}

}  // namespace veskpaint
