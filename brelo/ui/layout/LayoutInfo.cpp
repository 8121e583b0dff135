#include "brelo/ui/layout/LayoutInfo.h"

#include "brelo/ui/layout/Layout.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

String sizeText(float value) {
    return LayoutInfo::isSpecified(value) ? String::fromFloat(value) : String(U"UNSPECIFIED");
}

String shareText(float value) {
    return LayoutInfo::isSpecified(value) ? String::fromFloat(value * 100.0f) + String(U"%") : String(U"UNSPECIFIED");
}

}  // namespace

LayoutInfo::~LayoutInfo() = default;

void LayoutInfo::notifyLayout() {
    if (layout != nullptr) {
        layout->onLayoutInfoChanged();
    }
}

String LayoutInfo::toString() const {
    return getClassName() + String(U"[") + getDescription() + String(U"]");
}

bool LayoutInfo::equals(const Object* other) const {
    const auto* info = dynamic_cast<const LayoutInfo*>(other);
    return info != nullptr && hasEqualFields(*info);
}

bool LayoutInfo::hasEqualFields(const LayoutInfo& other) const {
    if (component != other.component) {
        return false;
    }
    if (!(width == other.width) || !(height == other.height) || !(widthPercent == other.widthPercent) ||
        !(heightPercent == other.heightPercent)) {
        return false;
    }
    if (alignment != other.alignment || layoutFlag != other.layoutFlag) {
        return false;
    }
    if ((margin == nullptr) != (other.margin == nullptr)) {
        return false;
    }
    if (layout != other.layout) {
        return false;
    }
    return margin == nullptr || *margin == *other.margin;
}

void LayoutInfo::ensureMargins() {
    if (!margin) {
        margin = std::make_unique<std::array<float, 4>>(std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f});
    }
}

String LayoutInfo::getDescription() const {
    String text(U"component=");
    text += component != nullptr ? StringUtil::format(String(U"%p, "), static_cast<const void*>(component))
                                 : String(U"nullptr, ");
    text += String(U"width=") + sizeText(width) + String(U", ");
    text += String(U"height=") + sizeText(height) + String(U", ");
    text += String(U"widthPercent=") + shareText(widthPercent) + String(U", ");
    text += String(U"heightPercent=") + shareText(heightPercent) + String(U", ");
    text += String(U"margin=");
    if (margin) {
        const std::array<float, 4>& m = *margin;
        text += String(U"[top=") + String::fromFloat(m[kMarginTop]) + String(U", right=") +
                String::fromFloat(m[kMarginRight]) + String(U", bottom=") + String::fromFloat(m[kMarginBottom]) +
                String(U", left=") + String::fromFloat(m[kMarginLeft]) + String(U"], ");
    } else {
        text += String(U"0, ");
    }
    text += String(U"alignment=") + getAlignmentName() + String(U", ");
    text += String(U"layoutFlag=0x") + String::formatUInt64(static_cast<uint32_t>(layoutFlag), "%08llx");
    std::vector<String> names;
    appendLayoutFlagNames(&names);
    if (!names.empty()) {
        text += String(U"( ");
        for (const String& name : names) {
            text += name + String(U" ");
        }
        text += String(U")");
    }
    text += String(U", layout=");
    text += layout != nullptr ? StringUtil::format(String(U"%p"), static_cast<const void*>(layout))
                              : String(U"nullptr");
    return text;
}

String LayoutInfo::getAlignmentName() const {
    return getLayoutAlignmentName(alignment);
}

void LayoutInfo::appendLayoutFlagNames(std::vector<String>* names) const {
    if (names == nullptr) {
        return;
    }
    if (isLayoutFlagOn(kMatchParentWidth)) {
        names->push_back(String(U"MatchParentWidth"));
    }
    if (isLayoutFlagOn(kMatchParentHeight)) {
        names->push_back(String(U"MatchParentHeight"));
    }
}

void LayoutInfo::setComponent(Component* value) {
    if (value == component) {
        return;
    }
    component = value;
    notifyLayout();
}

void LayoutInfo::setSize(const Vector& value) {
    if (value.x == width && value.y == height) {
        return;
    }
    width = value.x;
    height = value.y;
    notifyLayout();
}

void LayoutInfo::setWidth(float value) {
    if (value == width) {
        return;
    }
    width = value;
    notifyLayout();
}

void LayoutInfo::setHeight(float value) {
    if (value == height) {
        return;
    }
    height = value;
    notifyLayout();
}

void LayoutInfo::setWidthPercent(float value) {
    if (value == widthPercent) {
        return;
    }
    widthPercent = value;
    notifyLayout();
}

void LayoutInfo::setHeightPercent(float value) {
    if (value == heightPercent) {
        return;
    }
    heightPercent = value;
    notifyLayout();
}

float LayoutInfo::getMargin(int side) const {
    if (!margin || side < kMarginTop || side > kMarginLeft) {
        return 0.0f;
    }
    return (*margin)[static_cast<size_t>(side)];
}

void LayoutInfo::setMargins(float top, float right, float bottom, float left) {
    if (top == 0.0f && right == 0.0f && bottom == 0.0f && left == 0.0f) {
        if (!margin) {
            return;
        }
        const bool wereZero = *margin == std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f};
        margin.reset();
        if (!wereZero) {
            notifyLayout();
        }
        return;
    }
    ensureMargins();
    std::array<float, 4>& m = *margin;
    if (m[kMarginTop] == top && m[kMarginRight] == right && m[kMarginBottom] == bottom && m[kMarginLeft] == left) {
        return;
    }
    m = {top, right, bottom, left};
    notifyLayout();
}

void LayoutInfo::setMargins(float top, float horizontal, float bottom) {
    setMargins(top, horizontal, bottom, horizontal);
}

void LayoutInfo::setMargins(float vertical, float horizontal) {
    setMargins(vertical, horizontal, vertical, horizontal);
}

void LayoutInfo::setMargins(float all) {
    setMargins(all, all, all, all);
}

void LayoutInfo::setMargin(int side, float value) {
    if (side < kMarginTop || side > kMarginLeft) {
        return;
    }
    ensureMargins();
    float& stored = (*margin)[static_cast<size_t>(side)];
    if (stored == value) {
        return;
    }
    stored = value;
    notifyLayout();
}

void LayoutInfo::setAlignment(int32_t value) {
    if (value == alignment) {
        return;
    }
    alignment = value;
    notifyLayout();
}

void LayoutInfo::setLayoutFlag(int32_t value) {
    if (value == layoutFlag) {
        return;
    }
    layoutFlag = value;
    notifyLayout();
}

void LayoutInfo::setLayoutFlag(int32_t mask, bool on) {
    if (isLayoutFlagOn(mask) == on) {
        return;
    }
    layoutFlag = on ? (layoutFlag | mask) : (layoutFlag & ~mask);
    notifyLayout();
}

}  // namespace brelo
