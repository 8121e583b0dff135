#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <vector>
#include <memory>
#include <string>
#include <utility>

#include "PaintVectorFileTestSupport.h"
#include "brelo/io/FileUtil.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/ChangeLayerChunk.h"
#include "veskpaint/chunk/ChangeRulerChunk.h"
#include "veskpaint/chunk/ChangeSymmetryRulerChunk.h"
#include "veskpaint/chunk/RulerStateSubChunk.h"
#include "veskpaint/chunk/SymmetryRulerSubChunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/vectorfile/PaintVectorFileFixer.h"
#include "veskpaint/vectorfile/PaintVectorFileRepair.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {
namespace {

using test::readAll;
using test::serialized;
using test::writeAll;

// A canvas at 100 and two finished sessions, 200..210 and 300..310.
class PaintVectorFileFixerTest : public ::testing::Test, protected test::DrawingFolderFixture {
protected:
    void SetUp() override {
        const AddCanvasChunk canvas(100.0, 8, 8, U"ID", ArtType::Illustration);
        chunks = {serialized(canvas)};
        for (const double start : {200.0, 300.0}) {
            StartEditChunk begin;
            begin.setOperationTime(start);
            EndEditChunk end;
            end.setOperationTime(start + 10.0);
            chunks.push_back(serialized(begin));
            chunks.push_back(serialized(end));
        }
        writeAll(zefPath(), prefix(chunks.size()));
    }

    std::string prefix(size_t count) const {
        std::string bytes;
        for (size_t i = 0; i < count; ++i) {
            bytes += chunks[i];
        }
        return bytes;
    }

    std::unique_ptr<PaintVectorFile> fileWithLastEditDate(double date) {
        auto file = openFile();
        auto meta = std::make_unique<MetaInfoChunk>();
        meta->LastEditDate = date;
        file->setMetaInfoChunk(std::move(meta));
        return file;
    }

    std::unique_ptr<UndoCacheFile> cacheStartingAt(double time) {
        auto cache = std::make_unique<UndoCacheFile>(tool.get(), folder(), U"art", nullptr, 5);
        UndoCacheChunk record;
        record.setOperationTime(time);
        record.LayerID = 0;
        cache->addUndoCacheChunkDirect(&record);
        return cache;
    }

