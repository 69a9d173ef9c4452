/*
 * Turns a parsed CQuest into the client's own quest record and refuses the quest at its first
 * fault. Build copies the fields section by section, asks virtual validators about item, NPC and
 * monster codes, and reports a fault through Fail, which formats a Korean message and returns
 * false. NormaliseClasses has to run after Build, because it reworks the class letters, given
 * items and missions that Build stored. The dialog texts stay out of the record until
 * CheckLevelLoadPreDialog or LoadDialogs reads them, and two Clear methods drop them again.
 * CQuestInfo, at the end, answers the validators from the data-table manager.
 */
#include "CQuestInfo.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppObjectDefine.h"
#include "AppTextUtil.h"
#include "CAppDataTableManager.h"
#include "CAppQuestStringData.h"
#include "CQuest.h"

namespace
{
// The build's error formats, written in UTF-8 here and used in the system code page.
enum eBuildText
{
    // The value is the index into the array in BuildText, so both lists must keep the same order.
    // A string left out there would still compile and leave the last format empty.
    eCodeEmpty,
    eCodeDiffers,
    eSourceType,
    eSourceObject,
    eLvType,
    eLvLimType,
    eGiveCode,
    eGiveUnknown,
    eGiveAmount,
    eRewardLvType,
    eRewardCode,
    eRewardUnknown,
    eRewardAmount,
    eLootMonster,
    eLootMonsterUnknown,
    eLootItemEmpty,
    eLootItemUnknown,
    eOrderType,
    eWorkType,
    eWorkItem,
    eWorkNpc,
    eWorkMonster,
    eWorkLootItem,
    eWorkEscort,
    eWorkSkillBook,
    eWorkSkillPoint,
    eWorkSystem,
    eWorkWord,
    eTitle,
    eBuildTextCount
};

// The formats are converted once, on the first call. The returned pointer refers to the static
// array and stays valid for the rest of the run.
const char* BuildText(eBuildText eText)
{
    static const std::string s_akTexts[eBuildTextCount] = {
        Utf8ToSystemText("%s파일의 QuestCode가 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 QuestCode(%s)와 인덱스파일에 정의된 QuestCode(%s) 가 다릅니다"),
        Utf8ToSystemText("%s파일의 SourceType이 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 SourceObject의 내용이(%s) 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 OccurTerm노드의 LvType이 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 OccurTerm노드의 LvLimType이 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 GiveDesc노드 Item%d번째 ItemCode가 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 GiveDesc노드 Item%d번째 아이템(%s)은 미설정"),
        Utf8ToSystemText("%s파일의 GiveDesc노드 Item%d번째 Amount가 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 RewardDesc노드 LvType이 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 RewardDesc노드 Item%d번째 ItemCode가 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 RewardDesc노드 Item%d번째 아이템(%s)은 미설정"),
        Utf8ToSystemText("%s파일의 RewardDesc노드 Item%d번째 Amount가 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 Work%d노드 LootDesc노드의 Loot%d번째 MonsterCode가 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 Work%d노드 LootDesc노드의 Loot%d번째 MonsterCode(%s)은 미설정"),
        Utf8ToSystemText("%s파일의 Work%d노드 LootDesc노드의 Loot%d번째 ItemCode 내용이 없습니다"),
        Utf8ToSystemText("%s파일의 Work%d노드 LootDesc노드의 Loot%d번째 아이템(%s)은 미설정"),
        Utf8ToSystemText("%s파일의 Mission노드의 OrderType이 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 Mission노드의 Work%d의 WorkType이 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 %d번째 임무의 아이템수집 조건 내용이(%s) 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 %d번째 임무의 npc만나기 조건 내용이(%s) 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 %d번째 임무의 몬스터 사냥 조건 내용이(%s) 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 %d번째 임무의 몬스터 사냥 조건 내용이(%s) 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 %d번째 임무의 호위 조건 내용이(%s) 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 %d번째 임무의 스킬북등록 내용이(%d) 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 %d번째 임무의 스킬포인트모두소모 내용이(%d) 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 %d번째 임무의 시스템성공 내용이(%d) 잘못되었습니다"),
        Utf8ToSystemText("%s파일의 Mission노드의 Work%d의 Word가 내용이 없습니다"),
        Utf8ToSystemText("%s파일의 QuestTitle(%s)이 잘못되었습니다"),
    };
    return s_akTexts[eText].c_str();
}

// Returns false whatever happens, so that a caller can write "return Fail(...)". The text number
// is an int, not the enum, because va_start needs a last parameter whose type argument promotion
// leaves alone. The arguments must match the format in number and type: strings as const char*,
// numbers as int.
bool Fail(std::string& kError, int iText, ...)
{
    va_list kArgs, kCopy;
    va_start(kArgs, iText);
    // The measuring call uses up its argument list, so it gets a copy and the writing call gets
    // the untouched original.
    va_copy(kCopy, kArgs);
    const char* pcFormat = BuildText(eBuildText(iText));
    const int iLength = std::vsnprintf(nullptr, 0, pcFormat, kCopy);
    va_end(kCopy);
    kError.assign(iLength > 0 ? std::size_t(iLength) : 0, '\0');
    // The size passed includes the terminator, which lands on the string's own closing null. If
    // measuring fails, kError stays empty although the result is still false.
    if (iLength > 0)
        std::vsnprintf(kError.data(), kError.size() + 1, pcFormat, kArgs);
    va_end(kArgs);
    return false;
}

// Kinds whose items stack: consumables, shells, bullets, materials, quest items, upgrade stones and helpers,
// fish, bait and recipes.
bool IsStackableKind(std::int32_t iKind)
{
    // For example, kind 24 stacks but 25 to 27 do not, and 32 and 36 are gaps between stacking
    // kinds.
    return (iKind >= 22 && iKind <= 24) || iKind == 28 || iKind == 31 || (iKind >= 33 && iKind <= 35) ||
           (iKind >= 37 && iKind <= 40);
}
} // namespace

