// CAppScreenModeObserver: re-applies the window mode when one of the two screen items changes. It is attached
// first to "DID_SCREEN_MDOE" (boolean) and then to "DID_SCREEN_RESOLUTION"; a notification of either reads the
// mode item's value and sets that window mode with the current resolution. Owned by the application. Main thread.
#pragma once

#include "CAppDataItem.h"

class CAppClientMain;

class CAppScreenModeObserver : public CAppDataObserver
{
public:
    explicit CAppScreenModeObserver(CAppClientMain* pkApp) : m_pkApp(pkApp) {}

    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;

private:
    CAppClientMain* m_pkApp;
};
