// NiPlane3: a plane given by its normal and constant; a point p lies on it when Dot(normal, p) = constant.
//
// The signed distance Dot(normal, p) - constant is positive on the side the normal points to. Pure value type;
// any thread. Streamed form: normal x, y, z and constant as four 4-byte floats (the layout of NiBoundSphere);
// Load/Save return false on a short transfer.
#pragma once

#include "NiVector3.h"

class NiByteStream;

class NiPlane3
{
public:
    NiPlane3() : m_kNormal(NiVector3::ZERO), m_fConstant(0.0f) {}
    NiPlane3(const NiVector3& kNormal, float fConstant) : m_kNormal(kNormal), m_fConstant(fConstant) {}
    // The plane with this normal through kPoint.
    NiPlane3(const NiVector3& kNormal, const NiVector3& kPoint)
        : m_kNormal(kNormal), m_fConstant(NiVector3::Dot(kNormal, kPoint))
    {
    }

    const NiVector3& GetNormal() const { return m_kNormal; }
    void SetNormal(const NiVector3& kNormal) { m_kNormal = kNormal; }
    float GetConstant() const { return m_fConstant; }
    void SetConstant(float fConstant) { m_fConstant = fConstant; }

    float Distance(const NiVector3& kPoint) const { return NiVector3::Dot(m_kNormal, kPoint) - m_fConstant; }

    bool operator==(const NiPlane3& kB) const { return m_kNormal == kB.m_kNormal && m_fConstant == kB.m_fConstant; }
    bool operator!=(const NiPlane3& kB) const { return !(*this == kB); }

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;
    // "(%g,%g,%g), %g" (the label is not printed; it only sizes the line); a new line from NiEngineAlloc owned by
    // the caller (null without memory).
    char* GetViewerString(const char* pcLabel) const;

private:
    NiVector3 m_kNormal;
    float m_fConstant;
};
