// NiLightColorController: animates a light's colour: the ambient colour (light field bit 0), or the diffuse and
// specular colours together; the other colours of the light become black. Components are clamped to [0, 1].
// Main thread.
#pragma once

#include "NiValueInterpControllers.h"

class NiLightColorController : public NiPoint3InterpController
{
    NiDeclareTypeRecord(NiLightColorController, NiPoint3InterpController)

public:
    static constexpr std::uint16_t AMBIENT_TARGET = 0x0001;

    NiLightColorController() = default;
    ~NiLightColorController() override;

    std::uint16_t GetLightField() const { return m_usLightField; }
    void SetLightField(std::uint16_t usField) { m_usLightField = usField; }
    // The same field under the name the scene code uses.
    std::uint16_t GetColorTargetFlags() const { return m_usLightField; }
    void SetColorTargetFlags(std::uint16_t usFlags) { m_usLightField = usFlags; }

    void Update(float fTime) override;
    bool TargetFits(NiObjectNET* pkTarget) const override;
    void ReadTargetValue(NiVector3& kValue) const override;
    const char* GetBindingId() const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    std::uint16_t m_usLightField = 0;
};
