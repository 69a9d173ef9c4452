#include "NiBSplineCompInterpolators.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

template <class TDerived, class TPlain, std::uint16_t CHANNELS>
NiObject* NiTBSplineCompact<TDerived, TPlain, CHANNELS>::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new TDerived;
    static_cast<TDerived*>(this)->CopyPlainMembers(pkClone, kCloning);
    for (std::uint32_t i = 0; i < 2 * CHANNELS; i++)
        pkClone->m_afRange[i] = m_afRange[i];
    return pkClone;
}

template <class TDerived, class TPlain, std::uint16_t CHANNELS>
void NiTBSplineCompact<TDerived, TPlain, CHANNELS>::ReadFromStream(NiObjectStream& kStream)
{
    TPlain::ReadFromStream(kStream);
    kStream.ReadArray(m_afRange, 2 * CHANNELS);
}

template <class TDerived, class TPlain, std::uint16_t CHANNELS>
void NiTBSplineCompact<TDerived, TPlain, CHANNELS>::WriteToStream(NiObjectStream& kStream)
{
    TPlain::WriteToStream(kStream);
    kStream.WriteArray(m_afRange, 2 * CHANNELS);
}

template <class TDerived, class TPlain, std::uint16_t CHANNELS>
bool NiTBSplineCompact<TDerived, TPlain, CHANNELS>::EqualsObject(const NiObject* pkObject) const
{
    if (!TPlain::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiTBSplineCompact*>(pkObject);
    for (std::uint32_t i = 0; i < 2 * CHANNELS; i++)
    {
        if (m_afRange[i] != pkOther->m_afRange[i])
            return false;
    }
    return true;
}

template <class TDerived, class TPlain, std::uint16_t CHANNELS>
void NiTBSplineCompact<TDerived, TPlain, CHANNELS>::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    TPlain::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine(TDerived::ms_kTypeRecord.GetName()));
}

template class NiTBSplineCompact<NiBSplineCompTransformInterpolator, NiBSplineTransformInterpolator, 3>;
template class NiTBSplineCompact<NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator, 1>;
template class NiTBSplineCompact<NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator, 1>;
template class NiTBSplineCompact<NiBSplineCompColorInterpolator, NiBSplineColorInterpolator, 1>;

namespace
{
constexpr std::uint32_t NO_HANDLE = NiBSplineData::INVALID_HANDLE;
} // namespace

NiBSplineCompTransformInterpolator::NiBSplineCompTransformInterpolator()
    : NiTBSplineCompact(nullptr, NO_HANDLE, NO_HANDLE, NO_HANDLE, nullptr)
{
}

NiBSplineCompTransformInterpolator::NiBSplineCompTransformInterpolator(NiBSplineData* pkData,
                                                                       std::uint32_t uiTransHandle,
                                                                       std::uint32_t uiRotHandle,
                                                                       std::uint32_t uiScaleHandle,
                                                                       NiBSplineBasisData* pkBasis)
    : NiTBSplineCompact(pkData, uiTransHandle, uiRotHandle, uiScaleHandle, pkBasis)
{
}

NiBSplineCompPoint3Interpolator::NiBSplineCompPoint3Interpolator() : NiTBSplineCompact(nullptr, NO_HANDLE, nullptr) {}

NiBSplineCompPoint3Interpolator::NiBSplineCompPoint3Interpolator(NiBSplineData* pkData, std::uint32_t uiHandle,
                                                                 NiBSplineBasisData* pkBasis)
    : NiTBSplineCompact(pkData, uiHandle, pkBasis)
{
}

NiBSplineCompFloatInterpolator::NiBSplineCompFloatInterpolator() : NiTBSplineCompact(nullptr, NO_HANDLE, nullptr) {}

NiBSplineCompFloatInterpolator::NiBSplineCompFloatInterpolator(NiBSplineData* pkData, std::uint32_t uiHandle,
                                                               NiBSplineBasisData* pkBasis)
    : NiTBSplineCompact(pkData, uiHandle, pkBasis)
{
}

NiBSplineCompColorInterpolator::NiBSplineCompColorInterpolator() : NiTBSplineCompact(nullptr, NO_HANDLE, nullptr) {}

NiBSplineCompColorInterpolator::NiBSplineCompColorInterpolator(NiBSplineData* pkData, std::uint32_t uiHandle,
                                                               NiBSplineBasisData* pkBasis)
    : NiTBSplineCompact(pkData, uiHandle, pkBasis)
{
}
