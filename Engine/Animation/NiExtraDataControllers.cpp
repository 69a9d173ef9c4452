/*
 * Drives extra data values from interpolators: a single float, a colour, one element of a float
 * array, or three consecutive elements as a vector. In each controller, Update passes the shared
 * gate, evaluates the interpolator at the scaled time and writes the result into the datum.
 * ReadDatum goes the other way and supplies the current value to the pose interpolators, or an
 * INVALID constant when the datum is unusable. The datum is found by name alone, so its class is
 * checked at each read and write. Older files also carry a data link, which is read in
 * ReadFromStream and turned into an interpolator in ResolveLinks.
 */
#include "NiExtraDataControllers.h"

#include "NiColorExtraData.h"
#include "NiDebugLines.h"
#include "NiFloatExtraData.h"
#include "NiFloatsExtraData.h"
#include "NiInterpValueKinds.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <string>

namespace
{
// "name[index]" as an interned string, made once; null without a name.
const char* FloatsBindingId(const NiInternedString& kName, std::int32_t iIndex, NiInternedString& kCache)
{
    // The name "Blink" with index 2 gives "Blink[2]". The result goes into the caller's interned
    // string because the local std::string dies here, while the returned pointer must stay usable.
    // With no name nothing is cached, so a later call can still build the id.
    if (!kCache.Exists() && kName.Exists())
    {
        const std::string kId = std::string(kName.GetString()) + "[" + std::to_string(iIndex) + "]";
        kCache = kId.c_str();
    }
    return kCache.GetString();
}

// Element uiIndex of a floats datum; false when the datum is of another class or the element is past its end.
bool ReadFloatsElement(const NiExtraData* pkDatum, std::int64_t iIndex, float& fValue)
{
    const auto* pkFloats = NiCastTo<NiFloatsExtraData>(pkDatum);
    // The sign is tested before the cast to unsigned, where -1 would turn into 4294967295. On
    // failure fValue is left untouched, and callers rely on this to keep the value they preset.
    if (!pkFloats || iIndex < 0 || iIndex >= pkFloats->GetSize())
        return false;
    fValue = pkFloats->GetValue(static_cast<std::uint32_t>(iIndex));
    return true;
}

void WriteFloatsElement(NiExtraData* pkDatum, std::int64_t iIndex, float fValue)
{
    auto* pkFloats = NiCastTo<NiFloatsExtraData>(pkDatum);
    // An index outside the array is ignored; the write never enlarges the datum.
    if (pkFloats && iIndex >= 0 && iIndex < pkFloats->GetSize())
        pkFloats->SetValue(static_cast<std::uint32_t>(iIndex), fValue);
}

// The legacy keyframe-data link of files older than 10.1.0.104.
bool HasLegacyDataLink(const NiObjectStream& kStream)
{
    // ReadFromStream and ResolveLinks must both use this one test: each link id read has to be
    // matched by one linked object taken later, or the links that follow would be paired wrongly.
    // A file of exactly the limit version has no such link.
    return kStream.GetFileVersion() < NiInterpController::INTERPOLATOR_LINK_VERSION;
}
} // namespace

// --- NiFloatExtraDataController ------------------------------------------------------------------------------------

float NiFloatExtraDataController::ReadDatum() const
{
    const auto* pkDatum = NiCastTo<NiFloatExtraData>(m_spExtraData.Get());
    // A datum of the right name but another class ends up here as null and reads as INVALID_FLOAT.
    return pkDatum ? pkDatum->GetValue() : NiInterpolator::INVALID_FLOAT;
}

void NiFloatExtraDataController::Update(float fTime)
{
    float fValue = 0.0f;
    // The gate must pass before Evaluate runs, since it also establishes that there is an
    // interpolator. If either refuses, the datum keeps the value it had.
    if (!PassesUpdateGateWithDatum(fTime) ||
        !NiInterpValueKind<float>::Evaluate(m_spInterpolator, m_fScaledTime, m_pkTarget, fValue))
        return;
    if (auto* pkDatum = NiCastTo<NiFloatExtraData>(m_spExtraData.Get()))
        pkDatum->SetValue(fValue);
}

NiRefPtr<NiInterpolator> NiFloatExtraDataController::MakePoseInterpolator(std::uint16_t)
{
    // The pose is the datum's value at this moment. The unnamed slot index is ignored because this
    // controller drives a single value.
    return NiMakePoseInterpolator(ReadDatum());
}

