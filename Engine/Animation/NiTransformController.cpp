/*
 * Moves a scene object by evaluating a transform and writing its valid parts to the object's local
 * translation, rotation and scale. Update does this for the current time. In the other direction,
 * LocalTransformOf captures the object's present transform, which MakePoseInterpolator and
 * RefreshPoseInterpolator use as a constant pose. Older files link straight to transform keys, and
 * ResolveLinks wraps those in an interpolator.
 */
#include "NiTransformController.h"

#include "NiAVObject.h"
#include "NiBlendAccumTransformInterpolator.h"
#include "NiBlendValueInterpolators.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiQuatTransform.h"
#include "NiTArray.h"
#include "NiTransformInterpolator.h"

#include <cmath>

// Each part is tested on its own, so a transform with just a valid rotation leaves the object's
// translation and scale as they were.
void NiTransformController::ApplyTransform(NiAVObject* pkObject, const NiQuatTransform& kValue)
{
    if (kValue.IsTranslateValid())
        pkObject->SetTranslate(kValue.m_kTranslate);
    if (kValue.IsRotateValid())
        pkObject->SetRotate(NiQuatTransform::RotationMatrix(kValue.m_kRotate));
    // The magnitude is applied, so a scale of -2 sets 2.
    if (kValue.IsScaleValid())
        pkObject->SetScale(std::fabs(kValue.m_fScale));
}

NiQuatTransform NiTransformController::LocalTransformOf(const NiAVObject* pkObject)
{
    NiQuat kRotate;
    // The object keeps its rotation as a matrix while the interpolators work with quaternions.
    // ApplyTransform converts the other way.
    kRotate.FromRotation(pkObject->GetRotate());
    return NiQuatTransform(pkObject->GetTranslate(), kRotate, pkObject->GetScale());
}

void NiTransformController::Update(float fTime)
{
    if (!PassesUpdateGate(fTime) || !m_spInterpolator)
        return;
    NiAVObject* pkObject = NiCastTo<NiAVObject>(m_pkTarget);
    NiQuatTransform kValue;
    // The interpolator is evaluated at m_fScaledTime and not at fTime. A target that is not an
    // NiAVObject, or a failed evaluation, changes nothing.
    if (pkObject && m_spInterpolator->EvaluateTransform(m_fScaledTime, m_pkTarget, kValue))
        ApplyTransform(pkObject, kValue);
}

bool NiTransformController::TargetFits(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiAVObject::ms_kTypeRecord, pkTarget);
}

NiRefPtr<NiInterpolator> NiTransformController::MakePoseInterpolator(std::uint16_t)
{
    const NiAVObject* pkObject = NiCastTo<NiAVObject>(m_pkTarget);
    if (!pkObject)
        return nullptr;
    return NiRefPtr<NiInterpolator>(new NiTransformInterpolator(LocalTransformOf(pkObject)));
}

void NiTransformController::RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t)
{
    auto* pkTransform = NiCastTo<NiTransformInterpolator>(pkInterp);
    const NiAVObject* pkObject = NiCastTo<NiAVObject>(m_pkTarget);
    if (!pkTransform || !pkObject)
        return;
    // Every part of a local transform is valid: each replaces the pose part and empties its key channel.
    NiRefPtr<NiTransformData> spData = pkTransform->GetTransformData();
    // spData holds its own reference across this call, so the key data stays alive even if the
    // interpolator lets go of it. The emptied data is handed back at the end.
    pkTransform->SetPoseValue(LocalTransformOf(pkObject));
    if (!spData)
        return;
    // The keys are emptied inside the data object itself, so another holder of the same object
    // loses them too.
    spData->ReplaceRotKeys(nullptr, 0, 0);
    spData->ReplaceScaleKeys(nullptr, 0, 0);
    spData->ReplacePosKeys(nullptr, 0, 0);
    pkTransform->SetTransformKeys(spData);
}

NiRefPtr<NiBlendInterpolator> NiTransformController::MakeBlendInterpolator(std::uint16_t, bool bManagerControlled,
                                                                           bool bAccumulate, float fWeightThreshold,
                                                                           std::uint8_t ucArraySize)
{
    // The accumulating blend interpolator is a separate class, so the choice has to be made when
    // it is created.
    if (bAccumulate)
        return NiRefPtr<NiBlendInterpolator>(
            new NiBlendAccumTransformInterpolator(bManagerControlled, fWeightThreshold, ucArraySize));
    return NiRefPtr<NiBlendInterpolator>(
        new NiBlendTransformInterpolator(bManagerControlled, fWeightThreshold, ucArraySize));
}

bool NiTransformController::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    // The test asks what the interpolator produces, not what class it is, so a blend interpolator
    // can pass as well. Null never fits.
    return pkInterp && pkInterp->ProducesTransform();
}

NiObject* NiTransformController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiTransformController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTransformController::ReadFromStream(NiObjectStream& kStream)
{
    NiSingleInterpController::ReadFromStream(kStream);
    // The old link id must be read even though newer files have none, or the values that follow
    // would be read from the wrong place.
    if (kStream.GetFileVersion() < INTERPOLATOR_LINK_VERSION)
        kStream.ReadLinkId();
}

void NiTransformController::ResolveLinks(NiObjectStream& kStream)
{
    NiSingleInterpController::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION)
        return;
    // The base class has already taken its links, so the next one is the transform data that
    // ReadFromStream noted last.
    if (NiTransformData* pkData = kStream.GetNextLinkedObjectAs<NiTransformData>())
        AdoptLegacyInterpolator(new NiTransformInterpolator(pkData));
}

void NiTransformController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiSingleInterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTransformController"));
}
