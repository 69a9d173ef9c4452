// UISpinButton: a pair of arrow buttons that step a value up or down by its step, wrapping round at the ends, bound
// to an eINT, eUINT or eFLOAT data item (another control bound to the same item shows the value). Each click steps
// once, on the release, wherever the pointer then is, and fires the pressed arrow's command links. The spin button
// owns its two buttons. Main thread only.
#pragma once

#include <cstdint>

#include "UIDataLink.h"
#include "UIObjectBase.h"

class UIButton;
class UIStateImage;

class UISpinButton : public UIObjectBase
{
    NiDeclareTypeRecord(UISpinButton, UIObjectBase)

public:
    enum
    {
        PRESSED_NONE = 0,
        PRESSED_INCREASE = 1,
        PRESSED_DECREASE = 2
    };

    UISpinButton();
    ~UISpinButton() override;

    // The increase button, then the decrease button, when shown.
    void Draw(NiRenderer* pkRenderer) override;
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    bool CopyTo(UIObjectBase* pkTarget) override;
    // The arrow under the point is pressed; the spin button takes the capture. Handled.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Releases the capture, steps the value, writes it to the link and fires the pressed arrow's links. Handled.
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The arrow under the pointer becomes the mouse-over object unless an arrow already is. Handled.
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // A new link of the spin button's class on the named item, then SetDataType; false without the item.
    bool SetScrollDataLink(const char* pcDataName, std::int32_t iDataType) override;

    void SetRange(double dMinimum, double dMaximum, double dStep);
    void SetValue(double dValue) { m_dValue = dValue; }
    double GetValue() const { return m_dValue; }
    double GetMinimum() const { return m_dMinimum; }
    double GetMaximum() const { return m_dMaximum; }
    double GetStep() const { return m_dStep; }
    std::int32_t GetPressed() const { return m_iPressed; }
    // The picture of an arrow, with the spin button as the picture's and the button's parent.
    void SetIncreaseImage(const NiRefPtr<UIStateImage>& spImage);
    void SetDecreaseImage(const NiRefPtr<UIStateImage>& spImage);
    // Replaces the arrow's command links by this one.
    void SetIncreaseLink(std::int32_t iCommandID, const char* pcParam);
    void SetDecreaseLink(std::int32_t iCommandID, const char* pcParam);
    UIButton* GetIncreaseButton() const;
    UIButton* GetDecreaseButton() const;
    // Takes the item's range and value; false without a data link.
    bool SetDataType(std::int32_t iDataType);
    std::int32_t GetDataType() const { return m_iDataType; }

private:
    void AttachImage(UIButton* pkButton, UIStateImage* pkImage);

    double m_dMinimum = 0.0;
    double m_dMaximum = 0.0;
    double m_dStep = 1.0;
    double m_dValue = 0.0;
    std::int32_t m_iPressed = PRESSED_NONE;
    NiRefPtr<UIObjectBase> m_spIncrease;
    NiRefPtr<UIObjectBase> m_spDecrease;
    std::int32_t m_iDataType = 0;
};

class UISpinButtonDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    void SetValue(double dValue);
};
