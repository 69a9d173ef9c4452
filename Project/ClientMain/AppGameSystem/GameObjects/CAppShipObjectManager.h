// CAppShipObjectManager: owns the ships at sea other than the avatar's, in the groups "UserShipRoot",
// "MonsterShipRoot" and "NpcShipRoot". Here in the form the sea factory needs; the ship classes grow it.
// Created on first use. Main thread, or a loader-thread command under the global lock.
#pragma once

#include "AppSingletonBase.h"
#include "CAppObjectGroup.h"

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

    // False when the id is already held.
    bool AddShip(Kind eKind, CAppObjectBase* pkShip);
    CAppObjectBase* FindShip(AppObjectID uiObjectID) const;
    void Update(float fTime, float fElapsed);
    void Clear();
    CAppObjectGroup* GetGroup(Kind eKind) { return &m_akGroups[eKind]; }

private:
    CAppObjectGroup m_akGroups[3];
};
