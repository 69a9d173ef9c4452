// NiLight: the base of the light effects (ambient, directional, point and spot lights).
//
// A light has a dimmer and ambient, diffuse and specular colours, and a pointer to data the renderer keeps for
// it (owned and freed by the renderer, which is told through its effect purge when the light dies). Main thread.
#pragma once

#include "NiColor.h"
#include "NiDynamicEffect.h"

class NiLight : public NiDynamicEffect
{
    NiDeclareTypeRecord(NiLight, NiDynamicEffect)

public:
    ~NiLight() override;

    // Every change of the dimmer or a colour raises the effect's revision, so that a renderer resends the light.
    float GetDimmer() const { return m_fDimmer; }
    void SetDimmer(float fDimmer)
    {
        m_fDimmer = fDimmer;
        IncRevisionID();
    }
    const NiColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const NiColor& kColor)
    {
        m_kAmb = kColor;
        IncRevisionID();
    }
    const NiColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const NiColor& kColor)
    {
        m_kDiff = kColor;
        IncRevisionID();
    }
    const NiColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const NiColor& kColor)
    {
        m_kSpec = kColor;
        IncRevisionID();
    }
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* pvData) { m_pvRendererData = pvData; }

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    explicit NiLight(std::uint8_t ucEffectType);
    // The NiLight part of a clone: the effect part, dimmer and colours (not the renderer data).
    void CopyMembers(NiLight* pkClone, NiCloningProcess& kCloning);

    // Three floats as a colour; a short read leaves black and marks the load as failed.
    static void ReadColor(NiObjectStream& kStream, NiColor& kColor);
    static void WriteColor(NiObjectStream& kStream, const NiColor& kColor);

private:
    float m_fDimmer;
    NiColor m_kAmb;
    NiColor m_kDiff;
    NiColor m_kSpec;
    void* m_pvRendererData;
};
