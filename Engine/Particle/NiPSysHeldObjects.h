// Stream registration and held-link visits over a list of referenced objects (null entries skipped), shared by the
// particle classes that hold lists of objects (the system's modifiers, the mesh emitter's and the mesh update
// modifier's meshes).
#pragma once

#include "NiObject.h"
#include "NiRefPtr.h"

#include <vector>

template <class T> void NiPSysRegisterEach(NiObjectStream& kStream, const std::vector<NiRefPtr<T>>& kObjects)
{
    for (T* pkObject : kObjects)
    {
        if (pkObject)
            pkObject->RegisterWithStream(kStream);
    }
}

template <class T> void NiPSysVisitEach(NiHeldLinkVisitor& kVisitor, const std::vector<NiRefPtr<T>>& kObjects)
{
    for (T* pkObject : kObjects)
    {
        if (pkObject)
            kVisitor.Visit(pkObject);
    }
}
