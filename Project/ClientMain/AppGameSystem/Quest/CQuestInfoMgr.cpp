/*
 * Owns the quest records and the indexes that find them by code, NPC and starting item, besides a
 * separate client list of copies. LoadQuests parses the quests into the shared g_QuestMgr, builds,
 * normalises and indexes one record after another, empties g_QuestMgr and links the predecessors
 * in a second pass. The indexes and predecessor links point at the stored records, so these must
 * keep their addresses and be cleared together with the indexes. CheckQuestConditions decides
 * whether a quest can be offered, and the NPC and item queries rely on it.
 */
#include "CQuestInfoMgr.h"

#include <algorithm>
#include <cstdio>

#include "AppTextUtil.h"
#include "CQuestMgr.h"

namespace
{
// The value indexes the array in StoreText, so both must keep the same order.
enum eStoreText
{
    eStoreDuplicate,
    eStoreSourceType,
    eStoreNoPredecessor,
    eStoreTextCount
};

const char* StoreText(eStoreText eText)
{
    static const std::string s_akTexts[eStoreTextCount] = {
        Utf8ToSystemText("같은 이름의 퀘스트(%s)가 중복됨"),
        Utf8ToSystemText("%s 퀘스트의 발생타입(%d)이 잘못됨"),
        Utf8ToSystemText("%s 퀘스트의 선행퀘스트(%s)의 데이터가 없음"),
    };
    return s_akTexts[eText].c_str();
}

// Measures first, then writes. The arguments go on to snprintf unchanged, so strings must be
// passed as const char* and not as std::string.
template <class... Args> std::string FormatStoreText(const char* pcFormat, Args... kArgs)
{
    const int iLength = std::snprintf(nullptr, 0, pcFormat, kArgs...);
    std::string kOut(iLength > 0 ? std::size_t(iLength) : 0, '\0');
    if (iLength > 0)
        std::snprintf(kOut.data(), kOut.size() + 1, pcFormat, kArgs...);
    return kOut;
}
} // namespace

CQuestInfoMgr::CQuestInfoMgr() = default;

CQuestInfoMgr::~CQuestInfoMgr() = default;

// Keeps the address of kInfo, so it must be given the stored record, not a temporary. Code, source
// object and level must not change afterwards, as they determine where the record is filed.
void CQuestInfoMgr::Index(CQuestInfo& kInfo)
{
    if (kInfo.m_iSourceType == CQuestInfo::SOURCE_NPC)
    {
        m_kByNpc[kInfo.m_kSourceObject].emplace(kInfo.m_kCode, &kInfo);
        std::vector<const CQuestInfo*>& kSorted = m_kNpcByLevel[kInfo.m_kSourceObject];
        // Sorts by level, then by the key of the code's last character, then by the whole code.
        // The last step gives quests with different codes a fixed order.
        const auto kBefore = [](const CQuestInfo* pkA, const CQuestInfo* pkB)
        {
            if (pkA->m_usLevel != pkB->m_usLevel)
                return pkA->m_usLevel < pkB->m_usLevel;
            const std::int32_t iA = LastCharKey(*pkA), iB = LastCharKey(*pkB);
            return iA != iB ? iA < iB : pkA->m_kCode < pkB->m_kCode;
        };
        // Inserting at the upper bound keeps the list sorted at all times, so no separate sort is
        // needed after loading.
        kSorted.insert(std::upper_bound(kSorted.begin(), kSorted.end(), &kInfo, kBefore), &kInfo);
    }
    else if (kInfo.m_iSourceType == CQuestInfo::SOURCE_ITEM)
        m_kByItem.emplace(kInfo.m_kSourceObject, &kInfo);
}

// Adds a copy of one record and refuses an empty or repeated code or a full store. Class counts
// and the predecessor link are not touched; LoadQuests is where those are worked out.
bool CQuestInfoMgr::AddQuestInfo(const CQuestInfo& kInfo)
{
    if (kInfo.m_kCode.empty() || m_kByCode.count(kInfo.m_kCode) != 0 || m_kInfos.size() >= CQuestInfo::NO_POSITION)
        return false;
    if (kInfo.m_iSourceType != CQuestInfo::SOURCE_NPC && kInfo.m_iSourceType != CQuestInfo::SOURCE_ITEM)
        return false;
    CQuestInfo& kStored = m_kInfos.emplace_back(kInfo);
    // The position equals the index in m_kInfos, which GetQuestInfo relies on, so the one in the
    // passed record is replaced.
    kStored.m_usPosition = static_cast<std::uint16_t>(m_kInfos.size() - 1);
    m_kByCode.emplace(kStored.m_kCode, &kStored);
    Index(kStored);
    return true;
}

