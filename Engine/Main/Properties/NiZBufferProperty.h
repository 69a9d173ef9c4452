// NiZBufferProperty: depth testing and depth writing (type id ZBUFFER).
//
// Flags word (default 0x000F): bit 0 depth test on, bit 1 depth write on, bits 2-5 the depth test function
// (TestFunction, default TEST_LESSEQUAL). Files up to 10.0.1.1 take bits 0-1 from the legacy property flags
// word; files after 4.1.0.4 and before 20.1.0.2 store the test function as a separate u32. One default
// instance lives from the main library's start-up to its shut-down. Main thread.
#pragma once

#include "NiProperty.h"

class NiZBufferProperty : public NiProperty
{
    NiDeclareTypeRecord(NiZBufferProperty, NiProperty)

public:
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

    static constexpr std::uint16_t ZBUFFER_TEST_MASK = 0x0001;
    static constexpr std::uint16_t ZBUFFER_WRITE_MASK = 0x0002;
    static constexpr std::uint16_t TEST_FUNCTION_MASK = 0x003C;
    static constexpr unsigned int TEST_FUNCTION_POS = 2;
    static constexpr std::uint16_t DEFAULT_FLAGS = 0x000F;

    NiZBufferProperty();
    ~NiZBufferProperty() override;

    bool GetZBufferTest() const { return (m_usFlags & ZBUFFER_TEST_MASK) != 0; }
    void SetZBufferTest(bool bOn)
    {
        SetBit(m_usFlags, bOn, ZBUFFER_TEST_MASK);
        MarkChanged();
    }
    bool GetZBufferWrite() const { return (m_usFlags & ZBUFFER_WRITE_MASK) != 0; }
    void SetZBufferWrite(bool bOn)
    {
        SetBit(m_usFlags, bOn, ZBUFFER_WRITE_MASK);
        MarkChanged();
    }
    TestFunction GetTestFunction() const
    {
        return TestFunction(GetField(m_usFlags, TEST_FUNCTION_MASK, TEST_FUNCTION_POS));
    }
    void SetTestFunction(TestFunction eFunction)
    {
        SetField(m_usFlags, eFunction, TEST_FUNCTION_MASK, TEST_FUNCTION_POS);
        MarkChanged();
    }
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags)
    {
        m_usFlags = usFlags;
        MarkChanged();
    }

    int GetPropertyType() const override { return ZBUFFER; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiZBufferProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

private:
    std::uint16_t m_usFlags;

    static NiRefPtr<NiZBufferProperty> ms_spDefault;
};
