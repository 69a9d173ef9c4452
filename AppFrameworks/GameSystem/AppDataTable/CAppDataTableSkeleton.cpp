/*
 * Generates a data-table folder in two stages: Write builds the loose files, and Pack then bundles
 * what it finds on disk, so Write has to run first. Write checks its options, then makes the
 * binary tables, the name files, the store XML and the portrait files. What ties these together is
 * MakeCode: the same prefix and index give the same code everywhere, so a table record, its name
 * line and the stores or dialogs that refer to it match without any lookup table. After the checks
 * a failed file does not stop the run; results are gathered with &= and the rest is still written.
 */
#include "CAppDataTableSkeleton.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "AppDataTableFiles.h"
#include "AppTextUtil.h"
#include "CAppPakArchive.h"
#include "CAppTableColumnSpecList.h"
#include "CAppTableFile.h"
#include "CAppUnicodeStringTable.h"
#include "NiEngineFileSystem.h"
#include "win32crt.h"
#include "winbase.h"

namespace
{
using namespace AppDataTableFiles;

// The position is the language index: WriteNames adds one text per entry in this order, and
// WritePortraits uses the entries as file name suffixes.
const char* const s_apcSkeletonRegions[CAppUnicodeStringTable::LANGUAGE_COUNT] = {"Kr", "Jp", "En", "Ger", "It", "Esp",
                                                                                  "Pt", "Fr", "Tr", "Cn",  "Tw"};

// Joins folder and table path and turns every backslash into a slash, in the folder part as well,
// so FolderOf and the file calls see one style.
std::string LocalPath(const std::string& kFolder, const char* pcRelative)
{
    std::string kPath = kFolder + "/" + pcRelative;
    for (char& c : kPath)
        if (c == '\\')
            c = '/';
    return kPath;
}

// The folder part of a path ("" when it has none).
std::string FolderOf(const std::string& kPath)
{
    const size_t uiSlash = kPath.find_last_of("/\\");
    return uiSlash == std::string::npos ? std::string() : kPath.substr(0, uiSlash);
}

// Files and folders go through the platform's path layer, so that names in another case find what exists.
bool WriteBytes(const std::string& kPath, const void* pvData, size_t uiSize)
{
    // The parent folder is created on demand, so callers need not prepare the tree; a path without
    // a folder part goes straight to the open.
    const std::string kFolder = FolderOf(kPath);
    if (!kFolder.empty())
        NiCreateDirectoryRecursive(kFolder.c_str());
    FILE* pkOut = _fsopen(kPath.c_str(), "wb", _SH_DENYNO);
    if (!pkOut)
        return false;
    const bool bWritten = std::fwrite(pvData, 1, uiSize, pkOut) == uiSize;
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result counts too, because buffered bytes may only fail to reach the disk at that point.
    return std::fclose(pkOut) == 0 && bWritten;
}

// Replaces kData with the file's content. An empty file succeeds with empty data; after a read
// error kData may hold the part read so far, so use it only when the result is true.
bool ReadBytes(const std::string& kPath, std::string& kData)
{
    kData.clear();
    FILE* pkIn = _fsopen(kPath.c_str(), "rb", _SH_DENYNO);
    if (!pkIn)
        return false;
    char acBlock[65536];
    size_t uiRead;
    while ((uiRead = std::fread(acBlock, 1, sizeof(acBlock), pkIn)) > 0)
        kData.append(acBlock, uiRead);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart and has
    // to be asked before the stream is closed.
    const bool bOk = !std::ferror(pkIn);
    std::fclose(pkIn);
    return bOk;
}

// How a column of a generated record is filled.
enum eFill
{
    eFillInt,
    eFillFloat,
    eFillFlagOn,
    eFillFlagOff,
    // The record's own code, cut to fit the column.
    eFillCode,
    eFillWeaponLetter,
    // A "wi" code shared by two consecutive records, used only in the area group table.
    eFillIslandOfArea,
    // Leaves the field zero; its width still counts towards the offset of the next column.
    eFillNone
};

// One entry per column after the first, in file order. WriteTable adds up the widths to find each
// field, so no column may be left out, even one that is not filled.
struct ColumnPlan
{
    eFill m_eFill;
    uint32_t m_uiWidth;
};

// Works out the fill of each column once per table, so that the record loop in WriteTable compares
// no names. The type decides first; the column name only refines flags and text columns.
std::vector<ColumnPlan> PlanColumns(const TableFile& kFile)
{
    // Column names are compared in the system's text encoding, so the UTF-8 literals are converted
    // before the loop.
    const std::string kQuest = Utf8ToSystemText("퀘스트용");
    const std::string kWeapon = Utf8ToSystemText("무기타입");
    const std::string kType = Utf8ToSystemText("타입코드");
    const bool bAreaTable = std::strcmp(kFile.m_pcPath, g_pcWorldMapAreaGroupTable) == 0;
    std::vector<ColumnPlan> kPlan;
    const CAppTableColumnSpec* pkSpecs = kFile.m_pkColumns->Get();
    // Starts at 1 because the first column belongs to the record head, which WriteTable fills
    // itself. Plan entry 0 therefore describes column 1.
    for (int32_t j = 1; j < kFile.m_pkColumns->GetCount(); j++)
    {
        const int32_t iType = pkSpecs[j].m_iType;
        ColumnPlan kColumn{eFillNone, CAppTableFile::GetColumnWidth(iType)};
        if (iType == eColumnInt)
            kColumn.m_eFill = eFillInt;
        else if (iType == eColumnFloat)
            kColumn.m_eFill = eFillFloat;
        else if (iType == eColumnBool)
            kColumn.m_eFill = kQuest == pkSpecs[j].m_pcName ? eFillFlagOff : eFillFlagOn;
        else if (kColumn.m_uiWidth)
        {
            // Any other type with a width is treated as text. One with width 0 keeps eFillNone,
            // which also keeps the "width - 1" in WriteTable from wrapping around.
            kColumn.m_eFill = eFillCode;
            if (kWeapon == pkSpecs[j].m_pcName)
                kColumn.m_eFill = eFillWeaponLetter;
            else if (bAreaTable && kType == pkSpecs[j].m_pcName)
                kColumn.m_eFill = eFillIslandOfArea;
        }
        kPlan.push_back(kColumn);
    }
    return kPlan;
}

bool IsItemTable(const char* pcPath)
{
    for (const char* pcItem : g_apcItemTables)
        if (std::strcmp(pcItem, pcPath) == 0)
            return true;
    return false;
}

// Builds all records in memory, then the file image, then writes it. The column list supplies the
// header columns, the record size and the fill plan, so the three agree.
bool WriteTable(const std::string& kFolder, const TableFile& kFile, uint32_t uiRecords)
{
    const CAppTableColumnSpecList& kList = *kFile.m_pkColumns;
    std::vector<CAppTableColumn> kColumns;
    for (int32_t j = 0; j < kList.GetCount(); j++)
        kColumns.push_back(CAppTableFile::MakeColumn(kList.Get()[j].m_pcName, kList.Get()[j].m_iType));
    const std::vector<ColumnPlan> kPlan = PlanColumns(kFile);
    const uint32_t uiSize = kList.GetRecordSize();
    const bool bItem = IsItemTable(kFile.m_pcPath);

    // Records start as all zero bytes. Fields that are not filled, and the bytes after each copied
    // code, rely on this.
    std::vector<std::vector<uint8_t>> kRecords(uiRecords, std::vector<uint8_t>(uiSize, 0));
    for (uint32_t k = 0; k < uiRecords; k++)
    {
        uint8_t* pucRecord = kRecords[k].data();
        // Item records count from 0, the others from 1: the third record (k = 2) is number 2 in an
        // item table and 3 elsewhere.
        const int32_t iNumber = bItem ? int32_t(k) : int32_t(k + 1);
        std::memcpy(pucRecord, &iNumber, 4);
        const std::string kCode = CAppDataTableSkeleton::MakeCode(kFile.m_pcCodePrefix, k);
        // The code follows the 4-byte number in the record head and takes at most 12 bytes there.
        std::memcpy(pucRecord + 4, kCode.data(), std::min<size_t>(kCode.size(), 12));
        uint32_t uiOffset = CAppTableFile::RECORD_HEAD_SIZE;
        for (size_t j = 0; j < kPlan.size(); j++)
        {
            uint8_t* pucField = pucRecord + uiOffset;
            // Makes the value tell its record and column: k = 2 and j = 3 give 204. Values stay
            // distinct within a table as long as the plan has at most 100 columns.
            const int32_t iInt = int32_t(k * 100 + j + 1);
            // The half is exact in a float, so record 3 holds 3.5 and a reader can compare for
            // equality.
            const float fFloat = float(k) + 0.5f;
            const int32_t iOn = 1, iOff = 0;
            switch (kPlan[j].m_eFill)
            {
            case eFillInt:
                std::memcpy(pucField, &iInt, 4);
                break;
            case eFillFloat:
                std::memcpy(pucField, &fFloat, 4);
                break;
            case eFillFlagOn:
                std::memcpy(pucField, &iOn, 4);
                break;
            case eFillFlagOff:
                std::memcpy(pucField, &iOff, 4);
                break;
            case eFillCode:
                // Copies at most width - 1 bytes, so the last byte stays zero and ends the text.
                std::memcpy(pucField, kCode.data(), std::min<size_t>(kCode.size(), kPlan[j].m_uiWidth - 1));
                break;
            case eFillWeaponLetter:
                pucField[0] = 'D';
                break;
            case eFillIslandOfArea:
            {
                // Two areas share an island: records 0 and 1 get "wi0000", records 2 and 3 get
                // "wi0001".
                const std::string kIsland = CAppDataTableSkeleton::MakeCode("wi", k / 2);
                std::memcpy(pucField, kIsland.data(), std::min<size_t>(kIsland.size(), kPlan[j].m_uiWidth - 1));
                break;
            }
            case eFillNone:
                break;
            }
            // Advances for every column, filled or not; otherwise all later fields would shift.
            uiOffset += kPlan[j].m_uiWidth;
        }
    }
    std::vector<uint8_t> kImage;
    // When Build fails, the && skips the write and no file is made for this table.
    return CAppTableFile::Build(kColumns, int32_t(uiSize), kRecords, kImage) &&
           WriteBytes(LocalPath(kFolder, kFile.m_pcPath), kImage.data(), kImage.size());
}

// Writes one line per code, with a text for every region, into the StringTable folder. A code
// found in pkNames gets the given text in all languages; the others get "<code>@<region>". The
// area names are recognised by comparing pointers, so that caller has to pass g_pcAreaNames
// itself.
bool WriteNames(const std::string& kFolder, const char* pcFile, const char* pcPrefix, uint32_t uiRecords,
                bool bNameColumn, const std::map<std::string, std::string>* pkNames = nullptr)
{
    std::vector<CAppUnicodeStringTable::Line> kLines;
    for (uint32_t k = 0; k < uiRecords; k++)
    {
        CAppUnicodeStringTable::Line kLine;
        kLine.m_kCode = CAppDataTableSkeleton::MakeCode(pcPrefix, k);
        kLine.m_kName = "name " + kLine.m_kCode;
        // Without a map this is just a placeholder iterator; the test of pkNames below comes
        // first, so it is never compared or read.
        const auto kGiven =
            pkNames ? pkNames->find(kLine.m_kCode) : std::map<std::string, std::string>::const_iterator();
        for (const char* pcRegion : s_apcSkeletonRegions)
            kLine.m_kTexts.push_back(pkNames && kGiven != pkNames->end() ? kGiven->second
                                                                         : kLine.m_kCode + "@" + pcRegion);
        kLines.push_back(std::move(kLine));
    }
    // The area names also carry the given names of the map table's area codes ("A_" codes), which the barracks
    // and the area messages look up.
    if (pkNames && pcFile == g_pcAreaNames)
        for (const auto& [kCode, kText] : *pkNames)
        {
            // rfind with position 0 only matches at the start, which makes this a prefix test.
            // Such codes cannot clash with the generated lines, whose area codes begin with "wa".
            if (kCode.rfind("A_", 0) != 0)
                continue;
            CAppUnicodeStringTable::Line kLine;
            kLine.m_kCode = kCode;
            kLine.m_kName = "name " + kCode;
            kLine.m_kTexts.assign(std::size(s_apcSkeletonRegions), kText);
            kLines.push_back(std::move(kLine));
        }
    std::vector<uint8_t> kImage;
    CAppUnicodeStringTable::BuildFileImage(kLines, bNameColumn, kImage);
    return WriteBytes(kFolder + "/StringTable/" + pcFile, kImage.data(), kImage.size());
}

// Character and item names follow the per-table counts through Named; actions, areas, crew and all
// descriptions use the common count.
bool WriteAllNames(const std::string& kFolder, const CAppDataTableSkeleton::Options& kOptions)
{
    const uint32_t uiRecords = kOptions.m_uiRecords;
    const bool bDescriptions = kOptions.m_bDescriptions;
    const std::map<std::string, std::string>* pkNames = kOptions.m_pkNames;
    // A name file lists every record of its table and of the table's resource records.
    const auto Named = [&kOptions](const char* pcTable, const char* pcResTable)
    { return std::max(pcTable ? kOptions.RecordsOf(pcTable) : 0u, pcResTable ? kOptions.RecordsOf(pcResTable) : 0u); };
    // Indexed by object table, in step with g_apcCharacterNames. For a null prefix MakeCode would
    // give the digits alone.
    static const char* const s_apcObjPrefixes[OBJ_TBL_CNT] = {"pl", "mt",    "me",    "pe", "gu",
                                                              "cz", nullptr, nullptr, "sk", "gw"};
    bool bOk = true;
    // Object tables without a name file are skipped. Only table 0 gets the extra name column.
    for (int32_t t = 0; t < OBJ_TBL_CNT; t++)
        if (g_apcCharacterNames[t])
            bOk &= WriteNames(kFolder, g_apcCharacterNames[t], s_apcObjPrefixes[t],
                              Named(g_apcCharacterTables[t], g_apcCharacterResTables[t]), t == 0, pkNames);
    for (int32_t k = 0; k < ITEM_TBL_CNT; k++)
        bOk &= WriteNames(kFolder, g_apcItemNames[k], GetItemKindPrefix(k),
                          Named(g_apcItemTables[k], g_apcItemResTables[k]), false, pkNames);
    // Act types with a table start at 2, so array index 0 asks for the prefix of type 2.
    for (int32_t a = 0; a < ACT_TYPE_TABLE_CNT; a++)
        bOk &= WriteNames(kFolder, g_apcSkillActionNames[a], GetActTypePrefix(a + 2), uiRecords, false, pkNames);
    bOk &= WriteNames(kFolder, g_pcAreaNames, "wa", uiRecords, false, pkNames);
    bOk &= WriteNames(kFolder, g_pcCrewNames, "cw", uiRecords, false, pkNames);
    if (!bDescriptions)
        return bOk;
    static const char* const s_apcSkillDescs[ACT_TYPE_TABLE_CNT] = {
        "CharSkillActionDesc.dat",    "CharSpellActionDesc.dat", "ShipSkillActionDesc.dat",
        "ShipSpellActionDesc.dat",    "MobSkillActionDesc.dat",  "LandItemSkillActionDesc.dat",
        "SeaItemSkillActionDesc.dat", "NpcSkillActionDesc.dat",  "PetSkillActionDesc.dat"};
    // pkNames is left out for the descriptions, so these keep their generated texts even for codes
    // that were given a name.
    for (int32_t a = 0; a < ACT_TYPE_TABLE_CNT; a++)
        bOk &= WriteNames(kFolder, s_apcSkillDescs[a], GetActTypePrefix(a + 2), uiRecords, false);
    bOk &= WriteNames(kFolder, "ObjChatDesc.dat", "oc", uiRecords, false);
    bOk &= WriteNames(kFolder, "CrewDesc.dat", "cw", uiRecords, false);
    bOk &= WriteNames(kFolder, "CrewScript.dat", "cw", uiRecords, false);
    bOk &= WriteNames(kFolder, "UpgradeStoneItemDesc.dat", GetItemKindPrefix(item_tbl_upgrade_stone), uiRecords, false);
    bOk &= WriteNames(kFolder, "UpgradeMustItemDesc.dat", GetItemKindPrefix(item_tbl_upgrade_must), uiRecords, false);
    bOk &= WriteNames(kFolder, "UpgradeHelpItemDesc.dat", GetItemKindPrefix(item_tbl_upgrade_help), uiRecords, false);
    bOk &= WriteNames(kFolder, "SealHelpBreakItemDesc.dat", GetItemKindPrefix(item_tbl_sealhelp), uiRecords, false);
    bOk &= WriteNames(kFolder, "FusionHelpBreakItemDesc.dat", GetItemKindPrefix(item_tbl_fusehelp), uiRecords, false);
    return bOk;
}

// Assembles the XML in UTF-8 as one string and converts it at the end. With no records the file
// still holds an empty StoreList element.
bool WriteStoreData(const std::string& kFolder, uint32_t uiRecords)
{
    // Every store sells the first few materials and consumables (the file grows with the stores, not their square);
    // every second one, from the second, is a port merchant's that also keeps the first two trade goods in its
    // "GOODS" section (the price board's goods).
    const uint32_t uiItems = std::min<uint32_t>(uiRecords, 8);
    const uint32_t uiGoods = std::min<uint32_t>(uiRecords, 2);
    std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<StoreList>\n";
    for (uint32_t k = 0; k < uiRecords; k++)
    {
        const std::string kNpc = CAppDataTableSkeleton::MakeCode("me", k);
        // The merchant class cycles through 0 to 5, so store 7 has class 1. The element name is
        // the merchant's code itself.
        kXml += "  <" + kNpc + " NpcCode=\"" + kNpc + "\" MerchantClass=\"" + std::to_string(k % 6) + "\">\n";
        kXml += "    <Section SectionName=\"재료\" SectionType=\"material\">\n";
        for (uint32_t i = 0; i < uiItems; i++)
            kXml += "      <StoreItem ItemCode=\"" + CAppDataTableSkeleton::MakeCode("ms", i) + "\" />\n";
        kXml += "    </Section>\n    <Section SectionName=\"소모품\" SectionType=\"consume\">\n";
        for (uint32_t i = 0; i < uiItems; i++)
            kXml += "      <StoreItem ItemCode=\"" + CAppDataTableSkeleton::MakeCode("ci", i) + "\" />\n";
        kXml += "    </Section>\n";
        // Odd indexes only: with four records, stores 1 and 3 get the goods section.
        if (k % 2 == 1)
        {
            kXml += "    <Section SectionName=\"GOODS\" SectionType=\"commerce\">\n";
            for (uint32_t i = 0; i < uiGoods; i++)
                kXml += "      <StoreItem ItemCode=\"" + CAppDataTableSkeleton::MakeCode("cg", i) + "\" />\n";
            kXml += "    </Section>\n";
        }
        kXml += "  </" + kNpc + ">\n";
    }
    kXml += "</StoreList>\n";
    // The section names contain Korean text, so the whole document is converted before writing,
    // and the size written is that of the converted text.
    const std::string kSystem = Utf8ToSystemText(kXml.c_str());
    return WriteBytes(LocalPath(kFolder, g_pcStoreData), kSystem.data(), kSystem.size());
}

// "PortraitScript_<region>.dat" for every region, and one dialog file per merchant and citizen plus the fallback
// "portrait_merchant.xml"; a merchant's first page has a third button that opens its quest list.
bool WritePortraits(const std::string& kFolder, uint32_t uiRecords)
{
    bool bOk = true;
    std::string kScript;
    // One loop covers two groups: the first uiRecords turns are merchants, the rest citizens. With
    // 4 records, k = 5 gives "cz0001". With none the body never runs, so the modulo by uiRecords
    // is never reached.
    for (uint32_t k = 0; k < uiRecords * 2; k++)
    {
        const std::string kNpc = CAppDataTableSkeleton::MakeCode(k < uiRecords ? "me" : "cz", k % uiRecords);
        for (int i = 0; i < 3; i++)
            kScript += kNpc + "\t" + std::to_string(i) + "\t" + kNpc + " page " + std::to_string(i) + "\r\n";
    }
    std::vector<uint8_t> kScriptImage;
    {
        // The script becomes UTF-16 with a byte order mark in front. Widening byte by byte is
        // enough because the script holds nothing but ASCII; other text would need a real
        // conversion.
        std::u16string kWide(1, char16_t(0xFEFF));
        for (char c : kScript)
            kWide += char16_t(uint8_t(c));
        const uint8_t* pucBytes = reinterpret_cast<const uint8_t*>(kWide.data());
        kScriptImage.assign(pucBytes, pucBytes + kWide.size() * 2);
    }
    // The regions differ only in file name; all get the same bytes.
    for (const char* pcRegion : s_apcSkeletonRegions)
        bOk &= WriteBytes(kFolder + "/PortraitTable/PortraitScript_" + pcRegion + ".dat", kScriptImage.data(),
                          kScriptImage.size());

    // A merchant's first page also opens its quest list.
    auto dialog = [](const std::string& kNpc, bool bQuests)
    {
        // Unlike the store data, this XML holds only ASCII, so it is written without conversion
        // despite the declared encoding.
        std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<portrait npccode=\"" + kNpc + "\">\n";
        for (int iStage = 0; iStage < 3; iStage++)
        {
            kXml += "  <stage id=\"" + std::to_string(iStage) + "\">\n";
            // The next button runs through the stages in a circle: 0 to 1, 1 to 2, 2 back to 0.
            kXml += "    <menu title=\"PORTRAIT_NEXT\">\n      <command id=\"CID_PORTRAIT_CHANGESTATE\" data=\"" +
                    std::to_string((iStage + 1) % 3) + "\" />\n    </menu>\n";
            kXml += "    <menu title=\"PORTRAIT_CLOSE\">\n      <command id=\"CID_PORTRAIT_EXIT\" />\n    </menu>\n";
            if (bQuests && iStage == 0)
                kXml += "    <menu title=\"QUEST\">\n      <command id=\"CID_SHOWQUESTLIST\" />\n    </menu>\n";
            kXml += "  </stage>\n";
        }
        return kXml + "</portrait>\n";
    };
    for (uint32_t k = 0; k < uiRecords * 2; k++)
    {
        const std::string kNpc = CAppDataTableSkeleton::MakeCode(k < uiRecords ? "me" : "cz", k % uiRecords);
        const std::string kXml = dialog(kNpc, k < uiRecords);
        bOk &= WriteBytes(kFolder + "/PortraitTable/portrait_" + kNpc + ".xml", kXml.data(), kXml.size());
    }
    const std::string kFallback = dialog("merchant", false);
    bOk &= WriteBytes(kFolder + "/PortraitTable/portrait_merchant.xml", kFallback.data(), kFallback.size());
    return bOk;
}

// Packs the files directly inside kFolder into "<folder>.Pak". A folder that is missing counts as
// success, because there is nothing to pack, and an archive already beside it is then left as it
// was.
bool PackFolder(const std::string& kFolder)
{
    const DWORD uiAttributes = GetFileAttributesA(kFolder.c_str());
    if (uiAttributes == INVALID_FILE_ATTRIBUTES || !(uiAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    const std::string kArchive = kFolder + ".Pak";
    // An earlier archive is removed so that entries of files since deleted do not survive.
    DeleteFileA(kArchive.c_str());
    CAppPakArchive kWriter;
    if (!kWriter.CreateNew(kArchive.c_str()))
        return false;
    bool bOk = true;
    WIN32_FIND_DATAA kFound;
    HANDLE hFind = FindFirstFileA((kFolder + "/*").c_str(), &kFound);
    // A failed search skips the loop and leaves an archive without entries. An unreadable file
    // marks the result as failed, but the remaining files are still added.
    for (BOOL bMore = hFind != INVALID_HANDLE_VALUE; bMore; bMore = FindNextFileA(hFind, &kFound))
    {
        // Skips "." and ".." as well as real subfolders; the search does not descend.
        if (kFound.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        std::string kData;
        bOk &= ReadBytes(kFolder + "/" + kFound.cFileName, kData) &&
               kWriter.AddEntry(kFound.cFileName, kData.data(), uint32_t(kData.size()), nullptr);
    }
    if (hFind != INVALID_HANDLE_VALUE)
        FindClose(hFind);
    // Close stands first so that the archive is finished even when an entry failed.
    return kWriter.Close() && bOk;
}

// The same path with forward slashes.
std::string ForwardSlashes(std::string kPath)
{
    std::replace(kPath.begin(), kPath.end(), '\\', '/');
    return kPath;
}
} // namespace

// Walks the map rather than using find, because keys may be spelt with either slash; upper and
// lower case still have to match. pcPath must not be null.
uint32_t CAppDataTableSkeleton::Options::RecordsOf(const char* pcPath) const
{
    for (const auto& [kPath, uiRecords] : m_kRecordsOf)
        if (ForwardSlashes(kPath) == ForwardSlashes(pcPath))
            return uiRecords;
    return m_uiRecords;
}

std::string CAppDataTableSkeleton::MakeCode(const char* pcPrefix, uint32_t k)
{
    char acCode[32];
    // The modulo keeps the number at four digits: k = 7 with prefix "ms" gives "ms0007", while k =
    // 10000 would repeat the code of record 0. That is why Write accepts no more than 10000
    // records.
    std::snprintf(acCode, sizeof(acCode), "%s%04u", pcPrefix ? pcPrefix : "", k % 10000u);
    return acCode;
}

// All checks come before the first file is touched, so bad options leave the folder unchanged. A
// false result after that point can leave a partly written tree. Zero records is allowed and gives
// tables without records.
bool CAppDataTableSkeleton::Write(const char* pcFolder, const Options& kOptions)
{
    if (!pcFolder || kOptions.m_uiRecords > 10000)
        return false;
    // A count past the limit, or one for a table the tree does not hold (a misspelt path), writes nothing.
    for (const auto& kGiven : kOptions.m_kRecordsOf)
        if (kGiven.second > 10000 ||
            std::none_of(GetTableFiles().begin(), GetTableFiles().end(),
                         [&kGiven](const TableFile& kFile)
                         { return ForwardSlashes(kFile.m_pcPath) == ForwardSlashes(kGiven.first); }))
            return false;
    const std::string kFolder = pcFolder;
    bool bOk = true;
    // Every known table is written, each with its own count or the common one.
    for (const TableFile& kFile : GetTableFiles())
        bOk &= WriteTable(kFolder, kFile, kOptions.RecordsOf(kFile.m_pcPath));
    bOk &= WriteAllNames(kFolder, kOptions);
    bOk &= WriteStoreData(kFolder, kOptions.m_uiRecords);
    bOk &= WritePortraits(kFolder, kOptions.m_uiRecords);
    return bOk;
}

// Works from the files on disk, not from Options, so files added to the subfolders after Write are
// packed too.
bool CAppDataTableSkeleton::Pack(const char* pcFolder)
{
    if (!pcFolder)
        return false;
    std::string kFolder(pcFolder);
    // Without this, the search for the last slash below would find the trailing one and place
    // Actor.pak inside the folder instead of beside it.
    if (!kFolder.empty() && (kFolder.back() == '/' || kFolder.back() == '\\'))
        kFolder.pop_back(); // "DataTable/" names the folder itself
    bool bOk = true;
    // PackFolder passes over subfolders that do not exist, so a tree without "QuestData" still
    // packs successfully.
    for (const char* pcSub : {"ServerTable", "ClientTable", "StringTable", "PortraitTable", "QuestData"})
        bOk &= PackFolder(kFolder + "/" + pcSub);
    // Beside the folder: "Actor.pak" alone for a folder named without a path.
    const size_t uiSlash = kFolder.find_last_of("/\\");
    // For "data/DataTable" this gives "data/Actor.pak".
    const std::string kActor =
        uiSlash == std::string::npos ? std::string("Actor.pak") : kFolder.substr(0, uiSlash) + "/Actor.pak";
    DeleteFileA(kActor.c_str());
    CAppPakArchive kActorPak;
    // The && order means that Actor.pak is created only if every subfolder packed; after a failure
    // none is left, since the old one is already deleted.
    return bOk && kActorPak.CreateNew(kActor.c_str()) && kActorPak.Close();
}
