// The packing-function table of NiD3DShaderDeclaration: one function per output type and source family.
#include <cmath>
#include <cstring>

#include "NiD3DShaderDeclaration.h"

namespace
{
using PackArgs = NiD3DShaderDeclaration::PackArgs;

// Source families of the additional-geometry-data kinds 1..32, four component counts each.
enum Family
{
    // The order is part of the table layout: FillFamily turns a family's value into source kinds,
    // four per family, so FAMILY_FLOAT covers kinds 1..4, FAMILY_LONG 5..8, and so on up to
    // FAMILY_BLEND at 29..32. Moving or inserting a name shifts the columns of those after it.
    FAMILY_FLOAT,
    FAMILY_LONG,
    FAMILY_ULONG,
    FAMILY_SHORT,
    FAMILY_USHORT,
    FAMILY_BYTE,
    FAMILY_UBYTE,
    FAMILY_BLEND
};

// Returns a double because it holds each 32-bit integer and float exactly, so the packers can
// clamp or mask afterwards without earlier loss. The component number is not checked here; callers
// stop at uiSourceComponents. The memcpy calls allow sources that are not aligned for their type.
template <int F> double ReadComponent(const std::uint8_t* pucSource, std::uint32_t uiComponent)
{
    // Blend kinds are read as plain floats; the family is separate because FillFamily gives it
    // fewer output types.
    if constexpr (F == FAMILY_FLOAT || F == FAMILY_BLEND)
    {
        float f;
        std::memcpy(&f, pucSource + 4 * uiComponent, 4);
        return f;
    }
    else if constexpr (F == FAMILY_LONG)
    {
        std::int32_t i;
        std::memcpy(&i, pucSource + 4 * uiComponent, 4);
        return i;
    }
    else if constexpr (F == FAMILY_ULONG)
    {
        std::uint32_t u;
        std::memcpy(&u, pucSource + 4 * uiComponent, 4);
        return u;
    }
    else if constexpr (F == FAMILY_SHORT)
    {
        std::int16_t i;
        std::memcpy(&i, pucSource + 2 * uiComponent, 2);
        return i;
    }
    else if constexpr (F == FAMILY_USHORT)
    {
        std::uint16_t u;
        std::memcpy(&u, pucSource + 2 * uiComponent, 2);
        return u;
    }
    else if constexpr (F == FAMILY_BYTE)
        return static_cast<std::int8_t>(pucSource[uiComponent]);
    else
        return pucSource[uiComponent];
}

constexpr bool IsFloatFamily(int iFamily)
{
    return iFamily == FAMILY_FLOAT || iFamily == FAMILY_BLEND;
}

// Float to integer within [lo, hi], truncated; NaN gives 0 (a plain conversion out of range is undefined).
double Saturate(double d, double dLow, double dHigh)
{
    // The negated test also catches NaN, which fails every comparison; d != d then tells NaN (0)
    // from a value that is too low (dLow).
    if (!(d >= dLow))
        return d != d ? 0.0 : dLow;
    return d > dHigh ? dHigh : d;
}

// A colour channel from 0..1, clamped, times 255 rounded to the nearest integer.
std::uint32_t UnitToByte(double d)
{
    // Clamping comes first so that lround gets a value within 0..255; 0.5 gives 127.5, which
    // rounds to 128.
    return static_cast<std::uint32_t>(std::lround(Saturate(d, 0.0, 1.0) * 255.0));
}

// Stands for source kind 0. Being a real function, it lets a caller tell "nothing to pack" (0
// bytes) from a pair that cannot be converted (null pointer).
std::uint32_t NothingPacked(const PackArgs&)
{
    return 0;
}

// Visits each vertex: the source element (null without a source) and the output element.
template <class Visit> std::uint32_t ForEachVertex(const PackArgs& kArgs, Visit&& kVisit)
{
    const std::uint8_t* pucSource = static_cast<const std::uint8_t*>(kArgs.pvSource);
    std::uint8_t* pucOut = kArgs.pucOutput;
    for (std::uint32_t v = 0; v < kArgs.uiVertexCount; ++v, pucOut += kArgs.uiOutputStride)
    {
        // The index array redirects the source side alone; output stays sequential. With indices
        // {5, 2}, output vertex 0 reads source element 5 and output vertex 1 reads element 2.
        const std::uint32_t uiIndex = kArgs.pusIndices ? kArgs.pusIndices[v] : v;
        kVisit(pucSource ? pucSource + std::size_t(uiIndex) * kArgs.uiSourceStride : nullptr, pucOut);
    }
    // Counts element bytes, not the gaps between them: 10 vertices of 12 bytes give 120 even at a
    // stride of 32. The size is the caller's uiOutputSize; the packers write their own fixed size,
    // so the two must agree.
    return kArgs.uiVertexCount * kArgs.uiOutputSize;
}

// FLOAT1..FLOAT4 from any family: converted components, missing ones zero.
template <int F, std::uint32_t N> std::uint32_t PackFloats(const PackArgs& kArgs)
{
    return ForEachVertex(kArgs,
                         [&](const std::uint8_t* pucSrc, std::uint8_t* pucOut)
                         {
                             float afOut[N] = {};
                             // Testing pucSrc in the loop condition lets a null source fall
                             // through to the copy below, which still writes N zeros. A
                             // 3-component source packed to FLOAT4 gets w = 0, not 1.
                             for (std::uint32_t c = 0; pucSrc && c < N && c < kArgs.uiSourceComponents; ++c)
                                 afOut[c] = static_cast<float>(ReadComponent<F>(pucSrc, c));
                             std::memcpy(pucOut, afOut, sizeof(afOut));
                         });
}

// D3DCOLOR (ARGB, alpha in the top byte). Float sources are 0..1 channels, clamped; one 32-bit integer is copied
// as it stands; other integers are 0..255 channels, clamped. Missing colour channels are 0, a missing alpha opaque.
template <int F> std::uint32_t PackColor(const PackArgs& kArgs)
{
    return ForEachVertex(kArgs,
                         [&](const std::uint8_t* pucSrc, std::uint8_t* pucOut)
                         {
                             std::uint32_t uiColor = 0xFFFFFFFFu;
                             // One-component 32-bit integers are the sole integer kinds of these
                             // families that FillFamily registers for colour, so the value is
                             // taken as an already packed colour and no channel is reordered.
                             if (pucSrc && (F == FAMILY_LONG || F == FAMILY_ULONG))
                                 std::memcpy(&uiColor, pucSrc, 4);
                             else if (pucSrc)
                             {
                                 std::uint32_t auiChannel[4] = {0, 0, 0, 255};
                                 for (std::uint32_t c = 0; c < 4 && c < kArgs.uiSourceComponents; ++c)
                                 {
                                     const double d = ReadComponent<F>(pucSrc, c);
                                     auiChannel[c] = IsFloatFamily(F)
                                                         ? UnitToByte(d)
                                                         : static_cast<std::uint32_t>(Saturate(d, 0.0, 255.0));
                                 }
                                 // Source channels come in the order red, green, blue, alpha.
                                 // Three floats (1, 0.5, 0) become 255, 128, 0 with the default
                                 // alpha 255, giving 0xFFFF8000.
                                 uiColor = (auiChannel[3] << 24) | (auiChannel[0] << 16) | (auiChannel[1] << 8) |
                                           auiChannel[2];
                             }
                             std::memcpy(pucOut, &uiColor, 4);
                         });
}

// UBYTE4: each component as a byte (floats clamped to 0..255, integers keep their low byte); missing ones zero.
template <int F> std::uint32_t PackUByte4(const PackArgs& kArgs)
{
    return ForEachVertex(kArgs,
                         [&](const std::uint8_t* pucSrc, std::uint8_t* pucOut)
                         {
                             std::uint8_t aucOut[4] = {};
                             for (std::uint32_t c = 0; pucSrc && c < 4 && c < kArgs.uiSourceComponents; ++c)
                             {
                                 const double d = ReadComponent<F>(pucSrc, c);
                                 // Integers wrap while floats clamp: integer 300 gives 44 and -1
                                 // gives 255, but float 300.0 gives 255. Going through a 64-bit
                                 // integer keeps negative and large unsigned values defined before
                                 // the mask.
                                 aucOut[c] = IsFloatFamily(F)
                                                 ? static_cast<std::uint8_t>(Saturate(d, 0.0, 255.0))
                                                 : static_cast<std::uint8_t>(static_cast<std::int64_t>(d) & 0xFF);
                             }
                             std::memcpy(pucOut, aucOut, 4);
                         });
}

// SHORT2 and SHORT4: floats truncated into 16 bits (clamped), integers keep their low 16 bits; missing ones zero.
template <int F, std::uint32_t N> std::uint32_t PackShorts(const PackArgs& kArgs)
{
    return ForEachVertex(kArgs,
                         [&](const std::uint8_t* pucSrc, std::uint8_t* pucOut)
                         {
                             std::int16_t asOut[N] = {};
                             for (std::uint32_t c = 0; pucSrc && c < N && c < kArgs.uiSourceComponents; ++c)
                             {
                                 const double d = ReadComponent<F>(pucSrc, c);
                                 // Same split as in PackUByte4: float 70000.0 clamps to 32767,
                                 // integer 70000 keeps its low bits and gives 4464. Unsigned
                                 // sources above 32767 come out negative with the same bit
                                 // pattern.
                                 asOut[c] = IsFloatFamily(F) ? static_cast<std::int16_t>(Saturate(d, -32768.0, 32767.0))
                                                             : static_cast<std::int16_t>(static_cast<std::uint16_t>(
                                                                   static_cast<std::int64_t>(d) & 0xFFFF));
                             }
                             std::memcpy(pucOut, asOut, sizeof(asOut));
                         });
}

// Lookup table by output type and source kind. Entries start null, and a pair that the constructor
// does not fill stays null, which is how GetPackFunction reports an unsupported conversion.
struct PackTable
{
    NiD3DShaderDeclaration::PackFunction aapfn[NiD3DShaderDeclaration::PACK_OUTPUT_TYPES]
                                              [NiD3DShaderDeclaration::PACK_SOURCE_KINDS] = {};

