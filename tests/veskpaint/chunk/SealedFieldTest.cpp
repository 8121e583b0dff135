#include <gtest/gtest.h>

#include "ChunkTestSupport.h"
#include "veskpaint/chunk/EncryptionFunction.h"
#include "veskpaint/chunk/EncryptionUtil.h"
#include "veskpaint/chunk/IntegerIntegerSubChunk.h"

namespace veskpaint {
namespace {

using test::ChunkReader;
using test::fromHex;
using test::toHex;

constexpr char32_t kContext[] = U"0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr char32_t kIdentity[] = U"c2VhbGluZyB0ZXN0IGRldmljZQ==";

class NoSealer : public EncryptionFunction {
public:
    Binary apply(const Binary&) const override { return Binary(); }
};

Binary bytesOf(const std::string& hex) {
    const std::vector<uint8_t> bytes = fromHex(hex);
    return Binary::copyOf(bytes.data(), static_cast<int32_t>(bytes.size()));
}

class SealedFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EncryptionUtil::hasKeyConstants()) << "data/chunk/SealingKeys.txt beside the test program";
        sealer = EncryptionUtil::getEncrypter(kContext, kIdentity);
        opener = EncryptionUtil::getDecrypter(kContext, kIdentity);
        ASSERT_NE(sealer, nullptr);
        ASSERT_NE(opener, nullptr);
    }

    std::unique_ptr<EncryptionFunction> sealer;
    std::unique_ptr<EncryptionFunction> opener;
};

