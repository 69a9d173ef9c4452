/*
 * Turns the server's special weapon records into effects, sounds, ship motion and flying shots. A
 * record is parsed into a local CAppWeaponRecord first, so a refused one leaves the controller as
 * it was. Launched mines and torpedoes are created at once but set moving one by one from Update,
 * while hits are shown at once or held by the ram queue or the shot until the right place is
 * reached. Controller and shot refer to each other by raw pointers, so whichever goes first has to
 * cut the link: Release clears the shot's side, ForgetShot the controller's.
 */
#include "CAppSpecialWeaponCtrl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AppIniUtil.h"
#include "AppItemTables.h"
#include "CAppActorBase.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanMonster.h"
#include "CAppPathManager.h"
#include "CAppShipCannonNodes.h"
#include "CAppShipServices.h"
#include "CAppShipWeaponShot.h"
#include "CAppUserShip.h"
#include "NiNode.h"
#include "NiRefString.h"
#include "NiUtilFunc.h"

namespace
{
// Indexed by the Name enum, so the order here must match it: LoadKeys stores the value of entry i
// in m_akNames[i]. Each key ends in an underscore because the hull's size letter is appended to
// it.
const char* const WEAPON_NAME_KEYS[CAppSpecialWeaponCtrl::NAME_COUNT] = {
    "FIRE_EFFECT_",      "FIRE_SOUND_",      "DAMAGE_EFFECT_",     "DAMAGE_SOUND_",
    "MODE_OPEN_EFFECT_", "MODE_OPEN_SOUND_", "MODE_CLOSE_EFFECT_", "MODE_CLOSE_SOUND_"};
} // namespace

CAppShipWeaponShot::~CAppShipWeaponShot()
{
    // The controller's tables hold raw pointers, so a shot that dies while attached must take
    // itself out, or a later Update or Release would reach freed memory. Release detaches with
    // SetController(nullptr), which makes this test fail for shots already let go.
    if (m_pkController)
        m_pkController->ForgetShot(this);
}

CAppSpecialWeaponCtrl::CAppSpecialWeaponCtrl(CAppUserShip* pkOwner) : m_pkOwner(pkOwner) {}

CAppSpecialWeaponCtrl::~CAppSpecialWeaponCtrl() = default;

// The result is allocated with new and belongs to the caller. The owner must not be null and needs
// its hull row and scene nodes beforehand, because the constructors read the names once and most
// of them also keep the nodes they find.
CAppSpecialWeaponCtrl* CAppSpecialWeaponCtrl::Create(char cLetter, CAppUserShip* pkOwner)
{
    switch (cLetter)
    {
    case 'M':
        return new CAppMineWeaponCtrl(pkOwner);
    case 'A':
        return new CAppNiddleWeaponCtrl(pkOwner);
    case 'R':
        return new CAppRammerWeaponCtrl(pkOwner);
    case 'H':
        return new CAppTorpedoWeaponCtrl(pkOwner);
    case 'G':
        return new CAppYamatoWeaponCtrl(pkOwner);
    default:
        return nullptr;
    }
}

std::string CAppSpecialWeaponCtrl::SettingsFile()
{
    // The file name is appended directly, so the setting path has to end with its own separator.
    // Without a path manager the name is relative to the working directory.
    return std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + "DevDataSetting.ini";
}

std::string CAppSpecialWeaponCtrl::SizedKey(const char* pcKey, char cSize)
{
    // This also catches the 0 that SizeOf gives for a missing hull, so no caller has to test for
    // one. The empty key is still passed on to the settings reader.
    if (cSize != 'S' && cSize != 'M' && cSize != 'B' && cSize != 'G')
        return "";
    // For example "PROJECTILE_" with 'M' gives "PROJECTILE_M".
    return std::string(pcKey) + cSize;
}

char CAppSpecialWeaponCtrl::SizeOf(const CAppShipItemRecord* pkHull)
{
    // The size letter is the first character of the hull's type text; 0 is no size letter and
    // becomes an empty key in SizedKey.
    return pkHull ? pkHull->m_acType[0] : 0;
}

void CAppSpecialWeaponCtrl::ReadName(std::string& kOut, const char* pcFile, const char* pcSection,
                                     const std::string& kKey)
{
    // The settings reader fills a NiRefString; its text is copied into the caller's string, so the
    // name does not depend on this local.
    NiRefString kValue;
    GetINI_StringOrDefault(kValue, pcFile, pcSection, kKey.c_str());
    kOut = kValue.GetText();
}

void CAppSpecialWeaponCtrl::ReadShotNames(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection,
                                          std::string& kProjectile, std::string* pkExplosionEffect,
                                          std::string* pkExplosionSound)
{
    const char cSize = SizeOf(pkHull);
    ReadName(kProjectile, pcFile, pcSection, SizedKey("PROJECTILE_", cSize));
    // Both explosion outputs are optional: the great cannon passes null for them and reads just
    // its projectile name.
    if (pkExplosionEffect)
        ReadName(*pkExplosionEffect, pcFile, pcSection, SizedKey("EXPLOSION_EFFECT_", cSize));
    if (pkExplosionSound)
        ReadName(*pkExplosionSound, pcFile, pcSection, SizedKey("EXPLOSION_SOUND_", cSize));
}

