// CAppRecvNoteList: the received letters (80 kept, ten page buttons, unread letters first): their rows with the
// days-left colour, the page, detail, delete and gelt requests, marking a letter read when it is opened, and the
// gelt paid out. Owned by CAppNoteSystemManager. Main thread only.
#pragma once

#include "CAppNoteListWindow.h"

class CAppRecvNoteList : public CAppNoteListWindow
{
public:
    CAppRecvNoteList(CAppNoteServices& kServices, CAppIconListData* pkAttachmentIcons);

    void RequestPage(std::uint32_t uiPage) override;
    void RequestDetails(std::uint32_t uiMailID) override;
    void RequestDelete(std::uint32_t uiMailID) override;
    void RequestGelt() override;
    void GeltReceived() override;
    void OnLetterOpened(std::uint32_t uiRow, CAppNote& kLetter) override;
    // The recipient's taking and reading are answers about the player's sent letters: the received list keeps its
    // own attachments through ItemReceived.
    void AttachmentTaken(std::uint32_t uiMailID) override;
    void RecipientRead(std::uint32_t uiMailID) override;

protected:
    void FillRows() override;
};
