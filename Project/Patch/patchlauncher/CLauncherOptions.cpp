/*
 * Keeps the two option flags in INI files through the Windows profile functions. Save ends with
 * Load, so the flags then follow what the files hold wherever a value is found.
 */
#include "CLauncherOptions.h"

#include <cstdlib>

#include <windows.h>

namespace
{
bool WriteTwice(const char* pcSection, const char* pcKey, const char* pcValue, const std::string& kFile)
{
    return WritePrivateProfileStringA(pcSection, pcKey, pcValue, kFile.c_str()) ||
           WritePrivateProfileStringA(pcSection, pcKey, pcValue, kFile.c_str());
}

bool FileExistsHere(const std::string& kPath)
{
    const DWORD uiAttributes = GetFileAttributesA(kPath.c_str());
    // A folder of that name does not count as a file.
    return uiAttributes != INVALID_FILE_ATTRIBUTES && (uiAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
} // namespace

void CLauncherOptions::Load()
{
    const std::string kSetting = m_kFolder + "LauncherSetting.ini";
    char acValue[64] = {};
    // The result is the number of characters copied. With the empty default, a missing key and an
    // empty value both give 0 and lead to the else branch.
    if (GetPrivateProfileStringA("CONFIG", "AUTOSTART", "", acValue, sizeof(acValue), kSetting.c_str()) > 0)
    {
        m_bAutoStart = std::atoi(acValue) != 0;
    }
    else
    {
        m_bAutoStart = false;
        WriteTwice("CONFIG", "AUTOSTART", "0", kSetting);
    }
    for (const char* pcFile : {"CommonOption.ini", "DefualtOption.ini"})
    {
        if (GetPrivateProfileStringA("GRAPHIC", "WINDOWSCREEN", "", acValue, sizeof(acValue),
                                     (m_kFolder + pcFile).c_str()) > 0)
        {
            m_bWindowMode = std::string(acValue) == "TRUE";
            break;
        }
    }
}

void CLauncherOptions::Save()
{
    WriteTwice("CONFIG", "AUTOSTART", m_bAutoStart ? "1" : "0", m_kFolder + "LauncherSetting.ini");
    // Save picks the file by existence, Load by whether it yields a value, so a first file without
    // the key gains it here.
    for (const char* pcFile : {"CommonOption.ini", "DefualtOption.ini"})
        if (FileExistsHere(m_kFolder + pcFile))
        {
            WriteTwice("GRAPHIC", "WINDOWSCREEN", m_bWindowMode ? "TRUE" : "FALSE", m_kFolder + pcFile);
            break;
        }
    Load();
}
