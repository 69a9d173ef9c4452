/*
 * Turns the lists of skill codes into the demo's binary tables, skill-list text and flat-coloured
 * icon sheets. Codes sorts the class and naval codes into one list per act type, and the position
 * of a code in its list decides its table rows, its icon number and the answers of GetCode and
 * CodeIndexOf. Write expands each code into one row per level, in an action table and a matching
 * resource table, and adds the pet tables. MarkCombatPets and NameDemoClasses instead patch tables
 * that already exist in the folder, so those must have been written before.
 */
#include "DemoSkillTables.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "AppCharacterTables.h"
#include "AppClassSkillCodes.h"
#include "AppDataTableFiles.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppObjectDefine.h"
#include "AppSkillTables.h"
#include "CAppNavalSkillList.h"
#include "CAppTableColumnSpecList.h"
#include "CAppTableFile.h"
#include "TableImage.h"
#include "ViewerPNG.h"

namespace
{
constexpr int32_t TABLE_COUNT = DemoSkillTables::LAST_ACT_TYPE - DemoSkillTables::FIRST_ACT_TYPE + 1;

// The codes of each table in row order: the class groups' codes by their two-letter kind (each once, in the
// groups' order), the naval list's.
const std::vector<std::string>& Codes(int32_t iActType)
{
    // Built once, on the first call, and not changed afterwards, so the references returned here
    // and the character pointers handed out by GetCode stay valid until the program's static
    // objects are destroyed.
    static const std::vector<std::vector<std::string>> s_kTables = []
    {
        std::vector<std::vector<std::string>> kTables(TABLE_COUNT);
        for (int32_t iGroup = 0; iGroup < AppClassSkillCodes::ROW_COUNT; ++iGroup)
            for (int32_t i = 0; i < AppClassSkillCodes::GetCount(iGroup); ++i)
            {
                const std::string kCode = AppClassSkillCodes::GetCode(iGroup, i);
                // Slot 0 takes the codes of act type 2, slot 1 the "cp" codes of act type 3.
                // ClassSkillList makes the same choice by prefix, so the two must change together.
                std::vector<std::string>& kTable = kTables[kCode.compare(0, 2, "cp") == 0 ? 1 : 0];
                // Several groups can list the same code. Only its first appearance gets an index,
                // which keeps the index of a code, and so its rows, unique within the table.
                if (std::find(kTable.begin(), kTable.end(), kCode) == kTable.end())
                    kTable.push_back(kCode);
            }
        // The naval codes fill slot 2, act type 4, with no check for duplicates, so the index here
        // equals the index in the naval list.
        for (int32_t i = 0; i < CAppNavalSkillList::CAPACITY; ++i)
            kTables[2].push_back(CAppNavalSkillList::GetSkillCode(i));
        return kTables;
    }();
    static const std::vector<std::string> s_kNone;
    const int32_t iTable = iActType - DemoSkillTables::FIRST_ACT_TYPE;
    // An act type outside 2 to 4, such as the pet type 10, gets the empty list, so callers see a
    // count of 0 instead of reading past the tables.
    return iTable >= 0 && iTable < TABLE_COUNT ? s_kTables[size_t(iTable)] : s_kNone;
}

// The code of a level: the group code's last two digits replaced by the level. The fishing skill's first level
// carries the group code itself (the code the fishing action is recognised by), so its levels' digits run one behind
// and its level 0 takes the last digits.
std::string LevelCode(const std::string& kGroup, int32_t iLevel)
{
    // Adding LEVELS - 1 before the remainder steps back by one without going negative: levels 0,
    // 1, 2, 3 become 3, 0, 1, 2, so level 1 gives "ck500000" and level 0 gives "ck500003".
    if (kGroup == DemoSkillTables::FISHING_SKILL_CODE)
        iLevel = (iLevel + DemoSkillTables::LEVELS - 1) % DemoSkillTables::LEVELS;
    char acLevel[8];
    std::snprintf(acLevel, sizeof acLevel, "%02d", iLevel);
    // For a group code ending in "00", level 2 gives the same code ending in "02". A code shorter
    // than two characters is dropped whole and only the level digits remain.
    return kGroup.substr(0, kGroup.size() >= 2 ? kGroup.size() - 2 : 0) + acLevel;
}

// Copies text into a fixed-width field, cutting it to leave room for the terminator. It writes no
// terminator itself, so the field must already be zeroed, and the width must be at least 1 because
// the limit is the width minus one.
void PutText(char* pcField, size_t uiWidth, const std::string& kText)
{
    std::memcpy(pcField, kText.data(), std::min(kText.size(), uiWidth - 1));
}

// Builds one action row as raw bytes. The record starts zeroed, which ends the texts written by
// PutText and gives every field not set here the value 0.
std::vector<uint8_t> ActionRecord(int32_t iRow, const std::string& kGroup, int32_t iLevel)
{
    CAppSkillActionRecord kRecord = {};
    // Rows count from 0 but the stored numbers from 1, so row 22 carries number 23. ResRecord
    // numbers its rows the same way.
    kRecord.m_kHead.m_iNumber = iRow + 1;
    const std::string kCode = LevelCode(kGroup, iLevel);
    PutText(kRecord.m_kHead.m_acCode, sizeof kRecord.m_kHead.m_acCode, kCode);
    PutText(kRecord.m_acName, sizeof kRecord.m_acName, kCode);
    // The prototype code is the unchanged group code, the same for all levels of a skill, while
    // the head's code differs by level.
    PutText(kRecord.m_acPrototypeCode, sizeof kRecord.m_acPrototypeCode, kGroup);
    // The one skill every group shares is passive; the rest are active.
    kRecord.m_iTrigger = kGroup == DemoSkillTables::FISHING_SKILL_CODE ? 1 : 0;
    kRecord.m_iLevel = iLevel;
    kRecord.m_iMasterLevel = DemoSkillTables::MAX_LEVEL;
    PutText(kRecord.m_aacJobs[0], sizeof kRecord.m_aacJobs[0], "#");
    kRecord.m_iLearnLandLevel = 1;
    kRecord.m_iLearnSeaLevel = 1;
    kRecord.m_iLearnSP = 1;
    PutText(kRecord.m_acTarget, sizeof kRecord.m_acTarget, "M");
    PutText(kRecord.m_acWeaponType, sizeof kRecord.m_acWeaponType, "X");
    kRecord.m_iCastMaxRange = 300;
    // The cooldown grows by a second per level, from 3000 ms at level 0 to 6000 ms at level 3.
    kRecord.m_iCoolMs = 3000 + 1000 * iLevel;
    kRecord.m_iCastMs = 1000;
    kRecord.m_iMotionMs = 500;
    kRecord.m_iShots = 1;
    kRecord.m_iAttackMotions = 1;
    kRecord.m_iHitRate = 100;
    kRecord.m_iTargeting = 1;
    kRecord.m_iTargetLimit = 1;
    std::vector<uint8_t> kBytes(sizeof kRecord);
    std::memcpy(kBytes.data(), &kRecord, sizeof kRecord);
    return kBytes;
}

// Builds the resource row that partners an action row. Both must be given the same row, group and
// level, since number and code are derived from these and have to agree between the two tables.
std::vector<uint8_t> ResRecord(int32_t iRow, const std::string& kGroup, int32_t iLevel, const std::string& kIcon)
{
    CAppSkillActionResRecord kRecord = {};
    kRecord.m_kHead.m_iNumber = iRow + 1;
    const std::string kCode = LevelCode(kGroup, iLevel);
    PutText(kRecord.m_kHead.m_acCode, sizeof kRecord.m_kHead.m_acCode, kCode);
    PutText(kRecord.m_acName, sizeof kRecord.m_acName, kCode);
    PutText(kRecord.m_acIconCode, sizeof kRecord.m_acIconCode, kIcon);
    std::vector<uint8_t> kBytes(sizeof kRecord);
    std::memcpy(kBytes.data(), &kRecord, sizeof kRecord);
    return kBytes;
}

bool WriteTable(const std::string& kFolder, const char* pcRelative, const CAppTableColumnSpecList& kList,
                const std::vector<std::vector<uint8_t>>& kRecords)
{
    std::vector<CAppTableColumn> kColumns;
    for (int32_t j = 0; j < kList.GetCount(); ++j)
        kColumns.push_back(CAppTableFile::MakeColumn(kList.Get()[j].m_pcName, kList.Get()[j].m_iType));
    std::vector<uint8_t> kImage;
    std::string kPath = kFolder + "/" + pcRelative;
    // The relative table names may hold backslashes, which are not separators on every platform;
    // forward slashes work on Windows too.
    std::replace(kPath.begin(), kPath.end(), '\\', '/');
    // The file is written only if the image could be built, so a failed build leaves an existing
    // file untouched.
    return CAppTableFile::Build(kColumns, int32_t(kList.GetRecordSize()), kRecords, kImage) &&
           CAppTableFile::WriteFile(kPath.c_str(), kImage.data(), kImage.size());
}

// The pet skill table: each code once, at level 1, active and aimed at a monster.
bool WritePetTables(const std::string& kFolder)
{
    using namespace AppDataTableFiles;
    const int32_t iTable = DemoSkillTables::PET_ACT_TYPE - ACT_TYPE_FIRST_TABLE;
    std::vector<std::vector<uint8_t>> kActions, kResources;
    for (int32_t i = 0; i < DemoSkillTables::PET_SKILL_COUNT; ++i)
    {
        // The group code "pk1NN000"; the row is its level-1 code "pk1NN001".
        char acGroup[16];
        std::snprintf(acGroup, sizeof acGroup, "%s1%02d000", GetActTypePrefix(DemoSkillTables::PET_ACT_TYPE), i);
        const std::string kIcon = DemoSkillTables::PET_ICON_PREFIX + std::to_string(i);
        const std::string kGroup = acGroup;
        // The prototype keeps the group code while LevelCode fills in the last two digits: for i =
        // 2 the group "pk102000" gets the row code "pk102001". Each skill has a single row, so the
        // row is i itself and not RowOf.
        kActions.push_back(ActionRecord(i, kGroup, 1));
        kResources.push_back(ResRecord(i, kGroup, 1, kIcon));
    }
    return WriteTable(kFolder, g_apcSkillActionTables[iTable], GetSkillActionColumns(), kActions) &&
           WriteTable(kFolder, g_apcSkillActionResTables[iTable], GetSkillActionResColumns(), kResources);
}

bool WriteSheet(const std::string& kPath, uint32_t uiWidth, uint32_t uiHeight, const uint8_t* pucColour)
{
    // Four bytes per pixel, red, green, blue and alpha. Widening to size_t first keeps the product
    // from wrapping at 32 bits.
    std::vector<uint8_t> kPixels(size_t(uiWidth) * uiHeight * 4);
    for (size_t i = 0; i < kPixels.size(); i += 4)
    {
        std::memcpy(&kPixels[i], pucColour, 3);
        kPixels[i + 3] = 255;
    }
    return WriteRGBAPNG(kPath.c_str(), uiWidth, uiHeight, kPixels.data(), uiWidth * 4);
}

static_assert(sizeof(CAppSkillActionRecord) % 4 == 0 && sizeof(CAppSkillActionResRecord) % 4 == 0);
} // namespace

