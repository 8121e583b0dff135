#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/PlatformUuidGenerator.h"
#include "veskpaint/chunk/UuidGenerator.h"

namespace veskpaint {
namespace {

bool isUuidText(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') {
                return false;
            }
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Random identifiers of the standard variant.
    return text[14] == '4' && std::string("89ab").find(text[19]) != std::string::npos;
}

TEST(ApplicationUtilTest, UuidsAreRandomStandardTextsAndNeverRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string text = ApplicationUtil::generateUuid().toUtf8();
        ASSERT_TRUE(isUuidText(text)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 2000u);
}

TEST(ApplicationUtilTest, TheInstalledPlatformGeneratorNamesRecords) {
    const auto previous = UuidGenerator::getInstalled();
    UuidGenerator::install(std::make_shared<PlatformUuidGenerator>());
    const std::string first = UuidGenerator::generate().toUtf8();
    const std::string second = UuidGenerator::generate().toUtf8();
    UuidGenerator::install(previous);
    EXPECT_TRUE(isUuidText(first)) << first;
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace veskpaint
