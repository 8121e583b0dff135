#include "brelo/image/ColorSpaceTransform.h"

#include <lcms2.h>

#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"

namespace brelo {

namespace {

cmsHPROFILE openProfile(const std::vector<uint8_t>& profile) {
    if (profile.empty()) {
        return cmsCreate_sRGBProfile();
    }
    return cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
}

}  // namespace

uint32_t ColorSpaceTransform::getFormatter(int32_t format) {
    switch (static_cast<PixelDataFormat>(format)) {
        case PixelDataFormat::RGBA8bit:
            return TYPE_RGBA_8;
        case PixelDataFormat::CMYK8bit:
            return TYPE_CMYK_8;
        default:
            return 0;
    }
}

uint32_t ColorSpaceTransform::getFlags(bool blackPointCompensation) {
    return blackPointCompensation ? kFlagBlackPointCompensation : 0;
}

ColorSpaceTransform::ColorSpaceTransform(const std::vector<uint8_t>& sourceProfile, int32_t sourceFormat,
                                         const std::vector<uint8_t>& targetProfile, int32_t targetFormat,
                                         int32_t intent, bool blackPointCompensation) {
    cmsHPROFILE source = openProfile(sourceProfile);
    cmsHPROFILE target = openProfile(targetProfile);
    if (source != nullptr && target != nullptr) {
        handle = cmsCreateTransform(source, getFormatter(sourceFormat), target, getFormatter(targetFormat),
                                    static_cast<cmsUInt32Number>(intent), getFlags(blackPointCompensation));
    }
    if (source != nullptr) {
        cmsCloseProfile(source);
    }
    if (target != nullptr) {
        cmsCloseProfile(target);
    }
    if (handle == nullptr) {
        throw Exception(kErrorInvalidParameter, U"The colour-space transform could not be created.");
    }
}

ColorSpaceTransform::~ColorSpaceTransform() {
    if (handle != nullptr) {
        cmsDeleteTransform(handle);
    }
}

bool ColorSpaceTransform::transform(const uint8_t* source, uint8_t* target, int32_t pixelCount) {
    try {
        cmsDoTransform(handle, source, target, static_cast<cmsUInt32Number>(pixelCount));
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace brelo
