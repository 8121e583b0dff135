#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "brelo/thread/ThreadManager.h"
#include "brelo/util/Sha256Hash.h"
#include "brelo/util/StringUtil.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/gallery/ArtFileReporter.h"
#include "veskpaint/gallery/ArtImportResult.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileFixType.h"
#include "veskpaint/vectorfile/PaintVectorFileManager.h"
#include "veskpaint/vectorfile/PaintVectorFileScope.h"

namespace veskpaint::test {
namespace {

class RecordingReporter : public ArtFileReporter {
public:
    void report(int32_t reportType, const brelo::String& message) override {
        reports.emplace_back(reportType, message.toUtf8());
    }
    std::vector<std::pair<int32_t, std::string>> reports;
};

// Outcome of one import report, filled by the store.
struct Outcome {
    brelo::String message;
    bool detail = false;
    bool general = false;
    bool silent = false;
    bool storage = false;
    ArtImportResult result() { return ArtImportResult{&message, &detail, &general, &silent, &storage}; }
};

class ArtToolRegisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        manager = std::make_unique<PaintVectorFileManager>();
        tool.setPaintVectorFileManager(manager.get());
        tool.setArtFileReporter(&reporter);
    }
    void TearDown() override {
        tool.setArtFileReporter(nullptr);
        tool.setPaintVectorFileManager(nullptr);
        manager.reset();
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
    }

    // A sound drawing file of the given canvas at a path of the gallery.
    void writeDrawing(const std::string& relative, const std::string& storedName) {
        const std::string path = fixture.gallery() + "/" + relative;
        writeFile(path, "");
        auto art = std::make_shared<ArtInfoSubChunk>();
        art->setArtName(text(storedName), false);
        PaintVectorFile file(&tool, top, text(path), art, PaintVectorFileFixType::None, nullptr);
        file.createCanvas(100.0, 1400, 300, 200, U"ID", text(storedName), U"me", 140000, 140000,
                          ArtType::Illustration, nullptr, nullptr);
        file.close();
    }

    brelo::testing::RecordingCallback callback;
    GalleryFixture fixture;
    ArtTool& tool = *fixture.tool;
    std::unique_ptr<PaintVectorFileManager> manager;
    RecordingReporter reporter;
    const brelo::File top = ArtTool::getRootDirectory();
};

TEST_F(ArtToolRegisterTest, NewCanvasGetsItsFirstChunksAndProvisionalThumbnailSize) {
    struct Case {
        float width, height, outputWidth, outputHeight;
        int32_t thumbWidth, thumbHeight;
    };
    const Case cases[] = {
        {1000, 2000, 30, 20, 80, 160},
        {2000, 1000, 20, 30, 160, 80},
        {500, 500, 0, 0, 160, 160},
        {1, 5000, 0, 0, 1, 160},
        {3, 2, 0, 0, 160, 107},  // 106.67 rounds up
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        const std::string path = fixture.gallery() + "/new" + std::to_string(index++) + ".zef";
        writeFile(path, "");
        auto art = std::make_shared<ArtInfoSubChunk>();
        art->setArtName(U"New", false);
        PaintVectorFile file(&tool, top, text(path), art, PaintVectorFileFixType::None, nullptr);
        tool.createCanvasInFile(art.get(), &file, c.width, c.height, 350, 1, c.outputWidth, c.outputHeight, 3,
                                nullptr);
        EXPECT_EQ(art->getThumbnailWidth(), c.thumbWidth);
        EXPECT_EQ(art->getThumbnailHeight(), c.thumbHeight);
        const MetaInfoChunk* meta = file.getMetaInfoChunk();
        ASSERT_NE(meta, nullptr);
        EXPECT_EQ(meta->MovieType, 2);
        EXPECT_EQ(meta->ArtDpi, 350);
        EXPECT_EQ(meta->DpiUnitType, 1);
        EXPECT_EQ(meta->ColorModeType, 3);
        EXPECT_EQ(meta->OutputCanvasWidth, std::min(c.outputWidth, c.outputHeight));
        EXPECT_EQ(meta->OutputCanvasHeight, std::max(c.outputWidth, c.outputHeight));
        EXPECT_EQ(meta->NeedVersionForEdit, 140000);
        EXPECT_TRUE(std::regex_match(meta->ArtID.toUtf8(), std::regex("[0-9A-Z]{10}"))) << meta->ArtID.toUtf8();
        file.close();
        EXPECT_GT(std::filesystem::file_size(path), 0u);
    }
}

