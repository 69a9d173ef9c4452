/*
 * Routes the mail window's buttons, lists and links to CAppNoteSystemManager. Operations on the
 * whole window go to the manager itself, while selecting, opening, closing and deleting letters go
 * through MailTabList to the list the manager reports as current. Arguments are stored by
 * SetArgument and used when Execute runs, except the typed gelt amount, which is passed on at
 * once. Notices take a separate path through CAppMailNotifySystem: CmdAddMail queues one and
 * CmdOpenMail shows the next of a kind.
 */
#include "CmdMail.h"

#include <cstdlib>

#include "CAppMailNotifySystem.h"
#include "CAppNetMessageBox.h"
#include "CAppNoteListWindow.h"
#include "CAppNoteSystemManager.h"
#include "CAppRecvNoteList.h"
#include "CAppSentNoteList.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"

namespace
{
CAppNoteSystemManager* MailWindow()
{
    return CAppNoteSystemManager::GetInstancePointer();
}

// Null both without a manager and when the manager has no current list, so callers need only one
// test.
CAppNoteListWindow* MailTabList()
{
    CAppNoteSystemManager* pkMail = MailWindow();
    return pkMail ? pkMail->GetCurrentList() : nullptr;
}

// Reads the leading number and ignores the rest: "12,DBCLICK" gives 12. An empty text or one
// without digits gives 0, which callers cannot tell from a real 0.
std::int32_t MailNumber(const std::string& kText)
{
    return static_cast<std::int32_t>(std::strtol(kText.c_str(), nullptr, 10));
}

// False while there is no stage manager or no current stage, so mail is refused only when the
// stage is known to be the port war.
bool InPortWarStage()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    return pkStage && pkStage->GetStageID() == eStagePortWar;
}

// Falls back to the key itself when the table or the entry is missing, so the box gets a readable
// text instead of null.
const char* MailText(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->GetString(pcKey) : nullptr;
    return pcText ? pcText : pcKey;
}
} // namespace

std::int32_t CmdMailUIOpen::Execute()
{
    // The stage is tested before the manager is looked up, so the refusal appears even when no
    // mail window exists.
    if (InPortWarStage())
        CAppNetMessageBox::Get()->Show(MailText("FAILURE"), MailText("NO_MAIL_VIEW_FROM_BF"), 0, true, nullptr, false);
    else if (CAppNoteSystemManager* pkMail = MailWindow())
        pkMail->OpenWindow(CAppNoteSystemManager::eTabReceived);
    return 0;
}

std::int32_t CmdCommunityMailOpen::Execute()
{
    if (CAppNoteSystemManager* pkMail = MailWindow())
        pkMail->OpenWindow(CAppNoteSystemManager::eTabSend);
    return 0;
}

std::int32_t CmdMailUIClose::Execute()
{
    if (CAppNoteSystemManager* pkMail = MailWindow())
        pkMail->CloseWindow();
    return 0;
}

bool CmdOpenMail::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // A text without digits becomes kind 0 and still counts as an argument; m_bHasKind, not the
    // number, records that one was given.
    m_iKind = std::atoi(pcArgument);
    m_bHasKind = true;
    return true;
}

std::int32_t CmdOpenMail::Execute()
{
    if (!m_bHasKind)
        return 0;
    // The notice is shown whether or not the mail window exists; only the letter kind goes on to
    // the window.
    CAppMailNotifySystem::GetInstance()->ShowNext(m_iKind);
    CAppNoteSystemManager* pkMail = MailWindow();
    if (pkMail && m_iKind == CAppNotice::eMail)
        pkMail->OpenWindow(CAppNoteSystemManager::eTabReceived);
    return 0;
}

std::int32_t CmdMailSend::Execute()
{
    if (CAppNoteSystemManager* pkMail = MailWindow())
        pkMail->SendMail();
    return 0;
}

std::int32_t CmdMailNoTitleName::Execute()
{
    if (CAppNoteSystemManager* pkMail = MailWindow())
        pkMail->SendWithoutTitle();
    return 0;
}

std::int32_t CmdMailReturn::Execute()
{
    if (CAppNoteSystemManager* pkMail = MailWindow())
        pkMail->Reply();
    return 0;
}

std::int32_t CmdMailListSelect::Execute()
{
    // An empty argument reads as 0 and so selects row 0.
    if (CAppNoteListWindow* pkList = MailTabList())
        pkList->SelectRow(MailNumber(m_kArgument));
    return 0;
}

