/*
 * Implements cloning, streaming, comparison and debug output once for the one-channel kinds, as
 * template members. Values pass through the stream as DIMENSION floats copied bytewise, which
 * relies on the size check in the class. The order is base part, value, handle, both reading and
 * writing.
 */
#include "NiBSplineValueInterpolators.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

template <class TDerived, class TValue, std::uint32_t DIMENSION>
NiObject* NiTBSplineValueInterpolator<TDerived, TValue, DIMENSION>::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // Creating TDerived gives the clone its concrete type; the initial pose it starts with is then
    // overwritten.
    auto* pkClone = new TDerived;
    CopyPlainMembers(pkClone, kCloning);
    return pkClone;
}

template <class TDerived, class TValue, std::uint32_t DIMENSION>
void NiTBSplineValueInterpolator<TDerived, TValue, DIMENSION>::ReadFromStream(NiObjectStream& kStream)
{
    NiBSplineInterpolator::ReadFromStream(kStream);
    float afValue[DIMENSION];
    kStream.ReadArray(afValue, DIMENSION);
    std::memcpy(static_cast<void*>(&m_kValue), afValue, sizeof(afValue));
    kStream.ReadValue(m_uiHandle);
}

template <class TDerived, class TValue, std::uint32_t DIMENSION>
void NiTBSplineValueInterpolator<TDerived, TValue, DIMENSION>::WriteToStream(NiObjectStream& kStream)
{
    NiBSplineInterpolator::WriteToStream(kStream);
    float afValue[DIMENSION];
    std::memcpy(afValue, static_cast<const void*>(&m_kValue), sizeof(afValue));
    kStream.WriteArray(afValue, DIMENSION);
    kStream.WriteValue(m_uiHandle);
}

template <class TDerived, class TValue, std::uint32_t DIMENSION>
bool NiTBSplineValueInterpolator<TDerived, TValue, DIMENSION>::EqualsObject(const NiObject* pkObject) const
{
    if (!NiBSplineInterpolator::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiTBSplineValueInterpolator*>(pkObject);
    return m_kValue == pkOther->m_kValue && m_uiHandle == pkOther->m_uiHandle;
}

template <class TDerived, class TValue, std::uint32_t DIMENSION>
void NiTBSplineValueInterpolator<TDerived, TValue, DIMENSION>::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiBSplineInterpolator::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine(TDerived::ms_kTypeRecord.GetName()));
    // Must be decided at compile time: the point and colour kinds have no VALUE_LABEL, so this
    // line would not compile for them.
    if constexpr (DIMENSION == 1)
        pkStrings->Add(NiDebugFloatLine(TDerived::VALUE_LABEL, m_kValue));
    pkStrings->Add(NiDebugUIntLine(TDerived::HANDLE_LABEL, m_uiHandle));
}

// The member bodies above are visible only in this source, so these lines generate them for the
// rest of the program. Another kind needs its own line here.
template class NiTBSplineValueInterpolator<NiBSplinePoint3Interpolator, NiVector3, 3>;
template class NiTBSplineValueInterpolator<NiBSplineFloatInterpolator, float, 1>;
template class NiTBSplineValueInterpolator<NiBSplineColorInterpolator, NiColorA, 4>;
