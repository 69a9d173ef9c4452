// NiAnimationLibrary: the conversion of path, look-at and roll controllers of older files into transform
// controllers with path and look-at interpolators, run once after such a file is loaded.
#include "NiAnimationLibrary.h"

#include "NiFloatInterpolator.h"
#include "NiLookAtController.h"
#include "NiLookAtInterpolator.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPathController.h"
#include "NiPoint3Interpolator.h"
#include "NiRollController.h"
#include "NiTransformController.h"
#include "NiTransformInterpolator.h"

namespace
{
// Files before 10.1.0.104 animate paths, look-at targets and roll with their own controllers.
constexpr std::uint32_t INTERPOLATOR_VERSION = 0x0A010068;

// The timing a converted controller takes over: animation type, cycle type, active and backwards flags,
// frequency and key time range (not the phase).
void CopyTiming(const NiTimeController* pkFrom, NiTimeController* pkTo)
{
    pkTo->SetAnimType(pkFrom->GetAnimType());
    pkTo->SetCycleType(pkFrom->GetCycleType());
    pkTo->SetActive(pkFrom->GetActive());
    pkTo->SetPlayBackwards(pkFrom->GetPlayBackwards());
    pkTo->SetFrequency(pkFrom->GetFrequency());
    pkTo->SetBeginKeyTime(pkFrom->GetBeginKeyTime());
    pkTo->SetEndKeyTime(pkFrom->GetEndKeyTime());
}

NiTransformController* FirstTransformController(NiAVObject* pkTarget)
{
    return static_cast<NiTransformController*>(pkTarget->GetController(NiTransformController::ms_kTypeRecord));
}

// Moves one look-at controller into a transform controller. A first transform controller that
// holds a NiTransformInterpolator is reused with its own timing; otherwise a new controller takes
// the look-at controller's timing. The old controller stays in the chain until ConvertObject
// removes it.
void ConvertLookAt(NiAVObject* pkTarget, NiLookAtController* pkLookAt)
{
    NiRefPtr<NiTransformController> spTransform = FirstTransformController(pkTarget);
    // pkOld is a plain pointer to the controller's interpolator, so it is used only before
    // SetInterpolator below replaces that object and may destroy it.
    auto* pkOld = spTransform ? NiCastTo<NiTransformInterpolator>(spTransform->GetInterpolator()) : nullptr;
    const bool bReuse = pkOld != nullptr;
    if (!bReuse)
    {
        spTransform = new NiTransformController;
        CopyTiming(pkLookAt, spTransform);
    }
    NiRefPtr<NiLookAtInterpolator> spInterp =
        new NiLookAtInterpolator(pkLookAt->GetLookAt(), pkLookAt->GetAxis(), pkLookAt->GetFlip());
    // Rotation keys are not carried over, since the look-at supplies the rotation. A channel
    // without keys leaves its source unset.
    if (NiTransformData* pkData = bReuse ? pkOld->GetTransformData() : nullptr)
    {
        // The position and scale keys move to the new sources; the transform data's channels let go of them.
        std::uint32_t uiCount, uiKind;
        std::uint8_t ucSize;
        if (NiTimedKey* pkKeys = pkData->GetChannel(NiTransformData::POSITION).GetKeys(uiCount, uiKind, ucSize))
        {
            NiRefPtr<NiPoint3Interpolator> spPosition = new NiPoint3Interpolator;
            spPosition->SetKeys(pkKeys, uiCount, uiKind);
            pkData->GetChannel(NiTransformData::POSITION).Attach(nullptr, 0, 0);
            spInterp->SetPositionSource(spPosition);
        }
        if (NiTimedKey* pkKeys = pkData->GetChannel(NiTransformData::SCALE).GetKeys(uiCount, uiKind, ucSize))
        {
            NiRefPtr<NiFloatInterpolator> spScale = new NiFloatInterpolator;
            spScale->SetKeys(pkKeys, uiCount, uiKind);
            pkData->GetChannel(NiTransformData::SCALE).Attach(nullptr, 0, 0);
            spInterp->SetScaleSource(spScale);
        }
    }
    spTransform->SetInterpolator(spInterp);
    spInterp->FoldConstantKeys();
    if (!bReuse)
        spTransform->SetTarget(pkTarget);
}

// Gives the roll data to the first transform controller whose interpolator is a look-at
// interpolator, so the look-at must already have been converted. If none is found nothing changes
// here, and ConvertObject still removes the roll controller.
void ConvertRoll(NiAVObject* pkTarget, NiRollController* pkRoll)
{
    for (NiTimeController* pkWalk = pkTarget->GetControllers(); pkWalk; pkWalk = pkWalk->GetNext())
    {
        auto* pkTransform = NiCastTo<NiTransformController>(pkWalk);
        auto* pkLookAt = pkTransform ? NiCastTo<NiLookAtInterpolator>(pkTransform->GetInterpolator()) : nullptr;
        if (!pkLookAt)
            continue;
        pkLookAt->SetRollSource(new NiFloatInterpolator(pkRoll->GetFloatData()));
        // The roll controller's timing replaces what this controller had. The time span is then
        // worked out again with the roll source in place, before constant keys are folded.
        CopyTiming(pkRoll, pkTransform);
        float fBegin = 0.0f, fEnd = 0.0f;
        pkLookAt->ComputeTimeSpan(fBegin, fEnd);
        pkLookAt->CoverTimeSpan(fBegin, fEnd);
        pkTransform->RecomputeKeyTimeRange();
        pkLookAt->FoldConstantKeys();
        return;
    }
}

// Builds a new path interpolator on the same route and progress data and copies the route's
// settings. Only a first transform controller without an interpolator is reused; one that has an
// interpolator keeps it.
void ConvertPath(NiAVObject* pkTarget, NiPathController* pkPath)
{
    const NiPathInterpolator* pkRoute = pkPath->GetRoute();
    NiRefPtr<NiPathInterpolator> spInterp = new NiPathInterpolator(pkRoute->GetRouteData(), pkRoute->GetProgressData());
    constexpr std::uint16_t KEPT = NiPathInterpolator::ROUTE_OPEN | NiPathInterpolator::ROUTE_CURVE_FRAME |
                                   NiPathInterpolator::ROUTE_BANK | NiPathInterpolator::ROUTE_FOLLOW |
                                   NiPathInterpolator::ROUTE_FLIP;
    // Only the bits in KEPT come from the old route; the others keep what the new interpolator was
    // constructed with. Constant speed is not in KEPT and goes through its setter below.
    spInterp->SetRouteFlags(std::uint16_t((spInterp->GetRouteFlags() & ~KEPT) | (pkRoute->GetRouteFlags() & KEPT)));
    spInterp->SetBankSense(pkRoute->GetBankSense());
    spInterp->SetBankLimit(pkRoute->GetBankLimit());
    spInterp->SetTangentBlend(pkRoute->GetTangentBlend());
    spInterp->SetAlignAxis(pkRoute->GetAlignAxis());
    if (pkRoute->GetFlag(NiPathInterpolator::ROUTE_CONSTANT_SPEED))
        spInterp->SetConstantSpeed(true);

    NiTransformController* pkFirst = FirstTransformController(pkTarget);
    if (!pkFirst || pkFirst->GetInterpolator())
    {
        // A new transform controller takes the path controller's place in the chain.
        NiRefPtr<NiTransformController> spTransform = new NiTransformController;
        spTransform->SetInterpolator(spInterp);
        CopyTiming(pkPath, spTransform);
        // A chain of path, B becomes path, new, B, and then new, B once ConvertObject has removed
        // the path controller.
        spTransform->SetNext(pkPath->GetNext());
        pkPath->SetNext(spTransform);
        spTransform->SetTarget(pkTarget);
    }
    else
    {
        pkFirst->SetInterpolator(spInterp);
        CopyTiming(pkPath, pkFirst);
    }
    spInterp->FoldConstantKeys();
}

void ConvertObject(NiAVObject* pkObject)
{
    NiRefPtr<NiTimeController> spNext;
    for (NiRefPtr<NiTimeController> spControl = pkObject->GetControllers(); spControl; spControl = spNext)
    {
        // The successor is held before the conversion, because RemoveController takes spControl
        // out of the chain; the smart pointers keep both objects alive meanwhile.
        spNext = spControl->GetNext();
        if (auto* pkLookAt = NiCastTo<NiLookAtController>(spControl.Get()))
            ConvertLookAt(pkObject, pkLookAt);
        else if (auto* pkRoll = NiCastTo<NiRollController>(spControl.Get()))
            ConvertRoll(pkObject, pkRoll);
        else if (auto* pkPath = NiCastTo<NiPathController>(spControl.Get()))
        {
            ConvertPath(pkObject, pkPath);
            // ConvertPath may have linked a controller in right after this one, so the successor
            // is read again, before the removal. The walk then visits the new transform controller
            // and passes over it.
            spNext = spControl->GetNext();
        }
        else
            continue;
        pkObject->RemoveController(spControl);
    }
    if (auto* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
        {
            if (NiAVObject* pkChild = pkNode->GetAt(i))
                ConvertObject(pkChild);
        }
    }
}
} // namespace

void NiAnimationLibrary::ConvertLegacyObjects(NiObjectStream& kStream, NiObject* pkTopObject)
{
    if (kStream.GetFileVersion() >= INTERPOLATOR_VERSION)
        return;
    if (auto* pkObject = NiCastTo<NiAVObject>(pkTopObject))
        ConvertObject(pkObject);
}
