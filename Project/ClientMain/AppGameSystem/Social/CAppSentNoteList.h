// CAppSentNoteList: the letters the player sent (40 kept, five page buttons): their rows, the page, detail and
// delete requests, and the recipient's reading and taking of a letter. Owned by CAppNoteSystemManager. Main thread
// only.
#pragma once

#include "CAppNoteListWindow.h"

class CAppStructData;

class CAppSentNoteList : public CAppNoteListWindow
{
public:
    CAppSentNoteList(CAppNoteServices& kServices, CAppIconListData* pkAttachmentIcons);

    void RequestPage(std::uint32_t uiPage) override;
    void RequestDetails(std::uint32_t uiMailID) override;
    void RequestDelete(std::uint32_t uiMailID) override;
    void AttachmentTaken(std::uint32_t uiMailID) override;
    void RecipientRead(std::uint32_t uiMailID) override;
    // A sent letter's gelt went with it and has no read mark of the player's: no gelt request, no gelt answer and
    // nothing on opening.
    void RequestGelt() override;
    void GeltReceived() override;
    void OnLetterOpened(std::uint32_t uiRow, CAppNote& kLetter) override;
    // The sent and kept lists' row: title, name, date in the base colour, the unread mark, the row as user value.
    static void FillLetterRow(CAppStructData& kRow, const CAppNote& kLetter, std::uint32_t uiRow, bool bFirstColumn);

protected:
    void FillRows() override;
};
