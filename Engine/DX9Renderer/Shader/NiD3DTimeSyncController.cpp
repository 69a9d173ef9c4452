/*
 * Feeds the application time to shader constants through a named float on the target object.
 * SetTarget finds or creates that float and keeps a counted reference; Update then writes each new
 * time into it. Until SetTarget has been given an object, Update does nothing.
 */
#include "NiD3DTimeSyncController.h"

#include "NiObjectNET.h"
#include "NiObjectStream.h"

NiD3DTimeSyncController::NiD3DTimeSyncController()
{
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
    // No scaled-time comparison.
    SetFlagBits(1u << 6, false);
}

NiD3DTimeSyncController::~NiD3DTimeSyncController() = default;

void NiD3DTimeSyncController::SetTarget(NiObjectNET* pkTarget)
{
    NiTimeController::SetTarget(pkTarget);
    m_spTimeData = nullptr;
    if (!pkTarget)
        return;
    const NiInternedString kName(GetTimeDataName());
    // A datum of this name that is not a float fails the cast, so a new float is attached.
    if (NiFloatExtraData* pkData = NiCastTo<NiFloatExtraData>(pkTarget->FindExtraData(kName)))
    {
        m_spTimeData = pkData;
        return;
    }
    m_spTimeData = new NiFloatExtraData(0.0f);
    m_spTimeData->SetName(kName);
    pkTarget->AddExtraData(kName, m_spTimeData);
}

void NiD3DTimeSyncController::Update(float fTime)
{
    if (!m_pkTarget || !m_spTimeData || !GetActive() || fTime == m_fLastTime)
        return;
    m_fLastTime = fTime;
    m_spTimeData->SetValue(fTime);
}

bool NiD3DTimeSyncController::RegisterWithStream(NiObjectStream& kStream)
{
    NiTimeController* pkNext = GetNext();
    return pkNext ? pkNext->RegisterWithStream(kStream) : true;
}

NiObject* NiD3DTimeSyncController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    NiD3DTimeSyncController* pkClone = new NiD3DTimeSyncController;
    // The datum is not copied here; a clone gets its own through SetTarget.
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
