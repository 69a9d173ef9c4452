// CAppObjectRegistry: every world object the server announced, by its 32-bit server object id (the master map),
// the objects that took part in the current frame's group updates (the frame set), one stored iteration cursor
// and the camera-sorted order used by the head displays.
//
// The registry does not own objects: the object managers do, through their CAppObjectGroup containers. Both
// maps have 37 buckets and iterate by bucket, newest entry first, which every "first match" walk shows.
// Main thread inside the main loop's hold of the global lock, or a loader-thread command under the same lock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppObjectBase.h"
#include "NiTMap.h"

// Called with each object; returning true stops the walk.
using CAppObjectFunctor = std::function<bool(CAppObjectBase*)>;

// Calls the functor with each object of the map, in map order, until it returns true.
void ForEachInObjectMap(const NiTMap<AppObjectID, CAppObjectBase*>& kMap, const CAppObjectFunctor& kFunctor);

// Told of every object entering and leaving the master map, so that a system following a few kinds of objects
// keeps its own set instead of walking the whole registry each frame.
class CAppObjectRegistryListener
{
public:
    virtual ~CAppObjectRegistryListener() = default;
    virtual void OnObjectRegistered(AppObjectID uiObjectID, CAppObjectBase* pkObject) = 0;
    // The object may already be destroyed: only its id is given.
    virtual void OnObjectUnregistered(AppObjectID uiObjectID) = 0;
    // Every object left (Clear), or the registry itself is going away (bDetached: the listener is no longer held).
    virtual void OnRegistryCleared(bool bDetached) = 0;
};

class CAppObjectRegistry : public AppSingletonBase<CAppObjectRegistry>
{
public:
    using ObjectMap = NiTMap<AppObjectID, CAppObjectBase*>;

    CAppObjectRegistry();
    ~CAppObjectRegistry() override;
    static CAppObjectRegistry* GetInstance();

    // Null when the id is not registered.
    CAppObjectBase* GetObject(AppObjectID uiObjectID) const;
    // A registered id keeps its first object; otherwise the object enters the master map and the frame set.
    void Register(AppObjectID uiObjectID, CAppObjectBase* pkObject);
    // Removes the id from the master map (result: whether it was there) and then from the frame set.
    bool Unregister(AppObjectID uiObjectID);
    // Cursor to none; master map, sorted order and frame set emptied (a world is left).
    void Clear();

    void ForEach(const CAppObjectFunctor& kFunctor) const;
    // Listeners are not owned; a listener removes itself before it is destroyed.
    void AddListener(CAppObjectRegistryListener* pkListener);
    void RemoveListener(CAppObjectRegistryListener* pkListener);
    // Sorts the master map's objects by distance from the current camera, nearest first; at equal distances the
    // object later in map order comes first.
    void SortByCameraDistance();
    void ForEachNearToFar(const CAppObjectFunctor& kFunctor);
    void ForEachFarToNear(const CAppObjectFunctor& kFunctor);

    // The timed-state flag (CAppActorBase::SetTimedStateFlag) of every registered CAppCallbackActor.
    void SetCallbackActorsFlag(uint8_t ucValue);
    // Developer aid: toggles the bound display of every object that has one.
    void ToggleBoundDisplay();

    ObjectMap& GetFrameSet() { return m_kFrameSet; }
    // Empties the frame set (the world stage, at the start of each idle update).
    void ClearFrameSet() { m_kFrameSet.RemoveAll(); }
    // Puts the object into the frame set when its id is not there yet.
    void AddToFrameSet(AppObjectID uiObjectID, CAppObjectBase* pkObject);
    bool IsInFrameSet(AppObjectID uiObjectID) const;

    ObjectMap::Pos& GetCursor() { return m_kCursor; }
    uint32_t GetCount() const { return m_kMaster.GetCount(); }
    uint32_t GetBoundDisplayToggles() const { return m_uiBoundToggles; }

private:
    ObjectMap m_kFrameSet;
    ObjectMap m_kMaster;
    ObjectMap::Pos m_kCursor = nullptr;
    // The master map's objects in its iteration order, rebuilt after the membership changed: the per-frame sort
    // reads this instead of walking the map's entries.
    std::vector<CAppObjectBase*> m_kMapOrder;
    bool m_bMapOrderValid = true;
    // The camera-sorted order of the last sort, nearest first.
    struct SortEntry
    {
        float m_fDistance;
        CAppObjectBase* m_pkObject;
    };
    std::vector<SortEntry> m_kSorted;
    uint32_t m_uiBoundToggles = 0;
    std::vector<CAppObjectRegistryListener*> m_kListeners;
};
