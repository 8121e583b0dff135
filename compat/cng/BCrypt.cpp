#include "compat/cng/BCrypt.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr ULONG kAesBlockLength = 16;
constexpr ULONG kMaxAesKeyLength = 32;
constexpr ULONG kPropertyValueLength = sizeof(ULONG);
// What callers allocate for the key and hash state. The state itself lives behind the
// handle here; a caller's buffer is only checked for its size.
constexpr ULONG kKeyObjectLength = 640;
constexpr ULONG kHashObjectLength = 416;
// Longer inputs are refused before any length arithmetic can overflow.
constexpr ULONG kMaxDataLength = 0x7FFFFFFFu - kAesBlockLength;

enum class ChainingMode { Ecb, Cbc, Cfb };

struct AlgorithmInfo {
    const char16_t* name;
    const char* digestName;  // null for the block cipher
    ULONG blockLength;
    ULONG digestLength;
};

constexpr AlgorithmInfo kAlgorithms[] = {
    {BCRYPT_AES_ALGORITHM, nullptr, kAesBlockLength, 0},
    {BCRYPT_MD5_ALGORITHM, "MD5", 64, 16},
    {BCRYPT_SHA1_ALGORITHM, "SHA1", 64, 20},
    {BCRYPT_SHA256_ALGORITHM, "SHA256", 64, 32},
    {BCRYPT_SHA384_ALGORITHM, "SHA384", 128, 48},
    {BCRYPT_SHA512_ALGORITHM, "SHA512", 128, 64},
};

struct ChainingModeName {
    const char16_t* name;
    ChainingMode mode;
};

constexpr ChainingModeName kChainingModes[] = {
    {BCRYPT_CHAIN_MODE_ECB, ChainingMode::Ecb},
    {BCRYPT_CHAIN_MODE_CBC, ChainingMode::Cbc},
    {BCRYPT_CHAIN_MODE_CFB, ChainingMode::Cfb},
};

enum class ObjectKind { Provider, Key, Hash };

struct CngObject {
    explicit CngObject(ObjectKind objectKind) : kind(objectKind) {}
    CngObject(const CngObject&) = delete;
    CngObject& operator=(const CngObject&) = delete;
    virtual ~CngObject() = default;

    const ObjectKind kind;
};

struct Provider : CngObject {
    Provider(const AlgorithmInfo* algorithmInfo, bool isHmac)
        : CngObject(ObjectKind::Provider), info(algorithmInfo), hmac(isHmac) {}

    bool isCipher() const { return info->digestName == nullptr; }

    const AlgorithmInfo* info;
    const bool hmac;
    ChainingMode mode = ChainingMode::Cbc;
};

struct Key : CngObject {
    Key() : CngObject(ObjectKind::Key) {}
    ~Key() override {
        OPENSSL_cleanse(secret, sizeof secret);
        OPENSSL_cleanse(chain, sizeof chain);
    }

    uint8_t secret[kMaxAesKeyLength] = {};
    ULONG secretLength = 0;
    ChainingMode mode = ChainingMode::Cbc;
    // The chain of calls that pass no initialisation vector of their own.
    uint8_t chain[kAesBlockLength] = {};
};

struct Hash : CngObject {
    explicit Hash(ULONG length) : CngObject(ObjectKind::Hash), digestLength(length) {}
    ~Hash() override {
        EVP_MD_CTX_free(digest);
        EVP_MAC_CTX_free(mac);
    }

    EVP_MD_CTX* digest = nullptr;
    EVP_MAC_CTX* mac = nullptr;
    const ULONG digestLength;
    bool finished = false;
};

// Every live handle, so that a stale or foreign handle is refused instead of followed.
class Registry {
public:
    static Registry& instance() {
        static Registry registry;
        return registry;
    }

    void* add(std::unique_ptr<CngObject> object) {
        std::lock_guard<std::mutex> guard(mutex);
        CngObject* raw = object.release();
        objects.insert(raw);
        return raw;
    }

    CngObject* find(void* handle) {
        std::lock_guard<std::mutex> guard(mutex);
        auto found = objects.find(static_cast<CngObject*>(handle));
        return found != objects.end() ? *found : nullptr;
    }

    template <typename T>
    T* find(void* handle, ObjectKind kind) {
        CngObject* object = find(handle);
        return object != nullptr && object->kind == kind ? static_cast<T*>(object) : nullptr;
    }

