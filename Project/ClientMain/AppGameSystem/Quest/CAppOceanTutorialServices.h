// CAppOceanTutorialServices: what the sea tutorial asks of the client: its forms and controls by UID name, the
// string table, sounds and effects, the avatar ship and its battle modes, the target ship it spawns and steers,
// the camera, and the end request of the ship family. Every operation is pure: the client answers them with its
// sea tutorial link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>

class NiRenderer;

class CAppOceanTutorialServices
{
public:
    struct Point
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };
    // The battle modes' timers the tutorial's shots wait for.
    enum EBattleTimer : std::int32_t
    {
        eShotTimer = 0,
        eCannonTimer = 1,
        eWeaponTimer = 2
    };

    virtual ~CAppOceanTutorialServices() = default;

    // --- Forms and controls of the loaded layouts, by UID name; missing ones are skipped ---
    virtual void ShowControl(const char* pcName, bool bShow) = 0;
    // The form lets mouse input pass to what lies below it.
    virtual void SetPassInput(const char* pcForm) = 0;
    // An animation plays once over that many seconds (shown); 0 seconds only sets it to play once.
    virtual void PlayAnimation(const char* pcName, float fSeconds) = 0;
    // A state image's or button's state.
    virtual void SetControlState(const char* pcName, std::int32_t iState) = 0;
    virtual void DrawControl(const char* pcName, NiRenderer* pkRenderer) = 0;
    // The ship control HUD, drawn among the tutorial's forms.
    virtual void DrawShipHud(NiRenderer* pkRenderer) = 0;
    virtual std::string GetString(const char* pcKey) = 0;

    // --- Sound and effects ---
    virtual void PlaySound(const char* pcFile) = 0;
    virtual void PlaySoundAt(const char* pcFile, const Point& kAt) = 0;
    virtual void CreateEffectAt(const char* pcFile, const Point& kAt) = 0;

    // --- The avatar ship ---
    // False without an avatar ship; else its position, forward and side vectors.
    virtual bool GetAvatarShip(Point& kPosition, Point& kForward, Point& kSide) = 0;
    virtual float GetShipSpeed() = 0;
    virtual bool IsBraking() = 0;
    virtual bool IsAutoThrottle() = 0;
    virtual void SetAutoThrottle(bool bOn) = 0;
    virtual std::int32_t GetBattleModeIndex() = 0;
    virtual bool IsBattleTimerDone(EBattleTimer eTimer) = 0;
    virtual void RestartBattleTimer(EBattleTimer eTimer, std::uint32_t uiMilliseconds) = 0;
    // The battle modes' tests of a point: its side (-1 none), its firing zone (-1 none), the special weapon
    // whose reach holds it (-1 none).
    virtual std::int32_t GetSideOfPoint(const Point& kPoint) = 0;
    virtual std::int32_t GetZoneOfPoint(const Point& kPoint) = 0;
    virtual std::int32_t GetWeaponOfPoint(const Point& kPoint) = 0;
    // The avatar ship shows a shot at the point from the side, landing after the flight time (ms).
    virtual void PlayShot(const Point& kPoint, std::int32_t iSide, float fFlightMs) = 0;
    // Broadside effects: zone 1 both sides, 2 one, 3 the other.
    virtual void FireBroadsides(std::int32_t iZone) = 0;
    // The avatar ship's special weapon controller shows the weapon's launch (no results: the tutorial counts its
    // own hits).
    virtual void FireSpecialWeapon(std::int32_t iWeapon) = 0;
    // The tutorial's own ship record: slot index, cannon and weapon ranges, the listed part slots emptied.
    virtual void ResetTutorialShip(std::uint8_t ucSlot, float fCannonRange, float fWeaponRange) = 0;

    // --- The target ship (object id -1) ---
    virtual bool GetTarget(Point& kPosition) = 0;
    // Creates the target ship "mtseashi0" at the point; false when it could not be made.
    virtual bool SpawnTarget(const Point& kAt) = 0;
    virtual void MoveTarget(const Point& kFrom, const Point& kTo, float fSpeed) = 0;
    // The dead bit with reason 8.
    virtual void MarkTargetDestroyed() = 0;
    virtual void RemoveTarget() = 0;
    // The scene's height probe; -1000000 when it finds nothing.
    virtual float ProbeHeight(const Point& kAt) = 0;
    virtual bool IsCameraShakeOn() = 0;
    // The current camera's shake with the three values of its record (the rest zero) and a random direction.
    virtual void ShakeCamera(float fAmplitude, float fFrequency, float fAngularSpeed) = 0;

    // Family 14 subtype 202 with one byte 0; false when nothing went out.
    virtual bool SendEndTutorial() = 0;
};
