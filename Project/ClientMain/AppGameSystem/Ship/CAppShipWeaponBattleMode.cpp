/*
 * Turns the point under the cursor, a click or an attack key into a request for the ship's special
 * weapon. Constructors read the fitted parts and build range strips; each frame the strips follow
 * the ship, and GetZone() decides which cursor to show. A click must pass GetZone() before it
 * reaches Fire() or FireBarrage(), while the attack keys go there directly. Outside the tutorial
 * branches, CheckFire() runs before a request is sent. The barrage differs in that it keeps a list
 * of object ids, refreshed at intervals, and sends those on the chosen side.
 */
#include "CAppShipWeaponBattleMode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "AppIniUtil.h"
#include "AppItemTables.h"
#include "CAppActorBase.h"
#include "CAppAvatarShip.h"
#include "CAppCannonRangeDisplay.h"
#include "CAppObjectRegistry.h"
#include "CAppShipServices.h"
#include "CAppSpecialWeaponCtrl.h"
#include "CAppUserShipControl.h"
#include "NiMaterialProperty.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiTriShape.h"
#include "NiUtilFunc.h"

namespace
{
constexpr float WEAPON_PI = std::numbers::pi_v<float>;
// Radians per degree: 20.0f * DEGREES is about 0.349.
constexpr float DEGREES = 0.017453292f;
constexpr int32_t WEAPON_TARGET_TABLE_TYPE = 1;
} // namespace

// Shared ----------------------------------------------------------------------------------------------------------

CAppShipWeaponBattleMode::CAppShipWeaponBattleMode(CAppAvatarShip* pkShip, int32_t iCursor) : CAppShipBattleMode(pkShip)
{
    m_iCursor = iCursor;
    // Must happen here in the base constructor, because the derived constructors compute their
    // radii from both sizes.
    BodySizes(pkShip, m_fBodyA, m_fBodyB);
    if (const CAppShipItemRecord* pkWeapon = pkShip ? pkShip->GetPartRow(8) : nullptr)
        m_iEnergyCost = pkWeapon->m_iENUse;
}

CAppShipWeaponBattleMode::~CAppShipWeaponBattleMode() = default;

// The result is the common battle mode type because the barrage mode does not derive from
// CAppShipWeaponBattleMode.
std::unique_ptr<CAppShipBattleMode> CAppShipWeaponBattleMode::Create(char cLetter, CAppAvatarShip* pkShip,
                                                                     int32_t& iWeaponType)
{
    switch (cLetter)
    {
    case 'G':
        iWeaponType = 1;
        return std::make_unique<CAppShipYamatoBattleMode>(pkShip);
    case 'H':
        iWeaponType = 2;
        return std::make_unique<CAppShipTorpedoBattleMode>(pkShip);
    case 'A':
        iWeaponType = 3;
        return std::make_unique<CAppShipNiddleBattleMode>(pkShip);
    case 'M':
        iWeaponType = 4;
        return std::make_unique<CAppShipMineBattleMode>(pkShip);
    case 'R':
        iWeaponType = 5;
        return std::make_unique<CAppShipRammerBattleMode>(pkShip);
    default:
        // iWeaponType keeps the caller's value here, so the null pointer is the sign of an unknown
        // letter.
        return nullptr;
    }
}

bool CAppShipWeaponBattleMode::HasWeaponRecords(const CAppAvatarShip* pkShip)
{
    return pkShip && pkShip->GetPartRow(0) && pkShip->GetPartRow(8);
}

void CAppShipWeaponBattleMode::BodySizes(const CAppAvatarShip* pkShip, float& fA, float& fB)
{
    const CAppShipItemRecord* pkBody = pkShip ? pkShip->GetPartRow(0) : nullptr;
    fA = pkBody ? float(pkBody->m_iHullWidth) : 0.0f;
    fB = pkBody ? float(pkBody->m_iHullLength) : 0.0f;
}

float CAppShipWeaponBattleMode::WeaponRange()
{
    // Takes no ship: the value comes from the arms service, so it need not belong to the ship a
    // mode was built with.
    return float(GetShipArms().GetShipStatistic(RANGE_STATISTIC));
}

