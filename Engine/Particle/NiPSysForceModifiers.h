// The modifiers that change particle velocities by a force placed by a scene object: NiPSysGravityModifier,
// NiPSysDragModifier and NiPSysBombModifier.
//
// The force's origin and axis come from its object's frame in the system's simulation space; the object is
// watched, not owned. Gravity and drag do nothing without their object; the bomb then uses the system's origin and
// its axis as stored. A particle exactly at a spherical force's origin has no direction and is left unchanged.
// Objects compare by name (an object's own subtree may hold this modifier's system). Main thread.
#pragma once

#include "NiPSysModifier.h"
#include "NiVector3.h"

#include <cstdint>

class NiPSysGravityModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysGravityModifier, NiPSysModifier)

public:
    enum ForceType : std::uint32_t
    {
        FORCE_PLANAR = 0,
        FORCE_SPHERICAL = 1
    };

    NiPSysGravityModifier();
    NiPSysGravityModifier(const char* pcName, std::uint32_t uiOrder);
    ~NiPSysGravityModifier() override;

    void Step(float fTime, NiPSysData* pkData) override;

    NiAVObject* GetGravityObject() const { return m_pkGravityObject; }
    void SetGravityObject(NiAVObject* pkObject) { PointAt(m_pkGravityObject, pkObject); }

    NiVector3 m_kGravityAxis;
    float m_fGravityDecay;
    float m_fGravityStrength;
    std::uint32_t m_eGravityForce;
    float m_fGravityTurbulence;
    float m_fTurbulenceScale;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    static constexpr std::uint32_t TURBULENCE_AFTER_VERSION = 0x0A00010D; // later than 10.0.1.13

protected:
    void ForgetLinkedObject(const NiAVObject* pkObject) override;

private:
    NiAVObject* m_pkGravityObject;
};

class NiPSysDragModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysDragModifier, NiPSysModifier)

public:
    NiPSysDragModifier();
    NiPSysDragModifier(const char* pcName, std::uint32_t uiOrder);
    ~NiPSysDragModifier() override;

    // Reduces only the velocity component along the drag axis; beyond the range the drag falls off to nothing
    // at the falloff distance.
    void Step(float fTime, NiPSysData* pkData) override;

    NiAVObject* GetDragObject() const { return m_pkDragObject; }
    void SetDragObject(NiAVObject* pkObject) { PointAt(m_pkDragObject, pkObject); }

    NiVector3 m_kDragAxis;
    float m_fDragPercent;
    float m_fDragRange;
    float m_fDragFalloff;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    void ForgetLinkedObject(const NiAVObject* pkObject) override;

private:
    NiAVObject* m_pkDragObject;
};

class NiPSysBombModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysBombModifier, NiPSysModifier)

public:
    enum DecayType : std::uint32_t
    {
        NONE = 0,
        LINEAR = 1,
        EXPONENTIAL = 2
    };
    enum SymmType : std::uint32_t
    {
        SPHERICAL = 0,
        CYLINDRICAL = 1,
        PLANAR = 2
    };

    NiPSysBombModifier();
    NiPSysBombModifier(const char* pcName, std::uint32_t uiOrder);
    ~NiPSysBombModifier() override;

    void Step(float fTime, NiPSysData* pkData) override;

    NiAVObject* GetBombObject() const { return m_pkBombObject; }
    void SetBombObject(NiAVObject* pkObject) { PointAt(m_pkBombObject, pkObject); }

    NiVector3 m_kBombAxis;
    float m_fBombDecay;
    float m_fBombDeltaV;
    std::uint32_t m_eBombDecayType;
    std::uint32_t m_eBombSymmetry;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    void ForgetLinkedObject(const NiAVObject* pkObject) override;

private:
    NiAVObject* m_pkBombObject;
};
