#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "brelo/engine/Exception.h"
#include "VectorFileTestSupport.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/FileListChunk.h"
#include "veskpaint/vectorfile/AddChunkListener.h"
#include "veskpaint/vectorfile/VectorFile.h"
#include "veskpaint/vectorfile/VectorFileStream.h"

namespace veskpaint {
namespace {

using test::endEdit;
using test::readAll;
using test::record;
using test::serialized;
using test::writeAll;

class VectorFileTest : public ::testing::Test, protected test::TemporaryFileFixture {
protected:
    void TearDown() override { VectorFileServices::setInstance(nullptr); }

    // A file of count end-of-edit chunks, total times 1, 2, 3...
    void writeChunks(int count) {
        std::string bytes;
        for (int i = 1; i <= count; ++i) {
            bytes += serialized(*endEdit(i));
        }
        writeAll(path, bytes);
    }

    static double totalTimeOf(Chunk* chunk) {
        auto* end = dynamic_cast<EndEditChunk*>(chunk);
        return end != nullptr ? end->TotalTime : -1.0;
    }
};

TEST_F(VectorFileTest, EmptyFileHasNoCurrentChunk) {
    VectorFile file(this->file(), false);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_TRUE(file.isPointingLastChunk());
    EXPECT_FALSE(file.isPointingFirstChunk());
    EXPECT_EQ(file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false), nullptr);
    file.backToPreviousChunk();
    EXPECT_EQ(file.getFilePosition(), 0);
    std::unique_ptr<uint8_t[]> data(new uint8_t[1]);
    EXPECT_EQ(file.readCurrentChunkData(&data), 0);
    EXPECT_EQ(data, nullptr);
}

TEST_F(VectorFileTest, CurrentChunkIsTheOneEndingAtThePosition) {
    writeChunks(3);
    VectorFile file(this->file(), false);
    const int64_t size = static_cast<int64_t>(serialized(*endEdit(1)).size());
    EXPECT_EQ(file.getFilePosition(), 3 * size);
    EXPECT_EQ(totalTimeOf(file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false)), 3.0);
    file.backToPreviousChunk();
    EXPECT_EQ(file.getFilePosition(), 2 * size);
    EXPECT_EQ(totalTimeOf(file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false)), 2.0);
    file.moveChunkPositionTop();
    EXPECT_EQ(file.getFilePosition(), size);
    EXPECT_TRUE(file.isPointingFirstChunk());
    file.forwardToNextChunk();
    EXPECT_EQ(totalTimeOf(file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false)), 2.0);
    file.moveChunkPositionLast();
    EXPECT_TRUE(file.isPointingLastChunk());

    std::unique_ptr<uint8_t[]> data;
    ASSERT_EQ(file.readCurrentChunkData(&data), size);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), size), serialized(*endEdit(3)));
    EXPECT_EQ(file.getFilePosition(), 3 * size);

    std::unique_ptr<Chunk> taken = file.takeCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false);
    EXPECT_EQ(totalTimeOf(taken.get()), 3.0);
}

TEST_F(VectorFileTest, OneChunkIsBothFirstAndLast) {
    writeChunks(1);
    VectorFile file(this->file(), false);
    EXPECT_TRUE(file.isPointingFirstChunk());
    EXPECT_TRUE(file.isPointingLastChunk());
    file.backToPreviousChunk();
    EXPECT_EQ(file.getFilePosition(), 0);
    EXPECT_FALSE(file.isPointingFirstChunk());
    // Position 0 has no current chunk: its trailer would lie before the file.
    EXPECT_THROW(file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false), brelo::Exception);
}

class PeekingFile : public VectorFile {
public:
    using VectorFile::getClonedChunkWithPosition;
    using VectorFile::VectorFile;
};

TEST_F(VectorFileTest, CachedChunkStaysUntilThePositionMoves) {
    writeChunks(2);
    PeekingFile file(this->file(), false);
    Chunk* first = file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false);
    EXPECT_EQ(file.getCurrentChunk(ChunkReadStopPositionType::StopAtStart, false), first);
    const int64_t position = file.getFilePosition();
    std::unique_ptr<Chunk> copy = file.getClonedChunkWithPosition(position / 2);
    EXPECT_EQ(totalTimeOf(copy.get()), 1.0);
    EXPECT_EQ(file.getFilePosition(), position);
}

TEST_F(VectorFileTest, UnknownTopLevelIdReadsAsNothing) {
    writeAll(path, serialized(*endEdit(1)) + record(0x02000300, "stroke"));
    VectorFile file(this->file(), false);
    EXPECT_EQ(file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false), nullptr);
    file.backToPreviousChunk();
    EXPECT_EQ(totalTimeOf(file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false)), 1.0);
}

