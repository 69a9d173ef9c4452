/*
 * Decides which tutorial entries fire on game events and records which ones the player has read.
 * Entries pass through narrowing lists per trigger class: all, then eligible by level and read
 * state (RebuildEligible), then armed by area (RebuildArmed). The rebuilds must run in that order,
 * since each reads the list before it. An On...Event call fills a CAppTutorialEvent and Scan tests
 * it against the armed list alone; Activate then shows a page or queues a document and updates the
 * bit words, which go out in pairs through the services.
 */
#include "CAppTutorialSystem.h"

#include <algorithm>

#include "CAppCommandManager.h"
#include "CAppPathManager.h"
#include "CAppTutorialServices.h"
#include "CAppTutorialTab.h"
#include "CmdTutorial.h"
#include "NiMBCString2D.h"

namespace
{
// Shared by all methods here and not owned. While it is null no state is sent, the world type
// counts as 0, and an activated document is marked read without being queued.
CAppTutorialServices* s_pkTutorialServices = nullptr;

// The bit of a code in either set; false for a code without one (the loader refuses those).
bool TutorialBitOf(int32_t iCode, uint32_t& uiWord, uint32_t& uiMask)
{
    // Bit 31 of a word is never used: a multiple of 32 would give a shift of -1. Code 31 is word 0
    // bit 30, code 33 is word 1 bit 0, and code 104 is word 3 bit 7.
    if (iCode < 1 || iCode > 127 || iCode % 32 == 0)
        return false;
    uiWord = uint32_t(iCode / 32);
    uiMask = 1u << uint32_t(iCode % 32 - 1);
    return true;
}
} // namespace

// Created on first use, which also loads the tables. ms_pkInstance is still null while the
// constructor runs, so nothing reached from there may call GetInstance.
CAppTutorialSystem* CAppTutorialSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppTutorialSystem;
    return ms_pkInstance;
}

void CAppTutorialSystem::SetServices(CAppTutorialServices* pkServices)
{
    s_pkTutorialServices = pkServices;
}

CAppTutorialServices* CAppTutorialSystem::GetServices()
{
    return s_pkTutorialServices;
}

CAppTutorialSystem::CAppTutorialSystem()
{
    // Once per run: the name table refuses a second registration of a name.
    if (CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
        pkCommands && pkCommands->GetCommandID("CID_SHOWNEXTTUTORIAL") < 0)
        RegisterTutorialViewCommands();
    // Without a path manager no table is loaded here.
    if (g_pkAppPathManager)
    {
        LoadTutorialFile(std::string(g_pkAppPathManager->GetTutorialDataPath()).c_str());
        LoadBasicTutorialFile(std::string(g_pkAppPathManager->GetBasicTutorialDataPath()).c_str());
    }
}

CAppTutorialSystem::~CAppTutorialSystem()
{
    DeleteAll();
}

// Empties the lists and maps that point at entries before m_kOwned is cleared last. The read-state
// words and the recorded battle and quest events are kept.
void CAppTutorialSystem::DeleteAll()
{
    for (int32_t i = 0; i < eTutorialClassCount; ++i)
    {
        m_akAll[i].clear();
        m_akEligible[i].clear();
        m_akArmed[i].clear();
    }
    m_kPages.clear();
    m_kPending.clear();
    m_kNewDocuments.clear();
    m_kTreeRows.clear();
    m_kByCode.clear();
    m_kTabs.clear();
    m_kOwned.clear();
}

// The first entry of a code wins; a repeated one gets neither a page nor a tab place. The key is
// the code's text, not its number.
void CAppTutorialSystem::AddEntry(CAppTutorialEntry* pkEntry)
{
    if (m_kByCode.count(pkEntry->GetCodeText()) != 0)
        return;
    m_kByCode[pkEntry->GetCodeText()] = pkEntry;
    // Pages stay out of the help tabs. Record 101 of the demo table, with tab "NONE" and land
    // window 1~1, misses level 99 and becomes a page; a "NONE" entry whose window holds 99 is
    // filed under a tab of that name.
    if (pkEntry->GetTab() == "NONE" && pkEntry->GetCode() >= 100 && !pkEntry->IsLevelInWindow(99, 0))
    {
        m_kPages.push_back(pkEntry);
        return;
    }
    // The reference is to the map's own slot, so the tab made on first use is stored at once.
    std::unique_ptr<CAppTutorialTab>& pkTab = m_kTabs[pkEntry->GetTab()];
    if (!pkTab)
        pkTab = std::make_unique<CAppTutorialTab>(pkEntry->GetTab());
    pkTab->FindOrAddNode(pkEntry->GetTree())->AddEntry(pkEntry);
}

