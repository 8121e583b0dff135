#pragma once

#include <cstdint>

#include "compat/cng/NtStatus.h"

// The primitive functions of the cryptography interface that the system calls: AES in
// ECB, CBC and CFB mode, the MD5 and SHA digests and their HMAC forms. Inputs are const
// here; nothing depends on the interface writing through them.
//
// Behaviour the callers rely on, kept as the platform has it:
// - Every call returns a status; a negative one is a failure and changes nothing.
// - Encrypting or decrypting with a null output buffer only reports the size needed.
// - With BCRYPT_BLOCK_PADDING every encrypting call pads its own input (PKCS#7 to the
//   16-byte block) and every decrypting call removes and checks the padding of its own
//   input; without it ECB and CBC take whole blocks only.
// - CFB feeds back one byte per step (a message block length of 1), the platform's
//   default for AES.
// - The initialisation vector passed in is updated in place, so that consecutive calls
//   continue one chain.
// - A hash handle is finished once; its digest length must be given exactly.

using BCRYPT_HANDLE = void*;
using BCRYPT_ALG_HANDLE = void*;
using BCRYPT_KEY_HANDLE = void*;
using BCRYPT_HASH_HANDLE = void*;

inline constexpr char16_t BCRYPT_AES_ALGORITHM[] = u"AES";
inline constexpr char16_t BCRYPT_MD5_ALGORITHM[] = u"MD5";
inline constexpr char16_t BCRYPT_SHA1_ALGORITHM[] = u"SHA1";
inline constexpr char16_t BCRYPT_SHA256_ALGORITHM[] = u"SHA256";
inline constexpr char16_t BCRYPT_SHA384_ALGORITHM[] = u"SHA384";
inline constexpr char16_t BCRYPT_SHA512_ALGORITHM[] = u"SHA512";
inline constexpr char16_t MS_PRIMITIVE_PROVIDER[] = u"Microsoft Primitive Provider";

inline constexpr char16_t BCRYPT_OBJECT_LENGTH[] = u"ObjectLength";
inline constexpr char16_t BCRYPT_BLOCK_LENGTH[] = u"BlockLength";
inline constexpr char16_t BCRYPT_HASH_LENGTH[] = u"HashDigestLength";
inline constexpr char16_t BCRYPT_CHAINING_MODE[] = u"ChainingMode";
inline constexpr char16_t BCRYPT_CHAIN_MODE_ECB[] = u"ChainingModeECB";
inline constexpr char16_t BCRYPT_CHAIN_MODE_CBC[] = u"ChainingModeCBC";
inline constexpr char16_t BCRYPT_CHAIN_MODE_CFB[] = u"ChainingModeCFB";

constexpr ULONG BCRYPT_ALG_HANDLE_HMAC_FLAG = 0x00000008;
constexpr ULONG BCRYPT_BLOCK_PADDING = 0x00000001;

NTSTATUS BCryptOpenAlgorithmProvider(BCRYPT_ALG_HANDLE* phAlgorithm, const char16_t* pszAlgId,
                                     const char16_t* pszImplementation, ULONG dwFlags);
NTSTATUS BCryptCloseAlgorithmProvider(BCRYPT_ALG_HANDLE hAlgorithm, ULONG dwFlags);

// A null output asks for the property's size in *pcbResult.
NTSTATUS BCryptGetProperty(BCRYPT_HANDLE hObject, const char16_t* pszProperty, uint8_t* pbOutput, ULONG cbOutput,
                           ULONG* pcbResult, ULONG dwFlags);
NTSTATUS BCryptSetProperty(BCRYPT_HANDLE hObject, const char16_t* pszProperty, const uint8_t* pbInput, ULONG cbInput,
                           ULONG dwFlags);

NTSTATUS BCryptGenerateSymmetricKey(BCRYPT_ALG_HANDLE hAlgorithm, BCRYPT_KEY_HANDLE* phKey, uint8_t* pbKeyObject,
                                    ULONG cbKeyObject, const uint8_t* pbSecret, ULONG cbSecret, ULONG dwFlags);
NTSTATUS BCryptEncrypt(BCRYPT_KEY_HANDLE hKey, const uint8_t* pbInput, ULONG cbInput, void* pPaddingInfo,
                       uint8_t* pbIV, ULONG cbIV, uint8_t* pbOutput, ULONG cbOutput, ULONG* pcbResult,
                       ULONG dwFlags);
NTSTATUS BCryptDecrypt(BCRYPT_KEY_HANDLE hKey, const uint8_t* pbInput, ULONG cbInput, void* pPaddingInfo,
                       uint8_t* pbIV, ULONG cbIV, uint8_t* pbOutput, ULONG cbOutput, ULONG* pcbResult,
                       ULONG dwFlags);
NTSTATUS BCryptDestroyKey(BCRYPT_KEY_HANDLE hKey);

NTSTATUS BCryptCreateHash(BCRYPT_ALG_HANDLE hAlgorithm, BCRYPT_HASH_HANDLE* phHash, uint8_t* pbHashObject,
                          ULONG cbHashObject, const uint8_t* pbSecret, ULONG cbSecret, ULONG dwFlags);
NTSTATUS BCryptHashData(BCRYPT_HASH_HANDLE hHash, const uint8_t* pbInput, ULONG cbInput, ULONG dwFlags);
NTSTATUS BCryptFinishHash(BCRYPT_HASH_HANDLE hHash, uint8_t* pbOutput, ULONG cbOutput, ULONG dwFlags);
NTSTATUS BCryptDestroyHash(BCRYPT_HASH_HANDLE hHash);
