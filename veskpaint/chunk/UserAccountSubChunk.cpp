#include "veskpaint/chunk/UserAccountSubChunk.h"

#include "brelo/engine/SystemClock.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

void timeLine(brelo::String& text, const char32_t* label, double time) {
    text += U"  ";
    text += label;
    if (time == 0.0) {
        text += U":0.0(None)\n";
        return;
    }
    text += U":";
    text += brelo::String::formatDouble(time, "%f");
    text += U"(";
    text += brelo::SystemClock::formatDateTime(time);
    text += U")\n";
}

brelo::String linkStatusText(int32_t status) {
    switch (status) {
        case UserAccountSubChunk::kLinkStatusUnknown:
            return U"Unknown";
        case UserAccountSubChunk::kLinkStatusNotLinked:
            return U"No";
        case UserAccountSubChunk::kLinkStatusLinked:
            return U"Yes";
        default:
            return brelo::String(U"Invalid(") + brelo::String::fromInt(status) + U")";
    }
}

}  // namespace

UserAccountSubChunk::UserAccountSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> UserAccountSubChunk::clone() const {
    return std::make_unique<UserAccountSubChunk>(*this);
}

void UserAccountSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(serviceId);
    out.writeString(userId);
    out.writeString(userName);
    out.writeString(profileName);
    out.writeString(signInWithAppleId);
    out.writeString(selfToken);
    out.writeDouble(selfTokenExpireDate);
    out.writeByte(static_cast<uint8_t>(linkStatus));
    out.writeString(linkedUserId);
    out.writeInt(linkedServiceId);
    out.writeString(linkedUserName);
    out.writeString(linkedProfileName);
    out.writeDouble(linkStatusCheckDate);
    out.writeDouble(lastRequestLinkDate);
}

void UserAccountSubChunk::readClassSpecifics(ChunkInputStream& in) {
    serviceId = in.readInt();
    userId = in.readString();
    userName = in.readString();
    profileName = in.readString();
    signInWithAppleId = in.readString();
    selfToken = in.readString();
    selfTokenExpireDate = in.readDouble();
    linkStatus = static_cast<uint8_t>(in.readByte());
    linkedUserId = in.readString();
    linkedServiceId = in.readInt();
    linkedUserName = in.readString();
    linkedProfileName = in.readString();
    linkStatusCheckDate = in.readDouble();
    lastRequestLinkDate = in.readDouble();
}

brelo::String UserAccountSubChunk::toShortString() const {
    return brelo::String(U"User Account sub chunk(") + getChunkIdString() + U") serviceId:" +
           getServiceIdString(serviceId) + U" userId:" + userId;
}

brelo::String UserAccountSubChunk::toString() const {
    brelo::String text = brelo::String(U"User Account sub chunk(") + getChunkIdString() + U")\n";
    text += U"  serviceId:" + getServiceIdString(serviceId) + U"\n";
    text += U"  userId:" + userId + U"\n";
    text += U"  userName:" + userName + U"\n";
    text += U"  profileName:" + profileName + U"\n";
    text += U"  selfToken:";
    if (!selfToken.empty()) {
        text += kTokenMask;
    }
    text += U"\n";
    timeLine(text, U"selfTokenExpireDate", selfTokenExpireDate);
    text += U"  linkStatus:" + linkStatusText(linkStatus) + U"\n";
    text += U"  linkedUserId:" + linkedUserId + U"\n";
    text += U"  linkedServiceId:" + getServiceIdString(linkedServiceId) + U"\n";
    text += U"  linkedUserName:" + linkedUserName + U"\n";
    text += U"  linkedProfileName:" + linkedProfileName + U"\n";
    timeLine(text, U"linkStatusCheckDate", linkStatusCheckDate);
    timeLine(text, U"lastRequestLinkDate", lastRequestLinkDate);
    return text;
}

void UserAccountSubChunk::updateLinkStatus(const LinkedAccount* linked) {
    if (linked) {
        linkStatus = kLinkStatusLinked;
        linkedUserId = linked->userId;
        linkedServiceId = linked->serviceId;
        linkedUserName = linked->userName;
        linkedProfileName = linked->profileName;
    } else {
        linkStatus = kLinkStatusNotLinked;
        linkedUserId.clear();
        linkedServiceId = 0;
        linkedUserName.clear();
        linkedProfileName.clear();
    }
    linkStatusCheckDate = brelo::SystemClock::getCurrentTime();
}

bool UserAccountSubChunk::operator==(const UserAccountSubChunk& other) const {
    return serviceId == other.serviceId && userId == other.userId && userName == other.userName &&
           profileName == other.profileName && signInWithAppleId == other.signInWithAppleId &&
           selfToken == other.selfToken && selfTokenExpireDate == other.selfTokenExpireDate &&
           linkStatus == other.linkStatus && linkedUserId == other.linkedUserId &&
           linkedServiceId == other.linkedServiceId && linkedUserName == other.linkedUserName &&
           linkedProfileName == other.linkedProfileName && linkStatusCheckDate == other.linkStatusCheckDate &&
           lastRequestLinkDate == other.lastRequestLinkDate;
}

brelo::String UserAccountSubChunk::getServiceIdString(int32_t serviceId) {
    switch (serviceId) {
        case kServiceTwitter:
            return U"twitter";
        case kServiceFacebook:
            return U"facebook";
        case kServiceApple:
            return U"apple";
        case kServiceVesk:
            return U"vesk";
        default:
            return brelo::String();
    }
}

}  // namespace veskpaint