void CAppSpecialWeaponCtrl::LoadKeys(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection)
{
    const char cSize = SizeOf(pkHull);
    for (int32_t i = 0; i < NAME_COUNT; i++)
        ReadName(m_akNames[i], pcFile, pcSection, SizedKey(WEAPON_NAME_KEYS[i], cSize));
}

// Traced by mode: 0 to 2 plays the open pair, 2 to 1 the close pair, 1 to 0 nothing and 2 to 3
// nothing. The old mode is not looked at when the new one is 2, so 2 to 2 plays the open pair
// again; the caller should call this on real changes.
void CAppSpecialWeaponCtrl::PlayModeChange(int32_t iNewMode, int32_t iOldMode)
{
    const std::string* pkEffect = nullptr;
    const std::string* pkSound = nullptr;
    if (iNewMode == 2)
    {
        pkEffect = &m_akNames[MODE_OPEN_EFFECT];
        pkSound = &m_akNames[MODE_OPEN_SOUND];
    }
    else if (iOldMode == 2 && (iNewMode == 0 || iNewMode == 1))
    {
        pkEffect = &m_akNames[MODE_CLOSE_EFFECT];
        pkSound = &m_akNames[MODE_CLOSE_SOUND];
    }
    // Effect and sound are chosen together, so testing one pointer covers both.
    if (!pkEffect)
        return;
    if (!pkEffect->empty())
        GetShipEffects().AttachEffect(pkEffect->c_str(), FindNode("center"), m_pkOwner->GetObjectID());
    if (!pkSound->empty())
        GetShipEffects().PlaySound3D(pkSound->c_str(), ShipPosition());
}

// Because of the fallback, the result is null only when the ship has no scene node at all. Callers
// that read a position from it still have to test for that.
NiNode* CAppSpecialWeaponCtrl::FindNode(const char* pcName) const
{
    NiNode* pkNode = CAppShipCannonNodes::Find(m_pkOwner->GetNode(), pcName);
    return pkNode ? pkNode : m_pkOwner->GetNode();
}

NiVector3 CAppSpecialWeaponCtrl::ShipPosition() const
{
    NiNode* pkNode = m_pkOwner->GetNode();
    // A ship without a scene node counts as standing at the origin, so callers get a usable vector
    // in either case.
    return pkNode ? pkNode->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
}

void CAppSpecialWeaponCtrl::ShowResult(const CAppShipResult& kResult) const
{
    // The result is applied before the target is looked up, so it takes effect even when the
    // target is not in the registry, and no target pointer is held across the call. What follows
    // is presentation.
    GetShipEffects().ApplyResult(kResult);
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkTarget =
        pkRegistry ? pkRegistry->GetObject(static_cast<AppObjectID>(kResult.m_iTargetID)) : nullptr;
    if (!pkTarget)
        return;
    const NiVector3 kAt = pkTarget->GetNode() ? pkTarget->GetNode()->GetWorldTranslate() : NiVector3(0, 0, 0);
    // The cast gives null for a target that is not a CAppActorBase. Such a target gets no damage
    // effect, but the sound still plays at its place.
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget);
    if (NiNode* pkNode = pkActor ? pkActor->GetAttachNode(2) : nullptr)
        GetShipEffects().AttachEffect(m_akNames[DAMAGE_EFFECT].c_str(), pkNode, m_pkOwner->GetObjectID());
    GetShipEffects().PlaySound3D(m_akNames[DAMAGE_SOUND].c_str(), kAt);
    if (kResult.m_iResultCode == 1 && NiIsKindOf(CAppOceanMonster::ms_kTypeRecord, pkTarget))
        GetShipEffects().PlaySound3D("Mon_Scream_02.wav", kAt);
}

void CAppSpecialWeaponCtrl::ShowHits(const std::vector<CAppWeaponHit>& kHits) const
{
    for (const CAppWeaponHit& kHit : kHits)
        ShowResult(kHit.ToResult(static_cast<int32_t>(m_pkOwner->GetObjectID())));
}

void CAppSpecialWeaponCtrl::PlayFire(NiNode* pkNode) const
{
    GetShipEffects().AttachEffect(m_akNames[FIRE_EFFECT].c_str(), pkNode, m_pkOwner->GetObjectID());
    GetShipEffects().PlaySound3D(m_akNames[FIRE_SOUND].c_str(), pkNode ? pkNode->GetWorldTranslate() : ShipPosition());
}

// The pointer is taken by reference so that the caller's own table entry becomes null. The shot is
// neither deleted nor cancelled here: a caller that wants it stopped must call SetCancelled first,
// while it still has the pointer. A null entry is fine, and removing a map or vector entry is left
// to the caller.
void CAppSpecialWeaponCtrl::Release(CAppShipWeaponShot*& pkShot)
{
    if (pkShot)
        pkShot->SetController(nullptr);
    pkShot = nullptr;
}

