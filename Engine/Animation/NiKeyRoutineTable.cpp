/*
 * Builds a constant table that maps a payload type and a key kind to the functions that stream,
 * copy, compare, free and evaluate such animation keys. The IO structs describe one key in stream
 * form, templates turn them into row functions, and constexpr builders join these with the
 * evaluators. NiKeyRow looks rows up, and the Euler routines call it again for the float keys
 * nested under an axis. Key arrays live in zeroed blocks behind a hidden header, so a pointer from
 * NiAllocKeyBlock must go back through NiFreeKeyBlock.
 */
#include "NiAnimationKeys.h"
#include "NiKeyRowRoutines.h"

#include "NiEngineAlloc.h"
#include "NiObjectStream.h"

#include <cstring>

using namespace NiKeyRows;

const NiVector3 NiKeyRoutineDefaults::POINT3(0.0f, 0.0f, 0.0f);
const NiQuat NiKeyRoutineDefaults::ROTATION(1.0f, 0.0f, 0.0f, 0.0f);
// Alpha is 1, so the default colour is opaque black rather than fully transparent.
const NiColorA NiKeyRoutineDefaults::COLOR(0.0f, 0.0f, 0.0f, 1.0f);

// Names just three kinds; other values, including valid ones such as AXISKEY, give "Unknown". The
// result is a string literal, so callers must not free it.
const char* NiKeyKindName(std::uint32_t uiKind)
{
    switch (uiKind)
    {
    case LINKEY:
        return "LINKEY";
    case BEZKEY:
        return "BEZKEY";
    case TCBKEY:
        return "TCBKEY";
    default:
        return "Unknown";
    }
}

namespace
{
// The block header keeps the count and the keys 8-byte aligned (the axis key holds pointers).
constexpr std::size_t BLOCK_HEADER = 8;
} // namespace

// Returns a pointer to the first key, just past the header, or null for a zero count, a zero
// stride, a size beyond size_t or a failed allocation. Callers cannot tell these cases apart from
// the result alone.
NiTimedKey* NiAllocKeyBlock(std::uint32_t uiCount, std::uint32_t uiStride)
{
    if (uiCount == 0 || uiStride == 0)
        return nullptr;
    // The sum is done in 64 bits, where two 32-bit factors plus the header cannot overflow, and is
    // then rounded up to a multiple of 8. For 3 keys of 20 bytes: 8 + 60 = 68, which becomes 72.
    const std::uint64_t uiBytes = (BLOCK_HEADER + std::uint64_t(uiCount) * uiStride + 7) & ~std::uint64_t(7);
    // Matters where size_t is 32 bits wide: without it the cast below would cut the size and the
    // block would be too small for its keys.
    if (uiBytes > SIZE_MAX)
        return nullptr;
    auto* pucBlock = static_cast<std::uint8_t*>(NiEngineAlloc(static_cast<std::size_t>(uiBytes)));
    if (!pucBlock)
        return nullptr;
    // Zeroing is relied on later: fields that the stream does not carry start at 0, and a new
    // Euler key has zero axis counts and null axis pointers until they are filled in.
    std::memset(pucBlock, 0, static_cast<std::size_t>(uiBytes));
    std::memcpy(pucBlock, &uiCount, sizeof(uiCount));
    return reinterpret_cast<NiTimedKey*>(pucBlock + BLOCK_HEADER);
}

// Steps back over the header to the address the allocator gave out, so the pointer must be the
// start of the array, not a key inside it. Null is accepted. Arrays that the keys themselves point
// to are not followed; NiFreeKeyArray deals with those.
void NiFreeKeyBlock(NiTimedKey* pkKeys)
{
    if (pkKeys)
        NiEngineFree(reinterpret_cast<std::uint8_t*>(pkKeys) - BLOCK_HEADER);
}

