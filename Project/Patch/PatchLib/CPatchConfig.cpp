/*
 * Holds the launcher's settings and derives its folders from the place of the program file.
 * Construction fills in built-in values, LoadConnectSettings replaces those its file names, and
 * LoadLanguage picks the language from a second file. Paths below the game folder depend on the
 * program running from a "Bin" folder; elsewhere they come out empty, and the readers and writers
 * treat an empty path as no file. Two fixed tables decide which files stay loose and which folders
 * are packed.
 */
#include "CPatchConfig.h"

#include <windows.h>

#include <cstdlib>

#include "PatchPath.h"

namespace
{
const char* const s_apcLooseExtensions[] = {".ini", ".fxo", ".ani", ".cur", ".mp3", ".wav"};
const char* const s_apcPackedFolders[] = {"Data/Actor", "Data/DataTable", "Data/Effect", "Data/Font",
                                          "Data/Map",   "Data/Shader",    "Data/UI"};

// A profile value read with a default into a 260-byte buffer, as the launcher reads its settings.
std::string ReadProfileText(const char* pcSection, const char* pcKey, const char* pcDefault, const std::string& kFile)
{
    // Without a file the default is returned directly, so Windows is never asked with an empty
    // file name.
    if (kFile.empty())
        return pcDefault;
    char acValue[MAX_PATH] = {};
    const DWORD dwLength =
        GetPrivateProfileStringA(pcSection, pcKey, pcDefault, acValue, sizeof(acValue), kFile.c_str());
    return std::string(acValue, dwLength);
}

// Folds only the letters A to Z, so the result does not depend on the system's locale. "bin"
// equals "Bin", while "Bin2" fails at the last test because one character remains.
bool EqualsNoCase(const std::string& kA, const char* pcB)
{
    size_t i = 0;
    for (; i < kA.size() && pcB[i] != '\0'; ++i)
    {
        const char cA = (kA[i] >= 'A' && kA[i] <= 'Z') ? char(kA[i] - 'A' + 'a') : kA[i];
        const char cB = (pcB[i] >= 'A' && pcB[i] <= 'Z') ? char(pcB[i] - 'A' + 'a') : pcB[i];
        if (cA != cB)
            return false;
    }
    return i == kA.size() && pcB[i] == '\0';
}
} // namespace

CPatchConfig& CPatchConfig::GetInstance()
{
    static CPatchConfig s_kInstance;
    return s_kInstance;
}

CPatchConfig::CPatchConfig()
{
    ResetToBuiltIn();
}

void CPatchConfig::ResetToBuiltIn()
{
    m_kServerAddress = "http://patch.oskep.example/TVQ/";
    m_kUserName.clear();
    m_kPassword.clear();
    // The port is kept as text so that LoadConnectSettings can fill it through the same string
    // table as the other settings.
    m_kPort = "80";
    m_kUpdateDir = "/Patch/Update/";
    m_kLauncherUpdateDir = "/Patch/LauncherUpdate/";
    m_kVersionFileName = "version.bin";
    m_kVersionHeadFileName = "versionhead.bin";
    m_kLauncherListName = "LauncherVersion.bin";
    m_kExtraArgument.clear();
    m_kRegistryPath = "Oskep\\Taluvesta";
    m_bRegistryUser = true;
    m_kLanguage.clear();
}

std::string CPatchConfig::GetUserName() const
{
    // The word "NULL" in the settings means no user name, so callers get an empty string for it.
    return m_kUserName == "NULL" ? std::string() : m_kUserName;
}

std::string CPatchConfig::GetPassword() const
{
    return m_kPassword == "NULL" ? std::string() : m_kPassword;
}

int CPatchConfig::GetPort() const
{
    // A text that does not begin with a number gives 0.
    return std::atoi(m_kPort.c_str());
}

std::string CPatchConfig::GetGameFolder() const
{
    std::string kFolder = GetProgramFolder(); // ends in "/"
    // Four characters are the least that "Bin/" needs; the check also protects the pop_back below
    // from an empty string.
    if (kFolder.size() < 4)
        return std::string();
    // The trailing slash must go first, or rfind would find it instead of the one before the last
    // folder. "G:/TVQ/Bin/" becomes "G:/TVQ/Bin", its last part is "Bin", and the result is
    // "G:/TVQ/".
    kFolder.pop_back();
    const size_t uiSlash = kFolder.rfind('/');
    const std::string kLast = uiSlash == std::string::npos ? kFolder : kFolder.substr(uiSlash + 1);
    if (uiSlash == std::string::npos || !EqualsNoCase(kLast, "Bin"))
        return std::string();
    return kFolder.substr(0, uiSlash + 1);
}

