#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/thread/ThreadObject.h"

class IMFSinkWriter;

namespace brelo {

class Condition;
class Rectangle;
class MovieMakerCompleteListener;

// Turns a sequence of RGBA images (top row first) into an H.264 movie in an MPEG-4 file. The
// caller hands over one image at a time; a worker fits it to the movie size, converts it to
// YUV and encodes it, and the outcome reaches the listener on the main thread.
class MovieMaker : public Object, public ThreadObject {
public:
    static constexpr int kThreadId = 0x3000;
    static constexpr const char32_t* kThreadName = U"MovieMaker";
    static constexpr const char32_t* kWaitConditionName = U"MovieMakerWaitCondition";
    static constexpr int kSizeAlignment = 2;
    // H.264 level 5.1.
    static constexpr int kMaxFrameMacroblocks = 36864;
    static constexpr int kMaxMacroblocksPerSecond = 983040;
    static constexpr int kMaxBitRate = 240000000;
    static constexpr int kMacroblockSize = 16;
    static constexpr uint64_t kUnknownColorFormatCode = 0x0001000200000000ULL;
    // Frame marks: the bottom-right mark callers pass, which also sizes the bottom-left one.
    static constexpr int kMarkReferenceSpriteId = 1256;
    static constexpr int kBottomLeftMarkSpriteId = 1258;
    static constexpr int kNoMarkSpriteId = -1;
    // Of the frame's smaller side: the mark's width and the margin to the frame's edges.
    static constexpr float kMarkSizeRatio = 0.25f;
    static constexpr float kMarkMarginRatio = 0.025f;

    // errorCode values.
    static constexpr int kErrorNone = 0;
    static constexpr int kErrorInvalidParameter = 1;
    static constexpr int kErrorOpenEncoder = 2;
    static constexpr int kErrorConvert = 3;
    static constexpr int kErrorAppend = 4;
    static constexpr int kErrorException = 5;
    static constexpr int kErrorFinish = 6;

    // YUV layouts.
    static constexpr int kColorFormatNone = -1;
    static constexpr int kColorFormatI420 = 0;
    static constexpr int kColorFormatNv12 = 1;
    static constexpr int kColorFormatNv21 = 2;

    // The worker's record of the open encoder, for one run.
    struct EncoderParameter {
        uint32_t streamIndex = 0;
        // 100-nanosecond units.
        int64_t frameDuration = 0;
        int64_t frameIndex = 0;
    };

    enum class AppendImageResultType : int32_t {
        Succeeded = 0,
        Failed = 1,
        ColorFormatChanged = 2,
    };

    // Releases the platform's reference to the sink writer.
    struct SinkWriterRelease {
        void operator()(IMFSinkWriter* writer) const;
    };

    // The frame rate as the exact ratio that the stored stream carries.
    struct FrameRateRatio {
        uint32_t numerator = 0;
        uint32_t denominator = 0;
    };

    MovieMaker();
    // Marks drawn into the frame bound as render target, area in its drawing coordinates.
    // The bottom-right mark needs room inside the margins; spriteId -1 draws nothing.
    static void drawBottomRightMark(int spriteId, const Rectangle& area);
    static void drawBottomLeftMark(const Rectangle& area);
    // Does not stop the worker: an owner calls cancel(true) first.
    ~MovieMaker() override;

    bool start();
    // Takes the image whatever the result; a refused image is destroyed.
    bool appendImage(std::unique_ptr<PlainImageInner<1>> image, double position, bool isLast);
    bool canAppendImage();
    bool finish();
    void cancel(bool wait);
    void pause();
    void resume();
    int getSizeAlignment() const { return kSizeAlignment; }
    virtual void getEncoderLimits(int* maxFrameMacroblocks, int* maxMacroblocksPerSecond, int* maxBitRate);
    virtual bool adjustMovieSize(int* width, int* height, int* bitRate, float frameRate);

    void setListener(MovieMakerCompleteListener* newListener) { listener = newListener; }
    void setOutputPath(const String& path) { outputPath = path; }
    void setDuration(double seconds) { duration = seconds; }
    void setFrameRate(float rate) { frameRate = rate; }
    void setBitRate(int32_t rate) { bitRate = rate; }
    void setWidth(int32_t newWidth) { width = newWidth; }
    void setHeight(int32_t newHeight) { height = newHeight; }

    int32_t getErrorCode();
    String getErrorMessage();

    void* onThread(int threadId, void* parameter) override;
    void onCancelThread(int threadId) override;
    void onThreadFinished(int threadId, void* result) override;

    static FrameRateRatio getFrameRateRatio(float frameRate);
    static int64_t getFrameDuration(float frameRate);

protected:
    // The lock is held by the caller.
    std::unique_ptr<PlainImageInner<1>> takeImage(double* position, bool* isLast);
    std::unique_ptr<PlainImageInner<1>> fitImageToMovieSize(const PlainImageInner<1>* image, int targetWidth,
                                                            int targetHeight);
    std::unique_ptr<unsigned char[]> convertImageToYuv(const PlainImageInner<1>* image, int colorFormat, int* size);
    int getColorFormat(EncoderParameter* parameter);
    String getEncoderErrorMessage(EncoderParameter* parameter);

    // The encoder steps over the platform's sink writer.
    void openEncoder(EncoderParameter* parameter);
    AppendImageResultType onAppendImageToEncoder(std::unique_ptr<unsigned char[]> yuv, int size, bool isLast,
                                                 EncoderParameter* parameter);
    void finishEncoder(EncoderParameter* parameter);
    void closeEncoder(EncoderParameter* parameter, bool finalize);
    void closeEncoderAfterError(bool finalize);

    MovieMakerCompleteListener* listener = nullptr;
    String outputPath;
    double duration = 0.0;
    float frameRate = 0.0f;
    int32_t bitRate = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t errorCode = kErrorNone;
    String errorMessage;
    bool isPaused = false;
    std::unique_ptr<IMFSinkWriter, SinkWriterRelease> sinkWriter;
    bool isEncoding = false;
    std::unique_ptr<PlainImageInner<1>> pendingImage;
    double pendingPosition = 0.0;
    bool pendingIsLast = false;
    std::unique_ptr<Condition> waitCondition;
    bool isFinishRequested = false;
    bool isCancelRequested = false;

private:
    void runEncodingLoop();

    // From start() until the worker's end has been reported on the main thread.
    bool isOutcomePending = false;
    void setInvalidParameterError(int code);
};

}  // namespace brelo
