/*
 * Streams, inverts, multiplies and blends transform values whose parts may each be missing.
 * Results start wholly invalid and a part is filled in only when its inputs are valid, so missing
 * parts carry through a chain of operations. Compose and FullInverse treat the value as one
 * matrix, while Combine and InversePerPart keep the parts independent; the two pairs are not
 * interchangeable.
 */
#include "NiQuatTransform.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

void NiQuatTransform::ReadFromStream(NiObjectStream& kStream)
{
    kStream.ReadValue(m_kTranslate.x);
    kStream.ReadValue(m_kTranslate.y);
    kStream.ReadValue(m_kTranslate.z);
    kStream.ReadValue(m_kRotate.w);
    kStream.ReadValue(m_kRotate.x);
    kStream.ReadValue(m_kRotate.y);
    kStream.ReadValue(m_kRotate.z);
    kStream.ReadValue(m_fScale);
    // From this version on, a missing part is recognised by the INVALID number in the floats
    // themselves, so no bytes follow.
    if (kStream.GetFileVersion() >= 0x0A01006E)
        return;
    std::uint8_t aucValid[3] = {1, 1, 1};
    for (std::uint8_t& ucValid : aucValid)
        kStream.ReadValue(ucValid);
    // Marking x is enough, since the validity tests look at no other component; y and z keep what
    // was read.
    if (!aucValid[0])
        m_kTranslate.x = INVALID;
    if (!aucValid[1])
        m_kRotate.x = INVALID;
    if (!aucValid[2])
        m_fScale = INVALID;
}

void NiQuatTransform::WriteToStream(NiObjectStream& kStream) const
{
    // The order must match ReadFromStream, with w ahead of x. Invalid parts go out as their raw
    // INVALID numbers, which is how a reader recognises them.
    kStream.WriteValue(m_kTranslate.x);
    kStream.WriteValue(m_kTranslate.y);
    kStream.WriteValue(m_kTranslate.z);
    kStream.WriteValue(m_kRotate.w);
    kStream.WriteValue(m_kRotate.x);
    kStream.WriteValue(m_kRotate.y);
    kStream.WriteValue(m_kRotate.z);
    kStream.WriteValue(m_fScale);
}

void NiQuatTransform::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    pkStrings->Add(NiDebugHeaderLine("NiQuatTransform"));
    pkStrings->Add(m_kTranslate.GetViewerString("m_kTranslate"));
    pkStrings->Add(m_kRotate.GetViewerString("m_kRotate"));
    pkStrings->Add(NiDebugFloatLine("m_fScale", m_fScale));
}

// Needs a unit quaternion. For w = z = 0.7071, fZ2 and fWZ are 0.5, so the first three entries are
// 0, -1, 0 and the next three 1, 0, 0.
NiMatrix3x3 NiQuatTransform::RotationMatrix(const NiQuat& kQ)
{
    const float fX2 = kQ.x * kQ.x, fY2 = kQ.y * kQ.y, fZ2 = kQ.z * kQ.z;
    const float fXY = kQ.x * kQ.y, fXZ = kQ.x * kQ.z, fYZ = kQ.y * kQ.z;
    const float fWX = kQ.w * kQ.x, fWY = kQ.w * kQ.y, fWZ = kQ.w * kQ.z;
    return NiMatrix3x3(1.0f - 2.0f * (fY2 + fZ2), 2.0f * (fXY - fWZ), 2.0f * (fXZ + fWY), //
                       2.0f * (fXY + fWZ), 1.0f - 2.0f * (fX2 + fZ2), 2.0f * (fYZ - fWX), //
                       2.0f * (fXZ - fWY), 2.0f * (fYZ + fWX), 1.0f - 2.0f * (fX2 + fY2));
}

NiQuatTransform NiQuatTransform::InversePerPart() const
{
    NiQuatTransform kResult;
    if (IsTranslateValid())
        kResult.m_kTranslate = -m_kTranslate;
    // The conjugate is the inverse only for a unit quaternion.
    if (IsRotateValid())
        kResult.m_kRotate = m_kRotate.Conjugate();
    if (IsScaleValid())
        kResult.m_fScale = 1.0f / m_fScale;
    return kResult;
}

NiQuatTransform NiQuatTransform::FullInverse() const
{
    NiQuatTransform kResult;
    if (IsScaleValid())
        kResult.m_fScale = 1.0f / m_fScale;
    if (IsRotateValid())
        kResult.m_kRotate = m_kRotate.Conjugate();
    if (IsTranslateValid())
    {
        // Uses the already inverted rotation and scale, so those parts must be computed first; a
        // missing one counts as identity or 1. With translation x = 2, scale 2 and no rotation,
        // the result is scale 0.5 and x = -1.
        const NiMatrix3x3 kRotation = IsRotateValid() ? RotationMatrix(kResult.m_kRotate) : NiMatrix3x3::IDENTITY;
        const float fScale = IsScaleValid() ? kResult.m_fScale : 1.0f;
        kResult.m_kTranslate = (kRotation * -m_kTranslate) * fScale;
    }
    return kResult;
}

NiQuatTransform NiQuatTransform::Compose(const NiQuatTransform& kOther) const
{
    NiQuatTransform kResult;
    if (IsScaleValid() && kOther.IsScaleValid())
        kResult.m_fScale = m_fScale * kOther.m_fScale;
    if (IsRotateValid() && kOther.IsRotateValid())
    {
        kResult.m_kRotate = m_kRotate * kOther.m_kRotate;
        // Normalising keeps rounding errors from building up over repeated products.
        kResult.m_kRotate.Normalize();
    }
    if (IsTranslateValid() && kOther.IsTranslateValid())
    {
        // A rotation or scale missing on either side is left out of the translation too, even if
        // this value has its own.
        const NiMatrix3x3 kRotation =
            IsRotateValid() && kOther.IsRotateValid() ? RotationMatrix(m_kRotate) : NiMatrix3x3::IDENTITY;
        const float fScale = IsScaleValid() && kOther.IsScaleValid() ? m_fScale : 1.0f;
        kResult.m_kTranslate = m_kTranslate + (kRotation * kOther.m_kTranslate) * fScale;
    }
    return kResult;
}

NiQuatTransform NiQuatTransform::Combine(const NiQuatTransform& kOther) const
{
    NiQuatTransform kResult;
    if (IsTranslateValid() && kOther.IsTranslateValid())
        kResult.m_kTranslate = m_kTranslate + kOther.m_kTranslate;
    if (IsRotateValid() && kOther.IsRotateValid())
    {
        kResult.m_kRotate = m_kRotate * kOther.m_kRotate;
        kResult.m_kRotate.Normalize();
    }
    if (IsScaleValid() && kOther.IsScaleValid())
        kResult.m_fScale = m_fScale * kOther.m_fScale;
    return kResult;
}

NiQuatTransform NiQuatTransform::Blend::Result() const
{
    NiQuatTransform kResult;
    // The total started at 1 and lost the weight of each value without a translation. If only a
    // value of weight 0.25 has one, sum and total both carry 0.25 and its translation returns
    // unchanged. The flag also avoids dividing when nothing was added.
    if (m_bTrans)
        kResult.m_kTranslate = m_kTransSum * (1.0f / m_fTransTotal);
    if (m_bRot)
    {
        // No weight total is needed, as normalising removes the length of the sum.
        kResult.m_kRotate = m_kRotSum;
        kResult.m_kRotate.Normalize();
    }
    if (m_bScale)
        kResult.m_fScale = m_fScaleSum / m_fScaleTotal;
    return kResult;
}