void NiFloatExtraDataController::RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t)
{
    NiRefreshPoseInterpolator(pkInterp, ReadDatum());
}

NiRefPtr<NiBlendInterpolator> NiFloatExtraDataController::MakeBlendInterpolator(std::uint16_t, bool bManagerControlled,
                                                                                bool, float fWeightThreshold,
                                                                                std::uint8_t ucArraySize)
{
    // The kind of value is fixed by the template argument; the unnamed slot index and flag have no
    // effect on a float blender.
    return NiMakeBlendInterpolator<float>(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatExtraDataController::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    return NiInterpValueKind<float>::Fits(pkInterp);
}

NiObject* NiFloatExtraDataController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiFloatExtraDataController;
    // Copies the name but not the datum; the copy receives its datum in FinishClone, when the
    // clone map can be searched.
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiFloatExtraDataController::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraDataController::ReadFromStream(kStream);
    // The id has to be consumed even though nothing is done with it here, so that the next read
    // starts at the right place. ResolveLinks picks up the object.
    if (HasLegacyDataLink(kStream))
        kStream.ReadLinkId();
}

void NiFloatExtraDataController::ResolveLinks(NiObjectStream& kStream)
{
    NiExtraDataController::ResolveLinks(kStream);
    if (!HasLegacyDataLink(kStream))
        return;
    // The old layout linked the key data directly, so it is wrapped in a new interpolator and
    // adopted. A null link creates nothing.
    if (NiFloatData* pkData = kStream.GetNextLinkedObjectAs<NiFloatData>())
        AdoptLegacyInterpolator(new NiFloatInterpolator(pkData));
}

void NiFloatExtraDataController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraDataController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiFloatExtraDataController"));
}

// --- NiColorExtraDataController ------------------------------------------------------------------------------------

NiColorA NiColorExtraDataController::ReadDatum() const
{
    const auto* pkDatum = NiCastTo<NiColorExtraData>(m_spExtraData.Get());
    // The same fallback as for floats: INVALID_COLOR stands for a missing colour, so a pose made
    // from it can be told from real black.
    return pkDatum ? pkDatum->GetValue() : NiInterpolator::INVALID_COLOR;
}

void NiColorExtraDataController::Update(float fTime)
{
    NiColorA kValue(0.0f, 0.0f, 0.0f, 0.0f);
    // kValue starts as zeros but these never reach the datum, because a failed evaluation returns
    // before the write.
    if (!PassesUpdateGateWithDatum(fTime) ||
        !NiInterpValueKind<NiColorA>::Evaluate(m_spInterpolator, m_fScaledTime, m_pkTarget, kValue))
        return;
    if (auto* pkDatum = NiCastTo<NiColorExtraData>(m_spExtraData.Get()))
        pkDatum->SetValue(kValue);
}

NiRefPtr<NiInterpolator> NiColorExtraDataController::MakePoseInterpolator(std::uint16_t)
{
    return NiMakePoseInterpolator(ReadDatum());
}

void NiColorExtraDataController::RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t)
{
    NiRefreshPoseInterpolator(pkInterp, ReadDatum());
}

NiRefPtr<NiBlendInterpolator> NiColorExtraDataController::MakeBlendInterpolator(std::uint16_t, bool bManagerControlled,
                                                                                bool, float fWeightThreshold,
                                                                                std::uint8_t ucArraySize)
{
    // Blends all four channels as one NiColorA, so one blender serves the whole datum.
    return NiMakeBlendInterpolator<NiColorA>(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiColorExtraDataController::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    return NiInterpValueKind<NiColorA>::Fits(pkInterp);
}

NiObject* NiColorExtraDataController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiColorExtraDataController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiColorExtraDataController::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraDataController::ReadFromStream(kStream);
    // As in the float controller, the old link id is consumed here and its object is fetched in
    // ResolveLinks under the same version test.
    if (HasLegacyDataLink(kStream))
        kStream.ReadLinkId();
}

void NiColorExtraDataController::ResolveLinks(NiObjectStream& kStream)
{
    NiExtraDataController::ResolveLinks(kStream);
    if (!HasLegacyDataLink(kStream))
        return;
    // Colour keys need their own data and interpolator classes; a link that yields no NiColorData
    // adds no interpolator.
    if (NiColorData* pkData = kStream.GetNextLinkedObjectAs<NiColorData>())
        AdoptLegacyInterpolator(new NiColorInterpolator(pkData));
}

