// NiTexTransform: the texture-coordinate transform of one texture map: translate, rotate (radians), scale and a
// centre, combined by one of three methods into a 3x3 matrix that is recomputed lazily after a change.
//
// Owned by exactly one texture map. Plain value object; one thread at a time.
#pragma once

#include "NiHeapObject.h"
#include "NiMatrix3x3.h"
#include "NiVector2.h"

#include <cstdint>

class NiObjectStream;

class NiTexTransform : public NiHeapObject
{
public:
    enum TransformMethod : std::uint32_t
    {
        MAYA_DEPRECATED_TRANSFORM = 0,
        MAX_TRANSFORM = 1,
        MAYA_TRANSFORM = 2
    };

    NiTexTransform();
    NiTexTransform(const NiVector2& kTranslate, float fRotate, const NiVector2& kScale, const NiVector2& kCenter,
                   std::uint32_t uiMethod);

    const NiVector2& GetTranslate() const { return m_kTranslate; }
    float GetRotate() const { return m_fRotate; }
    const NiVector2& GetScale() const { return m_kScale; }
    const NiVector2& GetCenter() const { return m_kCenter; }
    std::uint32_t GetTransformMethod() const { return m_uiMethod; }
    void SetTranslate(const NiVector2& kTranslate);
    void SetRotate(float fRotate);
    void SetScale(const NiVector2& kScale);
    void SetCenter(const NiVector2& kCenter);
    void SetTransformMethod(std::uint32_t uiMethod);

    // The matrix, recomputed first when a member changed. Row 2 is (0, 0, 1).
    const NiMatrix3x3& GetMatrix();
    bool IsDirty() const { return m_bDirty; }

    // Equal translate, rotate, scale, centre and method.
    bool operator==(const NiTexTransform& kOther) const;
    bool operator!=(const NiTexTransform& kOther) const { return !(*this == kOther); }

    // Stream order: translate, scale, rotate, method, centre.
    void ReadFields(NiObjectStream& kStream);
    void WriteFields(NiObjectStream& kStream) const;

private:
    void UpdateMatrix();

    NiVector2 m_kTranslate;
    float m_fRotate;
    NiVector2 m_kScale;
    NiVector2 m_kCenter;
    bool m_bDirty;
    NiMatrix3x3 m_kMatrix;
    std::uint32_t m_uiMethod;
};