namespace
{
// --- Fields in stream form ---
void ReadF(NiObjectStream& kStream, float& fValue)
{
    kStream.ReadValue(fValue);
}
void ReadV(NiObjectStream& kStream, NiVector3& kValue)
{
    kStream.ReadValue(kValue.x);
    kStream.ReadValue(kValue.y);
    kStream.ReadValue(kValue.z);
}
// The stream order is w, x, y, z, and WriteQ has to keep the same order.
void ReadQ(NiObjectStream& kStream, NiQuat& kValue)
{
    kValue = NiQuat(0.0f, 0.0f, 0.0f, 0.0f);
    kStream.ReadValue(kValue.w);
    kStream.ReadValue(kValue.x);
    kStream.ReadValue(kValue.y);
    kStream.ReadValue(kValue.z);
}
void ReadC(NiObjectStream& kStream, NiColorA& kValue)
{
    kStream.ReadValue(kValue.r);
    kStream.ReadValue(kValue.g);
    kStream.ReadValue(kValue.b);
    kStream.ReadValue(kValue.a);
}
void WriteV(NiObjectStream& kStream, const NiVector3& kValue)
{
    kStream.WriteValue(kValue.x);
    kStream.WriteValue(kValue.y);
    kStream.WriteValue(kValue.z);
}
void WriteQ(NiObjectStream& kStream, const NiQuat& kValue)
{
    kStream.WriteValue(kValue.w);
    kStream.WriteValue(kValue.x);
    kStream.WriteValue(kValue.y);
    kStream.WriteValue(kValue.z);
}
void WriteC(NiObjectStream& kStream, const NiColorA& kValue)
{
    kStream.WriteValue(kValue.r);
    kStream.WriteValue(kValue.g);
    kStream.WriteValue(kValue.b);
    kStream.WriteValue(kValue.a);
}

// --- Per record: stream bytes of one key, read, write, match ---
struct FloatIO
{
    using Key = NiTimedFloat;
    // BYTES is the size of one key in the stream, not in memory, and must equal what Read
    // consumes, since ReadT multiplies it by the count to check the input. Here it is two 4-byte
    // floats.
    static constexpr std::uint32_t BYTES = 8;
    static void Read(NiObjectStream& s, Key& k) { ReadF(s, k.m_fKeyTime), ReadF(s, k.m_fScalar); }
    static void Write(NiObjectStream& s, const Key& k) { s.WriteValue(k.m_fKeyTime), s.WriteValue(k.m_fScalar); }
    // Exact float comparison, as in the other Match functions: there is no tolerance, and a key
    // holding a NaN does not match even itself.
    static bool Match(const Key& a, const Key& b) { return a.m_fKeyTime == b.m_fKeyTime && a.m_fScalar == b.m_fScalar; }
};
struct FloatBezIO
{
    using Key = NiTimedFloatBez;
    static constexpr std::uint32_t BYTES = 16;
    static void Read(NiObjectStream& s, Key& k)
    {
        ReadF(s, k.m_fKeyTime), ReadF(s, k.m_fScalar), ReadF(s, k.m_fTanIn), ReadF(s, k.m_fTanOut);
    }
    static void Write(NiObjectStream& s, const Key& k)
    {
        s.WriteValue(k.m_fKeyTime), s.WriteValue(k.m_fScalar), s.WriteValue(k.m_fTanIn), s.WriteValue(k.m_fTanOut);
    }
    static bool Match(const Key& a, const Key& b)
    {
        return a.m_fKeyTime == b.m_fKeyTime && a.m_fScalar == b.m_fScalar && a.m_fTanIn == b.m_fTanIn &&
               a.m_fTanOut == b.m_fTanOut;
    }
};
struct FloatTcbIO
{
    using Key = NiTimedFloatTcb;
    // Five floats: time, value and the three TCB parameters. The slopes are not streamed, so they
    // are still 0 after a read.
    static constexpr std::uint32_t BYTES = 20;
    static void Read(NiObjectStream& s, Key& k)
    {
        ReadF(s, k.m_fKeyTime), ReadF(s, k.m_fScalar), ReadF(s, k.m_fTcbT), ReadF(s, k.m_fTcbC), ReadF(s, k.m_fTcbB);
    }
    static void Write(NiObjectStream& s, const Key& k)
    {
        s.WriteValue(k.m_fKeyTime), s.WriteValue(k.m_fScalar), s.WriteValue(k.m_fTcbT), s.WriteValue(k.m_fTcbC),
            s.WriteValue(k.m_fTcbB);
    }
    static bool Match(const Key& a, const Key& b)
    {
        // The slopes are compared too, although they are not in the stream. Two keys with the same
        // streamed values therefore differ if the slopes have been filled in for just one of them.
        return a.m_fKeyTime == b.m_fKeyTime && a.m_fScalar == b.m_fScalar && a.m_fTcbT == b.m_fTcbT &&
               a.m_fTcbC == b.m_fTcbC && a.m_fTcbB == b.m_fTcbB && a.m_fSlopeIn == b.m_fSlopeIn &&
               a.m_fSlopeOut == b.m_fSlopeOut;
    }
};
struct Point3IO
{
    using Key = NiTimedPoint3;
    static constexpr std::uint32_t BYTES = 16;
    static void Read(NiObjectStream& s, Key& k) { ReadF(s, k.m_fKeyTime), ReadV(s, k.m_kPoint); }
    static void Write(NiObjectStream& s, const Key& k) { s.WriteValue(k.m_fKeyTime), WriteV(s, k.m_kPoint); }
    static bool Match(const Key& a, const Key& b) { return a.m_fKeyTime == b.m_fKeyTime && a.m_kPoint == b.m_kPoint; }
};
struct Point3BezIO
{
    using Key = NiTimedPoint3Bez;
    // One float for the time plus three vectors of 12 bytes: 4 + 36 = 40.
    static constexpr std::uint32_t BYTES = 40;
    static void Read(NiObjectStream& s, Key& k)
    {
        ReadF(s, k.m_fKeyTime), ReadV(s, k.m_kPoint), ReadV(s, k.m_kTanIn), ReadV(s, k.m_kTanOut);
    }
    static void Write(NiObjectStream& s, const Key& k)
    {
        s.WriteValue(k.m_fKeyTime), WriteV(s, k.m_kPoint), WriteV(s, k.m_kTanIn), WriteV(s, k.m_kTanOut);
    }
    static bool Match(const Key& a, const Key& b)
    {
        return a.m_fKeyTime == b.m_fKeyTime && a.m_kPoint == b.m_kPoint && a.m_kTanIn == b.m_kTanIn &&
               a.m_kTanOut == b.m_kTanOut;
    }
};
struct Point3TcbIO
{
    using Key = NiTimedPoint3Tcb;
    // 4 for the time, 12 for the point and 12 for the TCB parameters. The slopes and the quadratic
    // and cubic coefficients stay out of the stream but do take part in Match.
    static constexpr std::uint32_t BYTES = 28;
    static void Read(NiObjectStream& s, Key& k)
    {
        ReadF(s, k.m_fKeyTime), ReadV(s, k.m_kPoint), ReadF(s, k.m_fTcbT), ReadF(s, k.m_fTcbC), ReadF(s, k.m_fTcbB);
    }
    static void Write(NiObjectStream& s, const Key& k)
    {
        s.WriteValue(k.m_fKeyTime), WriteV(s, k.m_kPoint), s.WriteValue(k.m_fTcbT), s.WriteValue(k.m_fTcbC),
            s.WriteValue(k.m_fTcbB);
    }
    static bool Match(const Key& a, const Key& b)
    {
        return a.m_fKeyTime == b.m_fKeyTime && a.m_kPoint == b.m_kPoint && a.m_fTcbT == b.m_fTcbT &&
               a.m_fTcbC == b.m_fTcbC && a.m_fTcbB == b.m_fTcbB && a.m_kSlopeIn == b.m_kSlopeIn &&
               a.m_kSlopeOut == b.m_kSlopeOut && a.m_kQuadCoef == b.m_kQuadCoef && a.m_kCubicCoef == b.m_kCubicCoef;
    }
};
struct QuatIO
{
    using Key = NiTimedQuat;
    static constexpr std::uint32_t BYTES = 20;
    static void Read(NiObjectStream& s, Key& k) { ReadF(s, k.m_fKeyTime), ReadQ(s, k.m_kQuat); }
    static void Write(NiObjectStream& s, const Key& k) { s.WriteValue(k.m_fKeyTime), WriteQ(s, k.m_kQuat); }
    static bool Match(const Key& a, const Key& b) { return a.m_fKeyTime == b.m_fKeyTime && a.m_kQuat == b.m_kQuat; }
};
struct QuatBezIO
{
    using Key = NiTimedQuatBez;
    // Same stream size as QuatIO, because the control quaternion is neither read nor written. In
    // memory the key still has that extra field, so the two kinds cannot share a row.
    static constexpr std::uint32_t BYTES = 20;
    static void Read(NiObjectStream& s, Key& k) { ReadF(s, k.m_fKeyTime), ReadQ(s, k.m_kQuat); }
    static void Write(NiObjectStream& s, const Key& k) { s.WriteValue(k.m_fKeyTime), WriteQ(s, k.m_kQuat); }
    static bool Match(const Key& a, const Key& b)
    {
        return a.m_fKeyTime == b.m_fKeyTime && a.m_kQuat == b.m_kQuat && a.m_kCtrlQuat == b.m_kCtrlQuat;
    }
};
struct QuatTcbIO
{
    using Key = NiTimedQuatTcb;
    // 4 + 16 + 12 bytes; the two control quaternions are left at zero by a read.
    static constexpr std::uint32_t BYTES = 32;
    static void Read(NiObjectStream& s, Key& k)
    {
        ReadF(s, k.m_fKeyTime), ReadQ(s, k.m_kQuat), ReadF(s, k.m_fTcbT), ReadF(s, k.m_fTcbC), ReadF(s, k.m_fTcbB);
    }
    static void Write(NiObjectStream& s, const Key& k)
    {
        s.WriteValue(k.m_fKeyTime), WriteQ(s, k.m_kQuat), s.WriteValue(k.m_fTcbT), s.WriteValue(k.m_fTcbC),
            s.WriteValue(k.m_fTcbB);
    }
    static bool Match(const Key& a, const Key& b)
    {
        return a.m_fKeyTime == b.m_fKeyTime && a.m_kQuat == b.m_kQuat && a.m_fTcbT == b.m_fTcbT &&
               a.m_fTcbC == b.m_fTcbC && a.m_fTcbB == b.m_fTcbB && a.m_kCtrlOut == b.m_kCtrlOut &&
               a.m_kCtrlIn == b.m_kCtrlIn;
    }
};
struct ColorIO
{
    using Key = NiTimedColor;
    static constexpr std::uint32_t BYTES = 20;
    static void Read(NiObjectStream& s, Key& k) { ReadF(s, k.m_fKeyTime), ReadC(s, k.m_kColor); }
    static void Write(NiObjectStream& s, const Key& k) { s.WriteValue(k.m_fKeyTime), WriteC(s, k.m_kColor); }
    static bool Match(const Key& a, const Key& b) { return a.m_fKeyTime == b.m_fKeyTime && a.m_kColor == b.m_kColor; }
};
struct BoolIO
{
    using Key = NiTimedBool;
    // A 4-byte time and a single flag byte. The in-memory key can be larger, which is why stream
    // checks use BYTES and allocation uses sizeof.
    static constexpr std::uint32_t BYTES = 5;
    static void Read(NiObjectStream& s, Key& k)
    {
        ReadF(s, k.m_fKeyTime);
        std::uint8_t ucFlag = 0;
        s.ReadValue(ucFlag);
        // Any nonzero byte becomes 1, so Match can compare flags directly. A stored 7 is read as 1
        // and would be written back as 1.
        k.m_bFlag = ucFlag ? 1 : 0;
    }
    static void Write(NiObjectStream& s, const Key& k)
    {
        s.WriteValue(k.m_fKeyTime);
        s.WriteValue(std::uint8_t(k.m_bFlag ? 1 : 0));
    }
    static bool Match(const Key& a, const Key& b) { return a.m_fKeyTime == b.m_fKeyTime && a.m_bFlag == b.m_bFlag; }
};

template <class IO> NiTimedKey* AllocT(std::uint32_t uiCount)
{
    return NiAllocKeyBlock(uiCount, sizeof(typename IO::Key));
}

// Counts are checked against the bytes the input still holds before anything is allocated.
template <class IO> NiTimedKey* ReadT(NiObjectStream& kStream, std::uint32_t uiCount)
{
    // The product is taken in 64 bits so that a huge count cannot wrap to a small one and pass the
    // check. For 1000 FloatTcbIO keys the input must still hold 20000 bytes.
    if (uiCount == 0 || !kStream.CheckInputHolds(std::uint64_t(uiCount) * IO::BYTES))
        return nullptr;
    NiTimedKey* pkKeys = AllocT<IO>(uiCount);
    // A zero count also returns null but leaves the stream unmarked, so the malformed flag is what
    // separates a failed allocation from an empty array.
    if (!pkKeys)
    {
        kStream.SetMalformed();
        return nullptr;
    }
    auto* pkTyped = reinterpret_cast<typename IO::Key*>(pkKeys);
    for (std::uint32_t i = 0; i < uiCount; i++)
        IO::Read(kStream, pkTyped[i]);
    return pkKeys;
}

template <class IO> void WriteT(NiObjectStream& kStream, const NiTimedKey* pkKeys, std::uint32_t uiCount)
{
    const auto* pkTyped = reinterpret_cast<const typename IO::Key*>(pkKeys);
    for (std::uint32_t i = 0; i < uiCount; i++)
        IO::Write(kStream, pkTyped[i]);
}

// A bytewise copy is enough here because these keys hold plain values. Keys that own arrays need a
// deep copy, as EulerCopy does.
template <class IO> void CopyT(NiTimedKey* pkDest, const NiTimedKey* pkSource)
{
    std::memcpy(pkDest, pkSource, sizeof(typename IO::Key));
}

template <class IO> bool MatchT(const NiTimedKey* pkKey0, const NiTimedKey* pkKey1)
{
    return IO::Match(*reinterpret_cast<const typename IO::Key*>(pkKey0),
                     *reinterpret_cast<const typename IO::Key*>(pkKey1));
}

// PLAINKEY rows: nothing to read or allocate.
NiTimedKey* ReadNone(NiObjectStream&, std::uint32_t)
{
    return nullptr;
}
NiTimedKey* AllocNone(std::uint32_t)
{
    // The null result is what makes EulerCopy turn an axis with a plain kind into an empty one.
    return nullptr;
}
void WriteNone(NiObjectStream&, const NiTimedKey*, std::uint32_t) {}
void CopyNone(NiTimedKey*, const NiTimedKey*) {}
void FreeNone(NiTimedKey*) {}

// --- The rotation AXISKEY row ---
using EulerKey = NiTimedEulerAxes;

NiTimedKey* EulerAlloc(std::uint32_t uiCount)
{
    return NiAllocKeyBlock(uiCount, sizeof(EulerKey));
}

// Reads keys whose three axes each carry their own float key array, possibly of different kinds.
// On a bad axis it marks the stream and stops, but still returns the block: the axes not reached
// remain zeroed, so the caller can and must release it with NiFreeKeyArray.
NiTimedKey* EulerRead(NiObjectStream& kStream, std::uint32_t uiCount)
{
    // Each key holds at least its three axis counts.
    if (uiCount == 0 || !kStream.CheckInputHolds(std::uint64_t(uiCount) * 12))
        return nullptr;
    NiTimedKey* pkKeys = EulerAlloc(uiCount);
    if (!pkKeys)
    {
        kStream.SetMalformed();
        return nullptr;
    }
    auto* pkTyped = reinterpret_cast<EulerKey*>(pkKeys);
    // Files below this version have an extra 32-bit value ahead of the axis counts of each key. It
    // has to be consumed, or the first axis count would be read from the wrong place.
    const bool bPadded = kStream.GetFileVersion() < 0x0A010068;
    for (std::uint32_t i = 0; i < uiCount && !kStream.IsMalformed(); i++)
    {
        if (bPadded)
        {
            std::uint32_t uiIgnored = 0;
            kStream.ReadValue(uiIgnored);
        }
        for (int iAxis = 0; iAxis < 3 && !kStream.IsMalformed(); iAxis++)
        {
            std::uint32_t uiAxisCount = 0;
            kStream.ReadValue(uiAxisCount);
            // An empty axis has no kind in the stream, so reading one here would shift everything
            // that follows. Its fields keep the zeros from the allocation.
            if (uiAxisCount == 0)
                continue;
            std::uint32_t uiAxisKind = 0;
            kStream.ReadValue(uiAxisKind);
            const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_FLOAT, uiAxisKind);
            // An unknown kind gives no row, and an unused table entry has no reader. A plain kind
            // does have a reader, ReadNone, but that returns null, so a nonzero count with a plain
            // kind also ends up as malformed.
            NiTimedKey* pkAxis =
                pkRow && pkRow->ReadKeys && pkRow->KeyStride ? pkRow->ReadKeys(kStream, uiAxisCount) : nullptr;
            if (!pkAxis)
            {
                kStream.SetMalformed();
                break;
            }
            // The axis is recorded only once its array exists, so a nonzero count never stands
            // beside a null pointer in a key read here.
            pkTyped[i].m_auiAxisKeyCount[iAxis] = uiAxisCount;
            pkTyped[i].m_aeAxisKind[iAxis] = uiAxisKind;
            pkTyped[i].m_aucAxisKeySize[iAxis] = pkRow->KeyStride;
            pkTyped[i].m_apkAxisKeys[iAxis] = pkAxis;
        }
    }
    return pkKeys;
}

