#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/thread/ThreadObject.h"

namespace brelo {

class ColorSpaceTransform;
class DataInputStream;
class DataOutputStream;
class SaveImageThreadEventListener;

// The file formats of an image export.
enum class SaveImageFormat : int32_t {
    Png = 0,
    Jpeg = 1,
    Bitmap = 2,
    Psd = 3,
};

// What the worker hands to the finish handler: the written path, or the failure message.
struct SaveImageResult {
    bool succeeded = false;
    String text;
};

// Writes one image into a file of the temporary folder on a worker thread, converted to the
// requested pixel format first, and reports the path, a failure message or the
// cancellation on the main thread.
class SaveImageThread : public Object, public ThreadObject {
public:
    static constexpr int kThreadId = 100;
    static constexpr const char32_t* kThreadName = U"SaveImage";
    static constexpr const char32_t* kConvertFailedMessage = U"Failed to convert Color Space.";
    static constexpr const char32_t* kSaveFailedMessage = U"Failed to save an image.";
    static constexpr int32_t kTemporaryStorage = 0;

    SaveImageThread();
    // Does not stop a running worker: the owner cancels with wait first.
    ~SaveImageThread() override;

    void setImage(std::unique_ptr<PlainImageInner<1>> image);
    // Values outside the known formats leave the format unchanged.
    void setFormat(int32_t format);
    void setListener(SaveImageThreadEventListener* listener);
    // Without an image or a file name nothing happens.
    void start();
    void cancel(bool wait);
    // Empty until a save succeeded.
    String getMimeType() const;
    virtual void prepareLayerImage();
    void writeState(DataOutputStream* out) const;
    void readState(DataInputStream* in);

    void* onThread(int threadId, void* parameter) override;
    void onCancelThread(int threadId) override;
    void onThreadFinished(int threadId, void* result) override;

    // The file name as a plain name inside the temporary folder: the part after the last
    // separator; empty when nothing usable remains (".", "..", or a name ending in a
    // separator).
    static String toPlainFileName(const String& fileName);

    int32_t requestId = 0;
    std::unique_ptr<PlainImageInner<1>> image;
    String fileName;
    int32_t format = static_cast<int32_t>(SaveImageFormat::Png);
    int16_t dpi = 0;
    float quality = 1.0f;
    int32_t pixelFormat = static_cast<int32_t>(PixelDataFormat::RGBA8bit);
    std::unique_ptr<ColorSpaceTransform> colorSpaceTransform;
    std::vector<uint8_t> iccProfile;
    String layerName;
    std::unique_ptr<PlainImageInner<1>> layerImage;
    SaveImageThreadEventListener* listener = nullptr;
    std::atomic<bool> cancelRequested{false};
    bool finished = false;
    String resultPath;

private:
    // The writers, by format; false when the writer reports a failure.
    bool writeFile(const String& path);
};

}  // namespace brelo
