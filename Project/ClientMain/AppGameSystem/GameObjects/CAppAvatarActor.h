// CAppAvatarActor: the local player's actor on land. Main thread only.
#pragma once

#include "CAppUserActor.h"

class CAppAvatarActor : public CAppUserActor
{
    NiDeclareTypeRecord(CAppAvatarActor, CAppUserActor)

public:
    explicit CAppAvatarActor(AppObjectID uiObjectID) : CAppUserActor(uiObjectID) {}
};
