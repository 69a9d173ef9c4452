#include "CAppUserActor.h"

#include <cmath>

#include "NiNode.h"

CAppUserActor::~CAppUserActor() = default;

NiVector3 CAppUserActor::GetPosition() const
{
    const NiNode* pkNode = GetNode();
    return pkNode ? pkNode->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
}

void CAppUserActor::TurnToFace(const NiVector3& kPoint)
{
    const NiVector3 kDirection = kPoint - GetPosition();
    if (kDirection.x != 0.0f || kDirection.y != 0.0f)
        SetHeading(std::atan2(kDirection.y, kDirection.x));
}

void CAppUserActor::MoveTo(const NiVector3& kFrom, const NiVector3& kTo, float fSpeed)
{
    SetupAt(kFrom);
    m_kMoveTarget = kTo;
    m_fMoveSpeed = fSpeed;
    SetActionState(ACTION_MOVING);
    TurnToFace(kTo);
}

void CAppUserActor::UpdateMove(float fFrameTime)
{
    if (GetActionState() != ACTION_MOVING)
        return;
    const NiVector3 kPosition = GetPosition();
    const NiVector3 kLeft = m_kMoveTarget - kPosition;
    const float fDistance = kLeft.Length();
    const float fStep = m_fMoveSpeed * fFrameTime;
    if (fDistance <= fStep || fDistance <= 0.0f)
    {
        SetupAt(m_kMoveTarget);
        SetActionState(ACTION_IDLE);
        return;
    }
    SetupAt(kPosition + kLeft * (fStep / fDistance));
}

void CAppUserActor::PlaySocialAction(std::uint32_t uiAction)
{
    m_uiSocialAction = uiAction;
    SetActionState(ACTION_SEATED);
}

void CAppUserActor::SetBodySize(std::int32_t iSize, std::int32_t iSecond)
{
    m_iBodySize = iSize;
    m_iSecondSize = iSecond;
}

void CAppUserActor::SetBody(std::uint32_t uiSex, std::uint32_t uiClassCode, std::uint32_t uiValue)
{
    m_kClassInfo.m_auiWords[2] = uiSex;
    m_kClassInfo.m_auiWords[4] = uiClassCode;
    m_uiBodyValue = uiValue;
}

void CAppUserActor::SetAppearance(std::uint32_t uiWordA, std::uint32_t uiWordB)
{
    m_uiAppearanceA = uiWordA;
    m_uiAppearanceB = uiWordB;
    m_kClassInfo.m_auiWords[0] = uiWordA;
}

void CAppUserActor::AttachEquipModel(std::uint32_t uiSlot, std::uint32_t uiItemCode, std::uint32_t uiItemValue)
{
    m_kEquip.push_back({uiSlot, uiItemCode, uiItemValue});
}

bool CAppUserActor::SetHair(std::uint8_t ucValue)
{
    if (ucValue > 9)
        return false;
    m_uiAppearanceA = (m_uiAppearanceA & ~0x0000FF00u) | (static_cast<std::uint32_t>(ucValue) << 8);
    return true;
}

bool CAppUserActor::SetFace(std::uint8_t ucValue)
{
    if (ucValue > 9)
        return false;
    m_uiAppearanceA = (m_uiAppearanceA & ~0xFF000000u) | (static_cast<std::uint32_t>(ucValue) << 24);
    return true;
}

void CAppUserActor::SetHairColor(std::uint8_t ucValue)
{
    m_uiAppearanceA = (m_uiAppearanceA & ~0x00FF0000u) | (static_cast<std::uint32_t>(ucValue) << 16);
}

void CAppUserActor::SetEyeColor(std::uint8_t ucValue)
{
    m_uiAppearanceA = (m_uiAppearanceA & ~0x000000FFu) | ucValue;
}

const char* CAppUserActor::GetAppearanceName(std::uint32_t uiKind, std::uint32_t) const
{
    static const char* const s_apcNames[] = {"HAIR", "HAIRCOLOR", "EYECOLOR", "FACE"};
    return uiKind < 4 ? s_apcNames[uiKind] : "";
}
