/*
 * Connects the note system to the mail protocol, the string and item tables and the mail forms.
 * One shared object is created here and handed to CAppNoteSystemManager; Destroy must take the
 * manager down before that object. Requests go out through the mail protocol manager, while the
 * display methods find a form by name, then a control in it, and check its class before casting.
 * Forms and controls are looked up again on each call, so no pointer to them is held. The unread
 * count is the state kept on the object.
 */
#include "CAppClientNoteLinks.h"

#include <cstdio>

#include "AppGameAccessors.h"
#include "AppItemIcon.h"
#include "CAppClientSocialOutput.h"
#include "CAppCommandManager.h"
#include "CAppDataTableManager.h"
#include "CAppInventorySystem.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppMailNotifySystem.h"
#include "CAppMessageArg.h"
#include "CAppNote.h"
#include "CAppNoteSystemManager.h"
#include "CAppObjectBase.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "CAppWordFilter.h"
#include "UIButton.h"
#include "UICalculator.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UIImeManager.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"
#include "UIStaticText.h"
#include "UITextBox.h"

namespace
{
// Owned by this file: Create allocates it and Destroy deletes it and sets it back to null, which
// lets a later Create start afresh.
CAppClientNoteLinks* s_pkNoteLinks = nullptr;

// The first form holds the letter boxes and the writing page, the second shows a single opened
// letter.
constexpr const char* MAIL_FORM = "UID_MESSAGELIST_VIEW";
constexpr const char* MAIL_VIEW = "UID_RECVMESSAGESHOW_VIEW";

// Null without the UI manager, so the helpers and methods below test the result before using it.
UIForm* NoteForm(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindForm(pcName) : nullptr;
}

// A control of a form by the id its layout gives it (or by its name).
UIObjectBase* NoteControl(UINode* pkParent, const char* pcName)
{
    if (!pkParent || !pcName)
        return nullptr;
    // The layout id takes precedence; the plain name is tried only when no child has that id.
    UIObjectBase* pkControl = pkParent->FindChildByUID(pcName);
    return pkControl ? pkControl : pkParent->FindChild(pcName);
}

UIObjectBase* NoteChild(const char* pcForm, const char* pcChild)
{
    return NoteControl(NoteForm(pcForm), pcChild);
}

void ShowNoteChild(const char* pcForm, const char* pcChild, bool bShow)
{
    if (UIObjectBase* pkChild = NoteChild(pcForm, pcChild))
        pkChild->SetShow(bShow);
}

// An edit box, a static text or a text box takes the text; other controls take nothing.
bool SetNoteControlText(UIObjectBase* pkControl, const char* pcText)
{
    // Null text is refused and leaves the control as it was. To clear a control, pass an empty
    // string.
    if (!pkControl || !pcText)
        return false;
    if (NiIsKindOf(UIEditBox::ms_kTypeRecord, pkControl))
    {
        auto* pkEdit = static_cast<UIEditBox*>(pkControl);
        // The box's present text colour is passed back in, so that new text does not change it.
        pkEdit->SetText(pcText, 0, pkEdit->GetTextColor());
        return true;
    }
    if (NiIsKindOf(UIStaticText::ms_kTypeRecord, pkControl))
    {
        static_cast<UIStaticText*>(pkControl)->SetText(pcText, false);
        return true;
    }
    if (NiIsKindOf(UITextBox::ms_kTypeRecord, pkControl))
    {
        static_cast<UITextBox*>(pkControl)->SetText(pcText);
        return true;
    }
    return false;
}

// Reads the same three control classes that SetNoteControlText writes. The result is a copy, so it
// stays valid after the control changes; a missing control, another class or a null text all give
// an empty string.
std::string GetNoteControlText(UIObjectBase* pkControl)
{
    const char* pcText = nullptr;
    if (pkControl && NiIsKindOf(UIEditBox::ms_kTypeRecord, pkControl))
        pcText = static_cast<UIEditBox*>(pkControl)->GetText();
    else if (pkControl && NiIsKindOf(UIStaticText::ms_kTypeRecord, pkControl))
        pcText = static_cast<UIStaticText*>(pkControl)->GetText();
    else if (pkControl && NiIsKindOf(UITextBox::ms_kTypeRecord, pkControl))
        pcText = static_cast<UITextBox*>(pkControl)->GetText();
    return pcText ? pcText : "";
}

// The recipient's name box, or null when the control is missing or is not an edit box; the class
// test is what makes the cast valid.
UIEditBox* NoteNameBox()
{
    UIObjectBase* pkName = NoteChild(MAIL_FORM, "MAILUSERNAME");
    return pkName && NiIsKindOf(UIEditBox::ms_kTypeRecord, pkName) ? static_cast<UIEditBox*>(pkName) : nullptr;
}

// Links a command to a button by the command's name. A null command, a missing button or a
// negative command id leaves the button without a new link, so callers can pass optional commands
// untested. A null argument becomes an empty string.
void AddNoteBoxLink(UIButton* pkButton, const char* pcCommand, const char* pcArgument)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const std::int32_t iCommand = pkCommands && pcCommand ? pkCommands->GetCommandID(pcCommand) : -1;
    if (pkButton && iCommand >= 0)
        pkButton->AddCommandLink(iCommand, pcArgument ? pcArgument : "");
}

