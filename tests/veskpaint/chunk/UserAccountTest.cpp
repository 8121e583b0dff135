#include <gtest/gtest.h>

#include <string>

#include "ChunkTestSupport.h"
#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/UserAccountSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

UserAccountSubChunk signedInAccount() {
    UserAccountSubChunk account;
    account.serviceId = UserAccountSubChunk::kServiceApple;
    account.userId = U"u-17";
    account.userName = U"kai";
    account.profileName = U"Kai";
    account.signInWithAppleId = U"apple-9";
    account.selfToken = U"secret-token-123";
    account.selfTokenExpireDate = 1700000000.5;
    account.linkStatus = 7;
    account.linkedUserId = U"l-1";
    account.linkedServiceId = UserAccountSubChunk::kServiceVesk;
    account.linkedUserName = U"lk";
    account.linkedProfileName = U"LK";
    account.linkStatusCheckDate = 1700000100.0;
    account.lastRequestLinkDate = 1700000200.0;
    return account;
}

TEST(UserAccountTest, NewRecordGoldenBytesAndReadBack) {
    const UserAccountSubChunk fresh;
    const std::string golden =
        "03001214 00000031 "
        "00000000 0000 0000 0000 0000 0000 0000000000000000 00 0000 00000000 0000 0000 "
        "0000000000000000 0000000000000000 ffffffc7";
    EXPECT_EQ(toHex(test::serialized(fresh)), toHex(fromHex(golden)));

    const UserAccountSubChunk account = signedInAccount();
    auto back = test::readRecord<UserAccountSubChunk>(test::serialized(account));
    EXPECT_TRUE(*back == account);
    EXPECT_EQ(back->linkStatus, 7) << "an unknown status survives a read and a write";
}

TEST(UserAccountTest, ShortBodiesFailToRead) {
    const std::vector<uint8_t> whole = test::serialized(signedInAccount());
    const std::vector<uint8_t> body(whole.begin() + 8, whole.end() - 4);
    // Cut after linkStatus (int, five strings, double, byte) and in the middle of the last time.
    size_t afterStatus = 4 + 8;
    for (const char* text : {"u-17", "kai", "Kai", "apple-9", "secret-token-123"}) {
        afterStatus += 2 + std::char_traits<char>::length(text);
    }
    afterStatus += 1;
    for (size_t cut : {afterStatus, body.size() - 3}) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> part(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(cut));
        try {
            test::readRecord<UserAccountSubChunk>(test::framedRecord(UserAccountSubChunk::kChunkId, part));
            FAIL() << "read a short body";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getMessage().toUtf8().rfind("Can't read data for ", 0), 0u) << e.getMessage().toUtf8();
        }
    }
}

TEST(UserAccountTest, DescriptionsNeverShowTheToken) {
    const UserAccountSubChunk account = signedInAccount();
    const std::string text = account.toString().toUtf8();
    EXPECT_EQ(text.find("secret-token-123"), std::string::npos);
    EXPECT_EQ(text.find("apple-9"), std::string::npos) << "the Apple user id is not shown";
    EXPECT_NE(text.find("  selfToken:***\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  serviceId:apple\n"), std::string::npos);
    EXPECT_NE(text.find("  linkStatus:Invalid(7)\n"), std::string::npos);
    EXPECT_NE(text.find("  linkedServiceId:vesk\n"), std::string::npos);
    EXPECT_NE(text.find("  selfTokenExpireDate:1700000000.500000("), std::string::npos);
    EXPECT_EQ(account.toShortString().toUtf8(), "User Account sub chunk(0x03001214) serviceId:apple userId:u-17");

    const std::string fresh = UserAccountSubChunk().toString().toUtf8();
    EXPECT_NE(fresh.find("  selfToken:\n"), std::string::npos);
    EXPECT_NE(fresh.find("  linkStatus:Unknown\n"), std::string::npos);
    EXPECT_NE(fresh.find("  lastRequestLinkDate:0.0(None)\n"), std::string::npos);
    EXPECT_NE(fresh.find("  serviceId:twitter\n"), std::string::npos);
}

TEST(UserAccountTest, LinkChecksSetAndClearTheLinkedAccount) {
    UserAccountSubChunk account;
    LinkedAccount linked{U"other", UserAccountSubChunk::kServiceFacebook, U"name", U"Name"};
    account.updateLinkStatus(&linked);
    EXPECT_EQ(account.linkStatus, UserAccountSubChunk::kLinkStatusLinked);
    EXPECT_EQ(account.linkedServiceId, UserAccountSubChunk::kServiceFacebook);
    EXPECT_EQ(account.linkedProfileName, brelo::String(U"Name"));

    account.updateLinkStatus(nullptr);
    EXPECT_EQ(account.linkStatus, UserAccountSubChunk::kLinkStatusNotLinked);
    EXPECT_TRUE(account.linkedUserId.empty());
    EXPECT_EQ(account.linkedServiceId, 0);
    EXPECT_TRUE(account.linkedUserName.empty());
    EXPECT_TRUE(account.linkedProfileName.empty());
    EXPECT_NE(account.linkStatusCheckDate, 0.0);
}

}  // namespace
}  // namespace veskpaint