// Mines ---------------------------------------------------------------------------------------------------------

CAppMineWeaponCtrl::CAppMineWeaponCtrl(CAppUserShip* pkOwner) : CAppSpecialWeaponCtrl(pkOwner)
{
    // The nodes are looked up once and held by reference-counted pointers. A hull without the
    // named node uses the ship's own scene node instead.
    m_spRight = FindNode("rmine");
    m_spLeft = FindNode("lmine");
    // The qualified name makes plain which LoadKeys runs: during construction a virtual call would
    // not reach a further derived class anyway.
    CAppMineWeaponCtrl::LoadKeys(pkOwner->GetPartRow(0), SettingsFile().c_str(), "MINE_EFFECT");
}

CAppMineWeaponCtrl::~CAppMineWeaponCtrl()
{
    // Mines can outlive the controller. Without this their destructors would call ForgetShot on a
    // destroyed object.
    for (CAppShipWeaponShot*& pkMine : m_apkMines)
        Release(pkMine);
}

void CAppMineWeaponCtrl::LoadKeys(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection)
{
    ReadShotNames(pkHull, pcFile, pcSection, m_kProjectile, &m_kExplosionEffect, &m_kExplosionSound);
    CAppSpecialWeaponCtrl::LoadKeys(pkHull, pcFile, pcSection);
}

bool CAppMineWeaponCtrl::OnLaunch(const uint8_t* pucData, size_t uiSize)
{
    CAppWeaponRecord kRecord;
    if (!kRecord.Read(CAppWeaponRecord::MINE_LAUNCH, pucData, uiSize) ||
        kRecord.m_iAnnounced > CAppWeaponRecord::MAX_MINES)
        return false;
    // The record is kept because Update reads the drop points and times from it later. A new
    // launch replaces it, and with it the countdown of the previous one.
    m_kLaunch = kRecord;
    m_iMinesLeft = static_cast<int32_t>(m_kLaunch.m_kShots.size());
    for (const CAppWeaponShotPoint& kMine : m_kLaunch.m_kShots)
    {
        // Slots past the table are skipped: their mines never drop.
        if (kMine.m_iID >= SLOT_COUNT)
            continue;
        // A reference to the table slot, so the assignments below and Release change the table
        // itself.
        CAppShipWeaponShot*& pkSlot = m_apkMines[kMine.m_iID];
        if (pkSlot)
        {
            // Cancelling has to come before Release, which sets the slot to null. The old mine
            // must stop because its slot number now names a new one.
            pkSlot->SetCancelled();
            Release(pkSlot);
        }
        pkSlot = GetShipEffects().CreateWeaponShot(CAppShipWeaponShot::MINE, m_kProjectile.c_str(),
                                                   m_pkOwner->GetObjectID());
        // Creation may give null; the slot then stays empty and Update passes over that mine.
        if (pkSlot)
            pkSlot->SetController(this);
    }
    return true;
}

void CAppMineWeaponCtrl::Update(float fTime, float /*fDelta*/)
{
    // Each drop sets m_fLastDrop to fTime, which makes the difference 0 and ends the loop, so one
    // call drops at most one mine even after a long frame. The start value of -1000 lets the first
    // mine go at once: three mines launched at 10.0 s drop on the first frames at or after about
    // 10.0, 10.3 and 10.6 s.
    while (m_iMinesLeft > 0 && fTime - m_fLastDrop >= SHOT_INTERVAL)
    {
        // The last remaining mine drops first.
        const CAppWeaponShotPoint& kMine = m_kLaunch.m_kShots[static_cast<size_t>(--m_iMinesLeft)];
        CAppShipWeaponShot* pkShot = kMine.m_iID < SLOT_COUNT ? m_apkMines[kMine.m_iID] : nullptr;
        // The countdown has already moved past this mine and m_fLastDrop is unchanged, so a
        // missing shot costs one frame rather than a whole interval.
        if (!pkShot)
            return;
        NiNode* pkNode = m_bRightNext ? m_spRight.Get() : m_spLeft.Get();
        const NiVector3 kStart = pkNode ? pkNode->GetWorldTranslate() : ShipPosition();
        // Times come in milliseconds and are converted to float seconds before the subtraction, so
        // a short unsigned time cannot wrap around. A time of 3000 ms gives 1.75 s; 1000 ms would
        // give -0.25 s and is raised to 0.1 s. A lifetime of 30000 ms gives 90 s.
        pkShot->SetupMine(kStart, NiVector3(kMine.m_fX, kMine.m_fY, MINE_DEPTH),
                          static_cast<float>(m_kLaunch.m_uiLifetimeMs) * 0.001f + 60.0f,
                          std::max(0.1f, static_cast<float>(m_kLaunch.m_uiTimeMs) * 0.001f - 1.25f), m_kLaunch.m_iValue,
                          kMine.m_iID);
        m_pkOwner->PlaySubAction(m_bRightNext ? 1 : 2);
        PlayFire(pkNode);
        m_fLastDrop = fTime;
        // The side is kept between launches, so a launch after an odd number of drops starts on
        // the other side.
        m_bRightNext = !m_bRightNext;
    }
}

