// NiRangeFogProperty: fog with a near and a far range after the fog members (type id FOG, as its base).
//
// Not registered with the class factory: a scene file naming it does not load. Its creator sets Far and Near
// (they start at 0). Main thread.
#pragma once

#include "NiFogProperty.h"

class NiRangeFogProperty : public NiFogProperty
{
    NiDeclareTypeRecord(NiRangeFogProperty, NiFogProperty)

public:
    NiRangeFogProperty();
    ~NiRangeFogProperty() override;

    float GetFar() const { return m_fFar; }
    void SetFar(float fFar) { m_fFar = fFar; }
    float GetNear() const { return m_fNear; }
    void SetNear(float fNear) { m_fNear = fNear; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    float m_fFar;
    float m_fNear;
};