    std::vector<std::string> chunks;
};

TEST_F(PaintVectorFileFixerTest, DestinationTime) {
    struct Case {
        const char* name;
        bool playAll;
        bool isEdited;
        double lastEditDate;
        double firstCacheTime;  // 0: no undo cache
        double expected;
    };
    const Case cases[] = {
        {"everything is replayed", true, false, 250.0, 400.0, DBL_MAX},
        {"cut right behind a session end", false, false, 250.0, 311.0, DBL_MAX},
        {"cache as old as the session end", false, false, 250.0, 310.0, 250.0},
        {"interrupted session", false, true, 250.0, 311.0, 250.0},
        {"no last edit date", false, false, 0.0, 0.0, DBL_MAX},
        {"no undo cache", false, false, 250.0, 0.0, 250.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = fileWithLastEditDate(c.lastEditDate);
        std::unique_ptr<UndoCacheFile> cache = c.firstCacheTime != 0.0 ? cacheStartingAt(c.firstCacheTime) : nullptr;
        PaintVectorFileFixer fixer(*file, cache.get(), c.playAll);
        EXPECT_EQ(fixer.decideDestinationTime(c.isEdited), c.expected);
        const std::string log = file->getHistoryLog().toUtf8();
        EXPECT_NE(log.find("[PaintVectorFileFixer::veskpaint::PaintVectorFileFixer::decideDestinationTime] Start.\n"),
                  std::string::npos);
        // A full replay never looks at the undo cache.
        EXPECT_EQ(log.find("checkIsJustTruncatedLastStateChunks") == std::string::npos, c.playAll);
        cache.reset();
        file.reset();
        UndoCacheFile::removeUndoCacheFiles(tool.get(), folder(), 0, U"art", nullptr);
    }
}

TEST_F(PaintVectorFileFixerTest, TruncationAfterTheFix) {
    struct Case {
        const char* name;
        double lastOperationTime;
        double destination;
        size_t kept;
    };
    const Case cases[] = {
        {"nothing newer", 0.0, DBL_MAX, 5},
        {"the second session goes", 0.0, 250.0, 3},
        {"a destination inside a record's time keeps it", 0.0, 300.0, 4},
        {"everything newer keeps the canvas", 0.0, 50.0, 1},
        {"a NaN never cuts", 0.0, std::numeric_limits<double>::quiet_NaN(), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(zefPath(), prefix(chunks.size()));
        auto file = openFile();
        PaintVectorFileFixer fixer(*file, nullptr, false);
        fixer.truncateChunksAfterFix(c.lastOperationTime, c.destination, false);
        EXPECT_NE(file->getHistoryLog().toUtf8().find("truncate at " + std::to_string(prefix(c.kept).size()) + "\n"),
                  std::string::npos);
        file.reset();
        EXPECT_EQ(readAll(zefPath()), prefix(c.kept));
    }
}

// Layer 0 starts from a full image at 10 and changes at 20, layer 1 starts at 15, the
// selection only changes at 12 (no full state of it is cached).
class PaintVectorFileBasePointTest : public PaintVectorFileFixerTest {
protected:
    void SetUp() override {
        PaintVectorFileFixerTest::SetUp();
        cache = std::make_unique<UndoCacheFile>(tool.get(), folder(), U"art", nullptr, 5);
        const struct {
            double time;
            int32_t layer;
            int32_t type;
        } records[] = {{10.0, 0, 7}, {12.0, -1, 0}, {15.0, 1, 8}, {20.0, 0, 0}};
        for (const auto& r : records) {
            UndoCacheChunk record;
            record.setOperationTime(r.time);
            record.LayerID = r.layer;
            record.Type = r.type;
            auto layer = std::make_unique<LayerSubChunk>();
            layer->LayerID = r.layer;
            layer->Alpha = static_cast<float>(r.time);
            record.setLayers(std::move(layer));
            cache->addUndoCacheChunkDirect(&record);
            positions[r.time] = cache->getPosition();
        }
        file = openFile();
        file->setMetaInfoChunk(std::make_unique<MetaInfoChunk>());
    }
    void TearDown() override {
        file.reset();
        cache.reset();
        UndoCacheFile::removeUndoCacheFiles(tool.get(), folder(), 0, U"art", nullptr);
    }
    void giveLayers(const std::vector<std::unique_ptr<LayerSubChunk>>& layers) {
        MetaInfoChunk::NodeList nodes;
        for (const auto& layer : layers) {
            nodes.push_back(std::make_unique<LayerSubChunk>(*layer));
        }
        file->getMetaInfoChunk()->setNodeList(std::move(nodes));
    }

    std::unique_ptr<UndoCacheFile> cache;
    std::unique_ptr<PaintVectorFile> file;
    std::map<double, int64_t> positions;
};

TEST_F(PaintVectorFileBasePointTest, EveryListedLayerNeedsABasePointUpToTheDestination) {
    std::vector<std::unique_ptr<LayerSubChunk>> layers;
    layers.push_back(test::layerRecord(0));
    layers.push_back(test::layerRecord(1));
    layers.push_back(test::layerRecord(-1));
    giveLayers(layers);
    PaintVectorFileFixer fixer(*file, cache.get(), false);
    PaintVectorFileFixer::BasePointMap bases;
    int32_t count = -1;
    ASSERT_TRUE(fixer.searchBasePointsAndFixLayerSubChunksIf(DBL_MAX, bases, count)) << file->getHistoryLog().toUtf8();
    const PaintVectorFileFixer::BasePointMap expected = {{-1, positions[12.0]}, {0, positions[10.0]}, {1, positions[15.0]}};
    EXPECT_EQ(bases, expected);
    EXPECT_EQ(count, 4);

    // Layer 1 did not exist yet at 14.
    PaintVectorFileFixer::BasePointMap early;
    EXPECT_FALSE(fixer.searchBasePointsAndFixLayerSubChunksIf(14.0, early, count));
    EXPECT_NE(file->getHistoryLog().toUtf8().find("Failed to find base points for layers [1]\n"), std::string::npos);
}

TEST_F(PaintVectorFileBasePointTest, AdjustmentLayerAndUncachedSelectionDoNotFailTheSearch) {
    std::vector<std::unique_ptr<LayerSubChunk>> layers;
    layers.push_back(test::layerRecord(0));
    layers.push_back(test::layerRecord(4));
    layers.back()->Flag2 |= LayerSubChunk::kFlag2AdjustmentLayer;
    layers.push_back(test::layerRecord(-1));
    giveLayers(layers);
    PaintVectorFileFixer fixer(*file, cache.get(), false);
    PaintVectorFileFixer::BasePointMap bases;
    int32_t count = 0;
    // Before the selection's first change.
    ASSERT_TRUE(fixer.searchBasePointsAndFixLayerSubChunksIf(11.0, bases, count)) << file->getHistoryLog().toUtf8();
    EXPECT_EQ(bases[-1], PaintVectorFileFixer::kNoBasePoint);
    EXPECT_EQ(bases[0], positions[10.0]);
    EXPECT_EQ(bases.count(4), 0U);
    EXPECT_TRUE(file->getMetaInfoChunk()->isFlagSet(MetaInfoChunk::kFlagLastImageIncorrect));
}

TEST_F(PaintVectorFileBasePointTest, LayerListIsRebuiltFromTheCacheWhenTheMetaInformationHasNone) {
    PaintVectorFileFixer fixer(*file, cache.get(), false);
    PaintVectorFileFixer::BasePointMap bases;
    int32_t count = 0;
    ASSERT_TRUE(fixer.searchBasePointsAndFixLayerSubChunksIf(16.0, bases, count)) << file->getHistoryLog().toUtf8();
    const auto& nodes = file->getMetaInfoChunk()->Nodes;
    ASSERT_EQ(nodes.size(), 3U);
    // The newest record of each layer at or before the destination, at the top level; the
    // selection last.
    EXPECT_EQ(nodes[0]->LayerID, 0);
    EXPECT_EQ(nodes[0]->Alpha, 10.0f);
    EXPECT_EQ(nodes[0]->ParentId, -5);
    EXPECT_EQ(nodes[1]->LayerID, 1);
    EXPECT_EQ(nodes[2]->LayerID, -1);
    EXPECT_EQ(nodes[2]->Alpha, 12.0f);
}

// A replay that rebuilt every layer at the given size, its newest record at the given time.
class ReplayingFixer : public PaintVectorFileFixer {
public:
    ReplayingFixer(PaintVectorFile& file, UndoCacheFile* cache, std::pair<float, float> size0, std::pair<float, float> size1,
                   double lastTime)
        : PaintVectorFileFixer(file, cache, false), size0(size0), size1(size1), lastTime(lastTime) {}

protected:
    bool fixLayerImageVectorInfo(double /*destinationTime*/, const BasePointMap& basePoints, int32_t /*replayChunkCount*/,
                                 double& outLastOperationTime, LayerSizeMap& outLayerSizes) override {
        for (const auto& [id, position] : basePoints) {
            if (id >= 0) {
                outLayerSizes[id] = id == 0 ? size0 : size1;
            }
        }
        outLastOperationTime = lastTime;
        return true;
    }

private:
    std::pair<float, float> size0;
    std::pair<float, float> size1;
    double lastTime;
};

// The fixer rebuilds the file or leaves it as it found it: the bytes on disk, the meta
// information and the session facts a failed attempt hands to the next one.
TEST_F(PaintVectorFileBasePointTest, FixDamageRebuildsOrLeavesTheFileAsItWas) {
    struct Case {
        const char* name;
        bool replay;
        bool listedLayers;
        std::pair<float, float> size1;
        bool fixed;
        int32_t code;
    };
    const Case cases[] = {
        {"layer list kept", true, true, {8.0f, 8.0f}, true, PaintVectorFileFixer::kCodeFixed},
        {"layer list rebuilt from the cache", true, false, {8.0f, 8.0f}, true, PaintVectorFileFixer::kCodeFixedLayerList},
        {"layers disagree on the canvas size after the cut", true, false, {8.0f, 16.0f}, false, 0},
        {"no replay", false, false, {8.0f, 8.0f}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file.reset();
        writeAll(zefPath(), prefix(chunks.size()));
        const std::string before = readAll(zefPath());
        file = openFile();
        auto meta = std::make_unique<MetaInfoChunk>();
        meta->Width = 8;
        meta->Height = 8;
        meta->LastEditDate = 250.0;
        file->setMetaInfoChunk(std::move(meta));
        if (c.listedLayers) {
            std::vector<std::unique_ptr<LayerSubChunk>> layers;
            layers.push_back(test::layerRecord(0));
            layers.push_back(test::layerRecord(1));
            giveLayers(layers);
        }
        PaintVectorFileHistory history;
        history.startTime = 200.0;
        history.endTime = 210.0;
        history.lastTotalTimeTemp = 7.0;
        history.endTimeFromEndEdit = true;
        std::unique_ptr<PaintVectorFileFixer> fixer =
            c.replay ? std::make_unique<ReplayingFixer>(*file, cache.get(), std::pair{8.0f, 8.0f}, c.size1, 20.0)
                     : std::make_unique<PaintVectorFileFixer>(*file, cache.get(), false);
        EXPECT_EQ(fixer->fixDamage(history), c.fixed) << file->getHistoryLog().toUtf8();
        EXPECT_EQ(fixer->getFixResultCode(), c.code);
        const std::string log = file->getHistoryLog().toUtf8();
        fixer.reset();
        EXPECT_FALSE(brelo::FileUtil::exists(brelo::String::fromUtf8Text(zefPath() + ".fixing")));
        if (c.fixed) {
            EXPECT_NE(log.find("Add Meta Info chunk OK.\n"), std::string::npos);
            // The kept list, or the cache's two layers and the selection.
            EXPECT_EQ(file->getMetaInfoChunk()->Nodes.size(), c.listedLayers ? 2U : 3U);
            file.reset();
            const std::string after = readAll(zefPath());
            // The second session is behind the last edit date: the file keeps the first and
            // ends in the meta information.
            EXPECT_EQ(after.compare(0, prefix(3).size(), prefix(3)), 0);
            EXPECT_GT(after.size(), prefix(3).size());
            continue;
        }
        if (c.replay) {
            EXPECT_NE(log.find("Failed to decide canvas size.\n"), std::string::npos);
            EXPECT_NE(log.find("truncate at "), std::string::npos);
        }
        EXPECT_EQ(file->getMetaInfoChunk()->Nodes.size(), c.listedLayers ? 2U : 0U);
        EXPECT_EQ(history.startTime, 200.0);
        EXPECT_EQ(history.endTime, 210.0);
        EXPECT_EQ(history.lastTotalTimeTemp, 7.0);
        file.reset();
        EXPECT_EQ(readAll(zefPath()), before);
    }
}

TEST_F(PaintVectorFileBasePointTest, CanvasSizeFromTheRebuiltLayers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int32_t referenceWidth, referenceHeight;
        PaintVectorFileFixer::LayerSizeMap sizes;
        bool decided;
        int32_t width, height;
    };
    const Case cases[] = {
        {"layers match", 0, 0, {{0, {800.0f, 1200.0f}}}, true, 800, 1200},
        {"portrait reference orients a landscape layer", 800, 1200, {{0, {1200.0f, 800.0f}}, {1, {1200.0f, 800.0f}}}, true, 800,
         1200},
        {"landscape reference", 1200, 800, {{0, {64.0f, 32.0f}}}, true, 64, 32},
        {"layers disagree", 0, 0, {{0, {8.0f, 8.0f}}, {1, {8.0f, 16.0f}}}, false, 800, 1200},
        {"a NaN size", 0, 0, {{0, {nan, 8.0f}}}, false, 800, 1200},
        {"nothing rebuilt", 0, 0, {}, false, 800, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetaInfoChunk* meta = file->getMetaInfoChunk();
        meta->Width = 800;
        meta->Height = 1200;
        meta->InitialCanvasWidth = c.referenceWidth;
        meta->InitialCanvasHeight = c.referenceHeight;
        PaintVectorFileFixer fixer(*file, cache.get(), false);
        EXPECT_EQ(fixer.fixSizeInMetaInfoChunk(c.sizes), c.decided);
        EXPECT_EQ(meta->Width, c.width);
        EXPECT_EQ(meta->Height, c.height);
    }
    EXPECT_NE(file->getHistoryLog().toUtf8().find("Could not determine canvas size from sizes of each layers.\n"),
              std::string::npos);
}

// The repair's front of the version-5 cache, with the fixer it builds in its place.
class FrontRepair : public PaintVectorFileRepair {
public:
    bool replay = false;
    bool run(PaintVectorFile& file, int32_t version, PaintVectorFileHistory& history) {
        return fixDamageWithUndoCache(file, 1, version, U"art", history);
    }

protected:
    std::unique_ptr<PaintVectorFileFixer> createFixer(PaintVectorFile& file, UndoCacheFile& cache, int32_t fixType,
                                                      const PaintVectorFileHistory& history) override {
        if (!replay) {
            return PaintVectorFileRepair::createFixer(file, cache, fixType, history);
        }
        return std::make_unique<ReplayingFixer>(file, &cache, std::pair{8.0f, 8.0f}, std::pair{8.0f, 8.0f}, 20.0);
    }
};

TEST_F(PaintVectorFileBasePointTest, UndoCacheFrontKeepsTheCacheUnlessTheFileWasRebuilt) {
    struct Case {
        const char* name;
        int32_t version;
        bool replay;
        bool foundChunkAtLastEditDate;
        bool fixed;
        int32_t code;
    };
    const Case cases[] = {
        {"rebuilt", 5, true, true, true, PaintVectorFileFixer::kCodeFixedLayerList},
        {"rebuilt without a chunk at the last edit date", 5, true, false, true, PaintVectorFileRepair::kCodeNoChunkAtLastEditDate},
        {"the fixer fails", 5, false, true, false, PaintVectorFileRepair::kCodeFixerFailed},
        // -1: the code stays what it was.
        {"a version without a worker here", 3, false, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file.reset();
        cache.reset();
        UndoCacheFile::removeUndoCacheFiles(tool.get(), folder(), 0, U"art", nullptr);
        SetUp();
        file->getMetaInfoChunk()->Width = 8;
        file->getMetaInfoChunk()->Height = 8;
        file->getMetaInfoChunk()->LastEditDate = 250.0;
        // The front opens the cache itself.
        cache->setRemoveFilesOnDestroy(false);
        cache.reset();
        const int32_t version = c.version;
        ASSERT_TRUE(UndoCacheFile::existsUndoCacheFiles(tool.get(), folder(), 0, U"art", 5));
        FrontRepair repair;
        repair.replay = c.replay;
        PaintVectorFileHistory history;
        history.foundChunkAtLastEditDate = c.foundChunkAtLastEditDate;
        history.endTimeFromEndEdit = true;
        // A composing edit left behind goes with a rebuilt file only.
        const std::filesystem::path implicitPath(file->getImportUndoTemporaryFilePath().toUtf8());
        std::filesystem::create_directories(implicitPath.parent_path());
        writeAll(implicitPath.string(), "");
        const int32_t codeBefore = file->getStateCode();
        EXPECT_EQ(repair.run(*file, version, history), c.fixed) << file->getHistoryLog().toUtf8();
        EXPECT_EQ(file->getStateCode(), c.code == -1 ? codeBefore : c.code);
        const std::string log = file->getHistoryLog().toUtf8();
        EXPECT_NE(log.find("Open undo cache file OK.\n"), std::string::npos);
        EXPECT_NE(log.find(c.fixed ? "Fix damage with undo cache file: true\n" : "Fix damage with undo cache file: false\n"),
                  std::string::npos);
        EXPECT_EQ(UndoCacheFile::existsUndoCacheFiles(tool.get(), folder(), 0, U"art", 5), !c.fixed);
        EXPECT_EQ(std::filesystem::exists(implicitPath), !c.fixed);
        std::filesystem::remove(implicitPath);
    }
}

TEST_F(PaintVectorFileBasePointTest, CutLayerChangesArePutBackOnTheMetaInformation) {
    struct Case {
        const char* name;
        int32_t command;
        int32_t layerId;
        int32_t backInt;
        const char32_t* backString;
    };
    const Case cases[] = {
        {"hidden", ChangeLayerChunk::kChangeVisible, 0, 0, U""},
        {"alpha", ChangeLayerChunk::kChangeAlpha, 0, 50, U""},
        {"operator", ChangeLayerChunk::kChangeOperator, 0, 7, U""},
        {"clipping", ChangeLayerChunk::kClipping, 0, 1, U""},
        {"rename", ChangeLayerChunk::kRename, 0, 0, U"Sketch"},
        {"frame duration", ChangeLayerChunk::kChangeFrameDuration, 0, 12, U""},
        {"colour mode", ChangeLayerChunk::kChangeColorMode, 0, 2, U""},
        {"a layer the meta information does not hold", ChangeLayerChunk::kChangeAlpha, 9, 50, U""},
        {"a change of nothing stored", ChangeLayerChunk::kTranslateScale, 0, 50, U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetaInfoChunk meta;
        MetaInfoChunk::NodeList nodes;
        nodes.push_back(test::layerRecord(0));
        meta.setNodeList(std::move(nodes));
        LayerSubChunk& layer = *meta.Nodes[0];
        const LayerSubChunk before(layer);
        ChangeLayerChunk change;
        change.CommandType = c.command;
        change.LayerID = c.layerId;
        change.BackInt = c.backInt;
        change.BackString = c.backString;
        PaintVectorFileFixer::revertChangeLayerChunk(&change, &meta);
        const bool onLayer = c.layerId == 0;
        EXPECT_EQ(layer.Flag & LayerSubChunk::kFlagVisible,
                  c.command == ChangeLayerChunk::kChangeVisible ? 0 : before.Flag & LayerSubChunk::kFlagVisible);
        EXPECT_EQ(layer.Flag & LayerSubChunk::kFlagClipping,
                  c.command == ChangeLayerChunk::kClipping ? LayerSubChunk::kFlagClipping : before.Flag & LayerSubChunk::kFlagClipping);
        EXPECT_EQ(layer.Alpha, c.command == ChangeLayerChunk::kChangeAlpha && onLayer ? 0.5f : before.Alpha);
        EXPECT_EQ(layer.Operator, c.command == ChangeLayerChunk::kChangeOperator ? 7 : before.Operator);
        EXPECT_EQ(layer.LayerName, c.command == ChangeLayerChunk::kRename ? brelo::String(U"Sketch") : before.LayerName);
        EXPECT_EQ(layer.FrameDuration, c.command == ChangeLayerChunk::kChangeFrameDuration ? 12 : before.FrameDuration);
        EXPECT_EQ(meta.ColorModeType, c.command == ChangeLayerChunk::kChangeColorMode ? 2 : 0);
    }
    // Not a layer change, and no meta information: nothing happens.
    StartEditChunk other;
    PaintVectorFileFixer::revertChangeLayerChunk(&other, file->getMetaInfoChunk());
    ChangeLayerChunk change;
    PaintVectorFileFixer::revertChangeLayerChunk(&change, nullptr);
}

TEST_F(PaintVectorFileBasePointTest, CutRulerChangesArePutBackOnTheMetaInformation) {
    MetaInfoChunk meta;
    ChangeRulerChunk ruler;
    ruler.PreviousRulerMode = 2;
    // No ruler state: nothing to put back.
    PaintVectorFileFixer::revertCutChunk(&ruler, &meta);
    RulerStateSubChunk state;
    state.CurrentRulerMode = 4;
    meta.setRulerState(state);
    PaintVectorFileFixer::revertCutChunk(&ruler, &meta);
    ASSERT_NE(meta.getRulerState(), nullptr);
    EXPECT_EQ(meta.getRulerState()->CurrentRulerMode, 2);

    ChangeSymmetryRulerChunk symmetry;
    PaintVectorFileFixer::revertCutChunk(&symmetry, &meta);  // no previous ruler
    SymmetryRulerSubChunk previous;
    previous.setRulerType(1);
    symmetry.setPreviousRuler(previous);
    meta.CurrentSymmetryRulerType = 3;
    PaintVectorFileFixer::revertCutChunk(&symmetry, &meta);
    EXPECT_EQ(meta.CurrentSymmetryRulerType, 1);
    PaintVectorFileFixer::revertCutChunk(&symmetry, nullptr);
}

}  // namespace
}  // namespace veskpaint
