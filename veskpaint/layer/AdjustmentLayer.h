#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "brelo/engine/String.h"
#include "veskpaint/layer/AdjustmentEffectProcessor.h"
#include "veskpaint/layer/Layer.h"

namespace veskpaint {

class EffectChunk;

// A layer that holds a filter effect instead of pixels: composing it applies the effect to
// what lies below it. Operations that would read its pixels are refused with an exception,
// those that would write them do nothing; each such use is reported once per run.
class AdjustmentLayer : public Layer {
public:
    static constexpr uint64_t kPixelDataCode = 0x0001000100000000ULL;
    static constexpr int16_t kNoEffect = 32767;
    static constexpr int32_t kReportLogClass = 10000;

    using ProcessorFactory = std::function<std::unique_ptr<AdjustmentEffectProcessor>(int16_t effectType)>;
    using Reporter = std::function<void(int32_t logClass, const brelo::String& text)>;

    AdjustmentLayer(LayerManager* manager, const LayerSubChunk& record, const brelo::Vector& size, float scale);
    AdjustmentLayer(LayerManager* manager, int32_t id, const brelo::Vector& size, float scale);
    ~AdjustmentLayer() override;

    // Where processors come from (the effect catalogue installs it at start) and where
    // pixel uses are reported; the first report of a run goes out, later ones are dropped.
    static void setProcessorFactory(ProcessorFactory factory);
    static void setReporter(Reporter reporter);
    static void resetReportedOnce();

    // The effect: the one being edited while the effect tool edits it, else the stored one.
    const EffectChunk* getCurrentEffectChunk() const;
    int16_t getEffectType() const;
    void setEditingEffectChunk(EffectChunk* chunk);
    void resetEditingEffectChunk();
    // The composition's blend: the effect's operator parameter (normal without one).
    LayerOperator getEffectOperator();

    using Layer::addOpacity;
    using Layer::drawTexture;
    using Layer::fillColor;

    bool hasOwnPixels() const override { return false; }
    bool canBeClippingBase() const override { return false; }
    bool containsSpecialEffect() const override;
    void drawTexture(Layer* target, const brelo::Vector vertices[4], const brelo::Vector texCoords[4],
                     std::unique_ptr<brelo::TextureParameterMap> parameters, bool transparentTarget,
                     brelo::ComposeBlendType strokeBlend, ClippingsInComposeType clippings, bool force,
                     float value) override;
    // A copy holds what the effect makes of a transparent image.
    void copyToLayer(Layer* target) override;
    void render(Layer* target);

    // Refused.
    bool getIsAllClear() const override;
    int32_t getSwapOutType() const override;
    std::unique_ptr<brelo::PlainImageInner<true>> readSubPixels(const brelo::Rectangle& area) override;
    void readSubPixelsToBuffer(const brelo::Rectangle& area, uint8_t* data, int64_t length) override;
    std::unique_ptr<brelo::PlainImageInner<true>> createImageToSaveFile(const brelo::PlainImageInner<true>* mask,
                                                                        int32_t fileType, int32_t direction,
                                                                        bool fillTransparentColors) override;
    bool saveImage(brelo::OutputStream& stream, int32_t format, bool readFresh, int32_t direction) override;
    bool saveImageWithRectangle(const brelo::Rectangle& area, brelo::OutputStream& stream, int32_t format,
                                bool readFresh, int32_t direction) override;
    bool saveToClipboard(std::unique_ptr<brelo::ClipboardData> item) override;

    // Ignored.
    void setIsAllClear(bool clear) override;
    void addOpacity(bool stillClear) override;
    void updateIsAllClear() override;
    void setSwapOutType(int32_t type) override;
    void copySwapInfoFrom(Layer* source) override;
    void swapFrameBuffers(Layer* other) override;
    void createBackup(const brelo::Rectangle& area) override;
    void createBackup(bool withShapes) override;
    void createBackupFromFramebuffer(const brelo::Rectangle& area, brelo::Framebuffer* source) override;
    std::unique_ptr<LayerImage> releasePixelsForUndoCache() override;
    void writeSubPixels(const brelo::Rectangle& area, const uint8_t* data) override;
    void invertHorizontal(int32_t mode) override;
    void invertVertical(int32_t mode) override;
    void invertColor() override;
    void restoreFromImageChunk(const ImageChunk& chunk, int32_t imageDirection, bool viaTask) override;
    void clear() override;
    void clearWithRectangle(const brelo::Rectangle& area) override;
    void fillColor(const brelo::Color& color) override;
    void createFramebuffer(bool minimal) override;

    // Reports a use of pixel data; with refuse it then throws.
    void reportPixelDataUse(bool refuse, const char* operationName) const;

private:
    AdjustmentEffectProcessor* getProcessor();

    EffectChunk* editingEffect = nullptr;
    std::unique_ptr<AdjustmentEffectProcessor> processor;
    int16_t processorType = kNoEffect;
};

}  // namespace veskpaint
