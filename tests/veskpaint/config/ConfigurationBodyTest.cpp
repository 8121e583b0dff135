#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <string>

#include "ConfigurationTestSupport.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/AcquiredBrushPatternNoSubChunk.h"
#include "veskpaint/chunk/EncryptionUtil.h"
#include "veskpaint/chunk/FloatSubChunk.h"
#include "veskpaint/chunk/IntegerIntegerSubChunk.h"
#include "veskpaint/config/CredentialProtection.h"

namespace veskpaint {
namespace {

using configtest::Bytes;
using configtest::bodyOf;
using configtest::cutAfter;
using configtest::defaultOffsetOf;
using configtest::defaultPositionWidths;
using configtest::framed;
using configtest::readConfiguration;
using configtest::withPositions;
using configtest::written;

std::string hexOf(const Bytes& bytes, size_t offset, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = offset; i < offset + count && i < bytes.size(); ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

Bytes stringBytes(const char32_t* text) {
    return written([text](ChunkOutputStream& out) { out.writeString(brelo::String(text)); });
}

TEST(ConfigurationBodyTest, DefaultBodyHoldsEveryPositionInOrder) {
    ConfigurationChunk record;
    const Bytes all = configtest::serialized(record);
    const Bytes body = bodyOf(record);
    const std::vector<int32_t> widths = defaultPositionWidths();
    size_t total = 0;
    for (int p = 1; p <= 239; ++p) {
        total += static_cast<size_t>(widths[static_cast<size_t>(p)]);
    }
    ASSERT_EQ(body.size(), total);
    EXPECT_EQ(hexOf(all, 0, 4), "30000e00");
    EXPECT_EQ(hexOf(all, 4, 4), hexOf(framed(body), 4, 4));
    EXPECT_EQ(hexOf(all, all.size() - 4, 4), hexOf(framed(body), all.size() - 4, 4));

    const uint32_t flag = (brelo::DeviceInformation::getDeviceTypeCode() & 0xFF) == 1 ? 0 : 8;
    const std::string flagHex = flag == 8 ? "00000008" : "00000000";
    struct Case {
        int position;
        std::string hex;
    };
    const Case cases[] = {
        {1, "0000"},
        {4, "00000003"},
        {27, "00000001" "3dcccccd" "3dcccccd" "00000002" "00" "3fc00000" "01"},
        {40, "01010100"},
        {44, "00000002"},
        {65, "3f800000" "3f800000" "0000000b" "0000000b"},
        {71, "00000006"},
        {81, "00000005" "01000800"},
        {90, "000003e8" "000003e8"},
        {96, "0000015e"},
        {98, "41700000" "41700000" "40000000" "41000000" "41800000"},
        {105, "ffffffff"},
        {107, flagHex},
        {115, "ffffffffffffffff"},
        {124, "0000004b"},
        {125, "00000007" "03000e0e"},
        {126, "7fff" "0000"},
        {130, "ffffffff"},
        {141, "00000001" "03000e11"},
        {146, "0000000c" "03000e12"},
        {150, "00000001"},
        {153, "00000004"},
        {158, "47c35000" "00000000" "43480000" "43480000"},
        {162, "00000002"},
        {170, "bfbfbfff"},
        {176, "0000807f"},
        {182, "7fff"},
        {189, "000003e8" "000003e8" "0000000c"},
        {211, "00000001" "03000e17"},
        {212, "00000033"},
        {218, "00000009"},
        {224, "04"},
        {228, "ff"},
        {231, "ffffffff" "ffffffff" "01"},
        {235, "00000002"},
        {239, "00000001" "03000e1b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(hexOf(body, defaultOffsetOf(c.position), c.hex.size() / 2), c.hex);
    }
}

TEST(ConfigurationBodyTest, BodyEndingAfterTheLastRequiredPositionReadsDefaults) {
    ConfigurationChunk defaults;
    const Bytes body = bodyOf(defaults);
    auto record = readConfiguration(framed(cutAfter(body, 52)));

    // A reader's defaults differ from a new record's in four positions.
    Bytes expected = body;
    std::vector<std::unique_ptr<FillParameterSubChunk>> fills;
    for (int i = 0; i < 7; ++i) {
        fills.push_back(std::make_unique<FillParameterSubChunk>(ConfigurationChunk::kAppendedFillKind));
    }
    std::vector<std::unique_ptr<CanvasSizeSubChunk>> rows;
    for (int i = 0; i < 12; ++i) {
        rows.push_back(std::make_unique<CanvasSizeSubChunk>(ConfigurationChunk::kAppendedCanvasSizeRow));
    }
    expected = withPositions(expected, 233, 233, written([](ChunkOutputStream& out) { out.writeBoolean(false); }));
    expected = withPositions(expected, 146, 146, written([&rows](ChunkOutputStream& out) { out.writeSubChunks(rows); }));
    expected = withPositions(expected, 125, 125, written([&fills](ChunkOutputStream& out) { out.writeSubChunks(fills); }));
    expected = withPositions(expected, 107, 107, written([](ChunkOutputStream& out) { out.writeInt(0); }));
    EXPECT_EQ(bodyOf(*record), expected);

    StabilizationSubChunk stabilization;
    stabilization.Value = 9.0f;
    record->getStabilization(4, stabilization);
    EXPECT_EQ(stabilization.Value, StabilizationSubChunk().Value);
    EXPECT_EQ(record->getStylusTabletButtonFunction(3), 10);
    EXPECT_EQ(record->getUploadServiceId(), 3);
}

TEST(ConfigurationBodyTest, BodyShortOfARequiredPositionCannotBeRead) {
    ConfigurationChunk defaults;
    const Bytes body = bodyOf(defaults);
    struct Case {
        size_t length;
        const char32_t* message;
    };
    const Case cases[] = {
        {defaultOffsetOf(27), U"Can't read data for 4byte at ChunkInputStream::readInt()"},
        {defaultOffsetOf(28) + 2, U"Can't read data for 4byte at ChunkInputStream::readFloat()"},
        {defaultOffsetOf(31), U"Can't read data for 1byte at ChunkInputStream::readBoolean()"},
        {defaultOffsetOf(33), U"Can't read data for 1byte at ChunkInputStream::readByte()"},
        {defaultOffsetOf(39), U"Can't read data for 4byte at ChunkInputStream::readBinaryLength()"},
        {defaultOffsetOf(52) + 3, U"Can't read data for 4byte at ChunkInputStream::readBinaryLength()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        try {
            readConfiguration(framed(Bytes(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(c.length))));
            ADD_FAILURE() << "read a body that lacks a required position";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
            EXPECT_EQ(e.getMessage(), brelo::String(c.message));
        }
    }
    // A byte block whose length is there but whose bytes are not.
    Bytes token = written([](ChunkOutputStream& out) { out.writeInt(40); });
    token.resize(token.size() + 10, 0x55);
    EXPECT_THROW(readConfiguration(framed(cutAfter(withPositions(body, 52, 52, token), 52))), brelo::Exception);
}

TEST(ConfigurationBodyTest, ListsSkipForeignElementsAndFixedCountListsKeepTheirCount) {
    ConfigurationChunk defaults;
    const Bytes body = bodyOf(defaults);

    auto entry = [](int32_t key, int32_t value) {
        auto element = std::make_unique<IntegerIntegerSubChunk>();
        element->Key = key;
        element->Value = value;
        return element;
    };
    const Bytes filterIndexes = written([&entry](ChunkOutputStream& out) {
        out.writeInt(4);
        entry(1, 10)->serialize(out);
        FloatSubChunk foreign;
        foreign.Value = 3.0f;
        foreign.serialize(out);
        entry(2, 20)->serialize(out);
        entry(1, 99)->serialize(out);
    });
    auto record = readConfiguration(framed(withPositions(body, 163, 163, filterIndexes)));
    EXPECT_EQ(record->getFileDialogLastFilterIndex(1), 10);  // the first element of a key wins
    EXPECT_EQ(record->getFileDialogLastFilterIndex(2), 20);
    EXPECT_EQ(record->getFileDialogLastFilterIndex(3), 0);
    const Bytes reread = bodyOf(*record);
    std::vector<std::unique_ptr<IntegerIntegerSubChunk>> kept;
    kept.push_back(entry(1, 10));
    kept.push_back(entry(2, 20));
    kept.push_back(entry(1, 99));
    const Bytes keptBytes = written([&kept](ChunkOutputStream& out) { out.writeSubChunks(kept); });
    EXPECT_EQ(Bytes(reread.begin() + static_cast<std::ptrdiff_t>(defaultOffsetOf(163)),
                    reread.begin() + static_cast<std::ptrdiff_t>(defaultOffsetOf(163) + keptBytes.size())),
              keptBytes);

    auto stabilizationList = [](int count) {
        return written([count](ChunkOutputStream& out) {
            std::vector<std::unique_ptr<StabilizationSubChunk>> list;
            for (int i = 0; i < count; ++i) {
                list.push_back(std::make_unique<StabilizationSubChunk>());
                list.back()->Value = static_cast<float>(i + 1);
            }
            out.writeSubChunks(list);
        });
    };
    for (int stored : {7, 3}) {
        SCOPED_TRACE(stored);
        Bytes shortBody = cutAfter(body, 80);
        const Bytes list = stabilizationList(stored);
        shortBody.insert(shortBody.end(), list.begin(), list.end());
        auto read = readConfiguration(framed(shortBody));
        for (int i = 0; i < 5; ++i) {
            StabilizationSubChunk element;
            read->getStabilization(i, element);
            EXPECT_EQ(element.Value, i < stored ? static_cast<float>(i + 1) : StabilizationSubChunk().Value);
        }
    }

    std::vector<std::unique_ptr<CanvasSizeSubChunk>> rows;
    for (int i = 0; i < 14; ++i) {
        rows.push_back(std::make_unique<CanvasSizeSubChunk>(i));
        rows.back()->CanvasWidth = 100 + i;
    }
    const Bytes fourteen = written([&rows](ChunkOutputStream& out) { out.writeSubChunks(rows); });
    rows.resize(12);
    const Bytes twelve = written([&rows](ChunkOutputStream& out) { out.writeSubChunks(rows); });
    auto sized = readConfiguration(framed(withPositions(body, 146, 146, fourteen)));
    const Bytes sizedBody = bodyOf(*sized);
    EXPECT_EQ(Bytes(sizedBody.begin() + static_cast<std::ptrdiff_t>(defaultOffsetOf(146)),
                    sizedBody.begin() + static_cast<std::ptrdiff_t>(defaultOffsetOf(146) + twelve.size())),
              twelve);
}

TEST(ConfigurationBodyTest, BodyOfANewerWriterIsReadAndItsTailSkipped) {
    ConfigurationChunk defaults;
    Bytes body = withPositions(bodyOf(defaults), 4, 4, written([](ChunkOutputStream& out) { out.writeInt(7); }));
    body = withPositions(body, 238, 238, written([](ChunkOutputStream& out) { out.writeIntArray({4, 2}); }));
    const size_t known = body.size();
    for (int i = 0; i < 21; ++i) {
        body.push_back(static_cast<uint8_t>(0xa0 + i));
    }
    Bytes stream = framed(body);
    const Bytes next = framed(bodyOf(defaults));
    stream.insert(stream.end(), next.begin(), next.end());

    ChunkInputStream in(new brelo::ByteArrayInputStream(stream.data(), static_cast<int32_t>(stream.size())),
                        static_cast<int64_t>(stream.size()));
    ConfigurationChunk first;
    ASSERT_EQ(in.startChunk(), ConfigurationChunk::kChunkId);
    first.deserialize(in, ChunkReadStopPositionType::StopAtEnd);
    in.endChunk();
    EXPECT_EQ(first.getUploadServiceId(), 7);
    EXPECT_EQ(bodyOf(first), Bytes(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(known)));
    // The next record starts right after the longer one.
    EXPECT_EQ(in.startChunk(), ConfigurationChunk::kChunkId);
}

TEST(ConfigurationBodyTest, PalmRejectionSwitchIsNeverWrittenOn) {
    ConfigurationChunk defaults;
    const Bytes on = written([](ChunkOutputStream& out) { out.writeBoolean(true); });
    auto record = readConfiguration(framed(withPositions(bodyOf(defaults), 70, 70, on)));
    EXPECT_EQ(bodyOf(*record)[defaultOffsetOf(70)], 0);
    record->setEnableDigitalStylusPalmRejection(true);
    EXPECT_EQ(bodyOf(*record)[defaultOffsetOf(70)], 0);
}

TEST(ConfigurationBodyTest, CopyIsDeepAndIndependent) {
    ConfigurationChunk record;
    record.setFileDialogLastFilterIndex(4, 40);
    record.setLastSelectionPalmRejectionType(12, 2);
    record.addAcquiredBrushPatternNos({7, 8});
    record.bringCanvasFloatingWindowToFront(3);
    record.resizeStylusTabletButtonFunctions(2);

    auto copy = record.clone();
    auto* configuration = static_cast<ConfigurationChunk*>(copy.get());
    EXPECT_EQ(bodyOf(*configuration), bodyOf(record));

    record.setFileDialogLastFilterIndex(4, 41);
    record.setLastSelectionPalmRejectionType(12, 3);
    record.removeAcquiredBrushPatternNo(7);
    record.removeFloatingWindowKind(3);
    record.setStylusTabletButtonFunction(0, 5);
    EXPECT_EQ(configuration->getFileDialogLastFilterIndex(4), 40);
    EXPECT_EQ(configuration->getLastSelectionPalmRejectionType(12), 2);
    EXPECT_EQ(configuration->getAcquiredBrushPatternNos().size(), 2u);
    EXPECT_EQ(configuration->getCanvasFloatingWindowOrder(), std::vector<int32_t>({3}));
    EXPECT_EQ(configuration->getStylusTabletButtonFunction(0), 10);
    // The copy's own lookup index serves its own list.
    configuration->setFileDialogLastFilterIndex(4, 42);
    EXPECT_EQ(configuration->getFileDialogLastFilterIndex(4), 42);
    EXPECT_EQ(record.getFileDialogLastFilterIndex(4), 41);
}

// Credentials and sealed fields are written with the user's key and this device's sealing
// keys; the user's key lives in a data folder of the test.
constexpr char32_t kDevice[] = U"2f4a9c1e-55aa-4c3b-9e21-7d0b6f3a8c44";

class ConfigurationSecretsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EncryptionUtil::hasKeyConstants()) << "data/chunk/SealingKeys.txt beside the test program";
        char pattern[] = "/tmp/configuration-secrets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        scope = std::make_unique<configtest::DataFolderScope>(folder);
    }
    void TearDown() override {
        scope.reset();
        brelo::File(brelo::String::fromUtf8Text(folder)).remove();
    }