// Both tables are indexed by the numeric value of CAppNoteBox, so their order must follow the
// enumerators. Callers check the index against 4 first.
const char* const NOTE_LIST_NAMES[] = {"RECVMESSAGE_LIST", "", "SENTMESSAGE_LIST", "KEEPMESSAGE_LIST"};
const char* const NOTE_PAGE_GROUPS[] = {"PAGECHANGE_RBT", "", "SENTMSG_PAGECHANGE_RBT", "KEEPMSGPAGECHANGE_RBT"};
} // namespace

// A repeated call keeps the existing links object but still calls the manager's Create with it.
void CAppClientNoteLinks::Create()
{
    if (!s_pkNoteLinks)
        s_pkNoteLinks = new CAppClientNoteLinks;
    CAppNoteSystemManager::Create(*s_pkNoteLinks);
}

void CAppClientNoteLinks::Destroy()
{
    // The manager was created with a reference to the links object, so it goes first; deleting the
    // object before it could leave that reference dangling.
    CAppNoteSystemManager::DestroyInstance();
    delete s_pkNoteLinks;
    s_pkNoteLinks = nullptr;
}

// The choice has two ways only: the received box uses its own request and any other value takes
// the one for kept letters. RequestDetails and RequestDelete below choose in the same way. Without
// the protocol manager nothing is sent.
void CAppClientNoteLinks::RequestPage(CAppNoteBox eBox, std::uint8_t ucPage)
{
    if (CAppMailMsgProtocolManager* pkMail = CAppMailMsgProtocolManager::Get())
        eBox == CAppNoteBox::eReceived ? pkMail->SendMailListRequest(ucPage) : pkMail->SendKeptMailListRequest(ucPage);
}

void CAppClientNoteLinks::RequestDetails(CAppNoteBox eBox, std::uint32_t uiMailID)
{
    if (CAppMailMsgProtocolManager* pkMail = CAppMailMsgProtocolManager::Get())
        eBox == CAppNoteBox::eReceived ? pkMail->SendMailRead(uiMailID) : pkMail->SendKeptMailRead(uiMailID);
}

void CAppClientNoteLinks::RequestDelete(CAppNoteBox eBox, std::uint32_t uiMailID)
{
    if (CAppMailMsgProtocolManager* pkMail = CAppMailMsgProtocolManager::Get())
        eBox == CAppNoteBox::eReceived ? pkMail->SendMailDelete(uiMailID) : pkMail->SendKeptMailDelete(uiMailID);
}

// Money and items are requested by the letter's id alone; unlike the requests above, no box is
// passed.
void CAppClientNoteLinks::RequestGelt(std::uint32_t uiMailID)
{
    if (CAppMailMsgProtocolManager* pkMail = CAppMailMsgProtocolManager::Get())
        pkMail->SendMailTakeMoney(uiMailID);
}

void CAppClientNoteLinks::RequestItems(std::uint32_t uiMailID)
{
    if (CAppMailMsgProtocolManager* pkMail = CAppMailMsgProtocolManager::Get())
        pkMail->SendMailTakeItem(uiMailID);
}