void CQuestInfoMgr::ClearQuestInfos()
{
    // The indexes go before the records they point at. The client list goes too, because its
    // copies carry predecessor pointers into m_kInfos.
    m_kByCode.clear();
    m_kByNpc.clear();
    m_kNpcByLevel.clear();
    m_kByItem.clear();
    m_kClientList.clear();
    m_kInfos.clear();
    for (std::int32_t i = 0; i < CLASS_COUNT; ++i)
        m_aiClassQuestCount[i] = m_aiClassFirstQuestCount[i] = 0;
    m_iFirstQuestCount = 0;
}

// The old store is emptied before anything is read, so a failed load does not bring the previous
// quests back. Records built before the fault stay in the store.
bool CQuestInfoMgr::LoadQuests(const char* pcIndexPath, const char* pcStringDataPath, const char* pcQuestFolder,
                               bool bTexts, std::string& kError)
{
    kError.clear();
    ClearQuestInfos();
    m_kIndexPath = pcIndexPath ? pcIndexPath : "";
    m_kStringDataPath = pcStringDataPath ? pcStringDataPath : "";
    m_kQuestFolder = pcQuestFolder ? pcQuestFolder : "";
    g_QuestMgr.Clear();
    if (!g_QuestMgr.LoadQuest(pcIndexPath, pcQuestFolder, pcStringDataPath, kError))
    {
        g_QuestMgr.Clear();
        return false;
    }
    // At most 65535 quests: positions are 16 bits and 65535 marks "none".
    const std::size_t uiCount = std::min<std::size_t>(g_QuestMgr.GetCodeCount(), CQuestInfo::NO_POSITION);
    bool bBuilt = true;
    for (std::size_t i = 0; i < uiCount && bBuilt; ++i)
    {
        const char* pcCode = g_QuestMgr.GetCode(i);
        const CQuest* pkQuest = g_QuestMgr.GetIndexedQuest(i);
        const std::string kFile = FormatStoreText("%s\\%s.xml", m_kQuestFolder.c_str(), pcCode);
        // The record is built in place because Index and m_kByCode keep its address.
        CQuestInfo& kInfo = m_kInfos.emplace_back();
        // A record that does not build, or repeats a code, is dropped: the store keeps only what it can look up.
        if (pkQuest == nullptr || !kInfo.Build(std::uint16_t(i), *pkQuest, kFile.c_str(), pcCode, bTexts, kError))
        {
            m_kInfos.pop_back();
            bBuilt = false;
            break;
        }
        kInfo.NormaliseClasses(bTexts);
        // A code that is already present leaves the map unchanged, so the new record can be
        // removed without a pointer to it remaining.
        if (!m_kByCode.emplace(kInfo.m_kCode, &kInfo).second)
        {
            kError = FormatStoreText(StoreText(eStoreDuplicate), kInfo.m_kCode.c_str());
            m_kInfos.pop_back();
            bBuilt = false;
            break;
        }
        if (kInfo.m_iSourceType != CQuestInfo::SOURCE_NPC && kInfo.m_iSourceType != CQuestInfo::SOURCE_ITEM)
        {
            kError = FormatStoreText(StoreText(eStoreSourceType), kInfo.m_kCode.c_str(), int(kInfo.m_iSourceType));
            bBuilt = false;
            break;
        }
        Index(kInfo);
    }
    // Runs after success and failure alike. The parsed quests are no longer needed, as Build
    // copied what it uses.
    g_QuestMgr.Clear();
    if (!bBuilt)
        return false;

    // Linking needs a second pass, since a predecessor may come later in the index than the quest
    // that names it.
    for (CQuestInfo& kInfo : m_kInfos)
    {
        const bool bFirst = kInfo.m_kBeforeQuest.empty();
        for (std::int32_t i = 0; i < CLASS_COUNT; ++i)
            if (kInfo.m_aucClass[i])
            {
                // A quest open to classes 0 and 2 raises both class counts. If it has no
                // predecessor it also raises both first-quest counts, but m_iFirstQuestCount only
                // once.
                m_aiClassQuestCount[i]++;
                if (bFirst)
                    m_aiClassFirstQuestCount[i]++;
            }
        if (bFirst)
        {
            m_iFirstQuestCount++;
            kInfo.m_pkPredecessor = nullptr;
            continue;
        }
        const auto kFound = m_kByCode.find(kInfo.m_kBeforeQuest);
        if (kFound == m_kByCode.end())
        {
            kError =
                FormatStoreText(StoreText(eStoreNoPredecessor), kInfo.m_kCode.c_str(), kInfo.m_kBeforeQuest.c_str());
            return false;
        }
        kInfo.m_pkPredecessor = kFound->second;
    }
    return true;
}

