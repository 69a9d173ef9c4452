// NiBSplineInterpolator: the abstract base of the interpolators that animate a value along a clamped uniform cubic
// B-spline instead of keys.
//
// Each channel of a kind (transforms: translation, rotation, scale; the other kinds one) addresses its control
// points in a shared NiBSplineData by a handle, 0xFFFF for none, and all channels use one NiBSplineBasisData. A time
// maps linearly from [m_fStartTime, m_fEndTime] to the basis's [0, 1]. A channel without usable control points (no
// handle, data or basis, a basis below four points, or points past the data's array) keeps its pose part. Clones
// share the data and own a copy of the basis (its cache changes on evaluation). Main thread.
#pragma once

#include "NiBSplineBasisData.h"
#include "NiBSplineData.h"
#include "NiInterpolator.h"

#include <cfloat>
#include <cstdint>

class NiBSplineInterpolator : public NiInterpolator
{
    NiDeclareTypeRecord(NiBSplineInterpolator, NiInterpolator)

public:
    static constexpr std::uint32_t INVALID_HANDLE = NiBSplineData::INVALID_HANDLE;

    virtual std::uint16_t CountKeyChannels() const = 0;
    // The basis's control point count for an existing channel with a handle, data and basis; else 0.
    virtual std::uint32_t CountControlPoints(std::uint16_t usChannel) const;
    virtual std::uint32_t GetChannelDimension(std::uint16_t usChannel) const = 0;
    // 3 for every existing channel, 0 otherwise.
    virtual std::uint32_t GetChannelDegree(std::uint16_t usChannel) const;
    virtual bool HoldsPoseOnly(std::uint16_t usChannel) const = 0;
    virtual bool UsesCompactPoints() const { return false; }
    // Dimension times control point count times 2 (compact) or 4 bytes.
    virtual std::uint32_t GetChannelPointBytes(std::uint16_t usChannel) const;
    virtual std::uint32_t GetControlHandle(std::uint16_t usChannel) const = 0;
    // Sets the handle of an existing channel; ignored for others.
    virtual void SetControlHandle(std::uint32_t uiHandle, std::uint16_t usChannel) = 0;

    float GetStartTime() const { return m_fStartTime; }
    float GetEndTime() const { return m_fEndTime; }
    void SetTimeRange(float fStart, float fEnd);
    NiBSplineData* GetData() const { return m_spData; }
    // Setting the data or the basis drops the cached evaluation.
    void SetData(NiBSplineData* pkData) { m_spData = pkData, m_fCachedTime = -FLT_MAX; }
    NiBSplineBasisData* GetBasisData() const { return m_spBasis; }
    void SetBasisData(NiBSplineBasisData* pkBasis) { m_spBasis = pkBasis, m_fCachedTime = -FLT_MAX; }

    // (start, end), or (0, 0) while both still hold their construction values.
    void ComputeTimeSpan(float& fBegin, float& fEnd) const override;
    // B-spline animation cannot be cut into a sub-range: null.
    NiRefPtr<NiInterpolator> MakeSubrangeCopy(float fStart, float fEnd) override;

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    NiBSplineInterpolator() = default;
    NiBSplineInterpolator(NiBSplineData* pkData, NiBSplineBasisData* pkBasis) : m_spData(pkData), m_spBasis(pkBasis) {}

    // The basis parameter of a time: 0 at the start, 1 at the end; finite times outside the range extend the end
    // segments. A channel whose start and end times are equal (one pose) answers 0, its first control point; a NaN
    // time or a parameter that comes out NaN answers 0 too, and an infinite one clamps to 0 or 1.
    float NormalizedTime(float fTime) const;
    // Fills pfOut with the channel's uiDimension floats at fT; false when the channel has no usable control points.
    // The plain kinds read the float array; the compact kinds override this to decode their 16-bit values.
    virtual bool ComputeChannel(std::uint16_t usChannel, std::uint32_t uiHandle, std::uint32_t uiDimension, float fT,
                                float* pfOut);
    // The base part of a clone: times, the shared data, a copy of the basis.
    void CopyBSplineMembers(NiBSplineInterpolator* pkClone, NiCloningProcess& kCloning);

    float m_fStartTime = FLT_MAX;
    float m_fEndTime = -FLT_MAX;
    NiRefPtr<NiBSplineData> m_spData;
    NiRefPtr<NiBSplineBasisData> m_spBasis;
};
