#include "veskpaint/chunk/EditRecordFactory.h"

#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/ChangeCanvasChunk.h"
#include "veskpaint/chunk/ChangeLayerChunk.h"
#include "veskpaint/chunk/ChangeRulerChunk.h"
#include "veskpaint/chunk/ChangeShapeChunk.h"
#include "veskpaint/chunk/ChangeSymmetryRulerChunk.h"
#include "veskpaint/chunk/ChangeToolChunk.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/DrawInfoSubChunk.h"
#include "veskpaint/chunk/DrawSpecialChunk.h"
#include "veskpaint/chunk/EffectChunk.h"
#include "veskpaint/chunk/FloodFillChunk.h"
#include "veskpaint/chunk/LassoChunk.h"
#include "veskpaint/chunk/LayerIdSubChunk.h"
#include "veskpaint/chunk/ManageLayerChunk.h"
#include "veskpaint/chunk/ManageRulerChunk.h"
#include "veskpaint/chunk/ManageShapeChunk.h"
#include "veskpaint/chunk/OriginalPressureSubChunk.h"
#include "veskpaint/chunk/PanZoomChunk.h"
#include "veskpaint/chunk/PointSubChunk.h"
#include "veskpaint/chunk/QuickSliderChunk.h"
#include "veskpaint/chunk/ReplaceShapeChunk.h"
#include "veskpaint/chunk/RulerFactoryRegistry.h"
#include "veskpaint/chunk/RulerStateSubChunk.h"
#include "veskpaint/chunk/SelectionBarChunk.h"
#include "veskpaint/chunk/ShapeFactoryRegistry.h"
#include "veskpaint/chunk/ShapeStateSubChunk.h"
#include "veskpaint/chunk/ShapeSubChunk.h"
#include "veskpaint/chunk/ShapeSubChunkFactory.h"
#include "veskpaint/chunk/RulerSubChunk.h"
#include "veskpaint/chunk/ShowBrushChunk.h"
#include "veskpaint/chunk/ShowColorChunk.h"
#include "veskpaint/chunk/ShowFloodFillChunk.h"
#include "veskpaint/chunk/ShowLayerChunk.h"
#include "veskpaint/chunk/SimplePointSubChunk.h"
#include "veskpaint/chunk/SpuitChunk.h"
#include "veskpaint/chunk/SymmetryRulerSubChunk.h"

namespace veskpaint {

std::unique_ptr<Chunk> EditRecordFactory::createChunk(int32_t chunkId) const {
    switch (chunkId) {
        case DrawChunk::kChunkId: return std::make_unique<DrawChunk>();
        case ChangeLayerChunk::kChunkId: return std::make_unique<ChangeLayerChunk>();
        case ChangeCanvasChunk::kChunkId: return std::make_unique<ChangeCanvasChunk>();
        case ManageLayerChunk::kChunkId: return std::make_unique<ManageLayerChunk>();
        case PointSubChunk::kChunkId: return std::make_unique<PointSubChunk>();
        case OriginalPressureSubChunk::kChunkId: return std::make_unique<OriginalPressureSubChunk>();
        case DrawInfoSubChunk::kChunkId: return std::make_unique<DrawInfoSubChunk>();
        case SimplePointSubChunk::kChunkId: return std::make_unique<SimplePointSubChunk>();
        case LayerIdSubChunk::kChunkId: return std::make_unique<LayerIdSubChunk>();
        case SymmetryRulerSubChunk::kChunkId: return std::make_unique<SymmetryRulerSubChunk>();
        case RulerStateSubChunk::kChunkId: return std::make_unique<RulerStateSubChunk>();
        case ChangeToolChunk::kChunkId: return std::make_unique<ChangeToolChunk>();
        case PanZoomChunk::kChunkId: return std::make_unique<PanZoomChunk>();
        case QuickSliderChunk::kChunkId: return std::make_unique<QuickSliderChunk>();
        case SelectionBarChunk::kChunkId: return std::make_unique<SelectionBarChunk>();
        case SpuitChunk::kChunkId: return std::make_unique<SpuitChunk>();
        case ShowBrushChunk::kChunkId: return std::make_unique<ShowBrushChunk>();
        case ShowFloodFillChunk::kChunkId: return std::make_unique<ShowFloodFillChunk>();
        case ShowColorChunk::kChunkId: return std::make_unique<ShowColorChunk>();
        case ShowLayerChunk::kChunkId: return std::make_unique<ShowLayerChunk>();
        case ChangeRulerChunk::kChunkId: return std::make_unique<ChangeRulerChunk>();
        case ManageRulerChunk::kChunkId: return std::make_unique<ManageRulerChunk>();
        case ChangeSymmetryRulerChunk::kChunkId: return std::make_unique<ChangeSymmetryRulerChunk>();
        case FloodFillChunk::kChunkId: return std::make_unique<FloodFillChunk>();
        case LassoChunk::kChunkId: return std::make_unique<LassoChunk>();
        case EffectChunk::kChunkId: return std::make_unique<EffectChunk>();
        case DrawSpecialChunk::kChunkId: return std::make_unique<DrawSpecialChunk>();
        case ManageShapeChunk::kChunkId: return std::make_unique<ManageShapeChunk>();
        case ChangeShapeChunk::kChunkId: return std::make_unique<ChangeShapeChunk>();
        case ReplaceShapeChunk::kChunkId: return std::make_unique<ReplaceShapeChunk>();
        case ShapeStateSubChunk::kChunkId: return std::make_unique<ShapeStateSubChunk>();
        default: break;
    }
    if (std::unique_ptr<ShapeSubChunk> shape = ShapeSubChunkFactory().create(chunkId)) {
        return shape;
    }
    return RulerSubChunk::createRuler(chunkId);
}

std::shared_ptr<const EditRecordFactory> EditRecordFactory::getInstance() {
    static const std::shared_ptr<const EditRecordFactory> instance = std::make_shared<EditRecordFactory>();
    return instance;
}

void EditRecordFactory::install() {
    RulerFactoryRegistry::setRulerSubChunkFactory(getInstance());
    ShapeFactoryRegistry::setShapeSubChunkFactory(std::make_shared<ShapeSubChunkFactory>());
    AdjustmentLayerSubChunk::setEffectChunkPrototype(std::make_unique<EffectChunk>());
}

}  // namespace veskpaint
