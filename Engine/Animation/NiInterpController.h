// NiInterpController: the abstract base of the controllers that take their animated value from interpolators.
//
// It is the interface through which a controller sequence binds its interpolators to a controller by id, makes pose
// and blend interpolators for it and hands its timing to a controller manager (bit 5 of the flags, clear on a new
// controller). A manager-controlled controller's interpolators are blend interpolators fed by the sequences; it
// evaluates them at an invalid time, and the blenders sample their sources at the times the sequences wrote.
// Interpolator indices are u16, 0xFFFF meaning none. Main thread; updates report no errors.
#pragma once

#include "NiBlendInterpolator.h"
#include "NiRefPtr.h"
#include "NiTimeController.h"

#include <cstdint>

class NiInterpController : public NiTimeController
{
    NiDeclareTypeRecord(NiInterpController, NiTimeController)

public:
    static constexpr std::uint16_t INVALID_INDEX = 0xFFFF;

    bool GetManagerControlled() const { return (m_usFlags & MANAGER_CONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool bOn) { SetFlagBits(MANAGER_CONTROLLED_MASK, bOn); }

    virtual std::uint16_t CountInterpolators() const = 0;
    // The id a sequence binds the interpolator at that index by; null where the controller has one interpolator.
    virtual const char* InterpolatorIdAt(std::uint16_t usIndex) const = 0;
    // The index of the interpolator with that id (exact letter case), INVALID_INDEX when none.
    virtual std::uint16_t IndexOfInterpolatorId(const char* pcId) const = 0;
    virtual NiInterpolator* InterpolatorAt(std::uint16_t usIndex) const = 0;
    virtual void PutInterpolatorAt(NiInterpolator* pkInterp, std::uint16_t usIndex) = 0;
    // Unless manager-controlled: the key-time range becomes the span of the interpolators (0 and 0 here).
    virtual void RecomputeKeyTimeRange();
    // The id a sequence names this controller by besides its target's name; null here.
    virtual const char* GetBindingId() const;
    // A new key-based interpolator holding the target's current value as its pose; null when there is none.
    virtual NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) = 0;
    // Sets the pose of an interpolator of the right kind to the target's current value; others are left alone.
    virtual void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) = 0;
    // A new blend interpolator of the value type at that index.
    virtual NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                                bool bAccumulate, float fWeightThreshold,
                                                                std::uint8_t ucArraySize) = 0;
    // Makes every interpolator hold keys at fBegin and fEnd.
    virtual void CoverInterpolatorSpans(float fBegin, float fEnd) = 0;
    // Whether the interpolator produces the value type at that index.
    virtual bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const = 0;

    void ReadFromStream(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // 10.1.0.104 up to 10.1.0.108 store the manager-controlled bit as a byte of its own.
    static constexpr std::uint32_t MANAGER_BYTE_FIRST_VERSION = 0x0A010068;
    static constexpr std::uint32_t MANAGER_BYTE_LAST_VERSION = 0x0A01006C;
    // From 10.1.0.104 controllers link interpolators; older files link keyframe data.
    static constexpr std::uint32_t INTERPOLATOR_LINK_VERSION = 0x0A010068;

protected:
    NiInterpController();

    // The update gate of the interpolator controllers: a manager-controlled controller always passes with the
    // scaled time -FLT_MAX; otherwise SkipUpdate decides, and a skipped update still goes on at the kept scaled
    // time when an interpolator needs an update every frame. True when the controller evaluates this update;
    // the time to evaluate at is then GetScaledTime().
    bool PassesUpdateGate(float fTime);
};
