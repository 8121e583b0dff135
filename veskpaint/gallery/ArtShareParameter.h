#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"

namespace brelo {
class DataInputStream;
class DataOutputStream;
}  // namespace brelo

namespace veskpaint {

// What travels with a request to share one artwork's file: the kind of file and the art.
// The request code of a kind comes back with the dialog's result and tells the kind again.
class ArtShareParameter : public brelo::Object {
public:
    static constexpr uint8_t kSharePng = 0;
    static constexpr uint8_t kShareJpeg = 1;
    static constexpr uint8_t kShareMovie = 2;
    static constexpr uint8_t kShareZef = 3;
    static constexpr uint8_t kSharePsd = 4;
    static constexpr int32_t kShareTypeCount = 5;
    static constexpr int32_t kRequestCodeBase = 256;
    // The identifiers under which a shared drawing file is offered as an upload.
    static constexpr char32_t kArtUploadTypeIdentifier[] = U"app.veskpaint.upload.art";
    static constexpr char32_t kClipUploadTypeIdentifier[] = U"app.veskpaint.upload.clip";

    ArtShareParameter() = default;
    ~ArtShareParameter() override = default;

    virtual std::unique_ptr<ArtShareParameter> clone() const;
    // Exceptions of the stream pass on; the fields read so far stay replaced.
    virtual void deserialize(brelo::DataInputStream* in);
    virtual void serialize(brelo::DataOutputStream* out) const;

    static int32_t getShareRequestCode(int32_t shareType) { return shareType + kRequestCodeBase; }
    static int32_t getShareTypeFromRequestCode(int32_t code) { return code - kRequestCodeBase; }
    static bool isShareRequestCode(int32_t code) {
        return static_cast<uint32_t>(code - kRequestCodeBase) < static_cast<uint32_t>(kShareTypeCount);
    }

    uint8_t shareType = kSharePng;
    brelo::String artName;
    brelo::String artTypeIdentifier;
    brelo::String clipTypeIdentifier;
};

}  // namespace veskpaint
