/*
 * Implements the same five steps for float, position and bool controllers: make a pose
 * interpolator, refresh one, make a blend, check an interpolator's fit and evaluate an update. The
 * value type alone selects the helpers' behaviour, so the three sets must stay alike. Poses start
 * from the target's current value, which the concrete class supplies through ReadTargetValue.
 * Results of EvaluateUpdate go back to the concrete class, which writes them to the target.
 */
#include "NiValueInterpControllers.h"

#include "NiDebugLines.h"
#include "NiInterpValueKinds.h"
#include "NiTArray.h"

NiRefPtr<NiInterpolator> NiFloatInterpController::MakePoseInterpolator(std::uint16_t)
{
    // Zero is the pose if ReadTargetValue leaves the variable alone. The variable's type also
    // picks the kind of interpolator made.
    float kValue{0.0f};
    ReadTargetValue(kValue);
    return NiMakePoseInterpolator(kValue);
}

void NiFloatInterpController::RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t)
{
    float kValue{0.0f};
    // The target is read afresh, so the pose offered is its value now, not the one it had when the
    // interpolator was made.
    ReadTargetValue(kValue);
    NiRefreshPoseInterpolator(pkInterp, kValue);
}

NiRefPtr<NiBlendInterpolator> NiFloatInterpController::MakeBlendInterpolator(std::uint16_t, bool bManagerControlled,
                                                                             bool, float fWeightThreshold,
                                                                             std::uint8_t ucArraySize)
{
    // The index and the accumulate flag are ignored: float values get the same blend kind whether
    // or not accumulation is asked for.
    return NiMakeBlendInterpolator<float>(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatInterpController::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    return NiInterpValueKind<float>::Fits(pkInterp);
}

bool NiFloatInterpController::EvaluateUpdate(float fTime, float& kValue)
{
    // The order matters: the gate runs first, even without an interpolator, and the scaled time is
    // read only after it passes. If the gate fails or no interpolator is set, kValue is left
    // untouched.
    return PassesUpdateGate(fTime) && m_spInterpolator &&
           NiInterpValueKind<float>::Evaluate(m_spInterpolator, m_fScaledTime, m_pkTarget, kValue);
}

void NiFloatInterpController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiSingleInterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiFloatInterpController"));
}

NiRefPtr<NiInterpolator> NiPoint3InterpController::MakePoseInterpolator(std::uint16_t)
{
    // The origin is the fallback pose when the target supplies no position.
    NiVector3 kValue(0.0f, 0.0f, 0.0f);
    ReadTargetValue(kValue);
    return NiMakePoseInterpolator(kValue);
}

void NiPoint3InterpController::RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t)
{
    NiVector3 kValue(0.0f, 0.0f, 0.0f);
    ReadTargetValue(kValue);
    NiRefreshPoseInterpolator(pkInterp, kValue);
}

NiRefPtr<NiBlendInterpolator> NiPoint3InterpController::MakeBlendInterpolator(std::uint16_t, bool bManagerControlled,
                                                                              bool, float fWeightThreshold,
                                                                              std::uint8_t ucArraySize)
{
    // A request to accumulate has no effect on positions either.
    return NiMakeBlendInterpolator<NiVector3>(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiPoint3InterpController::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    return NiInterpValueKind<NiVector3>::Fits(pkInterp);
}

bool NiPoint3InterpController::EvaluateUpdate(float fTime, NiVector3& kValue)
{
    // The interpolator gets the scaled time, not fTime, which serves only the gate.
    return PassesUpdateGate(fTime) && m_spInterpolator &&
           NiInterpValueKind<NiVector3>::Evaluate(m_spInterpolator, m_fScaledTime, m_pkTarget, kValue);
}

void NiPoint3InterpController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiSingleInterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPoint3InterpController"));
}

NiRefPtr<NiInterpolator> NiBoolInterpController::MakePoseInterpolator(std::uint16_t)
{
    // The fallback pose here is false.
    bool kValue{false};
    ReadTargetValue(kValue);
    return NiMakePoseInterpolator(kValue);
}

void NiBoolInterpController::RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t)
{
    bool kValue{false};
    ReadTargetValue(kValue);
    NiRefreshPoseInterpolator(pkInterp, kValue);
}

NiRefPtr<NiBlendInterpolator> NiBoolInterpController::MakeBlendInterpolator(std::uint16_t, bool bManagerControlled,
                                                                            bool, float fWeightThreshold,
                                                                            std::uint8_t ucArraySize)
{
    return NiMakeBlendInterpolator<bool>(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiBoolInterpController::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    return NiInterpValueKind<bool>::Fits(pkInterp);
}

bool NiBoolInterpController::EvaluateUpdate(float fTime, bool& kValue)
{
    // A false return means that there is no new value, not that the value is false; the evaluated
    // bool is in kValue.
    return PassesUpdateGate(fTime) && m_spInterpolator &&
           NiInterpValueKind<bool>::Evaluate(m_spInterpolator, m_fScaledTime, m_pkTarget, kValue);
}

void NiBoolInterpController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    // Base class lines come first, so the output runs from the most general class to this one.
    NiSingleInterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBoolInterpController"));
}
