#include "CAppKeptNoteList.h"

#include "CAppSentNoteList.h"
#include "CAppStructData.h"

namespace
{
constexpr nsDataType KEPT_NOTE_COLUMNS[] = {eUINT, eSTRING, eSTRING, eSTRING, eUINT, eUINT};
} // namespace

CAppKeptNoteList::CAppKeptNoteList(CAppNoteServices& kServices, CAppIconListData* pkAttachmentIcons)
    : CAppNoteListWindow(CAppNoteBox::eKept, kServices, pkAttachmentIcons, 5, false, "DID_MAILFOREVERNOTELISTDATA",
                         "DID_MAILFOREVERNOTEPAGE", KEPT_NOTE_COLUMNS, 6)
{
}

void CAppKeptNoteList::FillRows()
{
    for (std::uint32_t r = 0; r < ROWS_PER_PAGE; ++r)
    {
        CAppNote* pkLetter = GetLetter(m_uiPage * ROWS_PER_PAGE + r);
        m_kServices.ShowRowMarkers(m_eBox, r, pkLetter != nullptr, pkLetter && pkLetter->GetAttachState() != 0);
        if (CAppStructData* pkRow = pkLetter ? m_pkRows->AddStruct() : nullptr)
            CAppSentNoteList::FillLetterRow(*pkRow, *pkLetter, r, false);
    }
}

void CAppKeptNoteList::RequestPage(std::uint32_t)
{
    // Kept letters come from no server page.
}

void CAppKeptNoteList::RequestDetails(std::uint32_t)
{
    // A kept letter holds its own text.
}

void CAppKeptNoteList::RequestDelete(std::uint32_t)
{
    // No server box to delete from.
}

void CAppKeptNoteList::RequestGelt()
{
    // Kept letters carry no gelt to take.
}

void CAppKeptNoteList::AttachmentTaken(std::uint32_t)
{
    // The recipient's take concerns a sent letter.
}

void CAppKeptNoteList::GeltReceived()
{
    // The gelt answer concerns the received letter that was open.
}

void CAppKeptNoteList::RecipientRead(std::uint32_t)
{
    // The recipient's reading concerns a sent letter.
}

void CAppKeptNoteList::OnLetterOpened(std::uint32_t, CAppNote&)
{
    // A kept letter has no unread mark to clear.
}