const CAppTutorialEntry* CAppTutorialSystem::FindEntry(const char* pcCode) const
{
    const auto kFound = m_kByCode.find(pcCode ? pcCode : "");
    return kFound == m_kByCode.end() ? nullptr : kFound->second;
}

const CAppTutorialTab* CAppTutorialSystem::FindTab(const std::string& kName) const
{
    const auto kFound = m_kTabs.find(kName);
    return kFound == m_kTabs.end() ? nullptr : kFound->second.get();
}

bool CAppTutorialSystem::IsInNewDocuments(const CAppTutorialEntry* pkEntry) const
{
    return std::find(m_kNewDocuments.begin(), m_kNewDocuments.end(), pkEntry) != m_kNewDocuments.end();
}

// Call when a level changes, and follow it with RebuildArmed: the armed lists are not touched here
// and still reflect the earlier levels.
void CAppTutorialSystem::RebuildEligible(uint8_t ucLand, uint8_t ucSea)
{
    for (auto kIt = m_kNewDocuments.begin(); kIt != m_kNewDocuments.end();)
    {
        CAppTutorialEntry* pkEntry = *kIt;
        if (!pkEntry->IsLevelInWindow(ucLand, ucSea))
        {
            // The pointer was copied out first, so the entry is still at hand after the erase. A
            // new document that the player has outgrown counts as read, and the filter below then
            // sees its read bit.
            kIt = m_kNewDocuments.erase(kIt);
            MarkRead(*pkEntry);
        }
        else
            ++kIt;
    }
    UpdateHelpIcon();
    for (int32_t i = 0; i < eTutorialClassCount; ++i)
    {
        m_akEligible[i].clear();
        // Queued documents are left out, or the next event could queue them a second time.
        for (CAppTutorialEntry* pkEntry : m_akAll[i])
            if (pkEntry->IsLevelInWindow(ucLand, ucSea) && !IsRead(*pkEntry) && !IsInNewDocuments(pkEntry))
                m_akEligible[i].push_back(pkEntry);
    }
}

// Starts from the eligible lists, so it can only narrow them. The null test covers the holes
// Activate leaves until the lists are compacted.
void CAppTutorialSystem::RebuildArmed(int32_t iMapKind)
{
    const int32_t iWorldType = s_pkTutorialServices ? s_pkTutorialServices->GetWorldType() : 0;
    for (int32_t i = 0; i < eTutorialClassCount; ++i)
    {
        m_akArmed[i].clear();
        for (CAppTutorialEntry* pkEntry : m_akEligible[i])
            if (pkEntry && pkEntry->IsAreaMatch(iMapKind, iWorldType))
                m_akArmed[i].push_back(pkEntry);
    }
}

// Arming comes first because both events look only at armed entries. When bLand is false, a
// pending portal use stays pending.
void CAppTutorialSystem::OnMapEntered(int32_t iMapKind, const char* pcMapCode, bool bLand)
{
    RebuildArmed(iMapKind);
    OnAreaEvent(iMapKind, pcMapCode);
    if (bLand)
        OnPortalEvent();
}

// Stops all entries from firing until the lists are rebuilt. m_akAll stays, so RebuildEligible can
// fill them again.
void CAppTutorialSystem::ClearLevelLists()
{
    for (int32_t i = 0; i < eTutorialClassCount; ++i)
    {
        m_akEligible[i].clear();
        m_akArmed[i].clear();
    }
}

// One event can activate several entries. If B matches in A, B, C, the list becomes A, null, C, so
// C is still found at index 2; the holes go only after the loop.
void CAppTutorialSystem::Scan(int32_t iClass, const CAppTutorialEvent& kEvent)
{
    std::vector<CAppTutorialEntry*>& kArmed = m_akArmed[iClass];
    if (kArmed.empty())
        return;
    bool bMatched = false;
    // Activation may leave holes (null) in the lists; indices stay valid while scanning.
    for (size_t i = 0; i < kArmed.size(); ++i)
    {
        CAppTutorialEntry* pkEntry = kArmed[i];
        if (pkEntry && pkEntry->Matches(kEvent))
        {
            bMatched = true;
            Activate(pkEntry);
        }
    }
    if (bMatched)
    {
        CompactClassLists(iClass);
        UpdateHelpIcon();
    }
}

// Keeps the order of the remaining entries. It shifts indices, so it must not run inside a loop
// over these lists.
void CAppTutorialSystem::CompactClassLists(int32_t iClass)
{
    for (std::vector<CAppTutorialEntry*>* pkList : {&m_akEligible[iClass], &m_akArmed[iClass]})
        pkList->erase(std::remove(pkList->begin(), pkList->end(), nullptr), pkList->end());
}

