/*
 * Turns four images of a UI form into textured quads that are rotated in place, and crops the
 * speed bar's rectangle to show a fill. Init has to find the form and build the quads first. After
 * that the setters store wind, throttle and speed values, Update turns those and the camera and
 * ship angles into vertices and a bar rectangle, and Render draws the result. TurnNeedle and
 * ApplySpeedBar both work from geometry saved by Init, so repeated frames don't add up errors.
 * Release undoes the change made to the form's own bar image.
 */
#include "CAppShipControlHud.h"

#include <algorithm>
#include <cmath>

#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppUIManager.h"
#include "NiAlphaProperty.h"
#include "NiCamera.h"
#include "NiMaterialProperty.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"
#include "NiScreenElements.h"
#include "NiScreenElementsData.h"
#include "NiScreenTexture.h"
#include "NiTexturingProperty.h"
#include "NiVector2.h"
#include "UIForm.h"
#include "UIProgressBar.h"
#include "UIScreenClip.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"

namespace
{
constexpr float HUD_PI = 3.14159265358979f;

// Passes null through, so the result of a child lookup can be handed in without a test of its own.
template <class T> T* HudFindAs(UIObjectBase* pkObject)
{
    return pkObject ? NiCastTo<T>(pkObject) : nullptr;
}

// The first screen rectangle of an image with a texture, and that texture.
NiScreenTexture* HudPictureOf(UIObjectBase* pkImage)
{
    UIStaticImage* pkStatic = HudFindAs<UIStaticImage>(pkImage);
    NiScreenTexture* pkScreen = pkStatic ? pkStatic->GetScreenImage() : nullptr;
    // The static image is tried first; a state image is asked only when that gave no screen
    // texture.
    if (!pkScreen)
        if (UIStateImage* pkState = HudFindAs<UIStateImage>(pkImage))
            pkScreen = pkState->GetScreenImage();
    NiTexturingProperty* pkTexturing = pkScreen ? pkScreen->GetTexturingProperty() : nullptr;
    NiTexturingProperty::Map* pkBase = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
    // A base map found here implies that pkScreen is not null, so its rectangle count can be read.
    // A caller that gets a non-null result may use rectangle 0 and the base texture without
    // testing them again.
    if (!pkBase || !pkBase->GetTexture() || pkScreen->GetRectCount() == 0)
        return nullptr;
    return pkScreen;
}
} // namespace

CAppShipControlHud::CAppShipControlHud()
{
    ms_pkInstance = this;
}

CAppShipControlHud::~CAppShipControlHud()
{
    // The bar's screen texture is shared with the form and may outlive the HUD, so its full
    // rectangle has to go back before the reference is dropped.
    Release();
}

CAppShipControlHud* CAppShipControlHud::GetInstance()
{
    // The constructor stores the new object in ms_pkInstance itself, which is why the result of
    // new is not assigned.
    if (!ms_pkInstance)
        new CAppShipControlHud;
    return ms_pkInstance;
}

bool CAppShipControlHud::HasForm() const
{
    return m_spForm != nullptr;
}

NiScreenElements* CAppShipControlHud::GetNeedle(eNeedle eWhich) const
{
    return m_aspNeedle[eWhich];
}

NiScreenTexture* CAppShipControlHud::GetSpeedBar() const
{
    return m_spSpeedBar;
}

