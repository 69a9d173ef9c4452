// NiSpotLight: a point light limited to a cone around its world direction (effect kind 4), with outer and inner
// spot angles and a spot exponent. The world direction is the image of the x axis under the world rotation,
// derived at each world transform update (not streamed). Main thread.
#pragma once

#include "NiPointLight.h"
#include "NiVector3.h"

class NiSpotLight : public NiPointLight
{
    NiDeclareTypeRecord(NiSpotLight, NiPointLight)

public:
    NiSpotLight();
    ~NiSpotLight() override;

    const NiVector3& GetWorldDirection() const { return m_kWorldDir; }
    float GetSpotAngle() const { return m_fOuterSpotAngle; }
    void SetSpotAngle(float fAngle) { m_fOuterSpotAngle = fAngle; }
    float GetInnerSpotAngle() const { return m_fInnerSpotAngle; }
    void SetInnerSpotAngle(float fAngle) { m_fInnerSpotAngle = fAngle; }
    float GetSpotExponent() const { return m_fSpotExponent; }
    void SetSpotExponent(float fExponent) { m_fSpotExponent = fExponent; }

    void UpdateWorldTransform() override;
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiVector3 m_kWorldDir;
    float m_fOuterSpotAngle;
    float m_fInnerSpotAngle;
    float m_fSpotExponent;
};
