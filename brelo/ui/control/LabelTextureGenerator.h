#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/ui/control/TextControlBase.h"

namespace Microsoft::Graphics::Canvas {
class CanvasDrawingSession;
class CanvasRenderTarget;
}  // namespace Microsoft::Graphics::Canvas

namespace brelo {

// One laid-out line of a label texture, positions in pixels.
struct LabelLine {
    String text;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int direction = 0;
    // The line's own format; none uses the shared format of the drawing context.
    std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasTextFormat> textFormat;
};

// The platform resources of one texture creation, released by endDrawing.
struct LabelDrawingContext {
    LabelDrawingContext();
    ~LabelDrawingContext();

    int width = 0;
    int height = 0;
    std::unique_ptr<Microsoft::Graphics::Canvas::CanvasRenderTarget> renderTarget;
    std::unique_ptr<Microsoft::Graphics::Canvas::CanvasDrawingSession> painter;
    std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasTextFormat> textFormat;
};

// Turns the text and style a label copies into it into an RGBA image: lines are formed by
// the kind, placed by the alignments and drawn by the platform text renderer. One
// generator serves one regeneration.
class LabelTextureGenerator : public TextControlBase {
public:
    static constexpr float kDotsPerInch = 96.0f;

    explicit LabelTextureGenerator(int type);
    ~LabelTextureGenerator() override;

    static std::unique_ptr<LabelTextureGenerator> createGenerator(int labelType);

    virtual std::vector<LabelLine> layoutLines(const Vector& maxPixels, LabelDrawingContext& context) = 0;
    virtual void prepareTextFormat(LabelDrawingContext& context);
    virtual void beginDrawing(int width, int height, LabelDrawingContext& context);
    virtual void drawLine(const LabelLine& line, float x, float y, LabelDrawingContext& context);
    virtual std::unique_ptr<PlainImageInner<true>> createImage(LabelDrawingContext* context);
    virtual void endDrawing(LabelDrawingContext& context);
    virtual int getGeneratorType() const { return getLabelType(); }
    virtual std::unique_ptr<PlainImageInner<true>> create(Vector maxSize, Vector* outTextSize);

    void setCanvasDevice(std::shared_ptr<Microsoft::Graphics::Canvas::CanvasDevice> device) {
        canvasDevice = std::move(device);
    }
    float getTextWidth() const { return textWidth; }
    float getTextHeight() const { return textHeight; }

protected:
    // One line at the context's format in its paragraph's direction; the width and height of
    // its layout bounds are stored in the line.
    LabelLine layoutLine(const String& text, float y, LabelDrawingContext& context,
                         const std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasTextFormat>& ownFormat);
    // The layout width of text with a format, in pixels.
    float measureWidth(const String& text, Microsoft::Graphics::Canvas::Text::CanvasTextFormat& format);
    // Lines of paragraphs at the context's format, spaced by the unscaled line spacing.
    std::vector<LabelLine> layoutParagraphs(const std::vector<String>& paragraphs, LabelDrawingContext& context);

    std::shared_ptr<Microsoft::Graphics::Canvas::CanvasDevice> canvasDevice;
    int maxTextureSize = 0;
    float scale = 0.0f;
    float textWidth = 0.0f;
    float textHeight = 0.0f;
};

}  // namespace brelo