    template <int F> void FillFamily()
    {
        for (std::uint32_t n = 1; n <= 4; ++n)
        {
            // Kind 0 is reserved, hence the leading 1. FAMILY_SHORT (3) with n = 2 gives 1 + 12 +
            // 1 = 14.
            const std::uint32_t uiKind = 1 + 4 * F + (n - 1);
            // The four kinds of a family share one function per output type; n is not a template
            // argument because the component count arrives at run time in uiSourceComponents.
            aapfn[D3DDECLTYPE_FLOAT1][uiKind] = &PackFloats<F, 1>;
            aapfn[D3DDECLTYPE_FLOAT2][uiKind] = &PackFloats<F, 2>;
            aapfn[D3DDECLTYPE_FLOAT3][uiKind] = &PackFloats<F, 3>;
            aapfn[D3DDECLTYPE_FLOAT4][uiKind] = &PackFloats<F, 4>;
            // Blend kinds get no byte or short outputs, so those pairs answer null.
            if constexpr (F != FAMILY_BLEND)
            {
                aapfn[D3DDECLTYPE_UBYTE4][uiKind] = &PackUByte4<F>;
                aapfn[D3DDECLTYPE_SHORT2][uiKind] = &PackShorts<F, 2>;
                aapfn[D3DDECLTYPE_SHORT4][uiKind] = &PackShorts<F, 4>;
            }
            // These conditions match what PackColor can interpret: at least three float channels,
            // one packed 32-bit integer, four shorts, or any number of bytes. Widening them for
            // the 32-bit integers would break the raw copy there.
            const bool bColor = (IsFloatFamily(F) && n >= 3) || ((F == FAMILY_LONG || F == FAMILY_ULONG) && n == 1) ||
                                ((F == FAMILY_SHORT || F == FAMILY_USHORT) && n == 4) || F == FAMILY_BYTE ||
                                F == FAMILY_UBYTE;
            if (bColor)
                aapfn[D3DDECLTYPE_D3DCOLOR][uiKind] = &PackColor<F>;
        }
    }