std::string CPatchConfig::GetTempFolder() const
{
    // The empty result is passed on; appending to it would give a folder relative to the current
    // directory.
    const std::string kGame = GetGameFolder();
    return kGame.empty() ? std::string() : kGame + "downtemps/";
}

std::string CPatchConfig::GetOwnExeName() const
{
    return GetProgramFileName();
}

std::string CPatchConfig::GetSettingFilePath() const
{
    const std::string kGame = GetGameFolder();
    return kGame.empty() ? std::string() : kGame + "Bin/Setting/LauncherSetting.ini";
}

std::string CPatchConfig::GetLanguage() const
{
    // Reads the file at each call and does not look at m_kLanguage. A missing file or key gives
    // "DEFAULT", which LoadLanguage relies on.
    return ReadProfileText("CONFIG", "LANGUAGE", "DEFAULT", GetSettingFilePath());
}

bool CPatchConfig::SetLanguage(const std::string& kLanguage)
{
    const std::string kFile = GetSettingFilePath();
    // The test for an empty path stands first so that nothing is written without a known file. The
    // member takes the new language only after a successful write and is emptied otherwise.
    const bool bWritten =
        !kFile.empty() && WritePrivateProfileStringA("CONFIG", "LANGUAGE", kLanguage.c_str(), kFile.c_str()) != FALSE;
    m_kLanguage = bWritten ? kLanguage : std::string();
    return bWritten;
}

void CPatchConfig::LoadLanguage()
{
    // Three cases: an empty entry selects English in memory and leaves the file alone, "DEFAULT"
    // also writes English into the file through SetLanguage, and another value is taken as it
    // stands.
    const std::string kValue = GetLanguage();
    if (kValue.empty())
        m_kLanguage = "ENGLISH";
    else if (kValue == "DEFAULT")
        SetLanguage("ENGLISH");
    else
        m_kLanguage = kValue;
}

bool CPatchConfig::LoadConnectSettings()
{
    const std::string kFile = GetProgramFolder() + "LauncherConnect.ini";
    // Without the file each setting keeps its current value. Nothing is reset before loading, so
    // values from an earlier load also stay unless ResetToBuiltIn runs first.
    if (!FileExists(kFile))
        return false;

    struct Setting
    {
        const char* m_pcKey;
        std::string* m_pkValue;
    };
    // Each row ties a key to the address of a member, so the loop stores straight into the object.
    // A new text setting needs only another row.
    const Setting akSettings[] = {
        {"IP", &m_kServerAddress},
        {"ID", &m_kUserName},
        {"PASS", &m_kPassword},
        {"PORT", &m_kPort},
        {"SERVERDIR", &m_kUpdateDir},
        {"LAUNCHERDIR", &m_kLauncherUpdateDir},
        {"REGEDITPATH", &m_kRegistryPath},
        {"CMDLINE", &m_kExtraArgument},
    };
    for (const Setting& kSetting : akSettings)
    {
        const std::string kValue = ReadProfileText("Connect", kSetting.m_pcKey, "DEFAULT", kFile);
        // "DEFAULT" marks a key that is missing, and the member is kept. A key present with no
        // value gives an empty text, which does replace it.
        if (kValue != "DEFAULT")
            *kSetting.m_pkValue = kValue;
    }
    // Handled apart because the target is a bool: "TRUE" in capitals gives true, other text gives
    // false, and an empty or missing value changes nothing.
    const std::string kRegUser = ReadProfileText("Connect", "REG_USER", "DEFAULT", kFile);
    if (!kRegUser.empty() && kRegUser != "DEFAULT")
        m_bRegistryUser = kRegUser == "TRUE";
    return true;
}

bool CPatchConfig::IsLooseFile(const std::string& kName) const
{
    // The extension is searched for as plain text within the name, and upper and lower case count
    // as different.
    for (const char* pcExtension : s_apcLooseExtensions)
    {
        if (kName.find(pcExtension) != std::string::npos)
            return true;
    }
    return false;
}

bool CPatchConfig::IsPackedPath(const std::string& kPath, const std::string& kGameFolder) const
{
    const std::string kFolder = GetFolderPart(kPath);
    const std::string kGame = GetFolderPart(kGameFolder);
    // Searching for the joined text also covers subfolders: with a game part of "G:/TVQ/", a
    // folder "G:/TVQ/Data/UI/Icons/" contains "G:/TVQ/Data/UI" and counts as packed.
    for (const char* pcPacked : s_apcPackedFolders)
    {
        if (kFolder.find(kGame + pcPacked) != std::string::npos)
            return true;
    }
    return false;
}
