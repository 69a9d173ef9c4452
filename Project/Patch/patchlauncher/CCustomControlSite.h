// CCustomControlSite: the host side of one web pane. It decides how the browser shows itself: no context menu,
// no 3-D border, and no scroll bars except in the first pane (the news pane), whose page turns its own scroll
// bars off once loaded. The first-pane flag is set for the site created while the container does not yet hold
// the news pane; panes are created in template order, so only the news pane's site gets it.
// Threads: the dialog's thread. Failure: none.
#pragma once

#include <vector>

#include <windows.h>

#include <mshtmhst.h>

class CCustomControlSite
{
public:
    enum
    {
        eNewsControl = 1008
    };

    explicit CCustomControlSite(bool bFirstPane) : m_bFirstPane(bFirstPane) {}
    // The site for a pane, given the identifiers of the controls the container already holds.
    static CCustomControlSite CreateFor(const std::vector<UINT>& kExistingControls);

    bool IsFirstPane() const { return m_bFirstPane; }
    // The host-information flags and double-click behaviour the browser asks for.
    DWORD GetHostInfoFlags() const;
    DWORD GetDoubleClickBehaviour() const { return DOCHOSTUIDBLCLK_DEFAULT; }
    // A right-click shows no menu.
    bool ShowsContextMenu() const { return false; }

private:
    bool m_bFirstPane;
};
