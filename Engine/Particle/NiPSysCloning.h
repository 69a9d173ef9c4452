// Clone look-ups shared by the particle classes' second clone pass. Main thread.
#pragma once

#include "NiCloningProcess.h"
#include "NiObject.h"

// The clone of pkSource made in the same cloning operation (null when it was not cloned or is its own clone).
template <class T> T* NiPSysCloneOf(NiCloningProcess& kCloning, T* pkSource)
{
    NiObject* pkClone = nullptr;
    if (kCloning.GetCloneMap().GetAt(pkSource, pkClone) && pkClone && pkClone != pkSource)
        return static_cast<T*>(pkClone);
    return nullptr;
}
