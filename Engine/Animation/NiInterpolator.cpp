/*
 * Holds the defaults of an interpolator that produces nothing, has no keys and binds no targets. A
 * concrete type overrides the Evaluate and Produces pair of its value type, and callers can ask
 * for any type without knowing the class.
 */
#include "NiInterpolator.h"

#include "NiDebugLines.h"
#include "NiTArray.h"

bool NiInterpolator::EvaluateTransform(float, NiObjectNET*, NiQuatTransform&)
{
    return false;
}
bool NiInterpolator::EvaluateColor(float, NiObjectNET*, NiColorA&)
{
    return false;
}
bool NiInterpolator::EvaluatePoint3(float, NiObjectNET*, NiVector3&)
{
    return false;
}
bool NiInterpolator::EvaluateQuaternion(float, NiObjectNET*, NiQuat&)
{
    return false;
}
// The output stays untouched on false, so callers such as NiGeomMorpherController::OnPreDraw must
// test the result before using it.
bool NiInterpolator::EvaluateFloat(float, NiObjectNET*, float&)
{
    return false;
}
bool NiInterpolator::EvaluateBool(float, NiObjectNET*, bool&)
{
    return false;
}
bool NiInterpolator::ProducesBool() const
{
    return false;
}
bool NiInterpolator::ProducesFloat() const
{
    return false;
}
bool NiInterpolator::ProducesQuaternion() const
{
    return false;
}
bool NiInterpolator::ProducesPoint3() const
{
    return false;
}
bool NiInterpolator::ProducesColor() const
{
    return false;
}
bool NiInterpolator::ProducesTransform() const
{
    return false;
}
void NiInterpolator::FoldConstantKeys() {}

void NiInterpolator::ComputeTimeSpan(float& fBegin, float& fEnd) const
{
    fBegin = 0.0f;
    fEnd = 0.0f;
}

void NiInterpolator::CoverTimeSpan(float, float) {}

NiRefPtr<NiInterpolator> NiInterpolator::MakeSubrangeCopy(float, float)
{
    NiRefPtr<NiObject> spClone = Clone();
    // spClone holds a reference during the cast, so the new object lives until spCopy shares it;
    // if the cast fails, the result is null.
    NiRefPtr<NiInterpolator> spCopy = NiCastTo<NiInterpolator>(spClone.Get());
    if (spCopy)
        spCopy->UnbindTargetsToNames();
    return spCopy;
}

// With no targets to bind, there is nothing that can fail, hence true.
bool NiInterpolator::BindNamedTargets(NiAVObjectPalette*)
{
    return true;
}

bool NiInterpolator::UnbindTargetsToNames()
{
    return true;
}

bool NiInterpolator::NeedsEveryFrameUpdate() const
{
    return false;
}

void NiInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiInterpolator"));
}
