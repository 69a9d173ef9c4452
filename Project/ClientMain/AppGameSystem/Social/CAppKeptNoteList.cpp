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