void CAppShipControlHud::Init(std::int32_t iWidth, std::int32_t iHeight)
{
    // Has to come before the bar's rectangle is saved further down. On a second Init the bar is
    // still cropped, and without this step the cropped rectangle would be saved as the full one.
    Release();
    m_bInitialised = true;
    // One non-positive dimension is enough to take the renderer's size and reset the angles,
    // throttle and fill. The wind direction is not reset, so a wind set earlier still reaches its
    // needle at the next Update.
    if (iWidth <= 0 || iHeight <= 0)
    {
        NiRenderer* pkRenderer = NiRenderer::GetRenderer();
        NiRenderTargetGroup* pkGroup = pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
        m_fScreenWidth = pkGroup ? float(pkGroup->GetWidth(0)) : 0.0f;
        m_fScreenHeight = pkGroup ? float(pkGroup->GetHeight(0)) : 0.0f;
        // Both sizes are divisors later on, so a missing renderer or an empty target falls back to
        // a usable size.
        if (m_fScreenWidth <= 0.0f || m_fScreenHeight <= 0.0f)
        {
            m_fScreenWidth = 1024.0f;
            m_fScreenHeight = 768.0f;
        }
        for (float& fAngle : m_afAngle)
            fAngle = 0.0f;
        m_afAngle[eNeedleThrottle] = THROTTLE_REST;
        m_fThrottleTarget = THROTTLE_REST;
        m_fSpeedFill = 0.0f;
        m_fSpeedTarget = 0.0f;
    }
    else
    {
        m_fScreenWidth = float(iWidth);
        m_fScreenHeight = float(iHeight);
    }

    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    m_spForm = pkUI ? pkUI->FindForm("UID_SHIPCONTROL_VIEW") : nullptr;
    // The HUD counts as initialised even when the form is missing; HasForm tells the two cases
    // apart.
    if (!m_spForm)
        return;
    // The image rectangles read below must already belong to the new size.
    if (iWidth > 0 && iHeight > 0)
        m_spForm->UpdateRect();
    // The idle state draws the form between the needles; the UI layers must not draw it on their own.
    m_spForm->SetShow(false);
    m_fAspect = m_fScreenWidth / m_fScreenHeight;

    UIObjectBase* pkShipImage = m_spForm->FindChildByUID("UID_SHIP_DIRECTION");
    if (pkShipImage)
    {
        const UIRect& kRect = pkShipImage->GetScreenRect();
        // The centre is kept as a fraction of the screen. An image with left 400 and width 200 on
        // a 1024 wide screen gives 500 / 1024, about 0.488. Without the ship image the previous
        // centre stays in use.
        m_fCentreX = (kRect.m_sLeft + kRect.GetWidth() / 2.0f) / m_fScreenWidth;
        m_fCentreY = (kRect.m_sTop + kRect.GetHeight() / 2.0f) / m_fScreenHeight;
    }
    struct NeedleImage
    {
        const char* m_pcUID;
        eNeedle m_eNeedle;
        float m_fExtraHalf;
    };
    // The last value widens the half size. The throttle gets 7 pixels more on each side, so its
    // quad is 14 pixels wider than its image.
    const NeedleImage akImages[] = {{"UID_WIND_DIRECTION", eNeedleWind, 0.0f},
                                    {"UID_SHIP_DIRECTION", eNeedleShip, 0.0f},
                                    {"UID_CARDINAL_POINTS", eNeedleCompass, 0.0f},
                                    {"UID_THROTTLE_SPEED", eNeedleThrottle, 7.0f / m_fScreenWidth}};
    for (const NeedleImage& kImage : akImages)
    {
        UIObjectBase* pkImage = m_spForm->FindChildByUID(kImage.m_pcUID);
        m_aspNeedle[kImage.m_eNeedle] = BuildNeedle(pkImage, kImage.m_eNeedle, kImage.m_fExtraHalf);
        // The needle draws the image turned; the form must not draw it unturned too.
        if (m_aspNeedle[kImage.m_eNeedle])
            pkImage->SetShow(false);
    }

    m_spBrakeState = HudFindAs<UIStateImage>(m_spForm->FindChildByUID("UID_SHIPBREAK_STATE"));
    m_spCrewState = HudFindAs<UIStateImage>(m_spForm->FindChildByUID("UID_CREW_STATE"));
    UIProgressBar* pkBar = HudFindAs<UIProgressBar>(m_spForm->FindChildByUID("UID_SHIPSPEED_PROGRESSBAR"));
    UIStaticImage* pkBarImage = pkBar ? pkBar->GetBarStaticImage() : nullptr;
    m_spSpeedBar = pkBarImage ? pkBarImage->GetScreenImage() : nullptr;
    // ApplySpeedBar indexes rectangle 0 without checking, so a bar without rectangles is dropped
    // here.
    if (m_spSpeedBar && m_spSpeedBar->GetRectCount() > 0)
    {
        m_kSavedBar = m_spSpeedBar->GetScreenRect(0);
    }
    else
    {
        m_spSpeedBar = nullptr;
    }

    // The needles start unturned; each is turned to its current angle once.
    const float afAngles[eNeedleCount] = {m_afAngle[eNeedleShip], m_afAngle[eNeedleWind], m_afAngle[eNeedleCompass],
                                          m_afAngle[eNeedleThrottle]};
    for (int i = 0; i < eNeedleCount; ++i)
    {
        // NaN compares unequal to everything, so TurnNeedle cannot take its early return, even for
        // angle 0. That first turn also matters because it applies the aspect correction that
        // BuildNeedle leaves out.
        m_afAngle[i] = std::nanf("");
        TurnNeedle(eNeedle(i), afAngles[i], 0.0f);
    }
    ApplySpeedBar();
}

