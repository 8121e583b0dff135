#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/qrcode/QrCodeUtil.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/util/CharacterUtil.h"
#include "tests/brelo/sprite/SpriteTestSupport.h"
#include "veskpaint/qrimage/QrImageTool.h"
#include "veskpaint/texture/UiTextureLoader.h"

namespace veskpaint::test {
namespace {

using brelo::PlainImageInner;
using brelo::String;

const brelo::Color kPreviewColor(0, 160, 90, 255);

// A preview that counts its instances, so that a leaked one shows.
class CountedPreview : public brelo::Control {
public:
    explicit CountedPreview(int* alive) : alive(alive) {
        ++*alive;
        setBackgroundColor(kPreviewColor);
    }
    ~CountedPreview() override { --*alive; }

private:
    int* alive;
};

// A composer of the brush picture's size (or the palette picture's, with a preview).
class TestComposer : public QrImageTool {
public:
    brelo::Vector getImageSize() override { return withPreview ? brelo::Vector(1160, 680) : brelo::Vector(640, 680); }

    std::unique_ptr<brelo::Component> createPreviewComponent() override {
        if (!withPreview) {
            return QrImageTool::createPreviewComponent();
        }
        auto preview = std::make_unique<CountedPreview>(&previewsAlive);
        preview->setSize(416.0f, 416.0f, false);
        return preview;
    }

    std::unique_ptr<brelo::ByteArrayOutputStream> createQrData() override {
        auto out = std::make_unique<brelo::ByteArrayOutputStream>();
        out->write(data.data(), 0, static_cast<int32_t>(data.size()));
        return out;
    }

    int32_t getIconSpriteId() override { return withPreview ? kPaletteIconSpriteId : kBrushIconSpriteId; }
    String getTagText() override { return tag; }
    String getTitle() override { return title; }

    bool withPreview = false;
    std::vector<uint8_t> data = std::vector<uint8_t>{'V', 'E', 'S', 'K', 0, 1, 2, 250, 251, 252};
    String title = U"Ab";
    String tag = U"#brush";
    int previewsAlive = 0;
};

class QrImageToolTest : public brelo::test::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        brelo::DeviceInformation::initialize();
        brelo::CharacterUtil::initialize();
        brelo::TextControlBase::initializeTextServices();
        state->setScreenScale(1.0f);
        state->getTextureManager()->reserveTextureIds(UiTextureLoader::kTextureIdCount);
        UiTextureLoader::getInstance()->registerTextures(true, false);
        UiTextureLoader::getInstance()->registerSprites(false);
    }

    void TearDown() override {
        brelo::TextControlBase::terminateTextServices();
        UiTextureLoader::destroyInstance();
        for (int32_t id = 0; id < UiTextureLoader::kTextureIdCount; ++id) {
            state->getTextureManager()->removeResourceTexture(id);
        }
        brelo::SystemClock::setPlatformClock(nullptr);
        brelo::SystemClock::resetCurrentTime();
        SpriteTest::TearDown();
    }

    // The pixel at (x, y) from the top left; pictures keep their rows bottom-up.
    static std::vector<uint8_t> at(const PlainImageInner<true>& picture, int x, int y) {
        const uint8_t* p = picture.pixels + (static_cast<size_t>(picture.height - 1 - y) * picture.width + x) * 4;
        return std::vector<uint8_t>(p, p + 4);
    }

    static bool isInk(const std::vector<uint8_t>& pixel) { return pixel[0] < 128 && pixel[1] < 128 && pixel[2] < 128; }

