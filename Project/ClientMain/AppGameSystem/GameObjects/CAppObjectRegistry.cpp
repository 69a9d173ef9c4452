/*
 * Keeps the id-to-object map through which world objects are looked up and walked, together with a
 * second map, the frame set. Register and Unregister change both maps, mark the cached map order
 * stale and then tell the listeners. The plain walk reads the master map directly, while the
 * near-to-far and far-to-near walks first rebuild a list sorted by distance from the current
 * camera. In each walk a functor that returns true ends it. The registry stores plain pointers and
 * deletes no object.
 */
#include "CAppObjectRegistry.h"
#include "CAppBoundObject.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "CAppCallbackActor.h"
#include "CAppCameraManager.h"
#include "CAppObjectInputServices.h"
#include "CAppObjectServices.h"
#include "NiCamera.h"
#include "NiNode.h"

CAppObjectRegistry::CAppObjectRegistry() : m_kFrameSet(37), m_kMaster(37)
{
    // GetInstance relies on this assignment: it creates the registry without keeping the result of
    // new.
    ms_pkInstance = this;
}

CAppObjectRegistry::~CAppObjectRegistry()
{
    // A listener may remove itself while it is told.
    const std::vector<CAppObjectRegistryListener*> kListeners = std::move(m_kListeners);
    // With the member list empty, a RemoveListener call made during the loop below cannot disturb
    // the local copy being walked.
    m_kListeners.clear();
    for (CAppObjectRegistryListener* pkListener : kListeners)
        pkListener->OnRegistryCleared(true);
}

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

// The first registration of an id wins: a second one changes nothing and tells no listener. The
// maps are updated before the listeners are called, so a listener can already look the object up.
void CAppObjectRegistry::Register(AppObjectID uiObjectID, CAppObjectBase* pkObject)
{
    CAppObjectBase* pkOld = nullptr;
    if (m_kMaster.GetAt(uiObjectID, pkOld))
        return;
    m_kMaster.SetAt(uiObjectID, pkObject);
    m_kFrameSet.SetAt(uiObjectID, pkObject);
    m_bMapOrderValid = false;
    // The index and the size are read afresh each round, so a listener that adds another one does
    // not invalidate the loop.
    for (std::size_t i = 0; i < m_kListeners.size(); ++i)
        m_kListeners[i]->OnObjectRegistered(uiObjectID, pkObject);
}

// An unknown id returns false and leaves the frame set alone, even if AddToFrameSet put that id
// there.
bool CAppObjectRegistry::Unregister(AppObjectID uiObjectID)
{
    const bool bFound = m_kMaster.RemoveAt(uiObjectID);
    if (bFound)
    {
        m_kFrameSet.RemoveAt(uiObjectID);
        m_bMapOrderValid = false;
        CAppObjectInputServices::Get().ForgetHoveredObject(uiObjectID);
        for (std::size_t i = 0; i < m_kListeners.size(); ++i)
            m_kListeners[i]->OnObjectUnregistered(uiObjectID);
    }
    return bFound;
}

// Listeners get one OnRegistryCleared(false) instead of a call per object; the destructor passes
// true.
void CAppObjectRegistry::Clear()
{
    m_kCursor = nullptr;
    m_kMaster.RemoveAll();
    m_kSorted.clear();
    m_kMapOrder.clear();
    // An empty order matches the empty master map, so nothing needs rebuilding.
    m_bMapOrderValid = true;
    m_kFrameSet.RemoveAll();
    for (std::size_t i = 0; i < m_kListeners.size(); ++i)
        m_kListeners[i]->OnRegistryCleared(false);
}

void CAppObjectRegistry::AddListener(CAppObjectRegistryListener* pkListener)
{
    // Null and duplicates are refused, so a listener is told once per event.
    if (pkListener && std::find(m_kListeners.begin(), m_kListeners.end(), pkListener) == m_kListeners.end())
        m_kListeners.push_back(pkListener);
}

