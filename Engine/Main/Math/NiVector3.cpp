/*
 * Normalises vectors with a table-driven square root, adds scaled arrays, and streams or formats
 * single vectors. The root table is shared static state: BuildSqrtTable must run before any fast
 * normalisation, and ReleaseSqrtTable must not run while one is in progress.
 */
#include "NiVector3.h"

#include "NiByteStream.h"
#include "NiMath.h"

#include <bit>
#include <cassert>
#include <cstring>

uint32_t NiVector3::ms_auiSqrtTable[256];
bool NiVector3::ms_bSqrtTableReady = false;

void NiVector3::BuildSqrtTable()
{
    // Entries 0-127 cover sqrt(1 + i/128), entries 128-255 sqrt(2 + i/64): an even or an odd exponent of the
    // squared length picks the half. Only the 23 mantissa bits of each single-precision root are kept.
    for (uint32_t i = 0; i < 128; i++)
    {
        const float fLow = static_cast<float>(std::sqrt(1.0L + static_cast<long double>(i) / 128.0L));
        const float fHigh = static_cast<float>(std::sqrt(2.0L + static_cast<long double>(i) / 64.0L));
        // All these roots lie in [1, 2) and share one exponent, so the mantissa alone identifies
        // them.
        ms_auiSqrtTable[i] = std::bit_cast<uint32_t>(fLow) & 0x007FFFFFu;
        ms_auiSqrtTable[128 + i] = std::bit_cast<uint32_t>(fHigh) & 0x007FFFFFu;
    }
    ms_bSqrtTableReady = true;
}

void NiVector3::ReleaseSqrtTable()
{
    std::memset(ms_auiSqrtTable, 0, sizeof(ms_auiSqrtTable));
    ms_bSqrtTableReady = false;
}

void NiVector3::UnitizeFast()
{
    UnitizeArrayFast(this, 1, sizeof(NiVector3));
}

void NiVector3::UnitizeArrayFast(NiVector3* pkFirst, uint32_t uiCount, uint32_t uiStride)
{
    assert(ms_bSqrtTableReady && "NiMathInit must run before UnitizeArrayFast");
    unsigned char* pucCursor = reinterpret_cast<unsigned char*>(pkFirst);
    // The stride counts bytes, so the vectors may sit inside larger records.
    for (uint32_t i = 0; i < uiCount; i++, pucCursor += uiStride)
    {
        NiVector3& kV = *reinterpret_cast<NiVector3*>(pucCursor);
        const float fSqr = kV.x * kV.x + kV.y * kV.y + kV.z * kV.z;
        const uint32_t uiBits = std::bit_cast<uint32_t>(fSqr);
        // A sum of squares cannot be -0.0, so one bit pattern covers zero. Vectors so short that
        // their squares underflow are cleared here too.
        if (uiBits == 0)
        {
            kV.x = kV.y = kV.z = 0.0f;
            continue;
        }
        const int32_t iExponent = static_cast<int32_t>(uiBits >> 23) - 127;
        // The index joins the lowest exponent bit to the top seven mantissa bits. The bias 127 is
        // odd, so even exponents have that bit set, and the flip sends them to the lower half.
        // Squared length 4 has exponent 2 and index 0, giving root 2; squared length 2 has
        // exponent 1 and index 128, giving about 1.414. Dropping the lower mantissa bits leaves
        // the root up to 0.4 percent small.
        const uint32_t uiIndex = ((uiBits >> 16) & 0xFFu) ^ 0x80u;
        // The root's exponent is half the square's (rounded down); its mantissa comes from the table.
        const uint32_t uiRootBits = (static_cast<uint32_t>((iExponent >> 1) + 127) << 23) | ms_auiSqrtTable[uiIndex];
        const float fInv = 1.0f / std::bit_cast<float>(uiRootBits);
        kV.x *= fInv;
        kV.y *= fInv;
        kV.z *= fInv;
    }
}

void NiVector3::AddScaledArray(NiVector3* pkDest, float fScale, const NiVector3* pkSource, uint32_t uiCount)
{
    for (uint32_t i = 0; i < uiCount; i++)
    {
        // Elements are handled independently, so pkDest may equal pkSource, which scales the array
        // by 1 + fScale.
        pkDest[i].x += fScale * pkSource[i].x;
        pkDest[i].y += fScale * pkSource[i].y;
        pkDest[i].z += fScale * pkSource[i].z;
    }
}

static_assert(sizeof(NiVector3) == 12, "NiVector3 is three packed floats");

bool NiVector3::LoadBinary(NiByteStream& kStream)
{
    float afValues[3];
    // The vector keeps its old value when fewer than three floats arrive.
    if (!kStream.ReadArray(afValues, 3))
        return false;
    x = afValues[0];
    y = afValues[1];
    z = afValues[2];
    return true;
}

bool NiVector3::SaveBinary(NiByteStream& kStream) const
{
    const float afValues[3] = {x, y, z};
    return kStream.WriteArray(afValues, 3);
}

char* NiVector3::GetViewerString(const char* pcLabel) const
{
    return NiMathFormatLine(std::strlen(pcLabel) + 64, "%s = (%g,%g,%g)", pcLabel, x, y, z);
}
