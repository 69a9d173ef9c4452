#include "CAppShipServices.h"

#include "AppLogOnce.h"

namespace
{
// One object can answer for all seven topics because its class derives from every topic interface
// and adds no data of its own.
CAppShipServicesAbsent s_kAbsentShip;

// Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
CAppShipServicesAbsent& AbsentShip()
{
    // The flag is shared by all topics, so the log line does not tell which one was empty;
    // GetMissingShipServices gives the names.
    static bool s_bSaid = false;
    WriteLogOnce(s_bSaid, "ship services are not installed: a neutral stand-in answers");
    return s_kAbsentShip;
}

CAppShipServices s_kInstalledShip;
} // namespace

void SetShipServices(const CAppShipServices& kServices)
{
    // Replaces all seven pointers; nothing is merged. To change one topic, copy the installed set,
    // alter that pointer and install the copy. Only pointers are stored, so the objects must live
    // until they are replaced here.
    s_kInstalledShip = kServices;
}

// This refers to the live registry, not a snapshot: after the next SetShipServices it shows the
// new set. Code that wants to restore the earlier services must take a copy first.
const CAppShipServices& GetInstalledShipServices()
{
    return s_kInstalledShip;
}

// Looks only at the pointers. An object derived from CAppShipServicesAbsent counts as present even
// where it still gives the neutral answers. An empty list means that every topic is filled.
std::vector<std::string> GetMissingShipServices()
{
    std::vector<std::string> kMissing;
    if (!s_kInstalledShip.m_pkEffects)
        kMissing.emplace_back("CAppShipEffectServices");
    if (!s_kInstalledShip.m_pkWorld)
        kMissing.emplace_back("CAppShipWorldServices");
    if (!s_kInstalledShip.m_pkNet)
        kMissing.emplace_back("CAppShipNetServices");
    if (!s_kInstalledShip.m_pkTargets)
        kMissing.emplace_back("CAppShipTargetServices");
    if (!s_kInstalledShip.m_pkHud)
        kMissing.emplace_back("CAppShipHudServices");
    if (!s_kInstalledShip.m_pkArms)
        kMissing.emplace_back("CAppShipArmsServices");
    if (!s_kInstalledShip.m_pkTutorial)
        kMissing.emplace_back("CAppShipTutorialServices");
    return kMissing;
}

CAppShipEffectServices& GetShipEffects()
{
    // AbsentShip runs only when the pointer is null, so a filled topic never causes the log line.
    // A reference kept by the caller does not follow a later SetShipServices; ask again instead.
    // The other six getters work the same way.
    return s_kInstalledShip.m_pkEffects ? *s_kInstalledShip.m_pkEffects : AbsentShip();
}

CAppShipWorldServices& GetShipWorld()
{
    return s_kInstalledShip.m_pkWorld ? *s_kInstalledShip.m_pkWorld : AbsentShip();
}

CAppShipNetServices& GetShipNet()
{
    return s_kInstalledShip.m_pkNet ? *s_kInstalledShip.m_pkNet : AbsentShip();
}

CAppShipTargetServices& GetShipTargets()
{
    return s_kInstalledShip.m_pkTargets ? *s_kInstalledShip.m_pkTargets : AbsentShip();
}

CAppShipHudServices& GetShipHud()
{
    return s_kInstalledShip.m_pkHud ? *s_kInstalledShip.m_pkHud : AbsentShip();
}

CAppShipArmsServices& GetShipArms()
{
    return s_kInstalledShip.m_pkArms ? *s_kInstalledShip.m_pkArms : AbsentShip();
}

CAppShipTutorialServices& GetShipTutorial()
{
    return s_kInstalledShip.m_pkTutorial ? *s_kInstalledShip.m_pkTutorial : AbsentShip();
}

// The absent stand-in: the neutral answers (what is sent or shown goes nowhere).

void CAppShipServicesAbsent::CreateEffectAt(const char* /*pcFile*/, const NiVector3& /*kPosition*/) {}

void CAppShipServicesAbsent::AttachEffect(const char* /*pcFile*/, NiNode* /*pkNode*/, uint32_t /*uiOwnerID*/) {}

