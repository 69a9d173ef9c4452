/*
 * Runs the mail window by passing data between the observed data items, three letter lists and the
 * client services. Writing the tab item reaches OnTabChanged through an observer, which hides the
 * lists and shows the chosen tab; a change of the text item refreshes its length item in the same
 * way. SendMail checks the form and sends it, and the server's answer comes back later in
 * OnSendResult, so the recipient and the letter being replied to are remembered in between. Server
 * counts and received items go on to the lists.
 */
#include "CAppNoteSystemManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "AppTextUtil.h"
#include "CAppIconData.h"
#include "CAppKeptNoteList.h"
#include "CAppRecvNoteList.h"
#include "CAppScalarData.h"
#include "CAppSentNoteList.h"

namespace
{
// Counts WCHAR units up to the terminator, not bytes; a null text or a null conversion gives 0.
std::uint32_t NoteWideLength(const char* pcText)
{
    const WCHAR* pwcText = pcText ? ConvertToWide(pcText, false) : nullptr;
    std::uint32_t uiLength = 0;
    while (pwcText && pwcText[uiLength] != 0)
        ++uiLength;
    return uiLength;
}

// A number typed by the player: digits only count; anything else gives 0.
double NoteAmount(const char* pcText)
{
    if (!pcText)
        return 0.0;
    char* pcEnd = nullptr;
    const double dValue = std::strtod(pcText, &pcEnd);
    // The fraction is cut off, so "12.7" gives 12, while "-5", "abc", infinity and NaN give 0.
    return std::isfinite(dValue) && dValue > 0.0 ? std::trunc(dValue) : 0.0;
}

// Going through long long avoids the decimals of a printed double: 1500.0 becomes "1500", not
// "1500.000000". The value must fit a long long.
std::string NoteWholeNumber(double dValue)
{
    return std::to_string(static_cast<long long>(dValue));
}
} // namespace

// When a manager exists, kServices is ignored. The constructor registers the instance itself, so
// nothing is stored here.
CAppNoteSystemManager* CAppNoteSystemManager::Create(CAppNoteServices& kServices)
{
    return ms_pkInstance ? ms_pkInstance : new CAppNoteSystemManager(kServices);
}

CAppNoteSystemManager::CAppNoteSystemManager(CAppNoteServices& kServices) : m_kServices(kServices)
{
    ms_pkInstance = this;
    // Added before the lists are built, because all three share this one icon item.
    m_pkAttachmentIcons = static_cast<CAppIconListData*>(m_kItems.Add("DID_GMRECVITEMARRAY", eICONLIST));
    m_upReceived = std::make_unique<CAppRecvNoteList>(kServices, m_pkAttachmentIcons);
    m_upSent = std::make_unique<CAppSentNoteList>(kServices, m_pkAttachmentIcons);
    m_upKept = std::make_unique<CAppKeptNoteList>(kServices, m_pkAttachmentIcons);
    m_pkTab = m_kItems.Add("DID_MAILMESSAGETAB", eINT);
    m_pkText = m_kItems.Add("DID_SEND_NOTESTRING", eSTRING, "");
    m_pkTextLength = m_kItems.Add("DID_SEND_NOTESTRINGLENGTH", eUINT);
    // Observers are attached only now that the lists exist, since OnTabChanged uses all three
    // without a null check.
    if (m_pkTab)
        m_pkTab->AddObserver(&m_kTabObserver);
    if (m_pkText)
        m_pkText->AddObserver(&m_kTextObserver);
}

CAppNoteSystemManager::~CAppNoteSystemManager()
{
    // The observers are members of this object and lead to the lists, so they are taken off the
    // items before either goes away.
    if (m_pkTab)
    {
        m_pkTab->RemoveObserver(&m_kTabObserver);
        m_kTabObserver.OnDetach(m_pkTab);
    }
    if (m_pkText)
    {
        m_pkText->RemoveObserver(&m_kTextObserver);
        m_kTextObserver.OnDetach(m_pkText);
    }
    // The lists were given the icon item's pointer, so they are destroyed before the set holding
    // that item is emptied.
    m_upReceived.reset();
    m_upSent.reset();
    m_upKept.reset();
    m_kItems.RemoveAll();
}

// The event's details are ignored; the handlers read the item's current value again.
void CAppNoteSystemManager::ItemObserver::OnNotify(std::int32_t, std::uint32_t, void*)
{
    if (m_bTab)
        m_kManager.OnTabChanged(m_kManager.GetTab());
    else
        m_kManager.OnTextChanged();
}

