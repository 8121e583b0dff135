#include "veskpaint/title/RankingItem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/ImageBox.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/LayoutAlignment.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/control/WaitIndicator.h"
#include "brelo/ui/gesture/TapGesture.h"
#include "brelo/ui/layout/FrameLayout.h"
#include "brelo/ui/layout/FrameLayoutInfo.h"
#include "brelo/ui/layout/HorizontalLayout.h"
#include "brelo/ui/layout/HorizontalLayoutInfo.h"
#include "brelo/ui/layout/VerticalLayoutInfo.h"
#include "veskpaint/title/ArtRankingTool.h"
#include "veskpaint/title/RankingItemListener.h"
#include "veskpaint/title/TitleTextMetrics.h"

namespace veskpaint {

using brelo::Color;
using brelo::LayoutAlignment;
using brelo::LayoutInfo;
using brelo::String;
using brelo::Vector;

namespace {

const Color kItemWhite{255, 255, 255, 255};
const Color kItemClearWhite{255, 255, 255, 0};
const Color kItemBorderGrey{170, 170, 170, 255};
const Color kItemIndicatorGrey{127, 127, 127, 255};

int32_t itemAlignment(LayoutAlignment value) {
    return static_cast<int32_t>(value);
}

void requestItemRedraw() {
    if (brelo::GlState* state = brelo::GlState::getInstance()) {
        state->requestRender(1);
    }
}

}  // namespace

RankingItem::RankingItem(ArtRankingTool* tool, int32_t headerSpriteId, TitleTextMetrics* metrics)
    : metrics(metrics != nullptr ? metrics : TitleTextMetrics::getPlatformMetrics()), rankingTool(tool) {
    createItemControls(headerSpriteId);
}

RankingItem::~RankingItem() {
    if (waitIndicator != nullptr) {
        waitIndicator->stopAnimation();
    }
    if (tapGesture != nullptr) {
        tapGesture->setListener(nullptr);
    }
    if (rankingTool != nullptr) {
        rankingTool->removeArtRankingToolListener(getWeak<ArtRankingToolListener>());
    }
    setDestroyed<ArtRankingToolListener>();
}

void RankingItem::createItemControls(int32_t headerSpriteId) {
    setPadding(0.0f, kHorizontalPadding, 0.0f, kHorizontalPadding);

    {
        auto row = std::make_unique<brelo::HorizontalLayout>();
        headerRow = row.get();
        auto info = std::make_unique<brelo::VerticalLayoutInfo>();
        info->setAlignment(itemAlignment(LayoutAlignment::Center));
        info->setHeight(kHeaderRowHeight);
        addChild(std::move(row), std::move(info));
    }
    {
        auto icon = std::make_unique<brelo::Sprite>(headerSpriteId);
        icon->setSize(kHeaderIconSize, kHeaderIconSize, false);
        headerIcon = icon.get();
        auto info = std::make_unique<brelo::HorizontalLayoutInfo>();
        info->setAlignment(itemAlignment(LayoutAlignment::Left));
        info->setSize(Vector(kHeaderIconSize, kHeaderIconSize));
        info->setMargin(LayoutInfo::kMarginRight, kHeaderIconGap);
        headerRow->addChild(std::move(icon), std::move(info));
    }
    {
        auto label = std::make_unique<brelo::Label>();
        label->setTextColor(kItemWhite);
        label->setFontSize(kFontSize);
        label->setLabelType(brelo::TextControlBase::kLabelTypeNormal);
        headerLabel = label.get();
        auto info = std::make_unique<brelo::HorizontalLayoutInfo>();
        info->setLayoutFlag(LayoutInfo::kMatchParentHeight);
        headerRow->addChild(std::move(label), std::move(info));
    }
    {
        auto frame = std::make_unique<brelo::FrameLayout>();
        thumbnailFrame = frame.get();
        auto info = std::make_unique<brelo::VerticalLayoutInfo>();
        info->setWidthPercent(1.0f);
        info->setHeightPercent(1.0f);
        addChild(std::move(frame), std::move(info));
    }
    {
        auto area = std::make_unique<brelo::FrameLayout>();
        thumbnailTapArea = area.get();
        // The whole square takes the tap, also beside the picture.
        area->setIsChildHitTestDisabled(true);
        tapGesture = new brelo::TapGesture(thumbnailTapArea);
        tapGesture->setListener(this);
        area->setGesture(tapGesture);
        auto info = std::make_unique<brelo::FrameLayoutInfo>();
        info->setAlignment(itemAlignment(LayoutAlignment::Center));
        thumbnailFrame->addChild(std::move(area), std::move(info));
    }
    {
        auto box = std::make_unique<brelo::ImageBox>(nullptr, false);
        box->ownsImage = false;
        box->setMinificationFilter(brelo::ImageBox::kFilterLinear);
        box->setMagnificationFilter(brelo::ImageBox::kFilterLinear);
        box->setBorderWidth(1.0f);
        box->setBorderColor(kItemBorderGrey);
        box->setBackgroundColor(kItemWhite);
        thumbnailImageBox = box.get();
        auto info = std::make_unique<brelo::FrameLayoutInfo>();
        info->setAlignment(itemAlignment(LayoutAlignment::Center));
        thumbnailTapArea->addChild(std::move(box), std::move(info));
    }
    {
        auto indicator = std::make_unique<brelo::WaitIndicator>();
        indicator->setColor(kItemIndicatorGrey);
        indicator->setSize(kWaitIndicatorSize, kWaitIndicatorSize, false);
        indicator->startAnimation();
        waitIndicator = indicator.get();
        auto info = std::make_unique<brelo::FrameLayoutInfo>();
        info->setAlignment(itemAlignment(LayoutAlignment::Center));
        info->setSize(Vector(kWaitIndicatorSize, kWaitIndicatorSize));
        thumbnailTapArea->addChild(std::move(indicator), std::move(info));
    }
    {
        auto label = std::make_unique<brelo::Label>();
        label->setTextColor(kItemWhite);
        label->setFontSize(kFontSize);
        label->setHorizontalAlignment(brelo::TextControlBase::kHorizontalAlignmentCenter);
        label->setLabelType(brelo::TextControlBase::kLabelTypeLineBreak);
        nameLabel = label.get();
        auto info = std::make_unique<brelo::VerticalLayoutInfo>();
        info->setAlignment(itemAlignment(LayoutAlignment::Center));
        info->setHeight(kNameHeight);
        addChild(std::move(label), std::move(info));
    }
    if (rankingTool != nullptr) {
        rankingTool->addArtRankingToolListener(getWeak<ArtRankingToolListener>());
    }
}

float RankingItem::getThumbnailLimit() {
    // This program runs on the desktop, which always counts as a tablet-class device.
    return 200.0f;
}

Vector RankingItem::getThumbnailBox(const Vector& itemSize, float limit) {
    return Vector(std::min(std::max(itemSize.x - 2.0f * kHorizontalPadding, 0.0f), limit),
                  std::min(std::max(itemSize.y - kTextRowsHeight, 0.0f), limit));
}

Vector RankingItem::fitImage(const Vector& imageSize, const Vector& box) {
    const float iw = std::trunc(imageSize.x);
    const float ih = std::trunc(imageSize.y);
    if (!(iw > 0.0f) || !(ih > 0.0f)) {
        return Vector();
    }
    const float s = std::min(box.x / iw, box.y / ih);
    return Vector(std::round(s * imageSize.x), std::round(s * imageSize.y));
}

int RankingItem::countLines(const String& text) {
    int lines = 1;
    char32_t previous = 0;
    for (char32_t c : text) {
        if (c == U'\r' || (c == U'\n' && previous != U'\r')) {
            ++lines;
        }
        previous = c;
    }
    return lines;
}

Vector RankingItem::measure(const String& text) const {
    if (text.empty()) {
        return Vector();
    }
    return metrics->measureText(text, nameLabel->getFontName(), kFontSize);
}

void RankingItem::updateThumbnailBackground() {
    if (thumbnailImageBox->hasImage()) {
        if (!isThumbnailOpaque) {
            // Transparent parts of the picture show the shared pattern.
            brelo::GlState* state = brelo::GlState::getInstance();
            brelo::Texture* pattern =
                state != nullptr && state->getTextureManager() != nullptr
                    ? state->getTextureManager()->getTexture(kPatternTextureId)
                    : nullptr;
            thumbnailImageBox->setTileTexture(pattern, brelo::ImageBox::kStraightBlendType,
                                              brelo::ImageBox::kFilterNearest, brelo::ImageBox::kFilterNearest);
            return;
        }
        thumbnailImageBox->setTileTexture(nullptr, brelo::ImageBox::kStraightBlendType,
                                          brelo::ImageBox::kFilterNearest, brelo::ImageBox::kFilterNearest);
        thumbnailImageBox->setBackgroundColor(kItemClearWhite);
        return;
    }
    thumbnailImageBox->setTileTexture(nullptr, brelo::ImageBox::kStraightBlendType, brelo::ImageBox::kFilterNearest,
                                      brelo::ImageBox::kFilterNearest);
    thumbnailImageBox->setBackgroundColor(kItemWhite);
}

void RankingItem::setRankingTool(ArtRankingTool* tool) {
    if (tool == rankingTool) {
        return;
    }
    if (rankingTool != nullptr) {
        hideTexture();
        thumbnailUrl.clear();
        thumbnailSize = Vector();
        updateThumbnailBackground();
        rankingTool->removeArtRankingToolListener(getWeak<ArtRankingToolListener>());
    }
    rankingTool = tool;
    if (rankingTool != nullptr) {
        rankingTool->addArtRankingToolListener(getWeak<ArtRankingToolListener>());
    }
}

bool RankingItem::isThumbnailLoaded() {
    return rankingTool != nullptr && !thumbnailUrl.empty() && rankingTool->isThumbnailLoaded(thumbnailUrl) &&
           thumbnailImageBox->hasImage();
}

bool RankingItem::isThumbnailFailed() {
    return rankingTool != nullptr && !thumbnailUrl.empty() && rankingTool->isThumbnailFailed(thumbnailUrl);
}

void RankingItem::stopWaitIndicator() {
    if (waitIndicator->isVisible()) {
        waitIndicator->stopAnimation();
    }
}

void RankingItem::startWaitIndicator() {
    if (waitIndicator->isVisible()) {
        waitIndicator->startAnimation();
    }
}

void RankingItem::updateContents() {
    if (rankingTool == nullptr) {
        for (brelo::Component* part : std::initializer_list<brelo::Component*>{headerIcon, headerLabel,
                                                                              thumbnailImageBox, nameLabel}) {
            part->setVisible(false, true);
        }
        return;
    }
    for (brelo::Component* part :
         std::initializer_list<brelo::Component*>{headerIcon, headerLabel, thumbnailImageBox, nameLabel}) {
        part->setVisible(true, true);
    }
    const String header = getHeaderText();
    headerTextSize = measure(header);
    headerLabel->setText(header);
    updateThumbnail();
    const String name = getNameText();
    nameTextSize = measure(name);
    nameLabel->setText(name);
    setNeedsLayout(true);
}

void RankingItem::showTexture(brelo::Texture* texture) {
    thumbnailImageBox->setImage(texture);
    if (usesNearestFilter) {
        thumbnailImageBox->setMinificationFilter(brelo::ImageBox::kFilterNearest);
        thumbnailImageBox->setMagnificationFilter(brelo::ImageBox::kFilterNearest);
    }
}

void RankingItem::hideTexture() {
    thumbnailImageBox->setImage(nullptr);
}

void RankingItem::hideWaitIndicator() {
    waitIndicator->stopAnimation();
    waitIndicator->setVisible(false, true);
}

void RankingItem::updateThumbnail() {
    const String url = getThumbnailUrl();
    thumbnailSize = getThumbnailSize();
    usesNearestFilter = isThumbnailNearest();
    if (url == thumbnailUrl && thumbnailImageBox->hasImage()) {
        return;
    }
    thumbnailUrl = url;
    if (!url.empty() && rankingTool != nullptr && !rankingTool->isThumbnailFailed(url)) {
        if (rankingTool->isThumbnailLoaded(url)) {
            brelo::Texture* texture = rankingTool->getThumbnailTexture(url);
            updateOpacity(texture);
            showTexture(texture);
            hideWaitIndicator();
        } else {
            if (!rankingTool->isThumbnailLoading(url)) {
                rankingTool->requestThumbnail(url);
            }
            hideTexture();
            waitIndicator->setVisible(true, true);
            waitIndicator->startAnimation();
        }
    } else {
        // A failed picture is not asked for again by the item.
        hideTexture();
        hideWaitIndicator();
    }
    updateThumbnailBackground();
    setNeedsLayout(true);
}

void RankingItem::updateOpacity(brelo::Texture* texture) {
    isThumbnailOpaque = true;
    if (texture == nullptr) {
        return;
    }
    try {
        std::unique_ptr<brelo::PlainImageInner<false>> image = texture->getImage();
        if (image) {
            isThumbnailOpaque = image->isAllAlpha(255);
        }
    } catch (const brelo::Exception&) {
        // A picture whose pixels cannot be read is drawn as it is.
        isThumbnailOpaque = true;
    }
}

void RankingItem::layoutSubComponents() {
    const float innerWidth = getWidth() - 2.0f * kHorizontalPadding;
    const float limit = getThumbnailLimit();
    const float iconWidth = headerIcon->getWidth();

    const float rowWidth = std::min(iconWidth + kHeaderIconGap + headerTextSize.x, innerWidth);
    if (LayoutInfo* info = getLayoutInfo(headerRow)) {
        info->setWidth(std::max(rowWidth, 0.0f));
    }
    headerRow->setWidth(std::max(rowWidth, 0.0f), false);
    if (LayoutInfo* info = headerRow->getLayoutInfo(headerLabel)) {
        info->setWidth(std::max(rowWidth - iconWidth - kHeaderIconGap, 1.0f));
    }

    float nameHeight = 0.0f;
    const String& name = nameLabel->getText();
    if (name.find(U'\r') != String::npos || name.find(U'\n') != String::npos) {
        nameHeight = nameTextSize.y / static_cast<float>(countLines(name)) * 2.0f;
    } else if (innerWidth >= nameTextSize.x) {
        nameLabel->setVerticalAlignment(brelo::TextControlBase::kVerticalAlignmentMiddle);
        nameHeight = nameTextSize.y;
    } else {
        nameLabel->setVerticalAlignment(brelo::TextControlBase::kVerticalAlignmentTop);
        nameHeight = 2.0f * nameTextSize.y;
    }
    if (LayoutInfo* info = getLayoutInfo(nameLabel)) {
        info->setSize(Vector(std::max(std::min(nameTextSize.x, innerWidth), 0.0f),
                             std::max(nameHeight, headerIcon->getHeight())));
    }

    const Vector box = getThumbnailBox(getSize(), limit);
    if (!(thumbnailSize.x > 0.0f) || !(thumbnailSize.y > 0.0f)) {
        thumbnailSize = Vector(kDefaultThumbnailWidth, kDefaultThumbnailHeight);
    }
    const Vector image = fitImage(thumbnailSize, box);
    if (LayoutInfo* info = thumbnailTapArea->getLayoutInfo(thumbnailImageBox)) {
        info->setSize(image);
    }
    const float side = std::max(image.x, image.y);
    if (LayoutInfo* info = thumbnailFrame->getLayoutInfo(thumbnailTapArea)) {
        info->setSize(Vector(std::min(side, box.x), std::min(side, box.y)));
    }
    const float q = std::min(kWaitIndicatorSize, std::min(image.x, image.y));
    if (LayoutInfo* info = thumbnailTapArea->getLayoutInfo(waitIndicator)) {
        info->setSize(q > 0.0f ? Vector(q, q) : Vector(kWaitIndicatorSize, kWaitIndicatorSize));
    }
    brelo::VerticalLayout::layoutSubComponents();
}

void RankingItem::onArtRankingThumbnailDownloadSuccess(ArtRankingTool* tool, String url, brelo::Texture* texture) {
    if (tool != rankingTool || url != thumbnailUrl) {
        return;
    }
    updateOpacity(texture);
    showTexture(texture);
    updateThumbnailBackground();
    if (texture != nullptr) {
        const Vector size = texture->getSize();
        if (size.x > 0.0f && size.y > 0.0f) {
            // Taken from the next layout pass on.
            thumbnailSize = size;
        }
    }
    hideWaitIndicator();
    setNeedsLayout(true);
    requestItemRedraw();
}

void RankingItem::onArtRankingThumbnailDownloadFail(ArtRankingTool* tool, String url, String message) {
    if (tool != rankingTool || url != thumbnailUrl) {
        return;
    }
    hideWaitIndicator();
    requestItemRedraw();
}

void RankingItem::onArtRankingThumbnailDownloadCancel(ArtRankingTool* tool, String url) {
    if (tool != rankingTool || url != thumbnailUrl) {
        return;
    }
    hideWaitIndicator();
    // The next update asks again.
    thumbnailUrl.clear();
    requestItemRedraw();
}

void RankingItem::onArtRankingThumbnailTextureRelease(ArtRankingTool* tool, String url, brelo::Texture* texture) {
    if (tool != rankingTool || url != thumbnailUrl || texture == nullptr ||
        texture != thumbnailImageBox->getTexture()) {
        return;
    }
    hideTexture();
    updateThumbnailBackground();
}

void RankingItem::onTap(brelo::TapGesture* gesture, const Vector& position) {
    if (gesture == tapGesture && rankingItemListener != nullptr) {
        rankingItemListener->onRankingItemTap(this);
    }
}

}  // namespace veskpaint
