// NiMaterialProperty: the material colours of lit geometry (type id MATERIAL).
//
// Ambient and diffuse (default grey 0.5), specular and emissive (default black) colours, the shine (specular
// exponent, default 4) and the alpha (opacity, default 1). Each instance takes a process-wide unique index at
// construction (the counter starts at 1, so the first material gets 2); the changed marker starts at 1 and the
// renderer data pointer, owned by the renderer, starts null. Index, marker and renderer data are neither
// streamed, cloned nor compared. One default instance lives from the main library's start-up to its shut-down.
// Construction may run on any thread (the index is taken atomically); the rest is main-thread use.
#pragma once

#include "NiColor.h"
#include "NiProperty.h"

#include <atomic>

class NiMaterialProperty : public NiProperty
{
    NiDeclareTypeRecord(NiMaterialProperty, NiProperty)

public:
    NiMaterialProperty();
    ~NiMaterialProperty() override;

    std::uint32_t GetIndex() const { return m_uiIndex; }
    const NiColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const NiColor& kColor)
    {
        m_kAmb = kColor;
        MarkChanged();
    }
    const NiColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const NiColor& kColor)
    {
        m_kDiff = kColor;
        MarkChanged();
    }
    const NiColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const NiColor& kColor)
    {
        m_kSpec = kColor;
        MarkChanged();
    }
    const NiColor& GetEmittance() const { return m_kEmit; }
    void SetEmittance(const NiColor& kColor)
    {
        m_kEmit = kColor;
        MarkChanged();
    }
    float GetShineness() const { return m_fShine; }
    void SetShineness(float fShine)
    {
        m_fShine = fShine;
        MarkChanged();
    }
    float GetAlpha() const { return m_fAlpha; }
    void SetAlpha(float fAlpha)
    {
        m_fAlpha = fAlpha;
        MarkChanged();
    }
    std::uint32_t GetChanged() const { return m_uiChanged; }
    void SetChanged(std::uint32_t uiChanged) { m_uiChanged = uiChanged; }
    // The renderer's own data for this material (the renderer owns and frees it).
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* pvData) { m_pvRendererData = pvData; }

    int GetPropertyType() const override { return MATERIAL; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiMaterialProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

private:
    std::uint32_t m_uiIndex;
    NiColor m_kAmb;
    NiColor m_kDiff;
    NiColor m_kSpec;
    NiColor m_kEmit;
    float m_fShine;
    float m_fAlpha;
    std::uint32_t m_uiChanged;
    void* m_pvRendererData;

    static std::atomic<std::uint32_t> ms_uiIndexCounter;
    static NiRefPtr<NiMaterialProperty> ms_spDefault;
};