// Fills kItems from the quest's given items or, with bReward, from its selectable rewards. On a
// fault the items before it remain in kItems. Positions in the messages count from 0, and the node
// name is not taken from the parameter because each format already contains it.
bool CQuestInfoBase::BuildItems(const char* pcFile, const char* /*pcNode*/, const CQuest& kQuest, bool bReward,
                                std::vector<CQuestItemEntry>& kItems, std::string& kError) const
{
    const auto& kSource = bReward ? kQuest.m_kSelectItems : kQuest.m_kGiveItems;
    kItems.clear();
    for (std::size_t i = 0; i < kSource.Size(); ++i)
    {
        const CQuestItem& kItem = kSource[i];
        const int iPosition = int(i);
        if (kItem.m_kCode.empty())
            return Fail(kError, bReward ? eRewardCode : eGiveCode, pcFile, iPosition);
        const char* pcCode = kItem.m_kCode.c_str();
        CQuestItemEntry kEntry;
        kEntry.m_kItemCode = kItem.m_kCode;
        kEntry.m_iItemKind = GetItemKind(pcCode);
        // The kind is checked to lie in 0 to 47 before the tables are asked. A code of no known
        // kind and a code without a record therefore end in the same "unknown" message.
        kEntry.m_pkRecord = kEntry.m_iItemKind >= 0 && kEntry.m_iItemKind < NO_ITEM_KIND
                                ? FindItem(kEntry.m_iItemKind, pcCode)
                                : nullptr;
        if (kEntry.m_pkRecord == nullptr)
            return Fail(kError, bReward ? eRewardUnknown : eGiveUnknown, pcFile, iPosition, pcCode);
        // An item that does not stack counts as 1 whatever the file says, so amounts of 0 and 5
        // both become 1. Only a stacking item is refused for an amount of 0.
        if (!IsStackable(kEntry.m_iItemKind, kEntry.m_pkRecord))
            kEntry.m_usAmount = 1;
        else if (kItem.m_usAmount == 0)
            return Fail(kError, bReward ? eRewardAmount : eGiveAmount, pcFile, iPosition);
        else
            kEntry.m_usAmount = kItem.m_usAmount;
        kItems.push_back(kEntry);
    }
    return true;
}

