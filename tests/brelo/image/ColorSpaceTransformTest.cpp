#include "brelo/image/ColorSpaceTransform.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstring>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/IccUtil.h"

namespace brelo {
namespace {

std::vector<uint8_t> saveProfile(cmsHPROFILE profile) {
    cmsUInt32Number length = 0;
    cmsSaveProfileToMem(profile, nullptr, &length);
    std::vector<uint8_t> bytes(length);
    cmsSaveProfileToMem(profile, bytes.data(), &length);
    cmsCloseProfile(profile);
    return bytes;
}

// Display P3: the P3 primaries with the D65 white point and the sRGB tone curve.
std::vector<uint8_t> displayP3Profile() {
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    const cmsFloat64Number parameters[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, parameters);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return saveProfile(profile);
}

std::vector<uint8_t> colourTable() {
    std::vector<uint8_t> table;
    for (int r = 0; r < 256; r += 51) {
        for (int g = 0; g < 256; g += 85) {
            for (int b = 0; b < 256; b += 15) {
                table.insert(table.end(), {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                                           static_cast<uint8_t>(b ^ r)});
            }
        }
    }
    return table;
}

TEST(ColorSpaceTransformTest, MatchesTheLibrarysOwnTransform) {
    const std::vector<uint8_t> p3 = displayP3Profile();
    const std::vector<uint8_t> source = colourTable();
    const auto count = static_cast<int32_t>(source.size() / 4);
    for (const int32_t intent : {0, 1}) {
        for (const bool blackPoint : {false, true}) {
            SCOPED_TRACE(testing::Message() << intent << " " << blackPoint);
            ColorSpaceTransform transform({}, 264, p3, 264, intent, blackPoint);
            // Without a flag to copy it, the library leaves the alpha byte of the target alone.
            std::vector<uint8_t> converted = source;
            ASSERT_TRUE(transform.transform(source.data(), converted.data(), count));

            cmsHPROFILE srgb = cmsCreate_sRGBProfile();
            cmsHPROFILE target = cmsOpenProfileFromMem(p3.data(), static_cast<cmsUInt32Number>(p3.size()));
            cmsHTRANSFORM reference = cmsCreateTransform(srgb, TYPE_RGBA_8, target, TYPE_RGBA_8,
                                                         static_cast<cmsUInt32Number>(intent),
                                                         blackPoint ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
            cmsCloseProfile(srgb);
            cmsCloseProfile(target);
            std::vector<uint8_t> expected = source;
            cmsDoTransform(reference, source.data(), expected.data(), static_cast<cmsUInt32Number>(count));
            cmsDeleteTransform(reference);
            EXPECT_EQ(converted, expected);
            // Saturated sRGB red lies inside P3: it loses saturation there.
            EXPECT_LT(converted[static_cast<size_t>((5 * 4 * 18) * 4)], 255);

            // In place gives the same.
            std::vector<uint8_t> inPlace = source;
            ASSERT_TRUE(transform.transform(inPlace.data(), inPlace.data(), count));
            EXPECT_EQ(inPlace, expected);
        }
    }
    EXPECT_EQ(ColorSpaceTransform::getFlags(false), 0u);
    EXPECT_EQ(ColorSpaceTransform::getFlags(true), 0x2000u);
    EXPECT_EQ(ColorSpaceTransform::getFormatter(264), 0x40099u);
    EXPECT_EQ(ColorSpaceTransform::getFormatter(520), 0x60021u);
    EXPECT_EQ(ColorSpaceTransform::getFormatter(776), 0u);
}

TEST(ColorSpaceTransformTest, ATransformTheLibraryRefusesIsAnException) {
    // An RGB profile with the CMYK formatter, an unknown formatter, an unreadable profile.
    EXPECT_THROW(ColorSpaceTransform({}, 264, {}, 520, 0, false), Exception);
    EXPECT_THROW(ColorSpaceTransform({}, 264, {}, 776, 0, false), Exception);
    EXPECT_THROW(ColorSpaceTransform({}, 264, std::vector<uint8_t>(300, 1), 264, 0, false), Exception);
    try {
        ColorSpaceTransform({}, 264, {}, 520, 0, false);
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000100000000ULL);
    }
}

std::vector<uint8_t> minimalHeader(size_t length, uint32_t size, uint8_t version, const char* profileClass,
                                   uint32_t tags) {
    std::vector<uint8_t> data(length, 0);
    const auto put = [&](size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            data[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
        }
    };
    put(0, size);
    data[8] = version;
    std::memcpy(data.data() + 12, profileClass, 4);
    std::memcpy(data.data() + 36, "acsp", 4);
    put(128, tags);
    return data;
}

TEST(IccUtilTest, HeaderRules) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool valid;
    };
    std::vector<uint8_t> noSignature = minimalHeader(132, 132, 4, "mntr", 0);
    noSignature[36] = 'b';
    const std::vector<Case> cases = {
        {"131 bytes", std::vector<uint8_t>(131, 0), false},
        {"minimal", minimalHeader(132, 132, 4, "mntr", 0), true},
        {"size 131", minimalHeader(132, 131, 4, "mntr", 0), false},
        {"size beyond block", minimalHeader(132, 133, 4, "mntr", 0), false},
        {"version 1", minimalHeader(132, 132, 1, "mntr", 0), false},
        {"version 6", minimalHeader(132, 132, 6, "mntr", 0), false},
        {"version 2", minimalHeader(132, 132, 2, "mntr", 0), true},
        {"version 5", minimalHeader(132, 132, 5, "mntr", 0), true},
        {"scnr", minimalHeader(132, 132, 4, "scnr", 0), true},
        {"SCNR", minimalHeader(132, 132, 4, "SCNR", 0), false},
        {"nmcl", minimalHeader(132, 132, 4, "nmcl", 0), true},
        {"no acsp", noSignature, false},
        {"100 tags, 1331 bytes", minimalHeader(1331, 132, 4, "prtr", 100), false},
        {"100 tags, 1332 bytes", minimalHeader(1332, 132, 4, "prtr", 100), true},
        {"101 tags", minimalHeader(5000, 132, 4, "prtr", 101), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IccUtil::isValidIccFile(c.data), c.valid);
    }
    EXPECT_EQ(IccUtil::getColorSpaceType(std::vector<uint8_t>(131, 0)), 4);
}

