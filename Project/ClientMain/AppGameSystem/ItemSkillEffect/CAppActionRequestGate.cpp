#include "CAppActionRequestGate.h"

#include <cmath>
#include <cstring>
#include <new>

#include "CAppLandMarkEffectManager.h"
#include "CAppReservedTarget.h"
#include "NiVector3.h"

namespace
{
constexpr float PI = 3.14159265f;

void PutPosition(std::uint8_t* pucOut, const NiVector3& kPosition)
{
    const float afValues[3] = {kPosition.x, kPosition.y, kPosition.z};
    std::memcpy(pucOut, afValues, sizeof afValues);
}

void HideLandMark()
{
    if (CAppLandMarkEffectManager* pkMarker = CAppLandMarkEffectManager::GetInstancePointer())
        pkMarker->HideLandMark();
}
} // namespace

CAppActionRequestGate* CAppActionRequestGate::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new (std::nothrow) CAppActionRequestGate;
    return ms_pkInstance;
}

CAppActionRequestGate::~CAppActionRequestGate() = default;

bool CAppActionRequestGate::SendMoveAct(const NiVector3& kFrom, const NiVector3& kTo, std::uint8_t ucA,
                                        std::uint8_t ucB, std::uint8_t ucC)
{
    HideLandMark();
    std::uint8_t aucPayload[MOVE_ACT_LENGTH] = {};
    PutPosition(aucPayload, kFrom);
    PutPosition(aucPayload + 12, kTo);
    aucPayload[24] = ucC;
    aucPayload[25] = ucA;
    aucPayload[26] = ucB;
    return ms_pfnSender && ms_pfnSender(MOVE_ACT, aucPayload, MOVE_ACT_LENGTH);
}

bool CAppActionRequestGate::SendMoveTo(const NiVector3& kPosition)
{
    HideLandMark();
    std::uint8_t aucPayload[MOVE_TO_LENGTH] = {};
    PutPosition(aucPayload, kPosition);
    return ms_pfnSender && ms_pfnSender(MOVE_TO, aucPayload, MOVE_TO_LENGTH);
}

bool CAppActionRequestGate::RequestMove(const NiVector3& kFrom, const NiVector3& kTo, bool bRunning)
{
    return SendMoveAct(kFrom, kTo, CLICK_DIRECTION, bRunning ? 1 : 0, 0);
}

bool CAppActionRequestGate::RequestStop(const NiVector3& kAt)
{
    return SendMoveTo(kAt);
}

bool CAppActionRequestGate::RequestKeyboardMove(const NiVector3& kFrom, const NiVector3& kTo, float fHeading,
                                                std::int32_t iDirection, bool bRunning)
{
    if (CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstancePointer())
        pkReserved->Clear();
    const std::uint8_t ucDirection = iDirection >= 0 && iDirection <= 14 ? static_cast<std::uint8_t>(iDirection) : 14;
    return SendMoveAct(kFrom, kTo, ucDirection, bRunning ? 1 : 0, HeadingByte(fHeading));
}

void CAppActionRequestGate::Update(float) {}

std::uint8_t CAppActionRequestGate::HeadingByte(float fHeading)
{
    if (!std::isfinite(fHeading))
        return 0;
    float fWrapped = std::fmod(fHeading + PI, 2.0f * PI);
    if (fWrapped < 0.0f)
        fWrapped += 2.0f * PI;
    fWrapped -= PI;
    // [-pi, pi] onto 0..255, 0 at heading 0.
    const int iUnits = static_cast<int>(std::lround(fWrapped * (256.0f / (2.0f * PI))));
    return static_cast<std::uint8_t>(iUnits & 0xFF);
}
