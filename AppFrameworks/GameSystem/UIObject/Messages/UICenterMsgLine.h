// UICenterMsgLine: one centre-screen message line: the static text it drives, its colour from the settings and
// its fade (an interval between steps of 0.1 alpha; 0 = not fading). The text is reached through a handle, so a
// line whose window was destroyed is simply unbound. Also the settings-file path and the font helper shared by
// the centre-message managers. Main thread only.
#pragma once

#include <string>

#include "NiColorA.h"
#include "UIObjectHandle.h"

class UIStaticText;

class UICenterMsgLine
{
public:
    UICenterMsgLine();

    // Binds the line to the text (null unbinds) with the line's colour.
    void SetTarget(UIStaticText* pkText, const NiColorA& kColor);
    UIStaticText* GetTarget() const;
    bool IsBound() const { return GetTarget() != nullptr; }

    // Shown, the stored colour at full alpha, the text set, not fading; false when unbound.
    bool ShowAgain(const char* pcText);
    // Takes the other line's state (shown, fade, alpha), its text and its text's current colour.
    void CopyFrom(const UICenterMsgLine& kOther);
    // Starts fading from full alpha, one step per interval.
    void StartFade(float fInterval);
    // One frame of the fade.
    void Update(float fDelta);
    // Forgets the text and the state.
    void Reset();

    bool IsShown() const { return m_bShown; }
    float GetAlpha() const { return m_fAlpha; }
    float GetFadeInterval() const { return m_fFadeInterval; }
    const NiColorA& GetColor() const { return m_kColor; }

private:
    UIObjectHandle m_kTarget;
    float m_fFadeInterval = 0.0f;
    float m_fFadeTimer = 0.0f;
    float m_fAlpha = 1.0f;
    bool m_bShown = false;
    NiColorA m_kColor;
};

// The centre-message settings file in the settings folder ("CenterSystemMsg.ini"); empty without a path manager.
std::string UICenterMessageSettingsFile();
// The style of a FONT STYLE text: "eBOLD" 1, "eUNDERLINE" 2, "eOUTLINE" 3, anything else 0.
int UICenterMessageStyle(const char* pcText);
// Gives the text the named font; an empty name or one that makes no font falls back to the font manager's default
// face (and its size when iSize is not positive).
void UIApplyCenterFont(UIStaticText* pkText, const char* pcName, int iSize);
