#include "brelo/gl/shader/DrawingShaderRegistration.h"

#include <memory>

#include "brelo/gl/ShaderClassRegistry.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/shader/AntiAliasedCircleShader.h"
#include "brelo/gl/shader/BlendNormalSelectionShader.h"
#include "brelo/gl/shader/BlendNormalShader.h"
#include "brelo/gl/shader/BlendNormalTransparentBorderShader.h"
#include "brelo/gl/shader/BlockCompressionImageShader.h"
#include "brelo/gl/shader/BlockCompressionPositionShader.h"
#include "brelo/gl/shader/BlockDecompressionShader.h"
#include "brelo/gl/shader/BlurShader.h"
#include "brelo/gl/shader/Brush3dShader.h"
#include "brelo/gl/shader/BrushShader.h"
#include "brelo/gl/shader/CanvasPaperShader.h"
#include "brelo/gl/shader/ClearWhiteShader.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/ComposeShader.h"
#include "brelo/gl/shader/ConvertShader.h"
#include "brelo/gl/shader/CopyShader.h"
#include "brelo/gl/shader/CopyWithSelectionShader.h"
#include "brelo/gl/shader/EmphasisShader.h"
#include "brelo/gl/shader/ExtendedAlphaShader.h"
#include "brelo/gl/shader/ExtractDrawingShader.h"
#include "brelo/gl/shader/Ms16BrushShader.h"
#include "brelo/gl/shader/Ms4BrushShader.h"
#include "brelo/gl/shader/GrayScaleShader.h"
#include "brelo/gl/shader/MaskLineShader.h"
#include "brelo/gl/shader/MaskShader.h"
#include "brelo/gl/shader/NormalizeTransparentRgbShader.h"
#include "brelo/gl/shader/OnionSkinShader.h"
#include "brelo/gl/shader/OverlayNormalAlphaShader.h"
#include "brelo/gl/shader/OverlayNormalSelectionShader.h"
#include "brelo/gl/shader/OverlayNormalShader.h"
#include "brelo/gl/shader/PlaceWhiteShader.h"
#include "brelo/gl/shader/QuarterAnnularShader.h"
#include "brelo/gl/shader/ScaleShiftAddingShader.h"
#include "brelo/gl/shader/SmudgeShader.h"
#include "brelo/gl/shader/TestDivideShader.h"
#include "brelo/gl/shader/UnplaceWhiteShader.h"
#include "brelo/gl/shader/UnpremultiplyAlphaSelfShader.h"
#include "brelo/gl/shader/UnpremultiplyAlphaShader.h"
#include "brelo/gl/shader/Vertex3dPCTShader.h"
#include "brelo/gl/shader/VertexPCRShader.h"
#include "brelo/gl/shader/VertexPCShader.h"
#include "brelo/gl/shader/VertexPCTRShader.h"
#include "brelo/gl/shader/VertexPCTSelectionShader.h"
#include "brelo/gl/shader/VertexPCTShader.h"
#include "brelo/gl/shader/VertexPCTTShader.h"
#include "brelo/gl/shader/VertexPRShader.h"
#include "brelo/gl/shader/VertexPShader.h"
#include "brelo/gl/shader/VertexPTIgnoreRgbShader.h"
#include "brelo/gl/shader/VertexPTRIgnoreRgbShader.h"
#include "brelo/gl/shader/VertexPTRShader.h"
#include "brelo/gl/shader/VertexPTShader.h"
#include "brelo/gl/shader/VertexPTTSparklingShader.h"
#include "brelo/gl/shader/WindingComposeShader.h"
#include "brelo/gl/shader/WindingDrawShader.h"

