// A fresh Ed25519 key pair for tests of signed releases: the public key as hex (as LauncherSetting.ini holds it)
// and a signer of byte strings (hex, as a signature file holds it).
#pragma once

#include <openssl/evp.h>

#include <cstdio>
#include <string>

// A fresh Ed25519 key pair: the public key as hex and a signer of byte strings.
class TestSigner
{
public:
    TestSigner()
    {
        EVP_PKEY_CTX* pkContext = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(pkContext);
        EVP_PKEY_keygen(pkContext, &m_pkKey);
        EVP_PKEY_CTX_free(pkContext);
    }
    ~TestSigner() { EVP_PKEY_free(m_pkKey); }

    std::string PublicHex() const
    {
        unsigned char aucKey[32];
        size_t uiLength = sizeof(aucKey);
        EVP_PKEY_get_raw_public_key(m_pkKey, aucKey, &uiLength);
        return Hex(aucKey, uiLength);
    }
    std::string Sign(const std::string& kBytes) const
    {
        unsigned char aucSignature[64];
        size_t uiLength = sizeof(aucSignature);
        EVP_MD_CTX* pkContext = EVP_MD_CTX_new();
        EVP_DigestSignInit(pkContext, nullptr, nullptr, nullptr, m_pkKey);
        EVP_DigestSign(pkContext, aucSignature, &uiLength, reinterpret_cast<const unsigned char*>(kBytes.data()),
                       kBytes.size());
        EVP_MD_CTX_free(pkContext);
        return Hex(aucSignature, uiLength);
    }

private:
    static std::string Hex(const unsigned char* pucBytes, size_t uiLength)
    {
        std::string kHex;
        char acDigits[3];
        for (size_t i = 0; i < uiLength; ++i)
        {
            std::snprintf(acDigits, sizeof(acDigits), "%02x", pucBytes[i]);
            kHex += acDigits;
        }
        return kHex;
    }
    EVP_PKEY* m_pkKey = nullptr;
};
