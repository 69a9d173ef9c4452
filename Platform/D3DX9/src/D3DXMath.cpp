// D3DX 9 math helpers: row-vector conventions as on the platform.
#include <cmath>
#include <cstring>

#include "d3dx9math.h"

// Elements come row by row. With row vectors the fourth row, f41 to f43, carries the translation.
D3DXMATRIX::D3DXMATRIX(FLOAT f11, FLOAT f12, FLOAT f13, FLOAT f14, FLOAT f21, FLOAT f22, FLOAT f23, FLOAT f24,
                       FLOAT f31, FLOAT f32, FLOAT f33, FLOAT f34, FLOAT f41, FLOAT f42, FLOAT f43, FLOAT f44)
{
    _11 = f11, _12 = f12, _13 = f13, _14 = f14;
    _21 = f21, _22 = f22, _23 = f23, _24 = f24;
    _31 = f31, _32 = f32, _33 = f33, _34 = f34;
    _41 = f41, _42 = f42, _43 = f43, _44 = f44;
}

// The left matrix applies first: a vector times (A * B) equals (v * A) * B.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& kOther) const
{
    D3DXMATRIX kOut;
    D3DXMatrixMultiply(&kOut, this, &kOther);
    return kOut;
}

// Output and left operand are the same object, which works because D3DXMatrixMultiply finishes its
// result in a local.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& kOther)
{
    D3DXMatrixMultiply(this, this, &kOther);
    return *this;
}

// Compares bits, not values: 0.0 and -0.0 count as different.
bool D3DXMATRIX::operator==(const D3DXMATRIX& kOther) const
{
    return std::memcmp(m, kOther.m, sizeof(m)) == 0;
}

// Alpha is the top byte: 0x80FF0000 gives a = 128 / 255, about 0.502, and r = 1.
D3DXCOLOR::D3DXCOLOR(D3DCOLOR uiArgb)
    : r(((uiArgb >> 16) & 0xff) / 255.0f), g(((uiArgb >> 8) & 0xff) / 255.0f), b((uiArgb & 0xff) / 255.0f),
      a((uiArgb >> 24) / 255.0f)
{
}

// Out-of-range values are clamped and the rest rounded: 0.5 becomes 128. A byte turned into a
// float by the constructor above comes back unchanged.
static DWORD ColorByte(FLOAT f)
{
    return f >= 1.0f ? 0xff : f <= 0.0f ? 0x00 : static_cast<DWORD>(f * 255.0f + 0.5f);
}

D3DXCOLOR::operator D3DCOLOR() const
{
    return (ColorByte(a) << 24) | (ColorByte(r) << 16) | (ColorByte(g) << 8) | ColorByte(b);
}

D3DXMATRIX* WINAPI D3DXMatrixIdentity(D3DXMATRIX* pOut)
{
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return pOut;
}

// Exact, with no tolerance: a matrix that is off by rounding, or holds a -0.0, is not the
// identity.
BOOL WINAPI D3DXMatrixIsIdentity(const D3DXMATRIX* pM)
{
    D3DXMATRIX kIdentity;
    D3DXMatrixIdentity(&kIdentity);
    return *pM == kIdentity;
}

D3DXMATRIX* WINAPI D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2)
{
    // Built in a local so that pOut may be pM1 or pM2; writing directly would overwrite elements
    // still to be read.
    D3DXMATRIX kOut;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            kOut.m[i][j] = pM1->m[i][0] * pM2->m[0][j] + pM1->m[i][1] * pM2->m[1][j] + pM1->m[i][2] * pM2->m[2][j] +
                           pM1->m[i][3] * pM2->m[3][j];
    *pOut = kOut;
    return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM)
{
    // The local allows transposing in place.
    D3DXMATRIX kOut;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            kOut.m[i][j] = pM->m[j][i];
    *pOut = kOut;
    return pOut;
}

