// CAppObjectGroup: the container of every object manager (actors, ships, ground objects): a named root node under
// which the objects' nodes hang, and a 37-bucket map by object id. The group owns its objects. CAppUserGroup,
// CAppMonsterGroup and CAppPetGroup add the per-kind settings and, for players, the hide-others update.
//
// Add takes the global lock itself (it is recursive); the rest runs on the main thread in the main loop's hold of
// that lock or in a loader-thread command under it. An object's node is a child of the root exactly while the
// object is in the group.
#pragma once

#include <cstdint>

#include "CAppObjectRegistry.h"
#include "NiRefPtr.h"
#include "NiTMap.h"
#include "NiVector3.h"

class NiNode;

class CAppObjectGroup
{
public:
    using ObjectMap = NiTMap<AppObjectID, CAppObjectBase*>;

    explicit CAppObjectGroup(const char* pcName);
    virtual ~CAppObjectGroup();
    CAppObjectGroup(const CAppObjectGroup&) = delete;
    CAppObjectGroup& operator=(const CAppObjectGroup&) = delete;

    // Updates each object that has a node, putting it into the frame set (NPC, monster and pet groups).
    virtual void Update(float fTime, float fElapsed);
    virtual void UpdateObject(CAppObjectBase* pkObject, float fTime, float fElapsed);

    // False, nothing changed, when the id is already held (the caller keeps the object).
    bool Add(CAppObjectBase* pkObject);
    // Removes a pooled object: out of the map and the registry, target cleared, node detached, visuals released,
    // and the object handed to the actor pool.
    void Remove(AppObjectID uiObjectID);
    // Removes and deletes an object (NPCs); always true.
    bool RemoveAndDelete(AppObjectID uiObjectID);
    CAppObjectBase* Find(AppObjectID uiObjectID) const;
    CAppObjectBase* FindByName(const char* pcName) const;
    // The first object whose character-table record's name equals the text.
    CAppObjectBase* FindByTableName(const char* pcName) const;
    void ForEach(const CAppObjectFunctor& kFunctor) const;
    CAppObjectBase* GetFirst() const;
    CAppObjectBase* FindNearestAlive(const NiVector3& kPosition) const;
    // The nearest object strictly within the radius that the looting system lets the local player loot; the
    // distance found is written to pfDistance when given.
    CAppObjectBase* FindNearestLootable(const NiVector3& kPosition, float fRadius, float* pfDistance = nullptr) const;

    void AttachTo(NiNode* pkParent);
    void DetachFrom();
    // Unregisters and deletes every object and empties the root.
    void Clear();

    uint32_t GetCount() const { return m_kMap.GetCount(); }
    bool IsEmpty() const { return m_kMap.GetCount() == 0; }
    NiNode* GetRoot() const { return m_spRoot; }
    float GetViewDistance() const { return m_fViewDistance; }
    void SetViewDistance(float fDistance) { m_fViewDistance = fDistance; }

protected:
    // Detaches the node under a held reference and updates the root.
    void DetachNode(CAppObjectBase* pkObject);
    static void RefreshParent(NiNode* pkParent);

    ObjectMap m_kMap;
    NiRefPtr<NiNode> m_spRoot;
    float m_fViewDistance = -1.0f;
};

class CAppMonsterGroup : public CAppObjectGroup
{
public:
    using CAppObjectGroup::CAppObjectGroup;
    int32_t m_iMaxRenderCount = -1;
};

class CAppPetGroup : public CAppObjectGroup
{
public:
    using CAppObjectGroup::CAppObjectGroup;
    int32_t m_iMaxRenderCount = -1;
};

class CAppUserGroup : public CAppObjectGroup
{
public:
    using CAppObjectGroup::CAppObjectGroup;
    // Promotes a waiting user while the group holds fewer than the waiting limit; with the hide-others flag on,
    // culls every player but the target and the avatar and keeps the culled ones out of the frame set.
    void Update(float fTime, float fElapsed) override;

    int32_t m_iMaxRenderCount = -1;
    bool m_bHideOthers = false;
    uint32_t m_uiWaitingLimit = 80;
};
