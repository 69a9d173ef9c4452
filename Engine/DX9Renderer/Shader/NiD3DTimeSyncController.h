// NiD3DTimeSyncController: copies the application time into the float extra datum "QZW_UpdateTime" of its target,
// which the predefined time constants read; controllers on one target share that datum. It does not save itself:
// registering for a save passes the request to the next controller only. Main thread.
#pragma once

#include "NiD3DController.h"
#include "NiFloatExtraData.h"
#include "NiRefPtr.h"

class NiD3DTimeSyncController : public NiD3DController
{
    NiDeclareTypeRecord(NiD3DTimeSyncController, NiD3DController)

public:
    NiD3DTimeSyncController();
    ~NiD3DTimeSyncController() override;

    // Holds the target's "QZW_UpdateTime" float datum, attaching a new one (0) when the target has none.
    void SetTarget(NiObjectNET* pkTarget) override;
    // Active and a new time: the time becomes the datum's value.
    void Update(float fTime) override;
    bool IsSaved() const override { return false; }
    bool RegisterWithStream(NiObjectStream& kStream) override;
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;

    NiFloatExtraData* GetTimeData() const { return m_spTimeData; }
    static const char* GetTimeDataName() { return "QZW_UpdateTime"; }

private:
    NiRefPtr<NiFloatExtraData> m_spTimeData;
};
