#include "veskpaint/chunk/MaterialMarkSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

void MaterialMarkSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(MaterialID);
    out.writeDouble(RegistrationDate);
}

void MaterialMarkSubChunk::readClassSpecifics(ChunkInputStream& in) {
    MaterialID = in.readIntWithDefault(0);
    RegistrationDate = in.readDoubleWithDefault(0.0);
}

brelo::String MaterialMarkSubChunk::describe(const char32_t* heading) const {
    using brelo::String;
    return String(heading) + getChunkIdString() + U")\n" + U"  MaterialID:" + String::fromInt(MaterialID) + U"\n" +
           U"  RegistrationDate:" + String::fromDouble(RegistrationDate) + U"\n";
}

brelo::String MaterialMarkSubChunk::describeShort(const char32_t* heading, const char32_t* fieldSeparator) const {
    using brelo::String;
    return String(heading) + getChunkIdString() + U")," + fieldSeparator + U"MaterialID:" +
           String::fromInt(MaterialID) + fieldSeparator + U"RegistrationDate:" + String::fromDouble(RegistrationDate);
}

}  // namespace veskpaint
