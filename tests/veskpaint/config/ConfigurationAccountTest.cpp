#include <gtest/gtest.h>

#include <string>

#include "ConfigurationTestSupport.h"
#include "veskpaint/chunk/EncryptionUtil.h"
#include "veskpaint/chunk/UserAccountSubChunk.h"

namespace veskpaint {
namespace {

using configtest::Bytes;
using configtest::bodyOf;
using configtest::framed;
using configtest::readConfiguration;

constexpr char32_t kDevice[] = U"7c1d2e3f-1111-4a2b-8c3d-0e9f8a7b6c5d";

std::unique_ptr<UserAccountSubChunk> account(int32_t serviceId, const char32_t* userId, const char32_t* token) {
    auto record = std::make_unique<UserAccountSubChunk>();
    record->serviceId = serviceId;
    record->userId = userId;
    record->selfToken = token;
    return record;
}

class ConfigurationAccountTest : public ::testing::Test {
protected:
    std::unique_ptr<ConfigurationChunk> savedRecord() {
        auto record = std::make_unique<ConfigurationChunk>();
        record->save(true);
        return record;
    }

    // A record whose device identifier is set, so that its sealed fields can be opened.
    static std::unique_ptr<ConfigurationChunk> recordOfDevice() {
        ConfigurationChunk defaults;
        const Bytes device = configtest::written([](ChunkOutputStream& out) { out.writeString(kDevice); });
        return readConfiguration(framed(configtest::withPositions(bodyOf(defaults), 58, 58, device)));
    }

    configtest::SettingsFolder folder;
};

TEST_F(ConfigurationAccountTest, OneRecordPerServiceAlwaysMarked) {
    auto record = savedRecord();
    record->setUserAccount(1, nullptr);
    EXPECT_TRUE(folder.saveWrites(*record)) << "marked even when nothing was stored";
    EXPECT_EQ(record->getUserAccount(1), nullptr);

    record->setUserAccount(3, account(3, U"first", U"t1"));
    record->setUserAccount(3, account(3, U"second", U"t2"));
    record->setUserAccount(0, account(0, U"bird", U"t3"));
    ASSERT_NE(record->getUserAccount(3), nullptr);
    EXPECT_EQ(record->getUserAccount(3)->userId, brelo::String(U"second"));
    folder.saveWrites(*record);

    record->setUserAccount(1, nullptr);
    EXPECT_TRUE(folder.saveWrites(*record));
    EXPECT_NE(record->getUserAccount(0), nullptr) << "the other accounts stay";
    record->setUserAccount(0, nullptr);
    EXPECT_EQ(record->getUserAccount(0), nullptr);
    EXPECT_NE(record->getUserAccount(3), nullptr);

    // The copy handed out is the caller's own.
    auto copy = record->getUserAccount(3);
    copy->userName = U"changed";
    EXPECT_TRUE(record->getUserAccount(3)->userName.empty());
}

TEST_F(ConfigurationAccountTest, TokensMarkOnlyWhenTheyChange) {
    auto record = savedRecord();
    record->setAppleSelfToken(brelo::String());
    EXPECT_FALSE(folder.saveWrites(*record));
    record->setAppleSelfToken(U"apple-token");
    EXPECT_TRUE(folder.saveWrites(*record));
    record->setAppleSelfToken(U"apple-token");
    EXPECT_FALSE(folder.saveWrites(*record));
    record->setVeskAccountSelfToken(U"vesk-token");
    record->setFacebookSelfToken(U"fb-token");
    EXPECT_EQ(record->getVeskAccountSelfToken(), brelo::String(U"vesk-token"));
    EXPECT_EQ(record->getFacebookSelfToken(), brelo::String(U"fb-token"));

    folder.saveWrites(*record);
    record->setUploadServiceId(3);
    folder.saveWrites(*record);
    record->clearAccessTokens();
    EXPECT_TRUE(folder.saveWrites(*record)) << "marked although service 3 has nothing to clear";

    const uint8_t bytes[] = {1, 2, 3};
    record->setPushDeviceToken(bytes, 3);
    EXPECT_EQ(record->getPushDeviceToken().length, 3);
    record->setPushDeviceToken(bytes, 0);
    EXPECT_EQ(record->getPushDeviceToken().length, 0);
    EXPECT_FALSE(record->getPushDeviceToken().hasData());
}

// Account records travel sealed and come back whole; no text form of the configuration shows
// a token.
TEST_F(ConfigurationAccountTest, AccountsRoundTripSealedAndTokensAreMasked) {
    ASSERT_TRUE(EncryptionUtil::hasKeyConstants()) << "data/chunk/SealingKeys.txt beside the test program";
    auto record = recordOfDevice();
    record->setUserAccount(3, account(3, U"user-3", U"self-token-5150"));
    record->setUserAccount(2, account(2, U"user-2", U"self-token-6160"));
    record->setVeskAccountSelfToken(U"vesk-token-7170");
    record->setTwitterToken(U"twitter-token-8180");
    record->setGoogleToken(U"google-token-9190");

    const Bytes body = bodyOf(*record);
    for (const char* secret : {"self-token-5150", "self-token-6160", "vesk-token-7170", "user-3"}) {
        EXPECT_FALSE(configtest::contains(body, secret)) << secret;
    }
    auto reread = readConfiguration(framed(body));
    ASSERT_NE(reread->getUserAccount(3), nullptr);
    EXPECT_EQ(reread->getUserAccount(3)->selfToken, brelo::String(U"self-token-5150"));
    EXPECT_EQ(reread->getUserAccount(2)->userId, brelo::String(U"user-2"));

    for (const std::string& text : {reread->toString().toUtf8(), reread->toShortString().toUtf8(),
                                    record->toString().toUtf8()}) {
        for (const char* secret : {"self-token-5150", "self-token-6160", "vesk-token-7170", "twitter-token-8180",
                                   "google-token-9190"}) {
            EXPECT_EQ(text.find(secret), std::string::npos) << secret;
        }
    }
    EXPECT_NE(reread->toString().toUtf8().find("userId:user-3"), std::string::npos) << "the records are described";
}

}  // namespace
}  // namespace veskpaint
