// The one-channel B-spline interpolators: NiBSplinePoint3Interpolator (dimension 3), NiBSplineFloatInterpolator
// (dimension 1) and NiBSplineColorInterpolator (dimension 4), over the shared template NiTBSplineValueInterpolator.
//
// Without usable control points the pose value stands; it is invalid at construction for the point and float kinds
// and (0, 0, 0, 0) for the colour kind. An evaluation whose value is invalid returns false (the caller keeps its
// own value) and is not cached. Main thread.
#pragma once

#include "NiBSplineInterpolator.h"

#include <cstring>

// The one-channel part shared by the three kinds; TDerived names the concrete class (for clones and debug lines)
// and gives its initial pose (InitialPose) and debug labels (HANDLE_LABEL, and VALUE_LABEL for a float).
template <class TDerived, class TValue, std::uint32_t DIMENSION>
class NiTBSplineValueInterpolator : public NiBSplineInterpolator
{
public:
    NiTBSplineValueInterpolator() : NiTBSplineValueInterpolator(nullptr, INVALID_HANDLE, nullptr) {}
    NiTBSplineValueInterpolator(NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis)
        : NiBSplineInterpolator(pkData, pkBasis), m_kValue(TDerived::InitialPose()), m_uiHandle(uiHandle)
    {
    }

    const TValue& GetPoseValue() const { return m_kValue; }
    void SetPoseValue(const TValue& kPose)
    {
        m_kValue = kPose;
        m_fCachedTime = -FLT_MAX;
    }

    std::uint16_t CountKeyChannels() const override { return 1; }
    std::uint32_t GetChannelDimension(std::uint16_t usChannel) const override { return usChannel == 0 ? DIMENSION : 0; }
    // Channel 0 without control points (the pose is not tested).
    bool HoldsPoseOnly(std::uint16_t usChannel) const override { return usChannel == 0 && CountControlPoints(0) == 0; }
    std::uint32_t GetControlHandle(std::uint16_t usChannel) const override
    {
        return usChannel == 0 ? m_uiHandle : INVALID_HANDLE;
    }
    void SetControlHandle(std::uint32_t uiHandle, std::uint16_t usChannel) override
    {
        if (usChannel == 0)
            m_uiHandle = uiHandle, m_fCachedTime = -FLT_MAX;
    }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    static_assert(sizeof(TValue) == DIMENSION * sizeof(float), "a value of DIMENSION floats");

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
    // The clone's part up to this class.
    void CopyPlainMembers(NiTBSplineValueInterpolator* pkClone, NiCloningProcess& kCloning)
    {
        CopyBSplineMembers(pkClone, kCloning);
        pkClone->m_kValue = m_kValue;
        pkClone->m_uiHandle = m_uiHandle;
    }

    TValue m_kValue;
    std::uint32_t m_uiHandle;
};

class NiBSplinePoint3Interpolator : public NiTBSplineValueInterpolator<NiBSplinePoint3Interpolator, NiVector3, 3>
{
    NiDeclareTypeRecord(NiBSplinePoint3Interpolator, NiBSplineInterpolator)

public:
    using NiTBSplineValueInterpolator::NiTBSplineValueInterpolator;
    static NiVector3 InitialPose() { return INVALID_POINT3; }
    static constexpr const char* HANDLE_LABEL = "m_kPoint3CPHandle";

    bool EvaluatePoint3(float fTime, NiObjectNET*, NiVector3& kOut) override { return EvaluateValue(fTime, kOut); }
    bool ProducesPoint3() const override { return true; }
};

class NiBSplineFloatInterpolator : public NiTBSplineValueInterpolator<NiBSplineFloatInterpolator, float, 1>
{
    NiDeclareTypeRecord(NiBSplineFloatInterpolator, NiBSplineInterpolator)

public:
    using NiTBSplineValueInterpolator::NiTBSplineValueInterpolator;
    static float InitialPose() { return INVALID_FLOAT; }
    static constexpr const char* VALUE_LABEL = "m_fFloatValue";
    static constexpr const char* HANDLE_LABEL = "m_kFloatCPHandle";

    bool EvaluateFloat(float fTime, NiObjectNET*, float& fOut) override { return EvaluateValue(fTime, fOut); }
    bool ProducesFloat() const override { return true; }
};

class NiBSplineColorInterpolator : public NiTBSplineValueInterpolator<NiBSplineColorInterpolator, NiColorA, 4>
{
    NiDeclareTypeRecord(NiBSplineColorInterpolator, NiBSplineInterpolator)

public:
    using NiTBSplineValueInterpolator::NiTBSplineValueInterpolator;
    static NiColorA InitialPose() { return NiColorA(0.0f, 0.0f, 0.0f, 0.0f); }
    static constexpr const char* HANDLE_LABEL = "m_kColorACPHandle";

    bool EvaluateColor(float fTime, NiObjectNET*, NiColorA& kOut) override { return EvaluateValue(fTime, kOut); }
    bool ProducesColor() const override { return true; }
};
