// NiPSysEmitterCtlr: the controller that makes an emitter create particles. Its birth-rate interpolator ("BirthRate",
// float, slot 0) gives the particles per second and its activity interpolator ("EmitterActive", bool, slot 1)
// switches emission on and off. Each update emits the particles born since the last one: an active run [C, D] of
// the activity bears particles at C + k / rate, k = 1, 2, ..., and each is handed to the emitter with its age.
// Time going back (a restarted sequence, a wrapped cycle) restarts the schedule. Under a controller manager the
// interpolators are blend interpolators; the rate comes from the heaviest sequence at its own sample time, and a
// change of that sequence only records the time (no particles for that update).
//
// NiPSysEmitterCtlrData holds the keys of files older than 10.1.0.104; linking turns them into the two
// interpolators and drops the data. Main thread; the age array is kept and reused between updates.
#pragma once

#include "NiKeyChannel.h"
#include "NiObject.h"
#include "NiPSysModifierCtlr.h"

#include <cstdint>
#include <vector>

class NiKeyBasedInterpolator;
class NiPSysEmitter;

class NiPSysEmitterCtlrData : public NiObject
{
    NiDeclareTypeRecord(NiPSysEmitterCtlrData, NiObject)

public:
    NiPSysEmitterCtlrData();

    NiKeyChannel& GetBirthRateKeys() { return m_kBirthRateKeys; }
    NiKeyChannel& GetActiveKeys() { return m_kActiveKeys; }

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiKeyChannel m_kBirthRateKeys;
    NiKeyChannel m_kActiveKeys;
};

class NiPSysEmitterCtlr : public NiPSysModifierCtlr
{
    NiDeclareTypeRecord(NiPSysEmitterCtlr, NiPSysModifierCtlr)

public:
    NiPSysEmitterCtlr();
    explicit NiPSysEmitterCtlr(const char* pcEmitterName);
    ~NiPSysEmitterCtlr() override;

    NiInterpolator* GetBirthRateInterpolator() const { return m_spInterpolator; }
    NiInterpolator* GetActiveInterpolator() const { return m_spActiveInterpolator; }
    void SetBirthRateInterpolator(NiInterpolator* pkInterp) { m_spInterpolator = pkInterp; }
    void SetActiveInterpolator(NiInterpolator* pkInterp) { m_spActiveInterpolator = pkInterp; }
    float GetLastEmitTime() const { return m_fLastEmitTime; }

    void Update(float fTime) override;
    void Stop() override;

    // Creates, through the emitter at emission time fEmitTime, the particles of the active run [fRunStart,
    // fRunEnd] born in (fFrom, min(fUpTo, fRunEnd)] at fRate per second.
    void EmitOverInterval(float fEmitTime, float fUpTo, float fFrom, float fRunStart, float fRunEnd, float fRate);

    std::uint16_t CountInterpolators() const override { return 2; }
    const char* InterpolatorIdAt(std::uint16_t usIndex) const override;
    // "BirthRate" -> 0, "EmitterActive" -> 1 in any letter case.
    std::uint16_t IndexOfInterpolatorId(const char* pcId) const override;
    NiInterpolator* InterpolatorAt(std::uint16_t usIndex) const override;
    void PutInterpolatorAt(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    void RecomputeKeyTimeRange() override;
    void CoverInterpolatorSpans(float fBegin, float fEnd) override;
    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

protected:
    bool ModifierFits(const NiPSysModifier* pkModifier) const override;

private:
    // The emission of one update with keyed activity, from the last emission time to fNow.
    void EmitKeyedActivity(NiKeyBasedInterpolator* pkRate, NiKeyBasedInterpolator* pkActive, float fNow, bool bActive,
                           float fPrevStep);
    // The emission of one update with constant activity.
    void EmitConstantActivity(NiKeyBasedInterpolator* pkRate, float fNow, float fPrevStep);
    float RateAt(NiKeyBasedInterpolator* pkRate, float fTime) const;

    NiRefPtr<NiInterpolator> m_spActiveInterpolator;
    // The key-based birth-rate interpolator used last (held so that its address cannot be reused).
    NiRefPtr<NiInterpolator> m_spLastRateSource;
    float m_fLastEmitTime;
    bool m_bLastActive;
    std::vector<float> m_kEmitAges;
};