void CAppNoteSystemManager::BindUI()
{
    m_upReceived->ClearLetters();
    m_upSent->ClearLetters();
    m_upKept->ClearLetters();
}

std::int32_t CAppNoteSystemManager::GetTab() const
{
    return m_pkTab ? static_cast<CAppNumericData*>(m_pkTab)->GetInt() : eTabReceived;
}

CAppNoteListWindow* CAppNoteSystemManager::GetCurrentList()
{
    switch (GetTab())
    {
    case eTabReceived:
        return m_upReceived.get();
    case eTabSent:
        return m_upSent.get();
    case eTabKept:
        return m_upKept.get();
    // The send tab and unknown values have no list, so callers must check for null.
    default:
        return nullptr;
    }
}

bool CAppNoteSystemManager::IsOpen()
{
    return m_kServices.IsMailFormShown();
}

// Works as a toggle: when the form is already shown it is closed and iTab is ignored.
void CAppNoteSystemManager::OpenWindow(std::int32_t iTab)
{
    if (m_kServices.IsMailFormShown())
    {
        CloseWindow();
        return;
    }
    m_kServices.ShowMailForm(true);
    m_kServices.EnableSendButton(true);
    if (m_pkTab)
        m_pkTab->SetIntValue(static_cast<std::uint32_t>(iTab));
}

// The reply target is left alone here; Reply sets it before closing the window and relies on it
// surviving.
void CAppNoteSystemManager::CloseWindow()
{
    m_kServices.ShowMailForm(false);
    ClearSendForm();
    m_kServices.CloseAmountDialog();
}

void CAppNoteSystemManager::OnTabChanged(std::int32_t iTab)
{
    // The previous tab is not known here, so every list is hidden before one is shown.
    m_upReceived->OnTabHidden();
    m_upSent->OnTabHidden();
    m_upKept->OnTabHidden();
    m_kServices.ShowTabWindow(iTab);
    switch (iTab)
    {
    case eTabReceived:
        m_upReceived->OnTabShown();
        break;
    // Clears the form and unlocks the name, so a caller that prefills a letter must do it after
    // the switch.
    case eTabSend:
        ClearSendForm();
        m_kServices.SetNameReadOnly(false);
        break;
    case eTabSent:
        m_upSent->OnTabShown();
        break;
    default:
        m_upKept->OnTabShown();
        break;
    }
}

void CAppNoteSystemManager::ClearSendForm()
{
    m_kServices.ClearComposition();
    m_kServices.SetFormText("MAILUSERNAME", "");
    m_kServices.SetFormText("MAILTITLE", "");
    m_kServices.SetFormText("MAILMSG", "");
    m_kServices.SetFormText("MAILMONEY", "0");
}

void CAppNoteSystemManager::SetRecipient(const char* pcName)
{
    if (pcName)
        m_kServices.SetFormText("MAILUSERNAME", pcName);
}

void CAppNoteSystemManager::OnTextChanged()
{
    if (!m_pkText || !m_pkTextLength)
        return;
    const std::uint32_t uiLength = NoteWideLength(static_cast<CAppStringData*>(m_pkText)->GetText());
    const bool bOver = uiLength > MAX_TEXT_CHARACTERS;
    // At 299 characters all four colour values are 1; at 300 the second and third drop to 0.
    m_pkTextLength->SetColoredValue(uiLength, 1.0f, bOver ? 0.0f : 1.0f, bOver ? 0.0f : 1.0f, 1.0f);
}