void CAppShipServicesAbsent::AttachMark(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID)
{
    // A mark is a plain attached effect here, so a stand-in that records effects sees it.
    AttachEffect(pcFile, pkNode, uiOwnerID);
}

void CAppShipServicesAbsent::RemoveEffect(const char* /*pcFile*/, NiNode* /*pkNode*/) {}
void CAppShipServicesAbsent::SetEffectHidden(const char* /*pcFile*/, NiNode* /*pkNode*/, bool /*bHidden*/) {}

void CAppShipServicesAbsent::PlaySound3D(const char* /*pcFile*/, const NiVector3& /*kPosition*/) {}

void CAppShipServicesAbsent::ApplyResult(const CAppShipResult& /*kResult*/) {}

// Null is an ordinary answer here, so a caller must check the shot before using it; the marker
// loaders below answer null as well.
CAppShipWeaponShot* CAppShipServicesAbsent::CreateWeaponShot(int32_t /*iKind*/, const char* /*pcProjectile*/,
                                                             uint32_t /*uiOwnerID*/)
{
    return nullptr;
}

NiNode* CAppShipServicesAbsent::LoadStopMarker()
{
    return nullptr;
}

NiNode* CAppShipServicesAbsent::LoadHitRangeMarker()
{
    return nullptr;
}

NiNode* CAppShipServicesAbsent::LoadMineInstallMarker()
{
    return nullptr;
}

void CAppShipServicesAbsent::ShowCannonTarget(const NiVector3& /*kPoint*/, float /*fRadius*/, float /*fLifetime*/) {}

void CAppShipServicesAbsent::ShowMineMarker(const NiVector3& /*kPoint*/, float /*fRadius*/, float /*fLifetime*/) {}

void CAppShipServicesAbsent::ChangeHullPart(CAppObjectBase* /*pkShip*/, uint16_t /*usHullCode*/) {}

// False tells the caller that no part was fitted, and the ship is left untouched.
bool CAppShipServicesAbsent::FitShipPart(CAppObjectBase* /*pkShip*/, int32_t /*iSlot*/, uint16_t /*usCode*/)
{
    return false;
}

bool CAppShipServicesAbsent::IsCameraShakeOn()
{
    return false;
}

float CAppShipServicesAbsent::GetProjectileEffectDistance()
{
    return 10000.0f;
}

bool CAppShipServicesAbsent::IsAutoAcquisitionOn()
{
    return false;
}

int32_t CAppShipServicesAbsent::GetWorldType()
{
    return 0;
}

bool CAppShipServicesAbsent::IsStageState(int32_t /*iState*/)
{
    return false;
}

// kPosition is not written, so the caller may use it only after a true answer.
bool CAppShipServicesAbsent::GetAvatarPosition(NiVector3& /*kPosition*/)
{
    return false;
}

// Time stands still at 0, so code that waits for a later time never gets there; a test of timed
// behaviour must override this.
float CAppShipServicesAbsent::GetTime()
{
    return 0.0f;
}

// kOut keeps what the caller put in it, and the same goes for the four pointers of GetShipGunKeys.
bool CAppShipServicesAbsent::GetShipSkill(int32_t /*iKind*/, uint16_t /*usSkill*/, CAppShipSkill& /*kOut*/)
{
    return false;
}

bool CAppShipServicesAbsent::GetShipGunKeys(char /*cClass*/, const char* /*apcOut*/[4])
{
    return false;
}

const char* CAppShipServicesAbsent::GetClassTitle(int32_t /*iClass*/)
{
    return nullptr;
}

void CAppShipServicesAbsent::SendSeaMove(const NiVector3& /*kFrom*/, const NiVector3& /*kTo*/, float /*fHeading*/) {}

void CAppShipServicesAbsent::SendHeartbeat() {}

void CAppShipServicesAbsent::SendSpeed(float /*fSpeed*/) {}

void CAppShipServicesAbsent::SendBlocked(const NiVector3& /*kPosition*/, bool /*bStuck*/) {}

