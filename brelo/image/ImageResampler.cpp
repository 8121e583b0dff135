#include "brelo/image/ImageResampler.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace brelo {

namespace {

constexpr int64_t kU = ImageResampler::kUnit;
constexpr int64_t kDivisorShift = 1024;

enum class Sampling { Area, Nearest, Linear };

// Per destination index along one axis: which source pixels it reads and with what weight.
struct AxisTable {
    std::vector<int32_t> first;
    std::vector<int32_t> count;
    std::vector<int64_t> weights;  // count entries per index, stride maxCount
    std::vector<int64_t> length;   // footprint b − a (area)
    int32_t stride = 0;
};

// Builds the table of an axis of n source pixels driven by m destination indices.
AxisTable buildAxis(Sampling sampling, int64_t n, int64_t m, bool mirrored) {
    AxisTable table;
    const int64_t s = n * kU / m;
    const int64_t extent = n * kU;
    table.first.resize(static_cast<size_t>(m));
    table.count.resize(static_cast<size_t>(m));
    table.length.resize(static_cast<size_t>(m));
    if (sampling == Sampling::Area) {
        table.stride = static_cast<int32_t>(s / kU + 2);
        table.weights.assign(static_cast<size_t>(m * table.stride), 0);
        for (int64_t i = 0; i < m; ++i) {
            const int64_t a = (mirrored ? (m - 1 - i) : i) * s;
            const int64_t b = std::min(extent, a + s);
            int32_t used = 0;
            const auto begin = static_cast<int32_t>(a / kU);
            for (int64_t k = begin; k * kU < b && used < table.stride; ++k) {
                table.weights[static_cast<size_t>(i * table.stride + used)] =
                    std::min(b, (k + 1) * kU) - std::max(a, k * kU);
                ++used;
            }
            table.first[static_cast<size_t>(i)] = begin;
            table.count[static_cast<size_t>(i)] = used;
            table.length[static_cast<size_t>(i)] = b - a;
        }
        return table;
    }
    table.stride = 2;
    table.weights.assign(static_cast<size_t>(m * 2), 0);
    for (int64_t i = 0; i < m; ++i) {
        const int64_t c = mirrored ? extent - i * s - s / 2 : i * s + s / 2;
        if (sampling == Sampling::Nearest) {
            const int64_t index = std::min(std::max<int64_t>(std::min(extent, c), 0) / kU, n - 1);
            table.first[static_cast<size_t>(i)] = static_cast<int32_t>(index);
            table.count[static_cast<size_t>(i)] = 1;
            table.weights[static_cast<size_t>(i * 2)] = kU;
            continue;
        }
        const int64_t p = c - kU / 2;
        const int64_t k0 = std::min(p / kU, n - 1);
        const int64_t e = std::min(extent - 1, k0 * kU + kU);
        const int64_t k1 = std::min(e / kU, n - 1);
        const int64_t w0 = std::clamp<int64_t>(e - p, 0, kU);
        table.first[static_cast<size_t>(i)] = static_cast<int32_t>(k0);
        // The second sample's index is kept in count for the linear form.
        table.count[static_cast<size_t>(i)] = static_cast<int32_t>(k1);
        table.weights[static_cast<size_t>(i * 2)] = w0;
        table.weights[static_cast<size_t>(i * 2 + 1)] = kU - w0;
    }
    return table;
}

uint32_t packBytes(const int64_t sums[4], int64_t divisor) {
    uint32_t word = 0;
    for (int c = 0; c < 4; ++c) {
        // Odd turns may let the truncated area divisor fall short of the weights: hold at 255.
        const int64_t value = divisor > 0 ? std::min<int64_t>(sums[c] / divisor, 255) : 0;
        word |= static_cast<uint32_t>(value) << (8 * c);
    }
    return word;
}

void addPixel(int64_t sums[4], uint32_t pixel, int64_t weight) {
    sums[0] += weight * (pixel & 0xFF);
    sums[1] += weight * ((pixel >> 8) & 0xFF);
    sums[2] += weight * ((pixel >> 16) & 0xFF);
    sums[3] += weight * (pixel >> 24);
}

// One worker for all five kinds: rowSampling on the source row axis, columnSampling on the
// source column axis.
void resampleBand(Sampling rowSampling, Sampling columnSampling, uint32_t* dst, const uint32_t* src, int dL, int dR,
                  int sL, int sR, int rowCount, int firstRow, int quarterTurns) {
    if (quarterTurns < 0 || quarterTurns > 3 || rowCount <= 0) {
        return;
    }
    const bool odd = quarterTurns % 2 == 1;
    // The destination axis that drives each source axis, and whether it runs mirrored.
    const int rowDriver = odd ? dR : dL;
    const int columnDriver = odd ? dL : dR;
    const bool rowMirrored = quarterTurns == 1 || quarterTurns == 2;
    const bool columnMirrored = quarterTurns == 2 || quarterTurns == 3;
    const AxisTable rows = buildAxis(rowSampling, sL, rowDriver, rowMirrored);
    const AxisTable columns = buildAxis(columnSampling, sR, columnDriver, columnMirrored);

    const auto pixel = [&](int x, int y) {
        const int rowEntry = odd ? y : x;
        const int columnEntry = odd ? x : y;
        int64_t sums[4] = {0, 0, 0, 0};
        int64_t divisor = 0;
        const size_t ri = static_cast<size_t>(rowEntry);
        const size_t ci = static_cast<size_t>(columnEntry);
        if (rowSampling == Sampling::Area && columnSampling == Sampling::Area) {
            const int32_t k0 = rows.first[ri];
            const int32_t r0 = columns.first[ci];
            for (int32_t j = 0; j < columns.count[ci]; ++j) {
                const int64_t wr = columns.weights[ci * static_cast<size_t>(columns.stride) + static_cast<size_t>(j)];
                const uint32_t* line = src + static_cast<size_t>(r0 + j) * static_cast<size_t>(sL);
                for (int32_t t = 0; t < rows.count[ri]; ++t) {
                    const int64_t wk = rows.weights[ri * static_cast<size_t>(rows.stride) + static_cast<size_t>(t)];
                    addPixel(sums, line[k0 + t], wr * wk / kU);
                }
            }
            divisor = (rows.length[ri] / kDivisorShift) * (columns.length[ci] / kDivisorShift);
        } else if (rowSampling == Sampling::Area) {
            // Averaged along the source row, sampled across the rows.
            const int32_t k0 = rows.first[ri];
            const bool linear = columnSampling == Sampling::Linear;
            const uint32_t* line0 = src + static_cast<size_t>(columns.first[ci]) * static_cast<size_t>(sL);
            const uint32_t* line1 = src + static_cast<size_t>(linear ? columns.count[ci] : columns.first[ci]) *
                                              static_cast<size_t>(sL);
            const int64_t w0 = linear ? columns.weights[ci * 2] : kU;
            const int64_t w1 = linear ? columns.weights[ci * 2 + 1] : 0;
            for (int32_t t = 0; t < rows.count[ri]; ++t) {
                const int64_t wk = rows.weights[ri * static_cast<size_t>(rows.stride) + static_cast<size_t>(t)];
                addPixel(sums, line0[k0 + t], wk * w0);
                if (w1 != 0) {
                    addPixel(sums, line1[k0 + t], wk * w1);
                }
            }
            divisor = rows.length[ri] * kU;
        } else {
            // Sampled along the source row, averaged across the rows.
            const bool linear = rowSampling == Sampling::Linear;
            const int32_t k0 = rows.first[ri];
            const int32_t k1 = linear ? rows.count[ri] : k0;
            const int64_t w0 = linear ? rows.weights[ri * 2] : kU;
            const int64_t w1 = linear ? rows.weights[ri * 2 + 1] : 0;
            const int32_t r0 = columns.first[ci];
            for (int32_t j = 0; j < columns.count[ci]; ++j) {
                const int64_t wr = columns.weights[ci * static_cast<size_t>(columns.stride) + static_cast<size_t>(j)];
                const uint32_t* line = src + static_cast<size_t>(r0 + j) * static_cast<size_t>(sL);
                addPixel(sums, line[k0], wr * w0);
                if (w1 != 0) {
                    addPixel(sums, line[k1], wr * w1);
                }
            }
            divisor = columns.length[ci] * kU;
        }
        dst[static_cast<size_t>(y) * static_cast<size_t>(dL) + static_cast<size_t>(x)] = packBytes(sums, divisor);
    };

    const int lastRow = firstRow + rowCount;
    if (!odd) {
        for (int y = firstRow; y < lastRow; ++y) {
            for (int x = 0; x < dL; ++x) {
                pixel(x, y);
            }
        }
        return;
    }
    // Turned reads run across the source: blocks of a few columns keep them within a few cache lines.
    for (int blockStart = 0; blockStart < dL; blockStart += ImageResampler::kColumnBlock) {
        const int blockEnd = std::min(dL, blockStart + ImageResampler::kColumnBlock);
        for (int y = firstRow; y < lastRow; ++y) {
            for (int x = blockStart; x < blockEnd; ++x) {
                pixel(x, y);
            }
        }
    }
}

}  // namespace

