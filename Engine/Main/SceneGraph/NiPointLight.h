// NiPointLight: a light at a point, with constant, linear and quadratic attenuation (effect kind 2). Main thread.
#pragma once

#include "NiLight.h"

class NiPointLight : public NiLight
{
    NiDeclareTypeRecord(NiPointLight, NiLight)

public:
    NiPointLight();
    ~NiPointLight() override;

    float GetConstantAttenuation() const { return m_fAtten0; }
    void SetConstantAttenuation(float fValue) { m_fAtten0 = fValue; }
    float GetLinearAttenuation() const { return m_fAtten1; }
    void SetLinearAttenuation(float fValue) { m_fAtten1 = fValue; }
    float GetQuadraticAttenuation() const { return m_fAtten2; }
    void SetQuadraticAttenuation(float fValue) { m_fAtten2 = fValue; }

    void UpdateWorldTransform() override;
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    explicit NiPointLight(std::uint8_t ucEffectType);
    // The NiPointLight part of a clone: the light part and the attenuations.
    void CopyMembers(NiPointLight* pkClone, NiCloningProcess& kCloning);

private:
    float m_fAtten0;
    float m_fAtten1;
    float m_fAtten2;
};
