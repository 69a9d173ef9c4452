// NiParticleSystem: a particle geometry whose particles are born, moved, recoloured, resized and killed by an
// ordered chain of modifiers.
//
// The system owns its modifiers (ascending by order value; equal values keep insertion order) and its data, which
// is always an NiPSysData. Its update controller (NiPSysUpdateCtlr) calls Simulate from the scene's controller
// pass; each step commits the particles emitted since the last one, restarts when time went backwards, then runs
// the active modifiers. In world-space mode (the default) the particles live in world coordinates: the world
// transform keeps only the scale, and the transform computed from the parent is kept as the unmodified world.
// Main thread (the thread that updates the scene). Data that is not an NiPSysData is never simulated.
#pragma once

#include "NiParticles.h"
#include "NiSpatialTransform.h"

#include <cstdint>
#include <vector>

class NiPSysData;
class NiPSysModifier;

class NiParticleSystem : public NiParticles
{
    NiDeclareTypeRecord(NiParticleSystem, NiParticles)

public:
    NiParticleSystem();
    // A system over pkData (null: none), in world space or not.
    explicit NiParticleSystem(NiPSysData* pkData, bool bWorldSpace = true);
    ~NiParticleSystem() override;

    bool GetWorldSpace() const { return m_bSimulateInWorld; }
    void SetWorldSpace(bool bWorldSpace) { m_bSimulateInWorld = bWorldSpace; }
    // The data as particle-system data, or null.
    NiPSysData* GetPSysData() const;
    float GetLastTime() const { return m_fPrevSimTime; }
    bool GetResetSystem() const { return m_bRestartPending; }
    // The next step restarts the system first.
    void ResetParticleSystem() { m_bRestartPending = true; }
    bool GetDynamicBounds() const { return m_bBoundTracksParticles; }
    // Set by the bound-update modifier while it is attached: the data's bound then follows the particles.
    void SetDynamicBounds(bool bDynamic) { m_bBoundTracksParticles = bDynamic; }
    const NiSpatialTransform& GetOriginalWorldTransform() const { return m_kUnmodifiedWorld; }

    // --- Modifiers ---
    // Inserts before the first modifier with a greater order value and makes this system its system.
    void InsertModifier(NiPSysModifier* pkModifier);
    // Takes the modifier out of the chain (its system becomes null); false when it is not in the chain.
    bool RemoveModifier(NiPSysModifier* pkModifier);
    // The first modifier with this name (compared by handle), or null.
    NiPSysModifier* FindModifier(const NiInternedString& kName) const;
    std::uint32_t GetModifierCount() const { return static_cast<std::uint32_t>(m_kModifierChain.size()); }
    NiPSysModifier* GetModifierAt(std::uint32_t uiIndex) const;

    // --- Simulation ---
    // Advances the simulation to fTime: inline, unless the parallel-update switch is on and a running task manager
    // takes the step (NiPSysUpdateTask; neither is set up by the engine).
    virtual void Simulate(float fTime);
    virtual void SimulateImmediate(float fTime);
    // No particles, nothing pending, no last time; the modifiers' and modifier controllers' restart hooks.
    void RestartSimulation();
    // Every modifier's SeedParticle for the new particle usIndex, in chain order.
    void PrepareNewParticle(std::uint16_t usIndex);

    // --- Scene passes ---
    void SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool bSelectiveTransforms, bool& bRigid) override;
    void PropagateUpdateDown(float fTime, bool bUpdateControllers) override;
    void PropagateSelectedUpdateDown(float fTime) override;
    void PropagateRigidUpdateDown(float fTime) override;
    void UpdateWorldTransform() override;
    void RecomputeWorldBound() override;

    // --- NiObject operations ---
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
    // The NiParticleSystem part of a clone: flags, last time, clones of the modifiers (in chain order) and of the
    // data.
    void CopyMembers(NiParticleSystem* pkClone, NiCloningProcess& kCloning);
    // Detaches every modifier (their system becomes null) and empties the chain.
    void ReleaseModifiers();

    bool m_bSimulateInWorld;
    std::vector<NiRefPtr<NiPSysModifier>> m_kModifierChain;
    float m_fPrevSimTime;
    bool m_bRestartPending;
    bool m_bBoundTracksParticles;
    NiSpatialTransform m_kUnmodifiedWorld;

private:
    // Modifier links read but not yet resolved.
    std::uint32_t m_uiPendingLinks = 0;
};

typedef NiRefPtr<NiParticleSystem> NiParticleSystemPtr;