// Codes above 100 are pages, shown at once; the others are documents, queued for the help icon.
void CAppTutorialSystem::Activate(CAppTutorialEntry* pkEntry)
{
    if (pkEntry->GetCode() > 100)
    {
        if (IsRead(*pkEntry))
            return;
        // Marked read even when the option is off, so switching it on later does not bring the
        // page back.
        MarkRead(*pkEntry);
        if (s_pkTutorialServices && s_pkTutorialServices->IsShowTutorialOn())
            ShowPage(*pkEntry);
        return;
    }
    const bool bShowDocuments = s_pkTutorialServices && s_pkTutorialServices->IsShowDocumentOn();
    if (!bShowDocuments)
    {
        MarkRead(*pkEntry);
        return;
    }
    m_kNewDocuments.push_back(pkEntry);
    const int32_t iClass = pkEntry->GetClass();
    // Overwriting with null instead of erasing keeps the size and indices of the list the caller
    // is walking.
    for (std::vector<CAppTutorialEntry*>* pkList : {&m_akEligible[iClass], &m_akArmed[iClass]})
        std::replace(pkList->begin(), pkList->end(), pkEntry, static_cast<CAppTutorialEntry*>(nullptr));
    ShowHelpIcon(bShowDocuments);
    // The bit may already be set from a loaded state; the test saves sending the pair again.
    if (!IsNew(*pkEntry))
        MarkNew(*pkEntry);
}

// Does not rebuild any list: the entries tested are those armed by the last rebuild, whatever
// levels are passed here.
void CAppTutorialSystem::OnLevelEvent(uint8_t ucLand, uint8_t ucSea)
{
    CAppTutorialEvent kEvent;
    kEvent.m_ucLandLevel = ucLand;
    kEvent.m_ucSeaLevel = ucSea;
    Scan(eTutorialLevel, kEvent);
}

void CAppTutorialSystem::OnTargetEvent(int32_t iObjectType, const char* pcTableCode)
{
    CAppTutorialEvent kEvent;
    kEvent.m_iObjectType = iObjectType;
    kEvent.m_kTableCode = pcTableCode ? pcTableCode : "";
    // Without a table code the mark keeps its default of -1, meaning none.
    if (s_pkTutorialServices && !kEvent.m_kTableCode.empty())
        kEvent.m_iNpcMark = s_pkTutorialServices->GetNpcQuestMark(kEvent.m_kTableCode.c_str());
    Scan(eTutorialTargeting, kEvent);
}

void CAppTutorialSystem::OnAreaEvent(int32_t iMapKind, const char* pcMapCode)
{
    CAppTutorialEvent kEvent;
    kEvent.m_iMapKind = iMapKind;
    kEvent.m_iWorldType = s_pkTutorialServices ? s_pkTutorialServices->GetWorldType() : 0;
    kEvent.m_kMapCode = pcMapCode ? pcMapCode : "";
    Scan(eTutorialArea, kEvent);
}

// Compares the sub-event directly instead of calling Matches. The flag is cleared before the
// search, so one portal use counts once, even if no entry was armed for it.
void CAppTutorialSystem::OnPortalEvent()
{
    if (!m_bPortalUsed)
        return;
    m_bPortalUsed = false;
    std::vector<CAppTutorialEntry*>& kArmed = m_akArmed[eTutorialArea];
    bool bMatched = false;
    for (size_t i = 0; i < kArmed.size(); ++i)
        if (kArmed[i] && kArmed[i]->GetSubEvent() == CAppTutorialAreaEntry::eUsePortal)
        {
            bMatched = true;
            Activate(kArmed[i]);
        }
    if (bMatched)
    {
        CompactClassLists(eTutorialArea);
        UpdateHelpIcon();
    }
}

void CAppTutorialSystem::OnCommunityEvent(int32_t iSubEvent)
{
    CAppTutorialEvent kEvent;
    kEvent.m_iSubEvent = iSubEvent;
    Scan(eTutorialCommunity, kEvent);
}

void CAppTutorialSystem::OnBattleEvent(int32_t iSubEvent)
{
    // Recorded before the scan, so the event is kept even when nothing is armed; OnQuestEvent does
    // the same.
    m_kBattleEvents.push_back(iSubEvent);
    CAppTutorialEvent kEvent;
    kEvent.m_iSubEvent = iSubEvent;
    Scan(eTutorialBattle, kEvent);
}

void CAppTutorialSystem::OnQuestEvent(int32_t iSubEvent)
{
    m_kQuestEvents.push_back(iSubEvent);
    CAppTutorialEvent kEvent;
    kEvent.m_iSubEvent = iSubEvent;
    Scan(eTutorialQuest, kEvent);
}

void CAppTutorialSystem::OnShipEvent(int32_t iSubEvent)
{
    CAppTutorialEvent kEvent;
    kEvent.m_iSubEvent = iSubEvent;
    Scan(eTutorialShip, kEvent);
}

