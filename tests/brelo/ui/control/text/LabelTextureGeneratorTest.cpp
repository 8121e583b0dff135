#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brelo/ui/control/LineBreakLabelTextureGenerator.h"
#include "brelo/ui/control/NormalLabelTextureGenerator.h"
#include "brelo/ui/control/SmallLabelTextureGenerator.h"
#include "brelo/ui/control/TruncationLabelTextureGenerator.h"
#include "tests/brelo/ui/control/text/TextServicesTestSupport.h"

namespace brelo::test {
namespace {

// Exposes the truncation of one paragraph at a context made for the generator's font.
class ProbeTruncation : public TruncationLabelTextureGenerator {
public:
    explicit ProbeTruncation(int type) : TruncationLabelTextureGenerator(type) {
        setFontName(String("DEFAULT"));
        setFontSize(20.0f);
    }
    String cut(const String& paragraph, float limit) {
        scale = 1.0f;
        LabelDrawingContext context;
        prepareTextFormat(context);
        return truncate(paragraph, limit, context);
    }
    float widthOf(const String& text) {
        scale = 1.0f;
        LabelDrawingContext context;
        prepareTextFormat(context);
        return measureWidth(text, *context.textFormat);
    }
};

std::unique_ptr<LabelTextureGenerator> generatorFor(int type, const char* text, float size) {
    auto generator = LabelTextureGenerator::createGenerator(type);
    generator->setCanvasDevice(TextControlBase::getSharedCanvasDevice());
    generator->setText(String::fromUtf8Text(text));
    generator->setFontName(String("DEFAULT"));
    generator->setFontSize(size);
    generator->setVerticalAlignment(TextControlBase::kVerticalAlignmentTop);
    generator->setTextColor(Color(255, 255, 255, 255));
    return generator;
}

int alphaSum(const PlainImageInner<true>& image, int x0, int x1) {
    const uint8_t* pixels = image.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    int sum = 0;
    for (int y = 0; y < static_cast<int>(image.getSize().y); ++y) {
        for (int x = x0; x < x1; ++x) {
            sum += pixels[(y * static_cast<int>(image.getSize().x) + x) * 4 + 3];
        }
    }
    return sum;
}

using LabelTextureGeneratorTest = TextServicesTest;

TEST_F(LabelTextureGeneratorTest, GeneratorKindsByLabelType) {
    const std::vector<std::pair<int, int>> types = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {9, 0}, {-1, 0}};
    for (const auto& [type, expected] : types) {
        EXPECT_EQ(LabelTextureGenerator::createGenerator(type)->getGeneratorType(), expected) << type;
    }
    EXPECT_NE(dynamic_cast<SmallLabelTextureGenerator*>(LabelTextureGenerator::createGenerator(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<NormalLabelTextureGenerator*>(LabelTextureGenerator::createGenerator(9).get()), nullptr);
}

TEST_F(LabelTextureGeneratorTest, ImageIsTheTextsExtentAndNothingForEmptyInput) {
    auto generator = generatorFor(0, "W", 20.0f);
    Vector textSize;
    auto image = generator->create(Vector(200, 200), &textSize);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize(), Vector(std::ceil(textSize.x), std::ceil(textSize.y)));
    float lineHeight = 0;
    TextControlBase::getFontMetrics(String("DEFAULT"), 20.0f, nullptr, nullptr, nullptr, &lineHeight, nullptr, nullptr);
    EXPECT_NEAR(textSize.y, lineHeight, 0.01f);
    EXPECT_GT(alphaSum(*image, 0, static_cast<int>(image->getSize().x)), 0);

    EXPECT_FALSE(generatorFor(0, "W", 20.0f)->create(Vector(200, 200), nullptr));
    EXPECT_FALSE(generatorFor(0, "", 20.0f)->create(Vector(200, 200), &textSize));
    EXPECT_FALSE(generatorFor(0, "W", 20.0f)->create(Vector(0, 200), &textSize));

    // A trailing line break adds an empty line and one (unscaled) spacing.
    auto twoLines = generatorFor(0, "W\n", 20.0f);
    twoLines->setLineSpacing(5.0f);
    ASSERT_TRUE(twoLines->create(Vector(200, 200), &textSize));
    EXPECT_NEAR(textSize.y, 2 * lineHeight + 5.0f, 0.01f);
}

TEST_F(LabelTextureGeneratorTest, CentredOverlongTextIsClippedOnBothSides) {
    auto generator = generatorFor(0, "IIIIIIIIIIIIIIIIIIIIIIII", 20.0f);
    generator->setHorizontalAlignment(TextControlBase::kHorizontalAlignmentCenter);
    Vector textSize;
    auto image = generator->create(Vector(40, 100), &textSize);
    ASSERT_TRUE(image);
    EXPECT_GT(textSize.x, 40.0f);
    EXPECT_EQ(image->getSize().x, 40.0f);
    // Ink reaches both edges: the text runs on beyond each side.
    EXPECT_GT(alphaSum(*image, 0, 8), 0);
    EXPECT_GT(alphaSum(*image, 32, 40), 0);
}

TEST_F(LabelTextureGeneratorTest, SmallShrinksEveryParagraphIntoTheBox) {
    auto generator = generatorFor(1, "A long first paragraph\nSecond", 16.0f);
    Vector textSize;
    ASSERT_TRUE(generator->create(Vector(100, 30), &textSize));
    const float chosen = generator->getActualFontSize();
    EXPECT_LT(chosen, 16.0f);
    EXPECT_GE(chosen, 2.0f);
    EXPECT_LE(TextControlBase::getTextDrawingSize(String("A long first paragraph"), String("DEFAULT"), chosen, 2.0f).x,
              100.0f);
    EXPECT_GT(TextControlBase::getTextDrawingSize(String("A long first paragraph"), String("DEFAULT"), chosen + 1, 2.0f).x,
              100.0f);
    // Without a box the requested size is kept.
    auto unbounded = generatorFor(1, "Text", 15.0f);
    ASSERT_TRUE(unbounded->create(Vector(0, 0), &textSize) == nullptr);
    EXPECT_EQ(unbounded->getActualFontSize(), 15.0f);
}

TEST_F(LabelTextureGeneratorTest, LineBreakWrapsIntoLinesThatFit) {
    auto generator = generatorFor(2, "one two three four five six", 20.0f);
    Vector textSize;
    auto image = generator->create(Vector(90, 400), &textSize);
    ASSERT_TRUE(image);
    float lineHeight = 0;
    TextControlBase::getFontMetrics(String("DEFAULT"), 20.0f, nullptr, nullptr, nullptr, &lineHeight, nullptr, nullptr);
    EXPECT_LE(textSize.x, 90.0f);
    EXPECT_GE(textSize.y, 3 * lineHeight);
    // One word too wide for the box is drawn smaller instead of cut.
    auto narrow = generatorFor(2, "Incomprehensibilities", 20.0f);
    ASSERT_TRUE(narrow->create(Vector(60, 400), &textSize));
    EXPECT_LE(textSize.x, 60.0f);
}

TEST_F(LabelTextureGeneratorTest, TruncationKeepsWhatFits) {
    ProbeTruncation tail(TextControlBase::kLabelTypeTruncateTail);
    const String text("Truncated paragraph text");
    EXPECT_EQ(tail.cut(text, 1000.0f), text);
    EXPECT_EQ(tail.cut(text, 1.0f), String("..."));
    const String cut = tail.cut(text, 120.0f);
    ASSERT_TRUE(cut.endsWith(String("...")));
    EXPECT_TRUE(text.startsWith(String(cut.substr(0, cut.size() - 3))));
    EXPECT_LE(tail.widthOf(cut), 120.0f);
    // The head loses its trailing spaces before the ellipsis.
    const String spaced("ab      cdefghijklmnopqrstuvwxyz");
    for (float limit = 30.0f; limit < 200.0f; limit += 5.0f) {
        const String result = tail.cut(spaced, limit);
        EXPECT_EQ(result.find(String(" ...")), String::npos) << limit;
    }

    ProbeTruncation head(TextControlBase::kLabelTypeTruncateHead);
    const String headCut = head.cut(text, 120.0f);
    ASSERT_TRUE(headCut.startsWith(String("...")));
    EXPECT_TRUE(text.endsWith(String(headCut.substr(3))));

    ProbeTruncation middle(TextControlBase::kLabelTypeTruncateMiddle);
    const String digits("0123456789012345678901234567890123456789");
    const String middleCut = middle.cut(digits, 150.0f);
    const size_t dots = middleCut.find(String("..."));
    ASSERT_NE(dots, String::npos);
    EXPECT_EQ(dots, middleCut.size() - dots - 3);  // as many kept before as after
    EXPECT_LE(middle.widthOf(middleCut), 150.0f);
}

TEST_F(LabelTextureGeneratorTest, LatinJapaneseAndEmojiAreDrawn) {
    // Latin, then Japanese from the CJK fallback, then a colour emoji.
    auto generator = generatorFor(0, "Ab\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80", 32.0f);
    generator->setTextColor(Color(0, 0, 255, 255));
    Vector textSize;
    auto image = generator->create(Vector(400, 100), &textSize);
    ASSERT_TRUE(image);
    const int width = static_cast<int>(image->getSize().x);
    const int latin = static_cast<int>(TextControlBase::getTextDrawingSize(String("Ab"), String("DEFAULT"), 32, 0).x);
    const int emoji = width - 32;
    EXPECT_GT(alphaSum(*image, 0, latin), 0);
    EXPECT_GT(alphaSum(*image, latin + 2, emoji - 2), 0);
    // The emoji keeps its own colours: a yellow face, not the blue text colour.
    const uint8_t* pixels = image->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    int yellow = 0;
    for (int y = 0; y < static_cast<int>(image->getSize().y); ++y) {
        for (int x = emoji; x < width; ++x) {
            const uint8_t* p = pixels + (y * width + x) * 4;
            yellow += (p[3] > 200 && p[0] > 180 && p[1] > 120 && p[2] < 100) ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 50);
}

}  // namespace
}  // namespace brelo::test