void CAppShipServicesAbsent::SendBattleMode(uint8_t /*ucMode*/) {}

// The caller cannot tell this false from a request that was refused; the other requests that
// return bool behave alike.
bool CAppShipServicesAbsent::SendCannonRequest(const NiVector3& /*kPoint*/, int32_t /*iSide*/, bool /*bAutomatic*/,
                                               int32_t /*iTargetID*/, const std::vector<uint8_t>& /*kBalls*/)
{
    return false;
}

bool CAppShipServicesAbsent::SendCloseAttack(int32_t /*iSide*/)
{
    return false;
}

bool CAppShipServicesAbsent::SendWeaponRequest(int32_t /*iSubtype*/, const NiVector3& /*kPoint*/)
{
    return false;
}

bool CAppShipServicesAbsent::SendBarrage(int32_t /*iSide*/, const std::vector<std::pair<int32_t, int32_t>>& /*kPairs*/)
{
    return false;
}

void CAppShipServicesAbsent::RequestShipInfo(uint32_t /*uiSecondID*/, uint32_t /*uiObjectID*/) {}

void CAppShipServicesAbsent::SendSeaToPort() {}

CAppObjectBase* CAppShipServicesAbsent::GetSelectedTarget()
{
    return nullptr;
}

void CAppShipServicesAbsent::ClearSelectedTarget() {}

void CAppShipServicesAbsent::SelectTarget(CAppObjectBase* /*pkObject*/) {}

bool CAppShipServicesAbsent::IsCursorOverPortEntrance()
{
    return false;
}

// kPoint is left unset along with the null, so it has a meaning only when an object is returned.
CAppObjectBase* CAppShipServicesAbsent::PickObjectUnderCursor(NiVector3& /*kPoint*/)
{
    return nullptr;
}

void CAppShipServicesAbsent::HighlightObject(CAppObjectBase* /*pkObject*/) {}

bool CAppShipServicesAbsent::HasLoot(CAppObjectBase* /*pkObject*/)
{
    return false;
}

bool CAppShipServicesAbsent::IsHostileTo(CAppObjectBase* /*pkObject*/)
{
    return false;
}

void CAppShipServicesAbsent::ShowMessage(const char* /*pcKey*/) {}

void CAppShipServicesAbsent::SetBrakeIndicator(int32_t /*iImage*/) {}

void CAppShipServicesAbsent::SetThrottleIndicator(float /*fFraction*/) {}

void CAppShipServicesAbsent::SetSpeedScale(float /*fTopSpeed*/) {}

void CAppShipServicesAbsent::ShowShipSpeed(float /*fSpeed*/) {}

bool CAppShipServicesAbsent::IsPortraitOpen()
{
    return false;
}

bool CAppShipServicesAbsent::GetCannonBalls(int32_t /*iSide*/, std::vector<uint8_t>& /*kBalls*/)
{
    return true;
}

bool CAppShipServicesAbsent::IsCastingLocked()
{
    return false;
}

bool CAppShipServicesAbsent::UseSelectedGroundSkill(const NiVector3& /*kPoint*/)
{
    return false;
}

// Neither output is written, so a caller needs its own values for range and hit radius after a
// false answer.
bool CAppShipServicesAbsent::GetCannonRecord(float& /*fRange*/, float& /*fHitRadius*/)
{
    return false;
}

// Being negative, -1 stays distinct from a real energy of 0, unlike the statistic below, whose 0
// could be a true value.
int32_t CAppShipServicesAbsent::GetShipEnergy()
{
    return -1;
}

int32_t CAppShipServicesAbsent::GetShipStatistic(int32_t /*iStat*/)
{
    return 0;
}

void CAppShipServicesAbsent::OnTutorialBattleEvent(int32_t /*iEvent*/) {}

void CAppShipServicesAbsent::RunTutorialBarrage(int32_t /*iSide*/) {}
void CAppShipServicesAbsent::FireTutorialShot(int32_t /*iSide*/, const NiVector3& /*kPoint*/) {}
void CAppShipServicesAbsent::UseTutorialWeapon() {}
