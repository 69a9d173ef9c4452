// CAppActorFactory: makes the actors of the world from creation records and hands them to CAppActorManager,
// which owns them. Create goes through the installed factory (a test installs a recording one; null restores
// the default, which makes a CAppUserActor for player records). Main thread only.
#pragma once

#include "CAppObjectFactoryBase.h"

class CAppActorBase;

class CAppActorFactory : public CAppObjectFactoryBase
{
public:
    // The new actor, registered with the actor manager, or null when the record's type is not made here.
    static CAppActorBase* Create(const CreateInfo& kInfo, bool bFlag);
    // Installs a factory (the caller keeps it); null restores the default.
    static void SetFactory(CAppActorFactory* pkFactory);

    // Makes the actor (not yet registered); the default makes player characters (type 0).
    virtual CAppActorBase* MakeActor(const CreateInfo& kInfo, bool bFlag);
};
