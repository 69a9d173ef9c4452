/*
 * Carries out what the sea tutorial asks of the running client by passing its calls on to the UI,
 * sound, effect, ship, scene and network singletons. Install hands one stateless object to the
 * tutorial system, which then calls it through the service interface. The singletons are looked up
 * anew on a call, so one that is absent gives a neutral answer such as false, -1, 0 or an empty
 * string. The ship calls meet in a few private helpers that find the user ship control, its battle
 * modes and the target ship by its fixed object id. The tutorial ship record is the one piece of
 * state kept here: ResetTutorialShip makes it and Uninstall drops it.
 */
#include "CAppClientOceanTutorialLinks.h"

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppActorFactory.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppCameraShakeInfo.h"
#include "CAppClientCameraShake.h"
#include "CAppDataTableManager.h"
#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppGameOptions.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectStateFlags.h"
#include "CAppOceanSystem.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppShipBase.h"
#include "CAppShipBattleMode.h"
#include "CAppShipControlHud.h"
#include "CAppShipData.h"
#include "CAppShipGeneralBattleMode.h"
#include "CAppShipMotion.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppShipRecords.h"
#include "CAppShipStatusWindow.h"
#include "CAppSoundManager.h"
#include "CAppSpecialWeaponCtrl.h"
#include "CAppStringTable.h"
#include "CAppTargetCamera.h"
#include "CAppUIManager.h"
#include "CAppUserShipControl.h"
#include "NiNode.h"
#include "NiObject.h"
#include "NiRefPtr.h"
#include "NiVector3.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIObjectBase.h"
#include "UIStateImage.h"

namespace
{
// Holds the reference that keeps the tutorial's ship record alive. Null until ResetTutorialShip
// first runs and again after Uninstall; GetTutorialShip lends the bare pointer.
NiRefPtr<CAppShipData> s_spTutorialShip;

// Gives null for a null name or without a UI manager. The result has the base control type, so
// methods that need a button, a form or an image cast it and do nothing when the kind does not
// fit.
UIObjectBase* FindTutorialControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI && pcName ? pkUI->FindObject(pcName) : nullptr;
}

// The address is that of a member of the ocean system, so it must not be kept longer than that
// system lives. The helpers ask for it again on each call.
CAppUserShipControl* TutorialShipControl()
{
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer();
    return pkOcean ? &pkOcean->GetUserShipControl() : nullptr;
}

