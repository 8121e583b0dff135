#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The account of another service that a link check found linked to this one.
struct LinkedAccount {
    brelo::String userId;
    int32_t serviceId = 0;
    brelo::String userName;
    brelo::String profileName;
};

// Who the user is on one account service, the sign-in token the application's service issued
// for it, and what the last link check reported. The configuration keeps one per service and
// stores the list sealed; the record itself is plain, so its descriptions never show the token.
class UserAccountSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03001214;
    static constexpr int32_t kServiceTwitter = 0;
    static constexpr int32_t kServiceFacebook = 1;
    static constexpr int32_t kServiceApple = 2;
    static constexpr int32_t kServiceVesk = 3;
    static constexpr int32_t kLinkStatusUnknown = 0;
    static constexpr int32_t kLinkStatusNotLinked = 1;
    static constexpr int32_t kLinkStatusLinked = 2;
    // What a description shows in place of a token that is set.
    static constexpr char32_t kTokenMask[] = U"***";

    UserAccountSubChunk();
    UserAccountSubChunk(const UserAccountSubChunk& other) = default;
    UserAccountSubChunk& operator=(const UserAccountSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Every field is required: a short body fails to read.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Null: not linked. The check time becomes now either way.
    void updateLinkStatus(const LinkedAccount* linked);
    bool operator==(const UserAccountSubChunk& other) const;

    // "twitter", "facebook", "apple", "vesk", or empty for another id.
    static brelo::String getServiceIdString(int32_t serviceId);

    int32_t serviceId = 0;
    brelo::String userId;
    brelo::String userName;
    brelo::String profileName;
    brelo::String signInWithAppleId;
    brelo::String selfToken;
    double selfTokenExpireDate = 0.0;
    int32_t linkStatus = kLinkStatusUnknown;
    brelo::String linkedUserId;
    int32_t linkedServiceId = 0;
    brelo::String linkedUserName;
    brelo::String linkedProfileName;
    double linkStatusCheckDate = 0.0;
    double lastRequestLinkDate = 0.0;
};

}  // namespace veskpaint
