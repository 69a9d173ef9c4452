// NiKeyRowRoutines: the value routines of the key rows (segment values, derivatives, derived fields, insertion),
// shared by the routine table and the key evaluations. Internal to the animation library.
#pragma once

#include "NiAnimationKeys.h"

namespace NiKeyRows
{
// The value of a key (the field after its time) by content.
inline float FloatValue(const NiTimedKey* pkKey)
{
    // The cast is unchecked: a key with other content gives its bytes read as a float. The caller
    // must already know the content of the row.
    return reinterpret_cast<const NiTimedFloat*>(pkKey)->m_fScalar;
}
inline const NiVector3& Point3Value(const NiTimedKey* pkKey)
{
    // The reference points into the key itself, so it must not be kept across an Insert call,
    // which takes the array pointer by reference and can therefore replace the array.
    return reinterpret_cast<const NiTimedPoint3*>(pkKey)->m_kPoint;
}
inline const NiQuat& QuatValue(const NiTimedKey* pkKey)
{
    return reinterpret_cast<const NiTimedQuat*>(pkKey)->m_kQuat;
}
inline const NiColorA& ColorValue(const NiTimedKey* pkKey)
{
    return reinterpret_cast<const NiTimedColor*>(pkKey)->m_kColor;
}
inline bool BoolValue(const NiTimedKey* pkKey)
{
    // Turns the stored flag into a bool; a stored 2 reads as true just as a 1 does.
    return reinterpret_cast<const NiTimedBool*>(pkKey)->m_bFlag != 0;
}

// The segment routines share one signature, so a single function pointer type can hold them. pvOut
// carries no type: the caller must supply storage of the type the chosen routine writes, since the
// compiler can't check it.
void FloatNothing(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void FloatLinear(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void FloatBezier(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void FloatTcb(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void FloatStep(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void Point3Zero(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void Point3Linear(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
// The Slope and Bend routines have the same signature as the value routines, so swapping one for
// another compiles without a warning. Check such calls by hand.
void Point3LinearSlope(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void Point3Bezier(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void Point3BezierSlope(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void Point3BezierBend(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void Point3Tcb(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void Point3TcbSlope(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void Point3TcbBend(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void Point3Step(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void Point3StepSlope(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void QuatIdentity(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void QuatLinear(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void QuatBezier(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void QuatTcb(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
// The first argument is named fTime here, while the other segment routines name theirs fU. Both
// are floats, so nothing but the caller's care keeps a key time and a segment parameter apart.
void QuatEuler(float fTime, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void QuatStep(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void ColorDefault(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void ColorLinear(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void ColorStep(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void BoolDefault(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);
void BoolStep(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut);

// No key size is passed to the Peak routines, so each must know the layout of its own keys: adding
// 1 to an NiTimedKey pointer steps by the size of the base type, not of the real key.
float PeakZero(const NiTimedKey* pkKeys, std::uint32_t uiCount);
float PeakBezier(const NiTimedKey* pkKeys, std::uint32_t uiCount);
float PeakTcb(const NiTimedKey* pkKeys, std::uint32_t uiCount);

// The Prepare routines take pointer and count by value: they can alter the keys in place but can't
// hand back a longer or moved array. ucKeySize is a byte, so a key size above 255 can't be passed.
void PrepareNothing(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t ucKeySize);
void PrepareFloatTcb(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t ucKeySize);
void PreparePoint3Bezier(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t ucKeySize);
void PreparePoint3Tcb(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t ucKeySize);
void PrepareQuatSign(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t ucKeySize);
void PrepareQuatBezier(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t ucKeySize);
void PrepareQuatTcb(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t ucKeySize);
void PrepareEuler(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t ucKeySize);

// The Insert routines take both the array pointer and the count by reference, so the caller must
// pass its own variables and read them again afterwards. Pointers to single keys taken before the
// call must be looked up anew.
bool InsertFloatLinear(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertFloatBezier(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertFloatTcb(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertFloatStep(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertPoint3Linear(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertPoint3Bezier(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertPoint3Tcb(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertPoint3Step(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertQuatLinear(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertQuatBezier(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertQuatTcb(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertQuatEuler(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertQuatStep(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertColorLinear(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertColorStep(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
bool InsertBoolStep(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount);
} // namespace NiKeyRows
