// NiFogProperty: depth fog (type id FOG); NiRangeFogProperty extends it with a near and far range.
//
// Flags word (default 0): bit 0 fog on, bits 1-2 the fog function (FogFunction); then the f32 depth (default
// 1.0) and the fog colour (default black). Files up to 10.0.1.1 take the flags from the legacy property flags
// word, in a different bit layout up to 5.0.0.21. One default instance lives from the main library's start-up
// to its shut-down. Main thread.
#pragma once

#include "NiColor.h"
#include "NiProperty.h"

class NiFogProperty : public NiProperty
{
    NiDeclareTypeRecord(NiFogProperty, NiProperty)

public:
    enum FogFunction : std::uint16_t
    {
        FOG_Z_LINEAR,
        FOG_RANGE_SQ,
        FOG_VERTEX_ALPHA,
        FOG_MAX_MODES
    };

    static constexpr std::uint16_t FOG_MASK = 0x0001;
    static constexpr std::uint16_t FOG_FUNC_MASK = 0x0006;
    static constexpr unsigned int FOG_FUNC_POS = 1;

    NiFogProperty();
    ~NiFogProperty() override;

    bool GetFog() const { return (m_usFlags & FOG_MASK) != 0; }
    void SetFog(bool bOn)
    {
        SetBit(m_usFlags, bOn, FOG_MASK);
        MarkChanged();
    }
    FogFunction GetFogFunction() const { return FogFunction(GetField(m_usFlags, FOG_FUNC_MASK, FOG_FUNC_POS)); }
    void SetFogFunction(FogFunction eFunction)
    {
        SetField(m_usFlags, eFunction, FOG_FUNC_MASK, FOG_FUNC_POS);
        MarkChanged();
    }
    float GetDepth() const { return m_fDepth; }
    void SetDepth(float fDepth)
    {
        m_fDepth = fDepth;
        MarkChanged();
    }
    const NiColor& GetFogColor() const { return m_kColor; }
    void SetFogColor(const NiColor& kColor)
    {
        m_kColor = kColor;
        MarkChanged();
    }
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags)
    {
        m_usFlags = usFlags;
        MarkChanged();
    }

    int GetPropertyType() const override { return FOG; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiFogProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // The fog part of a clone of this class or a derived one.
    void CopyMembers(NiFogProperty* pkClone, NiCloningProcess& kCloning);

private:
    std::uint16_t m_usFlags;
    float m_fDepth;
    NiColor m_kColor;

    static NiRefPtr<NiFogProperty> ms_spDefault;
};
