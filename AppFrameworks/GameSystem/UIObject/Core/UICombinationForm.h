// UICombinationForm: a form with a stretchable framed background: a frame image that always covers the form's
// rectangle, moves with it and is drawn under its children. The frame image has no parent; it takes the form's
// layout rectangle. The menu bar is built on it. Main thread only.
#pragma once

#include <cstdint>

#include "NiRefString.h"
#include "UIForm.h"

class NiScreenTexture;
class UIFrameImage;

class UICombinationForm : public UIForm
{
    NiDeclareTypeRecord(UICombinationForm, UIForm)

public:
    static constexpr std::uint16_t DEFAULT_BORDER = 25;

    UICombinationForm();
    ~UICombinationForm() override;

    // The frame, then the form.
    void Draw(NiRenderer* pkRenderer) override;
    // The form's move, then the same move for the frame.
    bool SetPosition(std::int16_t& sDX, std::int16_t& sDY) override;
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The form's copy, the border size, the source area and a clone of the frame (not the file name).
    bool CopyTo(UIObjectBase* pkTarget) override;
    // The frame takes the same rectangle; anchored children are not laid out again.
    void SetRect(const UIRect& kRect) override;
    void SetAlpha(float fAlpha) override;

    // A new frame image of the border size, the form's rectangle, the source area and the file.
    void SetFrameImage(const char* pcFile);
    void SetFrameSourceRect(const UIRect& kRect);
    void SetFrameBorderSize(std::uint16_t usSize);
    std::uint16_t GetFrameBorderSize() const { return m_usBorder; }
    UIRect GetFrameSourceRect() const { return m_kSource; }
    NiRefString GetFrameImageFile() const { return m_kFile; }
    // The frame's top-left picture, or null.
    void GetFrameScreenImage(NiRefPtr<NiScreenTexture>& spOut) const;
    UIFrameImage* GetFrameImage() const;
    void ReleaseFrameImage();
    void BringToTopOfLayer(std::int32_t iLayer);

private:
    NiRefPtr<UIFrameImage> m_spFrame;
    std::uint16_t m_usBorder = DEFAULT_BORDER;
    UIRect m_kSource;
    NiRefString m_kFile;
};
