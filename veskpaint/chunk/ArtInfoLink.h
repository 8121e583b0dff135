#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "veskpaint/chunk/ArtType.h"

namespace veskpaint {

class MetaInfoChunk;

// The gallery's art-information record as the meta information of the same artwork sees
// it: the two-way link, the synchronised setters and the values a repair copies back.
//
// A setter's bool asks the record to pass the change on to its linked meta information;
// the meta information always calls with false, so a change never comes back.
class ArtInfoLink {
public:
    virtual ~ArtInfoLink() = default;

    virtual MetaInfoChunk* getMetaInfoChunk() const = 0;
    virtual void setMetaInfoChunk(MetaInfoChunk* metaInfo, bool link) = 0;

    virtual void setArtName(const brelo::String& name, bool syncMetaInfo) = 0;
    virtual void setArtistName(const brelo::String& name, bool syncMetaInfo) = 0;
    virtual void setArtDirection(int32_t direction, bool syncMetaInfo) = 0;
    virtual void setWidth(int32_t width, bool syncMetaInfo) = 0;
    virtual void setHeight(int32_t height, bool syncMetaInfo) = 0;
    virtual void setStartDate(double date, bool syncMetaInfo) = 0;
    virtual void setLastEditDate(double date, bool syncMetaInfo) = 0;
    virtual void setArtType(ArtType type, bool syncMetaInfo) = 0;
    virtual void setCanvasPaperType(int32_t paperType, bool syncMetaInfo) = 0;
    virtual void setCanvasBackgroundType(int32_t backgroundType, bool syncMetaInfo) = 0;
    virtual void setZoomingMode(int32_t mode, bool syncMetaInfo) = 0;
    // The whole bit set; the meta information changes single bits through it with false.
    virtual void setArtFlag(uint32_t flag, bool syncMetaInfo) = 0;

    virtual brelo::String getArtName() const = 0;
    virtual brelo::String getArtistName() const = 0;
    virtual int32_t getArtDirection() const = 0;
    virtual int32_t getWidth() const = 0;
    virtual int32_t getHeight() const = 0;
    virtual double getStartDate() const = 0;
    virtual double getLastEditDate() const = 0;
    virtual ArtType getArtType() const = 0;
    virtual int32_t getCanvasPaperType() const = 0;
    virtual int32_t getCanvasBackgroundType() const = 0;
    virtual uint32_t getArtFlag() const = 0;
};

}  // namespace veskpaint