TEST_F(ArtToolRegisterTest, NewCanvasLeavesAFileWithChunksAlone) {
    writeDrawing("Old.zef", "Old");
    const std::string before = readFile(fixture.gallery() + "/Old.zef");
    auto art = std::make_shared<ArtInfoSubChunk>();
    art->setArtName(U"Old", false);
    art->setThumbnailWidth(7);
    {
        PaintVectorFile file(&tool, top, text(fixture.gallery() + "/Old.zef"), art, PaintVectorFileFixType::None,
                             nullptr);
        tool.createCanvasInFile(art.get(), &file, 100, 100, ArtType::BrushPatternPaper, nullptr);
        tool.createCanvasInFile(nullptr, &file, 100, 100, nullptr);
        file.close();
    }
    EXPECT_EQ(art->getThumbnailWidth(), 7);
    EXPECT_EQ(readFile(fixture.gallery() + "/Old.zef"), before);
}

// The entry is named as the drawing file answers to its name, so that it leads back to it.
TEST_F(ArtToolRegisterTest, RegisteringNamesTheArtAfterItsFileAndHashesTheFile) {
    if (!tool.isCurrentStorageWritable()) {
        GTEST_SKIP() << "storage 0 is not writable here";
    }
    writeDrawing("a.b.zef", "Stored");
    Outcome outcome;
    auto art = tool.registerImportedArt(text(fixture.gallery() + "/a.b.zef"), top, 0, 5.0, outcome.result());
    ASSERT_TRUE(art) << outcome.message.toUtf8();
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_EQ(art->getArtName().toUtf8(), "a.b");
    EXPECT_EQ(tool.getZefFilePath(top, art->getArtName()), text(fixture.gallery() + "/a.b.zef"));
    // The start date comes from the file, the one the canvas was made with.
    EXPECT_EQ(art->getStartDate(), 100.0);
    EXPECT_EQ(art->getDownloadTime(), 0.0);
    const std::string bytes = readFile(fixture.gallery() + "/a.b.zef");
    uint8_t digest[32];
    brelo::Sha256Hash::calculate(bytes.data(), static_cast<int>(bytes.size()), digest);
    ASSERT_EQ(art->getHash().length, 32);
    const uint8_t* stored = art->getHash().data.get();
    EXPECT_EQ(std::string(stored, stored + 32), std::string(digest, digest + 32));
    auto entry = tool.findFileInfo(top, U"a.b.art", true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->getArtInfo(), art);
    EXPECT_EQ(tool.getFileInfoList(top, true).front(), entry);
    EXPECT_TRUE(fixture.sentinelIntact());
}

TEST_F(ArtToolRegisterTest, RegisteringIntoDownloadsKeepsTheCallersTimeAndNoHash) {
    if (!tool.isCurrentStorageWritable()) {
        GTEST_SKIP() << "storage 0 is not writable here";
    }
    std::filesystem::create_directories(fixture.gallery() + "/Downloads/sub");
    writeDrawing("Downloads/sub/Got.zef", "Got");
    Outcome outcome;
    const brelo::File folder(U"Downloads/sub");
    auto art = tool.registerImportedArt(text(fixture.gallery() + "/Downloads/sub/Got.zef"), folder, 0, 1234.5,
                                        outcome.result());
    ASSERT_TRUE(art) << outcome.message.toUtf8();
    EXPECT_EQ(art->getDownloadTime(), 1234.5);
    EXPECT_FALSE(art->getHash().hasData());
}

TEST_F(ArtToolRegisterTest, RegisteringFailuresLeaveNoEntry) {
    if (!tool.isCurrentStorageWritable()) {
        GTEST_SKIP() << "storage 0 is not writable here";
    }
    // Nothing at the path.
    Outcome missing;
    EXPECT_FALSE(tool.registerImportedArt(text(fixture.gallery() + "/none.zef"), top, 1, 0.0, missing.result()));
    EXPECT_EQ(missing.message, brelo::StringUtil::localize(U"Brelo_Error_File_Open"));
    EXPECT_FALSE(missing.detail || missing.general || missing.silent || missing.storage);

    // An empty file is removed and reported as damaged in detail; a second report is appended.
    writeFile(fixture.gallery() + "/Empty.zef", "");
    EXPECT_FALSE(tool.registerImportedArt(text(fixture.gallery() + "/Empty.zef"), top, 1, 0.0, missing.result()));
    EXPECT_FALSE(std::filesystem::exists(fixture.gallery() + "/Empty.zef"));
    EXPECT_EQ(missing.message, brelo::StringUtil::localize(U"Brelo_Error_File_Open") + U"\n" +
                                   brelo::StringUtil::localize(U"Download_Error_File_Damaged"));
    EXPECT_TRUE(missing.detail);
    EXPECT_FALSE(missing.general || missing.silent || missing.storage);

    // Bytes that are no drawing file at all.
    writeFile(fixture.gallery() + "/Junk.zef", std::string(100, '\x7f'));
    Outcome junk;
    EXPECT_FALSE(tool.registerImportedArt(text(fixture.gallery() + "/Junk.zef"), top, 0, 0.0, junk.result()));
    EXPECT_TRUE(tool.getFileInfoList(top, true).empty());

    // A folder outside the gallery is refused before anything is opened.
    writeDrawing("Out.zef", "Out");
    Outcome outside;
    EXPECT_FALSE(tool.registerImportedArt(text(fixture.gallery() + "/Out.zef"), brelo::File(U"../sentinel"), 0, 0.0,
                                          outside.result()));
    EXPECT_FALSE(outside.message.empty());
    EXPECT_TRUE(tool.getFileInfoList(top, true).empty());
    EXPECT_TRUE(fixture.sentinelIntact());
    EXPECT_TRUE(fixture.nothingOutside());
}