class OceanTutorialLinks : public CAppOceanTutorialServices
{
public:
    void ShowControl(const char* pcName, bool bShow) override
    {
        if (UIObjectBase* pkControl = FindTutorialControl(pcName))
            pkControl->SetShow(bShow);
    }
    // Turns pass-through on for a form; this interface has no call that turns it off again.
    void SetPassInput(const char* pcForm) override
    {
        if (auto* pkForm = NiCastTo<UIForm>(FindTutorialControl(pcForm)))
            pkForm->SetPassThrough(true);
    }
    void PlayAnimation(const char* pcName, float fSeconds) override
    {
        auto* pkAni = NiCastTo<UIAniStateImage>(FindTutorialControl(pcName));
        if (!pkAni)
            return;
        // The loop type is set even when no time is given. With fSeconds at 0 or below, the image
        // is neither shown nor given a new time, so its visibility stays as it was.
        pkAni->SetLoopType(0);
        if (fSeconds > 0.0f)
        {
            pkAni->SetShow(true);
            pkAni->SetAniTime(fSeconds);
        }
    }
    // The button is tried first and the state image second; a control of another kind is left
    // alone. The image takes an unsigned state, so a negative value would wrap: -1 becomes
    // 4294967295.
    void SetControlState(const char* pcName, std::int32_t iState) override
    {
        UIObjectBase* pkControl = FindTutorialControl(pcName);
        if (auto* pkButton = NiCastTo<UIButton>(pkControl))
            pkButton->SetState(iState);
        else if (auto* pkImage = NiCastTo<UIStateImage>(pkControl))
            pkImage->SetState(std::uint32_t(iState));
    }
    void DrawControl(const char* pcName, NiRenderer* pkRenderer) override
    {
        UIObjectBase* pkControl = FindTutorialControl(pcName);
        if (pkControl && pkRenderer)
            pkControl->Draw(pkRenderer);
    }
    void DrawShipHud(NiRenderer* pkRenderer) override
    {
        if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
            pkHud->Render(pkRenderer);
    }
    std::string GetString(const char* pcKey) override
    {
        CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
        const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
        // A std::string must not be built from a null pointer, so a missing table or entry becomes
        // an empty string.
        return pcText ? pcText : "";
    }
    void PlaySound(const char* pcFile) override
    {
        if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
            pkSound->PlaySound(pcFile);
    }
    void PlaySoundAt(const char* pcFile, const Point& kAt) override
    {
        if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
            pkSound->PlaySound3D(pcFile, kAt.x, kAt.y, kAt.z);
    }
    void CreateEffectAt(const char* pcFile, const Point& kAt) override
    {
        if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
            pkEffects->CreateEffectAt(pcFile, ToVector(kAt), false);
    }
    // On false the three outputs are left untouched, so the caller must test the result before
    // using them.
    bool GetAvatarShip(Point& kPosition, Point& kForward, Point& kSide) override
    {
        // The leading :: is needed: inside this class the plain name finds the member function
        // with three parameters, which hides the global accessor.
        const CAppAvatarShip* pkShip = ::GetAvatarShip();
        if (!pkShip || !pkShip->GetNode())
            return false;
        kPosition = ToPoint(pkShip->GetNode()->GetWorldTranslate());
        kForward = ToPoint(pkShip->GetShipForward());
        kSide = ToPoint(pkShip->GetShipSide());
        return true;
    }
    // Without an avatar ship the answer is 0, which the caller can't tell from a ship whose
    // desired speed is 0.
    float GetShipSpeed() override
    {
        CAppAvatarShip* pkShip = ::GetAvatarShip();
        return pkShip ? pkShip->GetDesiredSpeed() : 0.0f;
    }
    bool IsBraking() override
    {
        CAppUserShipControl* pkControl = TutorialShipControl();
        return pkControl && pkControl->IsBrakeHeld();
    }
    bool IsAutoThrottle() override
    {
        const CAppShipStatusWindow* pkStatus = CAppShipStatusWindow::GetInstancePointer();
        return pkStatus && pkStatus->GetAutoThrottle();
    }
    void SetAutoThrottle(bool bOn) override
    {
        if (const CAppShipStatusWindow* pkStatus = CAppShipStatusWindow::GetInstancePointer())
            pkStatus->SetAutoThrottle(bOn);
    }
    // -1 stands for no ship control at all, so it must not be used as a mode index.
    std::int32_t GetBattleModeIndex() override
    {
        CAppUserShipControl* pkControl = TutorialShipControl();
        return pkControl ? pkControl->GetBattleMode() : -1;
    }
    // The shot waits for the guns' cooldown of the general mode, the volley for its close-range cooldown, the
    // special weapon for the weapon mode's cooldown; a timer of a mode that does not exist is never done.
    bool IsBattleTimerDone(EBattleTimer eTimer) override
    {
        const CAppShipCooldown* pkCooldown = BattleTimer(eTimer);
        return pkCooldown && pkCooldown->IsReady();
    }
    // Without the mode that owns the timer the restart is dropped, and IsBattleTimerDone goes on
    // answering false for it.
    void RestartBattleTimer(EBattleTimer eTimer, std::uint32_t uiMilliseconds) override
    {
        if (CAppShipCooldown* pkCooldown = BattleTimer(eTimer))
            pkCooldown->Start(uiMilliseconds);
    }
    // The cannon side is the general mode's cannon range (3 right, 2 left, 0 bow), the firing zone its side band
    // (3 right, 2 left); the weapon is the weapon mode's type when its reach holds the point.
    std::int32_t GetSideOfPoint(const Point& kPoint) override
    {
        const CAppShipGeneralBattleMode* pkMode = GeneralMode();
        return pkMode ? pkMode->CannonZone(ToVector(kPoint)) : -1;
    }
    std::int32_t GetZoneOfPoint(const Point& kPoint) override
    {
        const CAppShipGeneralBattleMode* pkMode = GeneralMode();
        return pkMode ? pkMode->CloseZone(ToVector(kPoint)) : -1;
    }
    std::int32_t GetWeaponOfPoint(const Point& kPoint) override
    {
        CAppUserShipControl* pkControl = TutorialShipControl();
        const CAppShipBattleMode* pkMode = pkControl ? pkControl->GetWeaponMode() : nullptr;
        // Two tests in one: the weapon mode must exist and its zone for the point must not be -1.
        // The zone itself is then dropped and the weapon type returned. A non-null mode implies a
        // non-null control, so the last call needs no test of its own.
        return pkMode && pkMode->GetZone(ToVector(kPoint)) != -1 ? pkControl->GetWeaponType() : -1;
    }
    // One shot of the side's cannons (3 right, 2 left, 0 bow) at the point, landing after the flight time.
    void PlayShot(const Point& kPoint, std::int32_t iSide, float fFlightMs) override
    {
        CAppAvatarShip* pkShip = ::GetAvatarShip();
        // Turns the side numbering of GetSideOfPoint into the cannon numbering of FireCannonsAt: 3
        // becomes 1, 2 stays 2 and 0 stays 0. Any other side, such as the -1 for a point out of
        // range, becomes -1 and fires nothing. The flight time loses its fraction: 1250.9 ms is
        // passed as 1250.
        const std::int32_t iCannons = iSide == 3 ? 1 : iSide == 2 ? 2 : iSide == 0 ? 0 : -1;
        if (pkShip && iCannons != -1)
            pkShip->FireCannonsAt(1, ToVector(kPoint), iCannons, static_cast<std::int32_t>(fFlightMs));
    }
    // The broadsides' fire effects: zone 1 both sides, 2 the left, 3 the right (no hits: the tutorial counts its
    // own).
    void FireBroadsides(std::int32_t iZone) override
    {
        CAppAvatarShip* pkShip = ::GetAvatarShip();
        if (!pkShip || iZone < 1 || iZone > 3)
            return;
        // A record filled in here goes to the ship's cannon effect handler. The side mode is the
        // one field set, as the zones 1 to 3 are passed on unchanged; the rest keep the values the
        // record starts with.
        CAppShipBroadsideRecord kRecord;
        kRecord.m_iSideMode = iZone;
        pkShip->OnCannonFxRecord(kRecord);
    }
    // The launch of the weapon mode's weapon on the avatar ship, towards the target's side (3 right, 2 left; the
    // right without a target on either side); no weapon mode or no controller shows nothing.
    void FireSpecialWeapon(std::int32_t iWeapon) override
    {
        CAppUserShipControl* pkControl = TutorialShipControl();
        const CAppAvatarShip* pkShip = ::GetAvatarShip();
        CAppSpecialWeaponCtrl* pkWeapon = pkShip ? pkShip->GetWeaponCtrl() : nullptr;
        // The weapon asked for must be the one the weapon mode holds now. The test against 0 also
        // stops the -1 that GetWeaponOfPoint gives for a point out of reach.
        if (!pkControl || !pkWeapon || iWeapon <= 0 || iWeapon != pkControl->GetWeaponType())
            return;
        Point kTarget;
        // GetTarget fills kTarget before GetSideOfPoint reads it, and the side is not asked for
        // when there is no target. A target off the bow gives side 0, which is not 2, so the
        // launch goes to side 3.
        const std::int32_t iSide = GetTarget(kTarget) ? GetSideOfPoint(kTarget) : -1;
        pkWeapon->OnLaunchOnly(iSide == 2 ? 2 : 3);
    }
    // The tutorial's own ship record (made with slot index 255 when missing): its slot index, the cannon range
    // (statistic 23) and the special weapon range (statistic 30), and the part slots the tutorial ship goes without.
    void ResetTutorialShip(std::uint8_t ucSlot, float fCannonRange, float fWeaponRange) override
    {
        // The record is made once and later calls rewrite it in place, so a pointer taken from
        // GetTutorialShip stays good across resets, until Uninstall. The ranges are stored as
        // whole numbers: 350.7 becomes 350.
        if (!s_spTutorialShip)
            s_spTutorialShip = new CAppShipData;
        s_spTutorialShip->SetSlotIndex(ucSlot);
        s_spTutorialShip->SetStatById(CANNON_RANGE_STAT, static_cast<std::int32_t>(fCannonRange));
        s_spTutorialShip->SetStatById(WEAPON_RANGE_STAT, static_cast<std::int32_t>(fWeaponRange));
        // These slots are emptied again on every reset, whatever was put in them since the last
        // one.
        for (std::int32_t iSlot : {0, 3, 7, 8, 9, 12})
            s_spTutorialShip->SetPartItem(iSlot, CAppShipData::EMPTY_ITEM);
    }
    bool GetTarget(Point& kPosition) override
    {
        const CAppObjectBase* pkTarget = TargetShip();
        if (!pkTarget || !pkTarget->GetNode())
            return false;
        kPosition = ToPoint(pkTarget->GetNode()->GetWorldTranslate());
        return true;
    }
    // The monster ship "mtseashi0" of the monster table through the sea factory, with 100 of 100 HP; false without
    // the row or when the factory refuses it.
    bool SpawnTarget(const Point& kAt) override
    {
        const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        const CAppCharacterRecord* pkRow =
            pkTables ? pkTables->FindCharacterRecord(TARGET_TABLE, TARGET_CODE) : nullptr;
        // The target's object id is fixed, so a second ship can't exist beside the first: while
        // the registry still finds one, the spawn is refused.
        if (!pkRow || TargetShip())
            return false;
        CAppObjectFactoryBase::CreateInfo kInfo;
        // TargetShip finds the ship by this id later on. Another id here would leave the move,
        // destroy and remove calls without a target.
        kInfo.m_uiObjectID = kInfo.m_uiSecondID = TARGET_ID;
        kInfo.m_iTableType = TARGET_TABLE;
        kInfo.m_usTableRecord = static_cast<std::uint16_t>(pkRow->m_kHead.m_iNumber);
        kInfo.m_afPosition[0] = kAt.x;
        kInfo.m_afPosition[1] = kAt.y;
        kInfo.m_afPosition[2] = kAt.z;
        kInfo.m_iMaxHP = kInfo.m_iHP = 100;
        // The pointer is tested and not stored; later calls get the ship from the registry.
        return CAppUserShipFactory::CreateAvatarShip(kInfo) != nullptr;
    }
    // The ship's own heading and turn rate are handed back to it, so the call brings in new points
    // and a new speed but keeps those two. The turn rate comes from the ship's motion, so a ship
    // without one is not moved.
    void MoveTarget(const Point& kFrom, const Point& kTo, float fSpeed) override
    {
        auto* pkShip = NiCastTo<CAppShipBase>(TargetShip());
        if (pkShip && pkShip->GetShipMotion())
            pkShip->PlaceShip(ToVector(kTo), ToVector(kFrom), pkShip->GetShipHeading(), fSpeed,
                              pkShip->GetShipMotion()->GetTurnRate());
    }
    // The dead bit (2) with reason 8.
    void MarkTargetDestroyed() override
    {
        // The bit is added to the present flags so that the other states survive: flags 5 become
        // 7. The ship stays in the registry until RemoveTarget.
        if (CAppObjectBase* pkTarget = TargetShip())
            UpdateObjectStateFlags(pkTarget, pkTarget->GetStateFlags() | 2u, 8);
    }
    void RemoveTarget() override
    {
        // The removal goes through the ocean system and not straight to the registry. SpawnTarget
        // accepts a new target once the registry no longer finds this id.
        if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
            pkOcean->OnRemoveObject(1, TARGET_ID);
    }
    // The current scene's ground height below the point (-1000000 without a scene or ground).
    float ProbeHeight(const Point& kAt) override
    {
        const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
        CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
        return pkScene ? pkScene->GetGroundHeight(ToVector(kAt)) : CAppSceneBase::NO_GROUND_HEIGHT;
    }
    // Counts as off while the options object does not exist.
    bool IsCameraShakeOn() override
    {
        const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
        return pkOptions && pkOptions->IsCameraShakeOn();
    }
    // Kind 1 (the up shake) of the current target camera, as the camera vibration command shakes it.
    void ShakeCamera(float fAmplitude, float fFrequency, float fAngularSpeed) override
    {
        CAppCameraShakeInfo kShake;
        kShake.m_fAmplitude = fAmplitude;
        // The start is stamped with the frame timer's accumulated time at the call, so the shake's
        // clock and the frame timer must be the same one.
        kShake.m_fStartTime = CAppFrameTimer::GetGlobal().GetAccumTime();
        kShake.m_fFrequency = fFrequency;
        kShake.m_fAngularSpeed = fAngularSpeed;
        ShakeCurrentTargetCamera(1, kShake);
    }
    // False when the ship protocol manager is missing or its send reports failure, so the caller
    // can tell that the end request did not go out.
    bool SendEndTutorial() override
    {
        CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get();
        return pkShips && pkShips->SendOceanTutorialToLand(0);
    }

private:
    static constexpr std::int32_t CANNON_RANGE_STAT = 23, WEAPON_RANGE_STAT = 30;
    // All bits set, which is -1 when read as a signed id. Spawn, lookup and removal must share
    // this value.
    static constexpr std::uint32_t TARGET_ID = 0xFFFFFFFFu;
    static constexpr std::int32_t TARGET_TABLE = 1;
    static constexpr const char* TARGET_CODE = "mtseashi0";
    // Looks the ship up on each call instead of keeping a pointer, so a target removed elsewhere
    // shows up as null and not as a dangling pointer.
    static CAppObjectBase* TargetShip()
    {
        const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
        return pkRegistry ? pkRegistry->GetObject(TARGET_ID) : nullptr;
    }
    static Point ToPoint(const NiVector3& kVector) { return Point{kVector.x, kVector.y, kVector.z}; }
    static NiVector3 ToVector(const Point& kPoint) { return NiVector3(kPoint.x, kPoint.y, kPoint.z); }
    // The ship control hands out the general mode by a type that lacks the zone tests and the
    // close-range cooldown, hence the cast. It gives null when the current object is not of the
    // derived class, and callers then answer -1 or no timer.
    static CAppShipGeneralBattleMode* GeneralMode()
    {
        CAppUserShipControl* pkControl = TutorialShipControl();
        return pkControl ? dynamic_cast<CAppShipGeneralBattleMode*>(pkControl->GetGeneralMode()) : nullptr;
    }
    // Maps a tutorial timer to the cooldown object inside a battle mode: the weapon timer to the
    // weapon mode's, the cannon timer to the general mode's close-range one. The pointer leads
    // into the mode, so use it at once and don't keep it.
    static CAppShipCooldown* BattleTimer(EBattleTimer eTimer)
    {
        CAppUserShipControl* pkControl = TutorialShipControl();
        if (!pkControl)
            return nullptr;
        if (eTimer == eWeaponTimer)
            return pkControl->GetWeaponMode() ? &pkControl->GetWeaponMode()->GetCooldown() : nullptr;
        if (eTimer == eCannonTimer)
        {
            CAppShipGeneralBattleMode* pkMode = GeneralMode();
            return pkMode ? &pkMode->GetCloseCooldown() : nullptr;
        }
        // Every other timer value ends up here, so a new enumerator would share the general mode's
        // cooldown until it gets a branch of its own. No cast is needed for this one.
        return pkControl->GetGeneralMode() ? &pkControl->GetGeneralMode()->GetCooldown() : nullptr;
    }
};

OceanTutorialLinks s_kOceanTutorialLinks;
} // namespace

// The caller gets a borrowed pointer, valid until Uninstall lets the record go.
const CAppShipData* CAppClientOceanTutorialLinks::GetTutorialShip()
{
    return s_spTutorialShip;
}

void CAppClientOceanTutorialLinks::Install()
{
    CAppOceanTutorialSystem::SetServices(&s_kOceanTutorialLinks);
}

void CAppClientOceanTutorialLinks::Uninstall()
{
    // Clears the services only while they are still this object, so a set installed later by
    // someone else is not removed. The ship record is released in both cases.
    if (CAppOceanTutorialSystem::GetServices() == &s_kOceanTutorialLinks)
        CAppOceanTutorialSystem::SetServices(nullptr);
    s_spTutorialShip = nullptr;
}