// Works through the quest in a fixed order, so the message names the earliest fault. The item,
// loot and mission lists and the escort index are reset before they are refilled, but a failure
// leaves the later fields with whatever they held before.
bool CQuestInfoBase::Build(std::uint16_t usPosition, const CQuest& kQuest, const char* pcFile, const char* pcCode,
                           bool bTexts, std::string& kError)
{
    kError.clear();
    // Null names become empty strings, since both are compared or formatted with %s below.
    pcFile = pcFile ? pcFile : "";
    pcCode = pcCode ? pcCode : "";
    m_usPosition = usPosition;
    if (kQuest.m_kCode.empty())
        return Fail(kError, eCodeEmpty, pcFile);
    // The code inside the file must agree with the index, because the stored code is later used to
    // look up the quest's texts.
    if (kQuest.m_kCode != pcCode)
        return Fail(kError, eCodeDiffers, pcFile, kQuest.m_kCode.c_str(), pcCode);
    m_kCode = kQuest.m_kCode;

    if (kQuest.m_iSourceType < SOURCE_NPC || kQuest.m_iSourceType > SOURCE_OTHER)
        return Fail(kError, eSourceType, pcFile);
    // Only an NPC source that is actually named is looked up; an empty source object passes this
    // check.
    if (kQuest.m_iSourceType == SOURCE_NPC && !kQuest.m_kSourceObject.empty() &&
        !HasNpc(kQuest.m_kSourceObject.c_str()))
        return Fail(kError, eSourceObject, pcFile, kQuest.m_kSourceObject.c_str());
    m_iSourceType = kQuest.m_iSourceType;
    m_kSourceObject = kQuest.m_kSourceObject;
    m_kSourceArea = kQuest.m_kSourceArea;
    m_ucMustPlay = kQuest.m_ucMustPlay;
    m_iRepeatCount = kQuest.m_iRepeatableCount;

    const CQuestOccurTerm& kOccur = kQuest.m_kOccur;
    if (kOccur.m_iLvType < 0 || kOccur.m_iLvType > 2)
        return Fail(kError, eLvType, pcFile);
    if (kOccur.m_iLvLimType < 0 || kOccur.m_iLvLimType > 2)
        return Fail(kError, eLvLimType, pcFile);
    m_iLevelKind = kOccur.m_iLvType;
    m_usLevel = kOccur.m_usLv;
    m_iLevelLimitKind = kOccur.m_iLvLimType;
    m_usLevelLimit = kOccur.m_usLvLim;
    m_iOptimalLevelKind = kOccur.m_iLvOptimizeType;
    m_usOptimalLevel = kOccur.m_usLvOptimize;
    m_iCoolTimeMinutes = kOccur.m_iCoolTimeMin;
    // Flag and letter of the same slot belong together; NormaliseClasses later reconciles the two.
    for (int i = 0; i < 5; ++i)
    {
        m_aucClass[i] = kOccur.m_aucClass[i];
        m_acSubClass[i] = kOccur.m_acSubClass[i];
    }
    m_kBeforeQuest = kOccur.m_kBeforeQuest;
    m_ucMustParty = kOccur.m_ucMustParty;
    m_ucTutorial = kQuest.m_ucTutorial;

    if (!BuildItems(pcFile, "GiveDesc", kQuest, false, m_kGiveItems, kError))
        return false;

    m_kSupplier = kQuest.m_kSupplier;
    // Only 0 and 1 are accepted here. The value 2, which the occurrence terms use for "no level
    // condition", is refused.
    if (kQuest.m_iRewardLvType < 0 || kQuest.m_iRewardLvType > 1)
        return Fail(kError, eRewardLvType, pcFile);
    m_iRewardExpKind = kQuest.m_iRewardLvType;
    m_iRewardExp = kQuest.m_iExp;
    m_iRewardMoney = kQuest.m_iMoney;
    m_ucSelectableCount = kQuest.m_ucSelectableCount;
    if (!BuildItems(pcFile, "RewardDesc", kQuest, true, m_kRewardItems, kError))
        return false;

    m_iTimeLimit = kQuest.m_iLimTimeSec;
    m_ucCopy = kQuest.m_ucCopy;
    m_ucJoint = kQuest.m_ucJoint;

    // The number after "Work" in the loot messages is 0: loot belongs to the quest, not to one work.
    m_kLoots.clear();
    for (std::size_t j = 0; j < kQuest.m_kLoots.Size(); ++j)
    {
        const CQuestLoot& kLoot = kQuest.m_kLoots[j];
        const int iPosition = int(j);
        if (kLoot.m_kMonsterCode.empty())
            return Fail(kError, eLootMonster, pcFile, 0, iPosition);
        const char* pcMonster = kLoot.m_kMonsterCode.c_str();
        // A loot source may be a monster or an escort guard, so the code is refused only when both
        // lookups fail.
        if (!HasMonster(pcMonster) && !HasEscortNpc(pcMonster))
            return Fail(kError, eLootMonsterUnknown, pcFile, 0, iPosition, pcMonster);
        CQuestLootEntry kEntry;
        kEntry.m_kMonsterCode = kLoot.m_kMonsterCode;
        kEntry.m_usRate = kLoot.m_usRate;
        if (kLoot.m_kItemCode.empty())
            return Fail(kError, eLootItemEmpty, pcFile, 0, iPosition);
        const char* pcItem = kLoot.m_kItemCode.c_str();
        const std::int32_t iKind = GetItemKind(pcItem);
        // The range test comes first, so FindItem is not called with a negative kind or with 48
        // and above.
        if (iKind < 0 || iKind >= NO_ITEM_KIND || FindItem(iKind, pcItem) == nullptr)
            return Fail(kError, eLootItemUnknown, pcFile, 0, iPosition, pcItem);
        kEntry.m_kItemCode = kLoot.m_kItemCode;
        m_kLoots.push_back(kEntry);
    }

    if (kQuest.m_iOrderType < 0 || kQuest.m_iOrderType > 1)
        return Fail(kError, eOrderType, pcFile);
    m_iOrderType = kQuest.m_iOrderType;
    // Stays 255 unless a mission of kind 4 is met below.
    m_ucEscortMission = NO_ESCORT;
    m_kWorks.clear();
    for (std::size_t i = 0; i < kQuest.m_kWorks.Size(); ++i)
    {
        const CQuestWorkDef& kDef = kQuest.m_kWorks[i];
        const int iPosition = int(i);
        if (kDef.m_iType < 0 || kDef.m_iType > 18)
            return Fail(kError, eWorkType, pcFile, iPosition);
        const char* pcValue = kDef.m_kValue.c_str();
        // What counts as a valid value depends on the kind: a code that must exist for kinds 0 to
        // 4, a bounded number for 9, 10 and 18. The remaining kinds are stored without a check of
        // their value.
        switch (kDef.m_iType)
        {
        case 0:
            if (!HasItem(pcValue))
                return Fail(kError, eWorkItem, pcFile, iPosition, pcValue);
            break;
        case 1:
            if (!HasNpc(pcValue))
                return Fail(kError, eWorkNpc, pcFile, iPosition, pcValue);
            break;
        case 2:
            if (!HasMonster(pcValue))
                return Fail(kError, eWorkMonster, pcFile, iPosition, pcValue);
            break;
        case 3:
            if (!HasItem(pcValue))
                return Fail(kError, eWorkLootItem, pcFile, iPosition, pcValue);
            break;
        case 4:
            if (!HasEscortNpc(pcValue))
                return Fail(kError, eWorkEscort, pcFile, iPosition, pcValue);
            // Each definition that passes adds one entry to m_kWorks, so this index also finds the
            // mission there. With several escort missions the last one wins.
            m_ucEscortMission = std::uint8_t(i);
            break;
        case 9:
            if (kDef.m_iValue >= 2)
                return Fail(kError, eWorkSkillBook, pcFile, iPosition, int(kDef.m_iValue));
            break;
        case 10:
            if (kDef.m_iValue >= 2)
                return Fail(kError, eWorkSkillPoint, pcFile, iPosition, int(kDef.m_iValue));
            break;
        case 18:
            // The limit is inclusive here: 4 passes and 5 is refused, whereas kinds 9 and 10
            // already refuse 2.
            if (kDef.m_iValue > 4)
                return Fail(kError, eWorkSystem, pcFile, iPosition, int(kDef.m_iValue));
            break;
        default:
            break;
        }
        CQuestWork kWork;
        kWork.m_iKind = kDef.m_iType;
        kWork.m_kValue = kDef.m_kValue;
        kWork.m_iValue = kDef.m_iValue;
        kWork.m_usCount = kDef.m_usCount;
        kWork.m_ucPriority = kDef.m_ucPriority;
        if (bTexts)
        {
            // An empty mission text is a fault only when texts are wanted, so the same quest can
            // pass without bTexts and fail with it.
            if (kDef.m_kText.empty())
                return Fail(kError, eWorkWord, pcFile, iPosition);
            kWork.m_kText = CAppQuestStringData::ToSystemText(kDef.m_kText);
        }
        kWork.m_kPosMap = kDef.m_kPosMap;
        kWork.m_fPosX = kDef.m_fPosX;
        kWork.m_fPosY = kDef.m_fPosY;
        m_kWorks.push_back(kWork);
    }

    // Without texts the record is finished here, and the title is neither checked nor copied.
    if (!bTexts)
        return true;
    // The title is tested after conversion, so one that converts to nothing is refused as well.
    // The description may be empty.
    const std::string kTitle = CAppQuestStringData::ToSystemText(kQuest.m_kTitle);
    if (kTitle.empty())
        return Fail(kError, eTitle, pcFile, kTitle.c_str());
    m_kTitle = kTitle;
    m_kDescription = CAppQuestStringData::ToSystemText(kQuest.m_kDesc);
    return true;
}

