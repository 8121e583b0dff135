#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/chunk/BrushShapeSubChunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/ManageShapeChunk.h"

using namespace veskpaint;

namespace {

constexpr int32_t kStrokePoints = 10000;
constexpr int32_t kShapeCount = 1000;
constexpr int32_t kShapePoints = 50;

std::unique_ptr<DrawChunk> makeStroke(int32_t points, float offset) {
    auto stroke = std::make_unique<DrawChunk>();
    for (int32_t i = 0; i < points; ++i) {
        auto point = std::make_unique<PointSubChunk>();
        point->Time = i * 0.001;
        point->X = offset + static_cast<float>(i) * 0.5f;
        point->Y = offset + static_cast<float>(i % 97) * 1.25f;
        point->Pressure = 0.25f + static_cast<float>(i % 50) * 0.01f;
        point->Altitude = 60.0f + static_cast<float>(i % 7);
        point->Azimuth = static_cast<float>(i % 360);
        stroke->Points.push_back(std::move(point));
    }
    return stroke;
}

// The stroke record written and read back through the chunk streams.
void BM_StrokeRecordRoundTrip(benchmark::State& state) {
    const auto stroke = makeStroke(kStrokePoints, 0.0f);
    for (auto _ : state) {
        ChunkOutputStream out;
        stroke->serialize(out);
        ChunkInputStream in(new brelo::ByteArrayInputStream(out.getBuffer(), out.getLength()), int64_t{out.getLength()});
        DrawChunk read;
        in.startChunk();
        read.deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        in.endChunk();
        benchmark::DoNotOptimize(read.Points.size());
    }
}
BENCHMARK(BM_StrokeRecordRoundTrip)->Unit(benchmark::kMillisecond);

// The same point values through the plain data streams, without any framing.
void BM_StrokeValuesPlainStreams(benchmark::State& state) {
    const auto stroke = makeStroke(kStrokePoints, 0.0f);
    for (auto _ : state) {
        brelo::ByteArrayOutputStream bytes;
        {
            brelo::DataOutputStream out(&bytes, false);
            for (const auto& point : stroke->Points) {
                out.writeDouble(point->Time);
                out.writeFloat(point->X);
                out.writeFloat(point->Y);
                out.writeFloat(point->Pressure);
                out.writeFloat(point->Altitude);
                out.writeFloat(point->Azimuth);
            }
        }
        brelo::DataInputStream in(new brelo::ByteArrayInputStream(bytes.getBuffer(), bytes.getLength()));
        std::vector<PointSubChunk> points(kStrokePoints);
        for (PointSubChunk& point : points) {
            point.Time = in.readDouble();
            point.X = in.readFloat();
            point.Y = in.readFloat();
            point.Pressure = in.readFloat();
            point.Altitude = in.readFloat();
            point.Azimuth = in.readFloat();
        }
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_StrokeValuesPlainStreams)->Unit(benchmark::kMillisecond);

ManageShapeChunk makeManageRecord() {
    ManageShapeChunk record;
    record.CommandType = ManageShapeChunk::kAdd;
    ManageShapeChunk::ShapeList shapes;
    for (int32_t i = 0; i < kShapeCount; ++i) {
        auto shape = std::make_unique<BrushShapeSubChunk>();
        shape->ShapeID = i;
        shape->setDrawChunk(makeStroke(kShapePoints, static_cast<float>(i)));
        shapes.push_back(std::move(shape));
    }
    record.setTargetShapes(std::move(shapes));
    return record;
}

// A management record of 1,000 brush shapes through its compressed block.
void BM_ManageShapeCompressedBlock(benchmark::State& state) {
    const ManageShapeChunk record = makeManageRecord();
    for (auto _ : state) {
        ChunkOutputStream out;
        record.serialize(out);
        ChunkInputStream in(new brelo::ByteArrayInputStream(out.getBuffer(), out.getLength()), int64_t{out.getLength()});
        ManageShapeChunk read;
        in.startChunk();
        read.deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        in.endChunk();
        benchmark::DoNotOptimize(read.TargetShapes.size());
    }
}
BENCHMARK(BM_ManageShapeCompressedBlock)->Unit(benchmark::kMillisecond);

// zlib's raw deflate and inflate of the same shape records, nothing else.
void BM_ManageShapeZlibOnly(benchmark::State& state) {
    const ManageShapeChunk record = makeManageRecord();
    ChunkOutputStream records;
    for (const auto& shape : record.TargetShapes) {
        shape->serialize(records);
    }
    const auto plainLength = static_cast<uLong>(records.getLength());
    for (auto _ : state) {
        z_stream deflater{};
        deflateInit2(&deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::vector<uint8_t> compressed(deflateBound(&deflater, plainLength));
        deflater.next_in = records.getBuffer();
        deflater.avail_in = static_cast<uInt>(plainLength);
        deflater.next_out = compressed.data();
        deflater.avail_out = static_cast<uInt>(compressed.size());
        deflate(&deflater, Z_FINISH);
        const uLong compressedLength = deflater.total_out;
        deflateEnd(&deflater);
        z_stream inflater{};
        inflateInit2(&inflater, -15);
        std::vector<uint8_t> plain(plainLength);
        inflater.next_in = compressed.data();
        inflater.avail_in = static_cast<uInt>(compressedLength);
        inflater.next_out = plain.data();
        inflater.avail_out = static_cast<uInt>(plain.size());
        inflate(&inflater, Z_FINISH);
        inflateEnd(&inflater);
        benchmark::DoNotOptimize(plain.data());
    }
}
BENCHMARK(BM_ManageShapeZlibOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
