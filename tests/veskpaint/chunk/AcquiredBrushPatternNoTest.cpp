#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/AcquiredBrushPatternNoSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

TEST(AcquiredBrushPatternNoTest, GoldenBytesCopyAndDumps) {
    AcquiredBrushPatternNoSubChunk record;
    EXPECT_EQ(record.getBrushPatternNo(), 0);
    EXPECT_EQ(record.getAcquisitionTime(), 0.0);
    record.setBrushPatternNo(12);
    record.setAcquisitionTime(1.5);
    const std::string golden = "03000e19 0000000c 0000000c 3ff8000000000000 ffffffec";
    EXPECT_EQ(toHex(test::serialized(record)), toHex(fromHex(golden)));

    auto readBack = test::readRecord<AcquiredBrushPatternNoSubChunk>(fromHex(golden));
    EXPECT_EQ(readBack->getBrushPatternNo(), 12);
    EXPECT_EQ(readBack->getAcquisitionTime(), 1.5);

    // The time keeps every bit of its double.
    record.setAcquisitionTime(1767225600.123456789);
    const std::unique_ptr<Chunk> copy = record.clone();
    record.setBrushPatternNo(13);
    auto exact = test::readRecord<AcquiredBrushPatternNoSubChunk>(test::serialized(*copy));
    EXPECT_EQ(exact->getBrushPatternNo(), 12);
    EXPECT_EQ(exact->getAcquisitionTime(), 1767225600.123456789);

    EXPECT_EQ(readBack->toShortString(), brelo::String(U"AcquiredBrushPatternNo sub chunk(0x03000e19)"));
    EXPECT_EQ(readBack->toString(), brelo::String(U"AcquiredBrushPatternNo sub chunk(0x03000e19)\n"
                                                  U" BrushPatternNo:12\n"
                                                  U" AcquisitionTime:1.5\n"));
}

TEST(AcquiredBrushPatternNoTest, ShortBodiesFailToRead) {
    const struct {
        const char* bytes;
        const char32_t* message;
    } cases[] = {
        {"03000e19 00000000 fffffff8", U"Can't read data for 4byte at ChunkInputStream::readInt()"},
        {"03000e19 00000008 0000000c 3ff80000 fffffff0", U"Can't read data for 8byte at ChunkInputStream::readDouble()"},
    };
    for (const auto& row : cases) {
        try {
            test::readRecord<AcquiredBrushPatternNoSubChunk>(fromHex(row.bytes));
            ADD_FAILURE() << row.bytes;
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
            EXPECT_EQ(e.getMessage(), brelo::String(row.message));
        }
    }
}

}  // namespace
}  // namespace veskpaint
