/*
 * Checks bytes against Ed25519 signatures looked up by file name, using OpenSSL. A key and a
 * signature file have to be loaded first, in either order; VerifyFile reads the whole file into
 * memory and passes it to VerifyBytes, which does the check. Until both are loaded, every check
 * answers false.
 */
#include "CPatchSignature.h"

#include <windows.h>

#include <openssl/evp.h>

#include <fstream>
#include <sstream>

namespace
{
bool SignatureFromHex(const std::string& kHex, uint8_t* pucOut, size_t uiBytes)
{
    // The exact length keeps the indexing below in range: 32 bytes need 64 digits, 64 bytes need
    // 128.
    if (kHex.size() != uiBytes * 2)
        return false;
    for (size_t i = 0; i < uiBytes; ++i)
    {
        unsigned uiValue = 0;
        for (size_t j = 0; j < 2; ++j)
        {
            const char c = kHex[i * 2 + j];
            unsigned uiDigit = 0;
            if (c >= '0' && c <= '9')
                uiDigit = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                uiDigit = unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                uiDigit = unsigned(c - 'A' + 10);
            else
                return false;
            // The high digit comes first: "3f" gives 3 * 16 + 15 = 63.
            uiValue = uiValue * 16 + uiDigit;
        }
        pucOut[i] = uint8_t(uiValue);
    }
    return true;
}
} // namespace

bool CPatchSignature::SetPublicKeyHex(const std::string& kHex)
{
    m_bHasKey = SignatureFromHex(kHex, m_aucKey, sizeof(m_aucKey));
    return m_bHasKey;
}

bool CPatchSignature::LoadPublicKeyFromSettings(const std::string& kSettingFile)
{
    // Dropped before reading, so a call without a settings file does not leave an earlier key in
    // force.
    m_bHasKey = false;
    if (kSettingFile.empty())
        return false;
    char acValue[MAX_PATH] = {};
    const DWORD dwLength =
        GetPrivateProfileStringA("SECURITY", "LAUNCHER_PUBLIC_KEY", "", acValue, sizeof(acValue), kSettingFile.c_str());
    return SetPublicKeyHex(std::string(acValue, dwLength));
}

bool CPatchSignature::LoadSignatures(const std::string& kPath)
{
    m_kSignatures.clear();
    std::ifstream kIn(kPath, std::ios::binary);
    if (!kIn)
        return false;
    std::string kLine;
    while (std::getline(kIn, kLine))
    {
        if (!kLine.empty() && kLine.back() == '\r')
            kLine.pop_back();
        if (kLine.empty())
            continue;
        // Splitting at the last blank lets file names contain blanks themselves. A blank at
        // position 0 would mean an empty name and counts as malformed.
        const size_t uiBlank = kLine.rfind(' ');
        uint8_t aucSignature[64];
        if (uiBlank == std::string::npos || uiBlank == 0 ||
            !SignatureFromHex(kLine.substr(uiBlank + 1), aucSignature, sizeof(aucSignature)))
        {
            m_kSignatures.clear();
            return false;
        }
        // A name that occurs twice keeps the signature of its later line.
        m_kSignatures[kLine.substr(0, uiBlank)] =
            std::string(reinterpret_cast<const char*>(aucSignature), sizeof(aucSignature));
    }
    return true;
}

bool CPatchSignature::VerifyFile(const std::string& kName, const std::string& kPath) const
{
    std::ifstream kIn(kPath, std::ios::binary);
    if (!kIn)
        return false;
    std::ostringstream kBytes;
    kBytes << kIn.rdbuf();
    return VerifyBytes(kName, kBytes.str());
}

bool CPatchSignature::VerifyBytes(const std::string& kName, const std::string& kBytes) const
{
    const auto it = m_kSignatures.find(kName);
    // A file that the signature file does not name fails like one with a wrong signature.
    if (!m_bHasKey || it == m_kSignatures.end())
        return false;
    EVP_PKEY* pkKey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, m_aucKey, sizeof(m_aucKey));
    if (pkKey == nullptr)
        return false;
    EVP_MD_CTX* pkContext = EVP_MD_CTX_new();
    bool bValid = false;
    // No digest is named because Ed25519 hashes the message itself; OpenSSL accepts it only in one
    // call over all the bytes, not in pieces.
    if (pkContext != nullptr && EVP_DigestVerifyInit(pkContext, nullptr, nullptr, nullptr, pkKey) == 1)
    {
        bValid =
            EVP_DigestVerify(pkContext, reinterpret_cast<const unsigned char*>(it->second.data()), it->second.size(),
                             reinterpret_cast<const unsigned char*>(kBytes.data()), kBytes.size()) == 1;
    }
    EVP_MD_CTX_free(pkContext);
    EVP_PKEY_free(pkKey);
    return bValid;
}