// Cofactor expansion of a 4x4 matrix; returns the determinant and fills the adjugate (transposed cofactors).
static FLOAT Adjugate(const D3DXMATRIX& k, D3DXMATRIX& kAdj)
{
    // Flat view of the matrix, a[4 * row + column]. Each inv entry is a signed 3x3 minor stored at
    // the transposed place: inv[4], row 1 column 0, is the cofactor of a[1], row 0 column 1. Index
    // and sign patterns must stay in step when editing these lines.
    const FLOAT* a = &k.m[0][0];
    FLOAT inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    std::memcpy(kAdj.m, inv, sizeof(inv));
    // Expansion along the first row. Its cofactors are in the first column of the adjugate, hence
    // the indices 0, 4, 8 and 12.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

FLOAT WINAPI D3DXMatrixDeterminant(const D3DXMATRIX* pM)
{
    D3DXMATRIX kAdj;
    return Adjugate(*pM, kAdj);
}

D3DXMATRIX* WINAPI D3DXMatrixInverse(D3DXMATRIX* pOut, FLOAT* pDeterminant, const D3DXMATRIX* pM)
{
    D3DXMATRIX kAdj;
    FLOAT fDet = Adjugate(*pM, kAdj);
    // Stored before the test below, so the caller gets the determinant even when there is no
    // inverse.
    if (pDeterminant)
        *pDeterminant = fDet;
    // Only an exact zero or a non-finite value is refused, leaving pOut untouched. A nearly
    // singular matrix is still inverted.
    if (fDet == 0.0f || !std::isfinite(fDet))
        return nullptr;
    // A matrix times its adjugate is the determinant times the identity, so dividing by the
    // determinant gives the inverse. Scaling by 2 on three axes has determinant 8 and adjugate
    // entry 4, giving 0.5. The input is no longer read here, so pOut may be pM.
    FLOAT fInv = 1.0f / fDet;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            pOut->m[i][j] = kAdj.m[i][j] * fInv;
    return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixTranslation(D3DXMATRIX* pOut, FLOAT x, FLOAT y, FLOAT z)
{
    D3DXMatrixIdentity(pOut);
    pOut->_41 = x, pOut->_42 = y, pOut->_43 = z;
    return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixScaling(D3DXMATRIX* pOut, FLOAT sx, FLOAT sy, FLOAT sz)
{
    D3DXMatrixIdentity(pOut);
    pOut->_11 = sx, pOut->_22 = sy, pOut->_33 = sz;
    return pOut;
}

// The angle is in radians. At 90 degrees the second row becomes (0, 0, 1), so +Y turns to +Z.
D3DXMATRIX* WINAPI D3DXMatrixRotationX(D3DXMATRIX* pOut, FLOAT fAngle)
{
    FLOAT c = std::cos(fAngle), s = std::sin(fAngle);
    D3DXMatrixIdentity(pOut);
    pOut->_22 = c, pOut->_23 = s, pOut->_32 = -s, pOut->_33 = c;
    return pOut;
}

// The sines have the opposite places from the X and Z versions: at 90 degrees +Z turns to +X, and
// +X to -Z.
D3DXMATRIX* WINAPI D3DXMatrixRotationY(D3DXMATRIX* pOut, FLOAT fAngle)
{
    FLOAT c = std::cos(fAngle), s = std::sin(fAngle);
    D3DXMatrixIdentity(pOut);
    pOut->_11 = c, pOut->_13 = -s, pOut->_31 = s, pOut->_33 = c;
    return pOut;
}

// At 90 degrees +X turns to +Y.
D3DXMATRIX* WINAPI D3DXMatrixRotationZ(D3DXMATRIX* pOut, FLOAT fAngle)
{
    FLOAT c = std::cos(fAngle), s = std::sin(fAngle);
    D3DXMatrixIdentity(pOut);
    pOut->_11 = c, pOut->_12 = s, pOut->_21 = -s, pOut->_22 = c;
    return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationAxis(D3DXMATRIX* pOut, const D3DXVECTOR3* pV, FLOAT fAngle)
{
    D3DXVECTOR3 v;
    // The axis may have any length and is normalised in a local. A zero axis stays zero, which
    // leaves the cosine on the first three diagonal elements and so no rotation matrix.
    D3DXVec3Normalize(&v, pV);
    FLOAT c = std::cos(fAngle), s = std::sin(fAngle), t = 1.0f - c;
    *pOut = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0, t * v.x * v.y - s * v.z,
                       t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0, t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x,
                       t * v.z * v.z + c, 0, 0, 0, 0, 1);
    return pOut;
}

// Expects a unit quaternion and does not normalise it. (0, 0, 0.7071, 0.7071) gives _11 = 0 and
// _12 = 1, the same as D3DXMatrixRotationZ at 90 degrees.
D3DXMATRIX* WINAPI D3DXMatrixRotationQuaternion(D3DXMATRIX* pOut, const D3DXQUATERNION* pQ)
{
    FLOAT x = pQ->x, y = pQ->y, z = pQ->z, w = pQ->w;
    *pOut = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0, 2 * (x * y - z * w),
                       1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0, 2 * (x * z + y * w), 2 * (y * z - x * w),
                       1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                                      const D3DXVECTOR3* pUp)
{
    // Builds the camera axes in a fixed order: z towards the target, x across up and z, y from
    // those two. pUp need be neither unit length nor perpendicular, and y needs no normalising
    // because z and x are perpendicular unit vectors. If up is parallel to the view, or eye and
    // target coincide, x and y become zero and the matrix collapses. The axes fill the columns and
    // the last row moves the eye to the origin: from (0, 0, -5) looking at the origin, _43 is 5.
    D3DXVECTOR3 z = *pAt - *pEye, x, y;
    D3DXVec3Normalize(&z, &z);
    D3DXVec3Cross(&x, pUp, &z);
    D3DXVec3Normalize(&x, &x);
    D3DXVec3Cross(&y, &z, &x);
    *pOut = D3DXMATRIX(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -D3DXVec3Dot(&x, pEye),
                       -D3DXVec3Dot(&y, pEye), -D3DXVec3Dot(&z, pEye), 1);
    return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, FLOAT fFovY, FLOAT fAspect, FLOAT fZn, FLOAT fZf)
{
    // Cotangent of half the vertical angle, in radians: 1 for a 90 degree view. The 1 in _34 below
    // copies view depth into w, so the later divide by w maps fZn to 0 and fZf to 1. With 1 and 5,
    // _33 is 1.25 and _43 is -1.25: depth 5 gives (6.25 - 1.25) / 5 = 1. The planes must differ
    // and the aspect must not be 0.
    FLOAT fYScale = 1.0f / std::tan(fFovY / 2.0f);
    FLOAT fXScale = fYScale / fAspect;
    *pOut =
        D3DXMATRIX(fXScale, 0, 0, 0, 0, fYScale, 0, 0, 0, 0, fZf / (fZf - fZn), 1, 0, 0, -fZn * fZf / (fZf - fZn), 0);
    return pOut;
}

// Maps a box centred on the view axis to -1..1 across and 0..1 in depth. w stays 1, so size does
// not change with distance. Width, height and depth range must not be zero.
D3DXMATRIX* WINAPI D3DXMatrixOrthoLH(D3DXMATRIX* pOut, FLOAT fW, FLOAT fH, FLOAT fZn, FLOAT fZf)
{
    *pOut = D3DXMATRIX(2 / fW, 0, 0, 0, 0, 2 / fH, 0, 0, 0, 0, 1 / (fZf - fZn), 0, 0, 0, fZn / (fZn - fZf), 1);
    return pOut;
}

// The fourth row shifts the box to the centre. With l = 0 and r = 800 the scale is 0.0025 and the
// shift -1, so 0 maps to -1 and 800 to 1. With b = 600 and t = 0 the y axis is flipped, as for
// coordinates that grow downwards.
D3DXMATRIX* WINAPI D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t, FLOAT fZn,
                                              FLOAT fZf)
{
    *pOut = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (fZf - fZn), 0, (l + r) / (l - r),
                       (t + b) / (b - t), fZn / (fZn - fZf), 1);
    return pOut;
}

FLOAT WINAPI D3DXVec3Dot(const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2)
{
    return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z;
}

FLOAT WINAPI D3DXVec3Length(const D3DXVECTOR3* pV)
{
    return std::sqrt(D3DXVec3Dot(pV, pV));
}

// The order of the operands sets the sign: X cross Y is +Z, Y cross X is -Z. The result is
// complete before it is stored, so pOut may be an operand.
D3DXVECTOR3* WINAPI D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2)
{
    *pOut = D3DXVECTOR3(pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                        pV1->x * pV2->y - pV1->y * pV2->x);
    return pOut;
}

