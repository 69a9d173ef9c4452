// CAppShipServices: the one registry through which the ship library reaches the rest of the client, one small
// interface per topic: effects (CAppShipEffectServices), the world around the ships (CAppShipWorldServices), the
// server requests (CAppShipNetServices), targets and picks (CAppShipTargetServices), the HUD and windows
// (CAppShipHudServices), the arms' inventory and skill answers (CAppShipArmsServices) and the sea tutorial
// (CAppShipTutorialServices). The client fills every topic at start-up with its ship links and its start-up check
// asks GetMissingShipServices; tests and tools install their own. A topic left empty is answered by
// CAppShipServicesAbsent. The installed objects are not owned. Main thread.
#pragma once

#include <string>
#include <vector>

#include "CAppShipArmsServices.h"
#include "CAppShipEffectServices.h"
#include "CAppShipHudServices.h"
#include "CAppShipNetServices.h"
#include "CAppShipTargetServices.h"
#include "CAppShipTutorialServices.h"
#include "CAppShipWorldServices.h"

struct CAppShipServices
{
    CAppShipEffectServices* m_pkEffects = nullptr;
    CAppShipWorldServices* m_pkWorld = nullptr;
    CAppShipNetServices* m_pkNet = nullptr;
    CAppShipTargetServices* m_pkTargets = nullptr;
    CAppShipHudServices* m_pkHud = nullptr;
    CAppShipArmsServices* m_pkArms = nullptr;
    CAppShipTutorialServices* m_pkTutorial = nullptr;

    // Every topic answered by one object (a test's recording services, a tool).
    template <class T> static CAppShipServices AllOf(T& kAll)
    {
        return {&kAll, &kAll, &kAll, &kAll, &kAll, &kAll, &kAll};
    }
};

// Installs the topics (an empty one is answered by the absent stand-in); SetShipServices({}) empties them all.
void SetShipServices(const CAppShipServices& kServices);
const CAppShipServices& GetInstalledShipServices();
// The names of the topic interfaces nothing answers (the client's start-up check).
std::vector<std::string> GetMissingShipServices();

// Each topic's installed answer, or the absent stand-in; never null.
CAppShipEffectServices& GetShipEffects();
CAppShipWorldServices& GetShipWorld();
CAppShipNetServices& GetShipNet();
CAppShipTargetServices& GetShipTargets();
CAppShipHudServices& GetShipHud();
CAppShipArmsServices& GetShipArms();
CAppShipTutorialServices& GetShipTutorial();

// The stand-in of a topic nothing answers (the ship library's own tests, a tool that shows ships alone): nothing
// shown, nothing sent, no avatar, no target, world type 0, time 0, the projectile effect distance 10000, the cannon
// balls passing with no data, the ship energy -1, a mark attached as a plain effect. The running client never
// reaches it: its start-up check names every topic left empty (GetMissingShipServices). Tests and tools derive
// their services from it and answer what they need.
class CAppShipServicesAbsent : public CAppShipEffectServices,
                               public CAppShipWorldServices,
                               public CAppShipNetServices,
                               public CAppShipTargetServices,
                               public CAppShipHudServices,
                               public CAppShipArmsServices,
                               public CAppShipTutorialServices
{
public:
    void CreateEffectAt(const char* pcFile, const NiVector3& kPosition) override;
    void AttachEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) override;
    void AttachMark(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) override;
    void RemoveEffect(const char* pcFile, NiNode* pkNode) override;
    void SetEffectHidden(const char* pcFile, NiNode* pkNode, bool bHidden) override;
    void PlaySound3D(const char* pcFile, const NiVector3& kPosition) override;
    void ApplyResult(const CAppShipResult& kResult) override;
    CAppShipWeaponShot* CreateWeaponShot(int32_t iKind, const char* pcProjectile, uint32_t uiOwnerID) override;
    NiNode* LoadStopMarker() override;
    NiNode* LoadHitRangeMarker() override;
    NiNode* LoadMineInstallMarker() override;
    void ShowCannonTarget(const NiVector3& kPoint, float fRadius, float fLifetime) override;
    void ShowMineMarker(const NiVector3& kPoint, float fRadius, float fLifetime) override;
    void ChangeHullPart(CAppObjectBase* pkShip, uint16_t usHullCode) override;
    bool FitShipPart(CAppObjectBase* pkShip, int32_t iSlot, uint16_t usCode) override;

    bool IsCameraShakeOn() override;
    float GetProjectileEffectDistance() override;
    bool IsAutoAcquisitionOn() override;
    int32_t GetWorldType() override;
    bool IsStageState(int32_t iState) override;
    bool GetAvatarPosition(NiVector3& kPosition) override;
    float GetTime() override;
    bool GetShipSkill(int32_t iKind, uint16_t usSkill, CAppShipSkill& kOut) override;
    bool GetShipGunKeys(char cClass, const char* apcOut[4]) override;
    const char* GetClassTitle(int32_t iClass) override;

    void SendSeaMove(const NiVector3& kFrom, const NiVector3& kTo, float fHeading) override;
    void SendHeartbeat() override;
    void SendSpeed(float fSpeed) override;
    void SendBlocked(const NiVector3& kPosition, bool bStuck) override;
    void SendBattleMode(uint8_t ucMode) override;
    bool SendCannonRequest(const NiVector3& kPoint, int32_t iSide, bool bAutomatic, int32_t iTargetID,
                           const std::vector<uint8_t>& kBalls) override;
    bool SendCloseAttack(int32_t iSide) override;
    bool SendWeaponRequest(int32_t iSubtype, const NiVector3& kPoint) override;
    bool SendBarrage(int32_t iSide, const std::vector<std::pair<int32_t, int32_t>>& kPairs) override;
    void RequestShipInfo(uint32_t uiSecondID, uint32_t uiObjectID) override;
    void SendSeaToPort() override;

    CAppObjectBase* GetSelectedTarget() override;
    void ClearSelectedTarget() override;
    void SelectTarget(CAppObjectBase* pkObject) override;
    bool IsCursorOverPortEntrance() override;
    CAppObjectBase* PickObjectUnderCursor(NiVector3& kPoint) override;
    void HighlightObject(CAppObjectBase* pkObject) override;
    bool HasLoot(CAppObjectBase* pkObject) override;
    bool IsHostileTo(CAppObjectBase* pkObject) override;

    void ShowMessage(const char* pcKey) override;
    void SetBrakeIndicator(int32_t iImage) override;
    void SetThrottleIndicator(float fFraction) override;
    void SetSpeedScale(float fTopSpeed) override;
    void ShowShipSpeed(float fSpeed) override;
    bool IsPortraitOpen() override;

    bool GetCannonBalls(int32_t iSide, std::vector<uint8_t>& kBalls) override;
    bool IsCastingLocked() override;
    bool UseSelectedGroundSkill(const NiVector3& kPoint) override;
    bool GetCannonRecord(float& fRange, float& fHitRadius) override;
    int32_t GetShipEnergy() override;
    int32_t GetShipStatistic(int32_t iStat) override;

    void OnTutorialBattleEvent(int32_t iEvent) override;
    void RunTutorialBarrage(int32_t iSide) override;
    void FireTutorialShot(int32_t iSide, const NiVector3& kPoint) override;
    void UseTutorialWeapon() override;
};
