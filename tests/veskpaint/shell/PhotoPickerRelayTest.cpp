#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"
#include "veskpaint/app/PhotoImagePickerEventListener.h"
#include "veskpaint/shell/BlankScreenView.h"
#include "veskpaint/shell/VeskPaintEngine.h"

namespace veskpaint {
namespace {

// A screen that asks for photos and writes down what it hears.
class Requester : public brelo::WeakProvider, public PhotoImagePickerEventListener {
public:
    ~Requester() override { setDestroyed<PhotoImagePickerEventListener>(); }
    void onPhotoImagePickerImagePicked(const uint8_t* pixels, int32_t width, int32_t height, int16_t) override {
        log.push_back("picked " + std::to_string(width) + "x" + std::to_string(height) + " " +
                      std::to_string(pixels[0]));
    }
    void onPhotoImagePickerCancel() override { log.push_back("cancel"); }
    void onPhotoImagePickerFail() override { log.push_back("fail"); }
    void onPhotoImagePickerLoadingBegin() override { log.push_back("loading"); }
    void onPhotoImagePickerLoadingEnd() override { log.push_back("loaded"); }
    brelo::Weak<PhotoImagePickerEventListener> weak() { return getWeak<PhotoImagePickerEventListener>(); }
    std::vector<std::string> log;
};

class RequestingScreen : public BlankScreenView, public PhotoImagePickerEventListener {
public:
    void onPhotoImagePickerImagePicked(const uint8_t*, int32_t width, int32_t, int16_t) override {
        picked.push_back(width);
    }
    std::vector<int32_t> picked;
};

const uint8_t kPixels[4] = {7, 8, 9, 255};

class PhotoPickerRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::test::GlTestContext::makeCurrent();
        brelo::test::bindTestGlState(false);
    }
    void TearDown() override {
        brelo::ThreadManager::terminate();
        brelo::GlState::destroyInstance();
    }
    VeskPaintEngine engine;
};

TEST_F(PhotoPickerRelayTest, OnePickAtATimeAndItsResultGoesToWhoAskedFirst) {
    Requester first;
    Requester second;
    engine.startPhotoImagePicker(first.weak(), brelo::Rectangle(), 1, false);
    engine.startPhotoImagePicker(second.weak(), brelo::Rectangle(), 1, false);
    EXPECT_TRUE(engine.isPhotoImagePickerActive());
    // An engine that is not running takes no result yet; the picker tries again later.
    EXPECT_FALSE(engine.canDeliverPhotoImagePickerResult());
    // Someone else's cancel changes nothing.
    engine.cancelPhotoImagePicker(second.weak());
    EXPECT_TRUE(engine.isPhotoImagePickerActive());
    engine.onPhotoImagePickerLoadingBegin();
    EXPECT_TRUE(engine.hasPhotoImagePickerWaitScope());
    engine.onPhotoImagePickerLoadingEnd();
    EXPECT_FALSE(engine.hasPhotoImagePickerWaitScope());
    engine.onPhotoImagePickerImagePicked(kPixels, 1, 1, 0);
    EXPECT_FALSE(engine.isPhotoImagePickerActive());
    EXPECT_EQ(first.log, (std::vector<std::string>{"loading", "loaded", "picked 1x1 7"}));
    EXPECT_TRUE(second.log.empty());
    // After the end, later notifications reach nobody.
    engine.onPhotoImagePickerCancel();
    EXPECT_EQ(first.log.size(), 3u);

    engine.startPhotoImagePicker(second.weak(), brelo::Rectangle(), 1, false);
    engine.cancelPhotoImagePicker(second.weak());
    EXPECT_FALSE(engine.isPhotoImagePickerActive());
    engine.startPhotoImagePicker(second.weak(), brelo::Rectangle(), 1, false);
    engine.clearPhotoImagePicker();
    EXPECT_FALSE(engine.isPhotoImagePickerActive());
}

TEST_F(PhotoPickerRelayTest, ARequesterDestroyedDuringThePickIsNeverCalled) {
    auto gone = std::make_unique<Requester>();
    engine.startPhotoImagePicker(gone->weak(), brelo::Rectangle(), 1, false);
    gone.reset();
    engine.onPhotoImagePickerLoadingBegin();
    EXPECT_FALSE(engine.hasPhotoImagePickerWaitScope());
    engine.onPhotoImagePickerImagePicked(kPixels, 1, 1, 0);
    EXPECT_FALSE(engine.isPhotoImagePickerActive());
    Requester next;
    engine.startPhotoImagePicker(next.weak(), brelo::Rectangle(), 1, false);
    engine.onPhotoImagePickerFail();
    EXPECT_EQ(next.log, std::vector<std::string>{"fail"});
}

TEST_F(PhotoPickerRelayTest, APickSurvivesASaveAndRestoreAndGoesToTheRestoredScreen) {
    Requester requester;
    engine.startPhotoImagePicker(requester.weak(), brelo::Rectangle(), 1, false);
    brelo::ByteArrayOutputStream bytes;
    brelo::DataOutputStream out(&bytes, false);
    engine.saveApplicationState(&out);
    out.flush();
    std::vector<uint8_t> saved(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());

    VeskPaintEngine restored;
    brelo::ByteArrayInputStream source(saved.data(), static_cast<int32_t>(saved.size()));
    brelo::DataInputStream in(&source, false);
    restored.restoreApplicationState(&in);
    EXPECT_TRUE(restored.isPhotoImagePickerActive());
    EXPECT_FALSE(restored.hasPhotoImagePickerRequester());
    RequestingScreen screen;
    restored.onViewRestored(&screen);
    EXPECT_TRUE(restored.hasPhotoImagePickerRequester());
    restored.onPhotoImagePickerImagePicked(kPixels, 3, 1, 0);
    EXPECT_EQ(screen.picked, std::vector<int32_t>{3});
    EXPECT_TRUE(requester.log.empty());
}

}  // namespace
}  // namespace veskpaint
