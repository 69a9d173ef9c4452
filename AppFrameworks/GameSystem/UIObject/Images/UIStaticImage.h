// UIStaticImage: the plain image control: one area of a texture shown at the object's screen rectangle, tinted by
// a colour (the screen texture modulates the texture by the rectangle colour). Images come from a texture, an
// image file (through the UI texture cache), pixel data or a solid block; resizing the picture cuts it, never
// scales it; with clipping on the picture is clipped against the UI screen on both axes. An image is hit and
// takes a press only when it has command links, which fire on the press. Main thread only.
#pragma once

#include <cstdint>

#include "NiColorA.h"
#include "UIObjectBase.h"

class NiPixelData;
class NiScreenTexture;
class NiTexture;

class UIStaticImage : public UIObjectBase
{
    NiDeclareTypeRecord(UIStaticImage, UIObjectBase)

public:
    UIStaticImage();
    ~UIStaticImage() override;

    // Draws the picture, then the highlight; nothing when hidden or without a picture.
    void Draw(NiRenderer* pkRenderer) override;
    // The base placement, then the picture's rectangle clipped against the UI screen (when clipping is on).
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Into another static image only: the base part, a copy of the picture, colour, solid flag and origin.
    bool CopyTo(UIObjectBase* pkTarget) override;
    // Fires the command links, when there are any, on a press inside the image.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Never hit without command links.
    UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY) override;
    void SetRect(const UIRect& kRect) override;
    // Without a picture nothing changes, not even the stored alpha.
    void SetAlpha(float fAlpha) override;

    // Shows the texture area at (left, top) of the given size and makes the object that size; false for a null
    // texture (nothing changes).
    bool SetImage(NiTexture* pkTexture, std::int16_t sTexLeft, std::int16_t sTexTop, std::int16_t sWidth,
                  std::int16_t sHeight);
    // Through the UI texture cache; false when there is no texture for the file.
    bool SetImageFile(const char* pcFile, std::int16_t sTexLeft, std::int16_t sTexTop, std::int16_t sWidth,
                      std::int16_t sHeight);
    // Pixel data made by the caller, as a texture named "CreatePixelData <n>"; false for null pixel data.
    bool SetImageFromPixelData(NiPixelData* pkPixelData, std::int32_t iWidth, std::int32_t iHeight);
    // A block of the size in the colour; false when the size is not positive.
    bool CreateSolid(std::int16_t sWidth, std::int16_t sHeight, float fR, float fG, float fB, float fA);
    void SetColor(float fR, float fG, float fB, float fA);
    const NiColorA& GetColor() const { return m_kColor; }
    // Another size of the shown area from the same origin: the picture is cut, not scaled.
    void SetImageWidth(std::int16_t sWidth);
    void SetImageHeight(std::int16_t sHeight);
    void SetImageSize(std::int16_t sWidth, std::int16_t sHeight);
    void ClearImage();
    NiScreenTexture* GetScreenImage() const;
    bool IsSolid() const { return m_bSolid; }
    const UIPoint& GetTextureOrigin() const { return m_kOrigin; }
    // Each rectangle strictly inside (minX, maxX) keeps at most min(maxX - left, 18) of its width; others get 0.
    void ClipToHorizontalRange(std::int16_t sMinX, std::int16_t sMaxX);

    // The number the next pixel-data texture is named with.
    static std::int32_t GetPixelDataCounter() { return ms_iPixelDataCounter; }

private:
    bool BuildPicture(NiTexture* pkTexture, std::int16_t sTexLeft, std::int16_t sTexTop, std::int16_t sWidth,
                      std::int16_t sHeight);
    bool BuildFromPixelData(NiPixelData* pkPixelData, std::int16_t sWidth, std::int16_t sHeight);
    void ResizePicture(std::int16_t sWidth, std::int16_t sHeight);
    void MarkChanged();

    NiRefPtr<NiScreenTexture> m_spScreenImage;
    NiColorA m_kColor;
    bool m_bSolid = false;
    UIPoint m_kOrigin;

    static std::int32_t ms_iPixelDataCounter;
};