std::string DemoSkillTables::ClassSkillList(int32_t iGroup)
{
    std::string kList;
    // A group out of range counts as having no codes, so the result is still a well-formed list
    // with Count=0 and an empty index section.
    const int32_t iCodes =
        iGroup >= 0 && iGroup < AppClassSkillCodes::ROW_COUNT ? AppClassSkillCodes::GetCount(iGroup) : 0;
    for (int32_t i = 0; i < iCodes; ++i)
    {
        const std::string kCode = AppClassSkillCodes::GetCode(iGroup, i);
        const int32_t iActType = kCode.compare(0, 2, "cp") == 0 ? 3 : 2;
        kList += "INDEX_" + std::to_string(i) + "=" + kCode + "\r\nINDEX_" + std::to_string(i) +
                 "_ACTTYPE=" + std::to_string(iActType) + "\r\n";
    }
    return "[SKILLCOUNT]\r\nCount=" + std::to_string(iCodes) + "\r\n[SKILLINDEX]\r\n" + kList;
}

int32_t DemoSkillTables::GetCodeCount(int32_t iActType)
{
    return int32_t(Codes(iActType).size());
}

const char* DemoSkillTables::GetCode(int32_t iActType, int32_t iIndex)
{
    const std::vector<std::string>& kCodes = Codes(iActType);
    return iIndex >= 0 && size_t(iIndex) < kCodes.size() ? kCodes[size_t(iIndex)].c_str() : nullptr;
}

