// Fuzzes InternetCrackUrlA: arbitrary bytes as an address, with caller buffers of sizes chosen by the input. An
// accepted address must fill only what fits, name a host of the allowed characters, and crack to the same parts
// again when put back together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wininet.h>

namespace
{
DWORD Limited(size_t uiSize, DWORD dwLimit)
{
    return uiSize < dwLimit ? DWORD(uiSize) : dwLimit;
}

struct CrackedUrl
{
    char m_acScheme[INTERNET_MAX_SCHEME_LENGTH];
    char m_acHost[INTERNET_MAX_HOST_NAME_LENGTH];
    char m_acUser[64];
    char m_acPassword[64];
    char m_acPath[INTERNET_MAX_PATH_LENGTH];
    char m_acExtra[512];
    URL_COMPONENTSA m_kParts;
};

bool Crack(const std::string& kUrl, DWORD dwLimit, CrackedUrl& kOut)
{
    std::memset(&kOut, 0, sizeof(kOut));
    URL_COMPONENTSA& kParts = kOut.m_kParts;
    kParts.dwStructSize = sizeof(kParts);
    kParts.lpszScheme = kOut.m_acScheme;
    kParts.dwSchemeLength = Limited(sizeof(kOut.m_acScheme), dwLimit);
    kParts.lpszHostName = kOut.m_acHost;
    kParts.dwHostNameLength = Limited(sizeof(kOut.m_acHost), dwLimit);
    kParts.lpszUserName = kOut.m_acUser;
    kParts.dwUserNameLength = Limited(sizeof(kOut.m_acUser), dwLimit);
    kParts.lpszPassword = kOut.m_acPassword;
    kParts.dwPasswordLength = Limited(sizeof(kOut.m_acPassword), dwLimit);
    kParts.lpszUrlPath = kOut.m_acPath;
    kParts.dwUrlPathLength = Limited(sizeof(kOut.m_acPath), dwLimit);
    kParts.lpszExtraInfo = kOut.m_acExtra;
    kParts.dwExtraInfoLength = Limited(sizeof(kOut.m_acExtra), dwLimit);
    return InternetCrackUrlA(kUrl.data(), DWORD(kUrl.size()), 0, &kParts) != FALSE;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize == 0)
        return 0;
    // A small first byte shrinks the buffers to its value, so that parts that do not fit are met too.
    const DWORD dwLimit = pucData[0] < 64 ? pucData[0] : 0xffff;
    const std::string kUrl(reinterpret_cast<const char*>(pucData + 1), uiSize - 1);
    if (kUrl.empty())
        return 0;
    CrackedUrl kFirst;
    if (!Crack(kUrl, dwLimit, kFirst))
        return 0;
    const URL_COMPONENTSA& kParts = kFirst.m_kParts;
    if (kParts.dwHostNameLength == 0 || kParts.dwHostNameLength >= INTERNET_MAX_HOST_NAME_LENGTH ||
        std::strlen(kFirst.m_acHost) != kParts.dwHostNameLength || kParts.nPort == 0)
        std::abort();
    if (std::strspn(kFirst.m_acHost, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_[]:") !=
        kParts.dwHostNameLength)
        std::abort();
    if (kParts.nScheme != INTERNET_SCHEME_HTTP && kParts.nScheme != INTERNET_SCHEME_HTTPS &&
        kParts.nScheme != INTERNET_SCHEME_FTP)
        std::abort();

    // Put together again, without the account, the address cracks to the same host, port, path and extra.
    const std::string kRebuilt = std::string(kFirst.m_acScheme, kParts.dwSchemeLength) + "://" +
                                 std::string(kFirst.m_acHost, kParts.dwHostNameLength) + ":" +
                                 std::to_string(kParts.nPort) + std::string(kFirst.m_acPath, kParts.dwUrlPathLength) +
                                 std::string(kFirst.m_acExtra, kParts.dwExtraInfoLength);
    CrackedUrl kSecond;
    if (!Crack(kRebuilt, 0xffff, kSecond))
        std::abort();
    if (kSecond.m_kParts.nScheme != kParts.nScheme || kSecond.m_kParts.nPort != kParts.nPort ||
        std::strcmp(kSecond.m_acHost, kFirst.m_acHost) != 0 || std::strcmp(kSecond.m_acPath, kFirst.m_acPath) != 0 ||
        std::strcmp(kSecond.m_acExtra, kFirst.m_acExtra) != 0)
        std::abort();
    return 0;
}
