// NiPSysModifier: the base of everything that acts on a particle system's particles (emitters, forces, ageing,
// colour, size, bounds, spawning).
//
// A modifier has a name, an order value and an active flag and sits in one system's modifier chain, which owns it
// (NiParticleSystem::InsertModifier); it keeps a plain pointer back to its system. The system runs Step on the
// active modifiers in ascending order every simulation step and SeedParticle on every modifier for each new
// particle. Scene objects a modifier points at without owning them (its system, the frames of volumes and forces)
// are watched (NiLinkWatch): when one is destroyed the modifier forgets it and goes on without it.
// Main thread (the thread that updates the scene).
#pragma once

#include "NiInternedString.h"
#include "NiLinkWatch.h"
#include "NiObject.h"

#include <cstdint>

class NiAVObject;
class NiParticleSystem;
class NiPSysData;
class NiSpatialTransform;

class NiPSysModifier : public NiObject, protected NiLinkWatcher
{
    NiDeclareTypeRecord(NiPSysModifier, NiObject)

public:
    ~NiPSysModifier() override;

    const NiInternedString& GetName() const { return m_kTagName; }
    void SetName(const NiInternedString& kName) { m_kTagName = kName; }
    std::uint32_t GetOrder() const { return m_uiRunOrder; }
    void SetOrder(std::uint32_t uiOrder) { m_uiRunOrder = uiOrder; }
    bool GetActive() const { return m_bEnabled; }
    NiParticleSystem* GetSystem() const { return m_pkSystem; }

    // The per-step work on the system's data at simulation time fTime.
    virtual void Step(float fTime, NiPSysData* pkData) = 0;
    // Initialises particle usIndex just created in pkData; nothing here.
    virtual void SeedParticle(NiPSysData* pkData, std::uint16_t usIndex);
    // Called when the system restarts; nothing here.
    virtual void OnRestart();
    virtual void Enable(bool bEnabled);
    // The system whose chain holds the modifier (null: none).
    virtual void SetSystem(NiParticleSystem* pkSystem);

    // Name, order, system link, active flag (the name as the stream's string form).
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void FinishClone(NiCloningProcess& kCloning) override;

protected:
    NiPSysModifier();
    NiPSysModifier(const char* pcName, std::uint32_t uiOrder);

    // The NiPSysModifier part of a clone: name, order and active flag; the system is set by the cloned system.
    void CopyMembers(NiPSysModifier* pkClone, NiCloningProcess& kCloning);

    // Points rpkSlot at pkObject, moving the watch from the old object.
    void PointAt(NiAVObject*& rpkSlot, NiAVObject* pkObject);
    // The clone of an object pointed at, when it was cloned in the same operation, else the object itself.
    static NiAVObject* ClonedObject(NiCloningProcess& kCloning, NiAVObject* pkObject);
    // The frame of pkObject in the system's simulation space: (inverse system world) x (object world); identity
    // without a system or object.
    NiSpatialTransform ObjectFrameInSystem(const NiAVObject* pkObject) const;
    // A name line for a pointed-at object ("None" without one).
    static char* ObjectNameLine(const char* pcLabel, const NiAVObject* pkObject);

    // Drops every pointer to pkObject; derived classes with object pointers add theirs and call this.
    void ForgetLinkedObject(const NiAVObject* pkObject) override;

    NiInternedString m_kTagName;
    std::uint32_t m_uiRunOrder;
    NiParticleSystem* m_pkSystem;
    bool m_bEnabled;
};

typedef NiRefPtr<NiPSysModifier> NiPSysModifierPtr;
