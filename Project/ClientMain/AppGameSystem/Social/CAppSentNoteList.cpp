/*
 * Draws the sent letters' rows and forwards the page, detail and delete requests for the sent box.
 * News of the recipient arrives by mail id: AttachmentTaken sets the whole page again, while
 * RecipientRead rewrites a single row if it is on the page shown. Both FillRows and RecipientRead
 * write through FillLetterRow, so a row looks the same whichever drew it.
 */
#include "CAppSentNoteList.h"

#include "CAppStructData.h"

namespace
{
// Must agree with the count 6 given to the base constructor; FillLetterRow writes columns 0 to 4.
constexpr nsDataType SENT_NOTE_COLUMNS[] = {eBOOL, eSTRING, eSTRING, eSTRING, eUINT, eUINT};
constexpr float SENT_GREY = 179.0f / 255.0f;
} // namespace

// The sent and kept lists draw the same rows: title, name, date and the unread mark.
void CAppSentNoteList::FillLetterRow(CAppStructData& kRow, const CAppNote& kLetter, std::uint32_t uiRow,
                                     bool bFirstColumn)
{
    const float fBase = kLetter.IsRead() ? SENT_GREY : 1.0f;
    if (bFirstColumn)
        kRow.SetBool(0, true);
    kRow.SetColoredString(1, kLetter.GetFilteredTitle().c_str(), fBase, fBase, fBase, 1.0f);
    kRow.SetColoredString(2, kLetter.GetName().c_str(), fBase, fBase, fBase, 1.0f);
    kRow.SetColoredString(3, kLetter.GetDate().c_str(), fBase, fBase, fBase, 1.0f);
    kRow.SetUInt(4, kLetter.IsRead() ? 0 : 1);
    kRow.SetUserData(static_cast<std::int32_t>(uiRow));
}

CAppSentNoteList::CAppSentNoteList(CAppNoteServices& kServices, CAppIconListData* pkAttachmentIcons)
    : CAppNoteListWindow(CAppNoteBox::eSent, kServices, pkAttachmentIcons, 5, false, "DID_MAILSENDKEEPNOTELISTDATA",
                         "DID_MAILSENDKEEPNOTEPAGE", SENT_NOTE_COLUMNS, 6)
{
}

void CAppSentNoteList::RequestPage(std::uint32_t uiPage)
{
    m_kServices.RequestPage(m_eBox, static_cast<std::uint8_t>(uiPage));
}

void CAppSentNoteList::RequestDetails(std::uint32_t uiMailID)
{
    m_kServices.RequestDetails(m_eBox, uiMailID);
}

void CAppSentNoteList::RequestDelete(std::uint32_t uiMailID)
{
    m_kServices.RequestDelete(m_eBox, uiMailID);
}

void CAppSentNoteList::AttachmentTaken(std::uint32_t uiMailID)
{
    if (CAppNote* pkLetter = FindLetter(uiMailID))
    {
        // Cleared before the page is set again, so that a refill no longer marks an attachment on
        // this letter.
        pkLetter->SetAttachState(0);
        SetPage(m_uiPage);
    }
}

void CAppSentNoteList::RecipientRead(std::uint32_t uiMailID)
{
    std::int32_t iIndex = -1;
    CAppNote* pkLetter = FindLetter(uiMailID, &iIndex);
    if (!pkLetter || pkLetter->IsRead())
        return;
    pkLetter->SetRead(true);
    // Signed 64-bit, so a letter on an earlier page gives a negative row. If a page held 8 rows,
    // index 19 on page 2 would be row 3 and index 5 would be -11.
    const std::int64_t llRow = iIndex - static_cast<std::int64_t>(m_uiPage) * ROWS_PER_PAGE;
    // The read state is already stored, so a letter off the page needs nothing more; FillRows
    // picks it up when its page is filled.
    if (!m_bPageShown || llRow < 0 || llRow >= ROWS_PER_PAGE || !m_pkRows)
        return;
    if (CAppStructData* pkRow = m_pkRows->GetAt(static_cast<std::uint32_t>(llRow)))
    {
        FillLetterRow(*pkRow, *pkLetter, static_cast<std::uint32_t>(llRow), true);
        // Comes after the rewrite, so that whoever is notified reads the new values.
        m_pkRows->Notify(0, 0, nullptr);
    }
}

void CAppSentNoteList::FillRows()
{
    for (std::uint32_t r = 0; r < ROWS_PER_PAGE; ++r)
    {
        CAppNote* pkLetter = GetLetter(m_uiPage * ROWS_PER_PAGE + r);
        // Set for empty slots too, which turns off markers left by a fuller page.
        m_kServices.ShowRowMarkers(m_eBox, r, pkLetter != nullptr, pkLetter && pkLetter->GetAttachState() != 0);
        if (CAppStructData* pkRow = pkLetter ? m_pkRows->AddStruct() : nullptr)
            FillLetterRow(*pkRow, *pkLetter, r, true);
    }
}

void CAppSentNoteList::RequestGelt()
{
    // The gelt of a sent letter went with it.
}

void CAppSentNoteList::GeltReceived()
{
    // The gelt answer concerns the received letter that was open.
}

void CAppSentNoteList::OnLetterOpened(std::uint32_t, CAppNote&)
{
    // A sent letter's read mark is the recipient's (RecipientRead).
}
