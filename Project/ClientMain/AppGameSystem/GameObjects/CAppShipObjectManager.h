// CAppShipObjectManager: owns the ships at sea in three groups, player ships ("UserShipRoot", the local player's
// among them), monster ships ("MonsterShipRoot") and NPC ships ("NpcShipRoot"): adds what the sea factory makes,
// finds ships by id or name, updates them in that order, gives them the actor culling distance and removes them.
// SafeACos is the arc cosine the ship code uses.
//
// Created on first use. Main thread, or a loader-thread command under the global lock.
#pragma once

#include "AppSingletonBase.h"
#include "CAppObjectGroup.h"

class CAppShipBase;

// The arc cosine with its argument clamped: 1 and above give 0, -1 and below (and NaN) give 3.1415927.
float SafeACos(float fX);

class CAppShipObjectManager : public AppSingletonBase<CAppShipObjectManager>
{
public:
    enum Kind : int32_t
    {
        USER_SHIP = 0,
        MONSTER_SHIP = 1,
        NPC_SHIP = 2
    };

    CAppShipObjectManager();
    ~CAppShipObjectManager() override;
    static CAppShipObjectManager* GetInstance();

    // False for null and when the id is already held.
    bool AddShip(Kind eKind, CAppObjectBase* pkShip);
    bool AddUserShip(CAppObjectBase* pkShip) { return AddShip(USER_SHIP, pkShip); }
    bool AddMonsterShip(CAppObjectBase* pkShip) { return AddShip(MONSTER_SHIP, pkShip); }
    bool AddNpcShip(CAppObjectBase* pkShip) { return AddShip(NPC_SHIP, pkShip); }
    // In any group.
    CAppObjectBase* FindShip(AppObjectID uiObjectID) const;
    CAppObjectBase* FindUserShip(AppObjectID uiObjectID) const { return m_akGroups[USER_SHIP].Find(uiObjectID); }
    CAppObjectBase* FindNpcShip(AppObjectID uiObjectID) const { return m_akGroups[NPC_SHIP].Find(uiObjectID); }
    // A player ship of that name that is a user ship; null otherwise.
    CAppObjectBase* FindUserShipByName(const char* pcName) const;
    // An NPC ship whose table row has that name; null otherwise.
    CAppObjectBase* FindNpcShipByTableName(const char* pcName) const;
    // The registered object of the id when it is a ship; the local player's ship only with bAllowLocal.
    CAppShipBase* GetShip(AppObjectID uiObjectID, bool bAllowLocal) const;
    void VisitNpcShips(const CAppObjectFunctor& kVisitor) const { m_akGroups[NPC_SHIP].ForEach(kVisitor); }
    void VisitMonsterShips(const CAppObjectFunctor& kVisitor) const { m_akGroups[MONSTER_SHIP].ForEach(kVisitor); }
    // Player ships, then monster ships, then NPC ships.
    void Update(float fTime, float fElapsed);
    void SetCullingDistance(float fDistance);
    float GetCullingDistance() const { return m_fCullingDistance; }
    // The radar forgets the ship; the group of its class removes and deletes it. False for any other class.
    bool RemoveShip(CAppObjectBase* pkShip);
    // Every group removes and deletes its ships.
    void RemoveAll();
    void Clear() { RemoveAll(); }
    // The nearest lootable object within the distance over the three groups in order; on equal distances the
    // later group's wins.
    CAppObjectBase* FindNearestLootable(const NiVector3& kPosition, float fMaxDistance) const;
    CAppObjectGroup* GetGroup(Kind eKind) { return &m_akGroups[eKind]; }

private:
    CAppObjectGroup m_akGroups[3];
    float m_fCullingDistance = -1.0f;
};
