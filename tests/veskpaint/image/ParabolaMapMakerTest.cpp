#include "veskpaint/image/ParabolaMapMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"
#include "tests/support/ThreadTestSupport.h"
#include "veskpaint/image/ParabolaMap.h"
#include "veskpaint/image/ParabolaMapMakerListener.h"

namespace veskpaint {
namespace {

using brelo::PixelDataFormat;
using brelo::PlainImageInner;

// Which pixels are transparent.
enum class AlphaPattern { Scattered, Opaque, Transparent, LonePixel };

struct ParabolaImageCase {
    const char* name;
    int32_t width;
    int32_t height;
    AlphaPattern pattern;
};

const ParabolaImageCase kParabolaImages[] = {
    {"scattered holes", 29, 21, AlphaPattern::Scattered},
    {"tall scattered", 7, 33, AlphaPattern::Scattered},
    {"opaque", 17, 11, AlphaPattern::Opaque},
    {"transparent", 9, 6, AlphaPattern::Transparent},
    {"lone opaque pixel", 8, 7, AlphaPattern::LonePixel},
    {"one column", 1, 5, AlphaPattern::Opaque},
    {"two rows", 6, 2, AlphaPattern::Opaque},
    {"fewer rows than threads", 40, 3, AlphaPattern::Opaque},
};

std::unique_ptr<PlainImageInner<true>> parabolaImage(const ParabolaImageCase& test) {
    auto image = std::make_unique<PlainImageInner<true>>(test.width, test.height, PixelDataFormat::RGBA8bit);
    uint32_t seed = 12345;
    for (int32_t y = 0; y < test.height; ++y) {
        for (int32_t x = 0; x < test.width; ++x) {
            seed = seed * 1103515245u + 12345u;
            bool opaque = true;
            switch (test.pattern) {
                case AlphaPattern::Scattered:
                    // Sparse holes plus a transparent disc, so the distances vary widely.
                    opaque = ((seed >> 16) % 23) != 0 && (x - 18) * (x - 18) + (y - 9) * (y - 9) > 9;
                    break;
                case AlphaPattern::Opaque:
                    break;
                case AlphaPattern::Transparent:
                    opaque = false;
                    break;
                case AlphaPattern::LonePixel:
                    opaque = x == 3 && y == 4;
                    break;
            }
            uint8_t* pixel = image->pixels + (static_cast<size_t>(x) + static_cast<size_t>(y) * test.width) * 4;
            pixel[0] = static_cast<uint8_t>(x * 7);
            pixel[1] = static_cast<uint8_t>(y * 5);
            pixel[2] = 90;
            pixel[3] = opaque ? 200 : 0;
        }
    }
    return image;
}

// Squared distance of every pixel (x + y × W) to the nearest transparent or frame pixel,
// by trying every pixel.
std::vector<int32_t> bruteForceDistances(const PlainImageInner<true>& image) {
    const int32_t w = image.width;
    const int32_t h = image.height;
    std::vector<int32_t> result(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int32_t best = INT32_MAX;
            for (int32_t fy = 0; fy < h; ++fy) {
                for (int32_t fx = 0; fx < w; ++fx) {
                    bool feature = image.pixels[(static_cast<size_t>(fx) + static_cast<size_t>(fy) * w) * 4 + 3] == 0 ||
                                   fx == 0 || fy == 0 || fx == w - 1 || fy == h - 1;
                    if (feature) {
                        best = std::min(best, (x - fx) * (x - fx) + (y - fy) * (y - fy));
                    }
                }
            }
            result[static_cast<size_t>(x + y * w)] = best;
        }
    }
    return result;
}

std::vector<uint8_t> normalPixel(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t heightSquared) {
    float h = std::sqrt(static_cast<float>(heightSquared));
    float dx = static_cast<float>(x - cx);
    float dy = static_cast<float>(y - cy);
    float gain = 127.0f / std::max(std::sqrt(dx * dx + dy * dy + h * h), 1.0f);
    return {static_cast<uint8_t>(static_cast<int32_t>(dx * gain + 127.0f)),
            static_cast<uint8_t>(static_cast<int32_t>(dy * gain + 127.0f)),
            static_cast<uint8_t>(static_cast<int32_t>(h * gain)), 255};
}

std::vector<uint8_t> pixelAt(const uint32_t* pixels, int32_t index) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), pixels + index, 4);
    return bytes;
}

