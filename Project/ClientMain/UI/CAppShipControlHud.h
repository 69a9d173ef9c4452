// CAppShipControlHud: the sea HUD of the local player's ship, drawn over the form "UID_SHIPCONTROL_VIEW". Four of
// the form's images become needles (screen-space quads turned every frame about the ship image's centre): the
// ship's heading, the wind direction, a compass rose and the throttle. The form's brake-state and crew-state images
// and its speed bar (cut from the top so that it fills upwards) are driven too.
//
// The sea stage's loading state initialises it, the idle state updates and draws it, leaving the sea releases it.
// The wind comes from the notice protocol (possibly before the sea is entered, so the accessor creates it); the
// ship controls feed the throttle, brake and speed. Without the form every call does nothing harmful. Main thread.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "NiScreenTexture.h"

class NiRenderer;
class NiScreenElements;
class UIForm;
class UIObjectBase;
class UIStateImage;

class CAppShipControlHud : public AppSingletonBase<CAppShipControlHud>
{
public:
    // The throttle needle's angle at throttle 0 (33 degrees) and its travel to throttle 1 (76 degrees).
    static constexpr float THROTTLE_REST = 0.5759587f;
    static constexpr float THROTTLE_TRAVEL = 1.32645f;

    enum eNeedle
    {
        eNeedleShip = 0,
        eNeedleWind,
        eNeedleCompass,
        eNeedleThrottle,
        eNeedleCount
    };

    // The speed bar's screen rectangle as the form laid it out.
    using SpeedBarRect = NiScreenTexture::ScreenRect;

    CAppShipControlHud();
    ~CAppShipControlHud() override;
    static CAppShipControlHud* GetInstance();

    // Builds the needles and finds the controls. Width 0 takes the renderer's screen and resets every angle and
    // fill (the throttle to its rest angle); a size given lays the form out again for it. Stops, leaving the HUD
    // empty, when the form is missing.
    void Init(std::int32_t iWidth, std::int32_t iHeight);
    // Puts the speed bar's rectangle back and drops the needles and controls.
    void Release();
    void Reinit(std::int32_t iWidth, std::int32_t iHeight);
    // Turns the needles and moves the speed bar; only while the avatar ship exists.
    void Update(float fDeltaTime);
    // The ship needle, the form (shown for this draw only), then the compass, wind and throttle needles.
    void Render(NiRenderer* pkRenderer);

    // Radians; a value that is not a finite number is ignored.
    void SetWindDirection(float fRadians);
    float GetWindDirection() const { return m_fWindDirection; }
    // Fraction of full throttle: the needle's target is the rest angle less that fraction of its travel.
    void SetThrottle(float fFraction);
    // Target fill of the speed bar, 0 to 1.
    void SetSpeedTarget(float fFraction);
    void SetBrakeState(std::int32_t iState);
    void SetCrewState(std::int32_t iState);

    bool IsInitialised() const { return m_bInitialised; }
    bool HasForm() const;
    float GetAspect() const { return m_fAspect; }
    float GetNeedleAngle(eNeedle eWhich) const { return m_afAngle[eWhich]; }
    float GetThrottleTarget() const { return m_fThrottleTarget; }
    float GetSpeedFill() const { return m_fSpeedFill; }
    float GetSpeedTarget() const { return m_fSpeedTarget; }
    NiScreenElements* GetNeedle(eNeedle eWhich) const;
    const float (*GetCorners(eNeedle eWhich) const)[2] { return m_aafCorners[eWhich]; }
    const SpeedBarRect& GetSavedSpeedBarRect() const { return m_kSavedBar; }
    NiScreenTexture* GetSpeedBar() const;

private:
    NiScreenElements* BuildNeedle(UIObjectBase* pkImage, eNeedle eWhich, float fExtraHalf);
    // Turns a needle to the angle when it differs from the one last applied.
    void TurnNeedle(eNeedle eWhich, float fAngle, float fUpdateTime);
    void ApplySpeedBar();

    float m_aafCorners[eNeedleCount][4][2] = {};
    float m_fAspect = 4.0f / 3.0f;
    float m_fScreenWidth = 1024.0f;
    float m_fScreenHeight = 768.0f;
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    float m_fWindDirection = 0.0f;
    float m_afAngle[eNeedleCount] = {0.0f, 0.0f, 0.0f, THROTTLE_REST};
    NiRefPtr<NiScreenElements> m_aspNeedle[eNeedleCount];
    NiRefPtr<UIForm> m_spForm;
    NiRefPtr<UIStateImage> m_spBrakeState;
    NiRefPtr<UIStateImage> m_spCrewState;
    NiRefPtr<NiScreenTexture> m_spSpeedBar;
    SpeedBarRect m_kSavedBar;
    float m_fThrottleTarget = THROTTLE_REST;
    float m_fSpeedFill = 0.0f;
    float m_fSpeedTarget = 0.0f;
    bool m_bInitialised = false;
};
