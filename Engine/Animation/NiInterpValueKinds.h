// NiInterpValueKinds: per value type of an interpolator controller (float, position, colour, bool), the key-based
// interpolator that holds a pose of it, the blend interpolator that mixes it, its Produces test and its evaluation.
// Used by the interpolator controllers' pose, blend and fit operations; not a public interface.
#pragma once

#include "NiBlendValueInterpolators.h"
#include "NiBoolInterpolator.h"
#include "NiColorInterpolator.h"
#include "NiFloatInterpolator.h"
#include "NiPoint3Interpolator.h"

#include <cstdint>

template <class T> struct NiInterpValueKind;

template <> struct NiInterpValueKind<float>
{
    using Pose = NiFloatInterpolator;
    using Blend = NiBlendFloatInterpolator;
    static float PoseOf(float fValue) { return fValue; }
    static bool Fits(const NiInterpolator* pkInterp) { return pkInterp && pkInterp->ProducesFloat(); }
    static bool Evaluate(NiInterpolator* pkInterp, float fTime, NiObjectNET* pkTarget, float& fOut)
    {
        return pkInterp->EvaluateFloat(fTime, pkTarget, fOut);
    }
};

template <> struct NiInterpValueKind<NiVector3>
{
    using Pose = NiPoint3Interpolator;
    using Blend = NiBlendPoint3Interpolator;
    static NiVector3 PoseOf(const NiVector3& kValue) { return kValue; }
    static bool Fits(const NiInterpolator* pkInterp) { return pkInterp && pkInterp->ProducesPoint3(); }
    static bool Evaluate(NiInterpolator* pkInterp, float fTime, NiObjectNET* pkTarget, NiVector3& kOut)
    {
        return pkInterp->EvaluatePoint3(fTime, pkTarget, kOut);
    }
};

template <> struct NiInterpValueKind<NiColorA>
{
    using Pose = NiColorInterpolator;
    using Blend = NiBlendColorInterpolator;
    static NiColorA PoseOf(const NiColorA& kValue) { return kValue; }
    static bool Fits(const NiInterpolator* pkInterp) { return pkInterp && pkInterp->ProducesColor(); }
    static bool Evaluate(NiInterpolator* pkInterp, float fTime, NiObjectNET* pkTarget, NiColorA& kOut)
    {
        return pkInterp->EvaluateColor(fTime, pkTarget, kOut);
    }
};

template <> struct NiInterpValueKind<bool>
{
    using Pose = NiBoolInterpolator;
    using Blend = NiBlendBoolInterpolator;
    static std::uint8_t PoseOf(bool bValue) { return bValue ? 1 : 0; }
    static bool Fits(const NiInterpolator* pkInterp) { return pkInterp && pkInterp->ProducesBool(); }
    static bool Evaluate(NiInterpolator* pkInterp, float fTime, NiObjectNET* pkTarget, bool& bOut)
    {
        return pkInterp->EvaluateBool(fTime, pkTarget, bOut);
    }
};

// The pose, refresh and blend operations of a controller of value type T, given the target's current value.
template <class T> NiRefPtr<NiInterpolator> NiMakePoseInterpolator(const T& kValue)
{
    using Pose = typename NiInterpValueKind<T>::Pose;
    return NiRefPtr<NiInterpolator>(new Pose(NiInterpValueKind<T>::PoseOf(kValue)));
}

template <class T> void NiRefreshPoseInterpolator(NiInterpolator* pkInterp, const T& kValue)
{
    using Pose = typename NiInterpValueKind<T>::Pose;
    if (Pose* pkPose = NiCastTo<Pose>(pkInterp))
        pkPose->SetPoseValue(NiInterpValueKind<T>::PoseOf(kValue));
}

template <class T>
NiRefPtr<NiBlendInterpolator> NiMakeBlendInterpolator(bool bManagerControlled, float fWeightThreshold,
                                                      std::uint8_t ucArraySize)
{
    using Blend = typename NiInterpValueKind<T>::Blend;
    return NiRefPtr<NiBlendInterpolator>(new Blend(bManagerControlled, fWeightThreshold, ucArraySize));
}
