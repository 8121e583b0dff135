#include "veskpaint/app/DigitalStylus.h"

#include "brelo/util/StringUtil.h"
#include "veskpaint/app/StylusSettings.h"

namespace veskpaint {

namespace {
constexpr uint32_t kTabletVendorTypes = 0xE8400;
constexpr uint32_t kSystemStylusTypes = 0x112800;
constexpr uint32_t kButtonActionVendorTypes = 0xE8800;

bool inSet(uint32_t set, int32_t type, int32_t highest) {
    return type >= 0 && type <= highest && ((set >> type) & 1U) != 0;
}
}  // namespace

int32_t DigitalStylus::getValidPalmRejectionMode(int32_t) const {
    const int32_t type = getType();
    StylusSettings* settings = StylusSettings::get();
    if (settings == nullptr) {
        return kPalmRejectionNone;
    }
    const int32_t stored = settings->getLastSelectionPalmRejectionType(type);
    if (stored != 0 && isSupportedPalmRejectionMode(stored)) {
        return stored;
    }
    const int32_t fallback = settings->getDefaultPalmRejectionType(type, prefersDriverPalmRejection());
    return isSupportedPalmRejectionMode(fallback) ? fallback : kPalmRejectionNone;
}

int32_t DigitalStylus::getNextPalmRejectionMode(int32_t current) const {
    if (palmRejectionModes.empty()) {
        return kPalmRejectionNone;
    }
    if (palmRejectionModes.size() == 1) {
        return current == kPalmRejectionNone ? *palmRejectionModes.begin() : kPalmRejectionNone;
    }
    if (current == kPalmRejectionNone) {
        return kPalmRejectionHover;
    }
    return current == kPalmRejectionHover ? kPalmRejectionCanvas : kPalmRejectionNone;
}

brelo::String DigitalStylus::getStylusDisplayName(int32_t type) {
    const char32_t* key = U"Unknown";
    switch (type) {
        case 10: key = U"Canvas_Configuration_Stylus_Name_Wacom_Stylus"; break;
        case 11: key = U"Canvas_Configuration_Stylus_Name_Apple_Pencil"; break;
        case 12:
        case 14: key = U"Canvas_Configuration_Stylus_Name_SonarPen"; break;
        case 13: key = U"Canvas_Configuration_Stylus_Name_Android_Stylus"; break;
        case 15: key = U"Canvas_Configuration_Stylus_Name_UgPen"; break;
        case 16: key = U"Canvas_Configuration_Stylus_Name_Windows_Ink"; break;
        case 17: key = U"Canvas_Configuration_Stylus_Name_Huion"; break;
        case 18: key = U"Canvas_Configuration_Stylus_Name_Ugee"; break;
        case 19: key = U"Canvas_Configuration_Stylus_Name_Gaomon"; break;
        case 20: key = U"Canvas_Configuration_Stylus_Name_Mac_Stylus"; break;
        default: break;
    }
    return brelo::StringUtil::localize(brelo::String(key));
}

bool DigitalStylus::isTabletVendorType(int32_t type) { return inSet(kTabletVendorTypes, type, 19); }

bool DigitalStylus::isSystemStylusType(int32_t type) { return inSet(kSystemStylusTypes, type, 20); }

int32_t DigitalStylus::resolveButtonAction(int32_t type, int32_t button, int32_t action) {
    if (action != kButtonActionDefault) {
        return action;
    }
    if (inSet(kButtonActionVendorTypes, type, 19)) {
        if (button < 0) {
            return 4;
        }
        return button <= 1 ? 0 : 11;
    }
    if (type == 16 || type == 20) {
        return 10;
    }
    if (button == 0) {
        return 4;
    }
    return button == 1 ? 0 : 4;
}

}  // namespace veskpaint
