// The particle controllers that animate one modifier of their particle system, found by the modifier's name:
// NiPSysModifierCtlr (the base), NiPSysModifierFloatCtlr and NiPSysModifierBoolCtlr (one float or bool value of the
// modifier), NiPSysModifierActiveCtlr (switches the modifier on and off) and the eighteen float controllers of
// emitter, rotation, gravity and field parameters; NiPSysResetOnLoopCtlr restarts its system whenever its own
// animation loops. The emitter's birth-rate controller is NiPSysEmitterCtlr.
//
// All but the reset controller are single-interpolator controllers bound by the modifier's name. The controller
// looks its modifier up when its target is set and after a file is linked, and holds it, so a modifier taken out of
// its system cannot leave the controller pointing at freed memory. Files older than 10.1.0.104 link keyframe data
// instead of an interpolator; the link step makes the interpolator over it. Main thread.
#pragma once

#include "NiInternedString.h"
#include "NiRefPtr.h"
#include "NiSingleInterpController.h"
#include "NiTimeController.h"

#include <cstdint>

class NiParticleSystem;
class NiPSysModifier;

class NiPSysModifierCtlr : public NiSingleInterpController
{
    NiDeclareTypeRecord(NiPSysModifierCtlr, NiSingleInterpController)

public:
    ~NiPSysModifierCtlr() override;

    const NiInternedString& GetModifierName() const { return m_kTargetModifierName; }
    // Names the modifier and looks it up again in the target system.
    void SetModifierName(const NiInternedString& kName);
    NiPSysModifier* GetModifier() const;

    // Called by the system when it restarts; nothing here.
    virtual void OnSystemRestart();

    void SetTarget(NiObjectNET* pkTarget) override;
    // A particle system that has a modifier of the right kind under the name, and the controller has a target.
    bool TargetFits(NiObjectNET* pkTarget) const override;
    const char* GetBindingId() const override;

    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    NiPSysModifierCtlr();
    explicit NiPSysModifierCtlr(const char* pcModifierName);

    // Whether the modifier is of the kind this controller animates.
    virtual bool ModifierFits(const NiPSysModifier* pkModifier) const = 0;
    void CopyMembers(NiPSysModifierCtlr* pkClone, NiCloningProcess& kCloning);
    // The target system's modifier with the name, when it fits; null otherwise.
    void LookUpModifier();
    NiParticleSystem* GetSystem() const;

    NiInternedString m_kTargetModifierName;
    NiRefPtr<NiPSysModifier> m_spTargetModifier;
};

class NiPSysModifierFloatCtlr : public NiPSysModifierCtlr
{
    NiDeclareTypeRecord(NiPSysModifierFloatCtlr, NiPSysModifierCtlr)

public:
    virtual void ReadModifierValue(float& fValue) const = 0;
    virtual void WriteModifierValue(float fValue) = 0;

    // The update gate, then the interpolator's value at the scaled time written into the modifier.
    void Update(float fTime) override;
    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    NiPSysModifierFloatCtlr() = default;
    explicit NiPSysModifierFloatCtlr(const char* pcModifierName) : NiPSysModifierCtlr(pcModifierName) {}
};

class NiPSysModifierBoolCtlr : public NiPSysModifierCtlr
{
    NiDeclareTypeRecord(NiPSysModifierBoolCtlr, NiPSysModifierCtlr)

public:
    virtual void ReadModifierValue(bool& bValue) const = 0;
    virtual void WriteModifierValue(bool bValue) = 0;

    void Update(float fTime) override;
    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    NiPSysModifierBoolCtlr() = default;
    explicit NiPSysModifierBoolCtlr(const char* pcModifierName) : NiPSysModifierCtlr(pcModifierName) {}
};

// Switches any modifier on and off (through Enable, only when the value changes).
class NiPSysModifierActiveCtlr : public NiPSysModifierBoolCtlr
{
    NiDeclareTypeRecord(NiPSysModifierActiveCtlr, NiPSysModifierBoolCtlr)

public:
    NiPSysModifierActiveCtlr() = default;
    explicit NiPSysModifierActiveCtlr(const char* pcModifierName) : NiPSysModifierBoolCtlr(pcModifierName) {}

    void ReadModifierValue(bool& bValue) const override;
    void WriteModifierValue(bool bValue) override;
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    bool ModifierFits(const NiPSysModifier* pkModifier) const override;
};

// One float parameter of one modifier kind; the values each reads and writes are listed in NiPSysModifierCtlr.cpp.
#define NI_PSYS_DECLARE_FLOAT_CTLR(classname)                                                                          \
    class classname : public NiPSysModifierFloatCtlr                                                                   \
    {                                                                                                                  \
        NiDeclareTypeRecord(classname, NiPSysModifierFloatCtlr)                                                        \
                                                                                                                       \
    public:                                                                                                            \
        classname() = default;                                                                                         \
        explicit classname(const char* pcModifierName) : NiPSysModifierFloatCtlr(pcModifierName) {}                    \
        void ReadModifierValue(float& fValue) const override;                                                          \
        void WriteModifierValue(float fValue) override;                                                                \
        NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;                                                  \
        void AddDebugStrings(NiTArray<char*>* pkStrings) const override;                                               \
                                                                                                                       \
    protected:                                                                                                         \
        bool ModifierFits(const NiPSysModifier* pkModifier) const override;                                            \
    };

NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterSpeedCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterDeclinationCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterDeclinationVarCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterPlanarAngleCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterPlanarAngleVarCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterInitialRadiusCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterLifeSpanCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysInitialRotSpeedCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysInitialRotSpeedVarCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysInitialRotAngleCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysInitialRotAngleVarCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysGravityStrengthCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysFieldMagnitudeCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysFieldAttenuationCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysFieldMaxDistanceCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysAirFieldAirFrictionCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysAirFieldInheritVelocityCtlr)
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysAirFieldSpreadCtlr)

#undef NI_PSYS_DECLARE_FLOAT_CTLR

// Sets its system's restart flag whenever its scaled time drops (its animation looped); always cycles as a loop.
class NiPSysResetOnLoopCtlr : public NiTimeController
{
    NiDeclareTypeRecord(NiPSysResetOnLoopCtlr, NiTimeController)

public:
    NiPSysResetOnLoopCtlr();

    void Update(float fTime) override;
    bool HasRequiredTarget() const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    float m_fPrevLoopTime;
};
