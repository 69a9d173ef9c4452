// CAppOceanActor: base of the actors at sea (the ships): the model root of its animation set under its node.
// Here in the form the sea factory needs; the wave float and the sea update belong to the ship classes.
#pragma once

#include "CAppActorBase.h"

class CAppOceanActor : public CAppActorBase
{
    NiDeclareTypeRecord(CAppOceanActor, CAppActorBase)

public:
    CAppOceanActor(AppObjectID uiObjectID, int32_t iTableType) : CAppActorBase(uiObjectID, iTableType) {}

    // Keeps the model and hangs its root under the scene node (made when missing).
    void SetModel(NiNode* pkModelRoot);
    NiNode* GetModelRoot() const { return m_pkModelRoot; }

private:
    NiNode* m_pkModelRoot = nullptr; // a child of the node, held by it
};
