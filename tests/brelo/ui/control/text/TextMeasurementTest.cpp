#include <gtest/gtest.h>

#include <hb.h>

#include <cmath>
#include <thread>
#include <vector>

#include "compat/text/CanvasDevice.h"
#include "compat/text/CanvasFontFace.h"
#include "compat/text/CanvasTextFormat.h"
#include "tests/brelo/ui/control/text/TextServicesTestSupport.h"

namespace brelo::test {
namespace {

// The advance width of text as HarfBuzz shapes it on its own, in pixels.
float harfBuzzWidth(const std::string& file, int index, const String& text, float pixelSize) {
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
    hb_font_t* font = hb_font_create(face);
    const int scale = static_cast<int>(std::lround(pixelSize * 64.0f));
    hb_font_set_scale(font, scale, scale);
    hb_buffer_t* buffer = hb_buffer_create();
    const std::string utf8 = text.toUtf8();
    hb_buffer_add_utf8(buffer, utf8.c_str(), static_cast<int>(utf8.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    float width = 0;
    for (unsigned i = 0; i < count; ++i) {
        width += static_cast<float>(positions[i].x_advance) / 64.0f;
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return width;
}

using TextMeasurementTest = TextServicesTest;

TEST_F(TextMeasurementTest, WidthsAgreeWithHarfBuzzShaping) {
    struct Case {
        const char* font;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"DEFAULT", "Hello, world"},
        {"DejaVuSerif-Bold", "Typography AV To"},
        {"DEFAULT", "\xD8\xA7\xD9\x84\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},  // Arabic, joined forms
        {"WenQuanYiMicroHei", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87 text"},
    };
    for (const Case& c : cases) {
        const String text = String::fromUtf8Text(c.text);
        const auto face = TextControlBase::getFontFace(String(c.font));
        ASSERT_TRUE(face) << c.font;
        const float expected = harfBuzzWidth(face->FilePath(), face->FileIndex(), text, 24.0f);
        const Vector measured = TextControlBase::getTextDrawingSize(text, String(c.font), 24.0f, 0.0f);
        EXPECT_NEAR(measured.x, expected, 0.05f * static_cast<float>(text.size()) + 0.01f) << c.text;
        EXPECT_GT(measured.x, 0.0f) << c.text;
    }
}

TEST_F(TextMeasurementTest, LinesHeightsAndSpacing) {
    float lineHeight = 0;
    TextControlBase::getFontMetrics(String("DEFAULT"), 20.0f, nullptr, nullptr, nullptr, &lineHeight, nullptr, nullptr);
    ASSERT_GT(lineHeight, 0.0f);
    const String font("DEFAULT");
    struct Case {
        const char* text;
        int lines;
    };
    const std::vector<Case> cases = {{"", 1}, {"a\n", 2}, {"a\r\nb", 2}, {"a\rb\nc", 3}, {"\n\n", 3}};
    for (const Case& c : cases) {
        const Vector size = TextControlBase::getTextDrawingSize(String(c.text), font, 20.0f, 3.0f);
        EXPECT_NEAR(size.y, c.lines * lineHeight + (c.lines - 1) * 3.0f, 0.01f) << c.text;
    }
    EXPECT_EQ(TextControlBase::getTextDrawingSize(String(), font, 20.0f, 3.0f).x, 0.0f);

    // The spacing scales with the text: the result in points is the same at scale 2.
    const Vector atOne = TextControlBase::getTextDrawingSize(String("ab\ncd"), font, 20.0f, 3.0f);
    GlState::getInstance()->setScreenScale(2.0f);
    const Vector atTwo = TextControlBase::getTextDrawingSize(String("ab\ncd"), font, 20.0f, 3.0f);
    EXPECT_NEAR(atTwo.y, atOne.y, 0.01f);
    EXPECT_NEAR(atTwo.x, atOne.x, 0.01f);
}

TEST_F(TextMeasurementTest, UnknownFontMeasuresAsDefault) {
    const String text("Measured text");
    EXPECT_EQ(TextControlBase::getTextDrawingSize(text, String("NoSuchFont-Regular"), 18.0f, 0.0f),
              TextControlBase::getTextDrawingSize(text, String("DEFAULT"), 18.0f, 0.0f));
}

TEST_F(TextMeasurementTest, MetricsComeFromTheFace) {
    float ascent = 0;
    float descent = 0;
    float gap = -1;
    float height = 0;
    float lower = 0;
    float cap = 0;
    TextControlBase::getFontMetrics(String("DEFAULT"), 10.0f, &ascent, &descent, &gap, &height, &lower, &cap);
    EXPECT_GT(ascent, 5.0f);
    EXPECT_GT(descent, 1.0f);
    EXPECT_GE(gap, 0.0f);
    EXPECT_NEAR(height, ascent + descent + gap, 0.001f);
    EXPECT_GT(cap, lower);
    EXPECT_GT(lower, 3.0f);
    EXPECT_EQ(TextControlBase::getLineHeight(nullptr), 0.0f);
}

TEST_F(TextMeasurementTest, DeviceFailureIsReportedAndRetried) {
    compat::text::setSharedDeviceFailure(static_cast<int32_t>(0x887A0005));
    const Exception failure = thrownBy([] { TextControlBase::getSharedCanvasDevice(); });
    EXPECT_EQ(failure.getCode(), TextControlBase::kErrorTextMeasurement);
    EXPECT_TRUE(failure.getMessage().startsWith(String("Failed to create the shared istance of the device: ")));
    EXPECT_TRUE(TextControlBase::getSharedCanvasDevice());
}

TEST_F(TextMeasurementTest, TextFormatsCarryTheRecordAndTheHook) {
    auto format = TextControlBase::createTextFormat(String("DEFAULT_BOLD"), 30.0f);
    EXPECT_EQ(format->FontWeight, 700);
    EXPECT_EQ(format->FontSize, 30.0f);
    EXPECT_EQ(format->Options, 4);
    EXPECT_EQ(format->WordWrapping, 1);
    String seenFamily;
    TextControlBase::setTextFormatFactory([&](const auto&, const String&, const String& family, float size, uint16_t,
                                              int32_t, int32_t) {
        seenFamily = family;
        auto made = std::make_shared<Microsoft::Graphics::Canvas::Text::CanvasTextFormat>();
        made->FontSize = size;
        return made;
    });
    format = TextControlBase::createTextFormat(String("DEFAULT"), 12.0f);
    EXPECT_FALSE(seenFamily.empty());
    EXPECT_EQ(format->Options, 4);
    EXPECT_EQ(format->WordWrapping, 1);
}

std::vector<String> strings(std::initializer_list<const char*> texts) {
    std::vector<String> result;
    for (const char* text : texts) {
        result.push_back(String::fromUtf8Text(text));
    }
    return result;
}

TEST_F(TextMeasurementTest, BreakSegmentsFollowLineBreakingRules) {
    struct Case {
        const char* text;
        std::vector<String> pieces;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"ab cd", strings({"ab ", "cd"})},
        {"one  two\nthree", strings({"one  ", "two\n", "three"})},
        {"well-known", strings({"well-", "known"})},
        // Hebrew words break at their spaces like Latin ones.
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",
         strings({"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ", "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D"})},
        // Mixed directions: the break places do not depend on the direction.
        {"abc \xD8\xA7\xD9\x84\xD8\xB3 def", strings({"abc ", "\xD8\xA7\xD9\x84\xD8\xB3 ", "def"})},
        // Japanese breaks between ideographs, never before a small kana.
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xA3", strings({"\xE6\x97\xA5", "\xE6\x9C\xAC\xE3\x81\xA3"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextControlBase::splitIntoBreakSegments(String::fromUtf8Text(c.text)), c.pieces) << c.text;
    }
}

TEST_F(TextMeasurementTest, WrappingPacksWholePieces) {
    int measurements = 0;
    // Every code point is 10 wide.
    const TextControlBase::MeasureFunction measure = [&](const String& text) {
        ++measurements;
        return Vector(10.0f * static_cast<float>(text.size()), 10.0f);
    };
    EXPECT_TRUE(TextControlBase::wrapSegments(String(), 50.0f, measure).empty());
    EXPECT_EQ(TextControlBase::wrapSegments(String("enormous"), 30.0f, measure), strings({"enormous"}));
    measurements = 0;
    EXPECT_EQ(TextControlBase::wrapSegments(String("ab cd ef"), 100.0f, measure), strings({"ab cd ef"}));
    EXPECT_EQ(measurements, 1);
    EXPECT_EQ(TextControlBase::wrapSegments(String("aa bb cc dd ee"), 60.0f, measure),
              strings({"aa bb ", "cc dd ", "ee"}));
    EXPECT_EQ(TextControlBase::wrapSegments(String("a enormousword b"), 50.0f, measure),
              strings({"a ", "enormousword ", "b"}));
}

}  // namespace
}  // namespace brelo::test

namespace brelo::test {
namespace {

TEST_F(TextMeasurementTest, MeasuringFromSeveralThreadsAgreesWithOneThread) {
    const std::vector<String> texts = {String("Alpha"), String::fromUtf8Text("\xE6\x97\xA5\xE6\x9C\xAC"),
                                       String::fromUtf8Text("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
                                       String::fromUtf8Text("emoji \xF0\x9F\x98\x80")};
    const std::vector<String> fonts = {String("DEFAULT"), String("SERIF_BOLD"), String("MONOSPACE"),
                                       String("DejaVuSans-Oblique")};
    // Font look-ups and the first shaping happen inside the threads, at the same time.
    std::vector<std::vector<Vector>> results(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < results.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                for (size_t i = 0; i < texts.size(); ++i) {
                    const Vector size = TextControlBase::getTextDrawingSize(texts[i], fonts[(i + t) % fonts.size()],
                                                                            14.0f, 1.0f);
                    if (round == 0) {
                        results[t].push_back(size);
                    }
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (size_t t = 0; t < results.size(); ++t) {
        ASSERT_EQ(results[t].size(), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(results[t][i],
                      TextControlBase::getTextDrawingSize(texts[i], fonts[(i + t) % fonts.size()], 14.0f, 1.0f))
                << t << " " << i;
        }
    }
}

}  // namespace
}  // namespace brelo::test