D3DXVECTOR3* WINAPI D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV)
{
    // A zero vector yields zero instead of a division by 0; D3DXMatrixLookAtLH and
    // D3DXPlaneFromPoints rely on this for degenerate input.
    FLOAT fLength = D3DXVec3Length(pV);
    *pOut = fLength > 0.0f ? *pV * (1.0f / fLength) : D3DXVECTOR3(0, 0, 0);
    return pOut;
}

D3DXVECTOR4* WINAPI D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    // w = 1 makes the translation row count. The result keeps its w undivided.
    D3DXVECTOR4 v(pV->x, pV->y, pV->z, 1.0f);
    return D3DXVec4Transform(pOut, &v, pM);
}

D3DXVECTOR3* WINAPI D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    D3DXVECTOR4 v;
    D3DXVec3Transform(&v, pV, pM);
    // Dividing by w completes a perspective projection. A w of 0 gives the point (0, 0, 0) instead
    // of infinities.
    FLOAT fInvW = v.w != 0.0f ? 1.0f / v.w : 0.0f;
    *pOut = D3DXVECTOR3(v.x * fInvW, v.y * fInvW, v.z * fInvW);
    return pOut;
}

// Uses only the upper 3x3, so translation has no effect on a direction. The length is not
// restored, and under uneven scaling a surface normal stays perpendicular only with the inverse
// transpose matrix.
D3DXVECTOR3* WINAPI D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    *pOut = D3DXVECTOR3(pV->x * pM->_11 + pV->y * pM->_21 + pV->z * pM->_31,
                        pV->x * pM->_12 + pV->y * pM->_22 + pV->z * pM->_32,
                        pV->x * pM->_13 + pV->y * pM->_23 + pV->z * pM->_33);
    return pOut;
}

