// NiMatrix3x3: a single-precision 3x3 matrix, row-major, acting on column vectors (M * v).
//
// The columns of a rotation are the images of the x, y and z axes. Rotation makers follow the engine's sign
// convention: MakeXRotation(a) has rows (1, 0, 0), (0, c, s), (0, -s, c). Pure value type; any thread.
// Streamed form: the nine entries row by row as 4-byte floats. SaveBinary first snaps entries within 1e-8 of
// zero to +0.0 in place, so the matrix keeps what was written. Load/Save return false on a short transfer.
#pragma once

#include "NiVector3.h"

#include <cstdint>

class NiByteStream;

class NiMatrix3x3
{
public:
    NiMatrix3x3() = default;
    constexpr NiMatrix3x3(float f00, float f01, float f02, float f10, float f11, float f12, float f20, float f21,
                          float f22)
        : m_aafEntry{{f00, f01, f02}, {f10, f11, f12}, {f20, f21, f22}}
    {
    }

    static const NiMatrix3x3 IDENTITY;
    static const NiMatrix3x3 ZERO;

    float GetEntry(uint32_t uiRow, uint32_t uiCol) const { return m_aafEntry[uiRow][uiCol]; }
    void SetEntry(uint32_t uiRow, uint32_t uiCol, float fValue) { m_aafEntry[uiRow][uiCol] = fValue; }
    NiVector3 GetColumn(uint32_t uiCol) const
    {
        return NiVector3(m_aafEntry[0][uiCol], m_aafEntry[1][uiCol], m_aafEntry[2][uiCol]);
    }

    void MakeIdentity() { *this = IDENTITY; }
    void MakeDiagonal(float fD0, float fD1, float fD2);
    // Column j becomes kCj.
    void SetColumns(const NiVector3& kC0, const NiVector3& kC1, const NiVector3& kC2);
    void MakeXRotation(float fAngle);
    void MakeYRotation(float fAngle);
    void MakeZRotation(float fAngle);
    // Rotation about a unit-length axis (x, y, z).
    void MakeRotation(float fAngle, float fX, float fY, float fZ);
    void MakeRotation(float fAngle, const NiVector3& kAxis) { MakeRotation(fAngle, kAxis.x, kAxis.y, kAxis.z); }

    // this = MakeXRotation(x) * MakeYRotation(y) * MakeZRotation(z).
    void FromEulerAnglesXYZ(float fX, float fY, float fZ);
    // The inverse of FromEulerAnglesXYZ. Returns false, with z = 0, when y is at +-half pi (gimbal lock: the
    // decomposition is not unique).
    bool ToEulerAnglesXYZ(float& fX, float& fY, float& fZ) const;
    // Angle in [0, pi] and unit axis of a rotation matrix.
    void ExtractAngleAndAxis(float& fAngle, float& fX, float& fY, float& fZ) const;

    NiMatrix3x3 operator*(const NiMatrix3x3& kB) const;
    NiMatrix3x3 operator*(float fS) const;
    NiMatrix3x3 operator+(const NiMatrix3x3& kB) const;
    NiMatrix3x3 operator-(const NiMatrix3x3& kB) const;
    NiVector3 operator*(const NiVector3& kV) const;
    // transpose(this) * kB.
    NiMatrix3x3 TransposeTimes(const NiMatrix3x3& kB) const;
    NiMatrix3x3 Transpose() const;

    // Writes the inverse into kOut and returns true; when |determinant| <= 1e-6 returns false and kOut holds the
    // undivided adjugate.
    bool Inverse(NiMatrix3x3& kOut) const;
    // The inverse, or the zero matrix when |determinant| <= 1e-6.
    NiMatrix3x3 Inverse() const;

    bool operator==(const NiMatrix3x3& kB) const;
    bool operator!=(const NiMatrix3x3& kB) const { return !(*this == kB); }

    // Entries of magnitude <= 1e-8 that are not zero become +0.0.
    void SnapToZero();

    bool LoadBinary(NiByteStream& kStream);
    // Snaps the matrix in place, then writes it.
    bool SaveBinary(NiByteStream& kStream);
    // "%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))"; a new line from NiEngineAlloc owned by the caller.
    char* GetViewerString(const char* pcLabel) const;

private:
    float m_aafEntry[3][3];
};

// Row vector times matrix: the transpose of kM applied to kV.
NiVector3 operator*(const NiVector3& kV, const NiMatrix3x3& kM);

inline constexpr NiMatrix3x3 NiMatrix3x3::IDENTITY{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr NiMatrix3x3 NiMatrix3x3::ZERO{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

#include "NiMatrix3x3.inl"
