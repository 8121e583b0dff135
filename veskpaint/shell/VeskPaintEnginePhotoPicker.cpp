// The engine's relay of photo picks between the screen that asked and the platform picker.
#include <new>

#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/BreloView.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"
#include "brelo/runtime/EngineView.h"
#include "brelo/ui/view/View.h"
#include "veskpaint/shell/VeskPaintEngine.h"
#include "veskpaint/shell/VeskPaintWindow.h"

namespace veskpaint {

void VeskPaintEngine::startPhotoImagePicker(const brelo::Weak<PhotoImagePickerEventListener>& requester,
                                            const brelo::Rectangle&, int32_t maximumCount, bool) {
    if (photoImagePickerActive) {
        return;
    }
    photoImagePickerActive = true;
    photoImagePickerRequester = requester;
    auto* view = dynamic_cast<brelo::BreloView*>(getPlatformView());
    auto* window = view != nullptr ? dynamic_cast<VeskPaintWindow*>(view->getFrameWindow()) : nullptr;
    if (window != nullptr) {
        window->openPhotoImagePicker(this, maximumCount);
    }
}

void VeskPaintEngine::cancelPhotoImagePicker(const brelo::Weak<PhotoImagePickerEventListener>& requester) {
    PhotoImagePickerEventListener* current = photoImagePickerRequester.get();
    if (photoImagePickerActive && current != nullptr && current == requester.get()) {
        endPhotoImagePicker();
    }
}

void VeskPaintEngine::clearPhotoImagePicker() {
    if (photoImagePickerActive) {
        endPhotoImagePicker();
    }
}

void VeskPaintEngine::endPhotoImagePicker() {
    photoImagePickerActive = false;
    photoImagePickerRequester = brelo::Weak<PhotoImagePickerEventListener>();
}

bool VeskPaintEngine::canDeliverPhotoImagePickerResult() {
    if (!isInitialized() || getExecutionState() != brelo::Active || photoImagePickerRequester.get() == nullptr) {
        return false;
    }
    auto* view = dynamic_cast<brelo::View*>(getCurrentView());
    // The editing screen's own consent comes with the editing screen.
    return view != nullptr && view->isInputReady();
}

template <typename Call>
void VeskPaintEngine::relayPhotoPick(Call call) {
    if (!photoImagePickerActive || isErrorShown()) {
        return;
    }
    // Held while it is told: a requester cannot be destroyed halfway through.
    brelo::WeakLock<PhotoImagePickerEventListener> requester = photoImagePickerRequester.lock();
    if (!requester) {
        return;
    }
    try {
        call(requester.get());
    } catch (const brelo::Exception& exception) {
        handleException(exception);
    } catch (const std::bad_alloc&) {
        handleException(brelo::Exception(kErrorOutOfMemory, brelo::String(U"Out of memory")));
    }
}

void VeskPaintEngine::onPhotoImagePickerStateChange() {
    if (photoImagePickerActive && photoImagePickerRequester.get() != nullptr) {
        relayPhotoPick([](PhotoImagePickerEventListener* l) { l->onPhotoImagePickerStateChange(); });
    } else {
        endPhotoImagePicker();
    }
}

void VeskPaintEngine::onPhotoImagePickerImagePicked(const uint8_t* pixels, int32_t width, int32_t height,
                                                    int16_t value) {
    relayPhotoPick([&](PhotoImagePickerEventListener* l) { l->onPhotoImagePickerImagePicked(pixels, width, height, value); });
    endPhotoImagePicker();
}

void VeskPaintEngine::onPhotoImagePickerCancel() {
    relayPhotoPick([](PhotoImagePickerEventListener* l) { l->onPhotoImagePickerCancel(); });
    endPhotoImagePicker();
}

void VeskPaintEngine::onPhotoImagePickerEnd() {
    relayPhotoPick([](PhotoImagePickerEventListener* l) { l->onPhotoImagePickerEnd(); });
    endPhotoImagePicker();
}

void VeskPaintEngine::onPhotoImagePickerFail() {
    relayPhotoPick([](PhotoImagePickerEventListener* l) { l->onPhotoImagePickerFail(); });
    endPhotoImagePicker();
}

void VeskPaintEngine::onPhotoImagePickerLoadingBegin() {
    if (!photoImagePickerActive || photoImagePickerRequester.get() == nullptr) {
        return;
    }
    photoImagePickerWaitScope.reset();
    photoImagePickerWaitScope = std::make_unique<brelo::BreloWaitIndicatorScope>(this, true, 0.0);
    relayPhotoPick([](PhotoImagePickerEventListener* l) { l->onPhotoImagePickerLoadingBegin(); });
}

void VeskPaintEngine::onPhotoImagePickerLoadingEnd() {
    if (!photoImagePickerActive || photoImagePickerRequester.get() == nullptr) {
        return;
    }
    photoImagePickerWaitScope.reset();
    relayPhotoPick([](PhotoImagePickerEventListener* l) { l->onPhotoImagePickerLoadingEnd(); });
}

void VeskPaintEngine::onViewRestored(brelo::EngineView* restored) {
    BreloEngine::onViewRestored(restored);
    if (!photoImagePickerActive || photoImagePickerRequester.get() != nullptr) {
        return;
    }
    auto* view = dynamic_cast<brelo::View*>(restored);
    if (view == nullptr) {
        return;
    }
    brelo::Weak<brelo::View> weakView = view->getWeak<brelo::View>();
    photoImagePickerRequester = brelo::dynamicWeakCast<PhotoImagePickerEventListener>(weakView);
}

}  // namespace veskpaint