bool CAppClientNoteLinks::SendLetter(std::uint32_t uiReplyMarker, const char* pcName, const char* pcTitle,
                                     const char* pcText, double dGelt)
{
    CAppMailMsgProtocolManager* pkMail = CAppMailMsgProtocolManager::Get();
    // The marker comes first in this method but last in SendMail, after the money. False means
    // either that no protocol manager exists or that SendMail returned false.
    return pkMail && pkMail->SendMail(pcName, pcTitle, pcText, dGelt, uiReplyMarker);
}

std::string CAppClientNoteLinks::GetPlayerName()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    return pkAvatar ? pkAvatar->GetName() : std::string();
}

// Without the inventory the player counts as having no money.
double CAppClientNoteLinks::GetPlayerGelt()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->GetMoney() : 0.0;
}

// A text missing from the table is replaced by its key, so the gap shows on screen as the key's
// name. The key itself must not be null, since it is the last fallback.
std::string CAppClientNoteLinks::GetText(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->GetString(pcKey) : nullptr;
    return pcText ? pcText : pcKey;
}

std::string CAppClientNoteLinks::FormatDate(std::uint32_t uiYear, std::uint32_t uiMonth, std::uint32_t uiDay)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->FormatString("DATEFORMAT1", uiYear, uiMonth, uiDay) : nullptr;
    if (pcText)
        return pcText;
    // Plain form for when the table gives no date text, without leading zeros: 12, 3 and 7 give
    // "12.3.7".
    char acDate[32];
    std::snprintf(acDate, sizeof acDate, "%u.%u.%u", uiYear, uiMonth, uiDay);
    return acDate;
}

// Without a filter, or with null text, the answer is false, so the text counts as free of
// forbidden words.
bool CAppClientNoteLinks::IsFiltered(const char* pcText)
{
    const CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    return pkFilter && pcText && pkFilter->ContainsForbiddenWord(pcText);
}

// A null code, missing tables and a code without a name all give an empty string.
std::string CAppClientNoteLinks::GetItemName(const char* pcCode)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const char* pcName = pkTables && pcCode ? pkTables->GetItemNameByCode(pcCode) : nullptr;
    return pcName ? pcName : "";
}

CAppIconData* CAppClientNoteLinks::CreateItemIcon(const char* pcCode, std::uint16_t usCount, std::uint16_t usValue)
{
    return CreateItemIconData(pcCode, usCount, usValue);
}

std::uint32_t CAppClientNoteLinks::GetUnreadCount()
{
    return m_uiUnread;
}

void CAppClientNoteLinks::SetUnreadCount(std::uint32_t uiCount)
{
    // The count is kept here and shown by the request notices' mail icon.
    m_uiUnread = uiCount;
    // The count is already stored above, so GetUnreadCount returns it even when there is no icon
    // to update.
    if (CAppMailNotifySystem* pkNotices = CAppMailNotifySystem::GetInstancePointer())
        pkNotices->SetUnreadCount(uiCount);
}

void CAppClientNoteLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

void CAppClientNoteLinks::ShowBox(const char* pcKey, const std::vector<std::string>& kArgs, const char* pcFirstCommand,
                                  const char* pcFirstArgument, const char* pcSecondCommand,
                                  const char* pcSecondArgument)
{
    // A box without commands needs no links on its buttons and takes the common route. One command
    // is enough to have the box opened here, where its buttons can be reached.
    if (!pcFirstCommand && !pcSecondCommand)
    {
        CAppClientSocialOutput::ShowBox(pcKey, kArgs);
        return;
    }
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    UIMessageBox* pkBox = pkBoxes ? pkBoxes->ShowMessageBox(" ", GetText(pcKey).c_str(), 1, 1, false) : nullptr;
    // When no box comes back there are no buttons to link, and the commands are dropped.
    if (!pkBox)
        return;
    // The first command belongs to the left button, the second to the right. If one of them is
    // null, its button gets no link.
    AddNoteBoxLink(pkBox->m_pkLeftButton, pcFirstCommand, pcFirstArgument);
    AddNoteBoxLink(pkBox->m_pkRightButton, pcSecondCommand, pcSecondArgument);
}

