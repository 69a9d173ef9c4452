// CAppActorFactory: builds the world object a creation record describes on land (players, monsters, pets, ground
// items, NPCs), from the actor pool when asked, hands it to its manager, registers it, sets its HP and MP and
// applies its state flags. Null when a check fails (a "DATA ERROR" box for bad table rows), when the player's
// class or sex is outside the class table, or when the manager already holds the id (the new object is released
// and the held one kept).
//
// Runs under the global lock: on the "LowBackground" loader thread (the create-object command) or on the main
// thread. An installed factory builds in place of the table-driven one (the lobby tests make their barracks and
// preview actors without data tables).
#pragma once

#include "CAppObjectFactoryBase.h"

class CAppAvatarShip;
class CAppObjectBase;

class CAppActorFactory : public CAppObjectFactoryBase
{
public:
    virtual ~CAppActorFactory() = default;
    static CAppObjectBase* Create(const CreateInfo& kInfo, bool bUsePool);
    // Installs a factory (the caller keeps it and removes it before it goes); null restores the table-driven one.
    static void SetFactory(CAppActorFactory* pkFactory);
    // Builds, registers and hands over the object as Create describes; the default is the table-driven build.
    virtual CAppObjectBase* MakeActor(const CreateInfo& kInfo, bool bUsePool);
};

class CAppUserShipFactory : public CAppObjectFactoryBase
{
public:
    // The sea factory: player, monster and NPC ships and sea monsters; null for pets, ground items and objects.
    static CAppObjectBase* CreateAvatarShip(const CreateInfo& kInfo);
    // The tool stage's test ship: a player ship as CreateAvatarShip builds it, but of the avatar ship class, so
    // that the sea control can steer it; null for any other table type or when a check fails.
    static CAppAvatarShip* CreateToolShip(const CreateInfo& kInfo);
};

// The common tail of both factories: register, head display, HP and MP, quest registration of merchants and guards
// (unless bQuestRegistration is false) and the state flags. Internal to the factories.
CAppObjectBase* FinishCreatedObject(CAppObjectBase* pkObject, const CAppObjectFactoryBase::CreateInfo& kInfo,
                                    bool bQuestRegistration);
