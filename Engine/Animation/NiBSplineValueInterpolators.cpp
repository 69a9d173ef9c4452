#include "NiBSplineValueInterpolators.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

template <class TValue, std::uint32_t DIMENSION>
void NiTBSplineValueInterpolator<TValue, DIMENSION>::ReadFromStream(NiObjectStream& kStream)
{
    NiBSplineInterpolator::ReadFromStream(kStream);
    float afValue[DIMENSION];
    kStream.ReadArray(afValue, DIMENSION);
    std::memcpy(static_cast<void*>(&m_kValue), afValue, sizeof(afValue));
    kStream.ReadValue(m_uiHandle);
}

template <class TValue, std::uint32_t DIMENSION>
void NiTBSplineValueInterpolator<TValue, DIMENSION>::WriteToStream(NiObjectStream& kStream)
{
    NiBSplineInterpolator::WriteToStream(kStream);
    float afValue[DIMENSION];
    std::memcpy(afValue, static_cast<const void*>(&m_kValue), sizeof(afValue));
    kStream.WriteArray(afValue, DIMENSION);
    kStream.WriteValue(m_uiHandle);
}

template <class TValue, std::uint32_t DIMENSION>
bool NiTBSplineValueInterpolator<TValue, DIMENSION>::EqualsObject(const NiObject* pkObject) const
{
    if (!NiBSplineInterpolator::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiTBSplineValueInterpolator*>(pkObject);
    return m_kValue == pkOther->m_kValue && m_uiHandle == pkOther->m_uiHandle;
}

template <class TValue, std::uint32_t DIMENSION>
void NiTBSplineValueInterpolator<TValue, DIMENSION>::AddValueDebugStrings(NiTArray<char*>* pkStrings,
                                                                          const char* pcClass,
                                                                          const char* pcValueLabel,
                                                                          const char* pcHandleLabel) const
{
    NiBSplineInterpolator::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine(pcClass));
    if (pcValueLabel)
        pkStrings->Add(NiDebugFloatLine(pcValueLabel, *reinterpret_cast<const float*>(&m_kValue)));
    pkStrings->Add(NiDebugUIntLine(pcHandleLabel, m_uiHandle));
}

template class NiTBSplineValueInterpolator<NiVector3, 3>;
template class NiTBSplineValueInterpolator<float, 1>;
template class NiTBSplineValueInterpolator<NiColorA, 4>;

NiBSplinePoint3Interpolator::NiBSplinePoint3Interpolator()
    : NiTBSplineValueInterpolator(INVALID_POINT3, nullptr, INVALID_HANDLE, nullptr)
{
}

NiBSplinePoint3Interpolator::NiBSplinePoint3Interpolator(NiBSplineData* pkData, std::uint32_t uiHandle,
                                                         NiBSplineBasisData* pkBasis)
    : NiTBSplineValueInterpolator(INVALID_POINT3, pkData, uiHandle, pkBasis)
{
}

bool NiBSplinePoint3Interpolator::EvaluatePoint3(float fTime, NiObjectNET*, NiVector3& kOut)
{
    return EvaluateValue(fTime, kOut);
}

NiObject* NiBSplinePoint3Interpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBSplinePoint3Interpolator;
    CopyValueMembers(pkClone, kCloning);
    return pkClone;
}

void NiBSplinePoint3Interpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddValueDebugStrings(pkStrings, "NiBSplinePoint3Interpolator", nullptr, "m_kPoint3CPHandle");
}

NiBSplineFloatInterpolator::NiBSplineFloatInterpolator()
    : NiTBSplineValueInterpolator(INVALID_FLOAT, nullptr, INVALID_HANDLE, nullptr)
{
}

NiBSplineFloatInterpolator::NiBSplineFloatInterpolator(NiBSplineData* pkData, std::uint32_t uiHandle,
                                                       NiBSplineBasisData* pkBasis)
    : NiTBSplineValueInterpolator(INVALID_FLOAT, pkData, uiHandle, pkBasis)
{
}

bool NiBSplineFloatInterpolator::EvaluateFloat(float fTime, NiObjectNET*, float& fOut)
{
    return EvaluateValue(fTime, fOut);
}

NiObject* NiBSplineFloatInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBSplineFloatInterpolator;
    CopyValueMembers(pkClone, kCloning);
    return pkClone;
}

void NiBSplineFloatInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddValueDebugStrings(pkStrings, "NiBSplineFloatInterpolator", "m_fFloatValue", "m_kFloatCPHandle");
}

NiBSplineColorInterpolator::NiBSplineColorInterpolator()
    : NiTBSplineValueInterpolator(NiColorA(0.0f, 0.0f, 0.0f, 0.0f), nullptr, INVALID_HANDLE, nullptr)
{
}

NiBSplineColorInterpolator::NiBSplineColorInterpolator(NiBSplineData* pkData, std::uint32_t uiHandle,
                                                       NiBSplineBasisData* pkBasis)
    : NiTBSplineValueInterpolator(NiColorA(0.0f, 0.0f, 0.0f, 0.0f), pkData, uiHandle, pkBasis)
{
}

bool NiBSplineColorInterpolator::EvaluateColor(float fTime, NiObjectNET*, NiColorA& kOut)
{
    return EvaluateValue(fTime, kOut);
}

NiObject* NiBSplineColorInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBSplineColorInterpolator;
    CopyValueMembers(pkClone, kCloning);
    return pkClone;
}

void NiBSplineColorInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddValueDebugStrings(pkStrings, "NiBSplineColorInterpolator", nullptr, "m_kColorACPHandle");
}
