// NiBSplineData: the control points of B-spline animation, shared by every channel of the interpolators that
// reference it: one array of floats and one of 16-bit quantised values.
//
// A channel of dimension d with n control points addresses n * d consecutive values of one array from its handle
// (the index of its first value); control point i is the d values at handle + i * d. GetValue and GetCompactValue
// answer false and leave the output alone when the handle is 0xFFFF, the basis has fewer than four control points
// or the channel's points run past the array (files may say so), so that the caller keeps its pose. Owns both
// arrays. Evaluation changes the basis's cache, not this object. Main thread.
#pragma once

#include "NiObject.h"

#include <cstdint>

class NiBSplineBasisData;

class NiBSplineData : public NiObject
{
    NiDeclareTypeRecord(NiBSplineData, NiObject)

public:
    static constexpr std::uint32_t INVALID_HANDLE = 0xFFFF;
    // The float nearest 1/32767, the decode factor of compact values.
    static constexpr float COMPACT_FACTOR = 3.0518509e-5f;

    NiBSplineData() = default;
    ~NiBSplineData() override;
    NiBSplineData(const NiBSplineData&) = delete;
    NiBSplineData& operator=(const NiBSplineData&) = delete;

    // Copies the values in place of the array's; false (the array emptied) when memory runs out.
    bool SetControlPoints(const float* pfValues, std::uint32_t uiCount);
    bool SetCompactControlPoints(const std::int16_t* psValues, std::uint32_t uiCount);
    std::uint32_t GetControlPointCount() const { return m_uiControlPointCount; }
    std::uint32_t GetCompactControlPointCount() const { return m_uiCompactControlPointCount; }
    const float* GetControlPoints() const { return m_pfControlPoints; }
    const std::int16_t* GetCompactControlPoints() const { return m_psCompactControlPoints; }

    // pfOut[0 .. uiDimension) = the basis-weighted sum of the channel's four control points around fT.
    bool GetValue(float fT, float* pfOut, std::uint32_t uiDimension, NiBSplineBasisData* pkBasis,
                  std::uint32_t uiHandle) const;
    // As GetValue over the compact array, each value s decoded to fOffset + fHalfRange * s / 32767.
    bool GetCompactValue(float fT, float* pfOut, std::uint32_t uiDimension, NiBSplineBasisData* pkBasis,
                         std::uint32_t uiHandle, float fOffset, float fHalfRange) const;
    // Whether a channel's points lie in an array of uiArrayCount values (handle not 0xFFFF, basis usable).
    static bool ChannelFits(std::uint32_t uiHandle, std::uint32_t uiDimension, const NiBSplineBasisData* pkBasis,
                            std::uint32_t uiArrayCount);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    std::uint32_t m_uiControlPointCount = 0;
    float* m_pfControlPoints = nullptr;
    std::uint32_t m_uiCompactControlPointCount = 0;
    std::int16_t* m_psCompactControlPoints = nullptr;
};
