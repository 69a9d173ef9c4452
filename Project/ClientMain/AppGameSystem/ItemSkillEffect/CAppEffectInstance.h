// CAppEffectInstance: gathers the time controllers of a model (its own chain, those of its properties and, for a
// node, of every child below it) so that their animation settings are read or changed together. Built on the
// stack for a moment and dropped; while it lives, each collected controller holds one more reference. Not an
// effect. Main thread.
#pragma once

#include <vector>

#include "NiRefPtr.h"
#include "NiTimeController.h"

class NiObjectNET;

class CAppEffectInstance
{
public:
    CAppEffectInstance() = default;
    explicit CAppEffectInstance(NiObjectNET* pkObject);
    virtual ~CAppEffectInstance();

    CAppEffectInstance(const CAppEffectInstance&) = delete;
    CAppEffectInstance& operator=(const CAppEffectInstance&) = delete;

    // Sets frequency and phase (as SetFrequencyAndPhase) and then releases every collected controller.
    virtual void ApplyFrequencyAndPhase(float fFrequency, float fPhase);
    // Appends the controllers of the object and of everything below it, in chain, property and child order.
    virtual void Collect(NiObjectNET* pkObject);

    // 0 APP_TIME (controllers made active) or 1 APP_INIT (controllers made inactive until started).
    void SetAnimType(int iType);
    // 0 LOOP, 1 REVERSE, 2 CLAMP.
    void SetCycleType(int iType);
    // The largest end key time among the collected controllers; 0 without controllers.
    float GetAnimLength() const;
    // The frequency is set when it is neither 0 nor 1, the phase when it is not 0.
    void SetFrequencyAndPhase(float fFrequency, float fPhase);

    unsigned int GetControllerCount() const { return static_cast<unsigned int>(m_kControllers.size()); }
    NiTimeController* GetControllerAt(unsigned int uiIndex) const { return m_kControllers[uiIndex]; }

private:
    void CollectObject(NiObjectNET* pkObject, unsigned int uiDepth);

    std::vector<NiRefPtr<NiTimeController>> m_kControllers;
};