    std::unique_ptr<CngObject> remove(void* handle, ObjectKind kind) {
        std::lock_guard<std::mutex> guard(mutex);
        auto found = objects.find(static_cast<CngObject*>(handle));
        if (found == objects.end() || (*found)->kind != kind) {
            return nullptr;
        }
        std::unique_ptr<CngObject> object(*found);
        objects.erase(found);
        return object;
    }

private:
    std::mutex mutex;
    std::unordered_set<CngObject*> objects;
};

bool sameText(const char16_t* a, const char16_t* b) {
    return std::u16string_view(a) == std::u16string_view(b);
}

const AlgorithmInfo* findAlgorithm(const char16_t* name) {
    for (const AlgorithmInfo& info : kAlgorithms) {
        if (sameText(info.name, name)) {
            return &info;
        }
    }
    return nullptr;
}

NTSTATUS readProperty(CngObject* object, const char16_t* property, ULONG* value) {
    if (object->kind == ObjectKind::Provider) {
        const auto* provider = static_cast<Provider*>(object);
        if (sameText(property, BCRYPT_OBJECT_LENGTH)) {
            *value = provider->isCipher() ? kKeyObjectLength : kHashObjectLength;
            return STATUS_SUCCESS;
        }
        if (sameText(property, BCRYPT_BLOCK_LENGTH)) {
            *value = provider->info->blockLength;
            return STATUS_SUCCESS;
        }
        if (sameText(property, BCRYPT_HASH_LENGTH) && !provider->isCipher()) {
            *value = provider->info->digestLength;
            return STATUS_SUCCESS;
        }
    } else if (object->kind == ObjectKind::Key) {
        if (sameText(property, BCRYPT_BLOCK_LENGTH)) {
            *value = kAesBlockLength;
            return STATUS_SUCCESS;
        }
    } else if (sameText(property, BCRYPT_HASH_LENGTH)) {
        *value = static_cast<Hash*>(object)->digestLength;
        return STATUS_SUCCESS;
    }
    return STATUS_NOT_SUPPORTED;
}

const EVP_CIPHER* selectCipher(const Key& key) {
    switch (key.secretLength) {
        case 16:
            return key.mode == ChainingMode::Ecb   ? EVP_aes_128_ecb()
                   : key.mode == ChainingMode::Cbc ? EVP_aes_128_cbc()
                                                   : EVP_aes_128_cfb8();
        case 24:
            return key.mode == ChainingMode::Ecb   ? EVP_aes_192_ecb()
                   : key.mode == ChainingMode::Cbc ? EVP_aes_192_cbc()
                                                   : EVP_aes_192_cfb8();
        default:
            return key.mode == ChainingMode::Ecb   ? EVP_aes_256_ecb()
                   : key.mode == ChainingMode::Cbc ? EVP_aes_256_cbc()
                                                   : EVP_aes_256_cfb8();
    }
}

// Plain bytes wiped when they go.
class SecretBuffer {
public:
    explicit SecretBuffer(size_t size) : bytes(size) {}
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;
    ~SecretBuffer() { OPENSSL_cleanse(bytes.data(), bytes.size()); }

    uint8_t* data() { return bytes.data(); }
    size_t size() const { return bytes.size(); }

private:
    std::vector<uint8_t> bytes;
};

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

