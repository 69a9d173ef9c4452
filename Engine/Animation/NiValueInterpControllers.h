// NiFloatInterpController, NiPoint3InterpController, NiBoolInterpController: the abstract single-interpolator
// controllers of one value type (float, position, bool), bases of the property, light, visibility and texture
// controllers.
//
// A concrete class gives the target's current value (ReadTargetValue) and, in its Update, writes what
// EvaluateUpdate produced. The pose interpolators are key-based interpolators of the value type, the blend
// interpolators the blend kind of it. Main thread.
#pragma once

#include "NiSingleInterpController.h"
#include "NiVector3.h"

#include <cstdint>

class NiFloatInterpController : public NiSingleInterpController
{
    NiDeclareTypeRecord(NiFloatInterpController, NiSingleInterpController)

public:
    virtual void ReadTargetValue(float& fValue) const = 0;

    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    NiFloatInterpController() = default;
    // The update gate, then the interpolator's value at the scaled time; false when the target keeps its value.
    bool EvaluateUpdate(float fTime, float& fValue);
};

class NiPoint3InterpController : public NiSingleInterpController
{
    NiDeclareTypeRecord(NiPoint3InterpController, NiSingleInterpController)

public:
    virtual void ReadTargetValue(NiVector3& kValue) const = 0;

    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    NiPoint3InterpController() = default;
    bool EvaluateUpdate(float fTime, NiVector3& kValue);
};

class NiBoolInterpController : public NiSingleInterpController
{
    NiDeclareTypeRecord(NiBoolInterpController, NiSingleInterpController)

public:
    virtual void ReadTargetValue(bool& bValue) const = 0;

    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    NiBoolInterpController() = default;
    bool EvaluateUpdate(float fTime, bool& bValue);
};
