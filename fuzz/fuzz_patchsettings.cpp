// The launcher's settings files as values are read from them: the input is split at "%%%%\n" into the connection
// override beside the program ("LauncherConnect.ini"), the launcher settings ("Bin/Setting/LauncherSetting.ini")
// and the client options ("Bin/Setting/CommonOption.ini") of a scratch installation. The patch configuration,
// the language, the option boxes and the web addresses are loaded from them and used; the options are saved and
// must read back as saved.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "CLauncherOptions.h"
#include "CLauncherPages.h"
#include "CPatchConfig.h"
#include "PatchPath.h"

namespace
{
const std::string& GameFolder()
{
    static const std::string s_kFolder = []
    {
        char acPattern[] = "/tmp/fuzz_patchsettings-XXXXXX";
        const char* pcFolder = mkdtemp(acPattern);
        const std::string kGame = std::string(pcFolder != nullptr ? pcFolder : "/tmp") + "/Game/";
        std::error_code kError;
        std::filesystem::create_directories(kGame + "Bin/Setting", kError);
        SetProgramPathOverride(kGame + "Bin/patchlauncher");
        return kGame;
    }();
    return s_kFolder;
}

void WriteFile(const std::string& kPath, std::string_view kText)
{
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (pkFile == nullptr)
        return;
    std::fwrite(kText.data(), 1, kText.size(), pkFile);
    std::fclose(pkFile);
}

// The next part of the input up to the separator (the rest when there is none).
std::string_view NextPart(std::string_view& kInput)
{
    const size_t uiEnd = kInput.find("%%%%\n");
    const std::string_view kPart = kInput.substr(0, uiEnd);
    kInput = uiEnd == std::string_view::npos ? std::string_view() : kInput.substr(uiEnd + 5);
    return kPart;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string& kGame = GameFolder();
    const std::string kSettingFolder = kGame + "Bin/Setting/";
    std::string_view kInput(reinterpret_cast<const char*>(pucData), uiSize);
    WriteFile(kGame + "Bin/LauncherConnect.ini", NextPart(kInput));
    WriteFile(kSettingFolder + "LauncherSetting.ini", NextPart(kInput));
    WriteFile(kSettingFolder + "CommonOption.ini", NextPart(kInput));

    CPatchConfig& kConfig = CPatchConfig::GetInstance();
    kConfig.ResetToBuiltIn();
    if (!kConfig.LoadConnectSettings())
        __builtin_trap();
    volatile size_t uiUsed = kConfig.GetUserName().size() + kConfig.GetPassword().size() +
                             kConfig.GetVersionFilePath().size() + kConfig.GetVersionHeadFilePath().size() +
                             kConfig.GetLauncherListRemotePath().size() + size_t(kConfig.GetPort() & 0xFFFF);
    (void)uiUsed;

    kConfig.LoadLanguage();
    if (kConfig.GetLoadedLanguage().empty())
        __builtin_trap();

    CLauncherPages kPages;
    kPages.Load(kSettingFolder + "LauncherSetting.ini");
    const int iLanguage = CLauncherPages::FindLanguage(kConfig.GetLoadedLanguage());
    volatile size_t uiAddresses = kPages.GetNewsAddress(iLanguage).size() +
                                  kPages.GetReleaseNotesAddress(iLanguage).size() + kPages.GetBannerAddress().size() +
                                  kPages.GetLinkAddress(CLauncherPages::eFaq, iLanguage).size();
    (void)uiAddresses;

    CLauncherOptions kOptions(kSettingFolder);
    kOptions.Load();
    const bool bAutoStart = !kOptions.m_bAutoStart;
    const bool bWindowMode = !kOptions.m_bWindowMode;
    kOptions.m_bAutoStart = bAutoStart;
    kOptions.m_bWindowMode = bWindowMode;
    kOptions.Save();
    if (kOptions.m_bAutoStart != bAutoStart || kOptions.m_bWindowMode != bWindowMode)
        __builtin_trap();
    return 0;
}