bool CAppMineWeaponCtrl::OnResult(const uint8_t* pucData, size_t uiSize)
{
    CAppWeaponRecord kRecord;
    if (!kRecord.Read(CAppWeaponRecord::MINE_EXPLOSION, pucData, uiSize))
        return false;
    // The hits are shown before the slot is examined, so they count even if the slot is out of
    // range or its mine is already gone. In both cases the record is still valid and the answer is
    // true.
    ShowHits(kRecord.m_kHits);
    if (kRecord.m_ucSlot >= SLOT_COUNT)
        return true;
    CAppShipWeaponShot*& pkMine = m_apkMines[kRecord.m_ucSlot];
    if (pkMine)
    {
        // The position is read first because Release sets pkMine to null.
        const NiVector3 kAt = pkMine->GetPosition();
        GetShipEffects().CreateEffectAt(m_kExplosionEffect.c_str(), kAt);
        GetShipEffects().PlaySound3D(m_kExplosionSound.c_str(), kAt);
        pkMine->SetCancelled();
        Release(pkMine);
    }
    return true;
}

bool CAppMineWeaponCtrl::CancelMines(const uint8_t* pucData, size_t uiSize)
{
    CAppWeaponRecord kRecord;
    if (!kRecord.Read(CAppWeaponRecord::MINE_CANCEL, pucData, uiSize))
        return false;
    // At most SLOT_COUNT entries are read, and each is checked before it is used as an index. A
    // slot listed twice is skipped the second time, since Release has emptied it.
    for (size_t i = 0; i < kRecord.m_kSlots.size() && i < size_t(SLOT_COUNT); i++)
    {
        const uint8_t ucSlot = kRecord.m_kSlots[i];
        if (ucSlot >= SLOT_COUNT || !m_apkMines[ucSlot])
            continue;
        m_apkMines[ucSlot]->SetCancelled();
        Release(m_apkMines[ucSlot]);
    }
    return true;
}

void CAppMineWeaponCtrl::ForgetMine(int32_t iSlot)
{
    // Unlike CancelMines, this does not cancel the shot; it just breaks the link between the two.
    if (iSlot >= 0 && iSlot < SLOT_COUNT)
        Release(m_apkMines[iSlot]);
}

bool CAppMineWeaponCtrl::ReleaseShot(int32_t iKind, int32_t iKey)
{
    // GetMine gives null for a key out of range as well as for an empty slot, so both answer
    // false.
    if (iKind != CAppShipWeaponShot::MINE || !GetMine(iKey))
        return false;
    ForgetMine(iKey);
    return true;
}

void CAppMineWeaponCtrl::ForgetShot(CAppShipWeaponShot* pkShot)
{
    for (CAppShipWeaponShot*& pkMine : m_apkMines)
    {
        // When this is called from the shot's destructor, the shot is still intact enough for
        // Release to call SetController on it, as the destructor's body is still running.
        if (pkMine == pkShot)
            Release(pkMine);
    }
}

// Needles -------------------------------------------------------------------------------------------------------

CAppNiddleWeaponCtrl::CAppNiddleWeaponCtrl(CAppUserShip* pkOwner) : CAppSpecialWeaponCtrl(pkOwner)
{
    // This class does not override LoadKeys, so the eight shared names are all it reads.
    LoadKeys(pkOwner->GetPartRow(0), SettingsFile().c_str(), "NIDDLE_EFFECT");
}

void CAppNiddleWeaponCtrl::OnLaunchOnly(int32_t iSide)
{
    // For needles the configured fire effect is a stem without side or extension: a value of "abc"
    // becomes "abc_R.nif" for side 3 and "abc_L.nif" for any other side.
    const std::string kFile = m_akNames[FIRE_EFFECT] + (iSide == 3 ? "_R" : "_L") + ".nif";
    NiNode* pkCenter = FindNode("center");
    GetShipEffects().AttachEffect(kFile.c_str(), pkCenter, m_pkOwner->GetObjectID());
    m_pkOwner->PlaySubAction(iSide == 3 ? 2 : 1);
    GetShipEffects().PlaySound3D(m_akNames[FIRE_SOUND].c_str(), ShipPosition());
}

bool CAppNiddleWeaponCtrl::OnResult(const uint8_t* pucData, size_t uiSize)
{
    CAppWeaponRecord kRecord;
    if (!kRecord.Read(CAppWeaponRecord::NEEDLE_FIRE, pucData, uiSize))
        return false;
    // Launch and hits come in one record, whose value is the side. The firing is shown first, then
    // the hits, with no flight time between them.
    OnLaunchOnly(kRecord.m_iValue);
    ShowHits(kRecord.m_kHits);
    return true;
}

