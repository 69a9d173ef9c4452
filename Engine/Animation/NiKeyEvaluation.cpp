// The time scan with its hint, the clamped evaluations and the key utilities of the routine table.
#include "NiAnimationKeys.h"
#include "NiKeyRowRoutines.h"

using namespace NiKeyRows;

namespace
{
// Finds the segment of fTime from the hint on: true with (uiHint, uiNext, fU) for EvalSegment; false when the time
// lies past the last key (uiHint is then the last key). At a time that several keys share, the last of them
// stands (the segment ending at it, u = 1), wherever the hint pointed before.
bool ScanKeys(float fTime, NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t& uiHint, std::uint8_t ucKeySize,
              std::uint32_t& uiNext, float& fU)
{
    // The hint is the segment start found by the previous call, so steady forward playback looks
    // at one or two keys instead of the whole array. A hint beyond the array, as after a change of
    // keys, falls back to key 0. At least one key is needed.
    std::uint32_t h = uiHint < uiCount ? uiHint : 0;
    // Time ran backwards past the hint (a loop or a rewind), and the scan below moves forward, so
    // it restarts at the first key.
    if (fTime < NiKeyAt(pkKeys, h, ucKeySize)->m_fKeyTime)
        h = 0;
    float fT0 = NiKeyAt(pkKeys, h, ucKeySize)->m_fKeyTime;
    std::uint32_t i = h + 1;
    for (; i < uiCount; i++)
    {
        const float fTi = NiKeyAt(pkKeys, i, ucKeySize)->m_fKeyTime;
        // Stops at the first key at or after fTime; until then h and fT0 follow as the segment
        // start. This relies on ascending key times.
        if (fTime <= fTi)
            break;
        h = i;
        fT0 = fTi;
    }
    // Several keys at one time form a jump. With times 0, 1, 1, 2 and fTime 1 the loop stops at i
    // = 1, this moves i to 2 and h to 1, and the zero span gives u = 1, the value of key 2. From a
    // hint of 2 the segment 2 to 3 at u = 0 gives the same value.
    if (i < uiCount && fTime == NiKeyAt(pkKeys, i, ucKeySize)->m_fKeyTime)
    {
        while (i + 1 < uiCount && NiKeyAt(pkKeys, i + 1, ucKeySize)->m_fKeyTime == fTime)
            i++;
        if (i > h + 1)
        {
            h = i - 1;
            fT0 = fTime;
        }
    }
    // Stored on failure too, so that the next call past the end starts at the last key.
    uiHint = h;
    if (i >= uiCount)
        return false;
    uiNext = i;
    const float fSpan = NiKeyAt(pkKeys, i, ucKeySize)->m_fKeyTime - fT0;
    // Times 2 and 4 with fTime 3 give 0.5. A time before the first key gives a negative u when the
    // first two times differ; the clamped forms answer such times without coming here.
    fU = fSpan != 0.0f ? (fTime - fT0) / fSpan : 1.0f;
    return true;
}

// Runs the scan and the row's segment routine; returns the key whose value stands when no segment applies (one
// key, or a time past the last key), else null.
const NiTimedKey* EvalScan(std::uint32_t uiPayload, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind,
                           std::uint32_t uiCount, std::uint32_t& uiHint, std::uint8_t ucKeySize, void* pvOut)
{
    const NiKeyRoutines* pkRow = NiKeyRow(uiPayload, uiKind);
    // A lone key has no segment, so its value stands at any time and the hint stays untouched.
    if (uiCount == 1)
        return pkKeys;
    std::uint32_t uiNext = 0;
    float fU = 0.0f;
    if (!ScanKeys(fTime, pkKeys, uiCount, uiHint, ucKeySize, uiNext, fU))
        return NiKeyAt(pkKeys, uiCount - 1, ucKeySize);
    // Without a segment routine pvOut keeps what the caller put there, and the null result looks
    // like a normal evaluation.
    if (pkRow && pkRow->EvalSegment)
        pkRow->EvalSegment(fU, NiKeyAt(pkKeys, uiHint, ucKeySize), NiKeyAt(pkKeys, uiNext, ucKeySize), pvOut);
    return nullptr;
}

bool IsEuler(std::uint32_t uiPayload, std::uint32_t uiKind)
{
    // The payload test matters: the kind alone says nothing about the layout, and axis arrays go
    // through the same functions with the float payload, which ends the recursion after one level.
    return uiPayload == PAYLOAD_ROTATION && uiKind == AXISKEY;
}
} // namespace

