// UIButton: the push button: a state image (pictures of the states 0 normal, 1 pushed, 2 mouse-over, 3 disabled)
// with a caption over it. A press takes the mouse capture and pushes the button; the release over the button
// fires its command links. While captured, dragging off shows it normal and coming back pushed. The caption
// moves by the push offset and may take a pushed colour while pushed. With the right-button flag the right mouse
// button works it too. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "NiColorA.h"
#include "UIObjectBase.h"

class UIStateImage;
class UIStaticText;

class UIButton : public UIObjectBase
{
    NiDeclareTypeRecord(UIButton, UIObjectBase)

public:
    enum
    {
        STATE_NORMAL = 0,
        STATE_PUSHED = 1,
        STATE_MOUSEOVER = 2,
        STATE_DISABLED = 3
    };

    UIButton();
    ~UIButton() override;

    // The state picture and the caption; a blinking normal button adds its mouse-over picture at the blink alpha.
    void Draw(NiRenderer* pkRenderer) override;
    void Update(float fTime, float fDelta) override;
    void UpdateRect() override;
    void OnFocusIn() override;
    void OnFocusOut() override;
    // Disabling shows state 3; enabling state 0.
    void SetDisable(bool bDisable) override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The state, clones of the picture and the caption, the colours and the push offset (not the blink nor the
    // right-button flag).
    bool CopyTo(UIObjectBase* pkTarget) override;
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Enter while the button holds the capture fires its links.
    bool OnKeyDown(std::int32_t iVirtualKey) override;

    // False while disabled, without a picture or without a picture for the state (the state is stored then).
    bool SetState(std::int32_t iState);
    std::int32_t GetState() const { return m_iState; }
    // The image shows the current state; its parent is the button, or pkParent in the second form.
    void SetStateImage(UIStateImage* pkImage);
    void SetStateImage(UIStateImage* pkImage, UIObjectBase* pkParent);
    UIStateImage* GetStateImage() const;
    // The state image's layout rectangle; an empty rectangle without one.
    UIRect GetImageRect() const;
    void SetCaption(UIStaticText* pkCaption);
    UIStaticText* GetCaption() const;
    void SetText(const char* pcText);
    const char* GetText() const;
    void SetTextColor(const NiColorA& kColor);
    void SetPushOffset(std::int16_t sOffset) { m_sPushOffset = sOffset; }
    std::int16_t GetPushOffset() const { return m_sPushOffset; }
    void SetPushedColor(float fR, float fG, float fB, float fA);
    bool HasPushedColor() const { return m_pkPushedColor != nullptr; }
    // Opaque black when none was set.
    NiColorA GetPushedColor() const;
    void SetBlink(bool bBlink) { m_bButtonBlink = bBlink; }
    bool IsButtonBlink() const { return m_bButtonBlink; }
    float GetBlinkAlpha() const { return m_fBlinkAlpha; }
    void SetRightButton(bool bRight) { m_bRightButton = bRight; }
    bool IsRightButton() const { return m_bRightButton; }

protected:
    // Fires the command links without a parameter.
    void FireLinks();

private:
    std::int32_t m_iState = STATE_NORMAL;
    NiRefPtr<UIStateImage> m_spStateImage;
    NiRefPtr<UIStaticText> m_spCaption;
    NiColorA m_kSavedCaptionColor;
    std::unique_ptr<NiColorA> m_pkPushedColor;
    std::int16_t m_sPushOffset = 0;
    bool m_bButtonBlink = false;
    bool m_bBlinkDrawn = false;
    float m_fBlinkAlpha = 0.0f;
    bool m_bRightButton = false;
};