// Mirrors EulerRead for files without the extra value: a count per axis, then the kind and the
// keys if the count is not zero.
void EulerWrite(NiObjectStream& kStream, const NiTimedKey* pkKeys, std::uint32_t uiCount)
{
    const auto* pkTyped = reinterpret_cast<const EulerKey*>(pkKeys);
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        for (int iAxis = 0; iAxis < 3; iAxis++)
        {
            const std::uint32_t uiAxisCount = pkTyped[i].m_auiAxisKeyCount[iAxis];
            kStream.WriteValue(uiAxisCount);
            if (uiAxisCount == 0)
                continue;
            kStream.WriteValue(pkTyped[i].m_aeAxisKind[iAxis]);
            // The row is used unchecked, so a nonzero axis count requires a kind with a working
            // float row. EulerRead and EulerCopy both keep to that.
            NiKeyRow(PAYLOAD_FLOAT, pkTyped[i].m_aeAxisKind[iAxis])
                ->WriteKeys(kStream, pkTyped[i].m_apkAxisKeys[iAxis], uiAxisCount);
        }
    }
}

// Deep copy: the destination gets its own axis arrays, so both keys can be freed independently.
// Arrays the destination already points to are overwritten without being freed, so it should not
// own any when this is called.
void EulerCopy(NiTimedKey* pkDest, const NiTimedKey* pkSource)
{
    auto& kDest = *reinterpret_cast<EulerKey*>(pkDest);
    const auto& kSource = *reinterpret_cast<const EulerKey*>(pkSource);
    for (int iAxis = 0; iAxis < 3; iAxis++)
    {
        const std::uint32_t uiCount = kSource.m_auiAxisKeyCount[iAxis];
        const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_FLOAT, kSource.m_aeAxisKind[iAxis]);
        NiTimedKey* pkAxis = uiCount && pkRow && pkRow->AllocKeys ? pkRow->AllocKeys(uiCount) : nullptr;
        if (pkAxis)
        {
            for (std::uint32_t i = 0; i < uiCount; i++)
                pkRow->CopyOneKey(NiKeyAt(pkAxis, i, pkRow->KeyStride),
                                  NiKeyAt(kSource.m_apkAxisKeys[iAxis], i, pkRow->KeyStride));
        }
        // When nothing was allocated, all four fields are reset together. The axis then counts as
        // empty, instead of keeping a count with no keys behind it.
        kDest.m_auiAxisKeyCount[iAxis] = pkAxis ? uiCount : 0;
        kDest.m_aeAxisKind[iAxis] = pkAxis ? kSource.m_aeAxisKind[iAxis] : 0;
        kDest.m_aucAxisKeySize[iAxis] = pkAxis ? kSource.m_aucAxisKeySize[iAxis] : 0;
        kDest.m_apkAxisKeys[iAxis] = pkAxis;
    }
}

