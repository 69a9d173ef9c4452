// NiSpatialTransform: rotation, translation and uniform scale; every scene object's local and world transform.
//
// A point p maps to m_fScale * (m_kRotate * p) + m_kTranslate. Composition A * B applies B first, then A.
// Pure value type; any thread. Streamed form: rotation (36 bytes, snapped to +0.0 within 1e-8 before writing),
// translation (12), scale (4); Load/Save return false on a short transfer.
#pragma once

#include "NiMatrix3x3.h"
#include "NiVector3.h"

class NiByteStream;

class NiSpatialTransform
{
public:
    NiMatrix3x3 m_kRotate;
    NiVector3 m_kTranslate;
    float m_fScale;

    // Identity rotation, zero translation, scale 1.
    NiSpatialTransform() : m_kRotate(NiMatrix3x3::IDENTITY), m_kTranslate(NiVector3::ZERO), m_fScale(1.0f) {}
    NiSpatialTransform(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, float fScale)
        : m_kRotate(kRotate), m_kTranslate(kTranslate), m_fScale(fScale)
    {
    }

    // this applied after kB.
    NiSpatialTransform operator*(const NiSpatialTransform& kB) const;
    // The inverse transform; a zero scale gives infinities.
    void Invert(NiSpatialTransform& kOut) const;

    bool operator==(const NiSpatialTransform& kB) const
    {
        return m_kRotate == kB.m_kRotate && m_kTranslate == kB.m_kTranslate && m_fScale == kB.m_fScale;
    }
    bool operator!=(const NiSpatialTransform& kB) const { return !(*this == kB); }

    bool LoadBinary(NiByteStream& kStream);
    // Snaps the rotation in place, then writes.
    bool SaveBinary(NiByteStream& kStream);
};

#include "NiSpatialTransform.inl"