void NiColorExtraDataController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraDataController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiColorExtraDataController"));
}

// --- NiFloatsExtraDataController -----------------------------------------------------------------------------------

float NiFloatsExtraDataController::ReadDatum() const
{
    float fValue = NiInterpolator::INVALID_FLOAT;
    // The result can be ignored because a failed read leaves fValue at the INVALID_FLOAT set
    // above.
    ReadFloatsElement(m_spExtraData, m_iFloatsExtraDataIndex, fValue);
    return fValue;
}

void NiFloatsExtraDataController::Update(float fTime)
{
    float fValue = 0.0f;
    if (!PassesUpdateGateWithDatum(fTime) ||
        !NiInterpValueKind<float>::Evaluate(m_spInterpolator, m_fScaledTime, m_pkTarget, fValue))
        return;
    // No cast is needed here: the helper checks both the class and the range, and drops the value
    // if either is wrong.
    WriteFloatsElement(m_spExtraData, m_iFloatsExtraDataIndex, fValue);
}

const char* NiFloatsExtraDataController::GetBindingId() const
{
    // The index is part of the id so that controllers on different elements of one datum stay
    // distinct to a sequence: "Blink[2]" and "Blink[3]" rather than "Blink" twice.
    return FloatsBindingId(m_kExtraDataName, m_iFloatsExtraDataIndex, m_kBindingId);
}

NiRefPtr<NiInterpolator> NiFloatsExtraDataController::MakePoseInterpolator(std::uint16_t)
{
    return NiMakePoseInterpolator(ReadDatum());
}

void NiFloatsExtraDataController::RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t)
{
    NiRefreshPoseInterpolator(pkInterp, ReadDatum());
}

NiRefPtr<NiBlendInterpolator> NiFloatsExtraDataController::MakeBlendInterpolator(std::uint16_t, bool bManagerControlled,
                                                                                 bool, float fWeightThreshold,
                                                                                 std::uint8_t ucArraySize)
{
    return NiMakeBlendInterpolator<float>(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatsExtraDataController::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    return NiInterpValueKind<float>::Fits(pkInterp);
}

NiObject* NiFloatsExtraDataController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiFloatsExtraDataController;
    CopyMembers(pkClone, kCloning);
    // The base CopyMembers does not know the index, so it is copied here. The cached binding id is
    // not copied; the clone builds its own on first request.
    pkClone->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;
    return pkClone;
}

void NiFloatsExtraDataController::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraDataController::ReadFromStream(kStream);
    // The index comes before the old link id in the file, so these two reads cannot be swapped.
    kStream.ReadValue(m_iFloatsExtraDataIndex);
    if (HasLegacyDataLink(kStream))
        kStream.ReadLinkId();
}

void NiFloatsExtraDataController::ResolveLinks(NiObjectStream& kStream)
{
    NiExtraDataController::ResolveLinks(kStream);
    if (!HasLegacyDataLink(kStream))
        return;
    if (NiFloatData* pkData = kStream.GetNextLinkedObjectAs<NiFloatData>())
        AdoptLegacyInterpolator(new NiFloatInterpolator(pkData));
}

void NiFloatsExtraDataController::WriteToStream(NiObjectStream& kStream)
{
    NiExtraDataController::WriteToStream(kStream);
    // Must stay directly after the base data, where ReadFromStream expects the index. No data link
    // is written, as the interpolator replaces it.
    kStream.WriteValue(m_iFloatsExtraDataIndex);
}

bool NiFloatsExtraDataController::EqualsObject(const NiObject* pkObject) const
{
    // The base comparison has to come first: the cast on the right relies on it having rejected
    // objects of another class.
    return NiExtraDataController::EqualsObject(pkObject) &&
           m_iFloatsExtraDataIndex ==
               static_cast<const NiFloatsExtraDataController*>(pkObject)->m_iFloatsExtraDataIndex;
}

void NiFloatsExtraDataController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraDataController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiFloatsExtraDataController"));
    pkStrings->Add(NiDebugIntLine("m_iFloatsExtraDataIndex", m_iFloatsExtraDataIndex));
}

// --- NiFloatsExtraDataPoint3Controller -----------------------------------------------------------------------------