float NiEvalFloatKeys(float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                      std::uint32_t& uiHint, std::uint8_t ucKeySize)
{
    // The value returned for a kind without a segment routine.
    float fOut = 0.0f;
    if (const NiTimedKey* pkKey = EvalScan(PAYLOAD_FLOAT, fTime, pkKeys, uiKind, uiCount, uiHint, ucKeySize, &fOut))
        fOut = FloatValue(pkKey);
    return fOut;
}

void NiEvalPoint3Keys(NiVector3& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                      std::uint32_t& uiHint, std::uint8_t ucKeySize)
{
    // EvalScan either writes kOut itself and returns null, or returns the key to copy from. With a
    // kind that has no segment routine, kOut keeps its old value.
    if (const NiTimedKey* pkKey = EvalScan(PAYLOAD_POINT3, fTime, pkKeys, uiKind, uiCount, uiHint, ucKeySize, &kOut))
        kOut = Point3Value(pkKey);
}

void NiEvalQuatKeys(NiQuat& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                    std::uint32_t& uiHint, std::uint8_t ucKeySize)
{
    if (IsEuler(PAYLOAD_ROTATION, uiKind))
    {
        // Axis keys take the time itself, not a segment fraction, and each axis keeps its own hint
        // inside the key. uiHint is therefore left alone, and evaluating writes to the key data.
        QuatEuler(fTime, pkKeys, nullptr, &kOut);
        return;
    }
    if (const NiTimedKey* pkKey = EvalScan(PAYLOAD_ROTATION, fTime, pkKeys, uiKind, uiCount, uiHint, ucKeySize, &kOut))
        kOut = QuatValue(pkKey);
}

void NiEvalColorKeys(NiColorA& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                     std::uint32_t& uiHint, std::uint8_t ucKeySize)
{
    if (const NiTimedKey* pkKey = EvalScan(PAYLOAD_COLOR, fTime, pkKeys, uiKind, uiCount, uiHint, ucKeySize, &kOut))
        kOut = ColorValue(pkKey);
}

bool NiEvalBoolKeys(float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount, std::uint32_t& uiHint,
                    std::uint8_t ucKeySize)
{
    bool bOut = false;
    if (const NiTimedKey* pkKey = EvalScan(PAYLOAD_BOOL, fTime, pkKeys, uiKind, uiCount, uiHint, ucKeySize, &bOut))
        bOut = BoolValue(pkKey);
    return bOut;
}

namespace
{
// The key that stands for a time outside the keys (count 0: null), or null when the unclamped form applies.
const NiTimedKey* ClampedKey(float fTime, NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t ucKeySize,
                             bool& bEmpty)
{
    // A null result has two meanings, no keys or a time within them, and bEmpty tells the caller
    // which.
    bEmpty = uiCount == 0 || !pkKeys;
    if (bEmpty)
        return nullptr;
    // Strictly before or after: a time equal to the first or last key goes to the scan, which
    // settles keys that share a time.
    if (fTime < pkKeys->m_fKeyTime)
        return pkKeys;
    const NiTimedKey* pkLast = NiKeyAt(pkKeys, uiCount - 1, ucKeySize);
    if (fTime > pkLast->m_fKeyTime)
        return pkLast;
    return nullptr;
}
} // namespace

float NiEvalFloatKeysClamped(float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                             std::uint8_t ucKeySize)
{
    bool bEmpty = false;
    if (const NiTimedKey* pkKey = ClampedKey(fTime, pkKeys, uiCount, ucKeySize, bEmpty))
        return FloatValue(pkKey);
    if (bEmpty)
        return NiKeyRoutineDefaults::FLOAT;
    // With a local hint the call keeps no state between calls, at the price of a scan from the
    // first key. InsertT relies on this form to sample a curve at any time.
    std::uint32_t uiHint = 0;
    return NiEvalFloatKeys(fTime, pkKeys, uiKind, uiCount, uiHint, ucKeySize);
}