// Rammer --------------------------------------------------------------------------------------------------------

CAppRammerWeaponCtrl::CAppRammerWeaponCtrl(CAppUserShip* pkOwner) : CAppSpecialWeaponCtrl(pkOwner)
{
    // FindNode falls back to the ship's scene node, so this is null only for a ship without one.
    m_spRam = FindNode("ram");
    CAppRammerWeaponCtrl::LoadKeys(pkOwner->GetPartRow(0), SettingsFile().c_str(), "RAMMER_EFFECT");
}

void CAppRammerWeaponCtrl::LoadKeys(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection)
{
    const char cSize = SizeOf(pkHull);
    // The medium hulls share the small hulls' ram names.
    const char cRamSize = cSize == 'M' ? 'S' : cSize;
    // A medium hull reads "BOOST_EFFECT_M" here but "RAM_EFFECT_S" below; the shared names still
    // use its own letter.
    ReadName(m_kBoostEffect, pcFile, pcSection, SizedKey("BOOST_EFFECT_", cSize));
    ReadName(m_kBoostSound, pcFile, pcSection, SizedKey("BOOST_SOUND_", cSize));
    ReadName(m_kRamEffect, pcFile, pcSection, SizedKey("RAM_EFFECT_", cRamSize));
    ReadName(m_kRamSound, pcFile, pcSection, SizedKey("RAM_SOUND_", cRamSize));
    CAppSpecialWeaponCtrl::LoadKeys(pkHull, pcFile, pcSection);
}

bool CAppRammerWeaponCtrl::OnLaunch(const uint8_t* pucData, size_t uiSize)
{
    CAppWeaponRecord kRecord;
    if (!kRecord.Read(CAppWeaponRecord::RAM_START, pucData, uiSize))
        return false;
    const float fDuration = static_cast<float>(kRecord.m_uiTimeMs) * 0.001f;
    // The record gives just x and y; the ram's end lies at height 0.
    const NiVector3 kTarget(kRecord.m_afPoint[0], kRecord.m_afPoint[1], 0.0f);
    NiVector3 kDelta = kTarget - ShipPosition();
    const float fDistance = kDelta.Length();
    // A target too far for a number is no ram.
    if (!std::isfinite(fDistance))
        return false;
    // The launch is accepted from here on. No member may be changed above this point, or a refused
    // record would disturb the ram in progress.
    m_kTarget = kTarget;
    m_kStart = ShipPosition();
    // A ship already at the target gets a zero direction instead of a division by zero.
    m_kDirection = fDistance > 0.0f ? kDelta * (1.0f / fDistance) : NiVector3(0.0f, 0.0f, 0.0f);
    // OnResult compares this serial to match hits with their ram.
    m_iSerial = kRecord.m_iValue;
    // Hits still waiting belong to the previous ram's line and serial, so they are dropped.
    m_kQueued.clear();
    // A ram of no duration ends on its first update instead of dividing by zero.
    m_fTimeLeft = fDuration > 0.0f ? fDuration : 1e-6f;
    // Stays off until EndRam turns it on again, so a new way of ending the ram must go through
    // EndRam.
    m_pkOwner->SetPlaceEnabled(false);
    m_pkOwner->GetShipMotion()->SetTargetPosition(m_kTarget);
    const float fHeading =
        GetAngleFullCircle(1, NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 1.0f, 0.0f), -m_kDirection) +
        std::numbers::pi_v<float> / 2.0f;
    m_pkOwner->SetMotionHeading(fHeading);
    m_pkOwner->SetDestHeading(fHeading);
    // The speed has to be read before SetSpeed replaces it; EndRam puts it back.
    m_fSpeedBefore = m_pkOwner->GetSpeed();
    // The speed makes the ship cover the distance in the announced time: 600 units in 3000 ms give
    // 200 units per second.
    m_pkOwner->SetSpeed(fDuration > 0.0f ? fDistance / fDuration : 0.0f);
    NiNode* pkCenter = FindNode("center");
    GetShipEffects().AttachEffect(m_kRamEffect.c_str(), pkCenter, m_pkOwner->GetObjectID());
    GetShipEffects().PlaySound3D(m_kRamSound.c_str(), m_spRam ? m_spRam->GetWorldTranslate() : m_kStart);
    if (!m_kBoostEffect.empty())
        GetShipEffects().AttachEffect(m_kBoostEffect.c_str(), pkCenter, m_pkOwner->GetObjectID());
    if (!m_kBoostSound.empty())
        GetShipEffects().PlaySound3D(m_kBoostSound.c_str(), m_kStart);
    return true;
}