// A damaged header or trailer must not send a reader that steps chunk by chunk back to
// where it was; the step fails and the position stays.
TEST_F(VectorFileTest, StepsRefuseHeadersAndTrailersThatLeadNowhere) {
    const std::string one = serialized(*endEdit(1));
    struct Case {
        const char* name;
        std::string bytes;
        int64_t position;
        bool forwards;
    };
    const std::vector<Case> cases = {
        {"trailer leading forwards", one + std::string("\0\0\0\x10", 4), static_cast<int64_t>(one.size() + 4), false},
        {"trailer of zero", one + std::string(4, '\0'), static_cast<int64_t>(one.size() + 4), false},
        {"trailer leading before the file", std::string(8, '\0') + std::string("\xff\xff\xff\x00", 4), 12, false},
        {"negative body length", one + std::string("\x01\0\x03\0\xff\xff\xff\xf0", 8), static_cast<int64_t>(one.size()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.bytes);
        VectorFile file(this->file(), false);
        file.setFilePosition(c.position);
        if (c.forwards) {
            EXPECT_THROW(file.forwardToNextChunk(), brelo::Exception);
        } else {
            EXPECT_THROW(file.backToPreviousChunk(), brelo::Exception);
            EXPECT_THROW(file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false), brelo::Exception);
        }
        EXPECT_EQ(file.getFilePosition(), c.position);
    }
}

class RecordingListener : public AddChunkListener {
public:
    void onChunkAdding(Chunk* chunk, bool writeNow) override { calls.push_back({"adding", chunk, writeNow}); }
    void onChunkAdded(Chunk* chunk, bool writeNow) override { calls.push_back({"added", chunk, writeNow}); }
    struct Call {
        std::string what;
        Chunk* chunk;
        bool writeNow;
    };
    std::vector<Call> calls;
};

TEST_F(VectorFileTest, AddingBeforeTheEndDropsTheLaterChunks) {
    writeChunks(3);
    VectorFile file(this->file(), false);
    RecordingListener listener;
    file.addAddChunkListener(&listener);
    file.addAddChunkListener(&listener);
    file.backToPreviousChunk();
    file.backToPreviousChunk();
    auto added = endEdit(9);
    file.addChunk(added.get(), true);
    EXPECT_EQ(readAll(path), serialized(*endEdit(1)) + serialized(*endEdit(9)));
    EXPECT_TRUE(file.isPointingLastChunk());
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.calls[0].what, "adding");
    EXPECT_EQ(listener.calls[1].what, "added");
    EXPECT_TRUE(listener.calls[1].writeNow);
}

TEST_F(VectorFileTest, AddingWithoutWritingOnlyTellsTheListeners) {
    writeChunks(1);
    VectorFile file(this->file(), false);
    RecordingListener listener;
    file.addAddChunkListener(&listener);
    auto added = endEdit(9);
    file.addChunk(added.get(), false);
    EXPECT_EQ(readAll(path), serialized(*endEdit(1)));
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_FALSE(listener.calls[0].writeNow);
    EXPECT_FALSE(listener.calls[1].writeNow);
    EXPECT_EQ(listener.calls[1].chunk, added.get());
}

TEST_F(VectorFileTest, ClosedFileRefusesWithTheNotOpenedError) {
    VectorFile file(false);
    auto added = endEdit(1);
    for (const std::function<void()>& call : std::vector<std::function<void()>>{
             [&] { file.getFilePosition(); }, [&] { file.addChunk(added.get(), true); }, [&] { file.clearAll(); },
             [&] { file.isLastChunkDamaged(); }, [&] { file.searchNextReadableChunk(0); },
             [&] { file.truncateLastDamagedChunk(0, true, true, nullptr); }}) {
        try {
            call();
            ADD_FAILURE() << "a closed file answered";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), 0x1001000200000000ULL);
            EXPECT_EQ(e.getMessage(), brelo::String(U"Vector file is not opened."));
        }
    }
    file.close();
}

TEST_F(VectorFileTest, HistoryLogStartsWithTheDeviceBlockAndRecordsReopening) {
    test::RecordingServices services;
    services.uuid = U"device-1";
    VectorFileServices::setInstance(&services);
    VectorFile file(this->file(), true);
    file.open(this->file());
    const std::string log = file.getHistoryLog().toUtf8();
    EXPECT_EQ(log.rfind("====================\nPlatformType: 4\nApplicationType: 1\nApplicationVersion: ", 0), 0u) << log;
    EXPECT_NE(log.find("\nUUID: device-1\n====================\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[VectorFile::veskpaint::VectorFile::open] Already opened, call close.\n"), std::string::npos);
    EXPECT_NE(log.find("[VectorFile::veskpaint::VectorFile::open] Lock path:" + path + "\n"), std::string::npos);
    VectorFileServices::setInstance(nullptr);
    VectorFile second(false);
    EXPECT_NE(second.getHistoryLog().toUtf8().find("UUID: (ConfigurationChunk is not initialized yet.)\n"), std::string::npos);
}

