/*
 * Reads the hair and eye colours, hair style names and face names for each class and sex, and
 * answers look-ups by class, sex and index. Load fills four flat vectors through nested class, sex
 * and number loops, and EntryOf repeats that order as arithmetic, so the two must change together.
 * Names are resolved through the string table while loading, so that table has to exist by then.
 * The getters return pointers into the vectors, which a later Load makes invalid.
 */
#include "CAppAppearanceTables.h"

#include "AppIniUtil.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The position is the class number that Section and EntryOf work with, from 0 for WARRIOR to 4 for
// SOULARCH; reordering the names would swap looks between classes.
const char* const s_apcClasses[CAppAppearanceTables::CLASSES] = {"WARRIOR", "PIRATE", "EXPLORER", "NOBILITY",
                                                                 "SOULARCH"};
constexpr uint32_t VALUE_SIZE = 33; // at most 32 characters

// The class is not checked here; the callers pass loop counters below CLASSES. Class 1 with sex 1
// gives "PIRATE_FEMALE".
std::string Section(int32_t iClass, int32_t iSex)
{
    return std::string(s_apcClasses[iClass]) + (iSex == 0 ? "_MALE" : "_FEMALE");
}

// The localized text of the string-table key the name entry holds.
std::string ReadName(const std::string& kFile, const std::string& kSection, int32_t iNumber)
{
    char acKey[VALUE_SIZE] = {};
    const std::string kName = std::to_string(iNumber) + "_NAME";
    static const char s_acMissing[] = "No Name";
    GetINI_String(kFile.c_str(), kSection.c_str(), kName.c_str(), acKey, sizeof(acKey), s_acMissing);
    // A missing entry names no key: its text is the default itself.
    if (std::strcmp(acKey, s_acMissing) == 0)
        return acKey;
    // Without a string table the raw key becomes the name.
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    return pkStrings ? pkStrings->GetString(acKey) : acKey;
}

// "R,G,B": each token an integer over 255; a token that is no number, or a missing one, is 0.
NiColor ReadColor(const std::string& kFile, const std::string& kSection, int32_t iNumber)
{
    char acText[VALUE_SIZE] = {};
    GetINI_String(kFile.c_str(), kSection.c_str(), std::to_string(iNumber).c_str(), acText, sizeof(acText), "NULL");
    float afRGB[3] = {};
    const char* pcAt = acText;
    for (float& fComponent : afRGB)
    {
        // The factor is 1/255, so "255,128,0" becomes about 1.0, 0.502 and 0. strtol stops at the
        // comma by itself and yields 0 for text such as "NULL".
        fComponent = static_cast<float>(std::strtol(pcAt, nullptr, 10)) * 0.003921569f;
        const char* pcComma = std::strchr(pcAt, ',');
        // The components not reached keep their initial 0, so "255" alone gives pure red.
        if (!pcComma)
            break;
        pcAt = pcComma + 1;
    }
    return NiColor(afRGB[0], afRGB[1], afRGB[2]);
}

void ReadColors(std::vector<CAppAppearanceTables::ColorEntry>& kOut, const std::string& kFile, int32_t iPerSection)
{
    // Clearing first lets Load run again without appending a second set. Keys count from 1 but
    // entries from 0, so key "1" becomes index 0.
    kOut.clear();
    for (int32_t iClass = 0; iClass < CAppAppearanceTables::CLASSES; iClass++)
        for (int32_t iSex = 0; iSex < 2; iSex++)
            for (int32_t n = 1; n <= iPerSection; n++)
                kOut.push_back({ReadColor(kFile, Section(iClass, iSex), n), ReadName(kFile, Section(iClass, iSex), n)});
}

void ReadNames(std::vector<std::string>& kOut, const std::string& kFile)
{
    kOut.clear();
    for (int32_t iClass = 0; iClass < CAppAppearanceTables::CLASSES; iClass++)
        for (int32_t iSex = 0; iSex < 2; iSex++)
            for (int32_t n = 1; n <= CAppAppearanceTables::STYLES; n++)
                kOut.push_back(ReadName(kFile, Section(iClass, iSex), n));
}

// The entry of (class, sex, index) in a table of uiPer entries per class and sex; -1 outside.
int32_t EntryOf(int32_t iClass, int32_t iSex, int32_t iIndex, int32_t iPer, size_t uiSize)
{
    if (iClass < 0 || iClass >= CAppAppearanceTables::CLASSES || iSex < 0 || iSex > 1 || iIndex < 0 || iIndex >= iPer)
        return -1;
    // A class takes two blocks of iPer entries, sex 0 first. Hair colour index 3 of class 2, sex 1
    // is (2 * 2 + 1) * 17 + 3 = 88, out of 170.
    const int32_t iEntry = (iClass * 2 + iSex) * iPer + iIndex;
    // Before a Load the vector is empty, so even arguments within range end in -1 here.
    return static_cast<size_t>(iEntry) < uiSize ? iEntry : -1;
}
} // namespace

void CAppAppearanceTables::Load(const char* pcFolder)
{
    const std::string kFolder = pcFolder ? pcFolder : "";
    ReadColors(m_kHairColors, kFolder + "HairColorTable.ini", HAIR_COLORS);
    ReadColors(m_kEyeColors, kFolder + "EyeColorTable.ini", EYE_COLORS);
    ReadNames(m_kHairStyles, kFolder + "HairTable.ini");
    ReadNames(m_kFaces, kFolder + "FaceTable.ini");
}

const CAppAppearanceTables::ColorEntry* CAppAppearanceTables::GetHairColor(int32_t iClass, int32_t iSex,
                                                                           int32_t iIndex) const
{
    const int32_t iEntry = EntryOf(iClass, iSex, iIndex, HAIR_COLORS, m_kHairColors.size());
    return iEntry < 0 ? nullptr : &m_kHairColors[iEntry];
}

const CAppAppearanceTables::ColorEntry* CAppAppearanceTables::GetEyeColor(int32_t iClass, int32_t iSex,
                                                                          int32_t iIndex) const
{
    const int32_t iEntry = EntryOf(iClass, iSex, iIndex, EYE_COLORS, m_kEyeColors.size());
    return iEntry < 0 ? nullptr : &m_kEyeColors[iEntry];
}

const std::string* CAppAppearanceTables::GetHairStyleName(int32_t iClass, int32_t iSex, int32_t iIndex) const
{
    const int32_t iEntry = EntryOf(iClass, iSex, iIndex, STYLES, m_kHairStyles.size());
    return iEntry < 0 ? nullptr : &m_kHairStyles[iEntry];
}

const std::string* CAppAppearanceTables::GetFaceName(int32_t iClass, int32_t iSex, int32_t iIndex) const
{
    const int32_t iEntry = EntryOf(iClass, iSex, iIndex, STYLES, m_kFaces.size());
    return iEntry < 0 ? nullptr : &m_kFaces[iEntry];
}

CAppAppearanceTables& CAppAppearanceTables::Get()
{
    static CAppAppearanceTables s_kTables = []
    {
        CAppAppearanceTables kTables;
        // The static is built once: if no path manager exists at the first call, the files are
        // looked up without a folder, and only another Load changes that.
        kTables.Load(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "");
        return kTables;
    }();
    return s_kTables;
}