    // The leftmost and rightmost inked columns within a rectangle, -1 when none.
    static std::pair<int, int> inkedColumns(const PlainImageInner<true>& picture, int x0, int y0, int x1, int y1) {
        int first = -1;
        int last = -1;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (isInk(at(picture, x, y))) {
                    first = first < 0 ? x : std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return {first, last};
    }
};

const std::vector<uint8_t> kWhite{255, 255, 255, 255};
const std::vector<uint8_t> kBlack{0, 0, 0, 255};

TEST_F(QrImageToolTest, BrushPictureHasItsElementsWhereTheLayoutPutsThem) {
    TestComposer composer;
    std::unique_ptr<PlainImageInner<true>> picture = composer.createQrImage();
    ASSERT_NE(nullptr, picture);
    ASSERT_EQ(640, picture->width);
    ASSERT_EQ(680, picture->height);
    const struct {
        int x, y;
        std::vector<uint8_t> expected;
    } probes[] = {
        {0, 0, kWhite},
        {639, 679, kWhite},
        // The application icon's pink field at (20, 20) - (59, 59), white around it.
        {22, 40, {236, 96, 130, 255}},
        {19, 40, kWhite},
        {60, 40, kWhite},
        // The brush kind icon's blue field at (540, 20) - (619, 99).
        {550, 30, {70, 130, 200, 255}},
        {600, 80, {70, 130, 200, 255}},
        {620, 30, kWhite},
        // The code: finder patterns in three corners of (112, 158) - (527, 573).
        {112, 158, kBlack},
        {527, 158, kBlack},
        {112, 573, kBlack},
        {111, 300, kWhite},
        {528, 300, kWhite},
        {300, 157, kWhite},
        {300, 574, kWhite},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
        EXPECT_TRUE(brelo::test::pixelsNear(at(*picture, probe.x, probe.y), probe.expected, 1, 2));
    }
    // Name, title and tag lines carry text where their labels stand.
    EXPECT_GE(inkedColumns(*picture, 70, 20, 540, 60).first, 70);
    const auto title = inkedColumns(*picture, 0, 78, 640, 118);
    EXPECT_GE(title.first, 20);
    EXPECT_LT(title.first, 40);
    EXPECT_LT(title.second, 120);
    const auto tag = inkedColumns(*picture, 0, 620, 640, 660);
    EXPECT_GE(tag.first, 20);
    EXPECT_LT(tag.first, 40);
    EXPECT_EQ(-1, inkedColumns(*picture, 0, 600, 640, 620).first);
    EXPECT_EQ(-1, inkedColumns(*picture, 0, 660, 640, 680).first);

    // The project's reader gives the bytes back.
    std::vector<std::vector<uint8_t>> decoded;
    ASSERT_EQ(brelo::QrCodeDecodeResultType::Success,
              brelo::QrCodeUtil::decodeQrCode(picture->pixels, picture->width, picture->height, &decoded));
    ASSERT_EQ(1u, decoded.size());
    EXPECT_EQ(composer.data, decoded[0]);
}

TEST_F(QrImageToolTest, TitleFollowsTheLayoutDirectionAndEndsBeforeTheKindIcon) {
    TestComposer composer;
    composer.setLayoutDirection(1);
    auto rightToLeft = composer.createQrImage();
    ASSERT_NE(nullptr, rightToLeft);
    const auto title = inkedColumns(*rightToLeft, 0, 78, 640, 118);
    EXPECT_GT(title.first, 400);
    EXPECT_LE(title.second, 539);
    EXPECT_GT(title.second, 510);

    for (int32_t direction : {0, 2, -1}) {
        composer.setLayoutDirection(direction);
        auto leftToRight = composer.createQrImage();
        EXPECT_LT(inkedColumns(*leftToRight, 0, 78, 640, 118).first, 40) << direction;
    }

    // A title wider than its area is cut at x 539; the kind icon stays whole.
    composer.setLayoutDirection(0);
    composer.title = String(std::u32string(60, U'W'));
    auto wide = composer.createQrImage();
    EXPECT_EQ(-1, inkedColumns(*wide, 540, 100, 640, 118).first);
    EXPECT_GT(inkedColumns(*wide, 0, 78, 640, 118).second, 520);
    EXPECT_TRUE(brelo::test::pixelsNear(at(*wide, 570, 95), {70, 130, 200, 255}, 1, 2));

    // Only the first 50 characters are drawn.
    composer.title = String(std::u32string(50, U'i') + U"WWWWWWWWWW");
    auto sixty = composer.createQrImage();
    composer.title = String(std::u32string(50, U'i'));
    auto fifty = composer.createQrImage();
    EXPECT_EQ(std::vector<uint8_t>(sixty->pixels, sixty->pixels + sixty->getByteLength()),
              std::vector<uint8_t>(fifty->pixels, fifty->pixels + fifty->getByteLength()));
}

TEST_F(QrImageToolTest, PalettePictureDrawsAndReleasesItsPreview) {
    TestComposer composer;
    composer.withPreview = true;
    composer.data.assign(600, 0x5A);
    std::unique_ptr<PlainImageInner<true>> picture = composer.createQrImage();
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(0, composer.previewsAlive);
    ASSERT_EQ(1160, picture->width);
    const struct {
        int x, y;
        std::vector<uint8_t> expected;
    } probes[] = {
        {632, 158, {0, 160, 90, 255}}, {1047, 573, {0, 160, 90, 255}}, {631, 300, kWhite},
        {1048, 300, kWhite},           {112, 158, kBlack},             {1070, 30, {240, 170, 60, 255}},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
        EXPECT_TRUE(brelo::test::pixelsNear(at(*picture, probe.x, probe.y), probe.expected, 1, 2));
    }
    std::vector<std::vector<uint8_t>> decoded;
    ASSERT_EQ(brelo::QrCodeDecodeResultType::Success,
              brelo::QrCodeUtil::decodeQrCode(picture->pixels, picture->width, picture->height, &decoded));
    EXPECT_EQ(composer.data, decoded.at(0));
}

TEST_F(QrImageToolTest, DataNoSymbolHoldsGivesNoPicture) {
    TestComposer composer;
    composer.withPreview = true;
    composer.data.assign(2332, 'x');
    EXPECT_EQ(nullptr, composer.createQrImage());
    composer.data.assign(5000, 'x');
    EXPECT_EQ(nullptr, composer.createQrImage());
    // No preview is made before the code is known to fit, or it is released with the rest.
    EXPECT_EQ(0, composer.previewsAlive);
    composer.data.assign(2331, 'x');
    EXPECT_NE(nullptr, composer.createQrImage());
}

double fixedMoment() {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    return static_cast<double>(std::mktime(&local)) + 0.75;
}

TEST_F(QrImageToolTest, FileNamesAreTheCleanTitleAndTheLocalTime) {
    brelo::SystemClock::setPlatformClock(&fixedMoment);
    brelo::SystemClock::resetCurrentTime();
    const struct {
        std::u32string title;
        std::string expected;
    } cases[] = {
        {U"a/b:c", "abc_20240305070809.png"},
        {U"\"*/:<>?\\|\u00A5", "_20240305070809.png"},
        {U"", "_20240305070809.png"},
        {U"Brush 1 (soft)", "Brush 1 (soft)_20240305070809.png"},
        {U"\u7B46\u30D6\u30E9\u30B7", "\u7B46\u30D6\u30E9\u30B7_20240305070809.png"},
        // Control characters of an imported name would cut or break the path.
        {std::u32string(U"a\u0000b\nc\rd\te\u001Ff\u007Fg", 14), "abcdefg_20240305070809.png"},
        {U"x\u0080y", "x\u0080y_20240305070809.png"},
        // Only the first 50 characters count, even when some of them are removed.
        {std::u32string(48, U'n') + U"::tail", std::string(48, 'n') + "_20240305070809.png"},
        {std::u32string(60, U'n'), std::string(50, 'n') + "_20240305070809.png"},
    };
    for (const auto& c : cases) {
        TestComposer composer;
        composer.title = String(c.title);
        EXPECT_EQ(c.expected, composer.getFileName().toUtf8()) << String(c.title).toUtf8();
    }
    EXPECT_EQ(50u, QrImageTool::limitNameLength(String(std::u32string(60, U'n'))).size());
    EXPECT_EQ(U"short", static_cast<std::u32string>(QrImageTool::limitNameLength(String(U"short"))));
}

}  // namespace
}  // namespace veskpaint::test
