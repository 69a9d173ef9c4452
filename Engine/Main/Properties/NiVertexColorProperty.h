// NiVertexColorProperty: how vertex colours feed the lighting (type id VERTEX_COLOR).
//
// Flags word (default 0x0008): bits 0-2 kept from old files without meaning; bit 3 the lighting mode
// (LightingMode, default LIGHTING_E_A_D); bits 4-5 the source mode (SourceVertexMode, default SOURCE_IGNORE).
// Files up to 10.0.1.1 take bits 0-2 from the legacy property flags word; files before 20.1.0.2 store both modes
// as their own u32 values. One default instance lives from the main library's start-up to its shut-down.
// Main thread.
#pragma once

#include "NiProperty.h"

class NiVertexColorProperty : public NiProperty
{
    NiDeclareTypeRecord(NiVertexColorProperty, NiProperty)

public:
    enum SourceVertexMode : std::uint16_t
    {
        SOURCE_IGNORE,
        SOURCE_EMISSIVE,
        SOURCE_AMB_DIFF,
        SOURCE_NUM_MODES
    };

    enum LightingMode : std::uint16_t
    {
        LIGHTING_E,
        LIGHTING_E_A_D,
        LIGHTING_NUM_MODES
    };

    static constexpr std::uint16_t LIGHTINGMODE_MASK = 0x0008;
    static constexpr unsigned int LIGHTINGMODE_POS = 3;
    static constexpr std::uint16_t VERTEXMODE_MASK = 0x0030;
    static constexpr unsigned int VERTEXMODE_POS = 4;
    static constexpr std::uint16_t DEFAULT_FLAGS = 0x0008;

    NiVertexColorProperty();
    ~NiVertexColorProperty() override;

    SourceVertexMode GetSourceMode() const
    {
        return SourceVertexMode(GetField(m_usFlags, VERTEXMODE_MASK, VERTEXMODE_POS));
    }
    void SetSourceMode(SourceVertexMode eMode)
    {
        SetField(m_usFlags, eMode, VERTEXMODE_MASK, VERTEXMODE_POS);
        MarkChanged();
    }
    LightingMode GetLightingMode() const
    {
        return LightingMode(GetField(m_usFlags, LIGHTINGMODE_MASK, LIGHTINGMODE_POS));
    }
    void SetLightingMode(LightingMode eMode)
    {
        SetField(m_usFlags, eMode, LIGHTINGMODE_MASK, LIGHTINGMODE_POS);
        MarkChanged();
    }
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags)
    {
        m_usFlags = usFlags;
        MarkChanged();
    }

    int GetPropertyType() const override { return VERTEX_COLOR; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiVertexColorProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

private:
    std::uint16_t m_usFlags;

    static NiRefPtr<NiVertexColorProperty> ms_spDefault;
};
