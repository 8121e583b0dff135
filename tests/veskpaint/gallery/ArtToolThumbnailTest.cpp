#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "brelo/image/PlainImageInner.h"
#include "brelo/util/StringUtil.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "brelo/stream/OutputStream.h"
#include "veskpaint/gallery/ArtCanvasImageWriter.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileFixType.h"

namespace veskpaint::test {
namespace {

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> pngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    auto word = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    return {word(16), word(20)};
}

class ArtToolThumbnailTest : public ::testing::Test {
protected:
    // A drawing whose canvas is stored as 200 x 300.
    std::unique_ptr<PaintVectorFile> openDrawing() {
        const std::string path = fixture.gallery() + "/Cat.zef";
        writeFile(path, "");
        art->setArtName(U"Cat", false);
        auto file = std::make_unique<PaintVectorFile>(&tool, top, text(path), art, PaintVectorFileFixType::None, nullptr);
        file->createCanvas(100.0, 1400, 300, 200, U"ID", U"Cat", U"me", 140000, 140000, ArtType::Illustration, nullptr,
                           nullptr);
        return file;
    }
    std::string thumbnail(const std::string& name) const { return fixture.gallery() + "/.thumbs/list_" + name + ".png"; }

    GalleryFixture fixture;
    ArtTool& tool = *fixture.tool;
    std::shared_ptr<ArtInfoSubChunk> art = std::make_shared<ArtInfoSubChunk>();
    const brelo::File top = ArtTool::getRootDirectory();
};

TEST(ArtToolThumbnailSizeTest, ShrinksOnlyCanvasesAboveTheLimit) {
    struct Case {
        float width, height, scale, thumbWidth, thumbHeight;
    };
    const Case cases[] = {
        {0, 100, 1, 0, 0},        {100, -1, 1, 0, 0},         {5000, 5, 1, 320, 1},   {320, 17, 1, 320, 17},
        {4000, 3000, 1.5f, 480, 360}, {400, 300, 1.5f, 400, 300}, {1000, 2000, 1, 160, 320},
    };
    for (const Case& c : cases) {
        const brelo::Vector size = ArtTool::getThumbnailImageSize(c.width, c.height, c.scale);
        EXPECT_EQ(size.x, c.thumbWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.y, c.thumbHeight) << c.width << "x" << c.height;
    }
}

TEST_F(ArtToolThumbnailTest, SavedImagesAreTurnedAndSized) {
    auto file = openDrawing();
    brelo::String error;
    brelo::PlainImageInner<true> image(30, 20, brelo::PixelDataFormat::RGBA8bit);
    image.fillRgba(10, 20, 30, 255);
    struct Case {
        int32_t rotation;
        uint32_t width, height;
    };
    for (const Case& c : {Case{0, 30, 20}, Case{2, 30, 20}, Case{1, 20, 30}, Case{3, 20, 30}}) {
        art->setThumbnailWidth(99);
        ASSERT_TRUE(tool.saveThumbnailImageFromFile(image, file.get(), c.rotation, false, 0, &error)) << error.toUtf8();
        EXPECT_EQ(pngSize(readFile(thumbnail("Cat"))), std::make_pair(c.width, c.height)) << c.rotation;
        // Without fitting the record keeps no size.
        EXPECT_EQ(art->getThumbnailWidth(), 0);
    }
    // Fitted to the canvas, and the size recorded.
    ASSERT_TRUE(tool.saveThumbnailImage(image, file.get(), 0, &error)) << error.toUtf8();
    const brelo::Vector size = ArtTool::getThumbnailImageSize(200, 300);
    EXPECT_EQ(pngSize(readFile(thumbnail("Cat"))),
              std::make_pair(static_cast<uint32_t>(size.x), static_cast<uint32_t>(size.y)));
    EXPECT_EQ(art->getThumbnailWidth(), static_cast<int32_t>(size.x));
    EXPECT_EQ(art->getThumbnailHeight(), static_cast<int32_t>(size.y));
    EXPECT_FALSE(std::filesystem::exists(thumbnail("Cat") + ".tmp"));
    file->close();

    EXPECT_FALSE(tool.saveThumbnailImageFromFile(image, nullptr, 0, false, 0, &error));
    EXPECT_EQ(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
    brelo::PlainImageInner<true> gray(4, 4, brelo::PixelDataFormat::Gray8bit);
    auto again = openDrawing();
    EXPECT_FALSE(tool.saveThumbnailImageFromFile(gray, again.get(), 0, false, 0, &error));
    EXPECT_NE(error.toUtf8().find("The pixel data format does not match the expected format."), std::string::npos);
    again->close();
}

TEST_F(ArtToolThumbnailTest, BlankThumbnailsAreOneColourAndTurned) {
    const uint8_t white[4] = {255, 255, 255, 255};
    brelo::Vector size;
    brelo::String error;
    ASSERT_TRUE(tool.saveBlankThumbnailImage(top, U"Wide", 1000, 500, 1, white, 0, &size, &error)) << error.toUtf8();
    const brelo::Vector expected = ArtTool::getThumbnailImageSize(1000, 500);
    EXPECT_EQ(size.x, expected.x);
    EXPECT_EQ(size.y, expected.y);
    EXPECT_EQ(pngSize(readFile(thumbnail("Wide"))),
              std::make_pair(static_cast<uint32_t>(expected.y), static_cast<uint32_t>(expected.x)));

    // Refusals create nothing.
    std::filesystem::remove_all(fixture.gallery() + "/.thumbs");
    EXPECT_FALSE(tool.saveBlankThumbnailImage(top, U"Zero", 0, 500, 0, white, 0, &size, &error));
    EXPECT_EQ(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
    EXPECT_FALSE(tool.saveBlankThumbnailImage(top, U"", 10, 10, 0, white, 0, &size, &error));
    EXPECT_FALSE(std::filesystem::exists(fixture.gallery() + "/.thumbs"));
    for (const char* hostile : {"../sentinel/keep", "a/b", ".."}) {
        EXPECT_FALSE(tool.saveBlankThumbnailImage(top, text(hostile), 10, 10, 0, white, 0, &size, &error)) << hostile;
    }
    EXPECT_TRUE(fixture.sentinelIntact());
    EXPECT_TRUE(fixture.nothingOutside());
}

// A write that fails leaves the old thumbnail whole, never a partial image in its place.
TEST_F(ArtToolThumbnailTest, FailedWriteKeepsTheOldThumbnail) {
    const uint8_t red[4] = {255, 0, 0, 255};
    brelo::String error;
    ASSERT_TRUE(tool.saveBlankThumbnailImage(top, U"Kept", 40, 30, 0, red, 0, nullptr, &error)) << error.toUtf8();
    const std::string before = readFile(thumbnail("Kept"));
    // The temporary name is taken by a folder, so nothing can be written.
    std::filesystem::create_directories(thumbnail("Kept") + ".tmp/inner");
    EXPECT_FALSE(tool.saveBlankThumbnailImage(top, U"Kept", 400, 300, 0, red, 0, nullptr, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(thumbnail("Kept")), before);
}

// Composes a canvas of one colour, or an empty one, or nothing at all.
class SolidCanvasWriter : public ArtCanvasImageWriter {
public:
    bool writeCanvasImage(PaintVectorFile& file, brelo::OutputStream& out, bool* flipped, bool* empty) override {
        ++calls;
        if (fail) {
            return false;
        }
        *flipped = true;
        *empty = isEmpty;
        const MetaInfoChunk* meta = file.getMetaInfoChunk();
        const uint8_t pixel[4] = {200, 100, 50, 255};
        for (int32_t i = 0; !isEmpty && i < meta->Width * meta->Height; ++i) {
            out.write(pixel, 0, 4);
        }
        return true;
    }
    bool fail = false;
    bool isEmpty = false;
    int calls = 0;
};

TEST_F(ArtToolThumbnailTest, ThumbnailsAreDrawnFromTheCanvasOrLeftBlank) {
    SolidCanvasWriter writer;
    tool.setArtCanvasImageWriter(&writer);
    auto file = openDrawing();
    brelo::String error;
    art->setThumbnailWidth(5);
    ASSERT_TRUE(tool.createThumbnailFromFile(file.get(), 0, true, &error)) << error.toUtf8();
    EXPECT_EQ(pngSize(readFile(thumbnail("Cat"))), std::make_pair(200u, 300u));
    EXPECT_EQ(art->getThumbnailWidth(), 0);

    // Reduced while drawing when the canvas is larger than a thumbnail.
    bool result = true;
    auto image = tool.createArtImage(file.get(), false, 20, 30, &result, &error);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 20);
    EXPECT_EQ(image->height, 30);
    EXPECT_EQ(image->pixels[0], 200);
    writer.isEmpty = true;
    image = tool.createArtImage(file.get(), true, -1, -1, &result, &error);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 200);
    EXPECT_TRUE(image->isAllAlpha(0));

    // A canvas that cannot be drawn leaves a blank thumbnail of the canvas's proportions, turned
    // as the art is (this one is stored upright and shown a quarter turned).
    writer.fail = true;
    std::filesystem::remove(thumbnail("Cat"));
    EXPECT_FALSE(tool.createThumbnailFromFile(file.get(), 0, true, &error));
    EXPECT_EQ(error, brelo::StringUtil::localize(U"Brelo_Error_Data_Image"));
    ASSERT_EQ(art->getArtDirection(), 1);
    EXPECT_EQ(pngSize(readFile(thumbnail("Cat"))), std::make_pair(300u, 200u));
    EXPECT_EQ(art->getThumbnailWidth(), 200);
    std::filesystem::remove(thumbnail("Cat"));
    EXPECT_FALSE(tool.createThumbnailFromFile(file.get(), 0, false, &error));
    EXPECT_FALSE(std::filesystem::exists(thumbnail("Cat")));
    file->close();
    EXPECT_FALSE(tool.createThumbnailFromFile(nullptr, 0, true, &error));
    EXPECT_EQ(tool.createArtImage(nullptr, false, -1, -1, &result, &error), nullptr);
    EXPECT_FALSE(result);
    tool.setArtCanvasImageWriter(nullptr);
}

TEST_F(ArtToolThumbnailTest, CloudOnlyArtworksGetABlankThumbnail) {
    auto cloud = std::make_shared<ArtInfoSubChunk>();
    cloud->setArtName(U"Cloud", false);
    cloud->setArtFlag(ArtTool::kArtFlagNotDownloaded, false);
    brelo::String error;
    EXPECT_TRUE(tool.updateThumbnail(top, cloud, 0, true, &error));
    const brelo::Vector size = ArtTool::getThumbnailImageSize(768, 1024);
    EXPECT_EQ(pngSize(readFile(thumbnail("Cloud"))),
              std::make_pair(static_cast<uint32_t>(size.x), static_cast<uint32_t>(size.y)));
    EXPECT_EQ(cloud->getThumbnailHeight(), static_cast<int32_t>(size.y));
    EXPECT_FALSE(tool.updateThumbnail(top, nullptr, 0, true, &error));
    uint8_t color[4];
    const std::pair<int32_t, std::array<uint8_t, 4>> colours[] = {
        {-1, {255, 255, 255, 255}}, {0, {0, 0, 0, 0}}, {-256, {255, 255, 255, 0}}, {7, {255, 255, 255, 255}}};
    for (const auto& [type, expected] : colours) {
        ArtTool::getBlankThumbnailColor(type, color);
        EXPECT_EQ(std::to_array(color), expected) << type;
    }
}

TEST_F(ArtToolThumbnailTest, BulkAddedArtworksGetTheirThumbnails) {
    tool.loadFileInfoList(top, true);
    tool.addFileInfo(top, artEntry("Before"));
    tool.startBulkAdd();
    for (const char* name : {"One", "Two", "Three"}) {
        auto entry = artEntry(name);
        entry->getArtInfo()->setArtFlag(ArtTool::kArtFlagNotDownloaded, false);
        tool.addFileInfo(top, entry);
        tool.countBulkAddition(top);
    }
    tool.addFileInfo(top, folderEntry("Sub"));
    tool.countBulkAddition(top);
    int steps = 0;
    tool.updateBulkAddedThumbnails([&steps] { ++steps; });
    tool.finishBulkAdd();
    EXPECT_EQ(steps, 3);
    for (const char* name : {"One", "Two", "Three"}) {
        EXPECT_TRUE(std::filesystem::exists(thumbnail(name))) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(thumbnail("Before")));
}

}  // namespace
}  // namespace veskpaint::test