bool CAppClientNoteLinks::IsMailFormShown()
{
    const UIForm* pkForm = NoteForm(MAIL_FORM);
    return pkForm && pkForm->IsShow();
}

void CAppClientNoteLinks::ShowMailForm(bool bShow)
{
    if (UIForm* pkForm = NoteForm(MAIL_FORM))
        pkForm->SetShow(bShow);
}

void CAppClientNoteLinks::EnableSendButton(bool bEnable)
{
    // The control's switch is a disable flag, hence the negation.
    if (UIObjectBase* pkButton = NoteChild(MAIL_FORM, "MAILSEND"))
        pkButton->SetDisable(!bEnable);
}

std::string CAppClientNoteLinks::GetFormText(const char* pcChild)
{
    return GetNoteControlText(NoteChild(MAIL_FORM, pcChild));
}

void CAppClientNoteLinks::SetFormText(const char* pcChild, const char* pcText)
{
    SetNoteControlText(NoteChild(MAIL_FORM, pcChild), pcText);
}

// A missing name box reads as not read-only, the same answer as for one that can be edited.
bool CAppClientNoteLinks::IsNameReadOnly()
{
    const UIEditBox* pkName = NoteNameBox();
    return pkName && pkName->IsReadOnly();
}

void CAppClientNoteLinks::SetNameReadOnly(bool bReadOnly)
{
    if (UIEditBox* pkName = NoteNameBox())
        pkName->SetReadOnly(bReadOnly);
}

// The tab number is the index into the window table, and exactly that window is shown: tab 2 shows
// UID_SENTMESSAGE_WINDOW and hides the other three. A number outside 0 to 3 hides all four.
void CAppClientNoteLinks::ShowTabWindow(std::int32_t iTab)
{
    static const char* const apcWindows[] = {"UID_RECVMESSAGE_WINDOW", "UID_SENDMESSAGE_WINDOW",
                                             "UID_SENTMESSAGE_WINDOW", "UID_KEEPMESSAGE_WINDOW"};
    for (std::int32_t i = 0; i < 4; ++i)
        ShowNoteChild(MAIL_FORM, apcWindows[i], i == iTab);
}

void CAppClientNoteLinks::ClearComposition()
{
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->ClearBuffers();
}

void CAppClientNoteLinks::OpenAmountDialog()
{
    if (UICalculator* pkCalculator = UICalculator::GetInstancePointer())
    {
        // The dialog gets its text and commands before it is shown. The temporary string from
        // GetText lives until Open returns.
        pkCalculator->Open(GetText("CALCULATE_MSG3").c_str(), "CID_MAIL_CALAULATOROK", nullptr,
                           "CID_MAIL_CALAULATORALL", 0);
        pkCalculator->Show(true);
    }
}

void CAppClientNoteLinks::CloseAmountDialog()
{
    UICalculator* pkCalculator = UICalculator::GetInstancePointer();
    // Close is called only on an open dialog, so a call without one does nothing.
    if (pkCalculator && pkCalculator->IsOpen())
        pkCalculator->Close();
}

void CAppClientNoteLinks::SetAmountText(const char* pcText)
{
    if (UICalculator* pkCalculator = UICalculator::GetInstancePointer())
        pkCalculator->SetEditText(pcText);
}

void CAppClientNoteLinks::ReshowAmountDialog()
{
    if (UICalculator* pkCalculator = UICalculator::GetInstancePointer())
        pkCalculator->Show(false, false);
}