// Checks relief pixels and heights against the highest sphere found by trying every centre;
// where spheres tie, the normal may come from any of them.
void expectReliefMatchesBruteForce(const std::vector<int32_t>& distances, int32_t w, int32_t h, int32_t minDistance,
                                   int32_t maxRadius, const uint32_t* pixels, const int32_t* heights) {
    std::vector<int32_t> radiusSquared(distances.size());
    for (size_t i = 0; i < distances.size(); ++i) {
        radiusSquared[i] =
            distances[i] > minDistance * minDistance ? std::min(distances[i], maxRadius * maxRadius) : 0;
    }
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int32_t best = 0;
            for (int32_t c = 0; c < w * h; ++c) {
                int32_t cx = c % w;
                int32_t cy = c / w;
                if (radiusSquared[static_cast<size_t>(c)] > 0) {
                    best = std::max(best, radiusSquared[static_cast<size_t>(c)] - (x - cx) * (x - cx) -
                                              (y - cy) * (y - cy));
                }
            }
            const int32_t index = x + y * w;
            std::vector<uint8_t> actual = pixelAt(pixels, index);
            if (best == 0) {
                EXPECT_EQ(actual, (std::vector<uint8_t>{127, 127, 127, 0})) << x << "," << y;
                EXPECT_EQ(heights[index], 0) << x << "," << y;
                continue;
            }
            EXPECT_EQ(heights[index], static_cast<int32_t>(std::sqrt(static_cast<float>(best)))) << x << "," << y;
            bool fromTiedCentre = false;
            for (int32_t c = 0; c < w * h && !fromTiedCentre; ++c) {
                int32_t cx = c % w;
                int32_t cy = c / w;
                if (radiusSquared[static_cast<size_t>(c)] > 0 &&
                    radiusSquared[static_cast<size_t>(c)] - (x - cx) * (x - cx) - (y - cy) * (y - cy) == best) {
                    fromTiedCentre = normalPixel(x, y, cx, cy, best) == actual;
                }
            }
            EXPECT_TRUE(fromTiedCentre) << x << "," << y;
        }
    }
}

struct ReliefSetting {
    int32_t minDistance;
    int32_t maxRadius;
};

const ReliefSetting kReliefSettings[] = {{0, 100}, {1, 4}, {2, 100}, {0, 0}, {50, 100}};

TEST(ParabolaMapMakerTest, SingleThreadedMapsEqualBruteForce) {
    for (const ParabolaImageCase& test : kParabolaImages) {
        SCOPED_TRACE(test.name);
        auto image = parabolaImage(test);
        const int32_t w = test.width;
        const int32_t h = test.height;
        std::vector<int32_t> expected = bruteForceDistances(*image);
        std::unique_ptr<ParabolaCell[]> dist = ParabolaMapMaker::makeDist(*image);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                // The result is transposed: row x holds image column x.
                const ParabolaCell& cell = dist[static_cast<size_t>(y + x * h)];
                ASSERT_EQ(cell.value, expected[static_cast<size_t>(x + y * w)]) << x << "," << y;
                ASSERT_EQ(cell.index, x + y * w);
            }
        }
        for (const ReliefSetting& setting : kReliefSettings) {
            SCOPED_TRACE(::testing::Message() << setting.minDistance << "/" << setting.maxRadius);
            std::unique_ptr<uint32_t[]> pixels;
            std::vector<int32_t> heights(static_cast<size_t>(w) * h, -1);
            ParabolaMapMaker::makeRelief(pixels, w, h, setting.minDistance, setting.maxRadius, dist.get(),
                                         heights.data());
            expectReliefMatchesBruteForce(expected, w, h, setting.minDistance, setting.maxRadius, pixels.get(),
                                          heights.data());
        }
    }
}

