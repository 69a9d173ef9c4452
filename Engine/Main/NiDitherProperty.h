// NiDitherProperty: the render-state property that switches dither colours (bit 0 of its flags word, default
// 0; the other bits carry nothing).
//
// Type id DITHER. Files before 10.0.1.2 store the switch in bit 0 of the legacy property flags word. One
// default instance lives from the main library's start-up to its shut-down. Main thread.
#pragma once

#include "NiProperty.h"

class NiDitherProperty : public NiProperty
{
    NiDeclareTypeRecord(NiDitherProperty, NiProperty)

public:
    NiDitherProperty();
    ~NiDitherProperty() override;

    bool GetDithering() const { return (m_usFlags & ENABLE_MASK) != 0; }
    void SetDithering(bool bOn)
    {
        SetBit(m_usFlags, bOn, ENABLE_MASK);
        MarkChanged();
    }
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags)
    {
        m_usFlags = usFlags;
        MarkChanged();
    }

    int GetPropertyType() const override { return DITHER; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiDitherProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

    static constexpr std::uint16_t ENABLE_MASK = 0x0001;

private:
    std::uint16_t m_usFlags;

    static NiRefPtr<NiDitherProperty> ms_spDefault;
};