// Compares the contents of the axis arrays, not their pointers, so a key and its EulerCopy can
// match.
bool EulerMatch(const NiTimedKey* pkKey0, const NiTimedKey* pkKey1)
{
    const auto& kA = *reinterpret_cast<const EulerKey*>(pkKey0);
    const auto& kB = *reinterpret_cast<const EulerKey*>(pkKey1);
    for (int iAxis = 0; iAxis < 3; iAxis++)
    {
        const std::uint32_t uiCount = kA.m_auiAxisKeyCount[iAxis];
        // The kinds must agree before any keys are compared, since one row's KeysMatch and stride
        // are used for both sides. Kinds of empty axes are compared too, which works for keys from
        // EulerRead because it leaves them at 0.
        if (uiCount != kB.m_auiAxisKeyCount[iAxis] || kA.m_aeAxisKind[iAxis] != kB.m_aeAxisKind[iAxis] ||
            kA.m_aucAxisKeySize[iAxis] != kB.m_aucAxisKeySize[iAxis])
            return false;
        if (uiCount == 0)
            continue;
        const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_FLOAT, kA.m_aeAxisKind[iAxis]);
        for (std::uint32_t i = 0; i < uiCount; i++)
        {
            if (!pkRow->KeysMatch(NiKeyAt(kA.m_apkAxisKeys[iAxis], i, pkRow->KeyStride),
                                  NiKeyAt(kB.m_apkAxisKeys[iAxis], i, pkRow->KeyStride)))
                return false;
        }
    }
    return true;
}

