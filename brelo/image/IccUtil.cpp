#include "brelo/image/IccUtil.h"

#include <lcms2.h>

#include <cstring>

namespace brelo {

namespace {

constexpr size_t kHeaderWithTagCount = 132;
constexpr uint32_t kMaxTagCount = 100;
constexpr size_t kTagEntryBytes = 12;
constexpr const char* kProfileClasses[] = {"scnr", "mntr", "prtr", "link", "abst", "spac", "nmcl"};

uint32_t bigEndianAt(const std::vector<uint8_t>& data, size_t offset) {
    return ((static_cast<uint32_t>(data[offset]) * 256 + data[offset + 1]) * 256 + data[offset + 2]) * 256 +
           data[offset + 3];
}

}  // namespace

bool IccUtil::isValidIccFile(const std::vector<uint8_t>& data) {
    if (data.size() < kHeaderWithTagCount) {
        return false;
    }
    const uint32_t size = bigEndianAt(data, 0);
    if (size > data.size() || size < kHeaderWithTagCount) {
        return false;
    }
    if (std::memcmp(data.data() + 36, "acsp", 4) != 0) {
        return false;
    }
    if (static_cast<uint8_t>(data[8] - 2) > 3) {
        return false;
    }
    bool knownClass = false;
    for (const char* profileClass : kProfileClasses) {
        knownClass = knownClass || std::memcmp(data.data() + 12, profileClass, 4) == 0;
    }
    if (!knownClass) {
        return false;
    }
    const uint32_t tagCount = bigEndianAt(data, 128);
    return tagCount <= kMaxTagCount && kHeaderWithTagCount + kTagEntryBytes * tagCount <= data.size();
}

int32_t IccUtil::getColorSpaceType(const std::vector<uint8_t>& data) {
    if (!isValidIccFile(data)) {
        return kColorSpaceOther;
    }
    cmsHPROFILE profile = cmsOpenProfileFromMem(data.data(), static_cast<cmsUInt32Number>(data.size()));
    if (profile == nullptr) {
        return kColorSpaceOther;
    }
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile);
    cmsCloseProfile(profile);
    switch (_cmsLCMScolorSpace(space)) {
        case PT_RGB:
            return kColorSpaceRgb;
        case PT_CMYK:
            return kColorSpaceCmyk;
        default:
            return kColorSpaceOther;
    }
}

}  // namespace brelo
