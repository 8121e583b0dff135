#include "brelo/gl/MeshDrawer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BoxTexture.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/LayerComposeShader.h"
#include "brelo/gl/MeshResamplingShader.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/image/Color.h"

namespace brelo {

namespace {

std::atomic<MeshDrawer::ResamplingMarginFunction> resamplingMarginFunction{nullptr};

float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

MeshDrawer::~MeshDrawer() = default;

void MeshDrawer::setResamplingMarginFunction(ResamplingMarginFunction function) {
    resamplingMarginFunction.store(function);
}

int32_t MeshDrawer::getVertexIndex(int32_t x, int32_t y) const {
    return (x + margin) * (getVertexCountY() + 2 * margin) + (y + margin);
}

bool MeshDrawer::isInsideGrid(int32_t x, int32_t y) const {
    return x >= -margin && x < getVertexCountX() + margin && y >= -margin && y < getVertexCountY() + margin;
}

float MeshDrawer::getParameterX(int32_t x) const {
    return static_cast<float>(x) / static_cast<float>(getVertexCountX() - 1);
}

float MeshDrawer::getParameterY(int32_t y) const {
    return static_cast<float>(y) / static_cast<float>(getVertexCountY() - 1);
}

void MeshDrawer::setTextureCorners(const Vector corners[4]) { textureCorners.assign(corners, corners + 4); }

void MeshDrawer::setCornerPositions(const Vector corners[4]) { controlPoints.assign(corners, corners + 4); }

void MeshDrawer::extendMarginVertex(int32_t implement, float texelSize, const Vector& edgeTexCoord,
                                    const Vector& edgePosition, Vector& texCoord, Vector& position) const {
    const float c = (texCoord - edgeTexCoord).getLength();
    if (!(c > 0.0f)) {
        return;
    }
    float extra = 0.0f;
    const ResamplingMarginFunction function = resamplingMarginFunction.load();
    if (margin > 0 && function != nullptr) {
        const float g = (position - edgePosition).getLength();
        // A target step of no length has no density; the filter is then asked at density 0.
        const float density = finiteOrZero(c / texelSize / g);
        extra = finiteOrZero(function(implement, Vector(density, density)));
    }
    const float d = texelSize * extra / c;
    position = edgePosition + (position - edgePosition) * d;
    texCoord = edgeTexCoord + (texCoord - edgeTexCoord) * d;
}

bool MeshDrawer::hasStrip() const {
    if (vertices.empty() || indices.empty()) {
        return false;
    }
    const auto [lowest, highest] = std::minmax_element(indices.begin(), indices.end());
    return *lowest >= 0 && static_cast<size_t>(*highest) < vertices.size();
}

void MeshDrawer::collectStripPositions(std::vector<Vector>& out) const {
    if (!hasStrip()) {
        return;
    }
    out.reserve(out.size() + indices.size());
    for (const int32_t index : indices) {
        out.push_back(vertices[static_cast<size_t>(index)].position);
    }
}

uint64_t MeshDrawer::calculateStripArea(const Vector* points, int32_t count, uint64_t areaLimit,
                                        std::vector<MeshStripChunk>* chunks) {
    if (count < 3) {
        return 0;
    }
    double total = 0.0;
    double running = 0.0;
    int32_t start = 0;
    for (int32_t i = 0; i + 2 < count; ++i) {
        const Vector& p0 = points[i];
        const Vector& p1 = points[i + 1];
        const Vector& p2 = points[i + 2];
        const double a = (p1 - p0).getLength();
        const double b = (p2 - p1).getLength();
        const double c = (p0 - p2).getLength();
        const double product = (b - a + c) * (c + b + a) * (a - b + c) * (b + a - c);
        if (!(product > 0.0)) {
            continue;
        }
        const double area = 0.25 * std::sqrt(product);
        total += area;
        if (chunks == nullptr) {
            continue;
        }
        if (running + area > static_cast<double>(areaLimit)) {
            chunks->push_back({start, i + 2, running});
            start = i;
            running = area;
        } else {
            running += area;
        }
    }
    if (chunks != nullptr) {
        chunks->push_back({start, count, running});
    }
    return static_cast<uint64_t>(std::ceil(total));
}

void MeshDrawer::calculateTextureAnisotropy(const Vector& textureSize, std::vector<Vector4>& out) const {
    const int32_t first = -margin;
    const int32_t lastX = getVertexCountX() + margin - 1;
    const int32_t lastY = getVertexCountY() + margin - 1;
    const auto& grid = vertices;
    auto at = [&](int32_t x, int32_t y) -> const MeshVertex& {
        return grid[static_cast<size_t>(getVertexIndex(x, y))];
    };
    // Texels per target unit along the edge from (x, y) to (x + 1, y), and from (x, y) to
    // (x, y + 1); an edge outside the grid or of no length counts as 0.
    auto dx = [&](int32_t x, int32_t y) {
        if (x < first || x + 1 > lastX) {
            return 0.0f;
        }
        const MeshVertex& a = at(x, y);
        const MeshVertex& b = at(x + 1, y);
        return finiteOrZero((b.texCoord.x - a.texCoord.x) * textureSize.x / (b.position - a.position).getLength());
    };
    auto dy = [&](int32_t x, int32_t y) {
        if (y < first || y + 1 > lastY) {
            return 0.0f;
        }
        const MeshVertex& a = at(x, y);
        const MeshVertex& b = at(x, y + 1);
        return finiteOrZero((b.texCoord.y - a.texCoord.y) * textureSize.y / (b.position - a.position).getLength());
    };
    out.reserve(out.size() + vertices.size());
    for (int32_t x = first; x <= lastX; ++x) {
        for (int32_t y = first; y <= lastY; ++y) {
            const int32_t x0 = std::max(x - 1, first);
            const int32_t x1 = std::min(x + 1, lastX);
            const int32_t y0 = std::max(y - 1, first);
            const int32_t y1 = std::min(y + 1, lastY);
            out.emplace_back((dx(x0, y0) + dx(x1 - 1, y0) + dx(x0, y) + dx(x1 - 1, y)) / 4.0f,
                             (dx(x0, y) + dx(x1 - 1, y) + dx(x0, y1) + dx(x1 - 1, y1)) / 4.0f,
                             (dy(x0, y0) + dy(x0, y1 - 1) + dy(x, y0) + dy(x, y1 - 1)) / 4.0f,
                             (dy(x, y0) + dy(x, y1 - 1) + dy(x1, y0) + dy(x1, y1 - 1)) / 4.0f);
        }
    }
}

void MeshDrawer::expandStrip(std::vector<Vector>& texCoords, std::vector<Vector>& positions) const {
    texCoords.reserve(indices.size());
    positions.reserve(indices.size());
    for (const int32_t index : indices) {
        const MeshVertex& vertex = vertices[static_cast<size_t>(index)];
        texCoords.push_back(vertex.texCoord);
        positions.push_back(vertex.position);
    }
}

void MeshDrawer::drawWithColor(const Color& color) {
    if (!hasStrip()) {
        return;
    }
    std::vector<Vector> texCoords;
    std::vector<Vector> positions;
    expandStrip(texCoords, positions);
    const std::vector<Color> colors(positions.size(), color);
    GlState::getInstance()->drawTexturedVerticesWithColors(GlState::kModeTriangleStrip, positions.data(),
                                                           colors.data(), texCoords.data(),
                                                           static_cast<int32_t>(positions.size()));
}

void MeshDrawer::drawComposed(const Color& color, Texture* texture) {
    if (!hasStrip() || texture == nullptr) {
        return;
    }
    const ShaderId key = ShaderId::fromValue(kComposeMeshKey);
    auto* shader = dynamic_cast<LayerComposeShader*>(GlState::getInstance()->getComposeShader(key));
    if (shader == nullptr) {
        ShaderManager::throwWrongShaderClass(key);
    }
    std::vector<Vector> texCoords;
    std::vector<Vector> positions;
    expandStrip(texCoords, positions);
    BoxTexture box;
    box.rawTexture = texture;
    shader->drawArrays(GlState::kModeTriangleStrip, positions.data(), box, texCoords.data(),
                       static_cast<int32_t>(positions.size()), color, Color(0, 0, 0, 255), nullptr, nullptr, nullptr,
                       nullptr, Color(255, 255, 255, 255), nullptr, nullptr, nullptr, nullptr, 1.0f);
}

void MeshDrawer::drawResampled(const Vector* positions, int32_t start, int32_t end, bool repeat, int32_t implement,
                               Texture* texture, const Vector& windowMin, const Vector& windowMax, bool markEmpty,
                               bool halfAlpha) {
    if (!hasStrip() || texture == nullptr || positions == nullptr || start < 0 || end <= start ||
        end > static_cast<int32_t>(indices.size())) {
        return;
    }
    std::vector<Vector> texCoords;
    texCoords.reserve(indices.size());
    for (const int32_t index : indices) {
        texCoords.push_back(vertices[static_cast<size_t>(index)].texCoord);
    }
    std::vector<Vector4> anisotropy;
    if (implement != 0) {
        std::vector<Vector4> perVertex;
        calculateTextureAnisotropy(texture->getTextureSize(), perVertex);
        anisotropy.reserve(indices.size());
        for (const int32_t index : indices) {
            anisotropy.push_back(perVertex[static_cast<size_t>(index)]);
        }
    }
    GlState* state = GlState::getInstance();
    const bool fetch = (state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
    uint64_t key = kResamplingPlainKey |
                   (static_cast<uint64_t>(static_cast<uint32_t>(implement) & ~kResamplingImplementBit9)
                    << kResamplingImplementShift);
    key |= fetch ? kResamplingFramebufferFetch : kResamplingPremultiplied;
    key |= repeat ? kResamplingRepeat : 0;
    key |= implement != 0 ? kResamplingAnisotropy : 0;
    key |= kResamplingClipOutside;
    key |= markEmpty ? kResamplingDebugMarkEmpty : 0;
    key |= halfAlpha ? kResamplingDebugHalfAlpha : 0;
    key |= texture->isImageSizeDifferent() ? kResamplingBoxTexture : 0;
    auto* shader = state->getShaderManager()->getShaderAs<MeshResamplingShader>(ShaderId::fromValue(key));
    const int32_t destination = fetch ? BlendConfiguration::kFactorZero : BlendConfiguration::kFactorOneMinusSrcAlpha;
    const BlendConfiguration blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne, destination);
    shader->drawMeshArrays(blend, GlState::kModeTriangleStrip, positions + start, texCoords.data() + start,
                           anisotropy.empty() ? nullptr : anisotropy.data() + start, texture, windowMin, windowMax,
                           end - start, Color(255, 255, 255, 255));
}

}  // namespace brelo
