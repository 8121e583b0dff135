#include "veskpaint/gallery/ArtShareParameter.h"

#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"

namespace veskpaint {

std::unique_ptr<ArtShareParameter> ArtShareParameter::clone() const {
    return std::make_unique<ArtShareParameter>(*this);
}

void ArtShareParameter::deserialize(brelo::DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    shareType = static_cast<uint8_t>(in->readByte() & 0xff);
    artName = in->readUTF();
    artTypeIdentifier = in->readUTF();
    clipTypeIdentifier = in->readUTF();
}

void ArtShareParameter::serialize(brelo::DataOutputStream* out) const {
    if (out == nullptr) {
        return;
    }
    out->write(static_cast<int32_t>(shareType));
    out->writeUTF(artName);
    out->writeUTF(artTypeIdentifier);
    out->writeUTF(clipTypeIdentifier);
}

}  // namespace veskpaint