// Needs a filled store: the list file supplies only codes and their order, and the records are
// copied from m_kByCode. A local CQuestMgr does the reading, so g_QuestMgr is left alone.
bool CQuestInfoMgr::LoadClientQuestList(const char* pcListPath, const char* pcStringDataPath, const char* pcQuestFolder,
                                        bool /*bTexts*/, std::string& kError)
{
    kError.clear();
    m_kClientList.clear();
    m_kIndexPath = pcListPath ? pcListPath : "";
    m_kStringDataPath = pcStringDataPath ? pcStringDataPath : "";
    m_kQuestFolder = pcQuestFolder ? pcQuestFolder : "";
    CQuestMgr kList;
    if (!kList.LoadQuest(pcListPath, pcQuestFolder, pcStringDataPath, kError))
        return false;
    const std::size_t uiCount = std::min<std::size_t>(kList.GetCodeCount(), CQuestInfo::NO_POSITION);
    // The full size is set first, so an unknown code leaves a gap and the following entries keep
    // their places.
    m_kClientList.resize(uiCount);
    for (std::size_t i = 0; i < uiCount; ++i)
    {
        const auto kFound = m_kByCode.find(kList.GetCode(i));
        if (kFound == m_kByCode.end())
            continue; // an empty record: position 65535, no code
        m_kClientList[i] = *kFound->second;
        // In the client list the position is the index in that list, not the one in the store.
        m_kClientList[i].m_usPosition = std::uint16_t(i);
    }
    return true;
}

// Takes over a ready list, cuts it to 65535 entries and renumbers it from 0, whatever positions
// the records had.
void CQuestInfoMgr::SetClientQuestList(std::vector<CQuestInfo> kList)
{
    m_kClientList = std::move(kList);
    if (m_kClientList.size() > CQuestInfo::NO_POSITION)
        m_kClientList.resize(CQuestInfo::NO_POSITION);
    for (std::size_t i = 0; i < m_kClientList.size(); ++i)
        m_kClientList[i].m_usPosition = static_cast<std::uint16_t>(i);
}

const CQuestInfo* CQuestInfoMgr::GetQuestInfo(std::uint16_t usPosition) const
{
    // The store holds at most 65535 records, so NO_POSITION fails this test without a case of its
    // own.
    return usPosition < m_kInfos.size() ? &m_kInfos[usPosition] : nullptr;
}

const CQuestInfo* CQuestInfoMgr::FindQuestInfoByCode(const char* pcCode) const
{
    // A std::string key cannot be made from a null pointer, hence the test before the search.
    if (pcCode == nullptr)
        return nullptr;
    const auto kFound = m_kByCode.find(pcCode);
    return kFound != m_kByCode.end() ? kFound->second : nullptr;
}

const CQuestInfo* CQuestInfoMgr::FindItemQuest(const char* pcItemCode) const
{
    if (pcItemCode == nullptr)
        return nullptr;
    const auto kFound = m_kByItem.find(pcItemCode);
    return kFound != m_kByItem.end() ? kFound->second : nullptr;
}

// Returns the first condition that fails, so the order of the tests decides which reason is
// reported when several apply.
std::int32_t CQuestInfoMgr::CheckQuestConditions(const CQuestInfo* pkInfo, bool /*bItem*/) const
{
    if (pkInfo == nullptr)
        return eConditionNoRecord;
    const CQuestInfo& kInfo = *pkInfo;
    // LEVEL_NONE is the highest level kind, so "less than" selects land and sea and skips quests
    // without a level condition.
    if (kInfo.m_iLevelKind < CQuestInfo::LEVEL_NONE && !IsLevelConditionMet(kInfo, 0, kInfo.m_pkPredecessor != nullptr))
        return eConditionLevel;
    if (kInfo.m_iLevelLimitKind < CQuestInfo::LEVEL_NONE &&
        !IsLevelLimitMet(kInfo.m_iLevelLimitKind, kInfo.m_usLevelLimit))
        return eConditionLevel;
    // The five letters are stored without a terminator; the sixth element turns them into a C
    // string.
    const char acSubClasses[6] = {kInfo.m_acSubClass[0], kInfo.m_acSubClass[1], kInfo.m_acSubClass[2],
                                  kInfo.m_acSubClass[3], kInfo.m_acSubClass[4], '\0'};
    if (!IsClassAllowed(acSubClasses))
        return eConditionClass;
    // The cast down is valid for links made by LoadQuests, which point at CQuestInfo records in
    // the store.
    if (kInfo.m_pkPredecessor != nullptr && !IsPredecessorDone(static_cast<const CQuestInfo&>(*kInfo.m_pkPredecessor)))
        return eConditionPredecessor;
    if (!IsAvailable(kInfo))
        return eConditionUnavailable;
    if (kInfo.m_iRepeatCount != 0 && !CanRepeat(kInfo))
        return eConditionRepeat;
    if (kInfo.m_ucEscortMission != CQuestInfo::NO_ESCORT && IsEscortBlocked(kInfo))
        return eConditionEscort;
    return eConditionOk;
}