namespace brelo {

namespace {

template <typename T>
std::unique_ptr<Shader> makeWithoutId(const ShaderId&) {
    return std::make_unique<T>();
}

template <typename T>
std::unique_ptr<Shader> makeWithId(const ShaderId& id) {
    return std::make_unique<T>(id);
}

template <typename T, bool Premultiplied>
std::unique_ptr<Shader> makeRounded(const ShaderId&) {
    return std::make_unique<T>(Premultiplied);
}

// Kind 0 is the compose family; keys this class cannot build get no shader.
std::unique_ptr<Shader> makeCompose(const ShaderId& id) {
    if (!ComposeShader::isSupportedKey(id)) {
        return nullptr;
    }
    return std::make_unique<ComposeShader>(id);
}

std::unique_ptr<Shader> makeBlendNormal(const ShaderId& id) {
    if ((id.getValue() & ComposeKey::kUseSelection) != 0) {
        return std::make_unique<BlendNormalSelectionShader>(id);
    }
    return std::make_unique<BlendNormalShader>(id);
}

// Bits 33, 34 and 36-59 ask for the selection variant.
constexpr uint64_t kOverlaySelectionBits = (1ULL << 33) | (1ULL << 34) | (((1ULL << 24) - 1) << 36);

std::unique_ptr<Shader> makeOverlayNormal(const ShaderId& id) {
    if ((id.getValue() & kOverlaySelectionBits) != 0) {
        return std::make_unique<OverlayNormalSelectionShader>(id);
    }
    return std::make_unique<OverlayNormalShader>(id);
}

template <bool Plain>
std::unique_ptr<Shader> makeBlur(const ShaderId& id) {
    return std::make_unique<BlurShader>(id, Plain);
}

template <typename T>
void registerRoundedPair() {
    ShaderClassRegistry::registerShaderClass(T::kPremultipliedKind, &makeRounded<T, true>);
    ShaderClassRegistry::registerShaderClass(T::kStraightKind, &makeRounded<T, false>);
}

}  // namespace

void DrawingShaderRegistration::registerShaderClasses() {
    ShaderClassRegistry::registerShaderClass(0, &makeCompose);
    ShaderClassRegistry::registerShaderClass(VertexPShader::kKind, &makeWithoutId<VertexPShader>);
    ShaderClassRegistry::registerShaderClass(VertexPCShader::kKind, &makeWithoutId<VertexPCShader>);
    ShaderClassRegistry::registerShaderClass(VertexPTShader::kKind, &makeWithoutId<VertexPTShader>);
    ShaderClassRegistry::registerShaderClass(VertexPTIgnoreRgbShader::kKind, &makeWithoutId<VertexPTIgnoreRgbShader>);
    ShaderClassRegistry::registerShaderClass(VertexPCTShader::kKind, &makeWithoutId<VertexPCTShader>);
    ShaderClassRegistry::registerShaderClass(Vertex3dPCTShader::kPlainKind, &makeWithId<Vertex3dPCTShader>);
    ShaderClassRegistry::registerShaderClass(Vertex3dPCTShader::kFramebufferFetchKind, &makeWithId<Vertex3dPCTShader>);
    ShaderClassRegistry::registerShaderClass(VertexPCTTShader::kKind, &makeWithoutId<VertexPCTTShader>);
    registerRoundedPair<VertexPRShader>();
    registerRoundedPair<VertexPCRShader>();
    registerRoundedPair<VertexPTRShader>();
    registerRoundedPair<VertexPTRIgnoreRgbShader>();
    registerRoundedPair<VertexPCTRShader>();
    ShaderClassRegistry::registerShaderClass(BlendNormalShader::kKind, &makeBlendNormal);
    ShaderClassRegistry::registerShaderClass(BlendNormalTransparentBorderShader::kKind,
                                             &makeWithoutId<BlendNormalTransparentBorderShader>);
    ShaderClassRegistry::registerShaderClass(OverlayNormalShader::kFetchKind, &makeOverlayNormal);
    ShaderClassRegistry::registerShaderClass(OverlayNormalShader::kTextureKind, &makeOverlayNormal);
    ShaderClassRegistry::registerShaderClass(OverlayNormalAlphaShader::kKind, &makeWithoutId<OverlayNormalAlphaShader>);
    ShaderClassRegistry::registerShaderClass(ConvertShader::kUnionKind, &makeWithId<ConvertShader>);
    ShaderClassRegistry::registerShaderClass(ConvertShader::kTransparentMarkKind, &makeWithId<ConvertShader>);
    ShaderClassRegistry::registerShaderClass(EmphasisShader::kKind, &makeWithoutId<EmphasisShader>);
    ShaderClassRegistry::registerShaderClass(CopyShader::kKind, &makeWithoutId<CopyShader>);
    ShaderClassRegistry::registerShaderClass(CopyWithSelectionShader::kKind, &makeWithoutId<CopyWithSelectionShader>);
    ShaderClassRegistry::registerShaderClass(UnpremultiplyAlphaShader::kKind, &makeWithoutId<UnpremultiplyAlphaShader>);
    ShaderClassRegistry::registerShaderClass(UnpremultiplyAlphaSelfShader::kKind,
                                             &makeWithoutId<UnpremultiplyAlphaSelfShader>);
    ShaderClassRegistry::registerShaderClass(PlaceWhiteShader::kKind, &makeWithoutId<PlaceWhiteShader>);
    ShaderClassRegistry::registerShaderClass(UnplaceWhiteShader::kKind, &makeWithoutId<UnplaceWhiteShader>);
    ShaderClassRegistry::registerShaderClass(ExtendedAlphaShader::kKind, &makeWithId<ExtendedAlphaShader>);
    for (int32_t kind = GrayScaleShader::kFirstKind; kind <= GrayScaleShader::kLastKind; ++kind) {
        ShaderClassRegistry::registerShaderClass(kind, &makeWithId<GrayScaleShader>);
    }
    ShaderClassRegistry::registerShaderClass(NormalizeTransparentRgbShader::kKind,
                                             &makeWithoutId<NormalizeTransparentRgbShader>);
    ShaderClassRegistry::registerShaderClass(ExtractDrawingShader::kKind, &makeWithId<ExtractDrawingShader>);
    ShaderClassRegistry::registerShaderClass(ClearWhiteShader::kKind, &makeWithoutId<ClearWhiteShader>);
    ShaderClassRegistry::registerShaderClass(ScaleShiftAddingShader::kKind, &makeWithoutId<ScaleShiftAddingShader>);
    ShaderClassRegistry::registerShaderClass(TestDivideShader::kKind, &makeWithoutId<TestDivideShader>);
    ShaderClassRegistry::registerShaderClass(OnionSkinShader::kKind, &makeWithoutId<OnionSkinShader>);
    ShaderClassRegistry::registerShaderClass(BlockCompressionPositionShader::kKind,
                                             &makeWithId<BlockCompressionPositionShader>);
    ShaderClassRegistry::registerShaderClass(BlockCompressionImageShader::kKind,
                                             &makeWithId<BlockCompressionImageShader>);
    ShaderClassRegistry::registerShaderClass(BlockDecompressionShader::kKind, &makeWithoutId<BlockDecompressionShader>);
    ShaderClassRegistry::registerShaderClass(WindingComposeShader::kClampedKind, &makeWithId<WindingComposeShader>);
    ShaderClassRegistry::registerShaderClass(WindingComposeShader::kProportionalKind, &makeWithId<WindingComposeShader>);
    ShaderClassRegistry::registerShaderClass(WindingDrawShader::kKind, &makeWithId<WindingDrawShader>);
    ShaderClassRegistry::registerShaderClass(WindingDrawShader::kSwappedKind, &makeWithId<WindingDrawShader>);
    ShaderClassRegistry::registerShaderClass(AntiAliasedCircleShader::kKind, &makeWithoutId<AntiAliasedCircleShader>);
    ShaderClassRegistry::registerShaderClass(QuarterAnnularShader::kKind, &makeWithId<QuarterAnnularShader>);
    ShaderClassRegistry::registerShaderClass(CanvasPaperShader::kKind, &makeWithoutId<CanvasPaperShader>);
    ShaderClassRegistry::registerShaderClass(BrushBaseShader::kBrushKind, &makeWithId<BrushShader>);
    ShaderClassRegistry::registerShaderClass(BrushBaseShader::kBrush3dKind, &makeWithId<Brush3dShader>);
    ShaderClassRegistry::registerShaderClass(BrushBaseShader::kMs16FlatKind, &makeWithId<Ms16BrushShader>);
    ShaderClassRegistry::registerShaderClass(BrushBaseShader::kMs16PerspectiveKind, &makeWithId<Ms16BrushShader>);
    ShaderClassRegistry::registerShaderClass(BrushBaseShader::kMs4FlatKind, &makeWithId<Ms4BrushShader>);
    ShaderClassRegistry::registerShaderClass(BrushBaseShader::kMs4PerspectiveKind, &makeWithId<Ms4BrushShader>);
    ShaderClassRegistry::registerShaderClass(SmudgeShader::kKind, &makeWithId<SmudgeShader>);
    ShaderClassRegistry::registerShaderClass(BlurShader::kMaskedKind, &makeBlur<false>);
    ShaderClassRegistry::registerShaderClass(BlurShader::kPlainKind, &makeBlur<true>);
    ShaderClassRegistry::registerShaderClass(MaskShader::kKind, &makeWithId<MaskShader>);
    ShaderClassRegistry::registerShaderClass(MaskLineShader::kKind, &makeWithoutId<MaskLineShader>);
    ShaderClassRegistry::registerShaderClass(VertexPCTSelectionShader::kKind, &makeWithId<VertexPCTSelectionShader>);
    ShaderClassRegistry::registerShaderClass(VertexPTTSparklingShader::kOneSparkleKind,
                                             &makeWithId<VertexPTTSparklingShader>);
    ShaderClassRegistry::registerShaderClass(VertexPTTSparklingShader::kTwoSparklesKind,
                                             &makeWithId<VertexPTTSparklingShader>);
}

}  // namespace brelo
