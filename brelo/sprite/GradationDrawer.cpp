#include "brelo/sprite/GradationDrawer.h"

#include <algorithm>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/CorrectVertexScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/LineWidthScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/sprite/SpriteDrawing.h"
#include "brelo/sprite/TileTexture.h"

namespace brelo {

namespace {

constexpr float kGradationTexelScale = 255.0f;
constexpr int32_t kBackdropBlendType = 1;
// The preset itself, whatever the interface's blend scope holds: it keeps the target's alpha, also
// inside an off-screen cache, whose configuration would add the bar's alpha to it.
constexpr int32_t kGradientBlendType = 1;
constexpr int32_t kBackdropNearest = 0;
constexpr int32_t kBorderCorrectionMode = 1;
constexpr Color kBackdropColors[4] = {
    {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};

void putTexel(uint8_t* pixels, int32_t index, const Color& color) {
    uint8_t* texel = pixels + static_cast<size_t>(index) * 4;
    texel[0] = color.r;
    texel[1] = color.g;
    texel[2] = color.b;
    texel[3] = color.a;
}

}  // namespace

GradationDrawer::GradationDrawer() : data(std::make_unique<GradationData>()) {}

GradationDrawer::~GradationDrawer() = default;

void GradationDrawer::releaseTexture() { texture.reset(); }

int32_t GradationDrawer::addNode(const GradationNode& node) {
    data->nodes.push_back(node);
    releaseTexture();
    return static_cast<int32_t>(data->nodes.size()) - 1;
}

void GradationDrawer::removeNode(int32_t index) {
    data->nodes.erase(data->nodes.begin() + index);
    releaseTexture();
}

void GradationDrawer::setNode(int32_t index, const GradationNode& node) {
    data->nodes[index] = node;
    releaseTexture();
}

void GradationDrawer::setNodeColor(int32_t index, const Color& color) {
    data->nodes.at(index).color = color;
    releaseTexture();
}

void GradationDrawer::setNodePosition(int32_t index, float position) {
    data->nodes.at(index).position = position;
    releaseTexture();
}

void GradationDrawer::setNodeFlag(int32_t index, uint32_t flag) {
    GradationNode& node = data->nodes.at(index);
    if (node.flag != flag) {
        node.flag = flag;
        releaseTexture();
    }
}

void GradationDrawer::setNodeId(int32_t index, int32_t id) { data->nodes.at(index).id = id; }

GradationNode* GradationDrawer::getNode(int32_t index) { return &data->nodes.at(index); }

int32_t GradationDrawer::getNodeCount() const { return static_cast<int32_t>(data->nodes.size()); }

uint32_t GradationDrawer::getNodeFlag(int32_t index) const { return data->nodes.at(index).flag; }

int32_t GradationDrawer::getNodeIndexById(int32_t id) const { return data->getNodeIndexById(id); }

GradationNode* GradationDrawer::findNodeById(int32_t id) { return data->findNodeById(id); }

int32_t GradationDrawer::getFunctionType() const { return static_cast<uint16_t>(data->functionType); }

void GradationDrawer::setFunctionType(int16_t type) {
    if (data->functionType == type) {
        return;
    }
    data->functionType = type;
    releaseTexture();
}

void GradationDrawer::setGradationData(GradationData source) {
    data->nodes = std::move(source.nodes);
    data->functionType = source.functionType;
    releaseTexture();
}

void GradationDrawer::copyGradationFrom(const GradationDrawer& other) {
    data->nodes = other.data->nodes;
    data->functionType = other.data->functionType;
    releaseTexture();
}

void GradationDrawer::reverseNodes() {
    data->reverse();
    releaseTexture();
}

void GradationDrawer::clearNodeMarks() {
    if (data->clearNodeMarks()) {
        releaseTexture();
    }
}

const GradationData& GradationDrawer::sortedData(GradationData* scratch) const {
    if (data->isSorted()) {
        return *data;
    }
    *scratch = *data;
    scratch->sortNodes();
    return *scratch;
}

Color GradationDrawer::getColorAt(float position) const {
    GradationData scratch;
    const GradationData& gradient = sortedData(&scratch);
    const std::vector<GradationNode>& nodes = gradient.nodes;
    if (nodes.empty()) {
        return Color();
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].position >= position) {
            if (i == 0) {
                return nodes[i].color;
            }
            return gradient.interpolateColor(static_cast<int32_t>(position * kGradationTexelScale), nodes[i - 1],
                                             nodes[i]);
        }
    }
    return nodes.back().color;
}