// Only tests: it neither starts the cooldown nor spends energy, so a second call straight after
// can pass as well. The cooldown comes first, so clicks during reloading show no message even when
// the stone or the energy is lacking too.
bool CAppShipWeaponBattleMode::CheckFire(CAppShipBattleMode& kMode, int32_t iEnergyCost)
{
    if (!kMode.GetCooldown().IsReady())
        return false;
    const CAppAvatarShip* pkShip = kMode.GetShip();
    if (!pkShip || !pkShip->GetPartRow(9))
    {
        GetShipHud().ShowMessage("MAGICSTONE_NOT_HAVE_MSG1");
        return false;
    }
    // Energy equal to the cost is enough: with a cost of 50, 50 passes and 49 is refused.
    if (GetShipArms().GetShipEnergy() < iEnergyCost)
    {
        GetShipHud().ShowMessage("ENERGE_NOT_ENOUGH_MSG1");
        return false;
    }
    return true;
}

void CAppShipWeaponBattleMode::Pulse(NiNode* pkDisplay, int8_t& cCounter, float fDeltaTime)
{
    // At least one step per call, so the pulse keeps moving at high frame rates: 0.016 s gives 1,
    // 0.05 s gives 5, and 0.005 s would give 0 without the lower bound.
    const int32_t iStep = std::max(1, int32_t(fDeltaTime * 100.0f));
    // The sum is taken unsigned and cut to eight bits, so the counter wraps from 127 to -128
    // without signed overflow.
    cCounter = int8_t(uint8_t(uint32_t(uint8_t(cCounter)) + uint32_t(iStep)));
    // The absolute value makes the wrapping counter a triangle wave: 0 gives 0.2, 64 gives 0.35,
    // -128 gives the peak 0.5, and -64 is back at 0.35. The wrap causes no visible jump, since 127
    // and -128 lie next to each other in alpha.
    if (auto* pkMaterial = static_cast<NiMaterialProperty*>(pkDisplay->FindProperty(NiProperty::MATERIAL)))
        pkMaterial->SetAlpha(std::fabs(float(cCounter) / 128.0f) * 0.3f + 0.2f);
}

float CAppShipWeaponBattleMode::GetPulseAlpha() const
{
    const auto* pkMaterial = static_cast<NiMaterialProperty*>(m_spDisplay->FindProperty(NiProperty::MATERIAL));
    return pkMaterial ? pkMaterial->GetAlpha() : 0.0f;
}

bool CAppShipWeaponBattleMode::LevelledShip(const CAppAvatarShip* pkShip, NiMatrix3x3& kRotation)
{
    NiNode* pkNode = pkShip ? pkShip->GetNode() : nullptr;
    if (!pkNode)
        return false;
    const NiVector3 kY = pkNode->GetRotate().GetColumn(1);
    const NiVector3 kUp(0.0f, 0.0f, 1.0f);
    // The cross product with the vertical has no height component, so the X column stays
    // horizontal and the ship's roll does not tilt the strips. For a Y axis of (0, 1, 0) the
    // result is the identity.
    kRotation.SetColumns(NiVector3::Cross(kY, kUp), kY, kUp);
    return true;
}

int32_t CAppShipWeaponBattleMode::CursorFor(const CAppShipBattleMode& kMode, int32_t iCursor)
{
    NiVector3 kPoint;
    if (!CAppUserShipControl::PickSea(kPoint) || !kMode.GetShip())
        return 0;
    // GetZone() is virtual, so the same test serves modes with one front zone and those with side
    // zones. Zone 0 is a valid hit; only -1 means outside.
    return kMode.GetZone(kPoint) != -1 && kMode.GetCooldown().IsReady() ? iCursor : 0;
}

// The place relative to the parent node, used for the display and the zone tests. Great cannon and
// torpedo requests start from ShipWorldPlace() instead, so the two must not be swapped freely.
NiVector3 CAppShipWeaponBattleMode::ShipPlace() const
{
    NiNode* pkNode = m_pkShip ? m_pkShip->GetNode() : nullptr;
    return pkNode ? pkNode->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
}

