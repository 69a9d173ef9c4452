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

    // The weighted blend of transform values part by part: translation and scale as means renormalised over the
    // values that have them, rotation as a normalised sum with each quaternion aligned to the sum so far.
    struct Blend
    {
        void Add(const NiQuatTransform& kValue, float fWeight);
        // A source that gave no value: its weight leaves the translation and scale totals.
        void Skip(float fWeight) { m_fTransTotal -= fWeight, m_fScaleTotal -= fWeight; }
        bool Any() const { return m_bTrans || m_bRot || m_bScale; }
        // The parts that got a value; the others invalid.
        NiQuatTransform Result() const;

        float m_fTransTotal = 1.0f, m_fScaleTotal = 1.0f, m_fScaleSum = 0.0f;
        NiVector3 m_kTransSum{0.0f, 0.0f, 0.0f};
        NiQuat m_kRotSum{0.0f, 0.0f, 0.0f, 0.0f};
        bool m_bTrans = false, m_bRot = false, m_bScale = false;
    };

    void ReadFromStream(NiObjectStream& kStream);
    void WriteToStream(NiObjectStream& kStream) const;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const;

    NiVector3 m_kTranslate;
    NiQuat m_kRotate;
    float m_fScale;
};

inline void NiQuatTransform::Blend::Add(const NiQuatTransform& kValue, float fWeight)
{
    if (kValue.IsTranslateValid())
        m_kTransSum += kValue.m_kTranslate * fWeight, m_bTrans = true;
    else
        m_fTransTotal -= fWeight;
    if (kValue.IsRotateValid())
    {
        NiQuat kRot = kValue.m_kRotate;
        if (m_bRot && NiQuat::Dot(kRot, m_kRotSum) < 0.0f)
            kRot = -kRot;
        m_kRotSum = m_kRotSum + kRot * fWeight;
        m_bRot = true;
    }
    if (kValue.IsScaleValid())
        m_fScaleSum += kValue.m_fScale * fWeight, m_bScale = true;
    else
        m_fScaleTotal -= fWeight;
}