Texture* GradationDrawer::getTexture() {
    if (!texture) {
        texture = GlState::getInstance()->getTextureManager()->createCustomTexture(Vector(kTextureWidth, 1.0f), this,
                                                                                   false);
    }
    return texture.get();
}

std::unique_ptr<PlainImageInner<true>> GradationDrawer::createTextureImage(Texture*) {
    auto image = std::make_unique<PlainImageInner<true>>(kTextureWidth, 1, PixelDataFormat::RGBA8bit);
    fillTextureImage(image.get());
    return image;
}

void GradationDrawer::fillTextureImage(PlainImageInner<true>* image) const {
    if (image->format != PixelDataFormat::RGBA8bit) {
        throw Exception(kFormatErrorCode, U"The pixel data format does not match the expected format.");
    }
    GradationData scratch;
    const GradationData& gradient = sortedData(&scratch);
    const std::vector<GradationNode>& nodes = gradient.nodes;
    uint8_t* pixels = image->pixels;
    const int32_t last = std::min(kTextureWidth, image->width);
    // Positions outside 0..1 are outside the model; clamping keeps every write inside.
    auto texelOf = [last](float position) {
        return std::clamp(static_cast<int32_t>(position * kGradationTexelScale), 0, last);
    };
    int32_t next = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i == 0) {
            const int32_t start = texelOf(nodes[0].position);
            for (; next < start; ++next) {
                putTexel(pixels, next, nodes[0].color);
            }
        }
        if (i + 1 < nodes.size()) {
            const int32_t end = texelOf(nodes[i + 1].position);
            for (; next < end; ++next) {
                putTexel(pixels, next, gradient.interpolateColor(next, nodes[i], nodes[i + 1]));
            }
        } else if (static_cast<int32_t>(nodes[i].position * kGradationTexelScale) < kTextureWidth) {
            for (; next < last; ++next) {
                putTexel(pixels, next, nodes[i].color);
            }
        }
    }
}

void GradationDrawer::draw(float alpha) {
    Texture* gradient = getTexture();
    GlState* gl = GlState::getInstance();
    if (!backdrop) {
        backdrop = std::make_unique<TileTexture>(gl->getTextureManager()->getTexture(kBackdropTextureIndex));
        backdrop->minFilter = kBackdropNearest;
        backdrop->magFilter = kBackdropNearest;
    }
    const float w = area.width;
    const float h = area.height;
    MatrixStackScope matrixScope;
    gl->getMatrixStack()->translate(area.x, area.y);

    backdrop->setSize(w, h, false);
    backdrop->setAlpha(alpha);
    backdrop->setVertexColors(kBackdropColors);
    backdrop->blendType = kBackdropBlendType;
    backdrop->drawWithCache();

    {
        BlendScope blend(BlendConfiguration::createForType(kGradientBlendType));
        TextureScope textureScope(gradient, 0, Texture::Sample);
        TextureParameterScope parameterScope(gradient, TextureParameterMap::createLinearClamp());
        const Vector positions[4] = {{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}};
        const Vector coords[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
        gl->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, positions, coords, 4,
                                          multiplyAlpha(Color(255, 255, 255, 255), alpha));
    }

    LineWidthScope lineWidth(1.0f, false);
    CorrectVertexScope correction(kBorderCorrectionMode);
    const Vector outline[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    gl->drawVerticesWithColor(GlState::kModeLineLoop, outline, 4, multiplyAlpha(borderColor, alpha));
}

}  // namespace brelo
