// NiAnimationKeys: what a keyframed value is made of and the one table through which all key code runs.
//
// A key array holds keys of one content (NiKeyPayload) and one kind (NiKeyKind), sorted by time. Keys are plain
// records without virtual functions, moved with memory copies; the routines of a row of NiKeyRoutineTable (row =
// content x 6 + kind) read, write, copy, allocate, free, compare, evaluate and insert them. Derived fields (TCB
// tangents, curve coefficients, control quaternions) are never streamed: owners run PrepareDerived after reading or
// editing. The in-memory record sizes are this build's own (KeyStride); files never hold them.
//
// Arrays come from NiAllocKeyBlock: one engine block with an 8-byte header holding the count, the keys after it;
// the pointer handed around is the first key. Owners keep count, kind and key size beside the pointer.
//
// The table is constant and complete before any code runs; the evaluations move the caller's hint, so one hint
// must not be used by two threads at once. Failure: readers return null and mark the stream malformed; a row
// without a routine has a null entry.
#pragma once

#include "NiColorA.h"
#include "NiQuat.h"
#include "NiVector3.h"

#include <cstdint>

class NiObjectStream;

enum NiKeyPayload : std::uint32_t
{
    PAYLOAD_FLOAT = 0,
    PAYLOAD_POINT3 = 1,
    PAYLOAD_ROTATION = 2,
    PAYLOAD_COLOR = 3,
    PAYLOAD_TEXT = 4,
    PAYLOAD_BOOL = 5,
    PAYLOAD_COUNT = 6
};

enum NiKeyKind : std::uint32_t
{
    PLAINKEY = 0,
    LINKEY = 1,
    BEZKEY = 2,
    TCBKEY = 3,
    AXISKEY = 4,
    HOLDKEY = 5,
    KEYKIND_COUNT = 6
};

// "LINKEY", "BEZKEY", "TCBKEY" or "Unknown".
const char* NiKeyKindName(std::uint32_t uiKind);

// Every key record begins with its time; a key array is addressed through this view of its first field.
struct NiTimedKey
{
    float m_fKeyTime;
};

struct NiTimedFloat
{
    float m_fKeyTime;
    float m_fScalar;
};

struct NiTimedFloatBez
{
    float m_fKeyTime;
    float m_fScalar;
    float m_fTanIn;
    float m_fTanOut;
};

struct NiTimedFloatTcb
{
    float m_fKeyTime;
    float m_fScalar;
    float m_fTcbT;
    float m_fTcbC;
    float m_fTcbB;
    float m_fSlopeIn;
    float m_fSlopeOut;
};

struct NiTimedPoint3
{
    float m_fKeyTime;
    NiVector3 m_kPoint;
};

struct NiTimedPoint3Bez
{
    float m_fKeyTime;
    NiVector3 m_kPoint;
    NiVector3 m_kTanIn;
    NiVector3 m_kTanOut;
    NiVector3 m_kQuadCoef;
    NiVector3 m_kCubicCoef;
};

struct NiTimedPoint3Tcb
{
    float m_fKeyTime;
    NiVector3 m_kPoint;
    float m_fTcbT;
    float m_fTcbC;
    float m_fTcbB;
    NiVector3 m_kSlopeIn;
    NiVector3 m_kSlopeOut;
    NiVector3 m_kQuadCoef;
    NiVector3 m_kCubicCoef;
};

struct NiTimedQuat
{
    float m_fKeyTime;
    NiQuat m_kQuat;
};

struct NiTimedQuatBez
{
    float m_fKeyTime;
    NiQuat m_kQuat;
    NiQuat m_kCtrlQuat;
};

struct NiTimedQuatTcb
{
    float m_fKeyTime;
    NiQuat m_kQuat;
    float m_fTcbT;
    float m_fTcbC;
    float m_fTcbB;
    NiQuat m_kCtrlOut;
    NiQuat m_kCtrlIn;
};

// A rotation as three float curves (angles in radians about x, y, z), each an ordinary float key array owned by
// the key. m_kQuat is not used by this kind and stays zero.
struct NiTimedEulerAxes
{
    float m_fKeyTime;
    NiQuat m_kQuat;
    std::uint32_t m_auiAxisKeyCount[3];
    std::uint32_t m_aeAxisKind[3];
    std::uint8_t m_aucAxisKeySize[3];
    NiTimedKey* m_apkAxisKeys[3];
    std::uint32_t m_auiAxisHint[3];
};

