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

    // Removal at sea: the actor sinks 84 units a second for 2 seconds from where it was when the removal began.
    static constexpr float SINK_SPEED = 84.0f;
    static constexpr float SINK_TIME = 2.0f;
    void StartSinking(float fTime);
    bool IsSinking() const { return m_bSinking; }
    // Lowers the node; true once the 2 seconds have passed (the caller then posts the removal).
    bool UpdateSinking(float fTime);

private:
    NiNode* m_pkModelRoot = nullptr; // a child of the node, held by it
    bool m_bSinking = false;
    float m_fSinkStart = 0.0f;
    float m_fSinkStartZ = 0.0f;
};