bool CAppRammerWeaponCtrl::OnResult(const uint8_t* pucData, size_t uiSize)
{
    CAppWeaponRecord kRecord;
    if (!kRecord.Read(CAppWeaponRecord::RAM_RESULTS, pucData, uiSize))
        return false;
    // Hits of another ram are ignored, but the record itself was well formed, so the answer is
    // still true.
    if (kRecord.m_iValue != m_iSerial)
        return true;
    // Hits are not shown on arrival; Update shows each one when the ship passes its target.
    for (const CAppWeaponHit& kHit : kRecord.m_kHits)
        m_kQueued.push_back(kHit.ToResult(static_cast<int32_t>(m_pkOwner->GetObjectID())));
    return true;
}

bool CAppRammerWeaponCtrl::IsPast(const NiVector3& kPoint, const NiVector3& kEnd) const
{
    // The line starts where the ram began and ends at kEnd, which is either the ram's target or
    // the place of a hit object. The function answers 0 for a point at or beyond the end, hence
    // the comparison.
    return IsPastSegmentEnd(kPoint, m_kStart, kEnd) == 0;
}

void CAppRammerWeaponCtrl::EndRam()
{
    // Running this twice in one Update, when time runs out in the frame that passes the target,
    // does no harm: it sets the same values again.
    m_pkOwner->SetPlaceEnabled(true);
    m_pkOwner->SetSpeed(m_fSpeedBefore);
    m_fTimeLeft = 0.0f;
}

void CAppRammerWeaponCtrl::Update(float /*fTime*/, float fDelta)
{
    if (m_fTimeLeft <= 0.0f)
        return;
    m_fTimeLeft -= fDelta;
    if (m_fTimeLeft <= 0.0f)
        EndRam();
    const NiVector3 kShip = ShipPosition();
    // Passing the target ends the ram even with time left, and it releases the queued hits in the
    // loop below.
    const bool bPassed = IsPast(kShip, m_kTarget);
    if (bPassed)
        EndRam();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    std::vector<CAppShipResult> kKept;
    for (const CAppShipResult& kResult : m_kQueued)
    {
        CAppObjectBase* pkTarget = pkRegistry->GetObject(static_cast<AppObjectID>(kResult.m_iTargetID));
        // A hit whose target is no longer registered is dropped from the queue without being
        // shown.
        if (!pkTarget)
            continue;
        const NiVector3 kAt = pkTarget->GetNode() ? pkTarget->GetNode()->GetWorldTranslate() : NiVector3(0, 0, 0);
        // With a ram from x = 0 to x = 100 and the ship at 60, a hit on an object at 50 is shown
        // now, while one at 80 waits until the ship gets there.
        if (bPassed || IsPast(kShip, kAt))
            ShowResult(kResult);
        else
            kKept.push_back(kResult);
    }
    // The hits still waiting are gathered in a second list and swapped in afterwards, so the queue
    // is not changed while it is being walked.
    m_kQueued.swap(kKept);
}

// Torpedoes -----------------------------------------------------------------------------------------------------

CAppTorpedoWeaponCtrl::CAppTorpedoWeaponCtrl(CAppUserShip* pkOwner) : CAppSpecialWeaponCtrl(pkOwner)
{
    m_spRight = FindNode("rtube");
    m_spLeft = FindNode("ltube");
    CAppTorpedoWeaponCtrl::LoadKeys(pkOwner->GetPartRow(0), SettingsFile().c_str(), "TORPEDO_EFFECT");
}

CAppTorpedoWeaponCtrl::~CAppTorpedoWeaponCtrl()
{
    // Torpedoes still flying must not call back into a destroyed controller.
    for (auto& kEntry : m_kTorpedoes)
        Release(kEntry.second);
}

void CAppTorpedoWeaponCtrl::LoadKeys(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection)
{
    ReadShotNames(pkHull, pcFile, pcSection, m_kProjectile, &m_kExplosionEffect, &m_kExplosionSound);
    CAppSpecialWeaponCtrl::LoadKeys(pkHull, pcFile, pcSection);
}

CAppShipWeaponShot* CAppTorpedoWeaponCtrl::FindTorpedo(int32_t iID) const
{
    // Uses find rather than the index operator, which would add a null entry for an unknown id and
    // so upset the empty test in Update.
    const auto kFound = m_kTorpedoes.find(iID);
    return kFound == m_kTorpedoes.end() ? nullptr : kFound->second;
}

bool CAppTorpedoWeaponCtrl::OnLaunch(const uint8_t* pucData, size_t uiSize)
{
    CAppWeaponRecord kRecord;
    if (!kRecord.Read(CAppWeaponRecord::TORPEDO_LAUNCH, pucData, uiSize))
        return false;
    m_kLaunch = kRecord;
    m_iTorpedoesLeft = static_cast<int32_t>(m_kLaunch.m_kShots.size());
    for (const CAppWeaponShotPoint& kTorpedo : m_kLaunch.m_kShots)
    {
        // Torpedoes are registered at launch, before Update sets them moving, so a result that
        // arrives in between can already find its shot.
        CAppShipWeaponShot* pkShot = GetShipEffects().CreateWeaponShot(CAppShipWeaponShot::TORPEDO,
                                                                       m_kProjectile.c_str(), m_pkOwner->GetObjectID());
        if (!pkShot)
            continue;
        pkShot->SetController(this);
        pkShot->SetTorpedoInfo(kTorpedo.m_iID, m_akNames[DAMAGE_EFFECT].c_str(), m_akNames[DAMAGE_SOUND].c_str(),
                               m_kExplosionEffect.c_str(), m_kExplosionSound.c_str());
        // A reused id lets go of the older torpedo, which flies on without this controller.
        if (CAppShipWeaponShot*& pkOld = m_kTorpedoes[kTorpedo.m_iID])
            Release(pkOld);
        // The index lookup above has already made the entry, null for a new id; this fills it.
        m_kTorpedoes[kTorpedo.m_iID] = pkShot;
    }
    return true;
}

