// CAppHeadNoticeBoardSystem: the short notice (at most 20 bytes) a player pins in a balloon over the own
// character, and the balloons of the players around. Holds the editor's data items ("DID_HEADNOTICETYPE", the
// byte counter "DID_HEADNOTICESTRINGBYTES" written "( %2d / 20 )" whenever the text item "DID_HEADNOTICESTRING"
// changes), whether the own notice is up and whether balloons are folded to their icons. The chat family's
// messages 1 (own notice accepted), 2 (a player's notice) and 5 (a notice taken down) reach it; it sends 3 (put
// up) and 4 (take down).
//
// Everything outside goes through CAppHeadNoticeServices (not owned). An AppSingletonBase singleton; main
// thread only.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"
#include "CAppDataItem.h"

class CAppHeadNoticeServices;

class CAppHeadNoticeBoardSystem : public AppSingletonBase<CAppHeadNoticeBoardSystem>, private CAppDataObserver
{
public:
    static constexpr std::size_t MAX_TEXT_BYTES = 20;

    static CAppHeadNoticeBoardSystem* GetInstance();
    ~CAppHeadNoticeBoardSystem() override;

    void SetServices(CAppHeadNoticeServices* pkServices) { m_pkServices = pkServices; }

    // The editor's choice: type = the type item's value + 1. Refusals: no type "NOTYET"; types 1 and 2 for a
    // party member who does not lead ("HEADNOTICE_NOTPARTYBOSS" / "PARTYERR_HEADNOTICE1"); above 2 silently;
    // an empty text "MSGCONTENTS_EDIT"; over 20 bytes silently; a filtered word "CHATTING_MSG_FILTERING".
    // Else (9, 3). True when sent.
    bool SendNotice();
    // (9, 1) with result 0: the own notice goes up over the avatar and the editor closes.
    void ShowOwnNotice();
    // (9, 2): a player's notice over its character or ship.
    void ShowNotice(std::int32_t iType, std::uint32_t uiObjectID, const std::string& kText);
    // (9, 5): a notice taken down; the own one also closes the editor and clears the active state.
    void RemoveNotice(std::uint32_t uiObjectID);
    // Without an own notice only the editor closes; with one (9, 4) goes out.
    void CloseOwnNotice();
    void ToggleFolding();
    bool IsFolded() const { return m_bFolded; }
    bool IsActive() const { return m_bActive; }
    void ClearActive() { m_bActive = false; }
    std::int32_t GetShownType() const { return m_iShownType; }

    // The editor's items (the edit box and the type list write them).
    void SetText(const std::string& kText);
    void SetType(std::uint32_t uiTypeItem);
    std::string GetText() const;
    std::string GetCounterText() const;

private:
    CAppHeadNoticeBoardSystem();
    void OnNotify(std::int32_t iEvent, std::uint32_t uiIndex, void* pvExtra) override;
    void Show(const char* pcKey) const;
    CAppDataItem* Item(const char* pcName, nsDataType eType) const;

    CAppHeadNoticeServices* m_pkServices = nullptr;
    bool m_bActive = false;
    bool m_bFolded = false;
    std::int32_t m_iShownType = 0;
};