// Builds a square quad around the origin and moves it to the HUD centre, so that turning the
// vertices turns the picture about that centre. Returns null when the image has no usable picture.
NiScreenElements* CAppShipControlHud::BuildNeedle(UIObjectBase* pkImage, eNeedle eWhich, float fExtraHalf)
{
    NiScreenTexture* pkScreen = HudPictureOf(pkImage);
    if (!pkScreen)
        return nullptr;
    const NiScreenTexture::ScreenRect& kRect = pkScreen->GetScreenRect(0);
    NiTexture* pkTexture = pkScreen->GetTexturingProperty()->GetBaseMap()->GetTexture();
    const float fTexWidth = float(std::max<std::uint32_t>(1, pkTexture->GetWidth()));
    const float fTexHeight = float(std::max<std::uint32_t>(1, pkTexture->GetHeight()));

    // Only the image's width counts, in both directions. An image 100 pixels wide on a 1024x768
    // screen gives a half size of about 0.0488; TurnNeedle scales the vertical part by 4/3 to
    // about 0.0651, which is again 50 pixels of 768.
    const float fHalf = pkImage->GetScreenRect().GetWidth() / m_fScreenWidth / 2.0f + fExtraHalf;
    // TurnNeedle writes corner i to vertex i, so this order has to match the polygon's vertex
    // order, or the texture would be twisted.
    const float afCorners[4][2] = {{-fHalf, -fHalf}, {-fHalf, fHalf}, {fHalf, fHalf}, {fHalf, -fHalf}};
    for (int i = 0; i < 4; ++i)
    {
        m_aafCorners[eWhich][i][0] = afCorners[i][0];
        m_aafCorners[eWhich][i][1] = afCorners[i][1];
    }

    auto* pkData = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
    auto* pkNode = new NiScreenElements(pkData);
    const int iPolygon = pkData->Insert(4);
    pkData->SetRectangle(iPolygon, -fHalf, -fHalf, 2.0f * fHalf, 2.0f * fHalf);
    // Texture coordinates are fractions of the texture's size. A left edge of 64 and a width of 64
    // in a 256 pixel texture run from 0.25 to 0.5.
    pkData->SetTextureRect(iPolygon, 0, kRect.m_sTexLeft / fTexWidth, kRect.m_sTexTop / fTexHeight,
                           (kRect.m_sTexLeft + kRect.m_sPixWidth) / fTexWidth,
                           (kRect.m_sTexTop + kRect.m_sPixHeight) / fTexHeight);
    pkData->UpdateBound();

    auto* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    pkMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    pkMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    pkMaterial->SetAlpha(1.0f);
    auto* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    auto* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(pkTexture, 0));
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    pkNode->AddRenderProperty(pkTexturing);
    pkNode->AddRenderProperty(pkMaterial);
    pkNode->AddRenderProperty(pkAlpha);
    pkNode->SetTranslate(NiVector3(m_fCentreX, m_fCentreY, 0.0f));
    pkNode->RebuildPropertyState();
    pkNode->Update(0.0f);
    return pkNode;
}

