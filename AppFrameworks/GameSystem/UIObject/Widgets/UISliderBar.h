// UISliderBar: a horizontal value control: a knob picture that the player drags or clicks along the bar, snapping
// to the value step, bound to an eINT, eUINT or eFLOAT data item. The value is kept as a double and written back
// to the item (integers truncated toward zero). The slider owns its knob. A slider whose maximum equals its
// minimum (or whose range is not finite) keeps its knob at the left limit and its value at the minimum.
// Main thread only.
#pragma once

#include <cstdint>

#include "UIDataLink.h"
#include "UIObjectBase.h"

class UISliderBar : public UIObjectBase
{
    NiDeclareTypeRecord(UISliderBar, UIObjectBase)

public:
    UISliderBar();
    ~UISliderBar() override;

    // The knob, when shown.
    void Draw(NiRenderer* pkRenderer) override;
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    bool CopyTo(UIObjectBase* pkTarget) override;
    // A press on the knob takes the capture; a press on the knob or the bar snaps the knob there and writes the
    // value. Handled.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // While the slider holds the capture, the knob follows the pointer. Handled.
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;

    // Stores the range and recomputes the pixels per unit (width / (maximum - minimum)).
    void SetRange(double dMinimum, double dMaximum, double dStep);
    void SetValue(double dValue);
    double GetValue() const { return m_dValue; }
    double GetMinimum() const { return m_dMinimum; }
    double GetMaximum() const { return m_dMaximum; }
    double GetStep() const { return m_dStep; }
    double GetPixelsPerUnit() const { return m_dPixelsPerUnit; }
    // The bounds of the knob's left edge, in slider pixels.
    void SetKnobLimits(std::int32_t iRight, std::int32_t iLeft);
    void GetKnobLimits(std::int32_t& iRight, std::int32_t& iLeft) const;
    // Attaches the knob with the slider as its parent; its layout rectangle becomes the knob rectangle.
    void SetKnobImage(UIObjectBase* pkKnob);
    UIObjectBase* GetKnobImage() const { return m_spKnob; }
    const UIRect& GetKnobRect() const { return m_kKnobRect; }
    std::int16_t GetLastSnap() const { return m_sLastSnap; }
    // Gives the type to the link, takes the item's range and value; false without a data link.
    bool SetDataType(std::int32_t iDataType);
    std::int32_t GetDataType() const { return m_iDataType; }

    // The knob at the value's place, within the limits.
    void PlaceKnob();
    // The value from the knob's left edge.
    void ValueFromKnob();
    // The knob snapped to the point (slider coordinates).
    void SnapKnob(std::int16_t sX, std::int16_t sY);

private:
    bool HasUsableRange() const;
    void MoveKnobTo(std::int32_t iLeft);
    // Snap, value, and the value to the data link.
    void Drag(std::int16_t sX, std::int16_t sY);

    double m_dMinimum = 0.0;
    double m_dMaximum = 0.0;
    double m_dStep = 1.0;
    double m_dValue = 0.0;
    double m_dPixelsPerUnit = 1.0;
    std::int32_t m_iLeftLimit = 0;
    std::int32_t m_iRightLimit = 0;
    NiRefPtr<UIObjectBase> m_spKnob;
    UIRect m_kKnobRect;
    std::int16_t m_sLastSnap = 0;
    std::int32_t m_iDataType = 0;
};

// Writes a value control's double into its item: truncated toward zero for eINT and eUINT, a float for eFLOAT;
// other kinds and values that are not finite are ignored. Notifies with event 0.
void UIWriteValueToItem(CAppDataItem* pkItem, double dValue);
// The item's value as a double by its kind (0 for other kinds).
double UIReadValueFromItem(const CAppDataItem* pkItem);
// The item's range by its kind; false for other kinds.
bool UIReadRangeFromItem(const CAppDataItem* pkItem, double& dMinimum, double& dMaximum, double& dStep);
// A value control (slider or spin button) taking its linked item: the control gets the item's range when the item
// has one of its kind, then the link's notify gives it the value. False (nothing changes) without a data link.
template <class TValueControl> bool UITakeLinkedRange(TValueControl& kControl)
{
    UIDataLink* pkLink = kControl.GetDataLink();
    if (pkLink == nullptr)
        return false;
    double dMinimum = 0.0;
    double dMaximum = 0.0;
    double dStep = 0.0;
    if (UIReadRangeFromItem(pkLink->GetSubject(0), dMinimum, dMaximum, dStep))
        kControl.SetRange(dMinimum, dMaximum, dStep);
    pkLink->OnNotify(0, 0, nullptr);
    return true;
}

class UISliderBarDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    void SetValue(double dValue);
};