NTSTATUS transform(bool encrypting, BCRYPT_KEY_HANDLE hKey, const uint8_t* pbInput, ULONG cbInput,
                   void* pPaddingInfo, uint8_t* pbIV, ULONG cbIV, uint8_t* pbOutput, ULONG cbOutput,
                   ULONG* pcbResult, ULONG dwFlags) {
    Key* key = Registry::instance().find<Key>(hKey, ObjectKind::Key);
    if (key == nullptr) {
        return STATUS_INVALID_HANDLE;
    }
    if (pcbResult == nullptr || pPaddingInfo != nullptr || (dwFlags & ~BCRYPT_BLOCK_PADDING) != 0 ||
        cbInput > kMaxDataLength || (cbInput > 0 && pbInput == nullptr)) {
        return STATUS_INVALID_PARAMETER;
    }
    const bool chained = key->mode != ChainingMode::Ecb;
    if (chained && pbIV != nullptr && cbIV != kAesBlockLength) {
        return STATUS_INVALID_PARAMETER;
    }
    const bool padding = (dwFlags & BCRYPT_BLOCK_PADDING) != 0;
    const bool wholeBlocks = cbInput % kAesBlockLength == 0;
    if (padding ? (!encrypting && (!wholeBlocks || cbInput == 0)) : (key->mode != ChainingMode::Cfb && !wholeBlocks)) {
        return STATUS_INVALID_BUFFER_SIZE;
    }
    const ULONG needed = encrypting && padding ? (cbInput / kAesBlockLength + 1) * kAesBlockLength : cbInput;
    if (pbOutput == nullptr) {
        *pcbResult = needed;
        return STATUS_SUCCESS;
    }
    if (encrypting && cbOutput < needed) {
        *pcbResult = needed;
        return STATUS_BUFFER_TOO_SMALL;
    }

    // Working copies let the output overlap the input.
    SecretBuffer source(encrypting ? needed : cbInput);
    if (cbInput > 0) {
        std::memcpy(source.data(), pbInput, cbInput);
    }
    if (encrypting && padding) {
        const auto padLength = static_cast<uint8_t>(needed - cbInput);
        std::memset(source.data() + cbInput, padLength, padLength);
    }
    SecretBuffer target(source.size() + kAesBlockLength);
    uint8_t* chain = pbIV != nullptr ? pbIV : key->chain;

    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    int updateLength = 0;
    int finalLength = 0;
    if (!context ||
        EVP_CipherInit_ex2(context.get(), selectCipher(*key), key->secret, chained ? chain : nullptr,
                           encrypting ? 1 : 0, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_CipherUpdate(context.get(), target.data(), &updateLength, source.data(),
                         static_cast<int>(source.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), target.data() + updateLength, &finalLength) != 1) {
        return STATUS_NO_MEMORY;
    }
    auto produced = static_cast<ULONG>(updateLength + finalLength);
    if (!encrypting && padding) {
        const uint8_t padLength = target.data()[produced - 1];
        if (padLength == 0 || padLength > kAesBlockLength) {
            return STATUS_DATA_ERROR;
        }
        for (ULONG i = produced - padLength; i < produced; ++i) {
            if (target.data()[i] != padLength) {
                return STATUS_DATA_ERROR;
            }
        }
        produced -= padLength;
    }
    if (cbOutput < produced) {
        *pcbResult = produced;
        return STATUS_BUFFER_TOO_SMALL;
    }
    if (chained && EVP_CIPHER_CTX_get_updated_iv(context.get(), chain, kAesBlockLength) != 1) {
        return STATUS_NO_MEMORY;
    }
    if (produced > 0) {
        std::memcpy(pbOutput, target.data(), produced);
    }
    *pcbResult = produced;
    return STATUS_SUCCESS;
}

NTSTATUS startHash(Hash& hash, const Provider& provider, const uint8_t* secret, ULONG secretLength) {
    const char* digestName = provider.info->digestName;
    if (provider.hmac) {
        EVP_MAC* mac = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr);
        if (mac == nullptr) {
            return STATUS_NO_MEMORY;
        }
        hash.mac = EVP_MAC_CTX_new(mac);
        EVP_MAC_free(mac);
        OSSL_PARAM parameters[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(digestName), 0),
            OSSL_PARAM_construct_end(),
        };
        // An empty key is still a key: a null pointer would mean "keep the previous one".
        static const uint8_t kEmptyKey[1] = {};
        if (hash.mac == nullptr ||
            EVP_MAC_init(hash.mac, secretLength > 0 ? secret : kEmptyKey, secretLength, parameters) != 1) {
            return STATUS_NO_MEMORY;
        }
        return STATUS_SUCCESS;
    }
    EVP_MD* digest = EVP_MD_fetch(nullptr, digestName, nullptr);
    if (digest == nullptr) {
        return STATUS_NO_MEMORY;
    }
    hash.digest = EVP_MD_CTX_new();
    const bool started = hash.digest != nullptr && EVP_DigestInit_ex2(hash.digest, digest, nullptr) == 1;
    EVP_MD_free(digest);
    return started ? STATUS_SUCCESS : STATUS_NO_MEMORY;
}

}  // namespace