void ImageResampler::areaAverageBand(uint32_t* dst, const uint32_t* src, int dL, int dR, int sL, int sR, int rowCount,
                                     int firstRow, int quarterTurns) {
    resampleBand(Sampling::Area, Sampling::Area, dst, src, dL, dR, sL, sR, rowCount, firstRow, quarterTurns);
}

void ImageResampler::rowAverageNearestBand(uint32_t* dst, const uint32_t* src, int dL, int dR, int sL, int sR,
                                           int rowCount, int firstRow, int quarterTurns) {
    resampleBand(Sampling::Area, Sampling::Nearest, dst, src, dL, dR, sL, sR, rowCount, firstRow, quarterTurns);
}

void ImageResampler::rowAverageLinearBand(uint32_t* dst, const uint32_t* src, int dL, int dR, int sL, int sR,
                                          int rowCount, int firstRow, int quarterTurns) {
    resampleBand(Sampling::Area, Sampling::Linear, dst, src, dL, dR, sL, sR, rowCount, firstRow, quarterTurns);
}

void ImageResampler::columnAverageNearestBand(uint32_t* dst, const uint32_t* src, int dL, int dR, int sL, int sR,
                                              int rowCount, int firstRow, int quarterTurns) {
    resampleBand(Sampling::Nearest, Sampling::Area, dst, src, dL, dR, sL, sR, rowCount, firstRow, quarterTurns);
}

