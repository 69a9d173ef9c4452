// NiMaterialColorController: animates one colour of a material property (field 0 ambient, 1 diffuse, 2 specular,
// 3 emissive; 4 to 7 write nothing), each component clamped to [0, 1]. Main thread.
#pragma once

#include "NiValueInterpControllers.h"

// Adds a colour selector to an inherited controller that interpolates three-component points, so
// the selector decides where the interpolated value goes. The clone, stream and compare overrides
// are there because the class has state of its own.
class NiMaterialColorController : public NiPoint3InterpController
{
    NiDeclareTypeRecord(NiMaterialColorController, NiPoint3InterpController)

public:
    enum Field : std::uint16_t
    {
        AMBIENT = 0,
        DIFFUSE = 1,
        SPECULAR = 2,
        SELF_ILLUM = 3
    };

    NiMaterialColorController() = default;

    std::uint16_t GetMaterialField() const { return m_usMaterialField; }
    // Stores the number without a range check, so values that have no Field name are kept as
    // given.
    void SetMaterialField(std::uint16_t usField) { m_usMaterialField = usField; }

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
    // Held as a plain 16-bit number, not as a Field; a new controller starts at 0, which is
    // AMBIENT.
    std::uint16_t m_usMaterialField = 0;
};
