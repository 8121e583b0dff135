#include "brelo/media/MovieMaker.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <libyuv/convert.h>
#include <libyuv/convert_from.h>
#include <libyuv/scale_argb.h>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/io/FileUtil.h"
#include "brelo/media/MovieMakerCompleteListener.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/thread/Condition.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/StringUtil.h"
#include "compat/mf/MediaFoundation.h"
#include "compat/winrt/HresultError.h"

namespace brelo {
namespace {

constexpr const char32_t* kMovieInvalidParameterKey = U"Brelo_Error_General_Invalid_Parameter";
constexpr const char32_t* kColorFormatFailedMessage = U"Failed to get the color format.";
constexpr const char32_t* kNewColorFormatFailedMessage = U"Failed to get the new color format.";
constexpr const char32_t* kYuvConvertFailedMessage = U"Failed to convert an image to YUV.";
constexpr const char32_t* kUnknownColorFormatMessage = U"Unknown yuv color format: ";
constexpr const char32_t* kStartupFailedMessage = U"Failed to initialize the media service: ";
constexpr const char32_t* kCreateWriterFailedMessage = U"Failed to create the writer: ";
constexpr const char32_t* kOutputTypeFailedMessage = U"Failed to configure the output media type: ";
constexpr const char32_t* kInputTypeFailedMessage = U"Failed to configure the input media type: ";
constexpr const char32_t* kBeginWritingFailedMessage = U"Failed to start the writer: ";
constexpr const char32_t* kBufferFailedMessage = U"Failed to create the sample buffer: ";
constexpr const char32_t* kSampleFailedMessage = U"Failed to writer the sample: ";
constexpr const char32_t* kFinalizeFailedMessage = U"Failed to finish the writer: ";

constexpr float kHundredNanosecondsPerSecond = 10000000.0f;
constexpr float kMillisPerSecond = 1000.0f;
constexpr uint32_t kNtscDenominator = 1001;
constexpr uint64_t kSquarePixels = 0x0000000100000001ULL;

String movieInvalidParameterText() {
    return StringUtil::localize(kMovieInvalidParameterKey);
}

String hresultText(HRESULT result) {
    return ErrorUtil::getStringFromHresultError(winrt::hresult_error(result));
}

uint64_t packPair(uint32_t high, uint32_t low) {
    return (static_cast<uint64_t>(high) << 32) | low;
}

}  // namespace

void MovieMaker::SinkWriterRelease::operator()(IMFSinkWriter* writer) const {
    writer->Release();
}

MovieMaker::MovieMaker() : waitCondition(std::make_unique<Condition>(kWaitConditionName)) {}

MovieMaker::~MovieMaker() = default;

void MovieMaker::setInvalidParameterError(int code) {
    errorMessage = movieInvalidParameterText();
    errorCode = code;
}

int32_t MovieMaker::getErrorCode() {
    LockScope scope(waitCondition.get());
    return errorCode;
}

String MovieMaker::getErrorMessage() {
    LockScope scope(waitCondition.get());
    return errorMessage;
}

bool MovieMaker::start() {
    const int alignment = getSizeAlignment();
    if (outputPath.empty() || !(duration > 0.0) || !(frameRate > 0.0f) || bitRate <= 0 || width <= 0 ||
        height <= 0 || width % alignment != 0 || height % alignment != 0) {
        // A running worker reads the error under the lock.
        LockScope scope(waitCondition.get());
        setInvalidParameterError(kErrorInvalidParameter);
        return false;
    }
    LockScope scope(waitCondition.get());
    if (isThreadRunning(kThreadId)) {
        return true;
    }
    isEncoding = false;
    errorCode = kErrorNone;
    errorMessage.clear();
    pendingImage.reset();
    pendingPosition = 0.0;
    pendingIsLast = false;
    isFinishRequested = false;
    isCancelRequested = false;
    isOutcomePending = true;
    ThreadManager::startThread(this, kThreadId, kThreadName, nullptr);
    waitCondition->waitWhile([this] { return !isEncoding && !isCancelRequested && errorCode == kErrorNone; });
    if (errorCode == kErrorNone) {
        return true;
    }
    // The cancellation below finds the worker ended or ending; the flag is set here so that
    // its end is reported the same way in both cases (a failed opening to nobody).
    isCancelRequested = true;
    scope.unlock();
    if (ThreadManager::isInitialized()) {
        ThreadManager::getInstance()->waitThread(this, kThreadId, true);
    }
    return false;
}

bool MovieMaker::appendImage(std::unique_ptr<PlainImageInner<1>> image, double position, bool isLast) {
    LockScope scope(waitCondition.get());
    if (pendingImage) {
        return false;
    }
    if (position < 0.0 || position > static_cast<double>(frameRate) * duration) {
        setInvalidParameterError(kErrorInvalidParameter);
        return false;
    }
    if (errorCode != kErrorNone) {
        return false;
    }
    pendingImage = std::move(image);
    pendingPosition = position;
    pendingIsLast = isLast;
    waitCondition->notifyAll();
    return true;
}

bool MovieMaker::canAppendImage() {
    LockScope scope(waitCondition.get());
    return isEncoding && errorCode == kErrorNone && !pendingImage && !isFinishRequested && !isPaused &&
           !isCancelRequested;
}

bool MovieMaker::finish() {
    LockScope scope(waitCondition.get());
    if (isCancelRequested) {
        return errorCode == kErrorNone;
    }
    if (isThreadRunning(kThreadId)) {
        isFinishRequested = true;
        waitCondition->notifyAll();
        return true;
    }
    // A worker that ended on its own (after a failure) has its outcome reported by the thread
    // manager on the main thread; a second report here would tell the listener twice.
    if (isOutcomePending) {
        return true;
    }
    if (listener != nullptr) {
        const int code = errorCode;
        const String message = errorMessage;
        scope.unlock();
        if (code != kErrorNone) {
            listener->onMovieMakerError(code, message);
        } else {
            listener->onMovieMakerComplete();
        }
    }
    return true;
}

void MovieMaker::cancel(bool wait) {
    if (!ThreadManager::isInitialized()) {
        return;
    }
    if (wait) {
        ThreadManager::getInstance()->waitThread(this, kThreadId, true);
    } else {
        ThreadManager::cancelThread(this, kThreadId);
    }
}

void MovieMaker::pause() {
    if (!isPaused) {
        LockScope scope(waitCondition.get());
        isPaused = true;
        waitCondition->notifyAll();
    }
}

void MovieMaker::resume() {
    if (isPaused) {
        LockScope scope(waitCondition.get());
        isPaused = false;
        waitCondition->notifyAll();
    }
}

void MovieMaker::getEncoderLimits(int* maxFrameMacroblocks, int* maxMacroblocksPerSecond, int* maxBitRate) {
    if (maxFrameMacroblocks == nullptr || maxMacroblocksPerSecond == nullptr || maxBitRate == nullptr) {
        return;
    }
    *maxFrameMacroblocks = kMaxFrameMacroblocks;
    *maxMacroblocksPerSecond = kMaxMacroblocksPerSecond;
    *maxBitRate = kMaxBitRate;
}

bool MovieMaker::adjustMovieSize(int* movieWidth, int* movieHeight, int* movieBitRate, float rate) {
    if (movieWidth == nullptr || movieHeight == nullptr || movieBitRate == nullptr || *movieWidth <= 0 ||
        *movieHeight <= 0 || *movieBitRate <= 0 || !std::isfinite(rate) || rate <= 0.0f) {
        return false;
    }
    int maxFrameMacroblocks = 0;
    int maxMacroblocksPerSecond = 0;
    int maxBitRate = 0;
    getEncoderLimits(&maxFrameMacroblocks, &maxMacroblocksPerSecond, &maxBitRate);
    const int64_t macroblocksWide = (static_cast<int64_t>(*movieWidth) + kMacroblockSize - 1) / kMacroblockSize;
    const int64_t macroblocksHigh = (static_cast<int64_t>(*movieHeight) + kMacroblockSize - 1) / kMacroblockSize;
    const int64_t macroblocks = macroblocksWide * macroblocksHigh;
    int64_t frameLimit = maxFrameMacroblocks;
    // Compared as floats: a rate high enough to overflow an integer count only lowers the limit.
    if (std::ceil(static_cast<float>(macroblocks) * rate) > static_cast<float>(maxMacroblocksPerSecond)) {
        const float limit = std::floor(static_cast<float>(maxMacroblocksPerSecond) / rate);
        if (limit < 1.0f) {
            return false;
        }
        frameLimit = static_cast<int64_t>(limit);
    }
    if (macroblocks > frameLimit) {
        const double ratio = std::sqrt(static_cast<double>(frameLimit) / static_cast<double>(macroblocks));
        int64_t newWide = 0;
        int64_t newHigh = 0;
        if (macroblocksWide > macroblocksHigh) {
            newWide = static_cast<int64_t>(std::floor(static_cast<double>(macroblocksWide) * ratio));
            newHigh = newWide * macroblocksHigh / macroblocksWide;
        } else {
            newHigh = static_cast<int64_t>(std::floor(static_cast<double>(macroblocksHigh) * ratio));
            newWide = newHigh * macroblocksWide / macroblocksHigh;
        }
        newWide = std::max<int64_t>(newWide, 1);
        newHigh = std::max<int64_t>(newHigh, 1);
        if (newWide * newHigh > frameLimit) {
            return false;
        }
        const int alignment = getSizeAlignment();
        const int64_t alignedWidth = newWide * kMacroblockSize / alignment * alignment;
        const int64_t alignedHeight = newHigh * kMacroblockSize / alignment * alignment;
        if (alignedWidth <= 0 || alignedHeight <= 0) {
            return false;
        }
        *movieWidth = static_cast<int>(alignedWidth);
        *movieHeight = static_cast<int>(alignedHeight);
    }
    *movieBitRate = std::min(*movieBitRate, maxBitRate);
    return true;
}

std::unique_ptr<PlainImageInner<1>> MovieMaker::takeImage(double* position, bool* isLast) {
    auto cancelled = [this] { return isCancelRequested || isThreadCancelled(kThreadId); };
    if (cancelled()) {
        return nullptr;
    }
    while (true) {
        if (isFinishRequested && !pendingImage) {
            return nullptr;
        }
        if (!isPaused && pendingImage) {
            *position = pendingPosition;
            *isLast = pendingIsLast;
            pendingPosition = 0.0;
            pendingIsLast = false;
            return std::move(pendingImage);
        }
        waitCondition->wait();
        if (cancelled()) {
            return nullptr;
        }
    }
}

void* MovieMaker::onThread(int threadId, void* parameter) {
    if (threadId != kThreadId) {
        return nullptr;
    }
    try {
        runEncodingLoop();
    } catch (const Exception& exception) {
        {
            LockScope scope(waitCondition.get());
            errorMessage = ErrorUtil::getExceptionMessage(exception);
            errorCode = kErrorException;
        }
        closeEncoderAfterError(true);
        LockScope scope(waitCondition.get());
        isFinishRequested = false;
        isEncoding = false;
        waitCondition->notifyAll();
    } catch (const std::bad_alloc& error) {
        {
            LockScope scope(waitCondition.get());
            errorMessage = ErrorUtil::getExceptionMessage(Exception(error));
            errorCode = kErrorException;
        }
        closeEncoderAfterError(true);
        LockScope scope(waitCondition.get());
        isFinishRequested = false;
        isEncoding = false;
        waitCondition->notifyAll();
    }
    return nullptr;
}

void MovieMaker::runEncodingLoop() {
    LockScope scope(waitCondition.get());
    EncoderParameter parameter;
    openEncoder(&parameter);
    if (errorCode == kErrorNone) {
        int colorFormat = getColorFormat(&parameter);
        if (colorFormat == kColorFormatNone) {
            errorMessage = kColorFormatFailedMessage;
            errorCode = kErrorInvalidParameter;
        } else {
            isEncoding = true;
            waitCondition->notifyAll();
            auto cancelled = [this] { return isCancelRequested || isThreadCancelled(kThreadId); };
            while (true) {
                double position = 0.0;
                bool isLast = false;
                std::unique_ptr<PlainImageInner<1>> image = takeImage(&position, &isLast);
                if (!image) {
                    break;
                }
                scope.unlock();
                if (image->width != width || image->height != height) {
                    image = fitImageToMovieSize(image.get(), width, height);
                }
                scope.lock();
                if (image && !cancelled()) {
                    while (true) {
                        scope.unlock();
                        int size = 0;
                        std::unique_ptr<unsigned char[]> yuv = convertImageToYuv(image.get(), colorFormat, &size);
                        if (!yuv) {
                            scope.lock();
                            errorMessage = kYuvConvertFailedMessage;
                            errorCode = kErrorConvert;
                            break;
                        }
                        const AppendImageResultType result =
                            onAppendImageToEncoder(std::move(yuv), size, isLast, &parameter);
                        scope.lock();
                        if (result == AppendImageResultType::ColorFormatChanged) {
                            colorFormat = getColorFormat(&parameter);
                            if (colorFormat == kColorFormatNone) {
                                errorMessage = kNewColorFormatFailedMessage;
                                errorCode = kErrorAppend;
                                break;
                            }
                            if (cancelled()) {
                                break;
                            }
                            continue;
                        }
                        if (result == AppendImageResultType::Failed) {
                            errorMessage = getEncoderErrorMessage(&parameter);
                            errorCode = kErrorAppend;
                        }
                        break;
                    }
                }
                image.reset();
                if (errorCode != kErrorNone || cancelled()) {
                    break;
                }
            }
            if (isFinishRequested && errorCode == kErrorNone) {
                finishEncoder(&parameter);
                closeEncoder(&parameter, false);
            } else {
                closeEncoder(&parameter, true);
            }
            isFinishRequested = false;
        }
    }
    isEncoding = false;
    waitCondition->notifyAll();
}

void MovieMaker::onCancelThread(int threadId) {
    if (threadId != kThreadId) {
        return;
    }
    LockScope scope(waitCondition.get());
    isCancelRequested = true;
    waitCondition->notifyAll();
}

void MovieMaker::onThreadFinished(int threadId, void* result) {
    if (threadId != kThreadId) {
        return;
    }
    LockScope scope(waitCondition.get());
    isOutcomePending = false;
    if (listener == nullptr) {
        return;
    }
    const bool cancelled = isCancelRequested;
    const int code = errorCode;
    const String message = errorMessage;
    scope.unlock();
    if (!cancelled) {
        if (code != kErrorNone) {
            listener->onMovieMakerError(code, message);
        } else {
            listener->onMovieMakerComplete();
        }
    } else if (code != kErrorOpenEncoder) {
        listener->onMovieMakerCancel();
    }
}

std::unique_ptr<PlainImageInner<1>> MovieMaker::fitImageToMovieSize(const PlainImageInner<1>* image, int targetWidth,
                                                                     int targetHeight) {
    if (image == nullptr || targetWidth <= 0 || targetHeight <= 0) {
        LockScope scope(waitCondition.get());
        setInvalidParameterError(kErrorInvalidParameter);
        return nullptr;
    }
    auto canvas = std::make_unique<PlainImageInner<1>>(targetWidth, targetHeight, PixelDataFormat::RGBA8bit);
    canvas->fillRgba(0, 0, 0, 255);
    const uint8_t* sourcePixels = image->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    if (sourcePixels == nullptr) {
        return canvas;
    }
    const float scale = std::min(1.0f, std::min(static_cast<float>(targetWidth) / static_cast<float>(image->width),
                                                static_cast<float>(targetHeight) / static_cast<float>(image->height)));
    const PlainImageInnerBase* placed = image;
    std::unique_ptr<PlainImageInner<1>> scaled;
    if (scale != 1.0f) {
        const int scaledWidth = static_cast<int>(scale * static_cast<float>(image->width));
        const int scaledHeight = static_cast<int>(scale * static_cast<float>(image->height));
        // A sliver that rounds to nothing leaves the frame black.
        if (scaledWidth <= 0 || scaledHeight <= 0) {
            return canvas;
        }
        scaled = std::make_unique<PlainImageInner<1>>(scaledWidth, scaledHeight, PixelDataFormat::RGBA8bit);
        libyuv::ARGBScale(sourcePixels, image->width * 4, image->width, image->height, scaled->pixels,
                          scaledWidth * 4, scaledWidth, scaledHeight, libyuv::kFilterBilinear);
        placed = scaled.get();
    }
    canvas->copyFrom((targetWidth - placed->width) / 2, (targetHeight - placed->height) / 2, *placed, 0, 0,
                     placed->width, placed->height);
    return canvas;
}

std::unique_ptr<unsigned char[]> MovieMaker::convertImageToYuv(const PlainImageInner<1>* image, int colorFormat,
                                                               int* size) {
    if (image == nullptr || colorFormat == kColorFormatNone || size == nullptr) {
        LockScope scope(waitCondition.get());
        setInvalidParameterError(kErrorInvalidParameter);
        return nullptr;
    }
    const int imageWidth = image->width;
    const int imageHeight = image->height;
    const uint8_t* pixels = image->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    // The planes' strides are half the width: an odd size would write past the frame.
    if (pixels == nullptr || imageWidth % 2 != 0 || imageHeight % 2 != 0) {
        return nullptr;
    }
    const int lumaSize = imageWidth * imageHeight;
    const int frameSize = lumaSize * 3 / 2;
    const int chromaStride = imageWidth / 2;
    auto frame = std::make_unique<unsigned char[]>(static_cast<size_t>(frameSize));
    uint8_t* y = frame.get();
    uint8_t* u = y + lumaSize;
    uint8_t* v = u + lumaSize / 4;
    if (libyuv::ABGRToI420(pixels, imageWidth * 4, y, imageWidth, u, chromaStride, v, chromaStride, imageWidth,
                           imageHeight) != 0) {
        return nullptr;
    }
    if (colorFormat == kColorFormatI420) {
        *size = frameSize;
        return frame;
    }
    if (colorFormat == kColorFormatNv12 || colorFormat == kColorFormatNv21) {
        auto packed = std::make_unique<unsigned char[]>(static_cast<size_t>(frameSize));
        uint8_t* packedY = packed.get();
        uint8_t* packedUv = packedY + lumaSize;
        const int result =
            colorFormat == kColorFormatNv12
                ? libyuv::I420ToNV12(y, imageWidth, u, chromaStride, v, chromaStride, packedY, imageWidth, packedUv,
                                     imageWidth, imageWidth, imageHeight)
                : libyuv::I420ToNV21(y, imageWidth, u, chromaStride, v, chromaStride, packedY, imageWidth, packedUv,
                                     imageWidth, imageWidth, imageHeight);
        if (result != 0) {
            return nullptr;
        }
        *size = frameSize;
        return packed;
    }
    String message(kUnknownColorFormatMessage);
    message += String::fromInt(colorFormat);
    throw Exception(kUnknownColorFormatCode, message);
}

int MovieMaker::getColorFormat(EncoderParameter* parameter) {
    return kColorFormatI420;
}

String MovieMaker::getEncoderErrorMessage(EncoderParameter* parameter) {
    if (parameter == nullptr) {
        return movieInvalidParameterText();
    }
    return errorMessage;
}

MovieMaker::FrameRateRatio MovieMaker::getFrameRateRatio(float rate) {
    if (rate == 14.985f) {
        return {15000, kNtscDenominator};
    }
    if (rate == 23.976f) {
        return {24000, kNtscDenominator};
    }
    if (rate == 29.97f) {
        return {30000, kNtscDenominator};
    }
    // Casts are bounded: a rate beyond 32 bits has no meaningful ratio and fails at the writer.
    const float bounded = std::clamp(rate, 0.0f, 4294967040.0f);
    if (std::trunc(bounded) == bounded) {
        return {static_cast<uint32_t>(bounded), 1};
    }
    return {static_cast<uint32_t>(std::min(bounded * kMillisPerSecond, 4294967040.0f)),
            static_cast<uint32_t>(kMillisPerSecond)};
}

int64_t MovieMaker::getFrameDuration(float rate) {
    return static_cast<int64_t>(kHundredNanosecondsPerSecond / rate);
}

void MovieMaker::openEncoder(EncoderParameter* parameter) {
    if (parameter == nullptr) {
        setInvalidParameterError(kErrorInvalidParameter);
        return;
    }
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (result >= 0) {
        result = MFStartup(MF_VERSION, MFSTARTUP_FULL);
    }
    if (result < 0) {
        errorMessage = kStartupFailedMessage;
        errorMessage += hresultText(result);
        errorCode = kErrorOpenEncoder;
        return;
    }
    // Every way out after a failure ends the start-up it made: the worker does not close an
    // encoder that never opened.
    auto fail = [this](const char32_t* prefix, const String& text) {
        errorMessage = prefix;
        errorMessage += text;
        errorCode = kErrorOpenEncoder;
        sinkWriter.reset();
        MFShutdown();
    };
    {
        compat::mf::ComPtr<IMFAttributes> attributes;
        result = MFCreateAttributes(attributes.put(), 1);
        if (result >= 0) {
            result = attributes->SetGUID(MF_TRANSCODE_CONTAINERTYPE, MFTranscodeContainerType_MPEG4);
        }
        if (result >= 0) {
            sinkWriter.reset();
            const std::u16string path = FileUtil::toSystemPath(outputPath).toWString();
            IMFSinkWriter* writer = nullptr;
            result = MFCreateSinkWriterFromURL(path.c_str(), nullptr, attributes.get(), &writer);
            sinkWriter.reset(writer);
        }
        if (result < 0) {
            fail(kCreateWriterFailedMessage, hresultText(result));
            return;
        }
    }
    const FrameRateRatio ratio = getFrameRateRatio(frameRate);
    const uint64_t frameSize = packPair(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    const uint64_t rateValue = packPair(ratio.numerator, ratio.denominator);
    uint32_t streamIndex = 0;
    {
        compat::mf::ComPtr<IMFMediaType> outputType;
        result = MFCreateMediaType(outputType.put());
        if (result >= 0) result = outputType->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
        if (result >= 0) result = outputType->SetGUID(MF_MT_SUBTYPE, MFVideoFormat_H264);
        if (result >= 0) result = outputType->SetUINT32(MF_MT_AVG_BITRATE, static_cast<uint32_t>(bitRate));
        if (result >= 0) result = outputType->SetUINT32(MF_MT_INTERLACE_MODE, MFVideoInterlace_Progressive);
        if (result >= 0) result = outputType->SetUINT32(MF_MT_MPEG2_PROFILE, eAVEncH264VProfile_Main);
        if (result >= 0) result = outputType->SetUINT64(MF_MT_FRAME_SIZE, frameSize);
        if (result >= 0) result = outputType->SetUINT64(MF_MT_FRAME_RATE, rateValue);
        if (result >= 0) result = outputType->SetUINT64(MF_MT_PIXEL_ASPECT_RATIO, kSquarePixels);
        if (result >= 0) result = sinkWriter->AddStream(outputType.get(), &streamIndex);
        if (result < 0) {
            fail(kOutputTypeFailedMessage, hresultText(result));
            return;
        }
    }
    {
        compat::mf::ComPtr<IMFMediaType> inputType;
        result = MFCreateMediaType(inputType.put());
        if (result >= 0) result = inputType->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
        if (result >= 0) result = inputType->SetGUID(MF_MT_SUBTYPE, MFVideoFormat_I420);
        if (result >= 0) result = inputType->SetUINT32(MF_MT_INTERLACE_MODE, MFVideoInterlace_Progressive);
        if (result >= 0) result = inputType->SetUINT64(MF_MT_FRAME_SIZE, frameSize);
        if (result >= 0) result = inputType->SetUINT64(MF_MT_FRAME_RATE, rateValue);
        if (result >= 0) result = inputType->SetUINT64(MF_MT_PIXEL_ASPECT_RATIO, kSquarePixels);
        if (result >= 0) result = sinkWriter->SetInputMediaType(streamIndex, inputType.get(), nullptr);
        if (result < 0) {
            fail(kInputTypeFailedMessage, hresultText(result));
            return;
        }
    }
    result = sinkWriter->BeginWriting();
    if (result != S_OK) {
        fail(kBeginWritingFailedMessage, ErrorUtil::getStringFromWin32Error(static_cast<uint32_t>(result)));
        return;
    }
    parameter->streamIndex = streamIndex;
    parameter->frameDuration = getFrameDuration(frameRate);
}

MovieMaker::AppendImageResultType MovieMaker::onAppendImageToEncoder(std::unique_ptr<unsigned char[]> yuv, int size,
                                                                     bool isLast, EncoderParameter* parameter) {
    auto failWith = [this](int code, const String& message) {
        LockScope scope(waitCondition.get());
        errorMessage = message;
        errorCode = code;
        return AppendImageResultType::Failed;
    };
    if (!yuv || size <= 0 || parameter == nullptr || !sinkWriter) {
        return failWith(kErrorAppend, movieInvalidParameterText());
    }
    compat::mf::ComPtr<IMFMediaBuffer> buffer;
    HRESULT result = MFCreateMemoryBuffer(static_cast<uint32_t>(size), buffer.put());
    if (result >= 0) {
        uint8_t* bytes = nullptr;
        result = buffer->Lock(&bytes, nullptr, nullptr);
        if (result >= 0) {
            FinallyScope unlockScope([&buffer] { buffer->Unlock(); });
            const int lumaSize = width * height;
            const int chromaWidth = width / 2;
            const uint32_t chromaLines = static_cast<uint32_t>(height / 2);
            const uint8_t* source = yuv.get();
            result = MFCopyImage(bytes, width, source, width, static_cast<uint32_t>(width),
                                 static_cast<uint32_t>(height));
            if (result >= 0) {
                result = MFCopyImage(bytes + lumaSize, chromaWidth, source + lumaSize, chromaWidth,
                                     static_cast<uint32_t>(chromaWidth), chromaLines);
            }
            if (result >= 0) {
                result = MFCopyImage(bytes + lumaSize + lumaSize / 4, chromaWidth, source + lumaSize + lumaSize / 4,
                                     chromaWidth, static_cast<uint32_t>(chromaWidth), chromaLines);
            }
            if (result >= 0) {
                result = buffer->SetCurrentLength(static_cast<uint32_t>(size));
            }
        }
    }
    if (result < 0) {
        return failWith(kErrorAppend, String(kBufferFailedMessage) + hresultText(result));
    }
    // The frame was copied once into the buffer and is not needed any more.
    yuv.reset();
    compat::mf::ComPtr<IMFSample> sample;
    result = MFCreateSample(sample.put());
    if (result >= 0) result = sample->AddBuffer(buffer.get());
    if (result >= 0) result = sample->SetSampleTime(parameter->frameIndex * parameter->frameDuration);
    if (result >= 0) result = sample->SetSampleDuration(parameter->frameDuration);
    if (result >= 0) result = sinkWriter->WriteSample(parameter->streamIndex, sample.get());
    if (result < 0) {
        return failWith(kErrorAppend, String(kSampleFailedMessage) + hresultText(result));
    }
    ++parameter->frameIndex;
    return AppendImageResultType::Succeeded;
}

void MovieMaker::finishEncoder(EncoderParameter* parameter) {
    if (parameter == nullptr || !sinkWriter) {
        setInvalidParameterError(kErrorFinish);
        return;
    }
    const HRESULT result = sinkWriter->Finalize();
    if (result != S_OK) {
        errorMessage = kFinalizeFailedMessage;
        errorMessage += ErrorUtil::getStringFromWin32Error(static_cast<uint32_t>(result));
        errorCode = kErrorFinish;
    }
}

void MovieMaker::closeEncoder(EncoderParameter* parameter, bool finalize) {
    if (parameter == nullptr) {
        setInvalidParameterError(kErrorFinish);
        return;
    }
    closeEncoderAfterError(finalize);
}

void MovieMaker::closeEncoderAfterError(bool finalize) {
    if (finalize && sinkWriter) {
        sinkWriter->Finalize();
    }
    sinkWriter.reset();
    MFShutdown();
}

void MovieMaker::drawBottomRightMark(int spriteId, const Rectangle& area) {
    if (spriteId == kNoMarkSpriteId) {
        return;
    }
    Sprite mark(spriteId);
    const Vector natural = mark.getSpriteSize();
    // A sprite the table does not hold has no proportions to keep.
    if (!(natural.x > 0.0f && natural.y > 0.0f)) {
        return;
    }
    const float width = kMarkSizeRatio * std::min(area.width, area.height);
    const float height = width * natural.y / natural.x;
    const float margin = width * kMarkMarginRatio * 4.0f;
    const Rectangle inner(area.x + margin, area.y + margin, area.width - 2.0f * margin, area.height - 2.0f * margin);
    mark.setSize(width, height, true);
    const Vector corner = inner.getCornerPoint(3);
    mark.setPosition(corner.x - width, corner.y - height, true);
    if (inner.width >= width && inner.height >= height) {
        mark.drawWithCache();
    }
}

void MovieMaker::drawBottomLeftMark(const Rectangle& area) {
    Sprite mark(kBottomLeftMarkSpriteId);
    Sprite reference(kMarkReferenceSpriteId);
    const Vector markSize = mark.getSpriteSize();
    const Vector referenceSize = reference.getSpriteSize();
    if (!(markSize.x > 0.0f && markSize.y > 0.0f && referenceSize.x > 0.0f)) {
        return;
    }
    const float side = std::min(area.width, area.height);
    const float scale = kMarkSizeRatio * side / referenceSize.x;
    const float height = markSize.y * scale;
    const float width = markSize.x * (height / markSize.y);
    const float margin = kMarkMarginRatio * side;
    mark.setPosition(area.x + margin, area.y + area.height - margin - height, true);
    mark.setSize(width, height, true);
    mark.drawWithCache();
}

}  // namespace brelo
