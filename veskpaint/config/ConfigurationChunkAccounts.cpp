#include <algorithm>

#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/chunk/UserAccountSubChunk.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint {

namespace {

// True when the sealed text changed; the seal is then made anew at the next write.
bool storeSealedText(SealedValue<brelo::String>& sealed, const brelo::String& value) {
    if (sealed.value == value) {
        return false;
    }
    sealed.value = value;
    sealed.needsSeal = true;
    return true;
}

bool sameAccounts(const std::vector<std::unique_ptr<UserAccountSubChunk>>& a,
                  const std::vector<std::unique_ptr<UserAccountSubChunk>>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!(*a[i] == *b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

brelo::String ConfigurationChunk::getTwitterSelfToken() const {
    brelo::LockScope scope(lock.get());
    return TwitterSelfToken.value;
}

void ConfigurationChunk::setTwitterSelfToken(const brelo::String& value) {
    brelo::LockScope scope(lock.get());
    if (storeSealedText(TwitterSelfToken, value)) {
        markModified();
    }
}

brelo::String ConfigurationChunk::getFacebookSelfToken() const {
    brelo::LockScope scope(lock.get());
    return FacebookSelfToken.value;
}

void ConfigurationChunk::setFacebookSelfToken(const brelo::String& value) {
    brelo::LockScope scope(lock.get());
    if (storeSealedText(FacebookSelfToken, value)) {
        markModified();
    }
}

brelo::String ConfigurationChunk::getAppleSelfToken() const {
    brelo::LockScope scope(lock.get());
    return AppleSelfToken.value;
}

void ConfigurationChunk::setAppleSelfToken(const brelo::String& value) {
    brelo::LockScope scope(lock.get());
    if (storeSealedText(AppleSelfToken, value)) {
        markModified();
    }
}

brelo::String ConfigurationChunk::getVeskAccountSelfToken() const {
    brelo::LockScope scope(lock.get());
    return veskAccountSelfToken.value;
}

void ConfigurationChunk::setVeskAccountSelfToken(const brelo::String& value) {
    brelo::LockScope scope(lock.get());
    if (storeSealedText(veskAccountSelfToken, value)) {
        markModified();
    }
}

std::unique_ptr<UserAccountSubChunk> ConfigurationChunk::getUserAccount(int32_t serviceId) const {
    brelo::LockScope scope(lock.get());
    for (const auto& account : userAccounts.value) {
        if (account->serviceId == serviceId) {
            return std::make_unique<UserAccountSubChunk>(*account);
        }
    }
    return nullptr;
}

void ConfigurationChunk::setUserAccount(int32_t serviceId, std::unique_ptr<UserAccountSubChunk> account) {
    brelo::LockScope scope(lock.get());
    std::vector<std::unique_ptr<UserAccountSubChunk>> accounts = DeepList<UserAccountSubChunk>::copyOf(userAccounts.value);
    auto found = std::find_if(accounts.begin(), accounts.end(),
                              [serviceId](const auto& stored) { return stored->serviceId == serviceId; });
    if (found != accounts.end()) {
        if (account) {
            *found = std::move(account);
        } else {
            accounts.erase(found);
        }
    } else if (account) {
        accounts.push_back(std::move(account));
    }
    if (!userAccounts.value.empty() || !accounts.empty()) {
        userAccounts.value = std::move(accounts);
        userAccounts.needsSeal = true;
    }
    markModified();
}

void ConfigurationChunk::setUserAccounts(std::vector<std::unique_ptr<UserAccountSubChunk>> accounts) {
    brelo::LockScope scope(lock.get());
    if (!sameAccounts(userAccounts.value, accounts)) {
        userAccounts.value = std::move(accounts);
        userAccounts.needsSeal = true;
    }
    markModified();
}

void ConfigurationChunk::clearAccessTokens() {
    brelo::LockScope scope(lock.get());
    switch (uploadServiceId) {
        case UserAccountSubChunk::kServiceTwitter:
            twitterToken.clear();
            twitterTokenSecret.clear();
            twitterTokenExpireDate = 0.0;
            break;
        case UserAccountSubChunk::kServiceFacebook:
            facebookToken.clear();
            facebookTokenSecret.clear();
            facebookTokenExpireDate = 0.0;
            break;
        case UserAccountSubChunk::kServiceApple:
            AppleToken.clear();
            AppleTokenExpireDate = 0.0;
            break;
        default:
            break;
    }
    markModified();
}

HeldBytes ConfigurationChunk::getPushDeviceToken() const {
    brelo::LockScope scope(lock.get());
    return pushDeviceToken;
}

void ConfigurationChunk::setPushDeviceToken(const uint8_t* bytes, int32_t length) {
    HeldBytes copy(Binary::copyOf(bytes, bytes != nullptr && length > 0 ? length : 0));
    brelo::LockScope scope(lock.get());
    pushDeviceToken = std::move(copy);
    markModified();
}

}  // namespace veskpaint
