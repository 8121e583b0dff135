#pragma once

#include <cstdint>

namespace brelo {

// Shrinks a raster of 32-bit pixels on the CPU, optionally turning it by quarter turns in
// the same pass, with exact area averages in 64-bit fixed point (20 fractional bits). When
// one axis grows, that axis is sampled (nearest or linear). Images are stored with their
// shorter side as the row: min(width, height) pixels per row, max(width, height) rows.
class ImageResampler {
public:
    static constexpr int64_t kUnit = int64_t{1} << 20;
    static constexpr int32_t kThreadsPerHardwareThread = 4;
    static constexpr int32_t kColumnBlock = 8;

    using BandWorker = void (*)(uint32_t* dst, const uint32_t* src, int dL, int dR, int sL, int sR, int rowCount,
                                int firstRow, int quarterTurns);

    // The block handed to one thread, deleted by the thread after the work.
    struct BandTask {
        int32_t quarterTurns = 0;
        int32_t firstRow = 0;
        int32_t rowCount = 0;
        int32_t sourceRows = 0;
        int32_t sourceRowLength = 0;
        int32_t destinationRows = 0;
        int32_t destinationRowLength = 0;
        const uint32_t* source = nullptr;
        uint32_t* destination = nullptr;
        BandWorker worker = nullptr;
    };

    static bool resample(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight, int srcWidth, int srcHeight,
                         bool linear, int quarterTurns);

    static bool shrinkBoth(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight, int srcWidth,
                           int srcHeight, int quarterTurns);
    static bool shrinkWidthNearest(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight, int srcWidth,
                                   int srcHeight, int quarterTurns);
    static bool shrinkWidthLinear(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight, int srcWidth,
                                  int srcHeight, int quarterTurns);
    static bool shrinkHeightNearest(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight, int srcWidth,
                                    int srcHeight, int quarterTurns);
    static bool shrinkHeightLinear(uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight, int srcWidth,
                                   int srcHeight, int quarterTurns);

    // Fill destination rows firstRow .. firstRow + rowCount − 1 and nothing else.
    static void areaAverageBand(uint32_t* dst, const uint32_t* src, int dL, int dR, int sL, int sR, int rowCount,
                                int firstRow, int quarterTurns);
    static void rowAverageNearestBand(uint32_t* dst, const uint32_t* src, int dL, int dR, int sL, int sR,
                                      int rowCount, int firstRow, int quarterTurns);
    static void rowAverageLinearBand(uint32_t* dst, const uint32_t* src, int dL, int dR, int sL, int sR, int rowCount,
                                     int firstRow, int quarterTurns);
    static void columnAverageNearestBand(uint32_t* dst, const uint32_t* src, int dL, int dR, int sL, int sR,
                                         int rowCount, int firstRow, int quarterTurns);
    static void columnAverageLinearBand(uint32_t* dst, const uint32_t* src, int dL, int dR, int sL, int sR,
                                        int rowCount, int firstRow, int quarterTurns);

    // Thread entry: runs the block's worker, deletes the block, returns 0.
    static int runBandTask(BandTask* task);

private:
    static bool runBands(BandWorker worker, uint32_t* dst, const uint32_t* src, int dstWidth, int dstHeight,
                         int srcWidth, int srcHeight, int quarterTurns);
};

}  // namespace brelo