int32_t DemoSkillTables::CodeIndexOf(int32_t iActType, const char* pcCode)
{
    const std::vector<std::string>& kCodes = Codes(iActType);
    // A null code is answered with -1 without searching, because comparing a string with a null
    // pointer is undefined.
    const auto kFound = pcCode ? std::find(kCodes.begin(), kCodes.end(), pcCode) : kCodes.end();
    return kFound == kCodes.end() ? -1 : int32_t(kFound - kCodes.begin());
}

bool DemoSkillTables::Write(const std::string& kDataTableFolder)
{
    using namespace AppDataTableFiles;
    // The rows are copied byte for byte from the structs, while the file's columns come from the
    // column lists. If the sizes differed, the columns would not line up with the bytes, so
    // nothing is written.
    if (GetSkillActionColumns().GetRecordSize() != sizeof(CAppSkillActionRecord) ||
        GetSkillActionResColumns().GetRecordSize() != sizeof(CAppSkillActionResRecord))
        return false;
    bool bOk = true;
    for (int32_t iActType = FIRST_ACT_TYPE; iActType <= LAST_ACT_TYPE; ++iActType)
    {
        // The table name arrays start at ACT_TYPE_FIRST_TABLE but the icon prefixes at
        // FIRST_ACT_TYPE, hence two different index bases in this loop.
        const int32_t iTable = iActType - ACT_TYPE_FIRST_TABLE;
        const std::vector<std::string>& kCodes = Codes(iActType);
        std::vector<std::vector<uint8_t>> kActions, kResources;
        for (size_t i = 0; i < kCodes.size(); ++i)
        {
            // All levels of a code share one icon, numbered by the code's index: the sixth land
            // skill uses "skc5".
            const std::string kIcon = ICON_PREFIXES[iActType - FIRST_ACT_TYPE] + std::to_string(i);
            for (int32_t iLevel = 0; iLevel < LEVELS; ++iLevel)
            {
                // Codes outside, levels inside is the order RowOf assumes, so each record's place
                // in the vector equals its row: code 5 at level 2 is row 5 * 4 + 2 = 22.
                const int32_t iRow = RowOf(int32_t(i), iLevel);
                kActions.push_back(ActionRecord(iRow, kCodes[i], iLevel));
                kResources.push_back(ResRecord(iRow, kCodes[i], iLevel, kIcon));
            }
        }
        // The result is accumulated without short-circuiting, so a failed table does not stop the
        // remaining ones from being written.
        bOk &= WriteTable(kDataTableFolder, g_apcSkillActionTables[iTable], GetSkillActionColumns(), kActions);
        bOk &= WriteTable(kDataTableFolder, g_apcSkillActionResTables[iTable], GetSkillActionResColumns(), kResources);
    }
    // The pet tables come first in the condition so that they are written even when an earlier
    // table failed.
    return WritePetTables(kDataTableFolder) && bOk;
}

