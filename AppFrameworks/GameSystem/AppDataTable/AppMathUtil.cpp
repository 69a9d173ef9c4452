#include "AppMathUtil.h"

#include <cmath>

#include "NiMatrix3x3.h"
#include "NiVector3.h"

namespace
{
constexpr float s_fPi = 3.14159265f;
constexpr float s_fTwoPi = 6.2831855f;
} // namespace

float WrapAngle(float fRadians)
{
    float fAngle = std::fmod(fRadians, s_fTwoPi);
    if (fAngle > s_fPi)
        fAngle -= s_fTwoPi;
    if (fAngle < -s_fPi)
        fAngle += s_fTwoPi;
    return fAngle;
}

float ClampValue(float fValue, float fUpper, float fLower)
{
    if (fValue < fLower)
        fValue = fLower;
    if (fValue > fUpper)
        fValue = fUpper;
    return fValue;
}

void GetPitchYawFromRotation(const NiMatrix3x3& kRotation, float& fPitch, float& fYaw)
{
    const float fZ = kRotation.GetEntry(2, 1);
    if (fZ <= -1.0f)
        fPitch = -s_fPi * 0.5f;
    else if (fZ >= 1.0f)
        fPitch = s_fPi * 0.5f;
    else
        fPitch = std::asin(fZ);

    NiVector3 kHorizontal(kRotation.GetEntry(0, 1), kRotation.GetEntry(1, 1), 0.0f);
    kHorizontal.Unitize();
    fYaw = std::atan2(kHorizontal.y, -kHorizontal.x);
}

float GetAngleBetween(const NiVector3& kA, const NiVector3& kB)
{
    const float fDot = NiVector3::Dot(kA, kB);
    if (!(fDot > -1.0f))
        return s_fPi;
    if (fDot >= 1.0f)
        return 0.0f;
    return std::acos(fDot);
}
