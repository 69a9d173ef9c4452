// CAppKeptNoteList: the kept letters' tab: it asks the server for nothing and no message fills it, so it shows an
// empty list; its rows are drawn as the sent list's. Owned by CAppNoteSystemManager. Main thread only.
#pragma once

#include "CAppNoteListWindow.h"

class CAppKeptNoteList : public CAppNoteListWindow
{
public:
    CAppKeptNoteList(CAppNoteServices& kServices, CAppIconListData* pkAttachmentIcons);

protected:
    void FillRows() override;
};