// Fills in the storage half of a row; the null entries are the evaluators, which With sets later.
// The initialiser is positional, so it must follow the field order of NiKeyRoutines.
template <class IO> constexpr NiKeyRoutines IORow()
{
    return NiKeyRoutines{
        &ReadT<IO>, &WriteT<IO>, &CopyT<IO>, &AllocT<IO>, &NiFreeKeyBlock, std::uint8_t(sizeof(typename IO::Key)),
        nullptr,    nullptr,     nullptr,    nullptr,     &MatchT<IO>,     nullptr,
        nullptr};
}

// Swaps the storage functions for ones that do nothing but keeps the stride and KeysMatch. A plain
// row therefore still reports a nonzero stride and differs from an unused entry.
template <class IO> constexpr NiKeyRoutines PlainRow()
{
    NiKeyRoutines kRow = IORow<IO>();
    kRow.ReadKeys = &ReadNone;
    kRow.WriteKeys = &WriteNone;
    kRow.CopyOneKey = &CopyNone;
    kRow.AllocKeys = &AllocNone;
    kRow.FreeKeys = &FreeNone;
    return kRow;
}

using Eval = void (*)(float, NiTimedKey*, NiTimedKey*, void*);
using Peak = float (*)(const NiTimedKey*, std::uint32_t);
using Prepare = void (*)(NiTimedKey*, std::uint32_t, std::uint8_t);
using Insert = bool (*)(float, NiTimedKey*&, std::uint32_t&);

