// CAppMaxRenderObserver: watches "DID_OT_MAXRENDERMONSTER", "DID_OT_MAXRENDERUSER" and "DID_OT_MAXRENDERNPC" (in
// that attach order) and copies the first two into the monster and user groups' maximum render counts; the NPC
// item has no effect. Owned by CAppActorManager. Main thread.
#pragma once

#include "CAppDataItem.h"

class CAppActorManager;

class CAppMaxRenderObserver : public CAppDataObserver
{
public:
    explicit CAppMaxRenderObserver(CAppActorManager* pkManager) : m_pkManager(pkManager) {}
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;

private:
    CAppActorManager* m_pkManager;
};