void ImageResampler::columnAverageLinearBand(uint32_t* dst, const uint32_t* src, int dL, int dR, int sL, int sR,
                                             int rowCount, int firstRow, int quarterTurns) {
    resampleBand(Sampling::Linear, Sampling::Area, dst, src, dL, dR, sL, sR, rowCount, firstRow, quarterTurns);
}

int ImageResampler::runBandTask(BandTask* task) {
    const std::unique_ptr<BandTask> owned(task);
    owned->worker(owned->destination, owned->source, owned->destinationRowLength, owned->destinationRows,
                  owned->sourceRowLength, owned->sourceRows, owned->rowCount, owned->firstRow, owned->quarterTurns);
    return 0;
}

bool ImageResampler::runBands(BandWorker worker, uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight,
                              int srcWidth, int srcHeight, int quarterTurns) {
    const int dL = std::min(dstWidth, dstHeight);
    const int dR = std::max(dstWidth, dstHeight);
    const int sL = std::min(srcWidth, srcHeight);
    const int sR = std::max(srcWidth, srcHeight);
    // An empty destination has no pixel to write; an empty source leaves a destination with pixels
    // unwritten, which a caller must not take for a resampled layer.
    if (dL <= 0) {
        return true;
    }
    if (sL <= 0) {
        return false;
    }
    const auto hardware = static_cast<int>(std::thread::hardware_concurrency());
    if (hardware == 0) {
        worker(dst, src, dL, dR, sL, sR, dR, 0, quarterTurns);
        return true;
    }
    const int threadCount = kThreadsPerHardwareThread * hardware;
    const int chunk = dR / threadCount;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(threadCount));
    try {
        for (int i = 0; i < threadCount; ++i) {
            auto task = std::make_unique<BandTask>();
            task->quarterTurns = quarterTurns;
            task->firstRow = i * chunk;
            task->rowCount = i == threadCount - 1 ? dR - (threadCount - 1) * chunk : chunk;
            task->sourceRows = sR;
            task->sourceRowLength = sL;
            task->destinationRows = dR;
            task->destinationRowLength = dL;
            task->source = src;
            task->destination = dst;
            task->worker = worker;
            threads.emplace_back([owned = std::move(task)]() mutable { runBandTask(owned.release()); });
        }
    } catch (...) {
        for (std::thread& thread : threads) {
            thread.join();
        }
        throw;
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return true;
}

