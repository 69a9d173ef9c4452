#include "CAppActorBase.h"

#include <cmath>

#include "NiMatrix3x3.h"
#include "NiNode.h"

CAppActorBase::CAppActorBase(AppObjectID uiObjectID, int32_t iTableType) : CAppObjectBase(uiObjectID, iTableType) {}

CAppActorBase::~CAppActorBase() = default;

void CAppActorBase::SetHeading(float fHeading)
{
    m_fHeading = fHeading;
    if (NiNode* pkNode = GetNode())
    {
        NiMatrix3x3 kRotate;
        kRotate.MakeZRotation(fHeading);
        pkNode->SetRotate(kRotate);
    }
}

void CAppActorBase::PlaySequence(int32_t iSequence)
{
    m_iSequence = iSequence;
}