bool DemoSkillTables::WriteShipIcons(const std::string& kIconFolder)
{
    bool bOk = true;
    for (size_t i = 0; i < std::size(SHIP_ICON_PREFIXES); ++i)
        for (uint32_t uiSize : {ICON_SIZE, 20u})
        {
            std::string kPath = kIconFolder + "/" + SHIP_ICON_PREFIXES[i];
            // The sheet at ICON_SIZE has the bare prefix as its name and the small one adds its
            // size: "def.png" is 512 x 32 pixels, "def20.png" 320 x 20.
            if (uiSize != ICON_SIZE)
                kPath += std::to_string(uiSize);
            bOk &= WriteSheet(kPath + ".png", 16 * uiSize, uiSize, SHIP_ICON_COLOURS[i]);
        }
    for (uint32_t uiSize : {ICON_SIZE, 20u})
    {
        std::string kPath = kIconFolder + "/" + ACTION_ICON_PREFIX;
        if (uiSize != ICON_SIZE)
            kPath += std::to_string(uiSize);
        bOk &= WriteSheet(kPath + ".png", 16 * uiSize, ACTION_ICON_ROWS * uiSize, ACTION_ICON_COLOUR);
    }
    return bOk;
}

bool DemoSkillTables::WriteIcons(const std::string& kIconFolder)
{
    bool bOk = true;
    for (int32_t iActType = FIRST_ACT_TYPE; iActType <= LAST_ACT_TYPE; ++iActType)
    {
        const int32_t iTable = iActType - FIRST_ACT_TYPE;
        // Rounds up to whole rows of 16 icons: 44 codes give (44 + 15) / 16 = 3 rows, a sheet 96
        // pixels high at size 32.
        const uint32_t uiRows = (uint32_t(GetCodeCount(iActType)) + 15) / 16;
        for (uint32_t uiSize : {ICON_SIZE, 20u})
        {
            std::string kPath = kIconFolder + "/" + ICON_PREFIXES[iTable];
            if (uiSize != ICON_SIZE)
                kPath += std::to_string(uiSize);
            // An empty table still gets one row, since a sheet of height 0 would hold no pixels.
            bOk &= WriteSheet(kPath + ".png", 16 * uiSize, std::max(1u, uiRows) * uiSize, ICON_COLOURS[iTable]);
        }
    }
    for (uint32_t uiSize : {ICON_SIZE, 20u})
    {
        std::string kPath = kIconFolder + "/" + PET_ICON_PREFIX;
        if (uiSize != ICON_SIZE)
            kPath += std::to_string(uiSize);
        bOk &= WriteSheet(kPath + ".png", 16 * uiSize, uiSize, PET_ICON_COLOUR);
    }
    for (size_t i = 0; i < std::size(ITEM_ICON_PREFIXES); ++i)
        for (uint32_t uiSize : {ICON_SIZE, 20u})
        {
            std::string kPath = kIconFolder + "/" + ITEM_ICON_PREFIXES[i];
            if (uiSize != ICON_SIZE)
                kPath += std::to_string(uiSize);
            bOk &= WriteSheet(kPath + ".png", 16 * uiSize, uiSize, ITEM_ICON_COLOURS[i]);
        }
    return bOk;
}

