#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/gallery/ArtShareParameter.h"

namespace veskpaint::test {
namespace {

std::string written(const ArtShareParameter& parameter) {
    brelo::ByteArrayOutputStream bytes;
    brelo::DataOutputStream out(&bytes, false);
    parameter.serialize(&out);
    out.flush();
    return std::string(reinterpret_cast<const char*>(bytes.getBuffer()), static_cast<size_t>(bytes.getLength()));
}

TEST(ArtShareParameterTest, RoundTripsThroughTheDataStream) {
    EXPECT_EQ(written(ArtShareParameter()), std::string("\0\0\0\0\0\0\0", 7));
    ArtShareParameter zef;
    zef.shareType = ArtShareParameter::kShareZef;
    zef.artName = U"Katze \u00e9\U0001F600";
    zef.artTypeIdentifier = ArtShareParameter::kArtUploadTypeIdentifier;
    zef.clipTypeIdentifier = ArtShareParameter::kClipUploadTypeIdentifier;
    const std::string bytes = written(zef);
    brelo::ByteArrayInputStream source(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    brelo::DataInputStream in(&source, false);
    ArtShareParameter read;
    read.deserialize(&in);
    EXPECT_EQ(read.shareType, 3);
    EXPECT_EQ(read.artName, zef.artName);
    EXPECT_EQ(read.artTypeIdentifier, zef.artTypeIdentifier);
    EXPECT_EQ(read.clipTypeIdentifier, zef.clipTypeIdentifier);
    const auto copy = zef.clone();
    EXPECT_EQ(written(*copy), bytes);
    read.deserialize(nullptr);
    zef.serialize(nullptr);
}

TEST(ArtShareParameterTest, CutStreamsThrowAndKeepWhatWasRead) {
    ArtShareParameter png;
    png.shareType = ArtShareParameter::kShareJpeg;
    png.artName = U"Art";
    const std::string bytes = written(png);
    for (size_t length = 0; length < bytes.size(); ++length) {
        brelo::ByteArrayInputStream source(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(length));
        brelo::DataInputStream in(&source, false);
        ArtShareParameter read;
        EXPECT_THROW(read.deserialize(&in), brelo::Exception) << length;
        if (length >= 1) {
            EXPECT_EQ(read.shareType, ArtShareParameter::kShareJpeg);
        }
    }
}

TEST(ArtShareParameterTest, RequestCodesMapToKinds) {
    const std::pair<int32_t, bool> cases[] = {{255, false}, {256, true}, {260, true}, {261, false}, {-1, false}, {0, false}};
    for (const auto& [code, isShare] : cases) {
        EXPECT_EQ(ArtShareParameter::isShareRequestCode(code), isShare) << code;
    }
    for (int32_t kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(ArtShareParameter::getShareTypeFromRequestCode(ArtShareParameter::getShareRequestCode(kind)), kind);
    }
}

}  // namespace
}  // namespace veskpaint::test