void NiEvalPoint3KeysClamped(NiVector3& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind,
                             std::uint32_t uiCount, std::uint8_t ucKeySize)
{
    bool bEmpty = false;
    if (const NiTimedKey* pkKey = ClampedKey(fTime, pkKeys, uiCount, ucKeySize, bEmpty))
        kOut = Point3Value(pkKey);
    else if (bEmpty)
        kOut = NiKeyRoutineDefaults::POINT3;
    else
    {
        std::uint32_t uiHint = 0;
        NiEvalPoint3Keys(kOut, fTime, pkKeys, uiKind, uiCount, uiHint, ucKeySize);
    }
}

void NiEvalQuatKeysClamped(NiQuat& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                           std::uint8_t ucKeySize)
{
    bool bEmpty = false;
    const NiTimedKey* pkKey = ClampedKey(fTime, pkKeys, uiCount, ucKeySize, bEmpty);
    // The empty case is tested first because pkKey is null there as well.
    if (bEmpty)
        kOut = NiKeyRoutineDefaults::ROTATION;
    else if (pkKey)
        kOut = QuatValue(pkKey); // the stored quaternion (zero for the axis kind)
    else
    {
        std::uint32_t uiHint = 0;
        NiEvalQuatKeys(kOut, fTime, pkKeys, uiKind, uiCount, uiHint, ucKeySize);
    }
}

void NiEvalColorKeysClamped(NiColorA& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind,
                            std::uint32_t uiCount, std::uint8_t ucKeySize)
{
    bool bEmpty = false;
    if (const NiTimedKey* pkKey = ClampedKey(fTime, pkKeys, uiCount, ucKeySize, bEmpty))
        kOut = ColorValue(pkKey);
    else if (bEmpty)
        kOut = NiKeyRoutineDefaults::COLOR;
    else
    {
        std::uint32_t uiHint = 0;
        NiEvalColorKeys(kOut, fTime, pkKeys, uiKind, uiCount, uiHint, ucKeySize);
    }
}

bool NiEvalBoolKeysClamped(float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                           std::uint8_t ucKeySize)
{
    bool bEmpty = false;
    if (const NiTimedKey* pkKey = ClampedKey(fTime, pkKeys, uiCount, ucKeySize, bEmpty))
        return BoolValue(pkKey);
    if (bEmpty)
        return NiKeyRoutineDefaults::BOOL;
    std::uint32_t uiHint = 0;
    return NiEvalBoolKeys(fTime, pkKeys, uiKind, uiCount, uiHint, ucKeySize);
}

bool NiFindKeyInsertIndex(float fTime, const NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t& uiIndex,
                          std::uint8_t ucKeySize)
{
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        const float fKeyTime = NiKeyAt(pkKeys, i, ucKeySize)->m_fKeyTime;
        // Finds the first key not earlier than fTime. With times 0, 1, 2, a time of 1.5 gives
        // index 2 and true, a time of 1 gives index 1 and false as that key exists, and a time of
        // 3 gives index 3, the append position.
        if (!(fKeyTime < fTime))
        {
            uiIndex = i;
            return fKeyTime != fTime;
        }
    }
    uiIndex = uiCount;
    return true;
}

