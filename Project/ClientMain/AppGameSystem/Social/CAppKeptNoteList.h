// CAppKeptNoteList: the kept letters' tab: it asks the server for nothing and no message fills it, so it shows an
// empty list; its rows are drawn as the sent list's. Owned by CAppNoteSystemManager. Main thread only.
#pragma once

#include "CAppNoteListWindow.h"

class CAppKeptNoteList : public CAppNoteListWindow
{
public:
    CAppKeptNoteList(CAppNoteServices& kServices, CAppIconListData* pkAttachmentIcons);

    // No server box holds kept letters: the list asks for no page, details, deletion or gelt, and no answer of the
    // received or sent boxes concerns it.
    void RequestPage(std::uint32_t uiPage) override;
    void RequestDetails(std::uint32_t uiMailID) override;
    void RequestDelete(std::uint32_t uiMailID) override;
    void RequestGelt() override;
    void AttachmentTaken(std::uint32_t uiMailID) override;
    void GeltReceived() override;
    void RecipientRead(std::uint32_t uiMailID) override;
    void OnLetterOpened(std::uint32_t uiRow, CAppNote& kLetter) override;

protected:
    void FillRows() override;
};
