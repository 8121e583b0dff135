#include "brelo/gl/TextureManager.h"

#include <algorithm>
#include <chrono>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/Color.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManagerListeners.h"
#include "brelo/stream/Buffer.h"
#include "brelo/io/File.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"

namespace brelo {

namespace {

constexpr uint64_t kManagerBytesPerPixel = 4;
TextureManager* managerInstance = nullptr;

uint64_t areaBytes(const Rectangle& r) {
    return static_cast<uint64_t>(static_cast<int64_t>(r.width)) * static_cast<uint64_t>(static_cast<int64_t>(r.height)) *
           kManagerBytesPerPixel;
}

}  // namespace

TextureManager::TextureManager()
    : arrayLock(std::make_unique<Lock>(true, String(U"TextureManagerArrayLock"))),
      cacheLock(std::make_unique<Lock>(true, String(U"TextureManagerCacheLock"))) {}

TextureManager::~TextureManager() {
    LockScope scope(arrayLock.get());
    resourceTextures.clear();
    for (Texture* texture : textures) {
        if (texture != nullptr) {
            texture->forgetManager();
        }
    }
    textures.clear();
}

TextureManager* TextureManager::getInstance() {
    if (managerInstance == nullptr) {
        managerInstance = new TextureManager();
    }
    return managerInstance;
}

void TextureManager::destroyInstance() {
    delete managerInstance;
    managerInstance = nullptr;
}

void TextureManager::registerTexture(Texture* texture) {
    const int32_t id = texture->getId();
    if (id < 0) {
        throw Exception(kInvalidValueCode, U"texId < 0");
    }
    LockScope scope(arrayLock.get());
    if (textures.size() <= static_cast<size_t>(id)) {
        textures.resize(static_cast<size_t>(id) + 1, nullptr);
    }
    textures[id] = texture;
}

void TextureManager::unregisterTexture(int32_t id) {
    LockScope scope(arrayLock.get());
    if (id >= 0 && static_cast<size_t>(id) < textures.size()) {
        textures[id] = nullptr;
    }
}

Texture* TextureManager::getPatternTextureByIndex(int32_t scaleIndex, int32_t patternIndex) {
    GlState* state = GlState::getInstance();
    TextureManager* manager = state != nullptr ? state->getTextureManager() : nullptr;
    if (manager == nullptr) {
        return nullptr;
    }
    const int64_t offset = static_cast<int64_t>(patternIndex) * kPatternScaleCount +
                           (patternIndex == kNoisePatternIndex ? 0 : scaleIndex);
    const int64_t id = offset < 0 ? kFirstPatternTextureId : kFirstPatternTextureId + offset;
    if (id > INT32_MAX) {
        return nullptr;
    }
    return manager->getTexture(static_cast<int32_t>(id));
}

Texture* TextureManager::getTexture(int32_t id) {
    LockScope scope(arrayLock.get());
    if (id < 0 || static_cast<size_t>(id) >= textures.size()) {
        return nullptr;
    }
    return textures[id];
}

int32_t TextureManager::getNextTextureId() {
    LockScope scope(arrayLock.get());
    const size_t start = reservedIdCount < 0 ? 0 : static_cast<size_t>(reservedIdCount);
    for (size_t i = start; i < textures.size(); ++i) {
        if (textures[i] == nullptr) {
            return static_cast<int32_t>(i);
        }
    }
    return std::max(reservedIdCount, static_cast<int32_t>(textures.size()));
}

void TextureManager::reserveTextureIds(int32_t count) {
    LockScope scope(arrayLock.get());
    reservedIdCount = count;
    if (textures.size() < static_cast<size_t>(count)) {
        textures.resize(static_cast<size_t>(count), nullptr);
    }
}

bool TextureManager::isTextureIdRangeReserved() {
    LockScope scope(arrayLock.get());
    return reservedIdCount != -1;
}

void TextureManager::createTextureFromResource(int32_t id, const String& name, bool unmanaged, int32_t colorTreatment,
                                               bool useMipmap, int32_t kind, uint64_t scrambleSeed) {
    LockScope scope(arrayLock.get());
    if (getTexture(id) != nullptr) {
        return;
    }
    auto texture = std::make_unique<Texture>(this, id, name, kind, colorTreatment, scrambleSeed);
    texture->setFlag(Texture::Unmanaged, unmanaged);
    texture->setUseMipmap(useMipmap);
    registerTexture(texture.get());
    resourceTextures[id] = std::move(texture);
}

void TextureManager::removeResourceTexture(int32_t id) {
    LockScope scope(arrayLock.get());
    auto found = resourceTextures.find(id);
    if (found == resourceTextures.end()) {
        return;
    }
    // The texture leaves the registry in its destructor.
    std::unique_ptr<Texture> texture = std::move(found->second);
    resourceTextures.erase(found);
    texture.reset();
    unregisterTexture(id);
}

std::unique_ptr<Texture> TextureManager::createTextureFromBinary(Buffer&& bytes, bool unmanaged, int32_t colorTreatment,
                                                                 bool useMipmap, float maxImageSize, bool reverseRows) {
    LockScope scope(arrayLock.get());
    const uint64_t length = bytes.getSize();
    auto texture = std::make_unique<Texture>(this, getNextTextureId(), bytes.release(), length);
    texture->setFlag(Texture::Unmanaged, unmanaged);
    texture->setColorTreatment(colorTreatment);
    texture->setUseMipmap(useMipmap);
    texture->setMaxImageSize(maxImageSize);
    texture->setFlag(Texture::ReverseRowsOnLoad, reverseRows);
    registerTexture(texture.get());
    return texture;
}

std::unique_ptr<Texture> TextureManager::createPixelTexture(const uint8_t* pixels, const Vector& size) {
    LockScope scope(arrayLock.get());
    auto texture = std::make_unique<Texture>(this, getNextTextureId(), pixels, size);
    registerTexture(texture.get());
    return texture;
}

std::unique_ptr<Texture> TextureManager::createCustomTexture(const Vector& size, TextureEventListener* listener,
                                                             bool useMipmap) {
    LockScope scope(arrayLock.get());
    auto texture = std::make_unique<Texture>(this, getNextTextureId(), size, listener);
    texture->setUseMipmap(useMipmap);
    registerTexture(texture.get());
    return texture;
}

std::unique_ptr<Framebuffer> TextureManager::createFramebuffer(const Vector& size, const uint8_t* pixels,
                                                               int32_t swapOutType, const Color& clearColor,
                                                               uint32_t clearColorMask, bool framebufferOption) {
    const Rectangle area(0.0f, 0.0f, size.x, size.y);
    return createFramebuffer(area, area, Vector(area.width, area.height), pixels, swapOutType, clearColor,
                             clearColorMask, framebufferOption);
}

std::unique_ptr<Framebuffer> TextureManager::createFramebuffer(const Rectangle& imageRectangle,
                                                               const Rectangle& contentRectangle,
                                                               const Vector& textureSize, const uint8_t* pixels,
                                                               int32_t swapOutType, const Color& clearColor,
                                                               uint32_t clearColorMask, bool framebufferOption) {
    if (swapFilePathInfo == nullptr) {
        throw Exception(kInvalidStateCode, U"The path information of the swap file is not set.");
    }
    std::unique_ptr<Framebuffer> framebuffer;
    {
        LockScope scope(arrayLock.get());
        const int32_t id = getNextTextureId();
        framebuffer = std::make_unique<Framebuffer>(this, id, swapFilePathInfo->getSwapFilePath(id), imageRectangle,
                                                    contentRectangle, textureSize, swapOutType, clearColor,
                                                    clearColorMask, framebufferOption);
        registerTexture(framebuffer.get());
    }
    addTextureMemory(framebuffer.get(), areaBytes(imageRectangle), false, false);
    {
        auto allClearScope = framebuffer->setIsAllClearScope(pixels == nullptr);
        framebuffer->createTexture(pixels, FramebufferUseMode::Create);
    }
    return framebuffer;
}

std::unique_ptr<Framebuffer> TextureManager::createUnswappableFramebuffer(const Vector& size, const Color& clearColor,
                                                                          uint32_t clearColorMask) {
    std::unique_ptr<Framebuffer> framebuffer;
    {
        LockScope scope(arrayLock.get());
        framebuffer = std::make_unique<Framebuffer>(this, getNextTextureId(), size, clearColor, clearColorMask);
        registerTexture(framebuffer.get());
    }
    framebuffer->createEmptyTexture();
    framebuffer->setIsAllClear(true);
    return framebuffer;
}

void TextureManager::deleteFramebufferObjects() {
    LockScope scope(arrayLock.get());
    for (Texture* texture : textures) {
        if (texture != nullptr && texture->getKind() == Texture::FramebufferKind) {
            static_cast<Framebuffer*>(texture)->deleteFramebufferObject();
        }
    }
}

void TextureManager::addTextureMemory(Texture* texture, uint64_t bytes, bool unmanaged, bool isMipmap) {
    if (texture->hasFlag(Texture::NotCounted)) {
        return;
    }
    if (isMipmap) {
        bytes /= 3;
    }
    LockScope scope(cacheLock.get());
    if (!unmanaged) {
        if (!isMipmap) {
            recencyList.push_back(texture);
        }
        managedBytes += bytes;
        if ((flags & kFlagMemoryManagement) && needCompressionListener != nullptr &&
            compressionThreshold < managedBytes && managedBytes <= compressionLimit) {
            needCompressionListener->onTextureNeedCompression(managedBytes - compressionThreshold);
        }
    }
    totalBytes += bytes;
    if (eventListener != nullptr) {
        eventListener->onTextureMemoryChanged(this, managedBytes);
    }
    if (managedBytes > memoryLimit && (flags & kFlagMemoryManagement)) {
        evict(texture);
    }
}

void TextureManager::evict(Texture* added) {
    for (int pass = 0; pass < 2; ++pass) {
        size_t i = 0;
        while (i < recencyList.size()) {
            Texture* candidate = recencyList[i];
            const bool skip = candidate == added || candidate->getBindCount() > 0 || candidate->getIsPinnedByScope() ||
                              (pass == 0 && candidate->getKind() == Texture::FramebufferKind &&
                               !candidate->isAllClear());
            if (skip || !candidate->tryUnload()) {
                ++i;
                continue;
            }
            if (managedBytes <= memoryLimit) {
                return;
            }
        }
    }
}

void TextureManager::removeTextureMemory(Texture* texture, uint64_t bytes, bool unmanaged) {
    if (texture->hasFlag(Texture::NotCounted)) {
        return;
    }
    if (texture->hasFlag(Texture::MipmapAllocated)) {
        bytes += bytes / 3;
    }
    LockScope scope(cacheLock.get());
    if (!unmanaged) {
        auto found = std::find(recencyList.begin(), recencyList.end(), texture);
        if (found != recencyList.end()) {
            recencyList.erase(found);
        }
        managedBytes -= std::min(managedBytes, bytes);
    }
    totalBytes -= std::min(totalBytes, bytes);
}

void TextureManager::touchTexture(Texture* texture) {
    if (texture->hasFlag(Texture::Unmanaged)) {
        return;
    }
    LockScope scope(cacheLock.get());
    auto found = std::find(recencyList.rbegin(), recencyList.rend(), texture);
    if (found != recencyList.rend()) {
        recencyList.erase(std::next(found).base());
        recencyList.push_back(texture);
    }
}

void TextureManager::setCompressionRange(uint64_t threshold, uint64_t limit) {
    compressionThreshold = threshold;
    compressionLimit = limit;
}

bool TextureManager::wouldExceedMemoryLimit(uint64_t bytes) const {
    return managedBytes + bytes > compressionThreshold || managedBytes + bytes > memoryLimit;
}

void TextureManager::setSwapFilePathInfo(std::unique_ptr<SwapFilePathInfo> info) {
    if (!info || swapFilePathInfo) {
        return;
    }
    swapFilePathInfo = std::move(info);
    // Swap files of an earlier run are of no use to this one.
    swapFilePathInfo->removeDirectory();
    swapFilePathInfo->createDirectory();
}

void TextureManager::setTextureSwappableEventListener(Weak<TextureSwappableEventListener> listener) {
    swappableListener = std::move(listener);
}

void TextureManager::removeTextureSwappableEventListener(TextureSwappableEventListener* listener) {
    if (swappableListener.get() == listener) {
        swappableListener = Weak<TextureSwappableEventListener>();
    }
}

double TextureManager::getSwapClockTime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TextureManager::recordSwapTime(double start, double end) {
    const int32_t frame = GlState::hasInstance() ? GlState::getInstance()->getFrameNumber() : 0;
    const double now = getSwapClockTime();
    const double windowStart = now - kSwapWindowSeconds;
    swapEndpoints.addRange(start, end);
    swapIntervals.emplace(end, start);
    while (!swapIntervals.empty() && swapIntervals.begin()->first <= windowStart) {
        swapEndpoints.removeRange(swapIntervals.begin()->second, swapIntervals.begin()->first);
        swapIntervals.erase(swapIntervals.begin());
    }
    const double covered = swapEndpoints.getCoveredLength(windowStart, now);
    if (covered / kSwapWindowSeconds > kSwapBusyShare && frame != lastSwapNotificationFrame &&
        (flags & kFlagSwapNotifications)) {
        WeakLock<TextureSwappableEventListener> listener = swappableListener.lock();
        if (listener.get() != nullptr) {
            lastSwapNotificationFrame = frame;
            // No second notice while the listener is still answering the first.
            flags &= ~kFlagSwapNotifications;
            listener.get()->onTextureSwapBusy();
            flags |= kFlagSwapNotifications;
        }
    }
}

void TextureManager::notifyReadPixelsTime(double seconds, const Vector& framebufferSize, const Vector& readSize) {
    if (readPixelsTimeListener != nullptr) {
        readPixelsTimeListener->onReadPixelsTime(seconds, framebufferSize, readSize);
    }
}

}  // namespace brelo
