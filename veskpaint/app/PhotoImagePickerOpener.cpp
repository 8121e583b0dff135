#include "veskpaint/app/PhotoImagePickerOpener.h"

#include <atomic>

namespace veskpaint {

namespace {
std::atomic<PhotoImagePickerOpener*> installedOpener{nullptr};
}  // namespace

void PhotoImagePickerOpener::install(PhotoImagePickerOpener* opener) { installedOpener.store(opener); }

PhotoImagePickerOpener* PhotoImagePickerOpener::get() { return installedOpener.load(); }

}  // namespace veskpaint
