// UIFlowTextBox: a ticker. It moves the one-line text of a static text from the right edge of its panel to far
// beyond the left edge (1400 pixels), a set number of passes of a set time each, and then hides the panel. It is
// no UI object: it drives a static text inside a panel form that the layout made. Tags are resolved when a text
// starts: emoticons become pictures, item tags "[name]", other tags a space.
//
// The text and the panel are held by handle and reference; a destroyed text stops the ticker. Main thread only.
#pragma once

#include <cstdint>

#include "NiRefPtr.h"
#include "UIObjectHandle.h"
#include "UIRect.h"

class NiMBCString2D;
class UIForm;
class UIStaticText;

class UIFlowTextBox
{
public:
    static constexpr float DEFAULT_PASS_TIME = 0.3f;
    // How far beyond the panel's left edge a pass ends.
    static constexpr float RUN_OUT = 1400.0f;

    UIFlowTextBox();
    ~UIFlowTextBox();

    // Takes the text, its text object (made with a blank text when it has none yet) and its parent's screen
    // rectangle as the panel rectangle; false when the text has no text object.
    bool SetFlowText(UIStaticText* pkText);
    void SetForm(UIForm* pkForm);
    // A pass time of 0 or less (or not a number) uses DEFAULT_PASS_TIME.
    void Configure(float fPassTime, std::int32_t iPassCount);
    // Starts a text from the panel's right edge; nothing without a text and a panel.
    void Start(const char* pcText);
    void Update(float fDelta);
    void Stop();
    void RefreshRect();
    bool IsFlowing() const { return m_bFlowing; }

    float GetProgress() const { return m_fProgress; }
    std::int32_t GetPassesDone() const { return m_iPassesDone; }
    std::int32_t GetPassCount() const { return m_iPassCount; }
    float GetPassTime() const { return m_fPassTime; }
    const UIRect& GetPanelRect() const { return m_kPanelRect; }
    UIStaticText* GetFlowText() const;

private:
    // Moves the text to the screen x at the panel's top and clips it to the panel.
    void PlaceText(std::int32_t iX);

    UIObjectHandle m_kFlowText;
    NiRefPtr<NiMBCString2D> m_spString2D;
    NiRefPtr<UIForm> m_spForm;
    std::int32_t m_iPassCount = 1;
    std::int32_t m_iPassesDone = 0;
    float m_fPassTime = DEFAULT_PASS_TIME;
    float m_fProgress = 0.0f;
    bool m_bFlowing = false;
    UIRect m_kPanelRect;
};
