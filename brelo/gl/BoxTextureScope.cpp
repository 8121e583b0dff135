#include "brelo/gl/BoxTextureScope.h"

#include <cmath>

#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Shader.h"

namespace brelo {

namespace {

constexpr int32_t kQuadVertexCount = 4;

// The rectangle with its origin moved to the bottom left of a full area of height H.
Rectangle flippedAgainst(const Rectangle& r, float fullHeight) {
    Rectangle flipped(r);
    flipped.y = fullHeight - (r.y + r.height);
    return flipped;
}

bool isStripRectangle(const Vector* v) {
    return v[0].x == v[2].x && v[1].x == v[3].x && v[0].y == v[1].y && v[2].y == v[3].y;
}

bool isWhole(float value) { return std::isfinite(value) && std::floor(value) == value; }

bool isEmptyArea(const Rectangle& r) {
    return r.state != Rectangle::kStateNormal || r.width <= 0.0f || r.height <= 0.0f;
}

}  // namespace

BoxTextureScope::BoxTextureScope(const Vector** place, int32_t count, std::vector<BoxTextureInfo> list,
                                 Shader* shaderValue, bool addTargetCoordinates, UniformVariableMap* uniforms)
    : positionsPlace(place),
      savedPositions(place != nullptr ? *place : nullptr),
      positions(place != nullptr ? *place : nullptr),
      vertexCount(count),
      infos(std::move(list)),
      shader(shaderValue) {
    initialize(addTargetCoordinates, uniforms);
}

BoxTextureScope::BoxTextureScope(const Vector* positionArray, int32_t count, std::vector<BoxTextureInfo> list,
                                 Shader* shaderValue, UniformVariableMap* uniforms)
    : positions(positionArray), vertexCount(count), infos(std::move(list)), shader(shaderValue) {
    initialize(false, uniforms);
}

BoxTextureScope::BoxTextureScope(std::vector<BoxTextureInfo> list, Shader* shaderValue, UniformVariableMap* uniforms)
    : infos(std::move(list)), shader(shaderValue) {
    initialize(false, uniforms);
}

BoxTextureScope::~BoxTextureScope() {
    if (positionsPlace != nullptr) {
        *positionsPlace = savedPositions;
    }
    infos.clear();
    generatedCoordinates.clear();
}

void BoxTextureScope::initialize(bool addTargetCoordinates, UniformVariableMap* uniforms) {
    target = GlState::getInstance()->getCurrentFramebuffer();
    targetBoxed = target != nullptr && target->isImageSizeDifferent();
    if (addTargetCoordinates && vertexCount == kQuadVertexCount && target != nullptr && positions != nullptr) {
        const Vector size = target->getSize();
        for (int32_t i = 0; i < kQuadVertexCount; ++i) {
            targetCoordinates[i] = Vector(positions[i].x / size.x, 1.0f - positions[i].y / size.y);
        }
        targetCoordinatesPointer = targetCoordinates;
        infos.emplace_back(BoxTextureInfoNoUniform(target, &targetCoordinatesPointer));
    }
    // Positions that may not be replaced cannot shrink to the box.
    isBoxMode = positionsPlace != nullptr && computeBoxMode();
    prepare(uniforms);
}

bool BoxTextureScope::isNothingToDraw() const { return isBoxMode && isEmptyArea(box); }

BoxTextureScope::PositionFrame BoxTextureScope::getPositionFrame() const {
    if (targetBoxed) {
        return {Vector(0.0f, 0.0f), target->getTextureSize()};
    }
    if (positions == nullptr || vertexCount < 3) {
        return {Vector(0.0f, 0.0f), Vector(1.0f, 1.0f)};
    }
    return {positions[0], Vector(positions[1].x - positions[0].x, positions[2].y - positions[0].y)};
}

Vector BoxTextureScope::mapPositionToCoordinate(const BoxTextureInfo& info, const Vector& p,
                                                const PositionFrame& frame) const {
    const Vector* c = *info.getCoordinatesPlace();
    return {c[0].x + (p.x - frame.origin.x) * (c[1].x - c[0].x) / frame.extent.x,
            c[0].y + (p.y - frame.origin.y) * (c[2].y - c[0].y) / frame.extent.y};
}

bool BoxTextureScope::computeBoxMode() {
    if (vertexCount != kQuadVertexCount || positions == nullptr || !isStripRectangle(positions)) {
        return false;
    }
    Rectangle bounds;
    for (int32_t i = 0; i < kQuadVertexCount; ++i) {
        bounds.unionWithPoint(positions[i]);
    }
    if (isEmptyArea(bounds) || !isWhole(bounds.x) || !isWhole(bounds.y) || !isWhole(bounds.width) ||
        !isWhole(bounds.height)) {
        return false;
    }
    if (targetBoxed) {
        const Rectangle image = target->getImageRectangle();
        bounds.x += image.x;
        bounds.y += image.y;
    }
    const PositionFrame frame = getPositionFrame();
    bool anyTexture = false;
    Rectangle united;
    for (const BoxTextureInfo& info : infos) {
        if (!info.holdsTexture()) {
            continue;
        }
        if (!info.hasCoordinates() || !info.isImageSizeDifferent() || !isStripRectangle(*info.getCoordinatesPlace())) {
            return false;
        }
        anyTexture = true;
        const Vector* c = *info.getCoordinatesPlace();
        const Vector size = info.getTextureSize();
        const Rectangle image = info.getImageRectangle();
        const Vector extent(c[1].x - c[0].x, c[2].y - c[0].y);
        Rectangle covered;
        for (int corner = 0; corner < 4; ++corner) {
            const Vector pixel = image.getCornerPoint(corner);
            const Vector coordinate(pixel.x / size.x, 1.0f - pixel.y / size.y);
            covered.unionWithPoint(Vector(frame.origin.x + (coordinate.x - c[0].x) * frame.extent.x / extent.x,
                                          frame.origin.y + (coordinate.y - c[0].y) * frame.extent.y / extent.y));
        }
        covered.roundOut();
        covered.intersectWith(bounds);
        united.unionWith(covered);
    }
    box = united;
    return anyTexture;
}

void BoxTextureScope::prepare(UniformVariableMap* uniforms) {
    if (isBoxMode) {
        applyBoxMode(uniforms);
        return;
    }
    for (BoxTextureInfo& info : infos) {
        const bool holdsTexture = info.holdsTexture();
        if (info.getUniformIndex() < 0) {
            if (!targetBoxed && (!holdsTexture || !info.isCoordinateRemapNeeded())) {
                continue;
            }
            if (holdsTexture && info.hasCoordinates() && (info.isImageSizeDifferent() || targetBoxed)) {
                remapCoordinates(info);
            }
        } else {
            setBoxUniforms(info, uniforms);
            if (holdsTexture && info.hasCoordinates()) {
                if (targetBoxed || info.isImageSizeDifferent()) {
                    remapCoordinates(info);
                }
            } else if (!holdsTexture && info.hasCoordinates() && positions != nullptr) {
                const PositionFrame frame = getPositionFrame();
                std::vector<Vector> mapped(static_cast<size_t>(vertexCount));
                for (int32_t i = 0; i < vertexCount; ++i) {
                    mapped[i] = mapPositionToCoordinate(info, positions[i], frame);
                }
                *info.getCoordinatesPlace() = storeCoordinates(std::move(mapped));
            }
        }
        if (holdsTexture) {
            info.setIsCoordinateRemapNeeded(false);
        }
    }
}

const Vector* BoxTextureScope::storeCoordinates(std::vector<Vector> coordinates) {
    generatedCoordinates.push_back(std::make_unique<std::vector<Vector>>(std::move(coordinates)));
    return generatedCoordinates.back()->data();
}

void BoxTextureScope::remapCoordinates(BoxTextureInfo& info) {
    Matrix m;
    if (targetBoxed) {
        const Vector size = target->getTextureSize();
        const Rectangle stored = flippedAgainst(target->getImageRectangle(), size.y);
        m.scale(stored.width / size.x, stored.height / size.y);
        m.translate(stored.x / size.x, stored.y / size.y);
    }
    applyStoredAreaTransform(info.getTextureSize(), info.getImageRectangle(), m);
    const Vector* source = *info.getCoordinatesPlace();
    std::vector<Vector> mapped(static_cast<size_t>(vertexCount));
    for (int32_t i = 0; i < vertexCount; ++i) {
        mapped[i] = m.transformPoint(source[i]);
    }
    *info.getCoordinatesPlace() = storeCoordinates(std::move(mapped));
}

void BoxTextureScope::applyBoxMode(UniformVariableMap* uniforms) {
    if (isEmptyArea(box)) {
        return;
    }
    const Rectangle targetImage = targetBoxed ? target->getImageRectangle() : Rectangle();
    for (int corner = 0; corner < 4; ++corner) {
        boxPositions[corner] = box.getCornerPoint(corner);
        if (targetBoxed) {
            boxPositions[corner].x -= targetImage.x;
            boxPositions[corner].y -= targetImage.y;
        }
    }
    *positionsPlace = boxPositions;
    const PositionFrame frame = getPositionFrame();
    for (BoxTextureInfo& info : infos) {
        if (info.getUniformIndex() >= 0) {
            setBoxUniforms(info, uniforms);
        }
        if (!info.holdsTexture() || !info.isCoordinateRemapNeeded()) {
            continue;
        }
        info.setIsCoordinateRemapNeeded(false);
        if (!info.hasCoordinates()) {
            continue;
        }
        Matrix toStored;
        applyStoredAreaTransform(info.getTextureSize(), info.getImageRectangle(), toStored);
        std::vector<Vector> mapped(kQuadVertexCount);
        for (int corner = 0; corner < kQuadVertexCount; ++corner) {
            mapped[corner] = toStored.transformPoint(mapPositionToCoordinate(info, box.getCornerPoint(corner), frame));
        }
        *info.getCoordinatesPlace() = storeCoordinates(std::move(mapped));
    }
}

void BoxTextureScope::setBoxUniforms(BoxTextureInfo& info, UniformVariableMap* uniforms) {
    if (!info.holdsTexture() || uniforms == nullptr || info.getUniformIndex() < 0 || shader == nullptr) {
        return;
    }
    const Vector size = info.getTextureSize();
    const Rectangle r = flippedAgainst(
        info.isImageSizeDifferent() ? info.getImageRectangle() : Rectangle(0.0f, 0.0f, size.x, size.y), size.y);
    Vector position(r.x, r.y);
    if (!info.hasCoordinates() && targetBoxed && target != info.getTexture()) {
        const Rectangle targetStored = flippedAgainst(target->getImageRectangle(), size.y);
        position.x -= targetStored.x;
        position.y -= targetStored.y;
    }
    shader->setUniformVector(info.getUniformIndex(), position, *uniforms);
    shader->setUniformVector(info.getUniformIndex() + 1, Vector(r.width, r.height), *uniforms);
}

void BoxTextureScope::applyStoredAreaTransform(const Vector& fullSize, Rectangle imageRectangle, Matrix& m) {
    const Rectangle stored = flippedAgainst(imageRectangle, fullSize.y);
    m.translate(-stored.x / fullSize.x, -stored.y / fullSize.y);
    m.scale(fullSize.x / stored.width, fullSize.y / stored.height);
}

void BoxTextureScope::applyPixelToCoordinateTransform(const Vector& size, Matrix& m) {
    m.scale(1.0f / size.x, -1.0f / size.y);
    m.translate(0.0f, 1.0f);
}

}  // namespace brelo
