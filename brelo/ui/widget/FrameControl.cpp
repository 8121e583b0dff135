#include "brelo/ui/widget/FrameControl.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/shader/MaskLineShader.h"
#include "brelo/sprite/SpriteDrawing.h"

namespace brelo {

namespace {

constexpr int32_t kModeLines = 1;
constexpr int32_t kVertexCorrectionLines = 2;

struct FrameRegion {
    Rectangle rect;
    int quarterTurns;
};

}  // namespace

FrameControl::FrameControl() : Control() {
    // Lines outside the control are cut off.
    setIsClippingChildren(true);
    const float x = getX();
    const float y = getY();
    const float w = getWidth();
    const float h = getHeight();
    corners = {Vector(x, y), Vector(x + w, y), Vector(x + w, y + h), Vector(x, y + h)};
}

FrameControl::~FrameControl() = default;

void FrameControl::setSpriteId(int32_t value) {
    spriteId = value;
    const Vector size = SpriteManager::getSpriteSizeOf(value);
    borderTop = borderBottom = size.y;
    borderLeft = borderRight = size.x;
}

bool FrameControl::collectPieces(std::vector<Vector>* positions, std::vector<Vector>* texCoords) const {
    positions->clear();
    texCoords->clear();
    const SpriteInfo* info = SpriteManager::getInstance()->getSpriteInfo(spriteId);
    if (info == nullptr || info->texture == nullptr) {
        return false;
    }
    const float tw = static_cast<float>(info->texture->getWidth());
    const float th = static_cast<float>(info->texture->getHeight());
    if (!(tw > 0.0f) || !(th > 0.0f)) {
        return false;
    }
    const float w = getWidth();
    const float h = getHeight();
    const float t = borderTop;
    const float r = borderRight;
    const float b = borderBottom;
    const float l = borderLeft;
    // Rectangle's constructor turns a negative extent around.
    const FrameRegion regions[] = {
        {Rectangle(0.0f, 0.0f, l, t), 0},         {Rectangle(l, 0.0f, w - r - l, t), 0},
        {Rectangle(w - r, 0.0f, r, t), 1},        {Rectangle(0.0f, t, w, h - t - b), 0},
        {Rectangle(0.0f, h - b, l, b), 3},        {Rectangle(l, h - b, w - r - l, b), 0},
        {Rectangle(w - r, h - b, r, b), 2},
    };
    for (int i = 0; i < 4; ++i) {
        const Vector a = corners[static_cast<size_t>(i)];
        const Vector e = corners[static_cast<size_t>((i + 1) % 4)];
        // A side of no length is a point, not a line.
        if (a.x == e.x && a.y == e.y) {
            continue;
        }
        for (const FrameRegion& region : regions) {
            const Rectangle& rect = region.rect;
            // A region without area has no texture coordinates to give.
            if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) {
                continue;
            }
            float t0 = 0.0f;
            float t1 = 0.0f;
            if (rect.clipSegment(a, e, &t0, &t1) != 2 || t0 == t1) {
                continue;
            }
            for (const float param : {t0, t1}) {
                Vector p(a.x + (e.x - a.x) * param, a.y + (e.y - a.y) * param);
                p.x = std::clamp(p.x, rect.x, rect.x + rect.width);
                p.y = std::clamp(p.y, rect.y, rect.y + rect.height);
                float u = (p.x - rect.x) / rect.width;
                float v = (p.y - rect.y) / rect.height;
                for (int turn = 0; turn < region.quarterTurns; ++turn) {
                    const float turned = 1.0f - u;
                    u = v;
                    v = turned;
                }
                positions->push_back(p);
                texCoords->emplace_back(u * (info->width * info->scale / tw) + info->x * info->scale / tw,
                                        v * (info->height * info->scale / th) + info->y * info->scale / th);
            }
        }
    }
    return true;
}

void FrameControl::drawContent() {
    std::vector<Vector> positions;
    std::vector<Vector> texCoords;
    if (!collectPieces(&positions, &texCoords) || positions.empty() || !GlState::hasInstance()) {
        return;
    }
    const SpriteInfo* info = SpriteManager::getInstance()->getSpriteInfo(spriteId);
    GlState* gl = GlState::getInstance();
    auto* shader = dynamic_cast<MaskLineShader*>(gl->getShaderManager()->getShader(ShaderId(MaskLineShader::kKind)));
    if (shader == nullptr) {
        return;
    }
    const int32_t savedCorrection = gl->getVertexCorrectionMode();
    gl->setLineWidth(1.0f);
    gl->setVertexCorrectionMode(kVertexCorrectionLines);
    {
        TextureParameterScope parameters(info->texture,
                                         getSpriteParameterMap(info->texture, info->magFilter, info->minFilter));
        shader->drawArrays(kModeLines, positions.data(), info->texture, texCoords.data(),
                           static_cast<int32_t>(positions.size()), getAlpha());
    }
    gl->setVertexCorrectionMode(savedCorrection);
}

}  // namespace brelo