TEST(IccUtilTest, ProfilesTheLibraryWrites) {
    const std::vector<uint8_t> srgb = saveProfile(cmsCreate_sRGBProfile());
    const std::vector<uint8_t> p3 = displayP3Profile();
    const std::vector<uint8_t> lab = saveProfile(cmsCreateLab4Profile(nullptr));
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    const std::vector<uint8_t> gray = saveProfile(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);
    for (const auto* profile : {&srgb, &p3, &lab, &gray}) {
        EXPECT_TRUE(IccUtil::isValidIccFile(*profile));
    }
    EXPECT_EQ(IccUtil::getColorSpaceType(srgb), 0);
    EXPECT_EQ(IccUtil::getColorSpaceType(p3), 0);
    EXPECT_EQ(IccUtil::getColorSpaceType(lab), 4);
    EXPECT_EQ(IccUtil::getColorSpaceType(gray), 4);

    const std::vector<uint8_t> truncated(srgb.begin(), srgb.end() - 1);
    EXPECT_FALSE(IccUtil::isValidIccFile(truncated));
    EXPECT_EQ(IccUtil::getColorSpaceType(truncated), 4);
    for (const uint8_t version : {uint8_t{1}, uint8_t{6}}) {
        std::vector<uint8_t> wrongVersion = srgb;
        wrongVersion[8] = version;
        EXPECT_FALSE(IccUtil::isValidIccFile(wrongVersion));
    }
}

}  // namespace
}  // namespace brelo
