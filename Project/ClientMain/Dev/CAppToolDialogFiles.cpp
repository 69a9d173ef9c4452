/*
 * Reads folders and INI files for the tool dialogs and turns them into combo box entries, file
 * paths and filter answers. ScanFolder is the one directory walk; FillFileCombo runs it with a
 * callback that adds each name to the box. The path builders and INI readers put a file name
 * directly behind the folder text, so that text must end in a separator. A null folder counts as
 * empty text.
 */
#include "CAppToolDialogFiles.h"

#include <cstdio>
#include <cstring>

#include "windows.h"

bool CAppToolDialogFiles::ScanFolder(const char* pcFolder, const char* pcExtension,
                                     const std::function<void(const char*)>& pfnAdd)
{
    // An empty extension is found in every name, so a null or empty one lets all files through.
    const char* pcExt = pcExtension ? pcExtension : "";
    // Every entry is listed and tested for the extension text anywhere in its name, so "a.nif.bak" counts as a
    // ".nif" file, as the tools have always listed them.
    const std::string kPattern = std::string(pcFolder ? pcFolder : "") + "*";
    WIN32_FIND_DATAA kFound = {};
    HANDLE hFind = FindFirstFileA(kPattern.c_str(), &kFound);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    // A continue in this loop jumps to the FindNextFileA condition, so a skipped folder still
    // moves the search on.
    do
    {
        // Folders (".", "..", version-control folders, folders named like files) are never listed; the extension
        // is a plain substring test, so "a.nif.bak" passes.
        if ((kFound.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        if (std::strstr(kFound.cFileName, pcExt) != nullptr)
            pfnAdd(kFound.cFileName);
    } while (FindNextFileA(hFind, &kFound));
    FindClose(hFind);
    // True says only that the folder could be listed; it is also the answer when no name passed
    // the test.
    return true;
}

bool CAppToolDialogFiles::FillFileCombo(HWND hDialog, int32_t iControl, const char* pcFolder, const char* pcExtension,
                                        bool bEmptyFirst)
{
    HWND hCombo = GetDlgItem(hDialog, iControl);
    if (!hCombo)
        return false;
    // Without this step the new names join those already in the box, and entry 0 of the whole box
    // is selected below.
    if (bEmptyFirst)
        SendMessageA(hCombo, CB_RESETCONTENT, 0, 0);
    const bool bListed = ScanFolder(pcFolder, pcExtension,
                                    [hCombo](const char* pcName)
                                    { SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcName)); });
    if (bListed)
        SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
    return bListed;
}

bool CAppToolDialogFiles::MatchesDummyFilter(const char* pcFilterFile, const char* pcDummy, const char* pcFileName)
{
    if (!pcFilterFile || !pcDummy || !pcFileName)
        return false;
    const int32_t iCount = static_cast<int32_t>(GetPrivateProfileIntA(pcDummy, "CNT", 0, pcFilterFile));
    // Pattern keys count from 1: a CNT of 2 reads keys "1" and "2". A missing file, section or CNT
    // reads as 0, so the loop does not run.
    for (int32_t i = 1; i <= iCount; ++i)
    {
        char acKey[16];
        std::snprintf(acKey, sizeof(acKey), "%d", i);
        char acPattern[PATTERN_SIZE] = {};
        GetPrivateProfileStringA(pcDummy, acKey, STRING_DEFAULT, acPattern, sizeof(acPattern), pcFilterFile);
        if (std::strstr(pcFileName, acPattern) != nullptr)
            return true;
    }
    return false;
}

std::string CAppToolDialogFiles::SoundDummyFile(const char* pcSoundFolder)
{
    return std::string(pcSoundFolder ? pcSoundFolder : "") + "SoundDummy.ini";
}

std::string CAppToolDialogFiles::EffectDummyFile(const char* pcEffectFolder)
{
    return std::string(pcEffectFolder ? pcEffectFolder : "") + "EffectDummy.ini";
}

void CAppToolDialogFiles::FillWeaponTypes(HWND hDialog, int32_t iControl, const char* pcSettingFolder)
{
    HWND hCombo = GetDlgItem(hDialog, iControl);
    if (!hCombo)
        return;
    const std::string kFile = std::string(pcSettingFolder ? pcSettingFolder : "") + "SkillWeaponType.ini";
    const int32_t iCount = static_cast<int32_t>(GetPrivateProfileIntA("SKILLWEAPONCOUNT", "Count", -1, kFile.c_str()));
    // With the default count of -1 no entry is added. The box is not emptied first, so a second
    // call appends the same entries again.
    for (int32_t i = 0; i < iCount; ++i)
    {
        char acKey[32];
        std::snprintf(acKey, sizeof(acKey), "WEAPON_%d", i);
        char acEntry[ENTRY_SIZE] = {};
        GetPrivateProfileStringA("SKILLWEAPONCODE", acKey, STRING_DEFAULT, acEntry, sizeof(acEntry), kFile.c_str());
        SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(acEntry));
    }
    SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
}

int32_t CAppToolDialogFiles::WeaponCode(const char* pcEntry)
{
    const char* pcOpen = pcEntry ? std::strchr(pcEntry, '(') : nullptr;
    int iCode = 0;
    // Reading starts behind the first "(", so "Sword(12)" gives 12. The result counts converted
    // numbers only, so "(12" gives 12 as well, while "(x)" converts nothing and gives 0.
    if (!pcOpen || std::sscanf(pcOpen + 1, "%d)", &iCode) != 1)
        return 0;
    return iCode;
}

std::string CAppToolDialogFiles::SkillIniPath(const char* pcClassLetter, const char* pcSettingFolder)
{
    static const struct
    {
        const char* m_pcLetter;
        const char* m_pcFile;
    } s_akFiles[] = {
        {"W", "hwSkill.ini"}, {"P", "hpSkill.ini"}, {"E", "heSkill.ini"}, {"N", "hnSkill.ini"}, {"S", "hsSkill.ini"}};
    if (!pcClassLetter)
        return std::string();
    for (const auto& kFile : s_akFiles)
        if (std::strcmp(pcClassLetter, kFile.m_pcLetter) == 0)
            return std::string(pcSettingFolder ? pcSettingFolder : "") + kFile.m_pcFile;
    return std::string();
}

std::string CAppToolDialogFiles::SeaSkillIniPath(const char* pcSettingFolder)
{
    return std::string(pcSettingFolder ? pcSettingFolder : "") + "seaskill.ini";
}

std::string CAppToolDialogFiles::BackupName(const char* pcPath, const _SYSTEMTIME& kTime)
{
    // Six 16-bit numbers of at most 5 digits, 5 underscores, 2 brackets and the end mark need 38
    // characters, so the stamp is never cut.
    char acStamp[96];
    std::snprintf(acStamp, sizeof(acStamp), "[%d_%d_%d_%d_%d_%d]", kTime.wYear, kTime.wMonth, kTime.wDay, kTime.wHour,
                  kTime.wMinute, kTime.wSecond);
    return std::string(pcPath ? pcPath : "") + acStamp;
}
