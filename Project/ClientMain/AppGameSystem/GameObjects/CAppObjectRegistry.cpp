#include "CAppObjectRegistry.h"

#include <algorithm>

#include "CAppCallbackActor.h"
#include "CAppCameraManager.h"
#include "NiCamera.h"
#include "NiNode.h"

CAppObjectRegistry::CAppObjectRegistry() : m_kFrameSet(37), m_kMaster(37)
{
    ms_pkInstance = this;
}

CAppObjectRegistry::~CAppObjectRegistry() = default;

CAppObjectRegistry* CAppObjectRegistry::GetInstance()
{
    if (!ms_pkInstance)
        new CAppObjectRegistry();
    return ms_pkInstance;
}

CAppObjectBase* CAppObjectRegistry::GetObject(AppObjectID uiObjectID) const
{
    CAppObjectBase* pkObject = nullptr;
    return m_kMaster.GetAt(uiObjectID, pkObject) ? pkObject : nullptr;
}

void CAppObjectRegistry::Register(AppObjectID uiObjectID, CAppObjectBase* pkObject)
{
    CAppObjectBase* pkOld = nullptr;
    if (m_kMaster.GetAt(uiObjectID, pkOld))
        return;
    m_kMaster.SetAt(uiObjectID, pkObject);
    m_kFrameSet.SetAt(uiObjectID, pkObject);
}

bool CAppObjectRegistry::Unregister(AppObjectID uiObjectID)
{
    const bool bFound = m_kMaster.RemoveAt(uiObjectID);
    if (bFound)
        m_kFrameSet.RemoveAt(uiObjectID);
    return bFound;
}

void CAppObjectRegistry::Clear()
{
    m_kCursor = nullptr;
    m_kMaster.RemoveAll();
    m_kSorted.clear();
    m_kFrameSet.RemoveAll();
}

void CAppObjectRegistry::ForEach(const CAppObjectFunctor& kFunctor) const
{
    ObjectMap::Pos kPos = m_kMaster.GetFirstPos();
    while (kPos)
    {
        AppObjectID uiID = 0;
        CAppObjectBase* pkObject = nullptr;
        m_kMaster.GetNext(kPos, uiID, pkObject);
        if (kFunctor(pkObject))
            return;
    }
}

void CAppObjectRegistry::SortByCameraDistance()
{
    m_kSorted.clear();
    m_kSortScratch.clear();
    const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    const NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    const NiVector3 kEye = pkCamera ? pkCamera->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
    uint32_t uiOrder = 0;
    ObjectMap::Pos kPos = m_kMaster.GetFirstPos();
    while (kPos)
    {
        AppObjectID uiID = 0;
        CAppObjectBase* pkObject = nullptr;
        m_kMaster.GetNext(kPos, uiID, pkObject);
        const NiNode* pkNode = pkObject ? pkObject->GetNode() : nullptr;
        const NiVector3 kAt = pkNode ? pkNode->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
        m_kSortScratch.push_back({NiVector3::Distance(kEye, kAt), uiOrder++, pkObject});
    }
    // Ascending distance; among equal distances the object met later in map order goes first, as inserting each
    // object before the first entry at least as far would place it.
    std::sort(m_kSortScratch.begin(), m_kSortScratch.end(), [](const SortEntry& kA, const SortEntry& kB) {
        if (kA.m_fDistance != kB.m_fDistance)
            return kA.m_fDistance < kB.m_fDistance;
        return kA.m_uiOrder > kB.m_uiOrder;
    });
    m_kSorted.reserve(m_kSortScratch.size());
    for (const SortEntry& kEntry : m_kSortScratch)
        m_kSorted.push_back(kEntry.m_pkObject);
}

void CAppObjectRegistry::ForEachNearToFar(const CAppObjectFunctor& kFunctor)
{
    SortByCameraDistance();
    for (CAppObjectBase* pkObject : m_kSorted)
    {
        if (kFunctor(pkObject))
            return;
    }
}

void CAppObjectRegistry::ForEachFarToNear(const CAppObjectFunctor& kFunctor)
{
    SortByCameraDistance();
    for (auto kIt = m_kSorted.rbegin(); kIt != m_kSorted.rend(); ++kIt)
    {
        if (kFunctor(*kIt))
            return;
    }
}

void CAppObjectRegistry::SetCallbackActorsFlag(uint8_t ucValue)
{
    ForEach([ucValue](CAppObjectBase* pkObject) {
        if (CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
            pkActor->SetCallbackFlag(ucValue);
        return false;
    });
}

void CAppObjectRegistry::ToggleBoundDisplay()
{
    // Bound objects and debug spheres come with the bound-object and debug-drawing code; the toggle is counted.
    ++m_uiBoundToggles;
}

void CAppObjectRegistry::AddToFrameSet(AppObjectID uiObjectID, CAppObjectBase* pkObject)
{
    CAppObjectBase* pkOld = nullptr;
    if (!m_kFrameSet.GetAt(uiObjectID, pkOld))
        m_kFrameSet.SetAt(uiObjectID, pkObject);
}

bool CAppObjectRegistry::IsInFrameSet(AppObjectID uiObjectID) const
{
    CAppObjectBase* pkObject = nullptr;
    return m_kFrameSet.GetAt(uiObjectID, pkObject);
}