// Repairs the class letters in every case and, without bTexts, derives the collection flag and the
// list of quest items from what Build stored.
void CQuestInfoBase::NormaliseClasses(bool bTexts)
{
    // The letter at index i belongs to class slot i, in the same order as m_aucClass.
    static const char s_acOwnLetters[5] = {'W', '$', 'E', 'N', 'S'};
    for (int i = 0; i < 5; ++i)
    {
        // This has to come before the next test. In slot 0 an unknown letter first becomes '#' and
        // then, if the class is allowed, 'W'; if the class is not allowed it stays '#'.
        if (m_acSubClass[i] != '#' && GetClassIndexByLetter(m_acSubClass[i]) >= CLASS_CNT)
            m_acSubClass[i] = '#';
        if (m_aucClass[i] && m_acSubClass[i] == '#')
            m_acSubClass[i] = s_acOwnLetters[i];
    }
    if (bTexts)
        return;

    m_ucHasCollection = 0;
    for (const CQuestWork& kWork : m_kWorks)
        if (kWork.m_iKind == 0)
            m_ucHasCollection = 1;
    // Given items go in first, so when the list reaches its limit of 100 it is mission items that
    // are left out.
    m_kQuestItems.clear();
    for (const CQuestItemEntry& kItem : m_kGiveItems)
        if (m_kQuestItems.size() < MAX_QUEST_ITEMS &&
            (kItem.m_iItemKind == 31 || IsQuestItem(kItem.m_iItemKind, kItem.m_pkRecord)))
            m_kQuestItems.push_back({kItem.m_iItemKind, kItem.m_pkRecord, kItem.m_usAmount, 0});
    for (const CQuestWork& kWork : m_kWorks)
    {
        if ((kWork.m_iKind != 0 && kWork.m_iKind != 3) || m_kQuestItems.size() >= MAX_QUEST_ITEMS)
            continue;
        // An entry is added even when the lookup finds nothing, then with kind 48 and a null
        // record. With CQuestInfo's validators Build has already refused such codes for kinds 0
        // and 3.
        std::int32_t iKind = NO_ITEM_KIND;
        const CAppTableRecordHead* pkRecord = FindItemByCode(kWork.m_kValue.c_str(), iKind);
        m_kQuestItems.push_back({iKind, pkRecord, kWork.m_usCount, kWork.m_iKind == 0 ? 2 : 1});
    }
}

