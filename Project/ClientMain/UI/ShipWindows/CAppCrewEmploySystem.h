// CAppCrewEmploySystem: the crew hiring window of the port ("UID_CREWEMPLOY_VIEW", shown beside the character
// window's action/fame view) and the crew recovery view. It owns the data items the window's controls observe (the
// crew list "DID_CREWLISTDATA" with name, pay and icon per crew, the selected crew's pay, the total pay and the
// description), checks the current ship and the money before a hire, asks the questions and sends the hire and
// dismiss requests.
//
// The requests, the game messages and the question boxes go through CAppCrewEmployHooks, whose requests, messages
// and character-window state are pure: the client installs the network's (SetHooks); until then a stand-in says so
// in the debug log once and sends nothing. The boxes open through the message box manager unless a hook overrides
// them. Created on first use, which fills the list. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"

class CAppActorHeadInfo;
class CAppStructListData;
class NiRenderer;

class CAppCrewEmployHooks
{
public:
    virtual ~CAppCrewEmployHooks() = default;
    // Family 14: the hire of the crew onto the ship slot (120) and the dismissal of the slot's crew (122).
    virtual bool SendHire(std::uint16_t usCrew, std::uint8_t ucSlot) = 0;
    virtual bool SendDismiss(std::uint8_t ucSlot) = 0;
    // A game message of the string table by its key.
    virtual void ShowMessage(const char* pcKey) = 0;
    // A box with the string-table text of the key: a notice (no command), or a question whose confirmation posts
    // the command with the argument (empty for none).
    virtual void ShowBox(const char* pcTextKey, const char* pcCommand, const char* pcArgument);
    // The character window's form, which the crew window shows as its fame panel: its place, shown flag and tab
    // kept when the crew window opens (false) and brought back when it closes (true).
    virtual void KeepCharacterWindowState(bool bRestore) = 0;
};

class CAppCrewEmploySystem : public AppSingletonBase<CAppCrewEmploySystem>
{
public:
    // The selection as its 16-bit value: none.
    static constexpr std::uint16_t NO_SELECTION = 0xFFFF;

    CAppCrewEmploySystem();
    ~CAppCrewEmploySystem() override;
    static CAppCrewEmploySystem* GetInstance();
    // Not owned; null restores the stand-in.
    static void SetHooks(CAppCrewEmployHooks* pkHooks);

    // One row per crew of the crew table, then crew 0 selected.
    void FillList();
    // A crew without record clears the selection (pay 0, empty description).
    void SelectCrew(std::int32_t iIndex);
    void SetCount(std::int32_t iCount);
    void Open();
    void Close();
    void ShowRecoveryView(bool bShow);
    // Hires the selected crew onto the current ship: false without a selection, a ship or the money; a crewed ship
    // asks to dismiss first; unconfirmed, the hire is asked first.
    bool Employ(bool bConfirmed);
    // Dismisses the current ship's crew; false without a ship.
    bool Dismiss();
    // The crew says its line in a speech balloon (a head display without owner) beside its row of the list; a crew
    // without record or line shows none. Close deletes the balloon.
    void ShowCrewSpeech(std::int32_t iIndex);
    // With a balloon: it follows its crew's row of "UID_CREWEMPLOY_LISTCONTROL" (moved by (16, 30)) and is drawn;
    // the port stage calls it after drawing its UI.
    void UpdateSpeech(NiRenderer* pkRenderer, float fFrameTime);
    CAppActorHeadInfo* GetSpeechBalloon() const { return m_upBalloon.get(); }
    std::int32_t GetSpeechCrew() const { return m_iBalloonCrew; }
    // The hire request the hire question's command carries ("crew,slot").
    bool SendHire(std::uint16_t usCrew, std::uint8_t ucSlot);

    std::uint16_t GetSelectedCrew() const { return m_usSelected; }
    std::int32_t GetCount() const { return m_iCount; }
    std::int32_t GetCurrentPay() const { return m_iCurrentPay; }
    std::int32_t GetTotalPay() const { return m_iTotalPay; }
    const std::string& GetDescription() const { return m_kDescription; }
    CAppStructListData* GetList() const { return m_pkList; }

private:
    void UpdateTotal();

    std::uint16_t m_usSelected = NO_SELECTION;
    std::int32_t m_iCount = 0;
    std::int32_t m_iCurrentPay = 0;
    std::int32_t m_iTotalPay = 0;
    std::string m_kDescription;
    CAppDataItemSet m_kItems;
    CAppStructListData* m_pkList = nullptr;
    std::unique_ptr<CAppActorHeadInfo> m_upBalloon;
    std::int32_t m_iBalloonCrew = -1;
};
