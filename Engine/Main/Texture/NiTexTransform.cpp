/*
 * Builds a 3x3 texture-coordinate matrix from a translation, rotation, scale and centre, putting
 * off the trigonometry until the matrix is asked for. The setters and ReadFields store inputs and
 * raise m_bDirty; GetMatrix then has UpdateMatrix rebuild m_kMatrix and clear the flag. Code that
 * changes an input by another route must raise the flag too, or GetMatrix keeps returning the old
 * matrix.
 */
#include "NiTexTransform.h"

#include "NiObjectStream.h"

#include <cmath>

NiTexTransform::NiTexTransform()
    : m_kTranslate(0.0f, 0.0f), m_fRotate(0.0f), m_kScale(1.0f, 1.0f), m_kCenter(0.5f, 0.5f), m_bDirty(true),
      m_kMatrix(NiMatrix3x3::IDENTITY), m_uiMethod(MAYA_TRANSFORM)
{
}

NiTexTransform::NiTexTransform(const NiVector2& kTranslate, float fRotate, const NiVector2& kScale,
                               const NiVector2& kCenter, std::uint32_t uiMethod)
    : m_kTranslate(kTranslate), m_fRotate(fRotate), m_kScale(kScale), m_kCenter(kCenter), m_bDirty(true),
      m_kMatrix(NiMatrix3x3::IDENTITY), m_uiMethod(uiMethod)
{
}

void NiTexTransform::SetTranslate(const NiVector2& kTranslate)
{
    m_kTranslate = kTranslate;
    m_bDirty = true;
}

void NiTexTransform::SetRotate(float fRotate)
{
    m_fRotate = fRotate;
    m_bDirty = true;
}

void NiTexTransform::SetScale(const NiVector2& kScale)
{
    m_kScale = kScale;
    m_bDirty = true;
}

void NiTexTransform::SetCenter(const NiVector2& kCenter)
{
    m_kCenter = kCenter;
    m_bDirty = true;
}

void NiTexTransform::SetTransformMethod(std::uint32_t uiMethod)
{
    m_uiMethod = uiMethod;
    m_bDirty = true;
}

const NiMatrix3x3& NiTexTransform::GetMatrix()
{
    if (m_bDirty)
        UpdateMatrix();
    return m_kMatrix;
}

void NiTexTransform::UpdateMatrix()
{
    // Cleared before the switch, so an unknown method is not retried on each GetMatrix call; the
    // next setter raises it again.
    m_bDirty = false;
    const float c = std::cos(m_fRotate);
    const float s = std::sin(m_fRotate);
    const float tu = m_kTranslate.u, tv = m_kTranslate.v;
    const float su = m_kScale.u, sv = m_kScale.v;
    const float cu = m_kCenter.u, cv = m_kCenter.v;
    const float du = tu - cu, dv = tv - cv;
    switch (m_uiMethod)
    {
    case MAYA_DEPRECATED_TRANSFORM:
        // Scales, translates, then rotates about the centre: p' = R(S p + t - c) + c.
        m_kMatrix =
            NiMatrix3x3(c * su, -s * sv, c * du - s * dv + cu, s * su, c * sv, s * du + c * dv + cv, 0.0f, 0.0f, 1.0f);
        break;
    case MAX_TRANSFORM:
        // Rotates by the negative angle before scaling, both about the centre; tu is subtracted
        // from u while tv is added to v.
        m_kMatrix = NiMatrix3x3(c * su, s * su, su * (c * (-cu - tu) + s * dv) + cu, -s * sv, c * sv,
                                sv * (c * dv - s * (-cu - tu)) + cv, 0.0f, 0.0f, 1.0f);
        break;
    case MAYA_TRANSFORM:
    {
        // This method flips v: with the default inputs k is 0.5 and the second row becomes (0, -1,
        // 1), so v maps to 1 - v.
        const float k = 1.0f - (tv + cv);
        m_kMatrix =
            NiMatrix3x3(c * su, -s * sv, c * du + s * k + cu, -s * su, -c * sv, c * k - s * du + cv, 0.0f, 0.0f, 1.0f);
        break;
    }
    default:
        // An unknown method leaves the matrix as it was.
        break;
    }
}

bool NiTexTransform::operator==(const NiTexTransform& kOther) const
{
    // Compares inputs only, so a stale and a rebuilt matrix do not make two equal transforms
    // differ.
    return m_kTranslate == kOther.m_kTranslate && m_fRotate == kOther.m_fRotate && m_kScale == kOther.m_kScale &&
           m_kCenter == kOther.m_kCenter && m_uiMethod == kOther.m_uiMethod;
}

void NiTexTransform::ReadFields(NiObjectStream& kStream)
{
    float afValues[2] = {0.0f, 0.0f};
    kStream.ReadArray(afValues, 2);
    m_kTranslate = NiVector2(afValues[0], afValues[1]);
    kStream.ReadArray(afValues, 2);
    m_kScale = NiVector2(afValues[0], afValues[1]);
    kStream.ReadValue(m_fRotate);
    kStream.ReadValue(m_uiMethod);
    kStream.ReadArray(afValues, 2);
    m_kCenter = NiVector2(afValues[0], afValues[1]);
    m_bDirty = true;
}

void NiTexTransform::WriteFields(NiObjectStream& kStream) const
{
    const float afValues[5] = {m_kTranslate.u, m_kTranslate.v, m_kScale.u, m_kScale.v, m_fRotate};
    kStream.WriteArray(afValues, 5);
    kStream.WriteValue(m_uiMethod);
    const float afCenter[2] = {m_kCenter.u, m_kCenter.v};
    kStream.WriteArray(afCenter, 2);
}
