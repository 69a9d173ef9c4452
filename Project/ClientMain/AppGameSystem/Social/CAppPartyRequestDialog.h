// CAppPartyRequestDialog: the dialog ("PartyRequest.xml", loaded on first use) that asks the local player to
// answer another player's party request: to join a party (kind 0) or to make one (kind 1). Its buttons carry the
// request's answer command with the request's ids and join flag; with the requester's picture found it counts
// the request's time down in "lefttime" ("REMAINTIME") and refuses through the No button when the time is up.
// Opened by the party notice (CAppPartyInviteNotice) when it is shown. The dialog is created once and reused: it
// shows the last request opened, and each button carries that request's command only.
//
// An AppSingletonBase singleton created on first use; main thread only.
#pragma once

#include <string>

#include "AppSingletonBase.h"
#include "CAppPartyInviteNotice.h"
#include "NiRefPtr.h"

class UIForm;

class CAppPartyRequestDialog : public AppSingletonBase<CAppPartyRequestDialog>
{
public:
    static constexpr std::int32_t LAYER = 2;

    static CAppPartyRequestDialog* GetInstance();

    CAppPartyRequestDialog();
    ~CAppPartyRequestDialog() override;

    // Shows the request. The class name and the picture file are the caller's (the picture "" or a file that
    // does not exist: no count-down). False when the layout has no dialog.
    bool Open(const CAppPartyInviteNotice::Request& kRequest, float fTimeLimit, const std::string& kClassName,
              const std::string& kPicture);
    void Hide();
    // Hands over the dialog's form in place of the layout's (tools and tests); null loads the layout again.
    void UseForm(UIForm* pkForm);
    // Per frame while the dialog exists: the count-down (nothing without a limit).
    void UpdateTimer(float fDelta);

    UIForm* GetForm() const;
    float GetElapsed() const { return m_fElapsed; }
    float GetLimit() const { return m_fLimit; }
    // The answer commands and their argument of the request shown ("first,second,true|false").
    const std::string& GetYesCommand() const { return m_kYesCommand; }
    const std::string& GetNoCommand() const { return m_kNoCommand; }
    const std::string& GetArgument() const { return m_kArgument; }
    // The count-down's text as last shown.
    const std::string& GetTimeText() const { return m_kTimeText; }

private:
    bool Load();

    NiRefPtr<UIForm> m_spForm;
    bool m_bLoadTried = false;
    float m_fElapsed = 0.0f;
    float m_fLimit = 0.0f;
    std::string m_kYesCommand;
    std::string m_kNoCommand;
    std::string m_kArgument;
    std::string m_kTimeText;
};