TEST(ParabolaMapMakerTest, SphereCentreReadsStraightUpAndTiesGoToTheLowerPosition) {
    // Both parabolas of a row of values {0, x, 0} over 3 positions meet at the middle: a
    // boundary equal to the position keeps the left one.
    ParabolaMap map(3, 1);
    ParabolaCell* cells = map.getCells();
    cells[0] = {0, 10};
    cells[1] = {100, 11};
    cells[2] = {0, 12};
    map.solveHorizontal(0, 1, nullptr);
    EXPECT_EQ(cells[1].value, 1);
    EXPECT_EQ(cells[1].index, 10);

    // A 5 × 5 opaque image has one pixel at distance 2 in its middle; its sphere's centre
    // points straight up.
    ParabolaImageCase opaque{"opaque", 5, 5, AlphaPattern::Opaque};
    auto image = parabolaImage(opaque);
    auto dist = ParabolaMapMaker::makeDist(*image);
    std::unique_ptr<uint32_t[]> pixels;
    ParabolaMapMaker::makeRelief(pixels, 5, 5, 0, 100, dist.get(), nullptr);
    EXPECT_EQ(pixelAt(pixels.get(), 12), (std::vector<uint8_t>{127, 127, 127, 255}));
}

TEST(ParabolaMapMakerTest, MakeDistRefusesOtherPixelFormats) {
    PlainImageInner<true> gray(4, 4, PixelDataFormat::Gray8bit);
    try {
        ParabolaMapMaker::makeDist(gray);
        FAIL() << "no exception";
    } catch (const brelo::Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x0001000100000000ULL);
        EXPECT_EQ(exception.getMessage(), brelo::String(U"The pixel data format does not match the expected format."));
    }
}

class RecordingParabolaListener : public ParabolaMapMakerListener {
public:
    void onDistanceFinished(ParabolaMapMaker* maker) override {
        ++distanceFinished;
        lastMaker = maker;
    }
    void onReliefFinished(ParabolaMapMaker* maker) override { ++reliefFinished; }
    void onStopComplete(ParabolaMapMaker* maker) override { ++stopComplete; }

    int distanceFinished = 0;
    int reliefFinished = 0;
    int stopComplete = 0;
    ParabolaMapMaker* lastMaker = nullptr;
};

using ParabolaMapMakerThreadTest = brelo::testing::ThreadManagerTest;

// The dist and relief results of the single-threaded form, to compare the others with.
struct ParabolaReference {
    std::unique_ptr<ParabolaCell[]> dist;
    std::unique_ptr<uint32_t[]> pixels;
    std::vector<int32_t> heights;
};

ParabolaReference parabolaReference(const PlainImageInner<true>& image, int32_t minDistance, int32_t maxRadius) {
    ParabolaReference reference;
    reference.dist = ParabolaMapMaker::makeDist(image);
    reference.heights.resize(static_cast<size_t>(image.width) * image.height);
    ParabolaMapMaker::makeRelief(reference.pixels, image.width, image.height, minDistance, maxRadius,
                                 reference.dist.get(), reference.heights.data());
    return reference;
}

void expectSameCells(const ParabolaCell* actual, const ParabolaCell* expected, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(actual[i].value, expected[i].value) << i;
        ASSERT_EQ(actual[i].index, expected[i].index) << i;
    }
}

