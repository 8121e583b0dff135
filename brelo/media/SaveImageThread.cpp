#include "brelo/media/SaveImageThread.h"

#include <algorithm>
#include <new>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/image/ColorSpaceTransform.h"
#include "brelo/image/ImageIO.h"
#include "brelo/io/File.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileSystem.h"
#include "brelo/media/SaveImageThreadEventListener.h"
#include "brelo/psd/PsdExporter.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/ThreadManager.h"

namespace brelo {
namespace {

constexpr int32_t kPngDefaultColorType = 6;
constexpr int32_t kPngDefaultBitDepth = 8;
// The profile of a read-back state is read in steps, so that a damaged count ends at the
// stream's end instead of in one huge allocation.
constexpr int32_t kProfileReadStep = 65536;

PngMetaInfo pngMetaInfoFor(int32_t pixelFormat, int16_t dpi) {
    PngMetaInfo info;
    info.dpi = dpi;
    switch (static_cast<PixelDataFormat>(pixelFormat)) {
        case PixelDataFormat::RGB8bit:
            info.colorType = 2;
            break;
        case PixelDataFormat::Gray1bit:
        case PixelDataFormat::Gray8bit:
            info.colorType = 0;
            break;
        case PixelDataFormat::GrayAlpha8bit:
            info.colorType = 4;
            break;
        default:
            info.colorType = kPngDefaultColorType;
            break;
    }
    const int32_t bits = pixelFormat & 0xFF;
    info.bitDepth = (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16) ? bits : kPngDefaultBitDepth;
    return info;
}

void removeQuietly(const File& file) {
    try {
        if (file.exists()) {
            file.remove();
        }
    } catch (const Exception&) {
        // The failure being reported matters more than a leftover temporary file.
    }
}

}  // namespace

SaveImageThread::SaveImageThread() = default;

SaveImageThread::~SaveImageThread() {
    resultPath.clear();
    layerImage.reset();
    layerName.clear();
    iccProfile.clear();
    colorSpaceTransform.reset();
    fileName.clear();
    image.reset();
}

void SaveImageThread::setImage(std::unique_ptr<PlainImageInner<1>> newImage) { image = std::move(newImage); }

void SaveImageThread::setFormat(int32_t newFormat) {
    if (newFormat != format && newFormat >= static_cast<int32_t>(SaveImageFormat::Png) &&
        newFormat <= static_cast<int32_t>(SaveImageFormat::Psd)) {
        format = newFormat;
    }
}

void SaveImageThread::setListener(SaveImageThreadEventListener* newListener) { listener = newListener; }

void SaveImageThread::start() {
    if (!image || fileName.empty()) {
        return;
    }
    cancelRequested = false;
    finished = false;
    resultPath.clear();
    ThreadManager::startThread(this, kThreadId, kThreadName, nullptr);
}

void SaveImageThread::cancel(bool wait) {
    if (finished) {
        return;
    }
    if (wait) {
        if (ThreadManager::isInitialized()) {
            ThreadManager::getInstance()->waitThread(this, kThreadId, true);
        }
    } else {
        ThreadManager::cancelThread(this, kThreadId);
    }
}

String SaveImageThread::getMimeType() const {
    if (resultPath.empty()) {
        return String();
    }
    switch (static_cast<SaveImageFormat>(format)) {
        case SaveImageFormat::Png:
            return U"image/png";
        case SaveImageFormat::Jpeg:
            return U"image/jpeg";
        case SaveImageFormat::Bitmap:
            return U"image/bmp";
        case SaveImageFormat::Psd:
            return U"image/vnd.adobe.photoshop";
    }
    return String();
}

void SaveImageThread::prepareLayerImage() {
    if (format != static_cast<int32_t>(SaveImageFormat::Psd) || layerName.empty()) {
        return;
    }
    layerImage = std::make_unique<PlainImageInner<1>>();
    layerImage->format = PixelDataFormat::RGBA8bit;
    image->copyTo(layerImage.get());
}

void SaveImageThread::writeState(DataOutputStream* out) const {
    if (out == nullptr) {
        return;
    }
    out->writeInt(requestId);
    out->writeUTF(fileName);
    out->writeByte(format);
    out->writeShort(dpi);
    out->writeFloat(quality);
    out->writeInt(pixelFormat);
    out->writeInt(static_cast<int32_t>(iccProfile.size()));
    out->write(iccProfile.data(), 0, static_cast<int32_t>(iccProfile.size()));
    out->writeBoolean(cancelRequested.load());
    out->writeBoolean(finished);
    out->writeUTF(resultPath);
}

void SaveImageThread::readState(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    requestId = in->readInt();
    fileName = in->readUTF();
    format = in->readByte();
    dpi = in->readShort();
    quality = in->readFloat();
    pixelFormat = in->readInt();
    iccProfile.clear();
    const int32_t profileLength = in->readInt();
    for (int32_t done = 0; done < profileLength;) {
        const int32_t step = std::min(kProfileReadStep, profileLength - done);
        iccProfile.resize(static_cast<size_t>(done) + static_cast<size_t>(step));
        in->readFully(iccProfile.data(), done, step);
        done += step;
    }
    cancelRequested = in->readBoolean();
    finished = in->readBoolean();
    resultPath = in->readUTF();
}

String SaveImageThread::toPlainFileName(const String& name) {
    const size_t separator = name.find_last_of(U"/\\");
    String plain = separator == String::npos ? name : String(name.substr(separator + 1));
    if (plain == U"." || plain == U".." || plain.find(U'\0') != String::npos) {
        return String();
    }
    return plain;
}

bool SaveImageThread::writeFile(const String& path) {
    const int32_t width = image->width;
    const int32_t height = image->height;
    const auto targetFormat = static_cast<PixelDataFormat>(pixelFormat);
    if (format == static_cast<int32_t>(SaveImageFormat::Psd)) {
        prepareLayerImage();
        auto canvasImage = [this] { return std::move(image); };
        std::vector<PsdExportLayer> layers;
        if (!layerName.empty()) {
            PsdExportLayer layer;
            layer.name = layerName;
            layer.image = [this] { return std::move(layerImage); };
            layers.push_back(std::move(layer));
        }
        String exporterError;
        return PsdExporter::writePsdFile(path, width, height, static_cast<int32_t>(static_cast<uint16_t>(dpi)), -1,
                                         targetFormat, std::move(iccProfile), canvasImage, std::move(layers),
                                         &exporterError);
    }
    FileOutputStream stream{File(path)};
    bool ok = false;
    switch (static_cast<SaveImageFormat>(format)) {
        case SaveImageFormat::Png: {
            PngMetaInfo info = pngMetaInfoFor(pixelFormat, dpi);
            ok = ImageIO::saveAsPng(stream, width, height, image->getPixelsWithFormat(targetFormat), &info, true);
            break;
        }
        case SaveImageFormat::Jpeg: {
            std::vector<uint8_t> profile = std::move(iccProfile);
            if (targetFormat == PixelDataFormat::CMYK8bit) {
                ok = ImageIO::saveAsCmykJpeg(stream, std::move(image), dpi, quality, std::move(profile));
            } else {
                ok = ImageIO::saveAsJpeg(stream, width, height, image->getPixelsWithFormat(targetFormat), dpi, quality,
                                         targetFormat, std::move(profile));
            }
            break;
        }
        case SaveImageFormat::Bitmap:
            ok = ImageIO::saveAsBmp(stream, width, height, image->getPixelsWithFormat(PixelDataFormat::RGBA8bit));
            break;
        default:
            break;
    }
    stream.flush();
    stream.close();
    return ok;
}

void* SaveImageThread::onThread(int threadId, void* parameter) {
    if (threadId != kThreadId) {
        return nullptr;
    }
    auto result = std::make_unique<SaveImageResult>();
    if (cancelRequested || !image) {
        return nullptr;
    }
    File output;
    bool outputKnown = false;
    try {
        if (static_cast<int32_t>(image->format) != pixelFormat || colorSpaceTransform) {
            if (!image->convertPixelFormat(pixelFormat, image.get(), colorSpaceTransform.get())) {
                result->text = kConvertFailedMessage;
                return result.release();
            }
        }
        const String folderPath = FileSystem::getTemporaryDirectoryPath(kTemporaryStorage);
        if (folderPath.empty()) {
            result->text = FileSystem::getStorageName(kTemporaryStorage, true);
            return result.release();
        }
        File folder(folderPath);
        if (!folder.exists()) {
            folder.createDirectories();
        }
        // The name comes from the requester; only a plain name keeps the file inside the
        // temporary folder.
        const String plainName = toPlainFileName(fileName);
        if (plainName.empty()) {
            result->text = kSaveFailedMessage;
            return result.release();
        }
        output = folder.getChild(plainName);
        outputKnown = true;
        if (cancelRequested) {
            return nullptr;
        }
        const bool ok = writeFile(output.toString());
        if (cancelRequested) {
            removeQuietly(output);
            return nullptr;
        }
        if (!ok) {
            removeQuietly(output);
            result->text = kSaveFailedMessage;
            return result.release();
        }
        result->succeeded = true;
        result->text = output.toString();
    } catch (const Exception& exception) {
        if (outputKnown) {
            removeQuietly(output);
        }
        result->succeeded = false;
        result->text = ErrorUtil::getExceptionMessage(exception);
    } catch (const std::bad_alloc& error) {
        if (outputKnown) {
            removeQuietly(output);
        }
        result->succeeded = false;
        result->text = ErrorUtil::getExceptionMessage(Exception(error));
    }
    return result.release();
}

void SaveImageThread::onCancelThread(int threadId) {
    if (threadId == kThreadId) {
        cancelRequested = true;
    }
}

void SaveImageThread::onThreadFinished(int threadId, void* resultPointer) {
    if (threadId != kThreadId) {
        return;
    }
    std::unique_ptr<SaveImageResult> result(static_cast<SaveImageResult*>(resultPointer));
    finished = true;
    if (cancelRequested) {
        if (listener != nullptr) {
            listener->onSaveImageThreadCanceled(this);
        }
        return;
    }
    if (listener == nullptr || !result) {
        return;
    }
    if (result->succeeded) {
        resultPath = result->text;
        listener->onSaveImageThreadSucceeded(this, resultPath);
    } else {
        listener->onSaveImageThreadFailed(this, result->text);
    }
}

}  // namespace brelo