void CAppShipControlHud::TurnNeedle(eNeedle eWhich, float fAngle, float fUpdateTime)
{
    // An unchanged angle skips the vertex work. Otherwise the angle is stored even if the needle
    // does not exist, so GetNeedleAngle still reports it and a later Init can apply it.
    if (fAngle == m_afAngle[eWhich])
        return;
    m_afAngle[eWhich] = fAngle;
    NiScreenElements* pkNode = m_aspNeedle[eWhich];
    if (!pkNode)
        return;
    auto* pkData = static_cast<NiScreenElementsData*>(pkNode->GetModelData());
    // With y growing downwards, a positive angle turns the needle clockwise. At a quarter turn and
    // an aspect of 4/3 the point (0.05, 0) moves to (0, 0.0667). The aspect is applied after the
    // rotation; applied before, the picture would be distorted as it turns.
    const float fCos = std::cos(-fAngle);
    const float fSin = std::sin(-fAngle);
    for (int i = 0; i < 4; ++i)
    {
        const float fX = m_aafCorners[eWhich][i][0];
        const float fY = m_aafCorners[eWhich][i][1];
        pkData->SetVertex(0, i, NiVector2(fCos * fX + fSin * fY, m_fAspect * (fCos * fY - fSin * fX)));
    }
    pkData->UpdateBound();
    pkNode->Update(fUpdateTime);
}

void CAppShipControlHud::ApplySpeedBar()
{
    if (!m_spSpeedBar)
        return;
    NiScreenTexture::ScreenRect& kRect = m_spSpeedBar->GetScreenRect(0);
    // The cut is the empty part in whole pixels. A fill of 0.25 on a bar 80 high cuts 60, leaving
    // the lowest 20. The texture's top moves by the same amount, so the picture is uncovered
    // rather than squeezed or shifted. The fill must stay within 0 to 1 to keep the height valid.
    const auto sCut = static_cast<std::int16_t>((1.0f - m_fSpeedFill) * m_kSavedBar.m_sPixHeight);
    // The laid-out rectangle with its current colour (the form's alpha may have changed it).
    const NiColorA kColour = kRect.m_kColor;
    kRect = m_kSavedBar;
    kRect.m_kColor = kColour;
    kRect.m_sPixTop = static_cast<std::int16_t>(m_kSavedBar.m_sPixTop + sCut);
    kRect.m_sPixHeight = static_cast<std::int16_t>(m_kSavedBar.m_sPixHeight - sCut);
    kRect.m_sTexTop = static_cast<std::int16_t>(m_kSavedBar.m_sTexTop + sCut);
    UIMarkImageChanged(m_spSpeedBar);
}

void CAppShipControlHud::Release()
{
    if (m_spSpeedBar && m_spSpeedBar->GetRectCount() > 0)
    {
        const float fFill = m_fSpeedFill;
        // A fill of 1 makes the cut zero, which restores the full rectangle. The real fill is put
        // back afterwards so that an Init with a given size carries on from it.
        m_fSpeedFill = 1.0f;
        ApplySpeedBar();
        m_fSpeedFill = fFill;
    }
    m_spSpeedBar = nullptr;
    for (auto& spNeedle : m_aspNeedle)
        spNeedle = nullptr;
    m_spForm = nullptr;
    m_spBrakeState = nullptr;
    m_spCrewState = nullptr;
    m_bInitialised = false;
}

void CAppShipControlHud::Reinit(std::int32_t iWidth, std::int32_t iHeight)
{
    Release();
    Init(iWidth, iHeight);
}