// Shows one button per page and places the row around the middle of its group. In a group 200
// wide, 5 pages give 4 / 2 + 1 = 3 half steps and a first x of 100 - 19 * 3 = 43, so the buttons
// stand at 43, 62, 81, 100 and 119. With no pages every button found is hidden.
void CAppClientNoteLinks::LayoutPageButtons(CAppNoteBox eBox, std::uint32_t uiPages)
{
    const auto uiBox = static_cast<std::uint32_t>(eBox);
    // The cast to unsigned lets a single comparison reject negative values as well as those past
    // the table.
    UIObjectBase* pkGroup = uiBox < 4 ? NoteChild(MAIL_FORM, NOTE_PAGE_GROUPS[uiBox]) : nullptr;
    if (!pkGroup || !NiIsKindOf(UINode::ms_kTypeRecord, pkGroup))
        return;
    constexpr std::int32_t iSpacing = 19;
    const std::int32_t iGroupWidth = pkGroup->GetRect().GetWidth();
    const std::int32_t iHalfSteps = (uiPages > 1 ? static_cast<std::int32_t>(uiPages - 1) : 0) / 2 + 1;
    std::int32_t iFirst = iGroupWidth / 2 - iSpacing * iHalfSteps;
    // A row too wide for its group starts at the left edge: 10 pages in a width of 100 would give
    // 50 - 95 = -45.
    if (iFirst < 0)
        iFirst = 0;
    // The loop covers all the buttons of the box and not just the pages in use, so that buttons
    // left over from a longer list are hidden. Pages beyond this number get no button.
    const std::uint32_t uiButtons = eBox == CAppNoteBox::eReceived ? 10 : 5;
    for (std::uint32_t i = 0; i < uiButtons; ++i)
    {
        char acName[32];
        // The buttons count from 1 while the loop counts from 0, so the names run from
        // PAGEBUTTON1.
        std::snprintf(acName, sizeof acName, "%s%u", "PAGEBUTTON", i + 1);
        UIObjectBase* pkButton = NoteControl(static_cast<UINode*>(pkGroup), acName);
        if (!pkButton)
            continue;
        pkButton->SetShow(i < uiPages);
        // The buttons are children of the group: their x is in the group's coordinates.
        UIRect kRect = pkButton->GetRect();
        // Only the left edge changes. The rectangle is a copy, so it takes effect only through
        // SetRect below.
        kRect.Set(static_cast<std::int16_t>(iFirst + iSpacing * static_cast<std::int32_t>(i)), kRect.m_sTop,
                  kRect.GetWidth(), kRect.GetHeight());
        pkButton->SetRect(kRect);
    }
}

void CAppClientNoteLinks::ShowRowMarkers(CAppNoteBox eBox, std::uint32_t uiRow, bool bRow, bool bAttachment)
{
    // The row's state column (sub-item 6 received, 4 sent and kept) and the attachment marker beside it.
    const auto uiBox = static_cast<std::uint32_t>(eBox);
    // The class of the list is checked before the cast below; an unknown box, a missing list or a
    // missing row ends the call without any change.
    UIObjectBase* pkList = uiBox < 4 ? NoteChild(MAIL_FORM, NOTE_LIST_NAMES[uiBox]) : nullptr;
    if (!pkList || !NiIsKindOf(UIListControl::ms_kTypeRecord, pkList))
        return;
    UIListItem* pkRow = static_cast<UIListControl*>(pkList)->GetRow(uiRow);
    if (!pkRow)
        return;
    const std::uint32_t uiState = eBox == CAppNoteBox::eReceived ? 6 : 4;
    if (UIObjectBase* pkColumn = pkRow->GetColumn(uiState))
        pkColumn->SetShow(bRow);
    // The marker follows the row: with bRow false it is hidden even if bAttachment is true. It
    // sits in column 7 for received letters and in column 5 otherwise.
    if (UIObjectBase* pkColumn = pkRow->GetColumn(uiState + 1))
        pkColumn->SetShow(bRow && bAttachment);
}