void NiCopyKeySpan(std::uint32_t uiPayload, std::uint32_t uiKind, const NiTimedKey* pkKeys, std::uint32_t uiCount,
                   float fStart, float fEnd, NiTimedKey*& pkNewKeys, std::uint32_t& uiNewCount)
{
    // Set before the early returns, so a caller sees null and 0 on failure or an empty range.
    pkNewKeys = nullptr;
    uiNewCount = 0;
    const NiKeyRoutines* pkRow = NiKeyRow(uiPayload, uiKind);
    if (!pkKeys || uiCount == 0 || !pkRow || !pkRow->AllocKeys)
        return;
    if (IsEuler(uiPayload, uiKind))
    {
        const auto& kSource = *reinterpret_cast<const NiTimedEulerAxes*>(pkKeys);
        std::uint32_t auiCount[3];
        std::uint32_t auiKind[3];
        NiTimedKey* apkAxes[3];
        for (int iAxis = 0; iAxis < 3; iAxis++)
        {
            // Each axis is a float array of its own and is cut by a recursive call. An axis
            // without keys in the range comes back null with count 0.
            NiCopyKeySpan(PAYLOAD_FLOAT, kSource.m_aeAxisKind[iAxis], kSource.m_apkAxisKeys[iAxis],
                          kSource.m_auiAxisKeyCount[iAxis], fStart, fEnd, apkAxes[iAxis], auiCount[iAxis]);
            auiKind[iAxis] = auiCount[iAxis] ? kSource.m_aeAxisKind[iAxis] : 0;
        }
        pkNewKeys = pkRow->AllocKeys(1);
        if (!pkNewKeys)
        {
            // The axis copies have no owner yet, so they are freed here when the key that would
            // hold them cannot be allocated.
            for (int iAxis = 0; iAxis < 3; iAxis++)
                NiFreeKeyArray(PAYLOAD_FLOAT, auiKind[iAxis], apkAxes[iAxis], auiCount[iAxis]);
            return;
        }
        NiSetEulerAxes(*reinterpret_cast<NiTimedEulerAxes*>(pkNewKeys), auiCount, auiKind, apkAxes);
        // One axis key results even if the range left its three axes empty.
        uiNewCount = 1;
        return;
    }
    const std::uint8_t ucSize = pkRow->KeyStride;
    std::uint32_t uiFirst = uiCount;
    std::uint32_t uiSpan = 0;
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        const float fTime = NiKeyAt(pkKeys, i, ucSize)->m_fKeyTime;
        // Ascending times make the wanted keys one contiguous run, so the first key past fEnd ends
        // the search. Times 0, 1, 2, 3 with the range 1 to 2.5 give uiFirst 1 and uiSpan 2.
        if (fTime > fEnd)
            break;
        if (fTime >= fStart)
        {
            if (uiSpan == 0)
                uiFirst = i;
            uiSpan++;
        }
    }
    if (uiSpan == 0)
        return;
    pkNewKeys = pkRow->AllocKeys(uiSpan);
    if (!pkNewKeys)
        return;
    for (std::uint32_t i = 0; i < uiSpan; i++)
    {
        NiTimedKey* pkDest = NiKeyAt(pkNewKeys, i, ucSize);
        pkRow->CopyOneKey(pkDest, NiKeyAt(pkKeys, uiFirst + i, ucSize));
        // The copy starts at time 0: keys at 1 and 2 with fStart 1 land at 0 and 1. No key is made
        // at the borders themselves; NiPinKeyTimes does that.
        pkDest->m_fKeyTime -= fStart;
    }
    uiNewCount = uiSpan;
}

void NiPinKeyTimes(std::uint32_t uiPayload, std::uint32_t uiKind, NiTimedKey*& pkKeys, std::uint32_t& uiCount,
                   float fStart, float fEnd)
{
    const NiKeyRoutines* pkRow = NiKeyRow(uiPayload, uiKind);
    if (!pkRow || !pkRow->InsertAtTime)
        return;
    if (IsEuler(uiPayload, uiKind))
    {
        for (std::uint32_t k = 0; k < uiCount; k++)
        {
            auto& kKey = *reinterpret_cast<NiTimedEulerAxes*>(NiKeyAt(pkKeys, k, pkRow->KeyStride));
            for (int iAxis = 0; iAxis < 3; iAxis++)
            {
                // An axis without keys stays without them, as pinning would turn it into an
                // animated one.
                if (kKey.m_auiAxisKeyCount[iAxis] == 0)
                    continue;
                NiPinKeyTimes(PAYLOAD_FLOAT, kKey.m_aeAxisKind[iAxis], kKey.m_apkAxisKeys[iAxis],
                              kKey.m_auiAxisKeyCount[iAxis], fStart, fEnd);
                kKey.m_auiAxisHint[iAxis] = 0;
                // The insertion may have replaced the axis array, so the next scan starts at its
                // first key and the stride is taken from the row again.
                kKey.m_aucAxisKeySize[iAxis] = NiKeyStride(PAYLOAD_FLOAT, kKey.m_aeAxisKind[iAxis]);
            }
        }
        return;
    }
    // A single key holds its value at any time, so an end key would add nothing.
    if (uiCount == 1 && pkKeys->m_fKeyTime == fStart)
        return;
    // Adds nothing where a key already has that time. The end is sampled from the array that
    // includes the start key.
    pkRow->InsertAtTime(fStart, pkKeys, uiCount);
    pkRow->InsertAtTime(fEnd, pkKeys, uiCount);
}