// Stores only quests whose conditions are all met. A result equal to uiCapacity may mean that more
// would have qualified.
std::size_t CQuestInfoMgr::GetNpcQuests(const char* pcNpcCode, const CQuestInfo** ppkOut, std::size_t uiCapacity) const
{
    const auto kFound = m_kByNpc.find(pcNpcCode ? pcNpcCode : "");
    if (kFound == m_kByNpc.end() || ppkOut == nullptr)
        return 0;
    std::size_t uiStored = 0;
    for (const auto& kEntry : kFound->second)
    {
        if (uiStored >= uiCapacity)
            break;
        if (CheckQuestConditions(kEntry.second, false) == eConditionOk)
            ppkOut[uiStored++] = kEntry.second;
    }
    return uiStored;
}

// Returns the whole sorted list without checking conditions, or null for an NPC without quests.
// The list belongs to the store and changes as quests are added or cleared.
const std::vector<const CQuestInfo*>* CQuestInfoMgr::GetNpcQuestsByLevel(const char* pcNpcCode) const
{
    const auto kFound = m_kNpcByLevel.find(pcNpcCode ? pcNpcCode : "");
    return kFound != m_kNpcByLevel.end() ? &kFound->second : nullptr;
}

std::int32_t CQuestInfoMgr::LastCharKey(const CQuestInfo& kInfo)
{
    if (kInfo.m_kCode.empty())
        return 0;
    const unsigned char ucLast = static_cast<unsigned char>(kInfo.m_kCode.back());
    // The digits '1' to '9' give 1 to 9 and other characters their code, so '0' gives 48 and sorts
    // after '9'. The unsigned type keeps bytes above 127 positive.
    return ucLast >= '1' && ucLast <= '9' ? ucLast - '0' : ucLast;
}

std::int32_t CQuestInfoMgr::CheckNpcQuest(const char* pcNpcCode, const CQuestInfo* pkInfo) const
{
    const auto kFound = m_kByNpc.find(pcNpcCode ? pcNpcCode : "");
    if (pkInfo == nullptr || kFound == m_kByNpc.end())
        return eConditionNoRecord;
    const auto kQuest = kFound->second.find(pkInfo->m_kCode);
    // The stored record itself is required, so a copy from the client list with the same code
    // yields eConditionNoRecord.
    if (kQuest == kFound->second.end() || kQuest->second != pkInfo)
        return eConditionNoRecord;
    return CheckQuestConditions(pkInfo, false);
}

std::int32_t CQuestInfoMgr::CheckItemQuest(const char* pcItemCode, const CQuestInfo* pkInfo) const
{
    const CQuestInfo* pkStarted = FindItemQuest(pcItemCode);
    if (pkStarted == nullptr || pkStarted != pkInfo)
        return eConditionNoRecord;
    return CheckQuestConditions(pkInfo, true);
}

// Follows the predecessor links from pkStart, which itself counts as part of the chain. Records
// are compared by address, and a null pkInfo gives null.
const CQuestInfo* CQuestInfoMgr::IsInChain(const CQuestInfo* pkStart, const CQuestInfo* pkInfo) const
{
    // Bounded by the number of quests, so predecessor links that form a cycle end.
    std::size_t uiSteps = m_kInfos.size() + 1;
    for (const CQuestInfoBase* pkLink = pkStart; pkLink != nullptr && uiSteps > 0; pkLink = pkLink->m_pkPredecessor)
    {
        if (pkLink == pkInfo)
            return pkInfo;
        --uiSteps;
    }
    return nullptr;
}

std::int32_t CQuestInfoMgr::GetClassQuestCount(std::int32_t iClass) const
{
    // A class outside the range counts as having no quests, so callers need not check the index.
    return iClass >= 0 && iClass < CLASS_COUNT ? m_aiClassQuestCount[iClass] : 0;
}

std::int32_t CQuestInfoMgr::GetClassFirstQuestCount(std::int32_t iClass) const
{
    return iClass >= 0 && iClass < CLASS_COUNT ? m_aiClassFirstQuestCount[iClass] : 0;
}