TEST_F(VectorFileTest, SecondHolderOfThePathLockWaitsForTheFirst) {
    auto first = std::make_unique<VectorFile>(this->file(), true);
    std::atomic<bool> opened{false};
    std::thread other([&] {
        VectorFile second(this->file(), true);
        opened = true;
    });
    // The second open cannot have returned while the first holds the lock.
    for (int i = 0; i < 1000 && !opened; ++i) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(opened);
    first.reset();
    other.join();
    EXPECT_TRUE(opened);
}

TEST_F(VectorFileTest, RemovesItsFileOnDestroyWhenAsked) {
    {
        VectorFile file(this->file(), false);
        file.setRemoveFileOnDestroy(true);
    }
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(VectorFileTest, AddedChunkIsNamedInTheStreamHistory) {
    test::RecordingServices services;
    services.maxHistory = 10;
    VectorFileServices::setInstance(&services);
    VectorFile file(this->file(), false);
    auto added = endEdit(1);
    file.addChunk(added.get(), true);
    file.clearAll();
    const std::string history = file.getStream()->getOperationHistory().toUtf8();
    EXPECT_NE(history.find("write [0, " + std::to_string(serialized(*added).size()) +
                           ") info: ChunkID: 0x01000300 at VectorFile::addChunk()\n"),
              std::string::npos)
        << history;
    EXPECT_NE(history.find(" -> 0 info: VectorFile::clearAll()\n"), std::string::npos) << history;
}

// With the position check on, each bad position gives exactly one report and the add is
// refused: nothing is cut and nothing is written.
TEST_F(VectorFileTest, PositionCheckReportsAndRefusesABadPosition) {
    const std::string one = serialized(*endEdit(1));
    const std::string two = serialized(*endEdit(2));
    struct Case {
        const char* name;
        std::string bytes;
        int64_t position;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"inside the last chunk", one + two, static_cast<int64_t>(one.size() + 6), "Failed to read chunk id/size."},
        {"trailer leads to a sub-chunk id", one + record(0x01000301, "abcd"), static_cast<int64_t>(one.size() + 16),
         "fileSize: " + std::to_string(one.size() + 16) + "\n\tBefore Chunk: (chunkId[!]: 0x01000301, offset: -12)"},
        {"length disagrees with the trailer", one.substr(0, 4) + std::string("\0\0\0\1", 4) + one.substr(8), 
         static_cast<int64_t>(one.size()), "dataSize[!]: 1, offset: -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.bytes);
        test::RecordingServices services;
        services.validator = true;
        services.maxHistory = 10;
        VectorFileServices::setInstance(&services);
        {
            VectorFile file(this->file(), false);
            file.setFilePosition(c.position);
            auto added = endEdit(7);
            EXPECT_THROW(file.addChunk(added.get(), true), brelo::Exception);
            EXPECT_EQ(file.getFilePosition(), c.position);
        }
        EXPECT_EQ(readAll(path), c.bytes);
        ASSERT_EQ(services.reports.size(), 1u);
        EXPECT_EQ(services.kinds[0], 10002);
        const std::string& report = services.reports[0];
        EXPECT_EQ(report.rfind("[" + path.substr(path.rfind('/') + 1) + "] ", 0), 0u) << report;
        EXPECT_NE(report.find(c.message), std::string::npos) << report;
        EXPECT_NE(report.find("\nAddingChunk: 0x01000300\nCurrentChunk: (null)\n"), std::string::npos) << report;
        EXPECT_NE(report.find("info: Start validation"), std::string::npos) << report;
        VectorFileServices::setInstance(nullptr);
    }
}

TEST_F(VectorFileTest, PositionCheckPassesGoodPositionsAndFlagsUnknownChunks) {
    writeChunks(2);
    test::RecordingServices services;
    services.validator = true;
    VectorFileServices::setInstance(&services);
    VectorFile file(this->file(), false);
    file.backToPreviousChunk();
    auto added = endEdit(5);
    file.addChunk(added.get(), true);
    EXPECT_TRUE(services.reports.empty());
    FileListChunk list;
    file.addChunk(&list, true);
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_NE(services.reports[0].find("] Adding unknown chunk: 0x03001200\n"), std::string::npos) << services.reports[0];
    EXPECT_EQ(readAll(path), serialized(*endEdit(1)) + serialized(*endEdit(5)) + serialized(list));
    file.setFilePosition(0);
    file.addChunk(added.get(), true);
    EXPECT_EQ(readAll(path), serialized(*endEdit(5)));
}

TEST_F(VectorFileTest, WithoutTheCheckAnyPositionIsWrittenInto) {
    writeChunks(2);
    VectorFile file(this->file(), false);
    file.setFilePosition(5);
    auto added = endEdit(3);
    file.addChunk(added.get(), true);
    EXPECT_EQ(readAll(path), serialized(*endEdit(1)).substr(0, 5) + serialized(*endEdit(3)));
}

}  // namespace
}  // namespace veskpaint
