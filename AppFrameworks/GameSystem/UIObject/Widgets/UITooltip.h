// UITooltip: the small framed text shown beside the control under the pointer, or at the pointer, once the
// pointer has rested for the hover time: a frame sized to the text and the text. Phases: waiting (hidden) ->
// appearing (shown) -> shown -> disappearing -> waiting; the fade time is a delay only. Placement keeps the
// tooltip on the UI screen; at the pointer it goes below and right of the cursor picture (32 x 32 when there is
// no cursor). Ownership: the tooltip holds its frame, its text and the target by reference. Main thread only.
#pragma once

#include <cstdint>

#include "UIObjectBase.h"

class UIFrameImage;
class UIStaticText;

class UITooltip : public UIObjectBase
{
    NiDeclareTypeRecord(UITooltip, UIObjectBase)

public:
    enum Phase
    {
        PHASE_WAITING = 0,
        PHASE_SHOWN = 1,
        PHASE_APPEARING = 2,
        PHASE_DISAPPEARING = 3
    };

    UITooltip();
    UITooltip(const char* pcImageFile, const UIRect& kSource, std::int16_t sBorder, const char* pcFontName,
              std::int32_t iFontSize);
    ~UITooltip() override;

    // When shown: the frame, then the text.
    void Draw(NiRenderer* pkRenderer) override;
    // The phase step (see above).
    void Update(float fTime, float fDelta) override;
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Clones of the frame and the text, the border, source area, phase and active flag.
    bool CopyTo(UIObjectBase* pkTarget) override;
    // The pointer left the target: the tooltip deactivates. Handled.
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;

    void SetHoverTime(float fTime) { m_fHoverTime = fTime; }
    float GetHoverTime() const { return m_fHoverTime; }
    void SetFadeTime(float fTime) { m_fFadeTime = fTime; }
    float GetFadeTime() const { return m_fFadeTime; }
    void SetFrameImage(const char* pcFile);
    void SetFrameBorder(std::int16_t sBorder) { m_sBorder = sBorder; }
    std::int16_t GetFrameBorder() const { return m_sBorder; }
    void SetFrameSourceRect(const UIRect& kRect) { m_kSource = kRect; }
    const UIRect& GetFrameSourceRect() const { return m_kSource; }
    UIFrameImage* GetFrame() const { return m_spFrame; }
    UIStaticText* GetText() const { return m_spText; }
    void SetFont(const char* pcName, std::int32_t iSize);
    void SetTextColor(float fR, float fG, float fB, float fA);
    void SetTextStyle(std::int32_t iStyle);

    // With an object that has tooltip text: sized, filled and placed beside it, active; otherwise inactive.
    void SetTarget(UIObjectBase* pkTarget);
    UIObjectBase* GetTarget() const { return m_spTarget; }
    // A text of its own at the pointer moved by (dx, dy); an empty text deactivates it (false).
    bool ShowText(const char* pcText, std::int16_t sDX, std::int16_t sDY);
    void SizeToText(const char* pcText);
    void PlaceAt(UIObjectBase* pkTarget);
    void PlaceAtCursor(std::int16_t sDX, std::int16_t sDY);
    void Hide();

    std::int32_t GetPhase() const { return m_iPhase; }
    bool IsActive() const { return m_bActive; }
    const UIRect& GetTextBox() const { return m_kTextBox; }

    // The current cursor picture's size: the cursor set's current cursor, else the window layer's; 32 x 32
    // without either.
    static void GetCursorSize(std::int32_t& iWidth, std::int32_t& iHeight);

private:
    void MeasureText(const char* pcText, std::int32_t& iWidth, std::int32_t& iHeight) const;

    std::int32_t m_iPhase = PHASE_WAITING;
    float m_fElapsed = 0.0f;
    float m_fFadeTime = 0.0f;
    float m_fHoverTime = 0.0f;
    bool m_bActive = false;
    NiRefPtr<UIFrameImage> m_spFrame;
    NiRefPtr<UIStaticText> m_spText;
    std::int16_t m_sBorder = 25;
    UIRect m_kSource;
    UIRect m_kTextBox;
    NiRefPtr<UIObjectBase> m_spTarget;
};