TEST_F(SealedFieldTest, SealedSizesAndRoundTrip) {
    struct Case {
        const char* plain;
        int32_t sealedLength;
    };
    const Case cases[] = {
        {"0000", 48},
        {"3ff0000000000000", 48},
        {"000102030405060708090a0b0c0d0e0f", 64},
        {"00", 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        Binary plain = bytesOf(c.plain);
        Binary sealed = sealer->apply(plain);
        ASSERT_TRUE(sealed.hasData());
        EXPECT_EQ(sealed.length, c.sealedLength);
        Binary opened = opener->apply(sealed);
        ASSERT_TRUE(opened.hasData());
        EXPECT_EQ(toHex(opened.data.get(), opened.length), toHex(plain.data.get(), plain.length));
    }
}

TEST_F(SealedFieldTest, OpeningFailsForAnotherContextOrChangedBytes) {
    Binary sealed = sealer->apply(bytesOf("000548656c6c6f"));
    auto otherContext = EncryptionUtil::getDecrypter(U"0f8fad5b-d9cb-469f-a165-70867728950f", kIdentity);
    EXPECT_FALSE(otherContext->apply(sealed).hasData());
    auto otherDevice = EncryptionUtil::getDecrypter(kContext, U"b3RoZXI=");
    EXPECT_FALSE(otherDevice->apply(sealed).hasData());
    for (int32_t i = 0; i < sealed.length; ++i) {
        Binary changed = sealed.clone();
        changed.data[static_cast<size_t>(i)] ^= 0x01;
        EXPECT_FALSE(opener->apply(changed).hasData()) << i;
    }
    EXPECT_FALSE(opener->apply(Binary::copyOf(sealed.data.get(), 32)).hasData());
    EXPECT_FALSE(opener->apply(Binary()).hasData());
    EXPECT_EQ(EncryptionUtil::getEncrypter(U""), nullptr);
    EXPECT_EQ(EncryptionUtil::getDecrypter(U""), nullptr);
    EXPECT_EQ(EncryptionUtil::getEncrypter(kContext, U""), nullptr);
}

TEST_F(SealedFieldTest, FieldsKeepTheirSealedBytes) {
    // Write a sealed text and time, read them back, write them unchanged.
    Encrypted<brelo::String> text(U"account", Binary(), true);
    Encrypted<double> time(1234.5, Binary(), true);
    ChunkOutputStream out;
    out.startChunk(0x30000e00);
    out.writeEncryptedString(text, sealer.get());
    out.writeEncryptedTime(time, sealer.get());
    out.endChunk();
    EXPECT_FALSE(text.needsSeal);
    EXPECT_EQ(text.sealed.length, 48);
    const std::vector<uint8_t> first(out.getBuffer(), out.getBuffer() + out.getLength());

    ChunkReader reader(first);
    reader.in.startChunk();
    Encrypted<brelo::String> readText = reader.in.readEncryptedStringWithDefault(U"none", opener.get());
    Encrypted<double> readTime = reader.in.readEncryptedTimeWithDefault(0.0, opener.get());
    EXPECT_EQ(readText.value, brelo::String(U"account"));
    EXPECT_FALSE(readText.needsSeal);
    EXPECT_EQ(readTime.value, 1234.5);
    // At the end of the chunk: the default, nothing consumed, nothing stored.
    Encrypted<brelo::String> absent = reader.in.readEncryptedStringWithDefault(U"none", opener.get());
    EXPECT_EQ(absent.value, brelo::String(U"none"));
    EXPECT_TRUE(absent.needsSeal);
    EXPECT_FALSE(absent.sealed.hasData());
    reader.in.endChunk();

    ChunkOutputStream again;
    again.startChunk(0x30000e00);
    again.writeEncryptedString(readText, sealer.get());
    again.writeEncryptedTime(readTime, sealer.get());
    again.writeEncryptedString(absent, nullptr);
    again.endChunk();
    const std::string againHex = toHex(again);
    const std::string firstBody = toHex(first).substr(24, toHex(first).size() - 24 - 12);
    EXPECT_EQ(againHex.substr(24, firstBody.size()), firstBody);
    EXPECT_NE(againHex.find("00 00 00 00 ff ff ff"), std::string::npos);

    // Opened on another device: the default, and the sealed bytes survive a write.
    ChunkReader foreign(first);
    foreign.in.startChunk();
    auto otherDevice = EncryptionUtil::getDecrypter(kContext, U"b3RoZXI=");
    Encrypted<brelo::String> unopened = foreign.in.readEncryptedStringWithDefault(U"none", otherDevice.get());
    EXPECT_EQ(unopened.value, brelo::String(U"none"));
    EXPECT_TRUE(unopened.needsSeal);
    ChunkOutputStream kept;
    kept.startChunk(0x30000e00);
    NoSealer failing;
    kept.writeEncryptedString(unopened, &failing);
    kept.endChunk();
    EXPECT_TRUE(unopened.needsSeal);
    EXPECT_EQ(toHex(kept).substr(24, 52 * 3 - 1), toHex(first).substr(24, 52 * 3 - 1));
}

TEST_F(SealedFieldTest, SealedLists) {
    Encrypted<std::vector<std::unique_ptr<IntegerIntegerSubChunk>>> list;
    list.value.push_back(std::make_unique<IntegerIntegerSubChunk>());
    list.value[0]->Key = 8;
    Encrypted<std::vector<std::unique_ptr<IntegerIntegerSubChunk>>> empty;
    ChunkOutputStream out;
    out.startChunk(0x30000e00);
    out.writeEncryptedChunk(list, sealer.get());
    out.writeEncryptedChunk(empty, sealer.get());
    out.endChunk();
    EXPECT_FALSE(list.needsSeal);
    Binary emptyPlain = opener->apply(empty.sealed);
    EXPECT_EQ(toHex(emptyPlain.data.get(), emptyPlain.length), "00 00 00 00");

    const std::vector<uint8_t> bytes(out.getBuffer(), out.getBuffer() + out.getLength());
    ChunkReader reader(bytes);
    reader.in.startChunk();
    auto readList = reader.in.readEncryptedChunk<IntegerIntegerSubChunk>(opener.get());
    ASSERT_EQ(readList.value.size(), 1u);
    EXPECT_EQ(readList.value[0]->Key, 8);
    EXPECT_FALSE(readList.needsSeal);
    auto unopened = reader.in.readEncryptedChunk<IntegerIntegerSubChunk>(nullptr);
    EXPECT_TRUE(unopened.value.empty());
    EXPECT_TRUE(unopened.needsSeal);
    EXPECT_EQ(unopened.sealed.length, empty.sealed.length);

    ChunkOutputStream again;
    again.startChunk(0x30000e00);
    again.writeEncryptedChunk(readList, sealer.get());
    again.writeEncryptedChunk(unopened, nullptr);
    again.endChunk();
    EXPECT_EQ(toHex(again), toHex(out));
}

TEST(DeviceIdentityTest, StableAndNotTheRawMachineId) {
    const brelo::String first = EncryptionUtil::readDeviceIdentity();
    EXPECT_EQ(first, EncryptionUtil::readDeviceIdentity());
    if (first.empty()) {
        GTEST_SKIP() << "no machine id on this machine";
    }
    EXPECT_EQ(first.size(), 44u);
    EXPECT_NE(EncryptionUtil::getEncrypter(kContext), nullptr);
}

}  // namespace
}  // namespace veskpaint