bool DemoSkillTables::MarkCombatPets(const std::string& kDataTableFolder)
{
    TableImage kTable;
    if (!ReadTableImage(kDataTableFolder, AppDataTableFiles::g_apcItemTables[item_tbl_pet], sizeof(CAppPetItemRecord),
                        kTable))
        return false;
    // The edits below go straight into the loaded image, so the header, columns and all other
    // fields are written back as they were read.
    std::vector<uint8_t>& kBytes = kTable.m_kBytes;
    const std::string& kPath = kTable.m_kPath;
    const size_t uiFirst = kTable.m_uiFirst;
    const int32_t* aiHeader = kTable.m_aiHeader;
    const int32_t iForm = DEMO_PET_FORM, iAttackKind = 0;
    for (int32_t i = 0; i < aiHeader[0]; ++i)
    {
        uint8_t* pucRow = kBytes.data() + uiFirst + size_t(i) * sizeof(CAppPetItemRecord);
        // Copied by bytes because a row can start at an address not aligned for an int32_t.
        std::memcpy(pucRow + offsetof(CAppPetItemRecord, m_iType), &iForm, sizeof iForm);
        std::memcpy(pucRow + offsetof(CAppPetItemRecord, m_iAttackType), &iAttackKind, sizeof iAttackKind);
    }
    return CAppTableFile::WriteFile(kPath.c_str(), kBytes.data(), kBytes.size());
}

bool DemoSkillTables::NameDemoClasses(const std::string& kDataTableFolder)
{
    TableImage kTable;
    // The row count is checked before anything is changed, as the loop below addresses rows 0 to 3
    // without further tests.
    if (!ReadTableImage(kDataTableFolder, AppDataTableFiles::g_pcClassTable, sizeof(CAppClassRecord), kTable) ||
        kTable.m_aiHeader[0] < DEMO_CLASS_COUNT)
        return false;
    std::vector<uint8_t>& kBytes = kTable.m_kBytes;
    const size_t uiFirst = kTable.m_uiFirst;
    for (int32_t iClass = 0; iClass < DEMO_CLASS_COUNT; ++iClass)
    {
        uint8_t* pucName =
            kBytes.data() + uiFirst + size_t(iClass) * sizeof(CAppClassRecord) + offsetof(CAppClassRecord, m_acName);
        // The whole field is cleared first, so no letters of a longer old name remain and the new
        // one is followed by zeros.
        std::memset(pucName, 0, sizeof(CAppClassRecord::m_acName));
        std::memcpy(pucName, DEMO_CLASS_LETTERS[iClass], std::strlen(DEMO_CLASS_LETTERS[iClass]));
    }
    return CAppTableFile::WriteFile(kTable.m_kPath.c_str(), kBytes.data(), kBytes.size());
}