bool CQuestInfoBase::CheckLevelLoadPreDialog(std::int32_t iLandLevel, std::int32_t iSeaLevel,
                                             const char* pcStringDataPath)
{
    // The flag is set even when no string data could be had, in which case the text becomes ".".
    // The file is therefore not asked again until ClearPreDialog resets the flag.
    if (!m_ucPreDialogLoaded)
    {
        const std::shared_ptr<const CAppQuestStringData> pkTexts = CAppQuestStringData::GetShared(pcStringDataPath);
        m_kPreDialog = pkTexts ? CAppQuestStringData::ToSystemText(pkTexts->Get(m_kCode.c_str(), "preDlg")) : ".";
        m_ucPreDialogLoaded = 1;
    }
    // Land quests and quests without a level condition both use the land level.
    const std::int32_t iLevel = m_iLevelKind == LEVEL_SEA ? iSeaLevel : iLandLevel;
    // This is an upper bound only. A quest of level 10 fits avatars up to level 14, or up to 10 if
    // it is a tutorial. The sum is made in 32 bits, so 65535 + 4 does not wrap.
    return m_ucTutorial ? std::int32_t(m_usLevel) >= iLevel : std::int32_t(m_usLevel) + 4 >= iLevel;
}

// Reads the three dialogs through a temporary CQuest, which goes away on return. If the read
// fails, the texts held before stay as they were.
bool CQuestInfoBase::LoadDialogs(const char* pcStringDataPath)
{
    CQuest kQuest;
    if (kQuest.LoadDialogs(m_kCode.c_str(), pcStringDataPath))
    {
        m_kStartDialog = CAppQuestStringData::ToSystemText(kQuest.m_kStartDlg);
        m_kRunDialog = CAppQuestStringData::ToSystemText(kQuest.m_kRunDlg);
        m_kFinishDialog = CAppQuestStringData::ToSystemText(kQuest.m_kFinishDlg);
    }
    return true;
}

