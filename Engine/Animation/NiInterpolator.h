// NiInterpolator: the abstract source of one animated value at a time.
//
// Controllers and blend interpolators ask an interpolator for its value at the current time through the Evaluate
// operation of the value type it produces; an evaluation returns false when it has no valid value, and the caller
// then keeps its own. m_fCachedTime is the time of the last successful evaluation (-3.4028235e38 at first), so a
// repeated evaluation at the same time returns the stored value without key work. One interpolator must not be
// evaluated from two threads at once.
#pragma once

#include "NiColorA.h"
#include "NiObject.h"
#include "NiQuat.h"
#include "NiVector3.h"

#include <cfloat>

class NiAVObjectPalette;
class NiObjectNET;
class NiQuatTransform;

class NiInterpolator : public NiObject
{
    NiDeclareTypeRecord(NiInterpolator, NiObject)

public:
    static constexpr float INVALID_FLOAT = -FLT_MAX;
    static constexpr NiVector3 INVALID_POINT3{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    static constexpr NiColorA INVALID_COLOR{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    static constexpr std::uint8_t INVALID_BOOL = 2;

    virtual bool EvaluateTransform(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut);
    virtual bool EvaluateColor(float fTime, NiObjectNET* pkTarget, NiColorA& kOut);
    virtual bool EvaluatePoint3(float fTime, NiObjectNET* pkTarget, NiVector3& kOut);
    virtual bool EvaluateQuaternion(float fTime, NiObjectNET* pkTarget, NiQuat& kOut);
    virtual bool EvaluateFloat(float fTime, NiObjectNET* pkTarget, float& fOut);
    virtual bool EvaluateBool(float fTime, NiObjectNET* pkTarget, bool& bOut);
    virtual bool ProducesBool() const;
    virtual bool ProducesFloat() const;
    virtual bool ProducesQuaternion() const;
    virtual bool ProducesPoint3() const;
    virtual bool ProducesColor() const;
    virtual bool ProducesTransform() const;
    // Replaces constant keys by a pose value (used when older files are converted).
    virtual void FoldConstantKeys();
    // The time range the keys cover; 0 and 0 without keys.
    virtual void ComputeTimeSpan(float& fBegin, float& fEnd) const;
    // Makes sure keys exist at fStart and fEnd.
    virtual void CoverTimeSpan(float fStart, float fEnd);
    // A copy for the time range [fStart, fEnd] shifted to start at 0; the base: a clone with unbound targets.
    virtual NiRefPtr<NiInterpolator> MakeSubrangeCopy(float fStart, float fEnd);
    virtual bool BindNamedTargets(NiAVObjectPalette* pkPalette);
    virtual bool UnbindTargetsToNames();
    virtual bool NeedsEveryFrameUpdate() const;

    float GetCachedTime() const { return m_fCachedTime; }

    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    static bool IsValid(float fValue) { return fValue != INVALID_FLOAT; }
    static bool IsValid(const NiVector3& kValue)
    {
        return !(kValue.x == -FLT_MAX && kValue.y == -FLT_MAX && kValue.z == -FLT_MAX);
    }
    static bool IsValid(const NiColorA& kValue) { return kValue != INVALID_COLOR; }
    static bool IsValid(const NiQuat& kValue)
    {
        return !(kValue.w == -FLT_MAX && kValue.x == -FLT_MAX && kValue.y == -FLT_MAX && kValue.z == -FLT_MAX);
    }
    static bool IsValid(std::uint8_t ucValue) { return ucValue != INVALID_BOOL; }

protected:
    NiInterpolator() = default;

    float m_fCachedTime = -FLT_MAX;
};
