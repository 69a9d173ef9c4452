#include "CAppWorldLight.h"

CAppWorldLight::CAppWorldLight()
{
    ms_pkInstance = this;
}

CAppWorldLight::~CAppWorldLight() = default;

CAppWorldLight* CAppWorldLight::GetInstance()
{
    if (!ms_pkInstance)
        new CAppWorldLight;
    return ms_pkInstance;
}

void CAppWorldLight::ApplyToNode(NiAVObject* pkNode)
{
    (void)pkNode;
}

void CAppWorldLight::Update(float fTime, float fDelta)
{
    (void)fTime;
    (void)fDelta;
}

bool CAppWorldLight::GetMainLightDirection(NiVector3& kDirection) const
{
    (void)kDirection;
    return false;
}
