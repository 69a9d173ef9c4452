// Fuzzes the quest loaders: the input is split by two little-endian 32-bit lengths into a quest index, one quest
// file and a quest texts file, served as an in-memory quest folder (the quest file under the name of every code
// the index lists, the index also as the client-only list). The quest store loads it against a generated
// data-table tree, or refuses it with an error text; what loaded is then used: look-ups by NPC, item and chain,
// the condition checks, dialogs and level fits. The quest file is also built on its own with validators that
// accept every code, so the record checks past the data tables are reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppPathManager.h"
#include "CAppQuestStringData.h"
#include "CAppQuestSystem.h"
#include "CQuest.h"
#include "CQuestMgr.h"
#include "MemoryFileTable.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
// Answers every code as known and every item as a stackable consumable.
class AcceptingQuestInfo : public CQuestInfoBase
{
public:
    std::int32_t GetItemKind(const char*) const override { return 22; }
    const CAppTableRecordHead* FindItemByCode(const char*, std::int32_t& iKind) const override
    {
        iKind = 22;
        return nullptr;
    }
    const CAppTableRecordHead* FindItem(std::int32_t, const char*) const override
    {
        // A zeroed record larger than any item record: the item rules read their columns from it.
        alignas(16) static const std::uint8_t s_aucRecord[1 << 16] = {};
        return reinterpret_cast<const CAppTableRecordHead*>(s_aucRecord);
    }
    bool IsStackable(std::int32_t, const CAppTableRecordHead*) const override { return true; }
};

std::uint32_t Word(const std::uint8_t* pucData)
{
    return std::uint32_t(pucData[0]) | std::uint32_t(pucData[1]) << 8 | std::uint32_t(pucData[2]) << 16 |
           std::uint32_t(pucData[3]) << 24;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    std::string kRoot = (std::filesystem::temp_directory_path() / "fuzz_questdata-XXXXXX").string();
    if (!mkdtemp(kRoot.data()))
        std::abort();
    CAppPathManager::Create();
    g_pkAppPathManager->m_iRegion = 0;
    g_pkAppPathManager->BuildFromModuleFileName((kRoot + "/Bin/fuzz").c_str());
    CAppDataTableSkeleton::Options kOptions;
    kOptions.m_bDescriptions = false;
    if (!CAppDataTableSkeleton::Write((kRoot + "/Data/DataTable").c_str(), kOptions) ||
        !CAppDataTableManager::GetInstance()->LoadItemTables() ||
        !CAppDataTableManager::GetInstance()->LoadCharacterTables())
        std::abort();
    std::filesystem::remove_all(kRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 8)
        return 0;
    const std::uint32_t uiIndex = Word(pucData), uiQuest = Word(pucData + 4);
    if (uiIndex > uiSize - 8 || uiQuest > uiSize - 8 - uiIndex)
        return 0;
    const std::uint8_t* pucIndex = pucData + 8;
    const std::uint8_t* pucQuest = pucIndex + uiIndex;
    const std::uint8_t* pucTexts = pucQuest + uiQuest;
    const std::vector<std::uint8_t> kIndex(pucIndex, pucIndex + uiIndex);
    const std::vector<std::uint8_t> kQuest(pucQuest, pucQuest + uiQuest);
    const std::vector<std::uint8_t> kTexts(pucTexts, pucData + uiSize);

    {
        MemoryFileTable kFiles;
        kFiles.Add("QuestIndex.xml", kIndex);
        kFiles.Add("QuestListIndex.xml", kIndex);
        kFiles.Add("StringData_Kr.in_", kTexts);
        CQuestMgr kCodes;
        if (kCodes.LoadIndex("QuestData\\QuestIndex.xml"))
            for (std::size_t i = 0; i < kCodes.GetCodeCount() && i < 16; ++i)
                kFiles.Add(std::string(kCodes.GetCode(i)) + ".xml", kQuest);

        CAppQuestSystem* pkStore = CAppQuestSystem::GetInstance();
        std::string kError;
        pkStore->LoadQuests("QuestData\\QuestIndex.xml", "QuestData\\StringData_Kr.in_", "QuestData\\", true, kError);
        pkStore->LoadClientQuestList("QuestData\\QuestListIndex.xml", "QuestData\\StringData_Kr.in_", "QuestData\\",
                                     true, kError);
        for (std::int32_t i = 0; i < pkStore->GetQuestInfoCount(); ++i)
        {
            const CQuestInfo* pkInfo = pkStore->GetQuestInfo(std::uint16_t(i));
            const CQuestInfo* apkNpc[4] = {};
            pkStore->GetNpcQuests(pkInfo->m_kSourceObject.c_str(), apkNpc, 4);
            pkStore->CheckItemQuest(pkInfo->m_kSourceObject.c_str(), pkInfo);
            pkStore->IsInChain(pkInfo, pkStore->GetQuestInfo(0));
            CQuestInfo kCopy = *pkInfo;
            kCopy.LoadDialogs("QuestData\\StringData_Kr.in_");
            kCopy.CheckLevelLoadPreDialog(10, 10, "QuestData\\StringData_Kr.in_");
            kCopy.GetEscortValue();
        }
        for (const CQuestInfo& kListed : pkStore->GetClientQuestList())
            pkStore->CheckQuestConditions(&kListed, false);
        CAppQuestStringData::ForgetShared();
    }

    CQuest kOne;
    std::string kError;
    if (kOne.LoadFromMemory(reinterpret_cast<const char*>(pucQuest), uiQuest, kError))
    {
        AcceptingQuestInfo kInfo;
        if (kInfo.Build(0, kOne, "fuzz.xml", kOne.m_kCode.c_str(), false, kError))
            kInfo.NormaliseClasses(false);
    }
    return 0;
}
