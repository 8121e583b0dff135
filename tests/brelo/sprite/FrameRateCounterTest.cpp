#include <cmath>
#include <string>

#include "brelo/engine/SystemClock.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/sprite/FrameRateCounter.h"
#include "brelo/sprite/GlString.h"
#include "tests/brelo/sprite/SpriteTestSupport.h"

namespace brelo::test {
namespace {

double manualTime = 0.0;

double readManualTime() { return manualTime; }

// The framework clock run by hand from a whole second just ahead of the real one, so that
// it never has to run backwards.
class FrameRateCounterTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        start = std::ceil(SystemClock::getCurrentTime()) + 1.0;
        manualTime = start;
        SystemClock::setPlatformClock(readManualTime);
    }

    void TearDown() override {
        SystemClock::setPlatformClock(nullptr);
        SpriteTest::TearDown();
    }

    // count frames, one every step seconds from the current time.
    void frames(FrameRateCounter& counter, int count, double step) {
        for (int i = 0; i < count; ++i) {
            manualTime += step;
            counter.countFrame();
        }
    }

    double start = 0.0;
};

TEST_F(FrameRateCounterTest, MeasuresOnceMoreThanASecondHasPassed) {
    FrameRateCounter counter;
    frames(counter, 64, 1.0 / 64.0);
    EXPECT_EQ(0.0f, counter.getFrameRate());
    frames(counter, 1, 0.25);
    EXPECT_FLOAT_EQ(65.0f / 1.25f, counter.getFrameRate());
    // The next measurement counts from there.
    frames(counter, 8, 0.0625);
    EXPECT_FLOAT_EQ(65.0f / 1.25f, counter.getFrameRate());
    manualTime += 0.5;
    counter.updateFrameRate();
    EXPECT_FLOAT_EQ(8.0f, counter.getFrameRate());
    // Nothing has passed: the rate stays, the count restarts.
    counter.countFrame();
    counter.updateFrameRate();
    EXPECT_FLOAT_EQ(8.0f, counter.getFrameRate());
}

TEST_F(FrameRateCounterTest, RecordsExtremesAndAverageOverAPeriod) {
    FrameRateCounter counter;
    counter.stopRecording();
    EXPECT_FALSE(counter.isRecording());
    EXPECT_EQ(0.0, counter.getRecordTime());
    EXPECT_EQ(0.0f, counter.getAverageFrameRate());
    EXPECT_EQ(0.0f, counter.getMinFrameRate());
    EXPECT_EQ(0.0f, counter.getMaxFrameRate());
    EXPECT_TRUE(counter.getRecordDescription().empty());

    counter.startRecording();
    EXPECT_TRUE(counter.isRecording());
    // 33 frames at 32 per second, then 129 at 128 per second: two measurements.
    frames(counter, 33, 1.0 / 32.0);
    frames(counter, 129, 1.0 / 128.0);
    // Still recording: nothing is reported yet.
    EXPECT_EQ(0.0f, counter.getMaxFrameRate());
    counter.stopRecording();
    EXPECT_DOUBLE_EQ(261.0 / 128.0, counter.getRecordTime());
    EXPECT_FLOAT_EQ(162.0f * 128.0f / 261.0f, counter.getAverageFrameRate());
    EXPECT_FLOAT_EQ(32.0f, counter.getMinFrameRate());
    EXPECT_FLOAT_EQ(128.0f, counter.getMaxFrameRate());
    EXPECT_EQ(String(U"recordTime=2.03906s, recordFrameCount=162frame(s), averageFrameRate=79.4483fps, "
                     U"minFrameRate=32fps, maxFrameRate=128fps"),
              counter.getRecordDescription());

    // A second start while recording changes nothing; a new record starts from scratch.
    counter.startRecording();
    counter.startRecording();
    frames(counter, 128, 1.0 / 64.0);
    counter.stopRecording();
    EXPECT_EQ(String(U"recordTime=2s, recordFrameCount=128frame(s), averageFrameRate=64fps, minFrameRate=64fps, "
                     U"maxFrameRate=64fps"),
              counter.getRecordDescription());
}

TEST_F(FrameRateCounterTest, ShowsTheRateInTheFirstBitmapFont) {
    Texture* texture = makeTexture(8, 8, [](int, int) { return Rgba{255, 255, 255, 255}; });
    for (int k = 0; k < 97; ++k) {
        SpriteManager::getInstance()->registerSprite(600 + k, texture, 0.0f, 0.0f, 2.0f, 6.0f, 0, 0, 0, 1.0f);
    }
    SpriteManager::getInstance()->setFontBaseSpriteIds(600, -1, -1, -1, -1, -1);
    FrameRateCounter counter;
    counter.setPosition(Vector(20.0f, 30.0f));
    EXPECT_EQ(Vector(20.0f, 30.0f), counter.getPosition());

    const struct {
        int frames;
        double seconds;
        int glyphs;
    } cases[] = {{60, 60.0 / 59.94, 7}, {6, 1.2, 6}, {1200, 1.001, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glyphs);
        frames(counter, c.frames - 1, 0.0);
        frames(counter, 1, c.seconds);
        clearWindow();
        counter.draw();
        // "59.9fps", "5.0fps", "1198.8fps": two units per glyph.
        EXPECT_EQ(c.glyphs, counter.getText()->getGlyphCount());
        EXPECT_EQ(Vector(2.0f * c.glyphs, 6.0f), counter.getText()->getSize());
        EXPECT_TRUE(pixelsNear(pixelAt(20, 30), Rgba{255, 255, 255, 255}, 1, 0));
        EXPECT_TRUE(pixelsNear(pixelAt(20 + 2 * c.glyphs - 1, 35), Rgba{255, 255, 255, 255}, 1, 0));
        EXPECT_TRUE(pixelsNear(pixelAt(20 + 2 * c.glyphs, 35), Rgba{0, 0, 0, 0}, 1, 0));
    }

    // A hidden text is neither drawn nor updated.
    counter.getText()->setVisible(false, false);
    frames(counter, 60, 1.0 / 59.0);
    frames(counter, 1, 0.5);
    clearWindow();
    counter.draw();
    EXPECT_EQ(9, counter.getText()->getGlyphCount());
    EXPECT_TRUE(pixelsNear(pixelAt(20, 30), Rgba{0, 0, 0, 0}, 1, 0));
}

}  // namespace
}  // namespace brelo::test
