// CAppGroundObjectManager: owns the items lying on the ground in its group "GroundObjectRoot". Here in the form
// the land factory needs; the looting code grows it. Created on first use. Main thread, or a loader-thread command
// under the global lock.
#pragma once

#include "AppSingletonBase.h"
#include "CAppObjectGroup.h"

class CAppGroundObjectManager : public AppSingletonBase<CAppGroundObjectManager>
{
public:
    CAppGroundObjectManager() : m_kGroup("GroundObjectRoot") { ms_pkInstance = this; }
    ~CAppGroundObjectManager() override = default;
    static CAppGroundObjectManager* GetInstance()
    {
        if (!ms_pkInstance)
            new CAppGroundObjectManager();
        return ms_pkInstance;
    }

    bool Add(CAppObjectBase* pkObject) { return m_kGroup.Add(pkObject); }
    CAppObjectGroup* GetGroup() { return &m_kGroup; }

private:
    CAppObjectGroup m_kGroup;
};