NiVector3 NiFloatsExtraDataPoint3Controller::ReadDatum() const
{
    NiVector3 kValue = NiInterpolator::INVALID_POINT3;
    // Widened to 64 bits so that adding 1 or 2 cannot overflow: 2147483647 + 2 gives 2147483649,
    // which the range check then rejects.
    const std::int64_t iIndex = m_iFloatsExtraDataIndex;
    float afValue[3];
    // All three elements must be readable. With index 4 in a datum of 6 floats, elements 4 and 5
    // succeed but 6 fails, so the whole result stays INVALID_POINT3 and no half-filled vector
    // escapes.
    if (ReadFloatsElement(m_spExtraData, iIndex, afValue[0]) &&
        ReadFloatsElement(m_spExtraData, iIndex + 1, afValue[1]) &&
        ReadFloatsElement(m_spExtraData, iIndex + 2, afValue[2]))
        kValue = NiVector3(afValue[0], afValue[1], afValue[2]);
    return kValue;
}

void NiFloatsExtraDataPoint3Controller::Update(float fTime)
{
    NiVector3 kValue(0.0f, 0.0f, 0.0f);
    if (!PassesUpdateGateWithDatum(fTime) ||
        !NiInterpValueKind<NiVector3>::Evaluate(m_spInterpolator, m_fScaledTime, m_pkTarget, kValue))
        return;
    const std::int64_t iIndex = m_iFloatsExtraDataIndex;
    // Each component is checked by itself, unlike in ReadDatum: with index 4 and 6 floats, x and y
    // are written and z is dropped.
    WriteFloatsElement(m_spExtraData, iIndex, kValue.x);
    WriteFloatsElement(m_spExtraData, iIndex + 1, kValue.y);
    WriteFloatsElement(m_spExtraData, iIndex + 2, kValue.z);
}

const char* NiFloatsExtraDataPoint3Controller::GetBindingId() const
{
    // Only the first element appears in the id, so a controller of elements 3 to 5 is "Blink[3]".
    return FloatsBindingId(m_kExtraDataName, m_iFloatsExtraDataIndex, m_kBindingId);
}

NiRefPtr<NiInterpolator> NiFloatsExtraDataPoint3Controller::MakePoseInterpolator(std::uint16_t)
{
    return NiMakePoseInterpolator(ReadDatum());
}

void NiFloatsExtraDataPoint3Controller::RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t)
{
    NiRefreshPoseInterpolator(pkInterp, ReadDatum());
}

NiRefPtr<NiBlendInterpolator> NiFloatsExtraDataPoint3Controller::MakeBlendInterpolator(std::uint16_t,
                                                                                       bool bManagerControlled, bool,
                                                                                       float fWeightThreshold,
                                                                                       std::uint8_t ucArraySize)
{
    // The three floats are blended as one vector, so they share a single blender and its weights.
    return NiMakeBlendInterpolator<NiVector3>(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatsExtraDataPoint3Controller::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    return NiInterpValueKind<NiVector3>::Fits(pkInterp);
}

NiObject* NiFloatsExtraDataPoint3Controller::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiFloatsExtraDataPoint3Controller;
    CopyMembers(pkClone, kCloning);
    pkClone->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;
    return pkClone;
}

void NiFloatsExtraDataPoint3Controller::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraDataController::ReadFromStream(kStream);
    // The index is the last item for every file version. No data link is read here, so this class
    // needs no ResolveLinks of its own.
    kStream.ReadValue(m_iFloatsExtraDataIndex);
}

void NiFloatsExtraDataPoint3Controller::WriteToStream(NiObjectStream& kStream)
{
    NiExtraDataController::WriteToStream(kStream);
    kStream.WriteValue(m_iFloatsExtraDataIndex);
}

bool NiFloatsExtraDataPoint3Controller::EqualsObject(const NiObject* pkObject) const
{
    // Compares the first index only, which is enough because the other two elements follow from
    // it.
    return NiExtraDataController::EqualsObject(pkObject) &&
           m_iFloatsExtraDataIndex ==
               static_cast<const NiFloatsExtraDataPoint3Controller*>(pkObject)->m_iFloatsExtraDataIndex;
}

void NiFloatsExtraDataPoint3Controller::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraDataController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiFloatsExtraDataPoint3Controller"));
    pkStrings->Add(NiDebugIntLine("m_iFloatsExtraDataIndex", m_iFloatsExtraDataIndex));
}