TEST_F(ArtToolRegisterTest, ReportsGoOnlyWhereTheyHelp) {
    struct Case {
        uint64_t code;
        bool reportable;
        bool general;
    };
    const Case cases[] = {
        {0x0001000300000000ULL, false, true},  {0x0001000400000000ULL, false, true},
        {0x0001000500000000ULL, false, true},  {0x1001002900000000ULL, false, false},
        {0x1001000100000000ULL, true, false},
    };
    for (const Case& c : cases) {
        const brelo::Exception e(c.code, U"boom");
        EXPECT_EQ(ArtTool::isReportableException(e), c.reportable) << std::hex << c.code;
        EXPECT_EQ(ArtTool::isGeneralFailure(e), c.general) << std::hex << c.code;
        tool.reportFileException(e, 1);
    }
    tool.reportFileException(brelo::Exception(0x1001000100000000ULL, U"quiet"), 0);
    tool.reportFileException(brelo::Exception(0x1001000100000000ULL, U""), 1);
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0], std::make_pair(10, std::string("boom")));
}

TEST_F(ArtToolRegisterTest, EditingStoredInformationChangesFileAndList) {
    if (!tool.isCurrentStorageWritable()) {
        GTEST_SKIP() << "storage 0 is not writable here";
    }
    writeDrawing("Cat.zef", "Cat");
    const std::string path = fixture.gallery() + "/Cat.zef";
    const std::string before = readFile(path);
    ArtInfoSubChunk art;
    art.setArtName(U"Cat", false);
    art.setThumbnailWidth(42);
    brelo::String error;

    // An edit that changes nothing leaves the file alone but still stores the record.
    ASSERT_TRUE(tool.editArtMetaInfo(top, &art, [](MetaInfoChunk*) { return false; }, 0, &error, true))
        << error.toUtf8();
    EXPECT_EQ(readFile(path), before);
    auto entry = tool.findFileInfo(top, U"Cat.art", true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->getArtInfo()->getThumbnailWidth(), 42);

    ASSERT_TRUE(tool.editArtMetaInfo(
        top, &art, [](MetaInfoChunk* meta) { return meta->setArtistName(U"Someone", false), true; }, 0, &error, true))
        << error.toUtf8();
    EXPECT_NE(readFile(path), before);
    {
        PaintVectorFileScope reopened = manager->requestOpen(&tool, text(path), nullptr);
        ASSERT_TRUE(reopened);
        ASSERT_NE(reopened->getMetaInfoChunk(), nullptr);
        EXPECT_EQ(reopened->getMetaInfoChunk()->ArtistName.toUtf8(), "Someone");
    }

    // Refusals change nothing.
    const std::string edited = readFile(path);
    EXPECT_FALSE(tool.editArtMetaInfo(top, nullptr, nullptr, 0, &error, true));
    EXPECT_EQ(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
    ArtInfoSubChunk hostile;
    hostile.setArtName(U"../sentinel/a", false);
    EXPECT_FALSE(tool.editArtMetaInfo(top, &hostile, [](MetaInfoChunk*) { return true; }, 0, &error, true));
    EXPECT_EQ(error, brelo::StringUtil::localize(U"Brelo_Error_File_No_Open"));
    writeFile(fixture.gallery() + "/Junk.zef", "not a drawing");
    ArtInfoSubChunk junk;
    junk.setArtName(U"Junk", false);
    EXPECT_FALSE(tool.editArtMetaInfo(top, &junk, [](MetaInfoChunk*) { return true; }, 0, &error, true));
    EXPECT_FALSE(tool.findFileInfo(top, U"Junk.art", true));
    EXPECT_EQ(readFile(path), edited);
    EXPECT_TRUE(fixture.sentinelIntact());
}

TEST(ArtToolWeightedLengthTest, CountsWideLettersTwice) {
    const std::pair<std::u32string, int32_t> cases[] = {
        {U"abc", 3}, {U"\u3042\u3044\u3046", 6}, {U"\u2014", 1}, {U"\u2026", 2}, {U"", 0}, {U"\U0001F600", 2},
        {U"\u10FF\u1100", 3},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(ArtTool::getWeightedLength(brelo::String(input)), expected);
    }
}

}  // namespace
}  // namespace veskpaint::test
