#include "brelo/ui/control/LabelTextureGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "brelo/gl/GlState.h"
#include "brelo/ui/control/LineBreakLabelTextureGenerator.h"
#include "brelo/ui/control/NormalLabelTextureGenerator.h"
#include "brelo/ui/control/SmallLabelTextureGenerator.h"
#include "brelo/ui/control/TruncationLabelTextureGenerator.h"
#include "compat/text/CanvasDevice.h"
#include "compat/text/CanvasRenderTarget.h"
#include "compat/text/CanvasTextFormat.h"
#include "compat/text/CanvasTextLayout.h"

namespace brelo {

namespace canvas = Microsoft::Graphics::Canvas;

LabelDrawingContext::LabelDrawingContext() = default;
LabelDrawingContext::~LabelDrawingContext() = default;

LabelTextureGenerator::LabelTextureGenerator(int type) { setLabelType(type); }

LabelTextureGenerator::~LabelTextureGenerator() = default;

std::unique_ptr<LabelTextureGenerator> LabelTextureGenerator::createGenerator(int labelType) {
    switch (labelType) {
        case kLabelTypeSmall:
            return std::make_unique<SmallLabelTextureGenerator>();
        case kLabelTypeLineBreak:
            return std::make_unique<LineBreakLabelTextureGenerator>();
        case kLabelTypeTruncateHead:
        case kLabelTypeTruncateMiddle:
        case kLabelTypeTruncateTail:
            return std::make_unique<TruncationLabelTextureGenerator>(labelType);
        default:
            return std::make_unique<NormalLabelTextureGenerator>();
    }
}

void LabelTextureGenerator::prepareTextFormat(LabelDrawingContext& context) {
    context.textFormat = createTextFormat(getFontName(), scale * getFontSize());
}

void LabelTextureGenerator::beginDrawing(int width, int height, LabelDrawingContext& context) {
    if (width <= 0 || height <= 0) {
        return;
    }
    context.width = width;
    context.height = height;
    context.renderTarget = std::make_unique<canvas::CanvasRenderTarget>(
        canvasDevice, static_cast<float>(width), static_cast<float>(height), kDotsPerInch,
        canvas::kDirectXPixelFormatR8G8B8A8UIntNormalized, canvas::kCanvasAlphaModePremultiplied);
    context.painter = std::make_unique<canvas::CanvasDrawingSession>(*context.renderTarget);
    context.painter->Clear(canvas::CanvasColor{});
}

void LabelTextureGenerator::drawLine(const LabelLine& line, float x, float y, LabelDrawingContext& context) {
    if (!context.painter) {
        return;
    }
    auto& format = line.textFormat ? *line.textFormat : *context.textFormat;
    format.Direction = line.direction;
    if (line.direction == 1) {
        x += line.width;
    }
    context.painter->DrawText(line.text.toUtf16(), x, y, toPlatformColor(getTextColor()), format);
}

std::unique_ptr<PlainImageInner<true>> LabelTextureGenerator::createImage(LabelDrawingContext* context) {
    if (context == nullptr || !context->renderTarget) {
        return nullptr;
    }
    context->painter.reset();
    auto image = std::make_unique<PlainImageInner<true>>(context->width, context->height, PixelDataFormat::RGBA8bit);
    const std::vector<uint8_t> bytes = context->renderTarget->GetPixelBytes();
    std::memcpy(image->getPixelsWithFormat(PixelDataFormat::RGBA8bit), bytes.data(),
                std::min<size_t>(bytes.size(), static_cast<size_t>(image->getByteLength())));
    return image;
}

void LabelTextureGenerator::endDrawing(LabelDrawingContext& context) {
    context.painter.reset();
    context.renderTarget.reset();
    context.textFormat.reset();
}

std::unique_ptr<PlainImageInner<true>> LabelTextureGenerator::create(Vector maxSize, Vector* outTextSize) {
    if (outTextSize == nullptr) {
        return nullptr;
    }
    GlState* state = GlState::getInstance();
    maxTextureSize = state->getMaxTextureSize();
    scale = state->getScreenScale();
    const Vector maxPixels(maxSize.x * scale, maxSize.y * scale);
    textWidth = 0.0f;
    textHeight = 0.0f;
    LabelDrawingContext context;
    struct EndGuard {
        LabelTextureGenerator* generator;
        LabelDrawingContext* context;
        ~EndGuard() { generator->endDrawing(*context); }
    } guard{this, &context};

    prepareTextFormat(context);
    const std::vector<LabelLine> lines = layoutLines(maxPixels, context);
    *outTextSize = Vector(textWidth, textHeight);
    const int width = std::min(static_cast<int>(std::ceil(std::min(textWidth, maxPixels.x))), maxTextureSize);
    const int height = std::min(static_cast<int>(std::ceil(std::min(textHeight, maxPixels.y))), maxTextureSize);
    if (width < 1 || height < 1) {
        return nullptr;
    }
    const auto offset = [](int alignment, float room, float used) {
        if (alignment == 1) {
            return (room - used) * 0.5f;
        }
        return alignment == 2 ? room - used : 0.0f;
    };
    const int horizontal = getHorizontalAlignment();
    const float x0 = offset(horizontal, static_cast<float>(width), textWidth);
    const float y0 = offset(getVerticalAlignment(), static_cast<float>(height), textHeight);
    beginDrawing(width, height, context);
    for (const LabelLine& line : lines) {
        const float y = y0 + line.y;
        if (y + line.height < 0.0f || y > static_cast<float>(height)) {
            continue;
        }
        float x = x0;
        if (horizontal == kHorizontalAlignmentCenter) {
            x += (textWidth - line.width) * 0.5f;
        } else if (horizontal == kHorizontalAlignmentRight) {
            x += textWidth - line.width;
        }
        drawLine(line, x, y, context);
    }
    auto image = createImage(&context);
    endDrawing(context);
    return image;
}

float LabelTextureGenerator::measureWidth(const String& text, Microsoft::Graphics::Canvas::Text::CanvasTextFormat& format) {
    format.Direction = toTextDirection(isRightToLeftText(text) ? 1 : 0);
    const Microsoft::Graphics::Canvas::Text::CanvasTextLayout layout(canvasDevice, text.toUtf16(), format, 0.0f, 0.0f);
    return layout.LayoutBounds().Width;
}

LabelLine LabelTextureGenerator::layoutLine(
    const String& text, float y, LabelDrawingContext& context,
    const std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasTextFormat>& ownFormat) {
    LabelLine line;
    line.text = text;
    line.y = y;
    line.direction = toTextDirection(isRightToLeftText(text) ? 1 : 0);
    line.textFormat = ownFormat;
    auto& format = ownFormat ? *ownFormat : *context.textFormat;
    format.Direction = line.direction;
    const Microsoft::Graphics::Canvas::Text::CanvasTextLayout layout(canvasDevice, text.toUtf16(), format, 0.0f, 0.0f);
    const auto bounds = layout.LayoutBounds();
    line.width = bounds.Width;
    line.height = bounds.Height;
    return line;
}

std::vector<LabelLine> LabelTextureGenerator::layoutParagraphs(const std::vector<String>& paragraphs,
                                                               LabelDrawingContext& context) {
    std::vector<LabelLine> lines;
    float sum = 0.0f;
    float widest = 0.0f;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) {
            // Unscaled on purpose: the spacing is taken as pixels here.
            sum += getLineSpacing();
        }
        LabelLine line = layoutLine(paragraphs[i], sum, context, nullptr);
        sum += line.height;
        widest = std::max(widest, line.width);
        lines.push_back(std::move(line));
    }
    textWidth = widest;
    textHeight = sum;
    return lines;
}

}  // namespace brelo