void NiSetEulerAxes(NiTimedEulerAxes& kKey, const std::uint32_t auiCount[3], const std::uint32_t auiKind[3],
                    NiTimedKey* const apkKeys[3])
{
    // Frees the axis arrays the key holds, so its fields must be valid on entry and apkKeys must
    // not point at those same arrays. The key owns the new arrays afterwards.
    NiClearEulerAxes(kKey);
    for (int iAxis = 0; iAxis < 3; iAxis++)
    {
        // Count and pointer must both be set, else the axis is stored as empty. An array passed
        // with a count of 0 is not taken over.
        const bool bKeys = auiCount[iAxis] != 0 && apkKeys[iAxis];
        kKey.m_auiAxisKeyCount[iAxis] = bKeys ? auiCount[iAxis] : 0;
        kKey.m_aeAxisKind[iAxis] = auiKind[iAxis];
        kKey.m_apkAxisKeys[iAxis] = bKeys ? apkKeys[iAxis] : nullptr;
        kKey.m_aucAxisKeySize[iAxis] = bKeys ? NiKeyStride(PAYLOAD_FLOAT, auiKind[iAxis]) : 0;
        kKey.m_auiAxisHint[iAxis] = 0;
    }
}

void NiClearEulerAxes(NiTimedEulerAxes& kKey)
{
    for (int iAxis = 0; iAxis < 3; iAxis++)
    {
        // Must precede the resets, which wipe the kind and count the release needs. A second call
        // finds empty axes.
        NiFreeKeyArray(PAYLOAD_FLOAT, kKey.m_aeAxisKind[iAxis], kKey.m_apkAxisKeys[iAxis],
                       kKey.m_auiAxisKeyCount[iAxis]);
        kKey.m_auiAxisKeyCount[iAxis] = 0;
        kKey.m_aeAxisKind[iAxis] = 0;
        kKey.m_apkAxisKeys[iAxis] = nullptr;
    }
}

bool NiKeyTimeSpan(std::uint32_t uiPayload, std::uint32_t uiKind, const NiTimedKey* pkKeys, std::uint32_t uiCount,
                   std::uint8_t ucKeySize, float& fBegin, float& fEnd)
{
    if (uiCount == 0 || !pkKeys)
        return false;
    if (IsEuler(uiPayload, uiKind))
    {
        // The span covers the axes of the first key: axes running 0 to 2 and 1 to 5 with an empty
        // third give 0 and 5. Without keys in any axis the outputs stay unwritten.
        const auto& kKey = *reinterpret_cast<const NiTimedEulerAxes*>(pkKeys);
        bool bFound = false;
        for (int iAxis = 0; iAxis < 3; iAxis++)
        {
            float fFirst = 0.0f;
            float fLast = 0.0f;
            if (!NiKeyTimeSpan(PAYLOAD_FLOAT, kKey.m_aeAxisKind[iAxis], kKey.m_apkAxisKeys[iAxis],
                               kKey.m_auiAxisKeyCount[iAxis], kKey.m_aucAxisKeySize[iAxis], fFirst, fLast))
                continue;
            // bFound keeps the first axis from being compared with whatever the caller left in
            // fBegin and fEnd.
            fBegin = bFound && fBegin < fFirst ? fBegin : fFirst;
            fEnd = bFound && fEnd > fLast ? fEnd : fLast;
            bFound = true;
        }
        return bFound;
    }
    // Ascending times make the first and last key the extremes, so no search is needed.
    fBegin = pkKeys->m_fKeyTime;
    fEnd = NiKeyAt(pkKeys, uiCount - 1, ucKeySize)->m_fKeyTime;
    return true;
}