NTSTATUS BCryptOpenAlgorithmProvider(BCRYPT_ALG_HANDLE* phAlgorithm, const char16_t* pszAlgId,
                                     const char16_t* pszImplementation, ULONG dwFlags) {
    if (phAlgorithm == nullptr || pszAlgId == nullptr || (dwFlags & ~BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0) {
        return STATUS_INVALID_PARAMETER;
    }
    if (pszImplementation != nullptr && !sameText(pszImplementation, MS_PRIMITIVE_PROVIDER)) {
        return STATUS_NOT_FOUND;
    }
    const AlgorithmInfo* info = findAlgorithm(pszAlgId);
    const bool hmac = (dwFlags & BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0;
    if (info == nullptr || (hmac && info->digestName == nullptr)) {
        return STATUS_NOT_FOUND;
    }
    *phAlgorithm = Registry::instance().add(std::make_unique<Provider>(info, hmac));
    return STATUS_SUCCESS;
}

NTSTATUS BCryptCloseAlgorithmProvider(BCRYPT_ALG_HANDLE hAlgorithm, ULONG dwFlags) {
    if (dwFlags != 0) {
        return STATUS_INVALID_PARAMETER;
    }
    return Registry::instance().remove(hAlgorithm, ObjectKind::Provider) ? STATUS_SUCCESS : STATUS_INVALID_HANDLE;
}

NTSTATUS BCryptGetProperty(BCRYPT_HANDLE hObject, const char16_t* pszProperty, uint8_t* pbOutput, ULONG cbOutput,
                           ULONG* pcbResult, ULONG dwFlags) {
    CngObject* object = Registry::instance().find(hObject);
    if (object == nullptr) {
        return STATUS_INVALID_HANDLE;
    }
    if (pszProperty == nullptr || pcbResult == nullptr || dwFlags != 0) {
        return STATUS_INVALID_PARAMETER;
    }
    ULONG value = 0;
    NTSTATUS status = readProperty(object, pszProperty, &value);
    if (!NT_SUCCESS(status)) {
        return status;
    }
    *pcbResult = kPropertyValueLength;
    if (pbOutput == nullptr) {
        return STATUS_SUCCESS;
    }
    if (cbOutput < kPropertyValueLength) {
        return STATUS_BUFFER_TOO_SMALL;
    }
    std::memcpy(pbOutput, &value, kPropertyValueLength);
    return STATUS_SUCCESS;
}

NTSTATUS BCryptSetProperty(BCRYPT_HANDLE hObject, const char16_t* pszProperty, const uint8_t* pbInput, ULONG cbInput,
                           ULONG dwFlags) {
    CngObject* object = Registry::instance().find(hObject);
    if (object == nullptr) {
        return STATUS_INVALID_HANDLE;
    }
    if (pszProperty == nullptr || dwFlags != 0) {
        return STATUS_INVALID_PARAMETER;
    }
    ChainingMode* target = nullptr;
    if (object->kind == ObjectKind::Provider && static_cast<Provider*>(object)->isCipher()) {
        target = &static_cast<Provider*>(object)->mode;
    } else if (object->kind == ObjectKind::Key) {
        target = &static_cast<Key*>(object)->mode;
    }
    if (target == nullptr || !sameText(pszProperty, BCRYPT_CHAINING_MODE)) {
        return STATUS_NOT_SUPPORTED;
    }
    if (pbInput == nullptr || cbInput % sizeof(char16_t) != 0) {
        return STATUS_INVALID_PARAMETER;
    }
    std::u16string value(cbInput / sizeof(char16_t), u'\0');
    std::memcpy(value.data(), pbInput, cbInput);
    while (!value.empty() && value.back() == u'\0') {
        value.pop_back();
    }
    for (const ChainingModeName& entry : kChainingModes) {
        if (value == entry.name) {
            *target = entry.mode;
            return STATUS_SUCCESS;
        }
    }
    return STATUS_NOT_SUPPORTED;
}

NTSTATUS BCryptGenerateSymmetricKey(BCRYPT_ALG_HANDLE hAlgorithm, BCRYPT_KEY_HANDLE* phKey, uint8_t* pbKeyObject,
                                    ULONG cbKeyObject, const uint8_t* pbSecret, ULONG cbSecret, ULONG dwFlags) {
    Provider* provider = Registry::instance().find<Provider>(hAlgorithm, ObjectKind::Provider);
    if (provider == nullptr || !provider->isCipher()) {
        return STATUS_INVALID_HANDLE;
    }
    if (phKey == nullptr || pbSecret == nullptr || dwFlags != 0 ||
        (cbSecret != 16 && cbSecret != 24 && cbSecret != kMaxAesKeyLength)) {
        return STATUS_INVALID_PARAMETER;
    }
    if (pbKeyObject != nullptr && cbKeyObject < kKeyObjectLength) {
        return STATUS_BUFFER_TOO_SMALL;
    }
    auto key = std::make_unique<Key>();
    std::memcpy(key->secret, pbSecret, cbSecret);
    key->secretLength = cbSecret;
    key->mode = provider->mode;
    *phKey = Registry::instance().add(std::move(key));
    return STATUS_SUCCESS;
}

NTSTATUS BCryptEncrypt(BCRYPT_KEY_HANDLE hKey, const uint8_t* pbInput, ULONG cbInput, void* pPaddingInfo,
                       uint8_t* pbIV, ULONG cbIV, uint8_t* pbOutput, ULONG cbOutput, ULONG* pcbResult,
                       ULONG dwFlags) {
    return transform(true, hKey, pbInput, cbInput, pPaddingInfo, pbIV, cbIV, pbOutput, cbOutput, pcbResult, dwFlags);
}

NTSTATUS BCryptDecrypt(BCRYPT_KEY_HANDLE hKey, const uint8_t* pbInput, ULONG cbInput, void* pPaddingInfo,
                       uint8_t* pbIV, ULONG cbIV, uint8_t* pbOutput, ULONG cbOutput, ULONG* pcbResult,
                       ULONG dwFlags) {
    return transform(false, hKey, pbInput, cbInput, pPaddingInfo, pbIV, cbIV, pbOutput, cbOutput, pcbResult, dwFlags);
}

NTSTATUS BCryptDestroyKey(BCRYPT_KEY_HANDLE hKey) {
    return Registry::instance().remove(hKey, ObjectKind::Key) ? STATUS_SUCCESS : STATUS_INVALID_HANDLE;
}

NTSTATUS BCryptCreateHash(BCRYPT_ALG_HANDLE hAlgorithm, BCRYPT_HASH_HANDLE* phHash, uint8_t* pbHashObject,
                          ULONG cbHashObject, const uint8_t* pbSecret, ULONG cbSecret, ULONG dwFlags) {
    Provider* provider = Registry::instance().find<Provider>(hAlgorithm, ObjectKind::Provider);
    if (provider == nullptr || provider->isCipher()) {
        return STATUS_INVALID_HANDLE;
    }
    if (phHash == nullptr || dwFlags != 0 || cbSecret > kMaxDataLength ||
        (provider->hmac && cbSecret > 0 && pbSecret == nullptr)) {
        return STATUS_INVALID_PARAMETER;
    }
    if (pbHashObject != nullptr && cbHashObject < kHashObjectLength) {
        return STATUS_BUFFER_TOO_SMALL;
    }
    auto hash = std::make_unique<Hash>(provider->info->digestLength);
    NTSTATUS status = startHash(*hash, *provider, pbSecret, cbSecret);
    if (!NT_SUCCESS(status)) {
        return status;
    }
    *phHash = Registry::instance().add(std::move(hash));
    return STATUS_SUCCESS;
}

NTSTATUS BCryptHashData(BCRYPT_HASH_HANDLE hHash, const uint8_t* pbInput, ULONG cbInput, ULONG dwFlags) {
    Hash* hash = Registry::instance().find<Hash>(hHash, ObjectKind::Hash);
    if (hash == nullptr || hash->finished) {
        return STATUS_INVALID_HANDLE;
    }
    if (dwFlags != 0 || (cbInput > 0 && pbInput == nullptr)) {
        return STATUS_INVALID_PARAMETER;
    }
    if (cbInput == 0) {
        return STATUS_SUCCESS;
    }
    const bool hashed = hash->mac != nullptr ? EVP_MAC_update(hash->mac, pbInput, cbInput) == 1
                                             : EVP_DigestUpdate(hash->digest, pbInput, cbInput) == 1;
    return hashed ? STATUS_SUCCESS : STATUS_NO_MEMORY;
}

NTSTATUS BCryptFinishHash(BCRYPT_HASH_HANDLE hHash, uint8_t* pbOutput, ULONG cbOutput, ULONG dwFlags) {
    Hash* hash = Registry::instance().find<Hash>(hHash, ObjectKind::Hash);
    if (hash == nullptr || hash->finished) {
        return STATUS_INVALID_HANDLE;
    }
    if (pbOutput == nullptr || dwFlags != 0 || cbOutput != hash->digestLength) {
        return STATUS_INVALID_PARAMETER;
    }
    bool done = false;
    if (hash->mac != nullptr) {
        size_t written = 0;
        done = EVP_MAC_final(hash->mac, pbOutput, &written, cbOutput) == 1;
    } else {
        unsigned int written = 0;
        done = EVP_DigestFinal_ex(hash->digest, pbOutput, &written) == 1;
    }
    if (!done) {
        return STATUS_NO_MEMORY;
    }
    hash->finished = true;
    return STATUS_SUCCESS;
}

NTSTATUS BCryptDestroyHash(BCRYPT_HASH_HANDLE hHash) {
    return Registry::instance().remove(hHash, ObjectKind::Hash) ? STATUS_SUCCESS : STATUS_INVALID_HANDLE;
}
