// CAppTutorialSystem: the tutorial and help singleton. It loads the two tutorial tables ("Tutorial_<region>.dat",
// "BasicTutorial_<region>.dat"), files every record by code, help tab and tree node or as a tutorial page, and
// keeps per trigger class the records of the class, those the character's levels admit (eligible) and those the
// current map admits too (armed). Game events scan the armed records of their class; a match fires once: a page
// (code above 100) is shown in the tutorial view, a help document joins the new documents behind the help icon.
// What the character has read is two 128-bit sets (read, new) kept on the server: every change sends its pair
// of words (SendTutorialState); the character download hands them back (SetReadState).
//
// Codes outside 1-127 and multiples of 32 have no bit of their own in the sets and are refused at load.
// The windows (help icon, game help window, tutorial view) are reached by control name through the services.
// Created at start-up (GetInstance); main thread only; no locking. Loaders report nothing: a missing or unmarked
// file contributes no records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppTutorialEntry.h"
#include "NiRefPtr.h"

class CAppTutorialServices;
class CAppTutorialTab;
class NiMBCString2D;

// One row of the help tree: a node row (flags 1,0,1) or a document row (flags 1,1,0) with its CODE as key.
struct CAppTutorialTreeRow
{
    bool m_bNode = false;
    bool m_bExpanded = false;
    std::string m_kText;
    std::string m_kCode;
    uint32_t m_uiNode = 0;
};

class CAppTutorialSystem : public AppSingletonBase<CAppTutorialSystem>
{
public:
    enum
    {
        BATTLE_EVENT_DIE = 2,
        BATTLE_EVENT_RESURRECTION = 3,
        READ_WORDS = 8,
        MAX_RECORDS = 4096 // records read per file at most
    };

    static CAppTutorialSystem* GetInstance();
    // The services every later call uses; not owned (null: the system neither sends nor shows anything).
    static void SetServices(CAppTutorialServices* pkServices);
    static CAppTutorialServices* GetServices();

    CAppTutorialSystem();
    ~CAppTutorialSystem() override;

    // Table loading (the constructor reads both files through the path manager when it exists).
    bool LoadTutorialFile(const char* pcPath);
    bool LoadBasicTutorialFile(const char* pcPath);
    // The parser behind both: the whole file's bytes; bBasic for the basic table. False without the mark.
    bool LoadFromMemory(const void* pvData, size_t uiSize, bool bBasic);
    void DeleteAll();

    // Level and map filtering.
    void RebuildEligible(uint8_t ucLand, uint8_t ucSea);
    // iMapKind: the entered map record's first field.
    void RebuildArmed(int32_t iMapKind);
    void ClearLevelLists();
    // A map was entered (a world stage's idle state): the armed lists follow it, its area event is scanned and,
    // on land, the portal event.
    void OnMapEntered(int32_t iMapKind, const char* pcMapCode, bool bLand);

    // Events.
    void OnLevelEvent(uint8_t ucLand, uint8_t ucSea);
    void OnTargetEvent(int32_t iObjectType, const char* pcTableCode);
    void OnAreaEvent(int32_t iMapKind, const char* pcMapCode);
    void OnPortalEvent();
    void OnCommunityEvent(int32_t iSubEvent);
    void OnBattleEvent(int32_t iSubEvent);
    void OnQuestEvent(int32_t iSubEvent);
    void OnShipEvent(int32_t iSubEvent);
    void OnSkillEvent(int32_t iSubEvent);
    void OnUIEvent(int32_t iSubEvent, const char* pcUIDName);
    void OnItemEvent(int32_t iSubEvent, const char* pcItemCode);
    void OnParameterEvent(int32_t iSubEvent, int32_t iValue);

    // Read state.
    void SetReadState(const uint32_t auiWords[READ_WORDS]);
    const uint32_t* GetReadState() const { return m_auiReadState; }
    void SetPortalUsed() { m_bPortalUsed = true; }
    bool IsPortalUsed() const { return m_bPortalUsed; }
    void MarkRead(const CAppTutorialEntry& kEntry);
    void MarkNew(const CAppTutorialEntry& kEntry);
    void ToggleNew(const CAppTutorialEntry& kEntry);
    bool IsRead(const CAppTutorialEntry& kEntry) const;
    bool IsNew(const CAppTutorialEntry& kEntry) const;
    // "CID_SENDCLEARALLTUTORIAL": four zero pairs; the local sets stay.
    void SendClearAll();

    // The sea tutorial's position reached (family 5 subtype 115).
    void SetPositionReached() { m_bPositionReached = true; }
    bool IsPositionReached() const { return m_bPositionReached; }
    // The character left the world: the position is no longer reached, the event read-back empty.
    void Reset()
    {
        m_bPositionReached = false;
        m_kBattleEvents.clear();
        m_kQuestEvents.clear();
    }
    // Debug read-back: the battle and quest sub-events reported so far, oldest first.
    const std::vector<int32_t>& GetBattleEvents() const { return m_kBattleEvents; }
    const std::vector<int32_t>& GetQuestEvents() const { return m_kQuestEvents; }