// The checks run in order and the first failure ends the attempt with its own message, leaving the
// form as it was.
void CAppNoteSystemManager::SendMail()
{
    const std::string kName = m_kServices.GetFormText("MAILUSERNAME");
    const std::string kTitle = m_kServices.GetFormText("MAILTITLE");
    const std::string kText = m_kServices.GetFormText("MAILMSG");
    const double dGelt = NoteAmount(m_kServices.GetFormText("MAILMONEY").c_str());
    // The counter of the text box's item, or the form's own text when that is longer (a form whose text box is
    // not bound to the item).
    const std::uint32_t uiTextLength = std::max(
        m_pkTextLength ? static_cast<CAppNumericData*>(m_pkTextLength)->GetUInt() : 0u, NoteWideLength(kText.c_str()));
    if (kName.size() > MAX_NAME_BYTES)
    {
        m_kServices.ShowMessage("MAX_ID_LEN", {});
        return;
    }
    if (kTitle.size() > MAX_TITLE_BYTES)
    {
        m_kServices.ShowMessage("MAX_TITLE_LEN", {});
        return;
    }
    if (uiTextLength > MAX_TEXT_CHARACTERS)
    {
        m_kServices.ShowMessage("MAXTEXTCOUNT", {});
        return;
    }
    // Comes after the length checks, so the missing title is only raised for a letter whose parts
    // all fit.
    if (kTitle.empty())
    {
        m_kServices.ShowBox("MSGNOTITLE", {}, "CID_MAIL_TITLENONAME", "", nullptr, nullptr);
        return;
    }
    if (kName == m_kServices.GetPlayerName())
    {
        m_kServices.ShowBox("NOTERECVMYSELF", {}, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    std::uint32_t uiMarker = NEW_LETTER_MARKER;
    // Both conditions are needed: the send tab unlocks the name box, so an older reply target does
    // not mark an ordinary letter. Only the low byte is sent: mail ID 300 gives 300 & 0xFF = 44.
    if (m_kServices.IsNameReadOnly() && m_iReplyTo != -1)
        uiMarker = static_cast<std::uint32_t>(m_iReplyTo) & 0xFFu;
    // Kept for answer code 7, whose text names the recipient; the form may have changed by then.
    m_kLastRecipient = kName;
    m_kServices.SendLetter(uiMarker, kName.c_str(), kTitle.c_str(), kText.c_str(), dGelt);
    // Stays disabled until OnSendResult or a newly opened window enables it, which holds back a
    // second send meanwhile.
    m_kServices.EnableSendButton(false);
    m_kServices.SetNameReadOnly(false);
}

// Puts a substitute title in the form and runs all of SendMail's checks again. The joined text
// holds at least the blank, so it does not count as empty.
void CAppNoteSystemManager::SendWithoutTitle()
{
    const std::string kTitle = m_kServices.GetText("SUBJECT") + " " + m_kServices.GetText("NONE1");
    m_kServices.SetFormText("MAILTITLE", kTitle.c_str());
    SendMail();
}

// Only code 0 clears the form; after a refusal the player can correct the letter and send again.
// An unlisted code shows no box but still enables the button.
void CAppNoteSystemManager::OnSendResult(std::uint32_t uiCode)
{
    const char* pcKey = nullptr;
    std::vector<std::string> kArgs;
    switch (uiCode)
    {
    case 0:
        pcKey = "MSG_SEDN";
        ClearSendForm();
        m_upSent->IncTotal();
        if (m_iReplyTo != -1)
        {
            m_upReceived->MarkReplied(static_cast<std::uint32_t>(m_iReplyTo));
            // Reset so that a later success does not mark the same letter again.
            m_iReplyTo = -1;
        }
        break;
    case 2:
        pcKey = "ERR_NOEMPTYCHARSLOT";
        break;
    case 3:
        pcKey = "TARGETPC_MSGLIST_FULL";
        break;
    case 4:
    case 8:
        pcKey = "NOTEXISTENCE";
        break;
    case 5:
        pcKey = "NONTITLE";
        break;
    case 6:
        pcKey = "MSGCONTENTS_EDIT";
        break;
    case 7:
        pcKey = "PCREFUSE_RECORD_MSG1";
        kArgs.push_back(m_kLastRecipient);
        break;
    case 13:
        pcKey = "NOMONEY_MSG";
        break;
    default:
        break;
    }
    if (pcKey)
        m_kServices.ShowBox(pcKey, kArgs, nullptr, nullptr, nullptr, nullptr);
    m_kServices.EnableSendButton(true);
}

void CAppNoteSystemManager::Reply()
{
    if (GetTab() != eTabReceived)
        return;
    CAppNote* pkLetter = m_upReceived->GetOpenLetter();
    if (!pkLetter)
        return;
    // ID and name are copied first, so the letter is not read after the window closes and the tab
    // changes.
    m_iReplyTo = static_cast<std::int32_t>(pkLetter->GetMailID());
    const std::string kName = pkLetter->GetName();
    // Needed because OpenWindow on a shown form would only close it.
    if (m_kServices.IsMailFormShown())
        CloseWindow();
    OpenWindow(eTabSend);
    // Filled and locked after OpenWindow, since switching to the send tab clears the fields and
    // unlocks the name.
    m_kServices.SetFormText("MAILUSERNAME", kName.c_str());
    m_kServices.SetFormText("MAILTITLE", "");
    m_kServices.SetFormText("MAILMSG", "");
    m_kServices.SetNameReadOnly(true);
}

void CAppNoteSystemManager::OpenGeltDialog()
{
    m_kServices.OpenAmountDialog();
    m_kServices.SetAmountText("");
    const std::string kGelt = m_kServices.GetFormText("MAILMONEY");
    // ClearSendForm's "0" means no gelt and is shown as an empty field.
    if (kGelt != "0")
        m_kServices.SetAmountText(kGelt.c_str());
}

void CAppNoteSystemManager::OnGeltEntered(const char* pcAmount)
{
    double dAmount = NoteAmount(pcAmount);
    const double dOwn = m_kServices.GetPlayerGelt();
    // Caps at the player's whole gelt: entering 2000 while owning 1500.5 gives 1500. A negative
    // balance gives 0.
    if (dAmount >= dOwn)
        dAmount = dOwn > 0.0 ? std::trunc(dOwn) : 0.0;
    m_kServices.SetFormText("MAILMONEY", NoteWholeNumber(dAmount).c_str());
    m_kServices.ReshowAmountDialog();
}

// Fills only the dialog's field; MAILMONEY changes when OnGeltEntered runs. Owning 3500000000
// gives the cap, 2000000000.
void CAppNoteSystemManager::OnGeltAll()
{
    double dAmount = m_kServices.GetPlayerGelt();
    dAmount = dAmount > 0.0 ? std::trunc(std::min(dAmount, MAX_ALL_GELT)) : 0.0;
    m_kServices.SetAmountText(NoteWholeNumber(dAmount).c_str());
}

// Looks at the received list whatever the tab, whereas RequestItems uses the current tab's list.
// Anything but state 2 with a filled first slot becomes a gelt request.
void CAppNoteSystemManager::TakeAttachment()
{
    CAppNote* pkLetter = m_upReceived->GetOpenLetter();
    if (!pkLetter)
        return;
    if (pkLetter->GetAttachState() == 2 && pkLetter->GetItem(0).m_usCount != 0)
        RequestItems();
    else
        m_upReceived->RequestGelt();
}

void CAppNoteSystemManager::RequestItems()
{
    CAppNoteListWindow* pkList = GetCurrentList();
    CAppNote* pkLetter = pkList ? pkList->GetOpenLetter() : nullptr;
    // The first slot decides for the whole letter: with a count of 0 there, nothing is requested.
    if (pkLetter && pkLetter->GetItem(0).m_usCount != 0)
        m_kServices.RequestItems(pkLetter->GetMailID());
}

void CAppNoteSystemManager::SetCounts(std::int32_t iReceived, std::int32_t iUnread, std::int32_t iSent)
{
    // A negative count becomes 0; cast directly, -1 would turn into 4294967295.
    m_kServices.SetUnreadCount(iUnread > 0 ? static_cast<std::uint32_t>(iUnread) : 0);
    m_upReceived->SetTotal(iReceived);
    if (iSent >= 0)
        m_upSent->SetTotal(iSent);
}

// The received total grows by one per call, while the unread count is replaced by the given
// number.
void CAppNoteSystemManager::OnNewLetterCount(std::uint32_t uiUnread)
{
    m_upReceived->IncTotal();
    m_kServices.SetUnreadCount(uiUnread);
}

void CAppNoteSystemManager::OnItemsReceived(std::uint32_t uiMailID, std::uint32_t uiNewState)
{
    CAppNoteListWindow* pkList = GetCurrentList();
    CAppNote* pkLetter = pkList ? pkList->GetOpenLetter() : nullptr;
    if (!pkLetter)
        return;
    // The slots are copied first: ItemReceived redraws the letter.
    CAppNoteItemSlot akSlots[CAppNote::ITEM_SLOTS];
    for (std::uint32_t i = 0; i < CAppNote::ITEM_SLOTS; ++i)
        akSlots[i] = pkLetter->GetItem(i);
    for (const CAppNoteItemSlot& kSlot : akSlots)
    {
        if (kSlot.m_kCode.empty())
            continue;
        // Called once for each slot with a code; its answer decides whether that item's message
        // appears.
        if (pkList->ItemReceived(uiMailID, uiNewState))
            m_kServices.ShowMessage("ITEMGET_MSG1",
                                    {m_kServices.GetItemName(kSlot.m_kCode.c_str()), std::to_string(kSlot.m_usCount)});
    }
}
