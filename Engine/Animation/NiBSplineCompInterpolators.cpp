/*
 * Implements cloning, streaming, comparison and debug output once for the four compact kinds.
 * Streaming, comparison and debug output let the plain base class do its part first and then
 * handle what the compact kind adds, so the ranges follow the plain fields in a file.
 */
#include "NiBSplineCompInterpolators.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

template <class TDerived, class TPlain, std::uint16_t CHANNELS>
NiObject* NiTBSplineCompact<TDerived, TPlain, CHANNELS>::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // The clone is created as TDerived, so it keeps the concrete type.
    auto* pkClone = new TDerived;
    this->CopyPlainMembers(pkClone, kCloning);
    pkClone->m_afRange = m_afRange;
    return pkClone;
}

template <class TDerived, class TPlain, std::uint16_t CHANNELS>
void NiTBSplineCompact<TDerived, TPlain, CHANNELS>::ReadFromStream(NiObjectStream& kStream)
{
    TPlain::ReadFromStream(kStream);
    // That is six floats for the transform kind and two for the others.
    kStream.ReadArray(m_afRange.data(), 2 * CHANNELS);
}

template <class TDerived, class TPlain, std::uint16_t CHANNELS>
void NiTBSplineCompact<TDerived, TPlain, CHANNELS>::WriteToStream(NiObjectStream& kStream)
{
    TPlain::WriteToStream(kStream);
    kStream.WriteArray(m_afRange.data(), 2 * CHANNELS);
}

template <class TDerived, class TPlain, std::uint16_t CHANNELS>
bool NiTBSplineCompact<TDerived, TPlain, CHANNELS>::EqualsObject(const NiObject* pkObject) const
{
    if (!TPlain::EqualsObject(pkObject))
        return false;
    return m_afRange == static_cast<const NiTBSplineCompact*>(pkObject)->m_afRange;
}

template <class TDerived, class TPlain, std::uint16_t CHANNELS>
void NiTBSplineCompact<TDerived, TPlain, CHANNELS>::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    TPlain::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine(TDerived::ms_kTypeRecord.GetName()));
}

// The method bodies above are visible only in this source file, so each kind must be instantiated
// here; a new kind needs its own line or it will not link.
template class NiTBSplineCompact<NiBSplineCompTransformInterpolator, NiBSplineTransformInterpolator, 3>;
template class NiTBSplineCompact<NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator, 1>;
template class NiTBSplineCompact<NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator, 1>;
template class NiTBSplineCompact<NiBSplineCompColorInterpolator, NiBSplineColorInterpolator, 1>;