// Takes the row by value and returns the changed copy, so the calls can be nested in the table.
// Null is a valid argument and means the row lacks that operation.
constexpr NiKeyRoutines With(NiKeyRoutines kRow, Eval pfnEval, Eval pfnSlope, Eval pfnBend, Peak pfnPeak,
                             Prepare pfnPrepare, Insert pfnInsert)
{
    kRow.EvalSegment = pfnEval;
    kRow.EvalSegmentSlope = pfnSlope;
    kRow.EvalSegmentBend = pfnBend;
    kRow.PeakCurvature = pfnPeak;
    kRow.PrepareDerived = pfnPrepare;
    kRow.InsertAtTime = pfnInsert;
    return kRow;
}

// Built by hand instead of through IORow, because these keys own nested arrays and need their own
// read, write, copy and match. FreeKeys releases just the outer block.
constexpr NiKeyRoutines EulerRow()
{
    return NiKeyRoutines{
        &EulerRead,      &EulerWrite, &EulerCopy, &EulerAlloc, &NiFreeKeyBlock, std::uint8_t(sizeof(EulerKey)),
        &QuatEuler,      nullptr,     nullptr,    nullptr,     &EulerMatch,     &PrepareEuler,
        &InsertQuatEuler};
}

// Marks a pair that has no support: the function pointers are null and the stride is 0, which is
// what lookups test for.
constexpr NiKeyRoutines NONE{};

