// CAppSplashLayer: one quad of the loading screen in screen fractions (0 to 1 across the display): a picture from
// a file, or a coloured quad whose transparency can fade. Reference-counted (NiRefPtr); main thread.
#pragma once

#include "NiMaterialProperty.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiScreenElements.h"

class CAppSplashLayer : public NiRefCountedBase
{
public:
    // A picture from a file (bilinear base map, replace mode), with alpha blending when asked; a missing file
    // gives a quad without texture.
    CAppSplashLayer(const char* pcPath, bool bAlphaBlend);
    // A coloured quad (emissive colour, alpha blending on) of the given alpha.
    CAppSplashLayer(float fRed, float fGreen, float fBlue, float fAlpha);
    ~CAppSplashLayer() override;

    // Places the quad; its bound is updated.
    void SetRectangle(float fLeft, float fTop, float fWidth, float fHeight);
    // Start and end alpha of a fade when both lie in [0, 1] (the material takes the start alpha); otherwise the
    // fade runs from 0 to 1 and the material keeps its alpha.
    void SetFadeRange(float fStart, float fEnd);
    // Starts the fade: it runs for fRunTime seconds, moving the alpha by (end - start) per fFadeTime seconds.
    void StartFade(float fRunTime, float fFadeTime);
    // Advances a running fade: it stops once the run time has passed (keeping its last alpha); until then the
    // alpha moves toward the end alpha, never past it. A fade time of 0 or less jumps to the end alpha.
    void UpdateFade(float fDeltaTime);

    bool IsRunning() const { return m_bRunning; }
    float GetAlpha() const { return m_spMaterial->GetAlpha(); }
    float GetStartAlpha() const { return m_fStartAlpha; }
    float GetEndAlpha() const { return m_fEndAlpha; }
    NiScreenElements* GetNode() const { return m_spNode; }
    NiMaterialProperty* GetMaterial() const { return m_spMaterial; }

private:
    void MakeQuad(bool bTextured);
    void Finish();

    NiScreenElementsPtr m_spNode;
    NiRefPtr<NiMaterialProperty> m_spMaterial;
    bool m_bRunning = false;
    float m_fElapsed = 0.0f;
    float m_fRunTime = 0.0f;
    float m_fStartAlpha = 0.0f;
    float m_fEndAlpha = 1.0f;
    float m_fFadeTime = 0.0f;
};

typedef NiRefPtr<CAppSplashLayer> CAppSplashLayerPtr;
