// NiQuatTransform: an animated transform value (translation, rotation, uniform scale), each part possibly invalid.
//
// A part is invalid when its test component holds -3.4028235e38: the translation's x, the rotation's x (its second
// stored float) or the scale. A default value is wholly invalid. Stream form: translation (3 floats), rotation
// (w, x, y, z), scale; files before 10.1.0.110 add three validity bytes (translation, rotation, scale), 0 marking
// the part invalid; writing never emits them. Pure value type.
#pragma once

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

    void ReadFromStream(NiObjectStream& kStream);
    void WriteToStream(NiObjectStream& kStream) const;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const;

    NiVector3 m_kTranslate;
    NiQuat m_kRotate;
    float m_fScale;
};