void CAppObjectRegistry::RemoveListener(CAppObjectRegistryListener* pkListener)
{
    m_kListeners.erase(std::remove(m_kListeners.begin(), m_kListeners.end(), pkListener), m_kListeners.end());
}

void ForEachInObjectMap(const NiTMap<AppObjectID, CAppObjectBase*>& kMap, const CAppObjectFunctor& kFunctor)
{
    auto kPos = kMap.GetFirstPos();
    while (kPos)
    {
        AppObjectID uiID = 0;
        CAppObjectBase* pkObject = nullptr;
        kMap.GetNext(kPos, uiID, pkObject);
        if (kFunctor(pkObject))
            return;
    }
}

void CAppObjectRegistry::ForEach(const CAppObjectFunctor& kFunctor) const
{
    ForEachInObjectMap(m_kMaster, kFunctor);
}

// The map order is rebuilt only after a registration change, but distances are measured on every
// call because camera and objects move. Without a camera the eye is the origin, and an object
// without a node counts as standing there.
void CAppObjectRegistry::SortByCameraDistance()
{
    if (!m_bMapOrderValid)
    {
        m_kMapOrder.clear();
        ObjectMap::Pos kPos = m_kMaster.GetFirstPos();
        while (kPos)
        {
            AppObjectID uiID = 0;
            CAppObjectBase* pkObject = nullptr;
            m_kMaster.GetNext(kPos, uiID, pkObject);
            m_kMapOrder.push_back(pkObject);
        }
        m_bMapOrderValid = true;
    }
    m_kSorted.clear();
    const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    const NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    const NiVector3 kEye = pkCamera ? pkCamera->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
    // Taken from the last in map order to the first and sorted stably by distance: among equal distances the
    // object met later in map order goes first, as inserting each object before the first entry at least as far
    // would place it.
    for (auto kIt = m_kMapOrder.rbegin(); kIt != m_kMapOrder.rend(); ++kIt)
    {
        const NiNode* pkNode = *kIt ? (*kIt)->GetNode() : nullptr;
        const NiVector3 kAt = pkNode ? pkNode->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
        m_kSorted.push_back({NiVector3::Distance(kEye, kAt), *kIt});
    }
    // For map order A at 5, B at 3, C at 5, the reversed list C, B, A sorts to B, C, A.
    std::stable_sort(m_kSorted.begin(), m_kSorted.end(),
                     [](const SortEntry& kA, const SortEntry& kB) { return kA.m_fDistance < kB.m_fDistance; });
}

// The functor must not start another sorted walk or call Clear, as both change the list being
// walked.
void CAppObjectRegistry::ForEachNearToFar(const CAppObjectFunctor& kFunctor)
{
    SortByCameraDistance();
    for (const SortEntry& kEntry : m_kSorted)
    {
        if (kFunctor(kEntry.m_pkObject))
            return;
    }
}

void CAppObjectRegistry::ForEachFarToNear(const CAppObjectFunctor& kFunctor)
{
    SortByCameraDistance();
    for (auto kIt = m_kSorted.rbegin(); kIt != m_kSorted.rend(); ++kIt)
    {
        if (kFunctor(kIt->m_pkObject))
            return;
    }
}

void CAppObjectRegistry::SetCallbackActorsFlag(uint8_t ucValue)
{
    ForEach(
        [ucValue](CAppObjectBase* pkObject)
        {
            if (CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
                pkActor->SetTimedStateFlag(ucValue);
            // False keeps the walk going, so every matching actor is reached.
            return false;
        });
}

void CAppObjectRegistry::ToggleBoundDisplay()
{
    // Every registered object's pick box flips between shown and hidden; the toggle is counted.
    ++m_uiBoundToggles;
    ForEach(
        [](CAppObjectBase* pkObject)
        {
            // Each box flips from its own state, so one shown and one hidden swap rather than end
            // up alike.
            if (CAppBoundObject* pkBound = pkObject->GetBoundObject())
                pkBound->SetVisible(!pkBound->IsVisible());
            return false;
        });
}

// An entry already present keeps its object, and the master map is not consulted.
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