NiVector3 CAppShipWeaponBattleMode::ShipWorldPlace() const
{
    NiNode* pkNode = m_pkShip ? m_pkShip->GetNode() : nullptr;
    return pkNode ? pkNode->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
}

NiVector3 CAppShipWeaponBattleMode::Bow() const
{
    // GetShipForward() points astern in this code, hence the sign. The fallback without a ship
    // matches the one in TurnedForward(), whose result is subtracted for the same reason.
    return m_pkShip ? m_pkShip->GetShipForward() * -1.0f : NiVector3(0.0f, -1.0f, 0.0f);
}

void CAppShipWeaponBattleMode::BuildFrontSector(float fAngle, float fOuter, float fInner)
{
    // The hull length becomes the sector's base. The radii are stored without it, and GetZone()
    // adds it back, so a change to one side must be made to the other.
    m_fBase = m_fBodyB;
    m_fAngle = fAngle;
    m_fOuter = fOuter;
    m_fInner = fInner;
    m_spSector = CAppCannonRangeDisplay::MakeFrontSector("WeaponRange", m_fBase, fAngle, fOuter, fInner, SEGMENTS);
    m_spDisplay->AddChildNode(m_spSector);
    CAppCannonRangeDisplay::SetRangeProperties(m_spDisplay, false);
}

void CAppShipWeaponBattleMode::UpdateWithCursor(float fTime, float fDeltaTime)
{
    m_iCursorShown = CursorFor(*this, m_iCursor);
    SetSysCursor(m_iCursorShown);
    UpdateDisplay(fTime, fDeltaTime);
}

void CAppShipWeaponBattleMode::UpdateDisplay(float fTime, float fDeltaTime)
{
    NiMatrix3x3 kRotation;
    // Without a ship node the display keeps its last transform and the pulse stands still.
    if (!LevelledShip(m_pkShip, kRotation))
        return;
    m_spDisplay->SetRotate(kRotation);
    m_spDisplay->SetTranslate(ShipPlace());
    // Comes after the rotation and translation, so that the strips' world transforms follow the
    // ship in the same frame.
    m_spDisplay->Update(fTime);
    Pulse(m_spDisplay, ms_cPulse, fDeltaTime);
}

int32_t CAppShipWeaponBattleMode::GetZone(const NiVector3& kPosition) const
{
    const NiVector3 kF = Bow();
    // The apex lies half a hull length behind the ship, and both radii grow by a full length. With
    // length 200, inner 400 and outer 1100, the zone runs from 600 to 1300 from the apex, which is
    // 500 to 1200 ahead of the ship's centre.
    return InZoneSector(kPosition, ShipPlace() - kF * (m_fBase / 2.0f), m_fInner + m_fBase, m_fOuter + m_fBase, kF,
                        m_fAngle / 2.0f)
               ? 0
               : -1;
}

bool CAppShipWeaponBattleMode::OnClick(const NiVector3& kPosition)
{
    // The zone test comes before the tutorial branch, so a tutorial click must hit the zone too,
    // but it skips the cooldown, stone and energy checks.
    if (GetZone(kPosition) == -1)
        return false;
    // In the sea tutorial the weapon is the tutorial's: nothing goes to the server.
    if (GetShipWorld().GetWorldType() == CAppShipWorldServices::SEA_TUTORIAL_WORLD)
    {
        GetShipTutorial().UseTutorialWeapon();
        return true;
    }
    return Fire(kPosition);
}

void CAppShipWeaponBattleMode::FrontAttack()
{
    // Aims at full reach along the bow and calls Fire() directly, so neither the zone test nor the
    // tutorial branch of OnClick() applies.
    Fire(ShipWorldPlace() + Bow() * m_fOuter);
}

namespace
{
// The ship's forward vector turned about the vertical by t.
NiVector3 TurnedForward(const CAppAvatarShip* pkShip, float t)
{
    // A positive t turns clockwise seen from above: (0, 1, 0) becomes (sin t, cos t, 0).
    const NiVector3 kG = pkShip ? pkShip->GetShipForward() : NiVector3(0.0f, 1.0f, 0.0f);
    const float c = std::cos(t), s = std::sin(t);
    return NiVector3(c * kG.x + s * kG.y, -s * kG.x + c * kG.y, kG.z);
}
} // namespace

