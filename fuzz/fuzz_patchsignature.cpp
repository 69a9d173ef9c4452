// Fuzzes the launcher's signature checks: the first line of the input is the public-key text of the launcher
// settings ([SECURITY] LAUNCHER_PUBLIC_KEY), the rest a downloaded signature file. A key is taken only from 64
// hex digits; a loaded signature file is then used to verify bytes under a name it holds; a refused one leaves
// no signature to verify with.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "CPatchSignature.h"

namespace
{
const std::string& ScratchFolder()
{
    static const std::string s_kFolder = []
    {
        char acPattern[] = "/tmp/fuzz_patchsignature-XXXXXX";
        const char* pcFolder = mkdtemp(acPattern);
        return std::string(pcFolder != nullptr ? pcFolder : "/tmp") + "/";
    }();
    return s_kFolder;
}

bool WriteFile(const std::string& kPath, const std::string& kBytes)
{
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (pkFile == nullptr)
        return false;
    const bool bOk = std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    return std::fclose(pkFile) == 0 && bOk;
}

bool IsKeyText(const std::string& kText)
{
    return kText.size() == 64 && kText.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string kBytes(reinterpret_cast<const char*>(pucData), uiSize);
    const size_t uiLineEnd = kBytes.find('\n');
    const std::string kKeyText = kBytes.substr(0, uiLineEnd);
    const std::string kSignatures = uiLineEnd == std::string::npos ? std::string() : kBytes.substr(uiLineEnd + 1);

    CPatchSignature kDirect;
    if (kDirect.SetPublicKeyHex(kKeyText) != IsKeyText(kKeyText) || kDirect.HasPublicKey() != IsKeyText(kKeyText))
        std::abort();

    // The same text through the settings file, as the launcher reads it.
    const std::string kSettings = ScratchFolder() + "LauncherSetting.ini";
    const std::string kSigFile = ScratchFolder() + "LauncherVersion.bin.sig";
    CPatchSignature kSignature;
    if (kKeyText.find_first_of("\r\0", 0, 2) == std::string::npos &&
        WriteFile(kSettings, "[SECURITY]\nLAUNCHER_PUBLIC_KEY=" + kKeyText + "\n"))
    {
        // The profile reader may trim blanks around a value; inside them the key must be 64 hex digits.
        std::string kTrimmed = kKeyText;
        kTrimmed.erase(0, kTrimmed.find_first_not_of(" \t"));
        kTrimmed.erase(kTrimmed.find_last_not_of(" \t") + 1);
        if (kSignature.LoadPublicKeyFromSettings(kSettings) != kSignature.HasPublicKey() ||
            (kSignature.HasPublicKey() && !IsKeyText(kTrimmed)))
            std::abort();
    }
    if (!WriteFile(kSigFile, kSignatures))
        return 0;
    if (kSignature.LoadSignatures(kSigFile))
    {
        // The name of the first signed line, verified against the file's own bytes and the file.
        const size_t uiLineLength = kSignatures.find('\n');
        const std::string kLine = kSignatures.substr(0, uiLineLength);
        const size_t uiBlank = kLine.rfind(' ');
        const std::string kName = uiBlank == std::string::npos ? std::string() : kLine.substr(0, uiBlank);
        kSignature.VerifyBytes(kName, kSignatures);
        kSignature.VerifyFile(kName, kSigFile);
    }
    else if (kSignature.VerifyBytes("LauncherVersion.bin", kSignatures))
    {
        std::abort(); // a refused file leaves no signature behind
    }
    std::remove(kSigFile.c_str());
    std::remove(kSettings.c_str());
    return 0;
}
