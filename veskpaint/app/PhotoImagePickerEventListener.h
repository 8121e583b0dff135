#pragma once

#include <cstdint>

namespace veskpaint {

// Told how a photo pick goes, on the main thread. Every notification does nothing unless
// overridden.
class PhotoImagePickerEventListener {
public:
    virtual ~PhotoImagePickerEventListener() = default;
    virtual void onPhotoImagePickerStateChange() {}
    // The pixels (RGBA) stay the picker's; copy what is kept.
    virtual void onPhotoImagePickerImagePicked(const uint8_t* pixels, int32_t width, int32_t height, int16_t value) {}
    virtual void onPhotoImagePickerCancel() {}
    virtual void onPhotoImagePickerEnd() {}
    virtual void onPhotoImagePickerFail() {}
    virtual void onPhotoImagePickerLoadingBegin() {}
    virtual void onPhotoImagePickerLoadingEnd() {}
};

}  // namespace veskpaint
