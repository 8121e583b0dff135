#include <cmath>
#include <memory>
#include <vector>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/shader/BlockCompressionImageShader.h"
#include "brelo/gl/shader/BlockCompressionPositionShader.h"
#include "brelo/gl/shader/BlockDecompressionShader.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerManager.h"

// Block compression of a layer's pixels: blocks of one colour are kept as one pixel of a
// position buffer, the others side by side in a block image.
namespace veskpaint {

namespace {

using brelo::BlendConfiguration;
using brelo::Vector;

constexpr uint32_t kMaxBlockCount = 0xFFFFFF;
constexpr uint64_t kShaderBase = 0xFC0000ULL;

const Vector kUnitCorners[4] = {Vector(0.0f, 1.0f), Vector(1.0f, 1.0f), Vector(0.0f, 0.0f), Vector(1.0f, 0.0f)};

void cornersOf(float x, float y, float w, float h, Vector out[4]) {
    out[0] = Vector(x, y);
    out[1] = Vector(x + w, y);
    out[2] = Vector(x, y + h);
    out[3] = Vector(x + w, y + h);
}

// The shaders know 4 × 4 (variant 0) and 8 × 8 (variant 1) blocks.
uint64_t blockVariantBits(const Vector& block) {
    return static_cast<uint64_t>(block.x >= 8.0f ? 1 : 0) << brelo::BlockCompressionPositionShader::kBlockSizeVariantShift;
}

// The texture manager's memory management is off while the temporary buffers exist.
class MemoryManagementPause {
public:
    explicit MemoryManagementPause(brelo::TextureManager* manager) : textures(manager), saved(manager->getFlags()) {
        textures->setFlags(saved & ~brelo::TextureManager::kFlagMemoryManagement);
    }
    MemoryManagementPause(const MemoryManagementPause&) = delete;
    MemoryManagementPause& operator=(const MemoryManagementPause&) = delete;
    ~MemoryManagementPause() { textures->setFlags(saved | brelo::TextureManager::kFlagMemoryManagement); }

private:
    brelo::TextureManager* textures;
    uint32_t saved;
};

}  // namespace

bool Layer::canCompress() const {
    if (framebuffer == nullptr || keepCurrentCompressionState || noShrink || isCompressed()) {
        return false;
    }
    if (record.LayerID < 0 && record.LayerID != kSelectionLayerId) {
        return false;
    }
    if (manager != nullptr && manager->getCurrentLayer() == this) {
        return false;
    }
    return !framebuffer->getIsSwappedOut();
}

bool Layer::compress() { return compressWithBlockSize(Vector(8.0f, 8.0f)); }

bool Layer::compressWithBlockSize(const Vector& block) {
    if (!canCompress() || (block.x != 4.0f && block.x != 8.0f) || block.y != block.x) {
        return false;
    }
    brelo::GlState* state = brelo::GlState::getInstance();
    brelo::TextureManager* textures = state->getTextureManager();
    MemoryManagementPause pause(textures);
    const Vector size = framebuffer->getTextureSize();
    if (getIsAllClear() || size.x > static_cast<float>(state->getMaxTextureSize()) ||
        size.y > static_cast<float>(state->getMaxTextureSize())) {
        return false;
    }
    const int32_t bx = static_cast<int32_t>(std::ceil(size.x / block.x));
    const int32_t by = static_cast<int32_t>(std::ceil(size.y / block.y));
    const int32_t pw = bx + 2;
    const int32_t ph = by + 2;
    const Vector offset(0.0f, 0.0f);
    const uint64_t variant = blockVariantBits(block);
    const brelo::Color transparentWhite(255, 255, 255, 0);

    std::unique_ptr<brelo::Framebuffer> positions = textures->createFramebuffer(
        Vector(static_cast<float>(pw), static_cast<float>(ph)), nullptr, 0, transparentWhite, 0, false);
    auto sourceParameters = std::make_unique<brelo::TextureParameterScope>(
        framebuffer.get(), brelo::TextureParameterMap::createNearestClamp());
    {
        brelo::FramebufferScope bound(positions.get());
        brelo::BlendScope replace(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                  BlendConfiguration::kFactorZero);
        auto* shader = static_cast<brelo::BlockCompressionPositionShader*>(state->getShaderManager()->getShader(
            brelo::ShaderId::fromValue(kShaderBase | brelo::BlockCompressionPositionShader::kKind | variant)));
        Vector inner[4];
        cornersOf(1.0f, 1.0f, static_cast<float>(bx), static_cast<float>(by), inner);
        shader->drawArrays(brelo::GlState::kModeTriangleStrip, framebuffer.get(), offset,
                           Vector(static_cast<float>(bx), static_cast<float>(by)), inner, kUnitCorners, 4);
    }
    std::vector<uint8_t> table(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4, 0);
    if (!positions->readPixels(table.data(), static_cast<int64_t>(table.size()), false, nullptr, true)) {
        return false;
    }
    // Rows run bottom-up as GL stores them; a block of one colour keeps its colour, the
    // others are numbered in scan order.
    std::vector<int32_t> stored;
    for (int32_t k = 0; k < pw * ph; ++k) {
        uint8_t* p = &table[static_cast<size_t>(k) * 4];
        const bool uniform = p[3] != 0 || (p[0] == 255 && p[1] == 255 && p[2] == 255);
        if (uniform) {
            continue;
        }
        const auto n = static_cast<uint32_t>(stored.size());
        if (n > kMaxBlockCount) {
            return false;
        }
        p[0] = static_cast<uint8_t>(n >> 16);
        p[1] = static_cast<uint8_t>(n >> 8);
        p[2] = static_cast<uint8_t>(n);
        p[3] = 0;
        stored.push_back(k);
    }
    const auto count = static_cast<int32_t>(stored.size());
    int32_t c = 1;
    while (c * c < count) {
        ++c;
    }
    const int32_t rows = std::max(1, (count + c - 1) / c);
    const int32_t columns = std::max(1, (count + rows - 1) / rows);
    const int32_t maxSize = state->getMaxTextureSize();
    if (rows * columns < count || columns > maxSize / static_cast<int32_t>(block.x) ||
        rows > maxSize / static_cast<int32_t>(block.y)) {
        return false;
    }
    const double ratio = (static_cast<double>(pw) * ph + static_cast<double>(columns) * block.x * rows * block.y) /
                         (static_cast<double>(size.x) * size.y);
    if (ratio >= 1.0) {
        compressionPriority = 3;
        return false;
    }
    positions->writePixels(table.data());
    std::vector<uint8_t> reverse(static_cast<size_t>(columns) * static_cast<size_t>(rows) * 4, 0);
    for (int32_t n = 0; n < count; ++n) {
        const int32_t k = stored[static_cast<size_t>(n)];
        const int32_t x = k % pw - 1;
        const int32_t y = k / pw - 1;
        uint8_t* p = &reverse[static_cast<size_t>(n) * 4];
        p[0] = static_cast<uint8_t>(x >> 8);
        p[1] = static_cast<uint8_t>(x);
        p[2] = static_cast<uint8_t>(y >> 8);
        p[3] = static_cast<uint8_t>(y);
    }
    std::unique_ptr<brelo::Texture> reverseTexture =
        textures->createPixelTexture(reverse.data(), Vector(static_cast<float>(columns), static_cast<float>(rows)));
    const Vector imageSize(static_cast<float>(columns) * block.x, static_cast<float>(rows) * block.y);
    std::unique_ptr<brelo::Framebuffer> image =
        textures->createFramebuffer(imageSize, nullptr, 0, transparentWhite, 0, false);
    {
        brelo::FramebufferScope bound(image.get());
        brelo::BlendScope replace(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                  BlendConfiguration::kFactorZero);
        brelo::TextureParameterScope reverseParameters(reverseTexture.get(),
                                                       brelo::TextureParameterMap::createNearestClamp());
        auto* shader = static_cast<brelo::BlockCompressionImageShader*>(state->getShaderManager()->getShader(
            brelo::ShaderId::fromValue(kShaderBase | brelo::BlockCompressionImageShader::kKind | variant)));
        Vector all[4];
        cornersOf(0.0f, 0.0f, imageSize.x, imageSize.y, all);
        shader->drawArrays(brelo::GlState::kModeTriangleStrip, framebuffer.get(), reverseTexture.get(), offset,
                           imageSize, all, kUnitCorners, 4);
    }
    compressionRecord.fullSize = size;
    compressionRecord.boxRectangle = brelo::Rectangle(0.0f, 0.0f, size.x, size.y);
    compressionRecord.imageRectangle = compressionRecord.boxRectangle;
    compressionRecord.realBoundingBox = getRealBoundingBoxIndirect();
    compressionRecord.swapOutType = framebuffer->getSwapOutType();
    compressionRecord.clearColor = framebuffer->getClearColor();
    compressionRecord.colorMask = framebuffer->getClearColorMask();
    compressionRecord.filtering = framebuffer->getFramebufferOption();
    blockSize = block;
    blockColumns = columns;
    compressionRatio = ratio;
    const bool drawn = framebuffer->getIsDrawn();
    // The parameters scope names the framebuffer: it ends before the framebuffer goes.
    sourceParameters.reset();
    takeFramebuffer().reset();
    positionBuffer = std::move(positions);
    blockImageBuffer = std::move(image);
    positionBuffer->setIsDrawn(drawn);
    return true;
}

void Layer::decompressFramebuffer(bool keepBox) {
    (void)keepBox;
    if (!isCompressed()) {
        return;
    }
    auto keep = enableKeepCurrentCompressionStateScope();
    brelo::GlState* state = brelo::GlState::getInstance();
    brelo::TextureManager* textures = state->getTextureManager();
    std::unique_ptr<brelo::Framebuffer> restored;
    {
        MemoryManagementPause pause(textures);
        restored = textures->createFramebuffer(compressionRecord.fullSize, nullptr, compressionRecord.swapOutType,
                                               compressionRecord.clearColor, compressionRecord.colorMask,
                                               compressionRecord.filtering);
    }
    {
        brelo::FramebufferScope bound(restored.get());
        brelo::BlendScope replace(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                  BlendConfiguration::kFactorZero);
        const brelo::BoxTexture source = getTextureSource();
        auto* shader = static_cast<brelo::BlockDecompressionShader*>(
            state->getShaderManager()->getShaderOfType(brelo::BlockDecompressionShader::kKind));
        Vector all[4];
        cornersOf(0.0f, 0.0f, compressionRecord.fullSize.x, compressionRecord.fullSize.y, all);
        shader->drawArrays(brelo::GlState::kModeTriangleStrip, &source, all, kUnitCorners, 4,
                           brelo::GlState::kParameterNearest);
    }
    const bool drawn = positionBuffer->getIsDrawn() || blockImageBuffer->getIsDrawn();
    restored->setIsAllClear(false);
    restored->setIsDrawn(drawn);
    positionBuffer.reset();
    blockImageBuffer.reset();
    setFramebuffer(std::move(restored));
}

}  // namespace veskpaint
