// The force fields: particle modifiers whose force is placed by a scene object, the field object.
// NiPSysFieldModifier holds what every field shares (magnitude, distance attenuation, an optional maximum
// distance); the kinds are the vortex (swirl around an axis), turbulence (random kicks at a fixed frequency), radial
// (push away from the origin), gravity field (constant pull), drag field (slow down) and air field (blow along a
// wind, optionally following the field object's motion and spreading out in a cone).
//
// The field object is watched, not owned; without it (or without live particles) a field does nothing, and every
// kind except the air field also does nothing at magnitude 0. Fields change velocities only: the position modifier
// advances stamp times. A particle exactly at the maximum distance is affected. Main thread.
#pragma once

#include "NiPSysModifier.h"
#include "NiVector3.h"

#include <cstdint>

class NiPSysFieldModifier : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysFieldModifier, NiPSysModifier)

public:
    ~NiPSysFieldModifier() override;

    NiAVObject* GetFieldObject() const { return m_pkFieldObject; }
    void SetFieldObject(NiAVObject* pkObject) { PointAt(m_pkFieldObject, pkObject); }
    float GetMaxDistance() const { return m_fLimitDistance; }
    // Stores the distance and its square (the square is what the steps compare against).
    void SetMaxDistance(float fDistance);
    float GetMaxDistanceSq() const { return m_fLimitDistanceSq; }

    float m_fFieldMagnitude;
    float m_fFieldAttenuation;
    bool m_bLimitDistance;

    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    NiPSysFieldModifier();
    NiPSysFieldModifier(const char* pcName, std::uint32_t uiOrder);

    void CopyMembers(NiPSysFieldModifier* pkClone, NiCloningProcess& kCloning);
    void ForgetLinkedObject(const NiAVObject* pkObject) override;
    // Whether a particle at offset kOffset from the origin takes part (always without the distance limit).
    bool WithinReach(const NiVector3& kOffset) const
    {
        return !m_bLimitDistance || kOffset.SqrLength() <= m_fLimitDistanceSq;
    }

    NiAVObject* m_pkFieldObject;
    float m_fLimitDistance;
    float m_fLimitDistanceSq;
};

class NiPSysVortexFieldModifier : public NiPSysFieldModifier
{
    NiDeclareTypeRecord(NiPSysVortexFieldModifier, NiPSysFieldModifier)

public:
    NiPSysVortexFieldModifier();
    NiPSysVortexFieldModifier(const char* pcName, std::uint32_t uiOrder);

    void Step(float fTime, NiPSysData* pkData) override;

    NiVector3 m_kSwirlAxis;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

class NiPSysTurbulenceFieldModifier : public NiPSysFieldModifier
{
    NiDeclareTypeRecord(NiPSysTurbulenceFieldModifier, NiPSysFieldModifier)

public:
    NiPSysTurbulenceFieldModifier();
    NiPSysTurbulenceFieldModifier(const char* pcName, std::uint32_t uiOrder);

    // Kicks every particle in reach by a random velocity, at most once per period of simulation time; time going
    // back before the last kick kicks at once.
    void Step(float fTime, NiPSysData* pkData) override;

    float GetFrequency() const { return m_fKickFrequency; }
    // Stores the frequency and the period (1 / f, or 10000 below 0.0001).
    void SetFrequency(float fFrequency);
    float GetPeriod() const { return m_fKickPeriod; }
    float GetLastKickTime() const { return m_fLastKickTime; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    float m_fKickFrequency;
    float m_fKickPeriod;
    float m_fLastKickTime;
};

class NiPSysRadialFieldModifier : public NiPSysFieldModifier
{
    NiDeclareTypeRecord(NiPSysRadialFieldModifier, NiPSysFieldModifier)

public:
    NiPSysRadialFieldModifier();
    NiPSysRadialFieldModifier(const char* pcName, std::uint32_t uiOrder);

    void Step(float fTime, NiPSysData* pkData) override;

    float m_fRadialFalloff;

    // A clone holds the base values and radial type 0.
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

class NiPSysGravityFieldModifier : public NiPSysFieldModifier
{
    NiDeclareTypeRecord(NiPSysGravityFieldModifier, NiPSysFieldModifier)

public:
    NiPSysGravityFieldModifier();
    NiPSysGravityFieldModifier(const char* pcName, std::uint32_t uiOrder);

    void Step(float fTime, NiPSysData* pkData) override;

    const NiVector3& GetDirection() const { return m_kPullDirection; }
    // Stores the direction and its unit.
    void SetDirection(const NiVector3& kDirection);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiVector3 m_kPullDirection;
    NiVector3 m_kPullUnit;
};

class NiPSysDragFieldModifier : public NiPSysFieldModifier
{
    NiDeclareTypeRecord(NiPSysDragFieldModifier, NiPSysFieldModifier)

public:
    NiPSysDragFieldModifier();
    NiPSysDragFieldModifier(const char* pcName, std::uint32_t uiOrder);

    // Slows particles down; along a zero direction the factor is 0 and the particles are left as they are.
    void Step(float fTime, NiPSysData* pkData) override;

    bool m_bDragAlongDirection;
    NiVector3 m_kDragDirection;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

class NiPSysAirFieldModifier : public NiPSysFieldModifier
{
    NiDeclareTypeRecord(NiPSysAirFieldModifier, NiPSysFieldModifier)

public:
    NiPSysAirFieldModifier();
    NiPSysAirFieldModifier(const char* pcName, std::uint32_t uiOrder);

    void Step(float fTime, NiPSysData* pkData) override;

    const NiVector3& GetDirection() const { return m_kWindDirection; }
    const NiVector3& GetUnitDirection() const { return m_kWindUnit; }
    // Stores the direction and its unit; a zero direction blows along +X.
    void SetDirection(const NiVector3& kDirection);

    // The controllers' values are kept in [0, 1] by the controllers, not here.
    float m_fAirFriction;
    float m_fInheritFieldVelocity;
    bool m_bInheritFieldRotation;
    bool m_bComponentOnly; // stored, streamed and printed; no step reads it
    bool m_bSpreadEnabled;
    float m_fSpreadAmount;

    // A clone holds the base values and the direction; the rest as construction leaves it.
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiVector3 m_kPrevFieldOrigin;
    float m_fPrevFieldTime;
    NiVector3 m_kWindDirection;
    NiVector3 m_kWindUnit;
};
