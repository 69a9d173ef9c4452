/*
 * Leaves scrolling on for a web pane only while control 1008 is not yet in the given list; later
 * panes get the no-scroll flag.
 */
#include "CCustomControlSite.h"

#include <algorithm>

CCustomControlSite CCustomControlSite::CreateFor(const std::vector<UINT>& kExistingControls)
{
    const bool bHasNews =
        std::find(kExistingControls.begin(), kExistingControls.end(), UINT(eNewsControl)) != kExistingControls.end();
    return CCustomControlSite(!bHasNews);
}

DWORD CCustomControlSite::GetHostInfoFlags() const
{
    return m_bFirstPane ? DOCHOSTUIFLAG_NO3DBORDER : DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
}
