// UIScrollBar: the vertical or horizontal bar beside lists, trees, icon arrays and text boxes: a decrease arrow at
// the top (left) end, an increase arrow at the bottom (right) end, a thumb on the track between them and an
// optional background. It keeps a value between 0 and the span (maximum - minimum), shows it as the thumb's place,
// and reports changes through its data link, the thumb's command links ("<parameter>,<value>") and directly to
// the control it scrolls (ScrollUp, ScrollDown, SetScrollPos).
//
// Ownership: the bar holds its arrows, thumb and background, and a private integer item through which the thumb
// reports drags. The scrolled control is a handle, not owned: it reads null once that control is gone. A press
// takes the mouse capture; every press steps at most once (no repeat while held). Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "UIDataLink.h"
#include "UIObjectBase.h"

class CAppDataItem;
class UIButton;
class UIStateImage;
class UIThumb;

// Observes one eINT, eUINT or eFLOAT item for a scroll bar: the item's value moves the bar; the bar's value is
// written back into the item.
class UIScrollBarDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    void SetDataType(std::int32_t iType) { m_iDataType = iType; }
    std::int32_t GetDataType() const { return m_iDataType; }
    // The item's value as a double by the data type; false without a usable item.
    bool ReadValue(double& dValue) const;
    // Stores the value (integers truncated toward zero), marks it set and notifies (event 0).
    void SetValue(double dValue);

private:
    CAppDataItem* UsableItem() const;
    std::int32_t m_iDataType = eINT;
};

class UIScrollBar : public UIObjectBase
{
    NiDeclareTypeRecord(UIScrollBar, UIObjectBase)

public:
    enum
    {
        PART_NONE = 0,
        PART_INCREASE = 1,
        PART_DECREASE = 2,
        PART_THUMB = 3
    };

    UIScrollBar();
    ~UIScrollBar() override;

    // When shown: the background, the thumb, the increase and the decrease arrow.
    void Draw(NiRenderer* pkRenderer) override;
    // The base placement, the arrows, the track from the arrows' places, the background, the thumb.
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Range, value, clones of the arrows and the thumb with their pictures, data type and orientation (not the
    // background nor the scrolled control).
    bool CopyTo(UIObjectBase* pkTarget) override;
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // A positive delta (away from the user) lowers the value by one step, anything else raises it.
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Binds a new data link to the named eINT, eUINT or eFLOAT item; false when there is no such item.
    bool SetScrollDataLink(const char* pcDataName, std::int32_t iDataType) override;

    void SetRange(double dMinimum, double dMaximum, double dStep);
    // Clamped to [0, span]; an unchanged value does nothing unless forced.
    void SetValue(double dValue, bool bForce);
    double GetValue() const { return m_dValue; }
    void StepForward();
    void StepBack();
    double GetMax() const { return m_dMaximum; }
    double GetMin() const { return m_dMinimum; }
    double GetStep() const { return m_dStep; }
    double GetSpan() const;
    void SetHorizontal(bool bHorizontal);
    bool IsHorizontal() const { return m_bHorizontal; }
    void SetTarget(UIObjectBase* pkTarget) { m_kTarget = pkTarget; }
    UIObjectBase* GetTarget() const { return m_kTarget.Get(); }

    void SetBackImage(UIObjectBase* pkImage);
    void SetIncreaseImage(const NiRefPtr<UIStateImage>& spImage);
    void SetDecreaseImage(const NiRefPtr<UIStateImage>& spImage);
    void SetThumbImage(const NiRefPtr<UIStateImage>& spImage);
    void SetIncreaseLink(std::int32_t iCommandID, const char* pcParam);
    void SetDecreaseLink(std::int32_t iCommandID, const char* pcParam);
    void SetThumbLink(std::int32_t iCommandID, const char* pcParam);

    UIButton* GetIncreaseButton() const;
    UIButton* GetDecreaseButton() const;
    UIThumb* GetThumb() const;
    UIObjectBase* GetBackImage() const { return m_spBackground; }
    UIStateImage* GetIncreaseImage() const;
    UIStateImage* GetDecreaseImage() const;
    UIStateImage* GetThumbImage() const;
    UICommandLink* GetIncreaseLink() const;
    UICommandLink* GetDecreaseLink() const;
    UICommandLink* GetThumbLink() const;

    // Takes the bound item's range, then places the thumb; nothing without an item.
    void UpdateFromDataLink();
    // False without a data link.
    bool SetDataType(std::int32_t iType);
    std::int32_t GetDataType() const { return m_iDataType; }

    // Places the thumb for the value; a thumb within one value step of its place stays unless forced.
    void UpdateThumb(bool bForce);
    // The value the thumb's place stands for.
    double ValueFromThumb() const;
    // The thumb was dragged: the value, the thumb's links and the scrolled control follow.
    void OnThumbMoved();

    const UIRect& GetTrack() const { return m_kTrack; }
    std::int32_t GetPressedPart() const { return m_iPressedPart; }

private:
    // The thumb's link to the private item, owned by the thumb, answering to this bar.
    void LinkThumb();
    void FireThumbAndTarget();

    double m_dMaximum = 1.0;
    double m_dMinimum = 1.0;
    double m_dStep = 1.0;
    double m_dValue = 0.0;
    bool m_bHorizontal = false;
    std::int32_t m_iPressedPart = PART_NONE;
    std::int32_t m_iDataType = eINT;
    UIRect m_kTrack;
    NiRefPtr<UIButton> m_spIncrease;
    NiRefPtr<UIButton> m_spDecrease;
    NiRefPtr<UIThumb> m_spThumb;
    NiRefPtr<UIObjectBase> m_spBackground;
    std::unique_ptr<CAppDataItem> m_pkValueItem;
    UIObjectHandle m_kTarget;
};