TEST_F(ParabolaMapMakerThreadTest, BlockingAndQueuedFormsEqualTheSingleThreadedOne) {
    for (const ParabolaImageCase& test : kParabolaImages) {
        SCOPED_TRACE(test.name);
        auto image = parabolaImage(test);
        const int32_t w = test.width;
        const int32_t h = test.height;
        const size_t count = static_cast<size_t>(w) * h;
        ParabolaReference reference = parabolaReference(*image, 1, 6);
        RecordingParabolaListener listener;
        ParabolaMapMaker maker(w, h, &listener);

        ParabolaMap input(w, h);
        ParabolaMapMaker::initializeDist(w, h, image->pixels, input.getCells());
        ParabolaMap output(h, w);
        maker.makeDistSync(&input, &output);
        expectSameCells(output.getCells(), reference.dist.get(), count);
        ParabolaMap relief(h, w);
        ParabolaMapMaker::initializeRelief(w, h, 1, 6, output.getCells(), relief.getCells());
        std::vector<uint32_t> pixels(count);
        std::vector<int32_t> heights(count, -1);
        maker.makeReliefSync(&relief, pixels.data(), heights.data());
        EXPECT_EQ(0, std::memcmp(pixels.data(), reference.pixels.get(), count * 4));
        EXPECT_EQ(heights, reference.heights);

        ParabolaMap queuedInput(w, h);
        ParabolaMapMaker::initializeDist(w, h, image->pixels, queuedInput.getCells());
        ParabolaMap queuedOutput(h, w);
        maker.startMakeDist(&queuedInput, &queuedOutput);
        EXPECT_TRUE(maker.isBusy());
        ParabolaMap ignored(h, w);
        maker.startMakeDist(&queuedInput, &ignored);
        ASSERT_TRUE(callback.pumpUntil([&] { return listener.distanceFinished == 1; }));
        EXPECT_FALSE(maker.isBusy());
        EXPECT_EQ(listener.lastMaker, &maker);
        expectSameCells(queuedOutput.getCells(), reference.dist.get(), count);
        for (size_t i = 0; i < count; ++i) {
            ASSERT_EQ(ignored.getCells()[i].value, 0);
        }

        ParabolaMap queuedRelief(h, w);
        ParabolaMapMaker::initializeRelief(w, h, 1, 6, queuedOutput.getCells(), queuedRelief.getCells());
        std::vector<uint32_t> queuedPixels(count);
        maker.startMakeRelief(&queuedRelief, queuedPixels.data(), nullptr);
        ASSERT_TRUE(callback.pumpUntil([&] { return listener.reliefFinished == 1; }));
        EXPECT_EQ(0, std::memcmp(queuedPixels.data(), reference.pixels.get(), count * 4));
        EXPECT_EQ(listener.distanceFinished, 1);
        EXPECT_EQ(listener.stopComplete, 0);
    }
    EXPECT_TRUE(callback.getThreadExceptions().empty());
}

TEST_F(ParabolaMapMakerThreadTest, StopEndsThePassWithOneStopNotification) {
    ParabolaImageCase test{"scattered", 29, 21, AlphaPattern::Scattered};
    auto image = parabolaImage(test);
    ParabolaReference reference = parabolaReference(*image, 0, 100);
    RecordingParabolaListener listener;
    ParabolaMapMaker maker(29, 21, &listener);

    // Idle: at once.
    maker.stop();
    EXPECT_EQ(listener.stopComplete, 1);

    ParabolaMap input(29, 21);
    ParabolaMapMaker::initializeDist(29, 21, image->pixels, input.getCells());
    ParabolaMap output(21, 29);
    // The tasks cannot be reported finished before the main thread pumps, so the pass is
    // still running when stop is called.
    maker.startMakeDist(&input, &output);
    maker.stop();
    maker.stop();
    ASSERT_TRUE(callback.pumpUntil([&] { return !maker.isBusy(); }));
    EXPECT_EQ(listener.stopComplete, 2);
    EXPECT_EQ(listener.distanceFinished, 0);

    // A stopped maker starts afresh.
    ParabolaMapMaker::initializeDist(29, 21, image->pixels, input.getCells());
    maker.startMakeDist(&input, &output);
    ASSERT_TRUE(callback.pumpUntil([&] { return listener.distanceFinished == 1; }));
    expectSameCells(output.getCells(), reference.dist.get(), 29 * 21);
    EXPECT_EQ(listener.stopComplete, 2);
}

TEST_F(ParabolaMapMakerThreadTest, DeletingABusyMakerSendsNothing) {
    ParabolaImageCase test{"scattered", 29, 21, AlphaPattern::Scattered};
    auto image = parabolaImage(test);
    RecordingParabolaListener listener;
    ParabolaMap input(29, 21);
    ParabolaMapMaker::initializeDist(29, 21, image->pixels, input.getCells());
    ParabolaMap output(21, 29);
    {
        ParabolaMapMaker maker(29, 21, &listener);
        maker.startMakeDist(&input, &output);
    }
    manager->executeMainThreadWork();
    EXPECT_EQ(listener.distanceFinished, 0);
    EXPECT_EQ(listener.stopComplete, 0);
}

}  // namespace
}  // namespace veskpaint