D3DXVECTOR4* WINAPI D3DXVec4Transform(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV, const D3DXMATRIX* pM)
{
    // The copy lets pOut be pV, since each output component needs all four inputs. The loop below
    // writes x, y, z and w as four consecutive floats.
    D3DXVECTOR4 v = *pV;
    for (int j = 0; j < 4; ++j)
        (&pOut->x)[j] = v.x * pM->m[0][j] + v.y * pM->m[1][j] + v.z * pM->m[2][j] + v.w * pM->m[3][j];
    return pOut;
}

// A point lies on the plane when ax + by + cz + d = 0, so d is minus the dot product: normal (0,
// 1, 0) through (3, 2, 1) gives d = -2. The normal is taken at its given length.
D3DXPLANE* WINAPI D3DXPlaneFromPointNormal(D3DXPLANE* pOut, const D3DXVECTOR3* pPoint, const D3DXVECTOR3* pNormal)
{
    *pOut = D3DXPLANE(pNormal->x, pNormal->y, pNormal->z, -D3DXVec3Dot(pPoint, pNormal));
    return pOut;
}

D3DXPLANE* WINAPI D3DXPlaneFromPoints(D3DXPLANE* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2,
                                      const D3DXVECTOR3* pV3)
{
    // The order of the points decides which way the normal faces: (0,0,0), (1,0,0), (0,1,0) gives
    // +Z. Points on one line give a zero normal and d = 0.
    D3DXVECTOR3 e1 = *pV2 - *pV1, e2 = *pV3 - *pV1, n;
    D3DXVec3Cross(&n, &e1, &e2);
    D3DXVec3Normalize(&n, &n);
    return D3DXPlaneFromPointNormal(pOut, pV1, &n);
}

D3DXPLANE* WINAPI D3DXPlaneNormalize(D3DXPLANE* pOut, const D3DXPLANE* pP)
{
    FLOAT fLength = std::sqrt(pP->a * pP->a + pP->b * pP->b + pP->c * pP->c);
    // d is scaled with the normal so that the plane stays in place: (0, 2, 0, -4) becomes (0, 1,
    // 0, -2). A zero normal clears d as well.
    FLOAT fInv = fLength > 0.0f ? 1.0f / fLength : 0.0f;
    *pOut = D3DXPLANE(pP->a * fInv, pP->b * fInv, pP->c * fInv, pP->d * fInv);
    return pOut;
}

// A signed distance only if the normal has unit length: the plane (0, 1, 0, -2) gives 3 for a
// point at y = 5.
FLOAT WINAPI D3DXPlaneDotCoord(const D3DXPLANE* pP, const D3DXVECTOR3* pV)
{
    return pP->a * pV->x + pP->b * pV->y + pP->c * pV->z + pP->d;
}

// Multiplies the plane as a row vector, so to follow points moved by a matrix, pM must be the
// inverse transpose of that matrix. For a move up by 3 that has _24 = -3, and (0, 1, 0, -2)
// becomes (0, 1, 0, -5).
D3DXPLANE* WINAPI D3DXPlaneTransform(D3DXPLANE* pOut, const D3DXPLANE* pP, const D3DXMATRIX* pM)
{
    D3DXVECTOR4 v(pP->a, pP->b, pP->c, pP->d), r;
    D3DXVec4Transform(&r, &v, pM);
    *pOut = D3DXPLANE(r.x, r.y, r.z, r.w);
    return pOut;
}
