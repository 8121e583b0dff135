#pragma once

#include <memory>

namespace veskpaint {

class ChunkFactory;

// The factory of the ruler records, which live with the edit-operation records above this
// library; they install it at start. Records that hold rulers read them through it; without
// one, stored rulers are passed over.
class RulerFactoryRegistry {
public:
    static void setRulerSubChunkFactory(std::shared_ptr<const ChunkFactory> factory);
    static std::shared_ptr<const ChunkFactory> getRulerSubChunkFactory();
};

}  // namespace veskpaint
