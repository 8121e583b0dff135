#pragma once

#include <cstdint>

namespace veskpaint {

class PhotoImagePickerEventListener;

// Opens the platform's photo picker for a listener; the image chooser installs one. Without
// one the main window answers that no picker is available.
class PhotoImagePickerOpener {
public:
    virtual ~PhotoImagePickerOpener() = default;
    // False when no picker could be opened.
    virtual bool openPhotoImagePicker(PhotoImagePickerEventListener* listener, int32_t maximumCount) = 0;

    static void install(PhotoImagePickerOpener* opener);
    static PhotoImagePickerOpener* get();
};

}  // namespace veskpaint