    // A default body whose device identifier is uuid.
    static Bytes bodyWithDevice(const char32_t* uuid) {
        ConfigurationChunk defaults;
        return withPositions(bodyOf(defaults), 58, 58, stringBytes(uuid));
    }

    std::string folder;
    std::unique_ptr<configtest::DataFolderScope> scope;
};

TEST_F(ConfigurationSecretsTest, SealedFieldsRoundTripAndAreNotStoredInTheClear) {
    auto record = readConfiguration(framed(bodyWithDevice(kDevice)));
    record->setTwitterSelfToken(U"sealed-token-4711");
    const Bytes sealedBody = bodyOf(*record);
    EXPECT_FALSE(configtest::contains(sealedBody, "sealed-token-4711"));
    EXPECT_GT(sealedBody.size(), bodyOf(ConfigurationChunk()).size());

    auto reread = readConfiguration(framed(sealedBody));
    EXPECT_EQ(reread->getTwitterSelfToken(), brelo::String(U"sealed-token-4711"));
    // An unchanged sealed value is written back byte for byte.
    EXPECT_EQ(bodyOf(*reread), sealedBody);

    // Without the device identifier the value cannot be opened, and its bytes are kept.
    const size_t device = defaultOffsetOf(58);
    const size_t deviceWidth = stringBytes(kDevice).size();
    Bytes anonymous(sealedBody.begin(), sealedBody.begin() + static_cast<std::ptrdiff_t>(device));
    const Bytes noDevice = stringBytes(U"");
    anonymous.insert(anonymous.end(), noDevice.begin(), noDevice.end());
    anonymous.insert(anonymous.end(), sealedBody.begin() + static_cast<std::ptrdiff_t>(device + deviceWidth), sealedBody.end());
    auto withoutDevice = readConfiguration(framed(anonymous));
    EXPECT_EQ(withoutDevice->getTwitterSelfToken(), brelo::String());
    EXPECT_EQ(bodyOf(*withoutDevice), anonymous);
}

TEST_F(ConfigurationSecretsTest, CredentialsAreProtectedAndPlainOnesFromOlderWritersAreTaken) {
    ConfigurationChunk record;
    record.setGoogleAuthenticationData(U"auth-data-0815");
    record.setClipUploadToken(U"clip-token-2718");
    const Bytes body = bodyOf(record);
    EXPECT_FALSE(configtest::contains(body, "auth-data-0815"));
    EXPECT_FALSE(configtest::contains(body, "clip-token-2718"));
    auto reread = readConfiguration(framed(body));
    EXPECT_EQ(reread->getGoogleAuthenticationData(), brelo::String(U"auth-data-0815"));
    EXPECT_EQ(reread->getClipUploadToken(), brelo::String(U"clip-token-2718"));

    ConfigurationChunk defaults;
    auto legacy = readConfiguration(framed(withPositions(bodyOf(defaults), 108, 108, stringBytes(U"plain-auth-1234"))));
    EXPECT_EQ(legacy->getGoogleAuthenticationData(), brelo::String(U"plain-auth-1234"));
    EXPECT_FALSE(configtest::contains(bodyOf(*legacy), "plain-auth-1234"));

    // Protected text that does not open for this user gives no value.
    const brelo::String damaged = brelo::String(CredentialProtection::kMarker) + U"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    auto foreign = readConfiguration(framed(withPositions(bodyOf(defaults), 108, 108, stringBytes(damaged.c_str()))));
    EXPECT_EQ(foreign->getGoogleAuthenticationData(), brelo::String());
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

bool has(const brelo::String& text, const char32_t* part) {
    return text.find(part) != brelo::String::npos;
}

TEST(ConfigurationDumpTest, DumpsShowFieldsButNeverCredentials) {
    ConfigurationChunk record;
    record.setGoogleAuthenticationData(U"auth-visible-nowhere");
    record.setClipUploadToken(U"clip-visible-nowhere");
    record.setColorPaletteSetOrder({2, 0, 1});
    const brelo::String dump = record.toString();
    EXPECT_EQ(dump.substr(0, 32), brelo::String(U"Configuration chunk(0x30000e00)\n"));
    for (const char32_t* line :
         {U"\n  uploadServiceId:3\n", U"\n  migrationFlag:00000002\n", U"\n  ConfirmFlag:ffffffff\n",
          U"\n  tipsFlag2:0\n", U"\n  enableDigitalStylusPalmRejection:\n", U"\n  twitterTokenExpireDate:0.00\n",
          U"\n  noticePublish:true\n", U"\n  FreeDpiCanvasWidth:100\n", U"\n  stabilization:\n    [0]:",
          U"\n  FillParameters[6];", U"\n  colorPaletteSetOrder: { 2 0 1 }\n",
          U"\n  GoogleAuthenticationData:********\n", U"\n  ClipUploadToken:********\n"}) {
        EXPECT_TRUE(has(dump, line)) << brelo::String(line).toUtf8();
    }
    EXPECT_FALSE(has(dump, U"visible-nowhere"));
    EXPECT_FALSE(has(dump, U"reserved"));
    EXPECT_EQ(record.toShortString(), brelo::String(U"Configuration chunk(0x30000e00)  AppVersion:"));
}

TEST(ConfigurationDumpTest, ErrorMessageCarriesTheFailure) {
    const brelo::String message =
        ConfigurationChunk::getConfigurationErrorMessage(brelo::Exception(0x0001000100000000ULL, U"disk trouble"));
    EXPECT_TRUE(has(message, U"disk trouble")) << message.toUtf8();
    EXPECT_FALSE(has(message, U"%@"));
}

}  // namespace
}  // namespace veskpaint
