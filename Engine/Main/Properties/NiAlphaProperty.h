// NiAlphaProperty: alpha blending and alpha testing (type id ALPHA).
//
// Flags word (default 0x00EC): bit 0 blending on; bits 1-4 source and 5-8 destination blend function
// (AlphaFunction); bit 9 alpha test on; bits 10-12 test function (TestFunction); bit 13 keeps the object out
// of the alpha sorter; bits 14-15 reserved. The u8 test reference is what the alpha test compares against.
// Files up to 10.0.1.1 take the flags from the legacy property flags word. One default instance lives from
// the main library's start-up to its shut-down. Main thread.
#pragma once

#include "NiProperty.h"

class NiAlphaProperty : public NiProperty
{
    NiDeclareTypeRecord(NiAlphaProperty, NiProperty)

public:
    enum AlphaFunction : std::uint16_t
    {
        ALPHA_ONE,
        ALPHA_ZERO,
        ALPHA_SRCCOLOR,
        ALPHA_INVSRCCOLOR,
        ALPHA_DESTCOLOR,
        ALPHA_INVDESTCOLOR,
        ALPHA_SRCALPHA,
        ALPHA_INVSRCALPHA,
        ALPHA_DESTALPHA,
        ALPHA_INVDESTALPHA,
        ALPHA_SRCALPHASAT,
        ALPHA_MAX_MODES
    };

    enum TestFunction : std::uint16_t
    {
        TEST_ALWAYS,
        TEST_LESS,
        TEST_EQUAL,
        TEST_LESSEQUAL,
        TEST_GREATER,
        TEST_NOTEQUAL,
        TEST_GREATEREQUAL,
        TEST_NEVER,
        TEST_MAX_MODES
    };

    static constexpr std::uint16_t ALPHA_BLEND_MASK = 0x0001;
    static constexpr std::uint16_t SRC_BLEND_MASK = 0x001E;
    static constexpr unsigned int SRC_BLEND_POS = 1;
    static constexpr std::uint16_t DEST_BLEND_MASK = 0x01E0;
    static constexpr unsigned int DEST_BLEND_POS = 5;
    static constexpr std::uint16_t TEST_ENABLE_MASK = 0x0200;
    static constexpr std::uint16_t TEST_FUNC_MASK = 0x1C00;
    static constexpr unsigned int TEST_FUNC_POS = 10;
    static constexpr std::uint16_t NO_SORTER_MASK = 0x2000;
    static constexpr std::uint16_t DEFAULT_FLAGS = 0x00EC;

    NiAlphaProperty();
    ~NiAlphaProperty() override;

    bool GetAlphaBlending() const { return (m_usFlags & ALPHA_BLEND_MASK) != 0; }
    void SetAlphaBlending(bool bOn)
    {
        SetBit(m_usFlags, bOn, ALPHA_BLEND_MASK);
        MarkChanged();
    }
    AlphaFunction GetSrcBlendMode() const { return AlphaFunction(GetField(m_usFlags, SRC_BLEND_MASK, SRC_BLEND_POS)); }
    void SetSrcBlendMode(AlphaFunction eMode)
    {
        SetField(m_usFlags, eMode, SRC_BLEND_MASK, SRC_BLEND_POS);
        MarkChanged();
    }
    AlphaFunction GetDestBlendMode() const
    {
        return AlphaFunction(GetField(m_usFlags, DEST_BLEND_MASK, DEST_BLEND_POS));
    }
    void SetDestBlendMode(AlphaFunction eMode)
    {
        SetField(m_usFlags, eMode, DEST_BLEND_MASK, DEST_BLEND_POS);
        MarkChanged();
    }
    bool GetAlphaTesting() const { return (m_usFlags & TEST_ENABLE_MASK) != 0; }
    void SetAlphaTesting(bool bOn)
    {
        SetBit(m_usFlags, bOn, TEST_ENABLE_MASK);
        MarkChanged();
    }
    TestFunction GetTestMode() const { return TestFunction(GetField(m_usFlags, TEST_FUNC_MASK, TEST_FUNC_POS)); }
    void SetTestMode(TestFunction eMode)
    {
        SetField(m_usFlags, eMode, TEST_FUNC_MASK, TEST_FUNC_POS);
        MarkChanged();
    }
    bool GetNoSorter() const { return (m_usFlags & NO_SORTER_MASK) != 0; }
    void SetNoSorter(bool bOn)
    {
        SetBit(m_usFlags, bOn, NO_SORTER_MASK);
        MarkChanged();
    }
    std::uint8_t GetTestRef() const { return m_ucTestRef; }
    void SetTestRef(std::uint8_t ucRef)
    {
        m_ucTestRef = ucRef;
        MarkChanged();
    }
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags)
    {
        m_usFlags = usFlags;
        MarkChanged();
    }

    int GetPropertyType() const override { return ALPHA; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiAlphaProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

private:
    std::uint16_t m_usFlags;
    std::uint8_t m_ucTestRef;

    static NiRefPtr<NiAlphaProperty> ms_spDefault;
};