std::int32_t CmdMailOpen::Execute()
{
    if (CAppNoteListWindow* pkList = MailTabList())
        pkList->OpenSelected();
    return 0;
}

std::int32_t CmdMailClose::Execute()
{
    if (CAppNoteListWindow* pkList = MailTabList())
        pkList->CloseLetter();
    return 0;
}

std::int32_t CmdMailRecvPageMove::Execute()
{
    CAppNoteSystemManager* pkMail = MailWindow();
    const std::int32_t iPage = MailNumber(m_kArgument);
    // Pages run from 0 to 255. "256" and "-1" are dropped here, which also keeps the casts to
    // unsigned below from turning a negative page into a huge one.
    if (!pkMail || iPage < 0 || iPage > 255)
        return 0;
    // The tab is read when the command runs, not when the link was made; on a tab other than these
    // two the page is ignored.
    if (pkMail->GetTab() == CAppNoteSystemManager::eTabReceived)
        pkMail->GetReceived().RequestPage(static_cast<std::uint32_t>(iPage));
    else if (pkMail->GetTab() == CAppNoteSystemManager::eTabSent)
        pkMail->GetSent().SetPage(static_cast<std::uint32_t>(iPage));
    return 0;
}

std::int32_t CmdMailDelete::Execute()
{
    if (CAppNoteListWindow* pkList = MailTabList())
    {
        // The text is compared, not its number, so "00" would mean the open letter. Both branches
        // only ask; the answer comes back through CmdMailDeleteSend.
        if (m_kArgument.empty() || m_kArgument == "0")
            pkList->AskDeleteSelected();
        else
            pkList->AskDeleteOpen();
    }
    return 0;
}

std::int32_t CmdMailDeleteSend::Execute()
{
    if (CAppNoteListWindow* pkList = MailTabList())
    {
        // Only the exact text "0" deletes. An empty argument cancels here, although in
        // CmdMailDelete it means the same as "0".
        if (m_kArgument == "0")
            pkList->ConfirmDelete();
        else
            pkList->CancelDelete();
    }
    return 0;
}

std::int32_t CmdMailPostReceive::Execute()
{
    if (CAppNoteSystemManager* pkMail = MailWindow())
        pkMail->TakeAttachment();
    return 0;
}

bool CmdMailItemArrayUse::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    m_iIndex = std::atoi(pcArgument);
    // Without this flag Execute requests nothing, so a command that never got an argument takes no
    // items.
    m_bHasIndex = true;
    return true;
}

std::int32_t CmdMailItemArrayUse::Execute()
{
    // The letter's items go out together; the index names none of them apart.
    if (CAppNoteSystemManager* pkMail = MailWindow(); pkMail && m_bHasIndex)
        pkMail->RequestItems();
    return 0;
}

std::int32_t CmdMail_CalaulatorOpen::Execute()
{
    if (CAppNoteSystemManager* pkMail = MailWindow())
        pkMail->OpenGeltDialog();
    return 0;
}

bool CmdMail_CalaulatorOK::SetArgument(const char* pcArgument)
{
    // A null text is passed on as an empty one, so the entry is reported to the manager either
    // way.
    if (CAppNoteSystemManager* pkMail = MailWindow())
        pkMail->OnGeltEntered(pcArgument ? pcArgument : "");
    return true;
}

std::int32_t CmdMail_CalaulatorAll::Execute()
{
    if (CAppNoteSystemManager* pkMail = MailWindow())
        pkMail->OnGeltAll();
    return 0;
}

std::int32_t CmdMailTab::Execute()
{
    return 0;
}

std::int32_t CmdMailScrollUp::Execute()
{
    return 0;
}

std::int32_t CmdMailScrollDown::Execute()
{
    return 0;
}

void CmdAddMail::SetNotice(std::unique_ptr<CAppNotice> pkNotice)
{
    // A notice set earlier and not yet run is destroyed by this assignment.
    m_pkNotice = std::move(pkNotice);
}

std::int32_t CmdAddMail::Execute()
{
    // Ownership passes to the notify system; the test covers a command on which SetNotice was
    // never called.
    if (m_pkNotice)
        CAppMailNotifySystem::GetInstance()->AddNotice(std::move(m_pkNotice));
    return 0;
}
