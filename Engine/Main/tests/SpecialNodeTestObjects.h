// Helpers shared by the switch, LOD, billboard, sort-adjust and BSP node tests:
//   SpecialNodeTestCuller  a culler with a fixed camera that culls nothing away
//   and records every object handed to it
#pragma once

#include "NiAVObject.h"
#include "NiCamera.h"
#include "NiFrustumCuller.h"

#include <vector>

class SpecialNodeTestCuller : public NiFrustumCuller
{
public:
    explicit SpecialNodeTestCuller(NiCamera* pkCamera, NiVisibleArray* pkVisible = nullptr) : NiFrustumCuller(pkVisible)
    {
        m_pkCamera = pkCamera;
    }

    void ProcessObject(NiAVObject* pkObject) override
    {
        m_kVisited.push_back(pkObject);
        pkObject->CullContents(*this);
    }

    std::vector<NiAVObject*> m_kVisited;
};

// A camera at the position looking along the direction (+X by default: world
// direction is rotation column 0).
inline NiRefPtr<NiCamera> MakeSpecialNodeTestCamera(const NiVector3& kPosition)
{
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(kPosition);
    spCamera->Update(0.0f);
    return spCamera;
}
