/*
 * Each notification, whatever its event or index, re-reads subject 0; the cast to CAppBoolData
 * relies on the eBOOL check.
 */
#include "CAppScreenModeObserver.h"

#include "CAppClientMain.h"
#include "CAppScalarData.h"

void CAppScreenModeObserver::OnNotify(int32_t, uint32_t, void*)
{
    // The first subject is the mode item.
    CAppDataItem* pkMode = GetSubject(0);
    if (!m_pkApp || !pkMode || !pkMode->IsDataType(eBOOL))
        return;
    m_pkApp->SetFullscreen(static_cast<CAppBoolData*>(pkMode)->GetValue(), true);
}