// Leaves the pre-dialog alone, since that text has its own loaded flag and ClearPreDialog.
void CQuestInfoBase::ClearDialogs()
{
    m_kStartDialog.clear();
    m_kRunDialog.clear();
    m_kFinishDialog.clear();
    m_kSpareText1.clear();
    m_kSpareText2.clear();
}

void CQuestInfoBase::ClearPreDialog()
{
    m_kPreDialog.clear();
    // Without this reset the next level check would take the emptied text as loaded and not read
    // it again.
    m_ucPreDialogLoaded = 0;
}

// The size test also covers "no escort", as 255 lies outside a list of up to 255 missions. The
// pointer refers to the record's own string and lasts only while m_kWorks is unchanged.
const char* CQuestInfoBase::GetEscortValue() const
{
    return m_ucEscortMission < m_kWorks.size() ? m_kWorks[m_ucEscortMission].m_kValue.c_str() : nullptr;
}

std::int32_t CQuestInfo::GetItemKind(const char* pcCode) const
{
    return GetItemKindByCode(pcCode);
}

const CAppTableRecordHead* CQuestInfo::FindItemByCode(const char* pcCode, std::int32_t& iKind) const
{
    const CAppTableRecordHead* pkRecord = CAppDataTableManager::Get()->FindItemRecordByCode(pcCode, iKind);
    // Sets a known kind on a miss, so callers see 48 whatever the lookup left in iKind.
    if (pkRecord == nullptr)
        iKind = NO_ITEM_KIND;
    return pkRecord;
}

const CAppTableRecordHead* CQuestInfo::FindItem(std::int32_t iKind, const char* pcCode) const
{
    return CAppDataTableManager::Get()->FindItemRecord(iKind, pcCode);
}

// Decides by kind alone; the record has no influence.
bool CQuestInfo::IsStackable(std::int32_t iKind, const CAppTableRecordHead* /*pkRecord*/) const
{
    return IsStackableKind(iKind);
}

bool CQuestInfo::HasItem(const char* pcCode) const
{
    std::int32_t iKind = NO_ITEM_KIND;
    return FindItemByCode(pcCode, iKind) != nullptr;
}

// An NPC may be in the merchant or the guard table, while HasEscortNpc accepts guards only. A code
// valid for an escort thus also passes here, but not the reverse.
bool CQuestInfo::HasNpc(const char* pcCode) const
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    return pkTables->FindCharacterRecord(obj_tbl_merchant, pcCode) != nullptr ||
           pkTables->FindCharacterRecord(obj_tbl_guard, pcCode) != nullptr;
}

bool CQuestInfo::HasQuestScroll(const char* pcCode) const
{
    return CAppDataTableManager::Get()->FindItemRecord(item_tbl_questscroll, pcCode) != nullptr;
}

bool CQuestInfo::HasMonster(const char* pcCode) const
{
    return CAppDataTableManager::Get()->FindCharacterRecord(obj_tbl_monster, pcCode) != nullptr;
}

bool CQuestInfo::HasEscortNpc(const char* pcCode) const
{
    return CAppDataTableManager::Get()->FindCharacterRecord(obj_tbl_guard, pcCode) != nullptr;
}