void CAppTorpedoWeaponCtrl::Update(float fTime, float /*fDelta*/)
{
    // Works like the mine countdown: at most one torpedo per call, last entry first. With no
    // torpedoes registered the countdown rests.
    while (m_iTorpedoesLeft > 0 && !m_kTorpedoes.empty() && fTime - m_fLastLaunch >= SHOT_INTERVAL)
    {
        const CAppWeaponShotPoint& kTorpedo = m_kLaunch.m_kShots[static_cast<size_t>(--m_iTorpedoesLeft)];
        CAppShipWeaponShot* pkShot = FindTorpedo(kTorpedo.m_iID);
        if (!pkShot)
            return;
        NiNode* pkTube = m_bRightNext ? m_spRight.Get() : m_spLeft.Get();
        const NiVector3 kStart = pkTube ? pkTube->GetWorldTranslate() : ShipPosition();
        // The target takes the height of the tube, so start and end are level.
        pkShot->SetupTorpedo(kStart, NiVector3(kTorpedo.m_fX, kTorpedo.m_fY, kStart.z),
                             static_cast<float>(m_kLaunch.m_uiTimeMs) * 0.001f);
        m_pkOwner->PlaySubAction(m_bRightNext ? 1 : 2);
        PlayFire(pkTube);
        m_fLastLaunch = fTime;
        m_bRightNext = !m_bRightNext;
    }
}

bool CAppTorpedoWeaponCtrl::OnResult(const uint8_t* pucData, size_t uiSize)
{
    CAppWeaponRecord kRecord;
    if (!kRecord.Read(CAppWeaponRecord::TORPEDO_RESULTS, pucData, uiSize) ||
        kRecord.m_iAnnounced > CAppWeaponRecord::MAX_TORPEDO_RESULTS)
        return false;
    // The record's value is the torpedo id; null here means that the torpedo has finished or was
    // not created.
    CAppShipWeaponShot* pkShot = FindTorpedo(kRecord.m_iValue);
    const NiVector3 kHit(kRecord.m_afPoint[0], kRecord.m_afPoint[1], 0.0f);
    for (const CAppWeaponHit& kEntry : kRecord.m_kHits)
    {
        const CAppShipResult kResult = kEntry.ToResult(static_cast<int32_t>(m_pkOwner->GetObjectID()));
        // With no torpedo to wait for, or one already past the hit point, the hit is shown now.
        // Otherwise the torpedo carries it and gets the hit point as its new target.
        if (!pkShot || pkShot->HasPassed(kHit))
        {
            ShowResult(kResult);
            if (pkShot)
                pkShot->SetHit();
        }
        else
        {
            pkShot->AddResult(kResult);
            pkShot->SetTargetPoint(kHit);
        }
    }
    return true;
}

bool CAppTorpedoWeaponCtrl::ReleaseShot(int32_t iKind, int32_t iKey)
{
    // A wrong kind is mapped to end(), so it takes the same path as an unknown id.
    const auto kFound = iKind == CAppShipWeaponShot::TORPEDO ? m_kTorpedoes.find(iKey) : m_kTorpedoes.end();
    if (kFound == m_kTorpedoes.end())
        return false;
    // The shot has to be told before the entry holding its pointer is erased.
    Release(kFound->second);
    m_kTorpedoes.erase(kFound);
    return true;
}

void CAppTorpedoWeaponCtrl::ForgetShot(CAppShipWeaponShot* pkShot)
{
    // Searches by pointer because the caller gives no id. The entry is just erased; the shot is
    // not called back.
    std::erase_if(m_kTorpedoes, [pkShot](const auto& kEntry) { return kEntry.second == pkShot; });
}

// Great cannon --------------------------------------------------------------------------------------------------

CAppYamatoWeaponCtrl::CAppYamatoWeaponCtrl(CAppUserShip* pkOwner) : CAppSpecialWeaponCtrl(pkOwner)
{
    m_spCannon = FindNode("gcannon");
    CAppYamatoWeaponCtrl::LoadKeys(pkOwner->GetPartRow(0), SettingsFile().c_str(), "YAMATO_EFFECT");
}