bool ImageResampler::resample(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight, int srcWidth,
                              int srcHeight, bool linear, int quarterTurns) {
    if (dst == nullptr || src == nullptr) {
        return false;
    }
    if (dstWidth <= srcWidth && dstHeight <= srcHeight) {
        return shrinkBoth(dst, src, dstWidth, dstHeight, srcWidth, srcHeight, quarterTurns);
    }
    if (dstWidth <= srcWidth) {
        return linear ? shrinkWidthLinear(dst, src, dstWidth, dstHeight, srcWidth, srcHeight, quarterTurns)
                      : shrinkWidthNearest(dst, src, dstWidth, dstHeight, srcWidth, srcHeight, quarterTurns);
    }
    if (dstHeight <= srcHeight) {
        return linear ? shrinkHeightLinear(dst, src, dstWidth, dstHeight, srcWidth, srcHeight, quarterTurns)
                      : shrinkHeightNearest(dst, src, dstWidth, dstHeight, srcWidth, srcHeight, quarterTurns);
    }
    return false;
}

namespace {

// The worker of a driver: the first when "destination is landscape" equals "turns are even".
ImageResampler::BandWorker pickWorker(int dstWidth, int dstHeight, int quarterTurns, ImageResampler::BandWorker same,
                                      ImageResampler::BandWorker other) {
    const bool landscape = dstWidth > dstHeight;
    const bool even = quarterTurns % 2 == 0;
    return landscape == even ? same : other;
}

}  // namespace

bool ImageResampler::shrinkBoth(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight, int srcWidth,
                                int srcHeight, int quarterTurns) {
    if (srcWidth < dstWidth || srcHeight < dstHeight) {
        return false;
    }
    return runBands(areaAverageBand, dst, src, dstWidth, dstHeight, srcWidth, srcHeight, quarterTurns);
}

bool ImageResampler::shrinkWidthNearest(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight,
                                        int srcWidth, int srcHeight, int quarterTurns) {
    if (srcWidth < dstWidth || dstHeight < srcHeight) {
        return false;
    }
    return runBands(pickWorker(dstWidth, dstHeight, quarterTurns, columnAverageNearestBand, rowAverageNearestBand),
                    dst, src, dstWidth, dstHeight, srcWidth, srcHeight, quarterTurns);
}

bool ImageResampler::shrinkWidthLinear(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight, int srcWidth,
                                       int srcHeight, int quarterTurns) {
    if (srcWidth < dstWidth || dstHeight < srcHeight) {
        return false;
    }
    return runBands(pickWorker(dstWidth, dstHeight, quarterTurns, columnAverageLinearBand, rowAverageLinearBand), dst,
                    src, dstWidth, dstHeight, srcWidth, srcHeight, quarterTurns);
}

bool ImageResampler::shrinkHeightNearest(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight,
                                         int srcWidth, int srcHeight, int quarterTurns) {
    if (dstWidth < srcWidth || srcHeight < dstHeight) {
        return false;
    }
    return runBands(pickWorker(dstWidth, dstHeight, quarterTurns, rowAverageNearestBand, columnAverageNearestBand),
                    dst, src, dstWidth, dstHeight, srcWidth, srcHeight, quarterTurns);
}

bool ImageResampler::shrinkHeightLinear(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight,
                                        int srcWidth, int srcHeight, int quarterTurns) {
    if (dstWidth < srcWidth || srcHeight < dstHeight) {
        return false;
    }
    return runBands(pickWorker(dstWidth, dstHeight, quarterTurns, rowAverageLinearBand, columnAverageLinearBand), dst,
                    src, dstWidth, dstHeight, srcWidth, srcHeight, quarterTurns);
}

}  // namespace brelo
