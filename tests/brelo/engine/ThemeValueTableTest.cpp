#include <gtest/gtest.h>

#include <stdexcept>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/engine/ThemeView.h"

namespace brelo {
namespace {

class RecordingThemeView : public ThemeView {
public:
    explicit RecordingThemeView(bool large) : large(large) {}
    bool isLargeScreen() const override { return large; }
    void onThemeChanged(ThemeValueTable* table) override {
        ++notifications;
        seenVariant = table->getVariant();
        seenMetric = table->getFloat(100001);
    }

    bool large;
    int notifications = 0;
    int seenVariant = -1;
    float seenMetric = 0.0f;
};

class ThemeValueTableTest : public testing::Test {
protected:
    void TearDown() override { ThemeValueTable::destroyInstance(); }
};

TEST_F(ThemeValueTableTest, KeysOfAnotherKindGiveFixedDefaults) {
    ThemeValueTable* table = ThemeValueTable::getInstance();
    EXPECT_EQ(table->getFloat(5), 1.0f);
    EXPECT_EQ(table->getFloat(200001), 1.0f);
    EXPECT_EQ(table->getInt(100001), 1);
    EXPECT_EQ(table->getInt(300000), 1);
    Color color;
    EXPECT_EQ(table->getColor(color, 5), (Color{192, 0, 0, 255}));
    EXPECT_EQ(table->getColor(color, 100001), (Color{192, 0, 0, 255}));
    EXPECT_EQ(&table->getColor(color, 300000), &color);
}

TEST_F(ThemeValueTableTest, MissingKeysOfTheirOwnKindThrow) {
    ThemeValueTable* table = ThemeValueTable::getInstance();
    Color color;
    EXPECT_THROW(table->getInt(20), std::out_of_range);
    EXPECT_THROW(table->getInt(0), std::out_of_range);
    EXPECT_THROW(table->getFloat(100011), std::out_of_range);
    EXPECT_THROW(table->getColor(color, 200034), std::out_of_range);
}

TEST_F(ThemeValueTableTest, VariantsGiveTheirIntegersAndColours) {
    struct Case {
        int variant;
        int key;
        int integer;
        int colorKey;
        Color color;
    };
    const Case cases[] = {
        {0, 1, 3, 200001, {0xFF, 0xFF, 0xFF, 0xFF}},
        {1, 1, 2, 200001, {0x26, 0x26, 0x26, 0xFF}},
        {0, 19, -1, 200021, {0x26, 0x26, 0x26, 0x98}},
        {1, 19, 0, 200021, {0xF1, 0xF1, 0xF1, 0xE5}},
        {0, 13, 1, 200010, {0x6E, 0xA9, 0xF7, 0xFF}},
        {1, 18, 1990, 200033, {0xA6, 0xA6, 0xA6, 0xFF}},
        {0, 12, 1059, 200026, {0xFF, 0xFF, 0xFF, 0x1A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " key " << c.key);
        ThemeValueTable* table = ThemeValueTable::getInstance();
        table->fill(c.variant, nullptr);
        EXPECT_EQ(table->getInt(c.key), c.integer);
        Color color;
        EXPECT_EQ(table->getColor(color, c.colorKey), c.color);
    }
}

TEST_F(ThemeValueTableTest, FillFollowsTheScreenClassAndTellsTheViewLast) {
    ThemeValueTable* table = ThemeValueTable::getInstance();
    EXPECT_EQ(table->getFloat(100001), 44.0f);
    EXPECT_EQ(table->getFloat(100002), 32.0f);
    RecordingThemeView large(true);
    table->fill(1, &large);
    EXPECT_EQ(large.notifications, 1);
    EXPECT_EQ(large.seenVariant, 1);
    EXPECT_EQ(large.seenMetric, 56.0f);
    EXPECT_EQ(table->getFloat(100002), 56.0f);
    EXPECT_EQ(table->getFloat(100010), 4.0f);

    table->fill(0, nullptr);
    EXPECT_EQ(large.notifications, 1);
    EXPECT_EQ(table->getInt(2), 482);
    EXPECT_EQ(table->getFloat(100001), 44.0f);
    EXPECT_EQ(table->getFloat(100002), 32.0f);
}

TEST_F(ThemeValueTableTest, UnknownVariantKeepsValuesButUpdatesMetrics) {
    ThemeValueTable* table = ThemeValueTable::getInstance();
    table->fill(1, nullptr);
    RecordingThemeView large(true);
    table->fill(7, &large);
    EXPECT_EQ(table->getVariant(), 7);
    EXPECT_EQ(table->getInt(5), 215);
    Color color;
    EXPECT_EQ(table->getColor(color, 200014), (Color{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(table->getFloat(100001), 56.0f);
    EXPECT_EQ(large.notifications, 1);
}

TEST_F(ThemeValueTableTest, DestroyedTableComesBackFreshForVariantZero) {
    ThemeValueTable::getInstance()->fill(1, nullptr);
    ThemeValueTable::destroyInstance();
    ThemeValueTable* table = ThemeValueTable::getInstance();
    EXPECT_EQ(table->getVariant(), 0);
    EXPECT_EQ(table->getInt(1), 3);
}

}  // namespace
}  // namespace brelo
