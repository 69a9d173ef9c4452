// The one-channel B-spline interpolators: NiBSplinePoint3Interpolator (dimension 3), NiBSplineFloatInterpolator
// (dimension 1) and NiBSplineColorInterpolator (dimension 4), over the shared template NiTBSplineValueInterpolator.
//
// Without usable control points the pose value stands; it is invalid at construction for the point and float kinds
// and (0, 0, 0, 0) for the colour kind. An evaluation whose value is invalid returns false (the caller keeps its
// own value) and is not cached. Main thread.
#pragma once

#include "NiBSplineInterpolator.h"

#include <cstring>

template <class TValue, std::uint32_t DIMENSION> class NiTBSplineValueInterpolator : public NiBSplineInterpolator
{
public:
    const TValue& GetPoseValue() const { return m_kValue; }
    void SetPoseValue(const TValue& kPose)
    {
        m_kValue = kPose;
        m_fCachedTime = -FLT_MAX;
    }

    std::uint16_t CountKeyChannels() const override { return 1; }
    std::uint32_t GetChannelDimension(std::uint16_t usChannel) const override
    {
        return usChannel == 0 ? DIMENSION : 0;
    }
    // Channel 0 without control points (the pose is not tested).
    bool HoldsPoseOnly(std::uint16_t usChannel) const override
    {
        return usChannel == 0 && CountControlPoints(0) == 0;
    }
    std::uint32_t GetControlHandle(std::uint16_t usChannel) const override
    {
        return usChannel == 0 ? m_uiHandle : INVALID_HANDLE;
    }
    void SetControlHandle(std::uint32_t uiHandle, std::uint16_t usChannel) override
    {
        if (usChannel == 0)
            m_uiHandle = uiHandle, m_fCachedTime = -FLT_MAX;
    }

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

protected:
    static_assert(sizeof(TValue) == DIMENSION * sizeof(float), "a value of DIMENSION floats");

    NiTBSplineValueInterpolator(const TValue& kPose, NiBSplineData* pkData, std::uint32_t uiHandle,
                                NiBSplineBasisData* pkBasis)
        : NiBSplineInterpolator(pkData, pkBasis), m_kValue(kPose), m_uiHandle(uiHandle)
    {
    }

    bool EvaluateValue(float fTime, TValue& kOut)
    {
        if (fTime == m_fCachedTime)
        {
            kOut = m_kValue;
            return true;
        }
        float afValue[DIMENSION];
        if (ComputeChannel(0, m_uiHandle, DIMENSION, NormalizedTime(fTime), afValue))
            std::memcpy(static_cast<void*>(&m_kValue), afValue, sizeof(afValue));
        kOut = m_kValue;
        if (!IsValid(m_kValue))
            return false;
        m_fCachedTime = fTime;
        return true;
    }
    void CopyValueMembers(NiTBSplineValueInterpolator* pkClone, NiCloningProcess& kCloning)
    {
        CopyBSplineMembers(pkClone, kCloning);
        pkClone->m_kValue = m_kValue;
        pkClone->m_uiHandle = m_uiHandle;
    }
    void AddValueDebugStrings(NiTArray<char*>* pkStrings, const char* pcClass, const char* pcValueLabel,
                              const char* pcHandleLabel) const;

    TValue m_kValue;
    std::uint32_t m_uiHandle;
};

class NiBSplinePoint3Interpolator : public NiTBSplineValueInterpolator<NiVector3, 3>
{
    NiDeclareTypeRecord(NiBSplinePoint3Interpolator, NiBSplineInterpolator)

public:
    NiBSplinePoint3Interpolator();
    NiBSplinePoint3Interpolator(NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis);

    bool EvaluatePoint3(float fTime, NiObjectNET* pkTarget, NiVector3& kOut) override;
    bool ProducesPoint3() const override { return true; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

class NiBSplineFloatInterpolator : public NiTBSplineValueInterpolator<float, 1>
{
    NiDeclareTypeRecord(NiBSplineFloatInterpolator, NiBSplineInterpolator)

public:
    NiBSplineFloatInterpolator();
    NiBSplineFloatInterpolator(NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis);

    bool EvaluateFloat(float fTime, NiObjectNET* pkTarget, float& fOut) override;
    bool ProducesFloat() const override { return true; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

class NiBSplineColorInterpolator : public NiTBSplineValueInterpolator<NiColorA, 4>
{
    NiDeclareTypeRecord(NiBSplineColorInterpolator, NiBSplineInterpolator)

public:
    NiBSplineColorInterpolator();
    NiBSplineColorInterpolator(NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis);

    bool EvaluateColor(float fTime, NiObjectNET* pkTarget, NiColorA& kOut) override;
    bool ProducesColor() const override { return true; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
