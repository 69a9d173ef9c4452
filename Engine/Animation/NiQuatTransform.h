// NiQuatTransform: an animated transform value (translation, rotation, uniform scale), each part possibly invalid.
//
// A part is invalid when its test component holds -3.4028235e38: the translation's x, the rotation's x (its second
// stored float) or the scale. A default value is wholly invalid. Stream form: translation (3 floats), rotation
// (w, x, y, z), scale; files before 10.1.0.110 add three validity bytes (translation, rotation, scale), 0 marking
// the part invalid; writing never emits them. Pure value type.
#pragma once

#include "NiMatrix3x3.h"
#include "NiQuat.h"
#include "NiVector3.h"

#include <cfloat>

class NiObjectStream;
template <class T> class NiTArray;

class NiQuatTransform
{
public:
    static constexpr float INVALID = -FLT_MAX;
    // The invalid rotation of transform values (every component -3.4028235e38).
    static constexpr NiQuat INVALID_ROTATION{INVALID, INVALID, INVALID, INVALID};

    NiQuatTransform() : m_kTranslate(INVALID, INVALID, INVALID), m_kRotate(INVALID_ROTATION), m_fScale(INVALID) {}
    NiQuatTransform(const NiVector3& kTranslate, const NiQuat& kRotate, float fScale)
        : m_kTranslate(kTranslate), m_kRotate(kRotate), m_fScale(fScale)
    {
    }

    bool IsTranslateValid() const { return m_kTranslate.x != INVALID; }
    bool IsRotateValid() const { return m_kRotate.x != INVALID; }
    bool IsScaleValid() const { return m_fScale != INVALID; }
    bool IsTransformInvalid() const { return !IsTranslateValid() && !IsRotateValid() && !IsScaleValid(); }
    void MakeInvalid() { *this = NiQuatTransform(); }

    bool operator==(const NiQuatTransform& kOther) const
    {
        return m_kTranslate == kOther.m_kTranslate && m_kRotate == kOther.m_kRotate && m_fScale == kOther.m_fScale;
    }
    bool operator!=(const NiQuatTransform& kOther) const { return !(*this == kOther); }

    // Arithmetic for root-motion accumulation; a part of a result is invalid when a part it needs is invalid.
    // Each part inverted on its own: -t, the conjugate, 1/s.
    NiQuatTransform InversePerPart() const;
    // The inverse transform: Compose(FullInverse()) is the identity.
    NiQuatTransform FullInverse() const;
    // This transform applied after kOther (the product of their matrices): t + s R t', r r', s s'.
    NiQuatTransform Compose(const NiQuatTransform& kOther) const;
    // Part by part: t + t', r r' (normalised), s s'.
    NiQuatTransform Combine(const NiQuatTransform& kOther) const;
    static NiQuatTransform Identity() { return NiQuatTransform(NiVector3(0.0f, 0.0f, 0.0f), NiQuat(1, 0, 0, 0), 1.0f); }
    // The rotation matrix of a unit quaternion (the matrix NiQuat::FromRotation turns back into it).
    static NiMatrix3x3 RotationMatrix(const NiQuat& kRotate);

    void ReadFromStream(NiObjectStream& kStream);
    void WriteToStream(NiObjectStream& kStream) const;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const;

    NiVector3 m_kTranslate;
    NiQuat m_kRotate;
    float m_fScale;
};