void CAppTutorialSystem::OnSkillEvent(int32_t iSubEvent)
{
    CAppTutorialEvent kEvent;
    kEvent.m_iSubEvent = iSubEvent;
    Scan(eTutorialSkill, kEvent);
}

void CAppTutorialSystem::OnUIEvent(int32_t iSubEvent, const char* pcUIDName)
{
    CAppTutorialEvent kEvent;
    kEvent.m_iSubEvent = iSubEvent;
    kEvent.m_kUIDName = pcUIDName ? pcUIDName : "";
    Scan(eTutorialUI, kEvent);
}

// A null or unknown item code drops the event, as its kind could not be compared.
void CAppTutorialSystem::OnItemEvent(int32_t iSubEvent, const char* pcItemCode)
{
    CAppTutorialEvent kEvent;
    kEvent.m_iSubEvent = iSubEvent;
    if (!s_pkTutorialServices || !pcItemCode ||
        !s_pkTutorialServices->GetItemKind(pcItemCode, kEvent.m_iItemKind, kEvent.m_iItemCategory))
        return;
    Scan(eTutorialItem, kEvent);
}

void CAppTutorialSystem::OnParameterEvent(int32_t iSubEvent, int32_t iValue)
{
    CAppTutorialEvent kEvent;
    kEvent.m_iSubEvent = iSubEvent;
    kEvent.m_iValue = iValue;
    Scan(eTutorialParameter, kEvent);
}

// Words 0-3 hold the read bits and words 4-7 the new bits. The caller must pass READ_WORDS words,
// as the array parameter is only a pointer. Nothing is sent and no list is rebuilt.
void CAppTutorialSystem::SetReadState(const uint32_t auiWords[READ_WORDS])
{
    std::copy(auiWords, auiWords + READ_WORDS, m_auiReadState);
}

// Pair p is words 2p and 2p+1, so p must be 0-3: pairs 0 and 1 carry read bits, 2 and 3 new bits.
void CAppTutorialSystem::SendPair(uint8_t ucPair)
{
    if (s_pkTutorialServices)
        s_pkTutorialServices->SendTutorialState(ucPair, m_auiReadState[ucPair * 2], m_auiReadState[ucPair * 2 + 1]);
}

// Sends two pairs. For code 104 it sets bit 7 of word 3 and sends pair 1, then flips the same bit
// of word 7 and sends pair 3.
void CAppTutorialSystem::MarkRead(const CAppTutorialEntry& kEntry)
{
    uint32_t uiWord = 0, uiMask = 0;
    if (!TutorialBitOf(kEntry.GetCode(), uiWord, uiMask))
        return;
    m_auiReadState[uiWord] |= uiMask;
    SendPair(uint8_t(uiWord / 2));
    ToggleNew(kEntry);
}

void CAppTutorialSystem::ToggleNew(const CAppTutorialEntry& kEntry)
{
    uint32_t uiWord = 0, uiMask = 0;
    if (!TutorialBitOf(kEntry.GetCode(), uiWord, uiMask))
        return;
    // A flip, not a clear: a new document loses its bit, while an entry that was not marked new
    // gains it. A second call undoes the first.
    m_auiReadState[4 + uiWord] ^= uiMask;
    SendPair(uint8_t(2 + uiWord / 2));
}

// Setting the bit twice changes nothing, but each call sends the pair.
void CAppTutorialSystem::MarkNew(const CAppTutorialEntry& kEntry)
{
    uint32_t uiWord = 0, uiMask = 0;
    if (!TutorialBitOf(kEntry.GetCode(), uiWord, uiMask))
        return;
    m_auiReadState[4 + uiWord] |= uiMask;
    SendPair(uint8_t(2 + uiWord / 2));
}

// A code without a bit always counts as unread.
bool CAppTutorialSystem::IsRead(const CAppTutorialEntry& kEntry) const
{
    uint32_t uiWord = 0, uiMask = 0;
    return TutorialBitOf(kEntry.GetCode(), uiWord, uiMask) && (m_auiReadState[uiWord] & uiMask) != 0;
}

bool CAppTutorialSystem::IsNew(const CAppTutorialEntry& kEntry) const
{
    uint32_t uiWord = 0, uiMask = 0;
    return TutorialBitOf(kEntry.GetCode(), uiWord, uiMask) && (m_auiReadState[4 + uiWord] & uiMask) != 0;
}

// Sends zeros for all four pairs but leaves the local words as they are.
void CAppTutorialSystem::SendClearAll()
{
    if (!s_pkTutorialServices)
        return;
    for (uint8_t ucPair = 0; ucPair < 4; ++ucPair)
        s_pkTutorialServices->SendTutorialState(ucPair, 0, 0);
}
