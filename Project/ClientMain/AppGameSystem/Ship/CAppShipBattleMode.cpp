/*
 * Gives the ship battle modes their common ground: a countdown, a display node that can be hung
 * under the mode root, and a test for points in a sector. StartCooldown decodes a record and
 * starts m_kCooldown, which Update then runs down frame by frame until the reload sound is due.
 * Show keeps m_bShown in step with the node, so repeated calls neither attach nor remove it twice.
 */
#include "CAppShipBattleMode.h"

#include "CAppAvatarShip.h"
#include "CAppOceanSystem.h"
#include "CAppShipServices.h"
#include "CAppUserShipControl.h"
#include "CSysCursor.h"
#include "NiNode.h"
#include "NiVector3.h"

#include <cmath>

void CAppShipCooldown::Start(uint32_t uiMilliseconds)
{
    m_fProgress = 0.0f;
    m_fTotal = m_fRemaining = float(uiMilliseconds) * 0.001f;
    m_iReady = 0;
    // A cooldown of no length is over at once.
    if (m_fTotal <= 0.0f)
    {
        m_iReady = 1;
        m_fProgress = 1.0f;
    }
}

void CAppShipCooldown::Update(float fDeltaTime)
{
    if (m_iReady && m_fRemaining <= 0.0f)
        return;
    m_fRemaining -= fDeltaTime;
    if (m_fRemaining <= 0.0f)
    {
        m_fRemaining = 0.0f;
        m_iReady = 1;
    }
    // Progress is the elapsed share: after Start(2000) and 0.5 s, 1.5 of 2.0 s remain and the
    // result is 0.25. A total of 0 would divide by zero, hence the fixed 1.
    m_fProgress = m_fTotal > 0.0f ? 1.0f - m_fRemaining / m_fTotal : 1.0f;
}

CAppShipBattleMode::CAppShipBattleMode(CAppAvatarShip* pkShip) : m_spDisplay(new NiNode(0)), m_pkShip(pkShip) {}

CAppShipBattleMode::~CAppShipBattleMode()
{
    // Inside a destructor the call resolves to this class's Show, never to an override.
    Show(false);
}

NiNode* CAppShipBattleMode::GetModeRoot()
{
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer();
    return pkOcean ? pkOcean->GetUserShipControl().GetModeRoot() : nullptr;
}

void CAppShipBattleMode::SetSysCursor(int32_t iCursor)
{
    if (CSysCursor* pkCursors = CSysCursor::GetInstancePointer())
        pkCursors->SetCurrentCursor(uint32_t(iCursor));
}

void CAppShipBattleMode::Update(float, float fDeltaTime)
{
    m_kCooldown.Update(fDeltaTime);
    // The flag remembers that a countdown was seen running. One that is already full at its first
    // update never sets it and plays no sound.
    if (m_kCooldown.m_fProgress < 1.0f)
        m_bReloadPending = true;
    else if (m_bReloadPending)
    {
        m_bReloadPending = false;
        if (NiNode* pkNode = m_pkShip ? m_pkShip->GetNode() : nullptr)
            GetShipEffects().PlaySound3D("SE_Tfire020.wav", pkNode->GetTranslate());
    }
}

void CAppShipBattleMode::Show(bool bShow)
{
    if (bShow)
    {
        NiNode* pkRoot = GetModeRoot();
        if (!pkRoot || m_bShown)
            return;
        pkRoot->AddChildNode(m_spDisplay);
        m_bShown = true;
    }
    else if (m_bShown)
    {
        if (NiNode* pkParent = m_spDisplay->GetParent())
            pkParent->RemoveChildNode(m_spDisplay);
        m_bShown = false;
    }
}

bool CAppShipBattleMode::ReadCooldownRecord(const uint8_t* pucRecord, size_t uiSize, uint32_t& uiMilliseconds)
{
    if (!pucRecord || uiSize < 5)
        return false;
    uiMilliseconds = uint32_t(pucRecord[1]) | uint32_t(pucRecord[2]) << 8 | uint32_t(pucRecord[3]) << 16 |
                     uint32_t(pucRecord[4]) << 24;
    return true;
}

bool CAppShipBattleMode::StartCooldown(const uint8_t* pucRecord, size_t uiSize)
{
    uint32_t uiMilliseconds = 0;
    if (!ReadCooldownRecord(pucRecord, uiSize, uiMilliseconds))
        return false;
    m_kCooldown.Start(uiMilliseconds);
    return true;
}

bool CAppShipBattleMode::InZoneSector(const NiVector3& kPoint, const NiVector3& kApex, float fNear, float fFar,
                                      const NiVector3& kDirection, float fHalfArc)
{
    const NiVector3 kV = kPoint - kApex;
    const float fLength = kV.Length();
    // With fNear at 0 or more, this also refuses a point on the apex, whose zero length would
    // divide the cosine below; the negated form rejects a NaN length too.
    if (!(fLength > fNear && fLength < fFar))
        return false;
    // A safe arc cosine: the cosine is clamped to [-1, 1].
    const float fCos = NiVector3::Dot(kV, kDirection) / fLength;
    const float fAngle = fCos >= 1.0f ? 0.0f : fCos <= -1.0f ? 3.14159265f : std::acos(fCos);
    return fAngle < fHalfArc;
}
