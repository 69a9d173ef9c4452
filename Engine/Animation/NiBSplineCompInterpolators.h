// The compact B-spline interpolators: the plain kinds of the same value over 16-bit control points, each channel
// with its own offset and half range (both +3.4028235e38 until set or loaded). A compact value s decodes to
// offset + half range * s / 32767. NiBSplineCompTransformInterpolator has three channels (translation, rotation,
// scale), the others one. Streamed after the plain kind's fields as (offset, half range) per channel. Main thread.
#pragma once

#include "NiBSplineTransformInterpolator.h"
#include "NiBSplineValueInterpolators.h"

#include <array>
#include <cfloat>

// The compact part shared by the four kinds; TDerived is the concrete class (for clones and debug lines).
template <class TDerived, class TPlain, std::uint16_t CHANNELS> class NiTBSplineCompact : public TPlain
{
public:
    using TPlain::TPlain;

    bool UsesCompactPoints() const override { return true; }
    float GetOffset(std::uint16_t usChannel) const { return usChannel < CHANNELS ? m_afRange[2 * usChannel] : 0.0f; }
    float GetHalfRange(std::uint16_t usChannel) const
    {
        return usChannel < CHANNELS ? m_afRange[2 * usChannel + 1] : 0.0f;
    }
    // Sets the decoding of an existing channel; ignored for others.
    void SetOffsetAndHalfRange(std::uint16_t usChannel, float fOffset, float fHalfRange)
    {
        if (usChannel >= CHANNELS)
            return;
        m_afRange[2 * usChannel] = fOffset;
        m_afRange[2 * usChannel + 1] = fHalfRange;
        this->m_fCachedTime = -FLT_MAX;
    }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    bool ComputeChannel(std::uint16_t usChannel, std::uint32_t uiHandle, std::uint32_t uiDimension, float fT,
                        float* pfOut) override
    {
        return usChannel < CHANNELS && this->m_spData &&
               this->m_spData->GetCompactValue(fT, pfOut, uiDimension, this->m_spBasis, uiHandle,
                                               m_afRange[2 * usChannel], m_afRange[2 * usChannel + 1]);
    }

    static constexpr std::array<float, 2 * CHANNELS> UnsetRanges()
    {
        std::array<float, 2 * CHANNELS> kRanges{};
        kRanges.fill(FLT_MAX);
        return kRanges;
    }

    // (offset, half range) per channel.
    std::array<float, 2 * CHANNELS> m_afRange = UnsetRanges();
};

class NiBSplineCompTransformInterpolator
    : public NiTBSplineCompact<NiBSplineCompTransformInterpolator, NiBSplineTransformInterpolator, 3>
{
    NiDeclareTypeRecord(NiBSplineCompTransformInterpolator, NiBSplineTransformInterpolator)

public:
    using NiTBSplineCompact::NiTBSplineCompact;
};

class NiBSplineCompPoint3Interpolator
    : public NiTBSplineCompact<NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator, 1>
{
    NiDeclareTypeRecord(NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator)

public:
    using NiTBSplineCompact::NiTBSplineCompact;
};

class NiBSplineCompFloatInterpolator
    : public NiTBSplineCompact<NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator, 1>
{
    NiDeclareTypeRecord(NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator)

public:
    using NiTBSplineCompact::NiTBSplineCompact;
};

class NiBSplineCompColorInterpolator
    : public NiTBSplineCompact<NiBSplineCompColorInterpolator, NiBSplineColorInterpolator, 1>
{
    NiDeclareTypeRecord(NiBSplineCompColorInterpolator, NiBSplineColorInterpolator)

public:
    using NiTBSplineCompact::NiTBSplineCompact;
};