void CAppShipControlHud::Update(float fDeltaTime)
{
    CAppAvatarShip* pkShip = GetAvatarShip();
    // A NaN frame time would pass through the clamp below and stay in the fill for good, because
    // each new fill is computed from the last.
    if (!m_spForm || !pkShip || !pkShip->GetShipMotion() || !std::isfinite(fDeltaTime))
        return;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    float fYaw = 0.0f;
    if (pkCamera)
    {
        const NiVector3 kDirection = pkCamera->GetWorldDirection();
        // A camera looking along +y gives a yaw of -pi/2, which leaves the compass at angle 0. The
        // ship, compass and wind angles all contain -fYaw, so turning the camera shifts the three
        // needles equally and keeps their angles to one another.
        fYaw = -std::atan2(kDirection.y, kDirection.x);
    }
    const float fHeading = pkShip->GetShipMotion()->GetHeading();
    TurnNeedle(eNeedleShip, HUD_PI / 2.0f - fYaw + fHeading, fDeltaTime);
    TurnNeedle(eNeedleCompass, -(HUD_PI / 2.0f + fYaw), fDeltaTime);
    TurnNeedle(eNeedleWind, m_fWindDirection - fYaw + HUD_PI / 2.0f, fDeltaTime);
    TurnNeedle(eNeedleThrottle, m_fThrottleTarget, fDeltaTime);

    // The fill closes the frame's share of the gap to its target; a frame longer than a second closes all of it.
    const float fBlend = std::clamp(fDeltaTime, 0.0f, 1.0f);
    // With fill 0.2, target 1 and a frame of 0.05 seconds the new fill is 0.95 * 0.2 + 0.05 =
    // 0.24. A negative frame time is clamped to 0 and changes nothing. Since both inputs lie
    // within 0 to 1, so does the result.
    m_fSpeedFill = (1.0f - fBlend) * m_fSpeedFill + fBlend * m_fSpeedTarget;
    ApplySpeedBar();
}

void CAppShipControlHud::Render(NiRenderer* pkRenderer)
{
    if (!pkRenderer || !m_spForm)
        return;
    // The ship needle lies beneath the form and the other three above it. Where a needle could not
    // be built, its image was not hidden by Init and is still drawn unturned with the form.
    if (m_aspNeedle[eNeedleShip])
        m_aspNeedle[eNeedleShip]->DrawNow(pkRenderer);
    m_spForm->SetShow(true);
    m_spForm->Draw(pkRenderer);
    m_spForm->SetShow(false);
    for (eNeedle eWhich : {eNeedleCompass, eNeedleWind, eNeedleThrottle})
        if (m_aspNeedle[eWhich])
            m_aspNeedle[eWhich]->DrawNow(pkRenderer);
}

void CAppShipControlHud::SetWindDirection(float fRadians)
{
    if (std::isfinite(fRadians))
        m_fWindDirection = fRadians;
}

void CAppShipControlHud::SetThrottle(float fFraction)
{
    // The fraction is not clamped here. Half throttle gives about -0.087 radians, which is 33 - 38
    // = -5 degrees, and full throttle gives -43 degrees. The next Update applies the target at
    // once, without the easing that the speed bar gets.
    if (std::isfinite(fFraction))
        m_fThrottleTarget = THROTTLE_REST - fFraction * THROTTLE_TRAVEL;
}

void CAppShipControlHud::SetSpeedTarget(float fFraction)
{
    // This clamp is what keeps the eased fill, and so the cut in ApplySpeedBar, in range.
    if (std::isfinite(fFraction))
        m_fSpeedTarget = std::clamp(fFraction, 0.0f, 1.0f);
}

void CAppShipControlHud::SetBrakeState(std::int32_t iState)
{
    // A negative state would turn into a huge index in the unsigned cast. The state is not
    // remembered, so a call made before Init has found the image has no effect.
    if (m_spBrakeState && iState >= 0)
        m_spBrakeState->SetState(std::uint32_t(iState));
}

void CAppShipControlHud::SetCrewState(std::int32_t iState)
{
    if (m_spCrewState && iState >= 0)
        m_spCrewState->SetState(std::uint32_t(iState));
}