// The stride is cast to std::uint8_t in the builders, and a larger size would wrap without a
// warning: 260 would become 4, and key addressing would go wrong.
static_assert(sizeof(EulerKey) < 256 && sizeof(NiTimedPoint3Tcb) < 256, "key strides fit a byte");
} // namespace

// Entries are found by position: six per payload, in the numeric order of the payloads, and within
// a group in the numeric order of the kinds. Adding, removing or moving an entry shifts every
// later one, so gaps need NONE. Optional functions vary by row; the colour rows, for example, have
// no PrepareDerived, while others use PrepareNothing.
const NiKeyRoutines NiKeyRoutineTable[NI_KEY_ROW_COUNT] = {
    // float
    With(PlainRow<FloatIO>(), &FloatNothing, nullptr, nullptr, nullptr, &PrepareNothing, nullptr),
    With(IORow<FloatIO>(), &FloatLinear, nullptr, nullptr, nullptr, &PrepareNothing, &InsertFloatLinear),
    With(IORow<FloatBezIO>(), &FloatBezier, nullptr, nullptr, nullptr, &PrepareNothing, &InsertFloatBezier),
    With(IORow<FloatTcbIO>(), &FloatTcb, nullptr, nullptr, nullptr, &PrepareFloatTcb, &InsertFloatTcb),
    NONE,
    With(IORow<FloatIO>(), &FloatStep, nullptr, nullptr, nullptr, &PrepareNothing, &InsertFloatStep),
    // position
    With(PlainRow<Point3IO>(), &Point3Zero, &Point3Zero, &Point3Zero, &PeakZero, &PrepareNothing, nullptr),
    With(IORow<Point3IO>(), &Point3Linear, &Point3LinearSlope, &Point3Zero, &PeakZero, &PrepareNothing,
         &InsertPoint3Linear),
    With(IORow<Point3BezIO>(), &Point3Bezier, &Point3BezierSlope, &Point3BezierBend, &PeakBezier, &PreparePoint3Bezier,
         &InsertPoint3Bezier),
    With(IORow<Point3TcbIO>(), &Point3Tcb, &Point3TcbSlope, &Point3TcbBend, &PeakTcb, &PreparePoint3Tcb,
         &InsertPoint3Tcb),
    NONE,
    With(IORow<Point3IO>(), &Point3Step, &Point3StepSlope, &Point3Zero, &PeakZero, &PrepareNothing, &InsertPoint3Step),
    // rotation
    With(PlainRow<QuatIO>(), &QuatIdentity, nullptr, nullptr, nullptr, &PrepareQuatSign, nullptr),
    With(IORow<QuatIO>(), &QuatLinear, nullptr, nullptr, nullptr, &PrepareQuatSign, &InsertQuatLinear),
    With(IORow<QuatBezIO>(), &QuatBezier, nullptr, nullptr, nullptr, &PrepareQuatBezier, &InsertQuatBezier),
    With(IORow<QuatTcbIO>(), &QuatTcb, nullptr, nullptr, nullptr, &PrepareQuatTcb, &InsertQuatTcb),
    EulerRow(),
    With(IORow<QuatIO>(), &QuatStep, nullptr, nullptr, nullptr, &PrepareQuatSign, &InsertQuatStep),
    // colour
    With(PlainRow<ColorIO>(), &ColorDefault, nullptr, nullptr, nullptr, nullptr, nullptr),
    With(IORow<ColorIO>(), &ColorLinear, nullptr, nullptr, nullptr, nullptr, &InsertColorLinear),
    NONE,
    NONE,
    NONE,
    With(IORow<ColorIO>(), &ColorStep, nullptr, nullptr, nullptr, nullptr, &InsertColorStep),
    // text: no rows
    NONE,
    NONE,
    NONE,
    NONE,
    NONE,
    NONE,
    // bool
    With(PlainRow<BoolIO>(), &BoolDefault, &BoolDefault, &BoolDefault, &PeakZero, &PrepareNothing, nullptr),
    NONE,
    NONE,
    NONE,
    NONE,
    With(IORow<BoolIO>(), &BoolStep, nullptr, nullptr, nullptr, &PrepareNothing, &InsertBoolStep),
};

