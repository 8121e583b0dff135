#include "compat/cng/DataProtection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kKeyFileName[] = "user-data-protection.key";
constexpr size_t kKeyLength = 32;
constexpr size_t kNonceLength = 12;
constexpr size_t kTagLength = 16;
constexpr uint8_t kBlobVersion = 1;
constexpr size_t kBlobHeaderLength = 1 + kNonceLength + kTagLength;
// Far above any value the system protects; keeps the length arithmetic in range.
constexpr DWORD kMaxProtectedLength = 0x10000000;

struct ProtectionSecret {
    uint8_t bytes[kKeyLength] = {};
    ~ProtectionSecret() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

std::string protectionDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return data;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* user = getpwuid(geteuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') {
        return std::string();
    }
    return std::string(home) + "/.local/share";
}

bool makeProtectionFolders(const std::string& folder) {
    std::string path;
    size_t start = 1;
    while (start <= folder.size()) {
        const size_t slash = folder.find('/', start);
        const size_t end = slash == std::string::npos ? folder.size() : slash;
        path = folder.substr(0, end);
        if (!path.empty() && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// A key file counts only when it is this user's own regular file that nobody else can
// read or change.
bool readProtectionSecret(const std::string& path, ProtectionSecret& secret, int* error) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    struct stat status {};
    bool valid = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
                 (status.st_mode & 077) == 0 && status.st_size == static_cast<off_t>(kKeyLength);
    if (valid) {
        valid = read(fd, secret.bytes, kKeyLength) == static_cast<ssize_t>(kKeyLength);
    }
    close(fd);
    *error = valid ? 0 : EACCES;
    return valid;
}

// Two processes may make the secret at once: each writes its own temporary file and links
// it to the name; the first link wins and both read the winner.
bool createProtectionSecret(const std::string& folder, const std::string& path) {
    if (!makeProtectionFolders(folder)) {
        return false;
    }
    uint8_t fresh[kKeyLength];
    uint8_t suffix[8];
    if (RAND_bytes(fresh, sizeof fresh) != 1 || RAND_bytes(suffix, sizeof suffix) != 1) {
        return false;
    }
    std::string temporary = path + ".";
    for (uint8_t b : suffix) {
        static const char digits[] = "0123456789abcdef";
        temporary += digits[b >> 4];
        temporary += digits[b & 15];
    }
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        OPENSSL_cleanse(fresh, sizeof fresh);
        return false;
    }
    const bool written = write(fd, fresh, sizeof fresh) == static_cast<ssize_t>(sizeof fresh) && fsync(fd) == 0;
    OPENSSL_cleanse(fresh, sizeof fresh);
    close(fd);
    bool linked = written && (link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    unlink(temporary.c_str());
    return linked;
}

bool loadProtectionSecret(ProtectionSecret& secret) {
    const std::string folder = protectionDataFolder();
    if (folder.empty()) {
        return false;
    }
    const std::string path = folder + "/" + kKeyFileName;
    int error = 0;
    if (readProtectionSecret(path, secret, &error)) {
        return true;
    }
    if (error != ENOENT || !createProtectionSecret(folder, path)) {
        return false;
    }
    return readProtectionSecret(path, secret, &error);
}

struct ProtectionCipher {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    ~ProtectionCipher() { EVP_CIPHER_CTX_free(context); }
};

bool addProtectionAssociatedData(EVP_CIPHER_CTX* context, bool encrypt, const DATA_BLOB* entropy) {
    int ignored = 0;
    const uint8_t version = kBlobVersion;
    auto update = encrypt ? EVP_EncryptUpdate : EVP_DecryptUpdate;
    if (update(context, nullptr, &ignored, &version, 1) != 1) {
        return false;
    }
    if (entropy != nullptr && entropy->cbData > 0) {
        if (entropy->pbData == nullptr || entropy->cbData > kMaxProtectedLength) {
            return false;
        }
        return update(context, nullptr, &ignored, entropy->pbData, static_cast<int>(entropy->cbData)) == 1;
    }
    return true;
}

bool validProtectionInput(const DATA_BLOB* blob, DATA_BLOB* out) {
    return blob != nullptr && out != nullptr && (blob->cbData == 0 || blob->pbData != nullptr) &&
           blob->cbData <= kMaxProtectedLength;
}

BOOL failProtection(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

BOOL CryptProtectData(const DATA_BLOB* pDataIn, const char16_t*, const DATA_BLOB* pOptionalEntropy, void*, void*,
                      DWORD, DATA_BLOB* pDataOut) {
    if (!validProtectionInput(pDataIn, pDataOut)) {
        return failProtection(ERROR_INVALID_PARAMETER);
    }
    ProtectionSecret secret;
    if (!loadProtectionSecret(secret)) {
        return failProtection(ERROR_ACCESS_DENIED);
    }
    const size_t total = kBlobHeaderLength + pDataIn->cbData;
    auto* blob = static_cast<uint8_t*>(std::malloc(total));
    if (blob == nullptr) {
        return failProtection(ERROR_NOT_ENOUGH_MEMORY);
    }
    uint8_t* nonce = blob + 1;
    uint8_t* tag = nonce + kNonceLength;
    uint8_t* cipherText = tag + kTagLength;
    blob[0] = kBlobVersion;
    ProtectionCipher cipher;
    int written = 0;
    int finished = 0;
    const bool sealed =
        cipher.context != nullptr && RAND_bytes(nonce, kNonceLength) == 1 &&
        EVP_EncryptInit_ex(cipher.context, EVP_aes_256_gcm(), nullptr, secret.bytes, nonce) == 1 &&
        addProtectionAssociatedData(cipher.context, true, pOptionalEntropy) &&
        (pDataIn->cbData == 0 ||
         EVP_EncryptUpdate(cipher.context, cipherText, &written, pDataIn->pbData, static_cast<int>(pDataIn->cbData)) ==
             1) &&
        EVP_EncryptFinal_ex(cipher.context, cipherText + written, &finished) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipher.context, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagLength), tag) == 1;
    if (!sealed) {
        std::free(blob);
        return failProtection(ERROR_INVALID_DATA);
    }
    pDataOut->cbData = static_cast<DWORD>(total);
    pDataOut->pbData = blob;
    return TRUE;
}

BOOL CryptUnprotectData(const DATA_BLOB* pDataIn, char16_t** ppszDataDescr, const DATA_BLOB* pOptionalEntropy, void*,
                        void*, DWORD, DATA_BLOB* pDataOut) {
    if (!validProtectionInput(pDataIn, pDataOut)) {
        return failProtection(ERROR_INVALID_PARAMETER);
    }
    if (pDataIn->cbData < kBlobHeaderLength || pDataIn->pbData[0] != kBlobVersion) {
        return failProtection(ERROR_INVALID_DATA);
    }
    ProtectionSecret secret;
    if (!loadProtectionSecret(secret)) {
        return failProtection(ERROR_ACCESS_DENIED);
    }
    const uint8_t* nonce = pDataIn->pbData + 1;
    const uint8_t* tag = nonce + kNonceLength;
    const uint8_t* cipherText = tag + kTagLength;
    const size_t length = pDataIn->cbData - kBlobHeaderLength;
    // One byte more than needed, so that an empty value still has a buffer to hand out.
    auto* plain = static_cast<uint8_t*>(std::malloc(length + 1));
    if (plain == nullptr) {
        return failProtection(ERROR_NOT_ENOUGH_MEMORY);
    }
    ProtectionCipher cipher;
    int written = 0;
    int finished = 0;
    uint8_t expectedTag[kTagLength];
    std::memcpy(expectedTag, tag, kTagLength);
    const bool opened =
        cipher.context != nullptr &&
        EVP_DecryptInit_ex(cipher.context, EVP_aes_256_gcm(), nullptr, secret.bytes, nonce) == 1 &&
        addProtectionAssociatedData(cipher.context, false, pOptionalEntropy) &&
        (length == 0 ||
         EVP_DecryptUpdate(cipher.context, plain, &written, cipherText, static_cast<int>(length)) == 1) &&
        EVP_CIPHER_CTX_ctrl(cipher.context, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagLength), expectedTag) == 1 &&
        EVP_DecryptFinal_ex(cipher.context, plain + written, &finished) == 1;
    if (!opened) {
        OPENSSL_cleanse(plain, length + 1);
        std::free(plain);
        return failProtection(ERROR_INVALID_DATA);
    }
    if (ppszDataDescr != nullptr) {
        *ppszDataDescr = nullptr;
    }
    pDataOut->cbData = static_cast<DWORD>(length);
    pDataOut->pbData = plain;
    return TRUE;
}

namespace compat::cng {

const char* dataProtectionKeyFileName() {
    return kKeyFileName;
}

}  // namespace compat::cng