void CAppShipWeaponBattleMode::RightAttack()
{
    // A quarter of the full angle lies halfway between the bow and the sector's edge: a 20 degree
    // sector has its edge 10 degrees off the bow, and the key aims 5 degrees off it.
    Fire(ShipWorldPlace() - TurnedForward(m_pkShip, m_fAngle * 0.25f) * m_fOuter);
}

void CAppShipWeaponBattleMode::LeftAttack()
{
    Fire(ShipWorldPlace() - TurnedForward(m_pkShip, -m_fAngle * 0.25f) * m_fOuter);
}

// Great cannon and torpedo ----------------------------------------------------------------------------------------

CAppShipYamatoBattleMode::CAppShipYamatoBattleMode(CAppAvatarShip* pkShip) : CAppShipWeaponBattleMode(pkShip, 12)
{
    // Without both records no strip is built and the angle and radii stay 0.
    if (HasWeaponRecords(pkShip))
        BuildFrontSector(20.0f * DEGREES, m_fBodyB / 2.0f + WeaponRange(), 400.0f);
}

bool CAppShipYamatoBattleMode::Fire(const NiVector3& kTarget)
{
    if (!CheckFire(*this, m_iEnergyCost))
        return false;
    // Only the direction of the target counts. With an outer radius of 1100, a click 600 units
    // away still sends a point 1100 units away on the same line.
    NiVector3 kV = kTarget - ShipWorldPlace();
    // A target exactly on the ship gives no direction, so the shot goes over the bow.
    if (kV.Unitize() <= 0.0f)
        kV = Bow();
    return GetShipNet().SendWeaponRequest(18, ShipWorldPlace() + kV * m_fOuter);
}

CAppShipTorpedoBattleMode::CAppShipTorpedoBattleMode(CAppAvatarShip* pkShip) : CAppShipWeaponBattleMode(pkShip, 13)
{
    if (HasWeaponRecords(pkShip))
        BuildFrontSector(20.0f * DEGREES, m_fBodyB / 2.0f + WeaponRange(), 400.0f);
}

bool CAppShipTorpedoBattleMode::Fire(const NiVector3& kTarget)
{
    if (!CheckFire(*this, m_iEnergyCost))
        return false;
    // Torpedoes run level: the request point lies at the ship's height.
    const NiVector3 kShip = ShipWorldPlace();
    // Height is dropped before the vector is normalised, so the full outer radius is covered on
    // the water and a height difference does not shorten the run.
    NiVector3 kV(kTarget.x - kShip.x, kTarget.y - kShip.y, 0.0f);
    kV.Unitize();
    return GetShipNet().SendWeaponRequest(16, kShip + kV * m_fOuter);
}

// Ram -----------------------------------------------------------------------------------------------------------

CAppShipRammerBattleMode::CAppShipRammerBattleMode(CAppAvatarShip* pkShip) : CAppShipWeaponBattleMode(pkShip, 15)
{
    if (!HasWeaponRecords(pkShip))
        return;
    const int32_t iAngle =
        GetINI_Int(CAppSpecialWeaponCtrl::SettingsFile().c_str(), "RAMMER_WEAPON", "ANGLE", DEFAULT_ANGLE);
    // The zone starts closer than the great cannon's: with length 200 the inner radius is 100,
    // which after the base shift in GetZone() is 200 ahead of the ship's centre.
    BuildFrontSector(float(iAngle) * DEGREES, m_fBodyB / 2.0f + WeaponRange(), m_fBodyB / 2.0f);
}