// Shows the reading form, places it beside the mail form and fills it from the letter. The same
// form serves every letter, so texts and visibility are set anew each time. Without the mail form
// the view keeps its position but is still filled.
void CAppClientNoteLinks::ShowReadingView(CAppNoteBox eBox, const CAppNote& kLetter)
{
    UIForm* pkView = NoteForm(MAIL_VIEW);
    if (!pkView)
        return;
    pkView->SetShow(true);
    if (const UIForm* pkForm = NoteForm(MAIL_FORM))
    {
        const UIRect& kForm = pkForm->GetRect();
        const std::int32_t iWidth = pkView->GetRect().GetWidth();
        // The view goes to the left of the mail form if it fits there, otherwise to the right.
        // With a view 300 wide, a form at x 400 puts it at 100; a form at 200 that is 500 wide
        // puts it at 700.
        std::int32_t iX = kForm.m_sLeft >= iWidth ? kForm.m_sLeft - iWidth : kForm.m_sLeft + kForm.GetWidth();
        const std::int32_t iScreen = UIObjectBase::GetScreenWidth();
        // Keeps the right edge on the screen: at x 700 and width 300 on a screen 800 wide, the
        // view moves back to 800 - 300 - 1 = 499 and may then overlap the form.
        if (iX + iWidth > iScreen - 1)
            iX = iScreen - iWidth - 1;
        UIRect kRect = pkView->GetRect();
        kRect.Set(static_cast<std::int16_t>(iX), kForm.m_sTop, kRect.GetWidth(), kRect.GetHeight());
        pkView->SetRect(kRect);
        pkView->UpdateRect();
    }
    const bool bReceived = eBox == CAppNoteBox::eReceived;
    const bool bAttachment = kLetter.GetAttachState() != 0;
    const bool bGameMaster = kLetter.GetSenderType() == CAppNote::eGameMaster;
    SetNoteControlText(NoteControl(pkView, "MAILUSERNAME"), kLetter.GetName().c_str());
    SetNoteControlText(NoteControl(pkView, "MAILTITLE"), kLetter.GetFilteredTitle().c_str());
    SetNoteControlText(NoteControl(pkView, "MAILMSG"), kLetter.GetFilteredText().c_str());
    SetNoteControlText(NoteControl(pkView, "MAILMONEY"), kLetter.GetGeltText().c_str());
    SetNoteControlText(NoteControl(pkView, "MAILRECVDAY"), kLetter.GetDate().c_str());
    // The number and the unit are joined without a space. If the table has no text for the unit,
    // GetText returns the key and 12 days read "12DAY".
    SetNoteControlText(NoteControl(pkView, "MAILKEEPDAY"),
                       (std::to_string(kLetter.GetDaysLeft()) + GetText("DAY")).c_str());
    // A sent letter names its recipient and not its sender, so this label and the title below
    // change for that box.
    SetNoteControlText(NoteControl(pkView, "SENDUSERTYPE"),
                       GetText(eBox == CAppNoteBox::eSent ? "RECVUSER" : "SENDUSER").c_str());
    SetNoteControlText(NoteControl(pkView, "RECVMAILTITLE"),
                       GetText(eBox == CAppNoteBox::eSent ? "ANSWERMAILSHOW" : "RECVMAILSHOW").c_str());
    // Each control has a row with its condition, so controls are hidden as well as shown and
    // nothing stays from the letter before. A game master's letter hides the money text and the
    // player image even with an attachment. Rows are applied from top to bottom, so a later one
    // wins if two names reach the same control.
    const struct
    {
        const char* m_pcName;
        bool m_bShow;
    } akShown[] = {
        {"RECVMAILTITLE", true},
        {"MAILKEEPDAY", bReceived},
        {"THISMESSAGE_ANSWER_BT", eBox != CAppNoteBox::eSent},
        {"KEEPINGMESSAGE_BT", false},
        {"THISMESSAGE_RECV_BT", eBox == CAppNoteBox::eKept || (bReceived && bAttachment)},
        {"UID_THISMESSAGE_RECV_BT", bReceived && bAttachment},
        {"UID_MONEYIN_BACK_IMG", bAttachment},
        {"MAILMONEY", !bGameMaster && bAttachment},
        {"UID_PCMESSAGETYPE_IMG", !bGameMaster && bAttachment},
        {"UID_GMMESSAGETYPE_IMG", bGameMaster},
    };
    for (const auto& kShown : akShown)
    {
        // A name that the layout does not have is skipped, and the rest of the table still
        // applies.
        if (UIObjectBase* pkChild = NoteControl(pkView, kShown.m_pcName))
            pkChild->SetShow(kShown.m_bShow);
    }
}

// Only hides the form; its texts stay until the next ShowReadingView overwrites them.
void CAppClientNoteLinks::HideReadingView()
{
    if (UIForm* pkView = NoteForm(MAIL_VIEW))
        pkView->SetShow(false);
}
