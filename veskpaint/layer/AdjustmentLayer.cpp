#include "veskpaint/layer/AdjustmentLayer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "brelo/clipboard/ClipboardData.h"
#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/EffectChunk.h"
#include "veskpaint/layer/LayerImage.h"
#include "veskpaint/layer/LayerManager.h"

namespace veskpaint {

namespace {

// The hooks are set once at start and read on the main thread; the once-per-run flag may be
// asked from any thread.
std::mutex hookMutex;
AdjustmentLayer::ProcessorFactory processorFactory;
AdjustmentLayer::Reporter reporter;
std::atomic<bool> reportedOnce{false};

}  // namespace

AdjustmentLayer::AdjustmentLayer(LayerManager* owner, const LayerSubChunk& stored, const brelo::Vector& size,
                                 float layerScale)
    : Layer(owner, stored, size.x, size.y, layerScale, false) {
    if (record.getAdjustmentLayerSubChunk() == nullptr) {
        record.setKind(LayerKind::Adjustment, std::make_unique<AdjustmentLayerSubChunk>());
    } else {
        record.Flag2 |= LayerSubChunk::kFlag2AdjustmentLayer;
    }
}

AdjustmentLayer::AdjustmentLayer(LayerManager* owner, int32_t id, const brelo::Vector& size, float layerScale)
    : Layer(owner, id, size.x, size.y, layerScale, false) {
    record.setKind(LayerKind::Adjustment, std::make_unique<AdjustmentLayerSubChunk>());
}

AdjustmentLayer::~AdjustmentLayer() = default;

void AdjustmentLayer::setProcessorFactory(ProcessorFactory factory) {
    std::lock_guard<std::mutex> guard(hookMutex);
    processorFactory = std::move(factory);
}

void AdjustmentLayer::setReporter(Reporter value) {
    std::lock_guard<std::mutex> guard(hookMutex);
    reporter = std::move(value);
}

void AdjustmentLayer::resetReportedOnce() { reportedOnce = false; }

const EffectChunk* AdjustmentLayer::getCurrentEffectChunk() const {
    if (editingEffect != nullptr) {
        return editingEffect;
    }
    const AdjustmentLayerSubChunk* sub = record.getAdjustmentLayerSubChunk();
    return sub != nullptr ? dynamic_cast<const EffectChunk*>(sub->getEffectChunk()) : nullptr;
}

int16_t AdjustmentLayer::getEffectType() const {
    const EffectChunk* effect = getCurrentEffectChunk();
    return effect != nullptr ? effect->getEffectType() : kNoEffect;
}

void AdjustmentLayer::setEditingEffectChunk(EffectChunk* chunk) {
    editingEffect = chunk;
    processor.reset();
    markWholeAreaChanged();
}

void AdjustmentLayer::resetEditingEffectChunk() {
    editingEffect = nullptr;
    processor.reset();
    markWholeAreaChanged();
}

AdjustmentEffectProcessor* AdjustmentLayer::getProcessor() {
    const int16_t type = getEffectType();
    if (type == kNoEffect) {
        return nullptr;
    }
    if (processor == nullptr || processorType != type) {
        ProcessorFactory factory;
        {
            std::lock_guard<std::mutex> guard(hookMutex);
            factory = processorFactory;
        }
        processor = factory ? factory(type) : nullptr;
        processorType = type;
    }
    return processor.get();
}

LayerOperator AdjustmentLayer::getEffectOperator() {
    AdjustmentEffectProcessor* current = getProcessor();
    const int32_t op = current != nullptr ? current->getLayerOperator(getCurrentEffectChunk()) : 2577;
    return op == 2577 ? kOperatorNormal : op;
}

bool AdjustmentLayer::containsSpecialEffect() const {
    switch (getEffectType()) {
        case 2:
        case 37:
        case 41:
        case 47:
        case 63:
        case 64: return true;
        default: return false;
    }
}

void AdjustmentLayer::drawTexture(Layer* target, const brelo::Vector*, const brelo::Vector*,
                                  std::unique_ptr<brelo::TextureParameterMap>, bool, brelo::ComposeBlendType,
                                  ClippingsInComposeType, bool, float) {
    if (target == nullptr || !getIsVisible()) {
        return;
    }
    AdjustmentEffectProcessor* current = getProcessor();
    if (current == nullptr) {
        return;
    }
    // The effect works on what is already composed below this layer.
    current->applyEffect(target, target, getCurrentEffectChunk());
}

void AdjustmentLayer::render(Layer* target) {
    if (target == nullptr) {
        return;
    }
    target->clear();
    AdjustmentEffectProcessor* current = getProcessor();
    if (current != nullptr) {
        current->applyEffect(target, target, getCurrentEffectChunk());
    }
    target->markWholeAreaChanged();
}

void AdjustmentLayer::copyToLayer(Layer* target) { render(target); }

void AdjustmentLayer::reportPixelDataUse(bool refuse, const char* operationName) const {
    if (!reportedOnce.exchange(true)) {
        Reporter current;
        {
            std::lock_guard<std::mutex> guard(hookMutex);
            current = reporter;
        }
        if (current) {
            brelo::String text(U"A method of AdjustmentLayer using pixel data is called (AdjustmentLayer::");
            text.append(brelo::String::fromUtf8Text(operationName));
            text.append(U")\nLast log class: ");
            text.append(brelo::String::fromInt(kReportLogClass));
            text.append(U"\n");
            current(kReportLogClass, text);
        }
    }
    if (refuse) {
        throw brelo::Exception(kPixelDataCode, U"Using pixel data for adjustment layers.");
    }
}

bool AdjustmentLayer::getIsAllClear() const {
    reportPixelDataUse(true, "veskpaint::AdjustmentLayer::getIsAllClear");
    return true;
}

int32_t AdjustmentLayer::getSwapOutType() const {
    reportPixelDataUse(true, "veskpaint::AdjustmentLayer::getSwapOutType");
    return 0;
}

std::unique_ptr<brelo::PlainImageInner<true>> AdjustmentLayer::readSubPixels(const brelo::Rectangle&) {
    reportPixelDataUse(true, "veskpaint::AdjustmentLayer::readSubPixels");
    return nullptr;
}

void AdjustmentLayer::readSubPixelsToBuffer(const brelo::Rectangle&, uint8_t*, int64_t) {
    reportPixelDataUse(true, "veskpaint::AdjustmentLayer::readSubPixelsToBuffer");
}

std::unique_ptr<brelo::PlainImageInner<true>> AdjustmentLayer::createImageToSaveFile(const brelo::PlainImageInner<true>*,
                                                                                     int32_t, int32_t, bool) {
    reportPixelDataUse(true, "veskpaint::AdjustmentLayer::createImageToSaveFile");
    return nullptr;
}

bool AdjustmentLayer::saveImage(brelo::OutputStream&, int32_t, bool, int32_t) {
    reportPixelDataUse(true, "veskpaint::AdjustmentLayer::saveImage");
    return false;
}

bool AdjustmentLayer::saveImageWithRectangle(const brelo::Rectangle&, brelo::OutputStream&, int32_t, bool, int32_t) {
    reportPixelDataUse(true, "veskpaint::AdjustmentLayer::saveImageWithRectangle");
    return false;
}

bool AdjustmentLayer::saveToClipboard(std::unique_ptr<brelo::ClipboardData>) {
    reportPixelDataUse(true, "veskpaint::AdjustmentLayer::saveToClipboard");
    return false;
}

void AdjustmentLayer::setIsAllClear(bool) { reportPixelDataUse(false, "veskpaint::AdjustmentLayer::setIsAllClear"); }
void AdjustmentLayer::addOpacity(bool) { reportPixelDataUse(false, "veskpaint::AdjustmentLayer::addOpacity"); }
void AdjustmentLayer::updateIsAllClear() {
    reportPixelDataUse(false, "veskpaint::AdjustmentLayer::updateIsAllClear");
}
void AdjustmentLayer::setSwapOutType(int32_t) {
    reportPixelDataUse(false, "veskpaint::AdjustmentLayer::setSwapOutType");
}
void AdjustmentLayer::copySwapInfoFrom(Layer*) {
    reportPixelDataUse(false, "veskpaint::AdjustmentLayer::copySwapInfoFrom");
}
void AdjustmentLayer::swapFrameBuffers(Layer*) {
    reportPixelDataUse(false, "veskpaint::AdjustmentLayer::swapFrameBuffers");
}
void AdjustmentLayer::createBackup(const brelo::Rectangle&) {
    reportPixelDataUse(false, "veskpaint::AdjustmentLayer::createBackup");
}
void AdjustmentLayer::createBackup(bool) { reportPixelDataUse(false, "veskpaint::AdjustmentLayer::createBackup"); }
void AdjustmentLayer::createBackupFromFramebuffer(const brelo::Rectangle&, brelo::Framebuffer*) {
    reportPixelDataUse(false, "veskpaint::AdjustmentLayer::createBackupFromFramebuffer");
}
std::unique_ptr<LayerImage> AdjustmentLayer::releasePixelsForUndoCache() {
    reportPixelDataUse(false, "veskpaint::AdjustmentLayer::releasePixelsForUndoCache");
    return nullptr;
}
void AdjustmentLayer::writeSubPixels(const brelo::Rectangle&, const uint8_t*) {
    reportPixelDataUse(false, "veskpaint::AdjustmentLayer::writeSubPixels");
}
void AdjustmentLayer::invertHorizontal(int32_t) {
    // The effect's directional parameters follow the canvas; that belongs to its processor.
    markWholeAreaChanged();
}
void AdjustmentLayer::invertVertical(int32_t) { markWholeAreaChanged(); }
void AdjustmentLayer::invertColor() { reportPixelDataUse(false, "veskpaint::AdjustmentLayer::invertColor"); }
void AdjustmentLayer::restoreFromImageChunk(const ImageChunk&, int32_t, bool) {
    reportPixelDataUse(false, "veskpaint::AdjustmentLayer::restoreFromImageChunk");
}
void AdjustmentLayer::clear() { reportPixelDataUse(false, "veskpaint::AdjustmentLayer::clear"); }
void AdjustmentLayer::clearWithRectangle(const brelo::Rectangle&) {
    reportPixelDataUse(false, "veskpaint::AdjustmentLayer::clearWithRectangle");
}
void AdjustmentLayer::fillColor(const brelo::Color&) {
    reportPixelDataUse(false, "veskpaint::AdjustmentLayer::fillColor");
}
void AdjustmentLayer::createFramebuffer(bool) {}

}  // namespace veskpaint
