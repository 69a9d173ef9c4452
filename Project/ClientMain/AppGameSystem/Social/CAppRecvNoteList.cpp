/*
 * Draws the received letters' rows and passes the page, detail, delete and gelt requests on to the
 * note services. GeltReceived and OnLetterOpened change the letter first and then set the current
 * page again, so that a refill by FillRows sees the new state. The letters, the page number and
 * the row data they share come from the base window.
 */
#include "CAppRecvNoteList.h"

#include "CAppIconData.h"
#include "CAppStructData.h"

namespace
{
// One type per column. The constructor passes the count 8 separately, so both must change
// together; FillRows writes columns 0 to 6.
constexpr nsDataType RECV_NOTE_COLUMNS[] = {eBOOL, eSTRING, eSTRING, eSTRING, eSTRING, eSTRING, eUINT, eUINT};
constexpr float RECV_GREY = 179.0f / 255.0f;
} // namespace

CAppRecvNoteList::CAppRecvNoteList(CAppNoteServices& kServices, CAppIconListData* pkAttachmentIcons)
    : CAppNoteListWindow(CAppNoteBox::eReceived, kServices, pkAttachmentIcons, 10, true, "DID_MAILNOTELISTDATA",
                         "DID_MAILPAGE", RECV_NOTE_COLUMNS, 8)
{
}

void CAppRecvNoteList::RequestPage(std::uint32_t uiPage)
{
    m_kServices.RequestPage(m_eBox, static_cast<std::uint8_t>(uiPage));
}

void CAppRecvNoteList::RequestDetails(std::uint32_t uiMailID)
{
    m_kServices.RequestDetails(m_eBox, uiMailID);
}

void CAppRecvNoteList::RequestDelete(std::uint32_t uiMailID)
{
    m_kServices.RequestDelete(m_eBox, uiMailID);
}

void CAppRecvNoteList::RequestGelt()
{
    if (CAppNote* pkLetter = GetOpenLetter())
        m_kServices.RequestGelt(pkLetter->GetMailID());
}

void CAppRecvNoteList::GeltReceived()
{
    CAppNote* pkLetter = GetOpenLetter();
    if (!pkLetter)
        return;
    pkLetter->SetAttachState(0);
    m_kServices.SetFormText("MAILMONEY", "0");
    // The box takes the gelt text here, before SetGelt clears the amount below.
    m_kServices.ShowBox("GELTRECV_MSG", {pkLetter->GetGeltText()}, nullptr, nullptr, nullptr, nullptr);
    pkLetter->SetGelt(0.0);
    SetPage(m_uiPage);
    if (m_pkAttachmentIcons)
        m_pkAttachmentIcons->RemoveAll();
    ShowLetter(*pkLetter);
}

void CAppRecvNoteList::OnLetterOpened(std::uint32_t, CAppNote& kLetter)
{
    if (kLetter.IsRead())
        return;
    kLetter.SetRead(true);
    const std::uint32_t uiUnread = m_kServices.GetUnreadCount();
    // The check above lowers the count once per letter. A count of zero stays zero, since an
    // unsigned 0 - 1 would wrap to 4294967295.
    m_kServices.SetUnreadCount(uiUnread > 0 ? uiUnread - 1 : 0);
    SetPage(m_uiPage);
}

void CAppRecvNoteList::FillRows()
{
    for (std::uint32_t r = 0; r < ROWS_PER_PAGE; ++r)
    {
        CAppNote* pkLetter = GetLetter(m_uiPage * ROWS_PER_PAGE + r);
        if (!pkLetter)
        {
            // A slot without a letter still has its markers turned off, as they may be left from a
            // fuller page.
            m_kServices.ShowRowMarkers(m_eBox, r, false, false);
            continue;
        }
        CAppStructData* pkRow = m_pkRows->AddStruct();
        m_kServices.ShowRowMarkers(m_eBox, r, true, pkLetter->GetAttachState() != 0);
        if (!pkRow)
            continue;
        const float fBase = pkLetter->IsRead() ? RECV_GREY : 1.0f;
        const bool bRed = pkLetter->GetDaysLeft() < 4;
        // The days-left colour: with 3 days left it is 1, 105/255, 106/255 whether read or not;
        // with 4 it follows the grey or white base.
        const float afC1[3] = {bRed ? 1.0f : fBase, bRed ? 105.0f / 255.0f : fBase, bRed ? 106.0f / 255.0f : fBase};
        const bool bGameMaster = pkLetter->GetSenderType() == CAppNote::eGameMaster;
        // A game master's name has its own colour, even over the red; other names share the
        // days-left colour.
        const float afC2[3] = {bGameMaster ? 140.0f / 255.0f : afC1[0], bGameMaster ? 248.0f / 255.0f : afC1[1],
                               bGameMaster ? 230.0f / 255.0f : afC1[2]};
        pkRow->SetBool(0, true);
        pkRow->SetColoredString(1, pkLetter->GetFilteredTitle().c_str(), fBase, fBase, fBase, 1.0f);
        pkRow->SetColoredString(2, std::to_string(pkLetter->GetDaysLeft()).c_str(), afC1[0], afC1[1], afC1[2], 1.0f);
        pkRow->SetColoredString(3, m_kServices.GetText("DAY").c_str(), afC1[0], afC1[1], afC1[2], 1.0f);
        pkRow->SetColoredString(4, pkLetter->GetName().c_str(), afC2[0], afC2[1], afC2[2], 1.0f);
        pkRow->SetColoredString(5, pkLetter->GetDate().c_str(), fBase, fBase, fBase, 1.0f);
        // Replied wins over read: 2 for replied, 0 for read, 1 for unread.
        pkRow->SetUInt(6, pkLetter->IsReplied() ? 2 : (pkLetter->IsRead() ? 0 : 1));
        pkRow->SetUserData(static_cast<std::int32_t>(r));
    }
}

void CAppRecvNoteList::AttachmentTaken(std::uint32_t)
{
    // The recipient's take concerns a sent letter; the player's own takes arrive through ItemReceived.
}

void CAppRecvNoteList::RecipientRead(std::uint32_t)
{
    // The recipient's reading concerns a sent letter.
}
