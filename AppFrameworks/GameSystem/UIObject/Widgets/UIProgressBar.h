// UIProgressBar: a value between 0 and a maximum shown as the length of a bar image. The bar is a frame image
// (resized, so its caps stay whole), a static image (showing more or less of its texture from the left) or a
// state image (every state resized). An optional start image sits at the bar's left end and an optional end
// image travels with the bar's right end. The three images have the bar as parent but are not node children:
// the bar draws, updates and places them itself. A maximum of 0 or below shows an empty bar. Main thread only.
#pragma once

#include <cstdint>

#include "UIDataLink.h"
#include "UIObjectBase.h"

class UIProgressBar : public UIObjectBase
{
    NiDeclareTypeRecord(UIProgressBar, UIObjectBase)

public:
    UIProgressBar();
    ~UIProgressBar() override;

    // Nothing when hidden or empty; else the bar, the start image and the end image.
    void Draw(NiRenderer* pkRenderer) override;
    void Update(float fTime, float fDelta) override;
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Into another progress bar only: the base part, the lengths and range, and clones of the three images.
    bool CopyTo(UIObjectBase* pkTarget) override;
    // The base's (anchors included); a frame-image bar then takes its new full length.
    void SetRect(const UIRect& kRect) override;
    // Passed to the images; the bar's own stored alpha stays.
    void SetAlpha(float fAlpha) override;

    // Stored only: the length follows at the next SetValue.
    void SetRange(double dMin, double dMax, double dStep);
    // A value below 0 (or not a number) counts as 0; above the maximum the bar is full.
    void SetValue(double dValue);
    double GetValue() const { return m_dValue; }
    double GetMax() const { return m_dMax; }
    double GetMin() const { return m_dMin; }
    double GetStep() const { return m_dStep; }
    double GetFullLength() const { return m_dFullLength; }
    double GetCurrentLength() const { return m_dCurrentLength; }

    // Each answers false for a null image (nothing changes). The bar image must come first: without it the end
    // and start images are kept but not placed.
    bool SetBarImage(UIObjectBase* pkImage);
    bool SetEndImage(UIObjectBase* pkImage);
    bool SetStartImage(UIObjectBase* pkImage);
    const NiRefPtr<UIObjectBase>& GetBarImage() const { return m_spBarImage; }
    const NiRefPtr<UIObjectBase>& GetEndImage() const { return m_spEndImage; }
    const NiRefPtr<UIObjectBase>& GetStartImage() const { return m_spStartImage; }
    // The bar image when it is a static image, else null.
    class UIStaticImage* GetBarStaticImage() const;

private:
    // The bar image's layout width becomes the full length; the shown part keeps its ratio.
    void ComputeFullLength();
    std::int16_t StartWidth() const;

    double m_dFullLength = 0.0;
    double m_dCurrentLength = 0.0;
    double m_dValue = 0.0;
    double m_dMax = 0.0;
    double m_dMin = 0.0;
    double m_dStep = 0.0;
    NiRefPtr<UIObjectBase> m_spBarImage;
    NiRefPtr<UIObjectBase> m_spEndImage;
    NiRefPtr<UIObjectBase> m_spStartImage;
};

// Shows an integer, unsigned or float item with a range on its progress bar: the range, then the value.
class UIProgressBarDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
};
