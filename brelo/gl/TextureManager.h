#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/UnionRanges.h"

namespace brelo {

class Buffer;
struct Color;
class Framebuffer;
class Lock;
class ReadPixelsTimeListener;
class Rectangle;
struct SwapFilePathInfo;
class Texture;
class TextureEventListener;
class TextureManagerEventListener;
class TextureNeedCompressionListener;
class TextureSwappableEventListener;
class Vector;

// The process-wide registry of textures and framebuffers: hands out ids, counts the GPU
// memory they hold and unloads the least recently used ones beyond the limit. Both GL
// states share it, so it locks itself.
class TextureManager {
public:
    static constexpr uint64_t kInvalidValueCode = 0x0001000100000000ULL;
    static constexpr uint64_t kInvalidStateCode = 0x0001000200000000ULL;
    static constexpr uint32_t kFlagSwapNotifications = 1;
    static constexpr uint32_t kFlagMemoryManagement = 2;
    // Swapping that covers more than this share of the recent window counts as busy.
    static constexpr double kSwapWindowSeconds = 1.5;
    static constexpr double kSwapBusyShare = 0.5;

    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;
    virtual ~TextureManager();

    static TextureManager* getInstance();
    static void destroyInstance();

    // The layer patterns' textures: five scales of ten patterns from this number on; the
    // noise pattern has one scale only.
    static constexpr int32_t kFirstPatternTextureId = 27;
    static constexpr int32_t kPatternScaleCount = 5;
    static constexpr int32_t kNoisePatternIndex = 9;
    // From the texture manager of the calling thread's GL state; null when none is registered.
    static Texture* getPatternTextureByIndex(int32_t scaleIndex, int32_t patternIndex);

    void registerTexture(Texture* texture);
    void unregisterTexture(int32_t id);
    Texture* getTexture(int32_t id);
    int32_t getNextTextureId();
    void reserveTextureIds(int32_t count);
    bool isTextureIdRangeReserved();

    // Owned by the manager; nothing when the id is taken.
    void createTextureFromResource(int32_t id, const String& name, bool unmanaged, int32_t colorTreatment,
                                   bool useMipmap, int32_t kind, uint64_t scrambleSeed);
    void removeResourceTexture(int32_t id);
    std::unique_ptr<Texture> createTextureFromBinary(Buffer&& bytes, bool unmanaged, int32_t colorTreatment,
                                                     bool useMipmap, float maxImageSize, bool reverseRows);
    // The caller keeps the pixels alive for the texture's life.
    std::unique_ptr<Texture> createPixelTexture(const uint8_t* pixels, const Vector& size);
    std::unique_ptr<Texture> createCustomTexture(const Vector& size, TextureEventListener* listener, bool useMipmap);
    std::unique_ptr<Framebuffer> createFramebuffer(const Vector& size, const uint8_t* pixels, int32_t swapOutType,
                                                   const Color& clearColor, uint32_t clearColorMask,
                                                   bool framebufferOption);
    std::unique_ptr<Framebuffer> createFramebuffer(const Rectangle& imageRectangle, const Rectangle& contentRectangle,
                                                   const Vector& textureSize, const uint8_t* pixels,
                                                   int32_t swapOutType, const Color& clearColor,
                                                   uint32_t clearColorMask, bool framebufferOption);
    std::unique_ptr<Framebuffer> createUnswappableFramebuffer(const Vector& size, const Color& clearColor,
                                                              uint32_t clearColorMask);
    void deleteFramebufferObjects();

    void addTextureMemory(Texture* texture, uint64_t bytes, bool unmanaged, bool isMipmap);
    void removeTextureMemory(Texture* texture, uint64_t bytes, bool unmanaged);
    void touchTexture(Texture* texture);

    void setMemoryLimit(uint64_t bytes) { memoryLimit = bytes; }
    uint64_t getMemoryLimit() const { return memoryLimit; }
    void setCompressionRange(uint64_t threshold, uint64_t limit);
    bool wouldExceedMemoryLimit(uint64_t bytes) const;
    uint64_t getTotalBytes() const { return totalBytes; }
    uint64_t getManagedBytes() const { return managedBytes; }
    uint32_t getFlags() const { return flags; }
    void setFlags(uint32_t value) { flags = value; }

    void setSwapFilePathInfo(std::unique_ptr<SwapFilePathInfo> info);
    bool hasSwapFilePathInfo() const { return swapFilePathInfo != nullptr; }

    void setTextureSwappableEventListener(Weak<TextureSwappableEventListener> listener);
    void removeTextureSwappableEventListener(TextureSwappableEventListener* listener);
    // The clock of swap times, in seconds.
    static double getSwapClockTime();
    // One swap-in or swap-out from start to end; tells the swap listener, at most once a
    // frame, when swapping covered most of the recent window.
    void recordSwapTime(double start, double end);

    void setNeedCompressionListener(TextureNeedCompressionListener* value) { needCompressionListener = value; }
    void setEventListener(TextureManagerEventListener* value) { eventListener = value; }
    void setReadPixelsTimeListener(ReadPixelsTimeListener* value) { readPixelsTimeListener = value; }
    void notifyReadPixelsTime(double seconds, const Vector& framebufferSize, const Vector& readSize);

private:
    TextureManager();

    void evict(Texture* added);

    std::unique_ptr<Lock> arrayLock;
    std::unique_ptr<Lock> cacheLock;
    std::vector<Texture*> textures;
    // The interface textures of image resources, which the manager owns, by id.
    std::unordered_map<int32_t, std::unique_ptr<Texture>> resourceTextures;
    int32_t reservedIdCount = -1;
    uint64_t totalBytes = 0;
    uint64_t managedBytes = 0;
    uint64_t memoryLimit = 0;
    uint64_t compressionThreshold = 0;
    uint64_t compressionLimit = 0;
    std::deque<Texture*> recencyList;
    TextureNeedCompressionListener* needCompressionListener = nullptr;
    TextureManagerEventListener* eventListener = nullptr;
    uint32_t flags = kFlagSwapNotifications | kFlagMemoryManagement;
    int32_t lastSwapNotificationFrame = 0;
    Weak<TextureSwappableEventListener> swappableListener;
    UnionRanges<double> swapEndpoints;
    std::multimap<double, double> swapIntervals;
    std::unique_ptr<SwapFilePathInfo> swapFilePathInfo;
    ReadPixelsTimeListener* readPixelsTimeListener = nullptr;
};

}  // namespace brelo
