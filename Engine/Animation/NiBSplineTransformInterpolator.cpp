/*
 * Evaluates up to three spline channels into one transform, m_kValue, which is both the pose and
 * the cached result. EvaluateTransform overwrites the parts whose channel yields a value, and the
 * other parts keep what SetPoseValue, loading or an earlier evaluation left there. m_fCachedTime
 * tells which time m_kValue belongs to, so the setters here reset it.
 */
#include "NiBSplineTransformInterpolator.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiBSplineTransformInterpolator::NiBSplineTransformInterpolator(NiBSplineData* pkData, std::uint32_t uiTransHandle,
                                                               std::uint32_t uiRotHandle, std::uint32_t uiScaleHandle,
                                                               NiBSplineBasisData* pkBasis)
    : NiBSplineInterpolator(pkData, pkBasis), m_auiHandles{uiTransHandle, uiRotHandle, uiScaleHandle}
{
}

void NiBSplineTransformInterpolator::SetPoseValue(const NiQuatTransform& kPose)
{
    m_kValue = kPose;
    m_fCachedTime = -FLT_MAX;
}

bool NiBSplineTransformInterpolator::EvaluateTransform(float fTime, NiObjectNET*, NiQuatTransform& kOut)
{
    // The empty marker -FLT_MAX would match a query for that very time, so validity is tested here
    // too and not taken from the match.
    if (fTime == m_fCachedTime)
    {
        kOut = m_kValue;
        return !m_kValue.IsTransformInvalid();
    }
    const float fT = NormalizedTime(fTime);
    // Sized for the largest channel, rotation, and reused by all three; each use reads it only
    // after its own ComputeChannel succeeded.
    float afValue[4];
    if (ComputeChannel(TRANSLATION, m_auiHandles[TRANSLATION], 3, fT, afValue))
        m_kValue.m_kTranslate = NiVector3(afValue[0], afValue[1], afValue[2]);
    if (ComputeChannel(ROTATION, m_auiHandles[ROTATION], 4, fT, afValue))
    {
        // A weighted sum of unit quaternions is usually shorter than 1: half of (1, 0, 0, 0) plus
        // half of (0, 1, 0, 0) is (0.5, 0.5, 0, 0), of length about 0.71. Normalising makes it a
        // pure rotation again.
        NiQuat kRotate(afValue[0], afValue[1], afValue[2], afValue[3]);
        kRotate.Normalize();
        m_kValue.m_kRotate = kRotate;
    }
    if (ComputeChannel(SCALE, m_auiHandles[SCALE], 1, fT, afValue))
        m_kValue.m_fScale = afValue[0];
    kOut = m_kValue;
    // kOut has been written even when this returns false. The cached time stays unset, so the next
    // call evaluates again.
    if (m_kValue.IsTransformInvalid())
        return false;
    m_fCachedTime = fTime;
    return true;
}

std::uint32_t NiBSplineTransformInterpolator::GetChannelDimension(std::uint16_t usChannel) const
{
    static constexpr std::uint32_t DIMENSION[3] = {3, 4, 1};
    return usChannel < 3 ? DIMENSION[usChannel] : 0;
}

bool NiBSplineTransformInterpolator::HoldsPoseOnly(std::uint16_t usChannel) const
{
    // Without control points the answer depends on the pose part, so a channel with neither points
    // nor a valid pose gives false.
    if (CountControlPoints(usChannel) > 0)
        return false;
    switch (usChannel)
    {
    case TRANSLATION:
        return m_kValue.IsTranslateValid();
    case ROTATION:
        return m_kValue.IsRotateValid();
    case SCALE:
        return m_kValue.IsScaleValid();
    default:
        return false;
    }
}

std::uint32_t NiBSplineTransformInterpolator::GetControlHandle(std::uint16_t usChannel) const
{
    return usChannel < 3 ? m_auiHandles[usChannel] : INVALID_HANDLE;
}

void NiBSplineTransformInterpolator::SetControlHandle(std::uint32_t uiHandle, std::uint16_t usChannel)
{
    // m_kValue is left alone, so a channel set to INVALID_HANDLE holds its last evaluated value as
    // its pose.
    if (usChannel < 3)
        m_auiHandles[usChannel] = uiHandle, m_fCachedTime = -FLT_MAX;
}

void NiBSplineTransformInterpolator::CopyPlainMembers(NiBSplineTransformInterpolator* pkClone,
                                                      NiCloningProcess& kCloning)
{
    CopyBSplineMembers(pkClone, kCloning);
    pkClone->m_kValue = m_kValue;
    for (int i = 0; i < 3; i++)
        pkClone->m_auiHandles[i] = m_auiHandles[i];
}

NiObject* NiBSplineTransformInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBSplineTransformInterpolator;
    CopyPlainMembers(pkClone, kCloning);
    return pkClone;
}

void NiBSplineTransformInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiBSplineInterpolator::ReadFromStream(kStream);
    // Pose, then the handles in the order translation, rotation, scale, as WriteToStream puts
    // them.
    m_kValue.ReadFromStream(kStream);
    for (std::uint32_t& uiHandle : m_auiHandles)
        kStream.ReadValue(uiHandle);
}

void NiBSplineTransformInterpolator::WriteToStream(NiObjectStream& kStream)
{
    NiBSplineInterpolator::WriteToStream(kStream);
    // Saves m_kValue as it stands, including parts that the last evaluation replaced.
    m_kValue.WriteToStream(kStream);
    for (std::uint32_t uiHandle : m_auiHandles)
        kStream.WriteValue(uiHandle);
}

bool NiBSplineTransformInterpolator::EqualsObject(const NiObject* pkObject) const
{
    if (!NiBSplineInterpolator::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiBSplineTransformInterpolator*>(pkObject);
    // Since m_kValue holds the last evaluation, equality also depends on what each object
    // evaluated last.
    return m_kValue == pkOther->m_kValue && m_auiHandles[0] == pkOther->m_auiHandles[0] &&
           m_auiHandles[1] == pkOther->m_auiHandles[1] && m_auiHandles[2] == pkOther->m_auiHandles[2];
}

void NiBSplineTransformInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiBSplineInterpolator::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBSplineTransformInterpolator"));
    m_kValue.AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugUIntLine("m_kTransCPHandle", m_auiHandles[TRANSLATION]));
    pkStrings->Add(NiDebugUIntLine("m_kRotCPHandle", m_auiHandles[ROTATION]));
    pkStrings->Add(NiDebugUIntLine("m_kScaleCPHandle", m_auiHandles[SCALE]));
}
