// NiStencilProperty: the stencil test and its actions (type id STENCIL).
//
// Flags word (default 0x4180): bit 0 stencil test on; bits 1-3 action when the test fails, 4-6 when it passes
// and the depth test fails, 7-9 when both pass (Action); bits 10-11 which faces are drawn (DrawMode); bits 12-15
// the test function (TestFunction, its own order: TEST_NEVER is 0). The u32 reference and mask default to 0 and
// 0xFFFFFFFF. Files up to 20.1.0.1 store every field as its own value. One default instance lives from the
// main library's start-up to its shut-down. Main thread.
#pragma once

#include "NiProperty.h"

class NiStencilProperty : public NiProperty
{
    NiDeclareTypeRecord(NiStencilProperty, NiProperty)

public:
    enum TestFunction : std::uint16_t
    {
        TEST_NEVER,
        TEST_LESS,
        TEST_EQUAL,
        TEST_LESSEQUAL,
        TEST_GREATER,
        TEST_NOTEQUAL,
        TEST_GREATEREQUAL,
        TEST_ALWAYS,
        TEST_MAX
    };

    enum Action : std::uint16_t
    {
        ACTION_KEEP,
        ACTION_ZERO,
        ACTION_REPLACE,
        ACTION_INCREMENT,
        ACTION_DECREMENT,
        ACTION_INVERT,
        ACTION_MAX
    };

    enum DrawMode : std::uint16_t
    {
        DRAW_CCW_OR_BOTH,
        DRAW_CCW,
        DRAW_CW,
        DRAW_BOTH,
        DRAW_MAX
    };

    static constexpr std::uint16_t ENABLE_MASK = 0x0001;
    static constexpr std::uint16_t FAIL_MASK = 0x000E;
    static constexpr unsigned int FAIL_POS = 1;
    static constexpr std::uint16_t ZFAIL_MASK = 0x0070;
    static constexpr unsigned int ZFAIL_POS = 4;
    static constexpr std::uint16_t PASS_MASK = 0x0380;
    static constexpr unsigned int PASS_POS = 7;
    static constexpr std::uint16_t DRAWMODE_MASK = 0x0C00;
    static constexpr unsigned int DRAWMODE_POS = 10;
    static constexpr std::uint16_t TESTFUNC_MASK = 0xF000;
    static constexpr unsigned int TESTFUNC_POS = 12;
    static constexpr std::uint16_t DEFAULT_FLAGS = 0x4180;

    NiStencilProperty();
    ~NiStencilProperty() override;

    bool GetStencilOn() const { return (m_usFlags & ENABLE_MASK) != 0; }
    void SetStencilOn(bool bOn)
    {
        SetBit(m_usFlags, bOn, ENABLE_MASK);
        MarkChanged();
    }
    TestFunction GetStencilFunction() const { return TestFunction(GetField(m_usFlags, TESTFUNC_MASK, TESTFUNC_POS)); }
    void SetStencilFunction(TestFunction eFunction)
    {
        SetField(m_usFlags, eFunction, TESTFUNC_MASK, TESTFUNC_POS);
        MarkChanged();
    }
    Action GetStencilFailAction() const { return Action(GetField(m_usFlags, FAIL_MASK, FAIL_POS)); }
    void SetStencilFailAction(Action eAction)
    {
        SetField(m_usFlags, eAction, FAIL_MASK, FAIL_POS);
        MarkChanged();
    }
    Action GetStencilPassZFailAction() const { return Action(GetField(m_usFlags, ZFAIL_MASK, ZFAIL_POS)); }
    void SetStencilPassZFailAction(Action eAction)
    {
        SetField(m_usFlags, eAction, ZFAIL_MASK, ZFAIL_POS);
        MarkChanged();
    }
    Action GetStencilPassAction() const { return Action(GetField(m_usFlags, PASS_MASK, PASS_POS)); }
    void SetStencilPassAction(Action eAction)
    {
        SetField(m_usFlags, eAction, PASS_MASK, PASS_POS);
        MarkChanged();
    }
    DrawMode GetDrawMode() const { return DrawMode(GetField(m_usFlags, DRAWMODE_MASK, DRAWMODE_POS)); }
    void SetDrawMode(DrawMode eMode)
    {
        SetField(m_usFlags, eMode, DRAWMODE_MASK, DRAWMODE_POS);
        MarkChanged();
    }
    std::uint32_t GetStencilReference() const { return m_uiRef; }
    void SetStencilReference(std::uint32_t uiRef)
    {
        m_uiRef = uiRef;
        MarkChanged();
    }
    std::uint32_t GetStencilMask() const { return m_uiMask; }
    void SetStencilMask(std::uint32_t uiMask)
    {
        m_uiMask = uiMask;
        MarkChanged();
    }
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags)
    {
        m_usFlags = usFlags;
        MarkChanged();
    }

    int GetPropertyType() const override { return STENCIL; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiStencilProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

private:
    std::uint16_t m_usFlags;
    std::uint32_t m_uiRef;
    std::uint32_t m_uiMask;

    static NiRefPtr<NiStencilProperty> ms_spDefault;
};
