/*
 * Builds one screen quad, either showing a picture or filled with one colour, and changes its
 * material alpha over time. Both constructors call MakeQuad first, then attach their properties,
 * and end with Finish, which hangs the material on the node. The material's alpha is itself the
 * state of the fade: SetFadeRange can write the start value into it, StartFade resets the clock,
 * and UpdateFade reads it back and steps it. A caller therefore sets the range first, then starts
 * the fade, then advances it.
 */
#include "CAppSplashLayer.h"

#include <algorithm>

#include "NiAlphaProperty.h"
#include "NiColor.h"
#include "NiScreenElementsData.h"
#include "NiTexturingProperty.h"

namespace
{
NiAlphaProperty* MakeBlending()
{
    auto* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    return pkAlpha;
}
} // namespace

void CAppSplashLayer::MakeQuad(bool bTextured)
{
    auto* pkData = new NiScreenElementsData(false, false, bTextured ? 1 : 0, 1, 1, 4, 1, 2, 1);
    m_spNode = new NiScreenElements(pkData);
    const int iPolygon = pkData->Insert(4);
    pkData->SetRectangle(iPolygon, 0.0f, 0.0f, 1.0f, 1.0f);
    if (bTextured)
        pkData->SetTextureRect(iPolygon, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    pkData->UpdateBound();
}

void CAppSplashLayer::Finish()
{
    m_spNode->AddRenderProperty(m_spMaterial);
    // Runs after the last property is attached, so the rebuilt state takes in texture, blending
    // and material together.
    m_spNode->RebuildPropertyState();
    m_spNode->Update(0.0f);
}

CAppSplashLayer::CAppSplashLayer(const char* pcPath, bool bAlphaBlend)
{
    MakeQuad(true);
    auto* pkTexturing = new NiTexturingProperty(pcPath ? pcPath : "");
    if (NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap())
        pkBase->SetFilterMode(NiTexturingProperty::FILTER_BILERP);
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    m_spNode->AddRenderProperty(pkTexturing);
    m_spMaterial = new NiMaterialProperty;
    m_spMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spMaterial->SetAlpha(1.0f);
    if (bAlphaBlend)
        m_spNode->AddRenderProperty(MakeBlending());
    Finish();
}

CAppSplashLayer::CAppSplashLayer(float fRed, float fGreen, float fBlue, float fAlpha)
{
    MakeQuad(false);
    m_spNode->AddRenderProperty(MakeBlending());
    m_spMaterial = new NiMaterialProperty;
    m_spMaterial->SetEmittance(NiColor(fRed, fGreen, fBlue));
    m_spMaterial->SetAlpha(fAlpha);
    Finish();
}

CAppSplashLayer::~CAppSplashLayer() = default;

void CAppSplashLayer::SetRectangle(float fLeft, float fTop, float fWidth, float fHeight)
{
    auto* pkData = static_cast<NiScreenElementsData*>(m_spNode->GetModelData());
    // Index 0 is the one polygon that MakeQuad inserted.
    pkData->SetRectangle(0, fLeft, fTop, fWidth, fHeight);
    pkData->UpdateBound();
}

void CAppSplashLayer::SetFadeRange(float fStart, float fEnd)
{
    if (fStart >= 0.0f && fStart <= 1.0f && fEnd >= 0.0f && fEnd <= 1.0f)
    {
        m_fStartAlpha = fStart;
        m_fEndAlpha = fEnd;
        m_spMaterial->SetAlpha(fStart);
        return;
    }
    m_fStartAlpha = 0.0f;
    m_fEndAlpha = 1.0f;
}

void CAppSplashLayer::StartFade(float fRunTime, float fFadeTime)
{
    m_fRunTime = fRunTime;
    m_fFadeTime = fFadeTime;
    // Only the clock restarts; without a new range the fade goes on from the alpha the material
    // has now.
    m_fElapsed = 0.0f;
    m_bRunning = true;
}

void CAppSplashLayer::UpdateFade(float fDeltaTime)
{
    if (!m_bRunning)
        return;
    m_fElapsed += fDeltaTime;
    // Tested before the alpha step, so the frame that reaches the run time leaves the alpha alone,
    // and a run time shorter than the fade time stops the fade partway.
    if (m_fElapsed >= m_fRunTime)
    {
        m_bRunning = false;
        m_fElapsed = 0.0f;
        return;
    }
    float fAlpha = m_fEndAlpha;
    if (m_fFadeTime > 0.0f)
    {
        // From 0 to 1 with a fade time of 2, a frame of 0.1 seconds adds 0.05. A falling range
        // makes the step negative, which is why the clamp below changes from min to max.
        fAlpha = m_spMaterial->GetAlpha() + fDeltaTime * (m_fEndAlpha - m_fStartAlpha) / m_fFadeTime;
        fAlpha = m_fEndAlpha >= m_fStartAlpha ? std::min(fAlpha, m_fEndAlpha) : std::max(fAlpha, m_fEndAlpha);
    }
    m_spMaterial->SetAlpha(fAlpha); // marks the material changed
}
