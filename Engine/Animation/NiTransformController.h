// NiTransformController: moves one scene object (NiAVObject) by writing the transform its interpolator yields into
// the object's local transform every update.
//
// Each valid part of the value replaces the object's part (translation; rotation as a matrix; scale as its absolute
// value, so that a blended negative scale never mirrors the object); invalid parts leave the object's part as it
// was. Files older than 10.1.0.104 link transform data, which becomes a folded transform interpolator. Main thread.
#pragma once

#include "NiSingleInterpController.h"

#include <cstdint>

class NiAVObject;
class NiQuatTransform;

class NiTransformController : public NiSingleInterpController
{
    NiDeclareTypeRecord(NiTransformController, NiSingleInterpController)

public:
    NiTransformController() = default;

    void Update(float fTime) override;
    bool ChangesTransforms() const override { return true; }
    bool TargetFits(NiObjectNET* pkTarget) const override;

    // A transform interpolator posed at the target's local transform; null without a scene-object target.
    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    // A transform interpolator takes the target's local transform as its pose; the key arrays of its data (which
    // stays attached) are emptied. Other interpolators are left alone.
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    // An accumulating transform blend when bAccumulate is set, else a transform blend.
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;

    // Writes the valid parts of the value into the object's local transform (scale as its absolute value).
    static void ApplyTransform(NiAVObject* pkObject, const NiQuatTransform& kValue);
    // The object's local transform as a transform value.
    static NiQuatTransform LocalTransformOf(const NiAVObject* pkObject);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