struct NiTimedColor
{
    float m_fKeyTime;
    NiColorA m_kColor;
};

struct NiTimedBool
{
    float m_fKeyTime;
    std::uint8_t m_bFlag;
};

// One row of the routine table. A null entry: the row has no such routine.
struct NiKeyRoutines
{
    NiTimedKey* (*ReadKeys)(NiObjectStream& kStream, std::uint32_t uiCount);
    void (*WriteKeys)(NiObjectStream& kStream, const NiTimedKey* pkKeys, std::uint32_t uiCount);
    void (*CopyOneKey)(NiTimedKey* pkDest, const NiTimedKey* pkSource);
    NiTimedKey* (*AllocKeys)(std::uint32_t uiCount);
    void (*FreeKeys)(NiTimedKey* pkKeys);
    std::uint8_t KeyStride;
    // Value between two keys at u (rotation AXISKEY: the time, with key 0 and no second key).
    void (*EvalSegment)(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
    void (*EvalSegmentSlope)(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
    void (*EvalSegmentBend)(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
    float (*PeakCurvature)(const NiTimedKey* pkKeys, std::uint32_t uiCount);
    bool (*KeysMatch)(const NiTimedKey* pkKey0, const NiTimedKey* pkKey1);
    void (*PrepareDerived)(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t ucKeySize);
    bool (*InsertAtTime)(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
};

inline constexpr std::uint32_t NI_KEY_ROW_COUNT = 36;
extern const NiKeyRoutines NiKeyRoutineTable[NI_KEY_ROW_COUNT];

// The row of (content, kind), or null when either is out of range.
const NiKeyRoutines* NiKeyRow(std::uint32_t uiPayload, std::uint32_t uiKind);
// KeyStride of the row, 0 for an unregistered or invalid row.
std::uint8_t NiKeyStride(std::uint32_t uiPayload, std::uint32_t uiKind);
// The once-per-row entry point: 1 on the first call for a registered row, 0 afterwards (and for other rows). The
// table itself is constant; this keeps the registration call sites of older code meaningful.
int NiRegisterKeyRow(std::uint32_t uiRow);

// Key uiIndex of an array with key size ucKeySize.
inline NiTimedKey* NiKeyAt(NiTimedKey* pkKeys, std::uint32_t uiIndex, std::uint8_t ucKeySize)
{
    return reinterpret_cast<NiTimedKey*>(reinterpret_cast<std::uint8_t*>(pkKeys) + std::size_t(uiIndex) * ucKeySize);
}
inline const NiTimedKey* NiKeyAt(const NiTimedKey* pkKeys, std::uint32_t uiIndex, std::uint8_t ucKeySize)
{
    return reinterpret_cast<const NiTimedKey*>(reinterpret_cast<const std::uint8_t*>(pkKeys) +
                                               std::size_t(uiIndex) * ucKeySize);
}

// A zeroed key array of uiCount keys of uiStride bytes (null for 0 keys or without memory); NiFreeKeyBlock frees it.
NiTimedKey* NiAllocKeyBlock(std::uint32_t uiCount, std::uint32_t uiStride);
void NiFreeKeyBlock(NiTimedKey* pkKeys);

// Values the clamped evaluations give for an empty array.
struct NiKeyRoutineDefaults
{
    static constexpr float FLOAT = 0.0f;
    static const NiVector3 POINT3;
    static const NiQuat ROTATION;
    static const NiColorA COLOR;
    static constexpr bool BOOL = false;
};

// Unclamped evaluations: count at least 1; a time before the first key extrapolates the first segment, a time past
// the last key gives the last key's value. The hint is the key where the last search ended.
float NiEvalFloatKeys(float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                      std::uint32_t& uiHint, std::uint8_t ucKeySize);
void NiEvalPoint3Keys(NiVector3& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                      std::uint32_t& uiHint, std::uint8_t ucKeySize);
void NiEvalQuatKeys(NiQuat& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                    std::uint32_t& uiHint, std::uint8_t ucKeySize);
void NiEvalColorKeys(NiColorA& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                     std::uint32_t& uiHint, std::uint8_t ucKeySize);
bool NiEvalBoolKeys(float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount, std::uint32_t& uiHint,
                    std::uint8_t ucKeySize);

// Clamped evaluations: any time, any count (0 gives NiKeyRoutineDefaults).
float NiEvalFloatKeysClamped(float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                             std::uint8_t ucKeySize);
void NiEvalPoint3KeysClamped(NiVector3& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind,
                             std::uint32_t uiCount, std::uint8_t ucKeySize);
void NiEvalQuatKeysClamped(NiQuat& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                           std::uint8_t ucKeySize);
void NiEvalColorKeysClamped(NiColorA& kOut, float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind,
                            std::uint32_t uiCount, std::uint8_t ucKeySize);
bool NiEvalBoolKeysClamped(float fTime, NiTimedKey* pkKeys, std::uint32_t uiKind, std::uint32_t uiCount,
                           std::uint8_t ucKeySize);

// Key utilities.
// True with the index where a key at fTime belongs; false with the index of the key that has exactly this time.
bool NiFindKeyInsertIndex(float fTime, const NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t& uiIndex,
                          std::uint8_t ucKeySize);
// A new array of the keys with fStart <= time <= fEnd, times shifted by -fStart (null and 0 when none).
void NiCopyKeySpan(std::uint32_t uiPayload, std::uint32_t uiKind, const NiTimedKey* pkKeys, std::uint32_t uiCount,
                   float fStart, float fEnd, NiTimedKey*& pkNewKeys, std::uint32_t& uiNewCount);
// Inserts keys at fStart and fEnd (InsertAtTime); may replace the array and change the count.
void NiPinKeyTimes(std::uint32_t uiPayload, std::uint32_t uiKind, NiTimedKey*& pkKeys, std::uint32_t& uiCount,
                   float fStart, float fEnd);
// Releases the key's axis arrays and takes the given ones (owned from now on); hints 0.
void NiSetEulerAxes(NiTimedEulerAxes& kKey, const std::uint32_t auiCount[3], const std::uint32_t auiKind[3],
                    NiTimedKey* const apkKeys[3]);
void NiClearEulerAxes(NiTimedEulerAxes& kKey);
inline bool NiKeyTimesMatch(const NiTimedKey* pkKey0, const NiTimedKey* pkKey1)
{
    return pkKey0->m_fKeyTime == pkKey1->m_fKeyTime;
}
// Earliest and latest key time of an array (axis keys: over the keyed axes); false when there is none.
bool NiKeyTimeSpan(std::uint32_t uiPayload, std::uint32_t uiKind, const NiTimedKey* pkKeys, std::uint32_t uiCount,
                   std::uint8_t ucKeySize, float& fBegin, float& fEnd);
// Frees an array of any row, AXISKEY arrays with their axis arrays first.
void NiFreeKeyArray(std::uint32_t uiPayload, std::uint32_t uiKind, NiTimedKey* pkKeys, std::uint32_t uiCount);

// Interpolation numerics.
float NiHermiteScalar(float fU, float fP0, float fM0, float fP1, float fM1);
inline float NiLerpScalar(float fU, float fA, float fB)
{
    return (1.0f - fU) * fA + fU * fB;
}
// Splits the Hermite segment (fPrevTime, fPrevValue, rfPrevOut) .. (fNextTime, fNextValue, rfNextIn) at fTime:
// the new key's tangents and the neighbours' adjusted ones, so that both halves follow the old curve.
void NiSplitBezierTangents(float fPrevValue, float fPrevTime, float& rfPrevOut, float fNextValue, float fNextTime,
                           float& rfNextIn, float fTime, float fNewValue, float& rfNewIn, float& rfNewOut);
// Frenet frame of a position segment at u (unit tangent, normal and binormal, curvature).
void NiEvalPoint3Frame(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, std::uint32_t uiKind, NiVector3& kTangent,
                       NiVector3& kNormal, NiVector3& kBinormal, float& fCurvature);

// Samples per segment and step of PeakCurvature.
inline constexpr std::uint32_t NI_CURVATURE_SAMPLES = 20;
inline constexpr float NI_CURVATURE_STEP = 0.05f;
