#include <gtest/gtest.h>

#include <vector>

#include "brelo/component/ComponentView.h"
#include "tests/brelo/ui/control/text/TextServicesTestSupport.h"

namespace brelo::test {
namespace {

class DirectionView : public ComponentView {
public:
    explicit DirectionView(int32_t direction) : direction(direction) {}
    Component* getComponent() override { return nullptr; }
    void onComponentRemoved(Component*) override {}
    AnimationManager* getAnimationManager() const override { return nullptr; }
    int32_t getLayoutDirection() const override { return direction; }
    CacheSuppressor* getEngine() const override { return nullptr; }
    int32_t direction;
};

using TextControlBaseTest = TextServicesTest;

TEST_F(TextControlBaseTest, InitialStyleAndSettersCompareBeforeStoring) {
    TextControlBase control;
    EXPECT_EQ(control.getTextColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(control.getVerticalAlignment(), TextControlBase::kVerticalAlignmentMiddle);
    EXPECT_EQ(control.getLineSpacing(), 2.0f);
    EXPECT_TRUE(control.isAutoMirroring());
    EXPECT_EQ(control.getFontSize(), 0.0f);
    control.setIsTextColorInTexture(true);
    EXPECT_TRUE(control.isTextColorInTexture());
    EXPECT_TRUE(control.hasFlag(TextControlBase::kFlagTextColorInTexture));
}

TEST_F(TextControlBaseTest, EmojiFlagFollowsTheText) {
    struct Case {
        const char* text;
        bool emoji;
    };
    const std::vector<Case> cases = {
        {"plain text", false},
        {"\xF0\x9F\x98\x80", true},                 // U+1F600 on its own
        {"call #\xE2\x83\xA3 now", true},          // number sign and the enclosing keycap: a listed pair
        {"\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", true}, // two regional indicators
        {"#a", false},
        {"", false},
    };
    TextControlBase control;
    for (const Case& c : cases) {
        control.setText(String::fromUtf8Text(c.text));
        EXPECT_EQ(control.containsEmoji(), c.emoji) << c.text;
    }
    control.setText(String::fromUtf8Text("\xF0\x9F\x98\x80"));
    ASSERT_TRUE(control.containsEmoji());
    // The same text again does not run the scan: a flag cleared by hand stays cleared.
    control.setFlag(TextControlBase::kFlagContainsEmoji, false);
    control.setText(String::fromUtf8Text("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(control.containsEmoji());
}

TEST_F(TextControlBaseTest, GenericFontNamesAreBuiltAndParsed) {
    EXPECT_EQ(TextControlBase::getGenericFontName(3, 3), String("SERIF_BOLD_ITALIC"));
    EXPECT_EQ(TextControlBase::getGenericFontName(7, 1), String("DEFAULT_BOLD"));
    EXPECT_EQ(TextControlBase::getGenericFontName(1, 9), String("MONOSPACE"));
    EXPECT_EQ(TextControlBase::getDefaultBoldItalicFontName(), String("DEFAULT_BOLD_ITALIC"));

    struct Case {
        const char* name;
        bool generic;
        GenericFontFamily family;
        FontStyle style;
    };
    const std::vector<Case> cases = {
        {"SERIF_ITALIC_BOLD", true, GenericFontFamily::Serif, FontStyle::BoldItalic},
        {"SANS-SERIFXYZ", true, GenericFontFamily::SansSerif, FontStyle::Normal},
        {"MONOSPACE_BOLD", true, GenericFontFamily::Monospace, FontStyle::Bold},
        {"DEFAULT_ITALIC", true, GenericFontFamily::Default, FontStyle::Italic},
        {"Arial", false, GenericFontFamily::Monospace, FontStyle::Italic},
    };
    for (const Case& c : cases) {
        GenericFontFamily family = GenericFontFamily::Monospace;
        FontStyle style = FontStyle::Italic;
        EXPECT_EQ(TextControlBase::parseGenericFontName(String(c.name), family, style), c.generic) << c.name;
        EXPECT_EQ(family, c.family) << c.name;
        EXPECT_EQ(style, c.style) << c.name;
        EXPECT_EQ(TextControlBase::isGenericFontName(String(c.name)), c.generic) << c.name;
    }
}

TEST_F(TextControlBaseTest, GenericDisplayNameFormatsFamilyIntoStyle) {
    EXPECT_EQ(TextControlBase::getGenericFontDisplayName(String("SERIF_BOLD")), String("Serif Bold"));
    EXPECT_EQ(TextControlBase::getGenericFontDisplayName(String("DEFAULT")), String("Default"));
    EXPECT_EQ(TextControlBase::getGenericFontDisplayName(String("Arial")), String());
}

TEST_F(TextControlBaseTest, ParagraphDirectionFollowsTheFirstStrongLetter) {
    struct Case {
        const char* text;
        bool rightToLeft;
    };
    const std::vector<Case> cases = {
        {"", false},
        {"12345", false},
        {"abc \xD7\x90", false},                                        // Hebrew after Latin
        {"123 \xD7\x90 abc", true},                                     // Hebrew first
        {"\xE2\x81\xA6" "abc" "\xE2\x81\xA9 \xD8\xA7", true},           // Latin inside an isolate, then Arabic
        {"\xE2\x81\xA6" "abc", false},                                  // unclosed isolate hides everything
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextControlBase::isRightToLeftText(String::fromUtf8Text(c.text)), c.rightToLeft) << c.text;
    }
}

TEST_F(TextControlBaseTest, DrawingAlignmentMirrorsOnlyInRightToLeftViews) {
    TextControlBase control;
    DirectionView rightToLeft(1);
    DirectionView leftToRight(0);
    control.setHorizontalAlignment(TextControlBase::kHorizontalAlignmentLeft);
    EXPECT_EQ(control.getDrawingHorizontalAlignment(), TextControlBase::kHorizontalAlignmentLeft);
    control.setView(&leftToRight);
    EXPECT_EQ(control.getDrawingHorizontalAlignment(), TextControlBase::kHorizontalAlignmentLeft);
    control.setView(&rightToLeft);
    EXPECT_EQ(control.getDrawingHorizontalAlignment(), TextControlBase::kHorizontalAlignmentRight);
    control.setHorizontalAlignment(TextControlBase::kHorizontalAlignmentRight);
    EXPECT_EQ(control.getDrawingHorizontalAlignment(), TextControlBase::kHorizontalAlignmentLeft);
    control.setHorizontalAlignment(TextControlBase::kHorizontalAlignmentCenter);
    EXPECT_EQ(control.getDrawingHorizontalAlignment(), TextControlBase::kHorizontalAlignmentCenter);
    control.setHorizontalAlignment(TextControlBase::kHorizontalAlignmentLeft);
    control.setIsAutoMirroring(false);
    EXPECT_EQ(control.getDrawingHorizontalAlignment(), TextControlBase::kHorizontalAlignmentLeft);
    control.setView(nullptr);
}

TEST_F(TextControlBaseTest, FittingFontSizeIsTheLargestThatFits) {
    // Estimates that fit need no measuring, not even with a font that does not exist.
    EXPECT_EQ(TextControlBase::getFittingFontSize(String("abc"), String("DEFAULT"), Vector(100, 1), 1.5f, 0), 2.0f);
    EXPECT_EQ(TextControlBase::getFittingFontSize(String("W"), String("DEFAULT"), Vector(16, 1), 16.0f, 0), 16.0f);

    const String text("Wide label text");
    const Vector box(80.0f, 40.0f);
    const float fitted = TextControlBase::getFittingFontSize(text, String("DEFAULT"), box, 30.0f, 2.0f);
    ASSERT_GT(fitted, 2.0f);
    ASSERT_LT(fitted, 30.0f);
    const Vector at = TextControlBase::getTextDrawingSize(text, String("DEFAULT"), fitted, 2.0f);
    EXPECT_LE(at.x, box.x);
    EXPECT_LE(at.y, box.y);
    const Vector above = TextControlBase::getTextDrawingSize(text, String("DEFAULT"), fitted + 1.0f, 2.0f);
    EXPECT_TRUE(above.x > box.x || above.y > box.y);
    // Nothing fits: the smallest size.
    EXPECT_EQ(TextControlBase::getFittingFontSize(text, String("DEFAULT"), Vector(1, 1), 30.0f, 0), 2.0f);
}

}  // namespace
}  // namespace brelo::test