bool CAppShipRammerBattleMode::Fire(const NiVector3& kTarget)
{
    if (!CheckFire(*this, m_iEnergyCost))
        return false;
    // The ship turns towards the point first, then rams.
    const NiVector3 kP = ShipPlace();
    // Points from the target back to the ship, the same astern convention as GetShipForward();
    // reversing it would turn the heading by half a circle.
    NiVector3 kD = kP - kTarget;
    kD.UnitizeFast();
    const float fHeading =
        WEAPON_PI / 2.0f + GetAngleFullCircle(1, NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 1.0f, 0.0f), kD);
    // Passes the ship's own place twice, so only the heading changes. Its result is not looked at;
    // Fire() reports the weapon request's alone.
    GetShipNet().SendSeaMove(kP, kP, fHeading);
    return GetShipNet().SendWeaponRequest(20, kTarget);
}

// Mines ---------------------------------------------------------------------------------------------------------

CAppShipMineBattleMode::CAppShipMineBattleMode(CAppAvatarShip* pkShip) : CAppShipWeaponBattleMode(pkShip, 14)
{
    if (HasWeaponRecords(pkShip))
    {
        BuildFrontSector(80.0f * DEGREES, m_fBodyB / 2.0f + WeaponRange(), m_fBodyB / 2.0f);
        // The rear sector: the front one turned by pi, opening towards the stern.
        m_spSector->SetRotate(NiMatrix3x3(-1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
        // The side zones open half as wide as the rear one: 40 degrees against 80.
        m_fSideAngle = m_fAngle / 2.0f;
        m_fSideOuter = m_fOuter;
        m_fSideInner = m_fInner + 50.0f;
        // Also fills m_fSideApex, which GetZone() needs to match the drawn strips, so this call
        // must precede the first zone test.
        m_spLeft = CAppCannonRangeDisplay::MakeSideSector("LeftCannonRange", m_fBodyA, m_fBodyB, m_fSideAngle,
                                                          m_fSideOuter, m_fSideInner, SEGMENTS / 2, m_fSideApex);
        m_spRight = CAppCannonRangeDisplay::CopyStrip(m_spLeft, "RightCannonRange");
        // Half a turn about the vertical puts the copied left strip on the other side of the ship.
        m_spRight->SetRotate(NiMatrix3x3(-1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
        m_spDisplay->AddChildNode(m_spLeft);
        m_spDisplay->AddChildNode(m_spRight);
        // BuildFrontSector() already made this call, but with false and before the side strips
        // hung under the display.
        CAppCannonRangeDisplay::SetRangeProperties(m_spDisplay, true);
    }
    m_spMarker = GetShipEffects().LoadMineInstallMarker();
}

CAppShipMineBattleMode::~CAppShipMineBattleMode()
{
    // The marker hangs under the mode root, not under this mode's display, and the root's own
    // reference would keep it in the scene after the mode is gone.
    HideMarker();
}

// Gives 1 astern, 3 to the right, 2 to the left and -1 elsewhere. The rear sector is tested first,
// so it wins where zones overlap.
int32_t CAppShipMineBattleMode::GetZone(const NiVector3& kPosition) const
{
    if (!m_pkShip)
        return -1;
    const NiVector3 kP = ShipPlace();
    const NiVector3 kF = Bow();
    const NiVector3 kL = m_pkShip->GetShipSide();
    // Mirrors the front sector: the apex lies half a length towards the bow and the zone opens
    // astern. With length 200, inner 100 and outer 1100 it covers 200 to 1200 behind the ship's
    // centre.
    if (InZoneSector(kPosition, kP + kF * (m_fBase / 2.0f), m_fInner + m_fBase, m_fOuter + m_fBase, kF * -1.0f,
                     m_fAngle / 2.0f))
        return 1;
    // The apex offset is added because the sector's centre is shifted by the same amount to the
    // opposite side, so it cancels out along the beam. With width 60, inner 150 and apex 40, the
    // near edge is 220 from the apex and 180 from the ship's centre.
    const float fNear = m_fBodyA / 2.0f + m_fSideInner + m_fSideApex;
    const float fFar = m_fBodyA / 2.0f + m_fSideOuter + m_fSideApex;
    if (InZoneSector(kPosition, kP + kL * m_fSideApex, fNear, fFar, kL * -1.0f, m_fSideAngle / 2.0f))
        return 3;
    if (InZoneSector(kPosition, kP - kL * m_fSideApex, fNear, fFar, kL, m_fSideAngle / 2.0f))
        return 2;
    return -1;
}

void CAppShipMineBattleMode::HideMarker()
{
    if (m_bMarkerShown && m_spMarker)
    {
        if (NiNode* pkParent = m_spMarker->GetParent())
            pkParent->RemoveChildNode(m_spMarker);
    }
    m_bMarkerShown = false;
}

void CAppShipMineBattleMode::UpdateWithCursor(float fTime, float fDeltaTime)
{
    NiVector3 kPoint;
    // When the cursor is off the sea, the marker and the cursor stay as the last frame left them.
    if (CAppUserShipControl::PickSea(kPoint) && m_pkShip)
    {
        if (GetZone(kPoint) != -1 && m_kCooldown.IsReady())
        {
            NiNode* pkRoot = GetModeRoot();
            if (m_spMarker && pkRoot)
            {
                // Attached only on the first frame in a zone; later frames just move it until
                // HideMarker() takes it off.
                if (!m_bMarkerShown)
                    pkRoot->AddChildNode(m_spMarker);
                m_bMarkerShown = true;
                m_spMarker->SetScale(INSTALL_RADIUS);
                m_spMarker->SetRotate(NiMatrix3x3::IDENTITY);
                m_spMarker->SetTranslate(kPoint);
                m_spMarker->Update(fTime);
            }
            // Cursor 1 stands in when no marker was loaded.
            m_iCursorShown = m_spMarker ? m_iCursor : 1;
        }
        else
        {
            m_iCursorShown = 0;
            HideMarker();
        }
        SetSysCursor(m_iCursorShown);
    }
    UpdateDisplay(fTime, fDeltaTime);
}

// Unlike the base version it does not pulse, so the strips keep a steady alpha and the frame time
// goes unused.
void CAppShipMineBattleMode::UpdateDisplay(float fTime, float)
{
    NiMatrix3x3 kRotation;
    if (!LevelledShip(m_pkShip, kRotation))
        return;
    m_spDisplay->SetRotate(kRotation);
    m_spDisplay->SetTranslate(ShipPlace());
    m_spDisplay->Update(fTime);
}

bool CAppShipMineBattleMode::OnClick(const NiVector3& kPosition)
{
    if (GetZone(kPosition) == -1)
        return false;
    if (m_kCooldown.IsReady())
        m_kLastInstall = kPosition;
    return Fire(kPosition);
}

void CAppShipMineBattleMode::Show(bool bShow)
{
    CAppShipBattleMode::Show(bShow);
    // Needed as a separate step because the marker is not a child of the display that the base
    // class handles.
    if (!bShow)
        HideMarker();
}

bool CAppShipMineBattleMode::Fire(const NiVector3& kTarget)
{
    if (!CheckFire(*this, m_iEnergyCost))
        return false;
    m_kLastInstall = kTarget;
    // Shown once the checks pass but before the request goes out, so it appears even if sending
    // then fails.
    GetShipEffects().ShowMineMarker(kTarget, INSTALL_RADIUS, MARKER_SECONDS);
    // The exact point is sent, not one stretched to the outer radius as for cannon and torpedo.
    return GetShipNet().SendWeaponRequest(21, kTarget);
}

void CAppShipMineBattleMode::FrontAttack()
{
    // Mines have no front zone, so this key drops them astern just as BackAttack() does. With an
    // outer radius of 1100 the point is 880 behind the ship.
    Fire(ShipPlace() - Bow() * (KEY_REACH * m_fOuter));
}

void CAppShipMineBattleMode::BackAttack()
{
    Fire(ShipPlace() - Bow() * (KEY_REACH * m_fOuter));
}

void CAppShipMineBattleMode::RightAttack()
{
    // GetShipSide() points to the left, so the right side is reached by subtracting it. It needs a
    // ship, hence the check.
    if (m_pkShip)
        Fire(ShipPlace() - m_pkShip->GetShipSide() * (KEY_REACH * m_fOuter));
}

void CAppShipMineBattleMode::LeftAttack()
{
    if (m_pkShip)
        Fire(ShipPlace() + m_pkShip->GetShipSide() * (KEY_REACH * m_fOuter));
}

// Lock-on barrage -------------------------------------------------------------------------------------------------

CAppShipNiddleBattleMode::CAppShipNiddleBattleMode(CAppAvatarShip* pkShip) : CAppShipBattleMode(pkShip)
{
    m_iCursor = 11;
    m_kLockOn.Load("%sLockon1.xml", "UID_LOCKON_01_ANIM");
    float fB = 0.0f;
    CAppShipWeaponBattleMode::BodySizes(pkShip, m_fBodyA, fB);
    if (const CAppShipItemRecord* pkWeapon = pkShip ? pkShip->GetPartRow(8) : nullptr)
        m_iEnergyCost = pkWeapon->m_iENUse;
    if (!CAppShipWeaponBattleMode::HasWeaponRecords(pkShip))
        return;
    m_fAngle = 30.0f * DEGREES;
    // Both radii start from half the hull's width, as this weapon fires sideways; the front
    // sectors use half the length.
    m_fOuter = m_fBodyA / 2.0f + CAppShipWeaponBattleMode::WeaponRange();
    m_fInner = m_fBodyA / 2.0f;
    // Sets m_fApex as well, which GetZone() uses to shift the sector centres.
    m_spLeft = CAppCannonRangeDisplay::MakeSideSector("LeftNiddleRange", m_fBodyA, fB, m_fAngle, m_fOuter, m_fInner,
                                                      CAppShipWeaponBattleMode::SEGMENTS, m_fApex);
    m_spRight = CAppCannonRangeDisplay::CopyStrip(m_spLeft, "RightNiddleRange");
    m_spDisplay->AddChildNode(m_spLeft);
    m_spDisplay->AddChildNode(m_spRight);
    CAppCannonRangeDisplay::SetRangeProperties(m_spDisplay, false);
}

CAppShipNiddleBattleMode::~CAppShipNiddleBattleMode() = default;

void CAppShipNiddleBattleMode::DrawLockOn(NiRenderer* pkRenderer, const NiCamera* pkCamera)
{
    m_kLockOn.Draw(pkRenderer, pkCamera, m_kTargets);
}

void CAppShipNiddleBattleMode::UpdateDisplay(float fTime, float fDeltaTime)
{
    NiMatrix3x3 kRotation;
    // m_spLeft is null when the weapon records were lacking; m_spRight is made together with it,
    // so one test covers both.
    if (!m_spLeft || !CAppShipWeaponBattleMode::LevelledShip(m_pkShip, kRotation))
        return;
    m_spLeft->SetRotate(kRotation);
    // The half turn stands on the right of the product, so it applies in the ship's own axes
    // before the heading. The strips carry the rotation here, while the display node gets only the
    // position.
    m_spRight->SetRotate(kRotation * NiMatrix3x3(-1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    m_spDisplay->SetTranslate(m_pkShip->GetNode()->GetTranslate());
    m_spDisplay->Update(fTime);
    CAppShipWeaponBattleMode::Pulse(m_spDisplay, ms_cPulse, fDeltaTime);
}

int32_t CAppShipNiddleBattleMode::GetZone(const NiVector3& kPosition) const
{
    NiNode* pkNode = m_pkShip ? m_pkShip->GetNode() : nullptr;
    // An outer radius of 0 means the constructor found no weapon records.
    if (!pkNode || m_fOuter <= 0.0f)
        return -1;
    const NiVector3 kP = pkNode->GetTranslate();
    const NiVector3 kL = m_pkShip->GetShipSide();
    const float fNear = m_fBodyA / 2.0f + m_fInner + m_fApex, fFar = m_fBodyA / 2.0f + m_fOuter + m_fApex;
    if (InZoneSector(kPosition, kP + kL * m_fApex, fNear, fFar, kL * -1.0f, m_fAngle / 2.0f))
        return 3;
    if (InZoneSector(kPosition, kP - kL * m_fApex, fNear, fFar, kL, m_fAngle / 2.0f))
        return 2;
    return -1;
}

void CAppShipNiddleBattleMode::UpdateWithCursor(float fTime, float fDeltaTime)
{
    UpdateDisplay(fTime, fDeltaTime);
    m_iCursorShown = CAppShipWeaponBattleMode::CursorFor(*this, m_iCursor);
    SetSysCursor(m_iCursorShown);
    m_kLockOn.Update(fTime, fDeltaTime);
    // Walking the registry is limited to about twice a second. Between runs the target list and
    // the sides kept on the actors can lag behind their real positions.
    if (fTime - m_fLastCollection > COLLECT_INTERVAL)
    {
        m_fLastCollection = fTime;
        CollectTargets();
    }
}

bool CAppShipNiddleBattleMode::AddTarget(CAppObjectBase* pkObject)
{
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    if (!pkActor || pkObject == m_pkShip || !pkObject->IsObjectType(WEAPON_TARGET_TABLE_TYPE) ||
        CAppObjectBase::IsDead(pkObject) || !pkObject->GetNode() || !m_pkShip || !m_pkShip->GetNode())
        return false;
    // Cleared before the range and zone tests, so an actor that has sailed out of reach loses its
    // old side, which FireBarrage() would otherwise still match.
    pkActor->SetTargetZone(-1);
    const NiVector3 kAt = pkObject->GetNode()->GetWorldTranslate();
    // Measured from the ship's centre, so this limit applies in addition to the zone's own far
    // edge.
    if (NiVector3::Distance(kAt, m_pkShip->GetNode()->GetWorldTranslate()) > m_fOuter)
        return false;
    if (const int32_t iSide = GetZone(kAt); iSide != -1)
    {
        // Ids are stored instead of pointers, so an object that disappears before firing is simply
        // not found by the lookup.
        m_kTargets.push_back(int32_t(pkObject->GetObjectID()));
        pkActor->SetTargetZone(iSide);
    }
    // False on every path, added or not, so the result does not tell whether the object joined the
    // list.
    return false;
}

void CAppShipNiddleBattleMode::CollectTargets()
{
    m_kTargets.clear();
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->ForEach([this](CAppObjectBase* pkObject) { return AddTarget(pkObject); });
}

bool CAppShipNiddleBattleMode::OnClick(const NiVector3& kPosition)
{
    const int32_t iSide = GetZone(kPosition);
    return iSide != -1 && FireBarrage(iSide);
}

bool CAppShipNiddleBattleMode::FireBarrage(int32_t iSide)
{
    // Placed here and not in OnClick(), so the attack keys reach the tutorial barrage too, without
    // the cooldown, stone and energy checks.
    if (GetShipWorld().GetWorldType() == CAppShipWorldServices::SEA_TUTORIAL_WORLD)
    {
        GetShipTutorial().RunTutorialBarrage(iSide);
        return true;
    }
    if (!CAppShipWeaponBattleMode::CheckFire(*this, m_iEnergyCost))
        return false;
    // Only the first 32 entries are looked at; those that are gone or no actors leave the list.
    std::vector<std::pair<int32_t, int32_t>> kPairs;
    std::vector<int32_t> kKept;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    for (size_t i = 0; i < m_kTargets.size(); i++)
    {
        // The limit counts list entries, not matches: with 40 targets, the last 8 are not fired at
        // even if they are on the chosen side, but they stay in the list.
        if (i >= size_t(MAX_PAIRS))
        {
            kKept.push_back(m_kTargets[i]);
            continue;
        }
        CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(AppObjectID(m_kTargets[i])) : nullptr;
        const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
        if (!pkActor)
            continue;
        kKept.push_back(m_kTargets[i]);
        // Compares the side stored by the last collection, not the present position. Targets on
        // the other side stay in the list but are not sent.
        if (pkActor->GetTargetZone() == iSide)
            kPairs.emplace_back(int32_t(pkObject->GetSecondID()), int32_t(pkObject->GetObjectID()));
    }
    // DrawLockOn() reads this list, so marks of dropped targets vanish with the next draw instead
    // of waiting for the next collection.
    m_kTargets.swap(kKept);
    // Sent even when no target matched, with an empty pair list.
    return GetShipNet().SendBarrage(iSide, kPairs);
}