    PackTable()
    {
        // Fills kind 0 for each output type, including the unused one, so that column is never
        // null.
        for (auto& apfnRow : aapfn)
            apfnRow[0] = &NothingPacked;
        FillFamily<FAMILY_FLOAT>();
        FillFamily<FAMILY_LONG>();
        FillFamily<FAMILY_ULONG>();
        FillFamily<FAMILY_SHORT>();
        FillFamily<FAMILY_USHORT>();
        FillFamily<FAMILY_BYTE>();
        FillFamily<FAMILY_UBYTE>();
        FillFamily<FAMILY_BLEND>();
    }
};
} // namespace

NiD3DShaderDeclaration::PackFunction NiD3DShaderDeclaration::GetPackFunction(std::uint32_t uiOutputType,
                                                                             std::uint32_t uiSourceKind)
{
    // Built on the first call; C++ makes this initialisation thread-safe, and the table is not
    // written afterwards, so loader threads can look up functions without a lock.
    static const PackTable s_kTable;
    // Both values index the array directly, so they are checked first; kinds 33..37 pass the check
    // but find null entries.
    if (uiOutputType >= PACK_OUTPUT_TYPES || uiSourceKind >= PACK_SOURCE_KINDS)
        return nullptr;
    return s_kTable.aapfn[uiOutputType][uiSourceKind];
}
