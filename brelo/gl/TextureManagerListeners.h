#pragma once

#include <cstdint>

namespace brelo {

class TextureManager;
class Vector;

// Told of every increase of texture memory (the memory logger).
class TextureManagerEventListener {
public:
    virtual ~TextureManagerEventListener() = default;
    virtual void onTextureMemoryChanged(TextureManager* manager, uint64_t managedBytes) {}
};

// Asked to free memory when the managed bytes enter the compression band.
class TextureNeedCompressionListener {
public:
    virtual ~TextureNeedCompressionListener() = default;
    virtual void onTextureNeedCompression(uint64_t bytesOverThreshold) {}
};

// Told when swapping framebuffers in and out takes most of the recent time.
class TextureSwappableEventListener {
public:
    virtual ~TextureSwappableEventListener() = default;
    virtual void onTextureSwapBusy() = 0;
};

// Told how long each framebuffer read took.
class ReadPixelsTimeListener {
public:
    virtual ~ReadPixelsTimeListener() = default;
    virtual void onReadPixelsTime(double seconds, const Vector& framebufferSize, const Vector& readSize) = 0;
};

}  // namespace brelo