CAppYamatoWeaponCtrl::~CAppYamatoWeaponCtrl()
{
    // Cuts the link for shells still in flight, as they may outlive the controller.
    for (Shell& kShell : m_kShells)
        Release(kShell.m_pkShot);
}

void CAppYamatoWeaponCtrl::LoadKeys(const CAppShipItemRecord* pkHull, const char* pcFile, const char* pcSection)
{
    ReadShotNames(pkHull, pcFile, pcSection, m_kProjectile, nullptr, nullptr);
    CAppSpecialWeaponCtrl::LoadKeys(pkHull, pcFile, pcSection);
}

bool CAppYamatoWeaponCtrl::OnLaunch(const uint8_t* pucData, size_t uiSize)
{
    CAppWeaponRecord kRecord;
    if (!kRecord.Read(CAppWeaponRecord::CANNON_TARGET, pucData, uiSize))
        return false;
    // This record just names the target; the shell is fired at it when OnResult receives the fire
    // record, so the target has to arrive first.
    m_iTargetID = kRecord.m_iValue;
    m_kTargetPosition = NiVector3(kRecord.m_afPoint[0], kRecord.m_afPoint[1], kRecord.m_afPoint[2]);
    return true;
}

bool CAppYamatoWeaponCtrl::OnResult(const uint8_t* pucData, size_t uiSize)
{
    CAppWeaponRecord kRecord;
    if (!kRecord.Read(CAppWeaponRecord::CANNON_FIRE, pucData, uiSize))
        return false;
    // Without a gun record the shell has no speed (it arrives at once) and the gun no cooldown.
    float fSpeed = 0.0f;
    // Part row 8 supplies the gun. The test for a positive speed also guards the division: a range
    // of 1200 at speed 400 gives a cooldown of 3 s, the time a shell needs for the full range.
    if (const CAppShipItemRecord* pkGun = m_pkOwner->GetPartRow(8); pkGun && pkGun->m_iShotSpeed > 0)
    {
        fSpeed = static_cast<float>(pkGun->m_iShotSpeed);
        m_fCooldown = static_cast<float>(pkGun->m_iMaxRange) / fSpeed;
    }
    if (CAppShipWeaponShot* pkShell = GetShipEffects().CreateWeaponShot(
            CAppShipWeaponShot::SHELL, m_kProjectile.c_str(), m_pkOwner->GetObjectID()))
    {
        pkShell->SetController(this);
        // The target id is stored with the shell because m_iTargetID may change while it flies,
        // and ReleaseShot looks shells up by it.
        m_kShells.push_back({pkShell, m_iTargetID});
        pkShell->SetDamageNames(m_akNames[DAMAGE_EFFECT].c_str(), m_akNames[DAMAGE_SOUND].c_str());
        // The hits travel with the shell instead of being shown here; names and hits are handed
        // over before SetupShell starts the flight.
        for (const CAppWeaponHit& kHit : kRecord.m_kHits)
            pkShell->AddResult(kHit.ToResult(static_cast<int32_t>(m_pkOwner->GetObjectID())));
        pkShell->SetupShell(ShipPosition(), m_kTargetPosition, fSpeed, m_iTargetID);
    }
    m_pkOwner->PlaySubAction(1);
    NiNode* pkCenter = FindNode("center");
    GetShipEffects().AttachEffect(m_akNames[FIRE_EFFECT].c_str(), pkCenter, m_pkOwner->GetObjectID());
    GetShipEffects().PlaySound3D(m_akNames[FIRE_SOUND].c_str(), ShipPosition());
    return true;
}

void CAppYamatoWeaponCtrl::Update(float /*fTime*/, float fDelta)
{
    // With no cooldown running nothing is touched, so a target set by OnLaunch is kept until the
    // shot.
    if (m_fCooldown <= 0.0f)
        return;
    m_fCooldown -= fDelta;
    // With 0.010 s left and a frame of 0.016 s the value would be -0.006; it is set to 0 and the
    // target is cleared to -1.
    if (m_fCooldown < 0.0f)
    {
        m_fCooldown = 0.0f;
        m_iTargetID = -1;
    }
}

void CAppYamatoWeaponCtrl::ForgetShot(CAppShipWeaponShot* pkShot)
{
    // Removes just the entry; the shot is not called, so this can run from its destructor.
    std::erase_if(m_kShells, [pkShot](const Shell& kShell) { return kShell.m_pkShot == pkShot; });
}

// The oldest shell fired at the target goes.
bool CAppYamatoWeaponCtrl::ReleaseShot(int32_t iKind, int32_t iKey)
{
    // Shells are appended as they are fired, so the first match is the oldest.
    const auto kFound = iKind == CAppShipWeaponShot::SHELL
                            ? std::find_if(m_kShells.begin(), m_kShells.end(),
                                           [iKey](const Shell& kShell) { return kShell.m_iTargetID == iKey; })
                            : m_kShells.end();
    if (kFound == m_kShells.end())
        return false;
    Release(kFound->m_pkShot);
    m_kShells.erase(kFound);
    return true;
}