// Null means that an index is out of range. An unsupported pair still gives a valid pointer, to an
// empty row, so callers must also check the function they want or the stride.
const NiKeyRoutines* NiKeyRow(std::uint32_t uiPayload, std::uint32_t uiKind)
{
    if (uiPayload >= PAYLOAD_COUNT || uiKind >= KEYKIND_COUNT)
        return nullptr;
    // Six is the number of kinds per payload. Payload 2 with kind 4 gives 2 * 6 + 4 = 16, the
    // Euler entry in the rotation group.
    return &NiKeyRoutineTable[uiPayload * 6 + uiKind];
}

// Returns 0 both for indices out of range and for unsupported pairs, so one test covers the two.
std::uint8_t NiKeyStride(std::uint32_t uiPayload, std::uint32_t uiKind)
{
    const NiKeyRoutines* pkRow = NiKeyRow(uiPayload, uiKind);
    return pkRow ? pkRow->KeyStride : 0;
}

// Returns 1 the first time a usable row is given, and 0 for a repeat, an empty row or an index out
// of range. The flags last for the life of the program, and the table itself is not changed.
int NiRegisterKeyRow(std::uint32_t uiRow)
{
    static bool s_abRegistered[NI_KEY_ROW_COUNT] = {};
    if (uiRow >= NI_KEY_ROW_COUNT || NiKeyRoutineTable[uiRow].KeyStride == 0 || s_abRegistered[uiRow])
        return 0;
    s_abRegistered[uiRow] = true;
    return 1;
}

// The payload and kind must be those the array was allocated with, since they choose how it is
// freed. A null array or an unsupported pair is ignored, and uiCount matters only for Euler keys.
void NiFreeKeyArray(std::uint32_t uiPayload, std::uint32_t uiKind, NiTimedKey* pkKeys, std::uint32_t uiCount)
{
    const NiKeyRoutines* pkRow = NiKeyRow(uiPayload, uiKind);
    if (!pkKeys || !pkRow || !pkRow->FreeKeys)
        return;
    // The axis pointers are stored inside the block, so they have to be dealt with before FreeKeys
    // releases it; afterwards they could no longer be reached.
    if (uiPayload == PAYLOAD_ROTATION && uiKind == AXISKEY)
    {
        for (std::uint32_t i = 0; i < uiCount; i++)
            NiClearEulerAxes(*reinterpret_cast<NiTimedEulerAxes*>(NiKeyAt(pkKeys, i, pkRow->KeyStride)));
    }
    pkRow->FreeKeys(pkKeys);
}
