#include "CAppGroundObject.h"

#include "CAppBoundObject.h"

int32_t CAppGroundObject::SetupAt(const NiVector3& kPosition)
{
    const int32_t iPlaced = CAppObjectBase::SetupAt(kPosition);
    if (!GetBoundObject())
    {
        auto* pkCube = new CAppGroundBoundObject(this);
        pkCube->Build();
        SetBoundObject(pkCube);
    }
    return iPlaced;
}