    // Help and tutorial windows.
    void BindWindows(NiMBCString2D* pkTextMeasure, NiMBCString2D* pkImageTextMeasure);
    void ReleaseWindows();
    void ShowHelpIcon(bool bOption);
    void UpdateHelpIcon();
    void ReadFirstNewDocument();
    void SelectTreeRow(int32_t iRow);
    void FillHelpTree(int32_t iTab);
    void SelectEntryInTree(const CAppTutorialEntry& kEntry);
    void ShowEntryText(const CAppTutorialEntry& kEntry);
    // Breaks a text into rows that fit the 2D string's extent, carrying colour markup over rows.
    static uint32_t LayoutText(const char* pcText, std::vector<std::string>& kRows, NiMBCString2D* pkMeasure);
    void ShowPage(const CAppTutorialEntry& kEntry);
    void ShowPrevPage();
    void ShowNextPage();
    void CloseTutorialView();
    void ToggleTutorialView();
    bool IsTutorialViewShown() const;
    void ShowImage(const char* pcFile);

    // Debug read-back.
    const CAppTutorialEntry* FindEntry(const char* pcCode) const;
    const std::vector<CAppTutorialEntry*>& GetClassEntries(int32_t iClass) const { return m_akAll[iClass]; }
    const std::vector<CAppTutorialEntry*>& GetEligible(int32_t iClass) const { return m_akEligible[iClass]; }
    const std::vector<CAppTutorialEntry*>& GetArmed(int32_t iClass) const { return m_akArmed[iClass]; }
    const std::vector<CAppTutorialEntry*>& GetPages() const { return m_kPages; }
    const std::vector<CAppTutorialEntry*>& GetPendingPages() const { return m_kPending; }
    const std::vector<CAppTutorialEntry*>& GetNewDocuments() const { return m_kNewDocuments; }
    const CAppTutorialTab* FindTab(const std::string& kName) const;
    const std::vector<CAppTutorialTreeRow>& GetTreeRows() const { return m_kTreeRows; }
    int32_t GetTabIndex() const { return m_iTabIndex; }
    const std::vector<std::string>& GetTextRows(bool bImagePane) const
    {
        return bImagePane ? m_kImageRows : m_kTextRows;
    }
    int32_t GetPageCounter() const { return m_iPageCounter; }
    int32_t GetSelectedTreeRow() const { return m_iSelectedRow; }

private:
    struct TutorialRecord;
    void CreateEntry(const TutorialRecord& kRecord);
    void AddEntry(CAppTutorialEntry* pkEntry);
    void Scan(int32_t iClass, const CAppTutorialEvent& kEvent);
    void Activate(CAppTutorialEntry* pkEntry);
    void CompactClassLists(int32_t iClass);
    void SendPair(uint8_t ucPair);
    bool IsInNewDocuments(const CAppTutorialEntry* pkEntry) const;
    std::vector<CAppTutorialTreeRow> VisibleTreeRows() const;
    void DrawPage(int32_t iPage);
    void DrawTutorialPicture(const std::string& kName);
    void SetPageCounter(int32_t iCounter);
    void ShowPageControls(bool bShow);

    std::vector<std::unique_ptr<CAppTutorialEntry>> m_kOwned;
    std::unordered_map<std::string, CAppTutorialEntry*> m_kByCode;
    std::unordered_map<std::string, std::unique_ptr<CAppTutorialTab>> m_kTabs;
    std::vector<CAppTutorialEntry*> m_kPages;
    std::vector<CAppTutorialEntry*> m_kPending;
    std::vector<CAppTutorialEntry*> m_kNewDocuments;
    std::vector<CAppTutorialEntry*> m_akAll[eTutorialClassCount];
    std::vector<CAppTutorialEntry*> m_akEligible[eTutorialClassCount];
    std::vector<CAppTutorialEntry*> m_akArmed[eTutorialClassCount];
    uint32_t m_auiReadState[READ_WORDS] = {};
    bool m_bPortalUsed = false;
    bool m_bPositionReached = false;
    std::vector<int32_t> m_kBattleEvents;
    std::vector<int32_t> m_kQuestEvents;

    bool m_bWindowsBound = false;
    NiRefPtr<NiMBCString2D> m_spTextMeasure;
    NiRefPtr<NiMBCString2D> m_spImageTextMeasure;
    std::vector<CAppTutorialTreeRow> m_kTreeRows;
    int32_t m_iTabIndex = 0;
    uint32_t m_uiTreeTop = 0;
    int32_t m_iSelectedRow = -1;
    std::vector<std::string> m_kTextRows;
    std::vector<std::string> m_kImageRows;
    int32_t m_iPageCounter = 0;
    bool m_bViewShown = false;
};
