// NiContactTimeFinder: the first moment at which two convex shapes, each moving with a constant velocity, touch
// within [0, T], found by Newton steps on a normalised distance F(t) (F < 0 overlap, F = 0 contact, F > 0 apart)
// whose derivative is a backward difference of step delta.
//
// A pair routine builds one finder on the stack, runs FindContact with the two velocities (velocity 0 moves the
// first shape, velocity 1 the second) and reads status, time, point and normal. Status: 0 not run, 1 no contact
// (time NO_CONTACT_TIME), 2 contact within the interval, 3 overlapping at time 0 by more than the tolerance. The
// shapes are read, never written, and must outlive the finder; nothing is allocated. Any thread, one finder per
// thread.
#pragma once

#include "NiCollisionShapes.h"

#include <cstdint>

class NiBoxVolume;
class NiCapsuleVolume;
class NiSphereVolume;

class NiContactTimeFinder
{
public:
    enum Status : std::int32_t
    {
        NOT_RUN = 0,
        NO_CONTACT = 1,
        CONTACT = 2,
        OVERLAPPING = 3
    };
    static constexpr float NO_CONTACT_TIME = 3.4028235e38f;
    // The values every pair routine runs its finder with.
    static constexpr float TIME_STEP = 0.001f;
    static constexpr float CONTACT_TOLERANCE = 0.0001f;
    static constexpr std::int32_t MAX_ITERATIONS = 32;

    virtual ~NiContactTimeFinder() = default;
    NiContactTimeFinder(const NiContactTimeFinder&) = delete;
    NiContactTimeFinder& operator=(const NiContactTimeFinder&) = delete;

    // Runs FindContact; the caller reads the status.
    virtual void TestContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1);
    virtual void FindContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1);
    // F(t) with both shapes moved to time t; leaves the closest-point parameters in the subclass.
    virtual float EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1, float fTime) = 0;
    // Contact point and normal from the last evaluation and the contact time.
    virtual void ComputeContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1) = 0;

    std::int32_t GetStatus() const { return m_eStatus; }
    bool HasContact() const { return m_eStatus == CONTACT || m_eStatus == OVERLAPPING; }
    float GetContactTime() const { return m_fContactTime; }
    const NiVector3& GetContactPoint() const { return m_kContactPoint; }
    const NiVector3& GetContactNormal() const { return m_kContactNormal; }

protected:
    NiContactTimeFinder(float fMaxTime, float fTimeStep, float fTolerance, std::int32_t iMaxIterations);

    float m_fMaxTime;
    float m_fTimeStep;
    float m_fInvTimeStep;
    float m_fContactTolerance;
    std::int32_t m_iMaxIterations;
    std::int32_t m_eStatus;
    float m_fContactTime;
    NiVector3 m_kContactPoint;
    NiVector3 m_kContactNormal;
};

// Box (velocity 0) and capsule (velocity 1): F = squared segment-box distance / r^2 - 1. The normal is the box's
// feature normal at the closest point (NiBoxVolume::GetFeatureNormal) towards the relative motion.
class NiBoxCapsuleContactFinder : public NiContactTimeFinder
{
public:
    NiBoxCapsuleContactFinder(const NiBoxVolume& kBox, const NiCapsuleVolume& kCapsule, float fMaxTime,
                              float fTimeStep = TIME_STEP, float fTolerance = CONTACT_TOLERANCE,
                              std::int32_t iMaxIterations = MAX_ITERATIONS);
    float EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1, float fTime) override;
    void ComputeContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1) override;

private:
    const NiBoxVolume& m_kBox;
    const NiCapsuleVolume& m_kCapsule;
    float m_fInvRadiusSquared;
    float m_afBoxCoord[3];
};

// Box (velocity 0) and sphere (velocity 1): F = squared point-box distance of the centre / r^2 - 1.
class NiBoxSphereContactFinder : public NiContactTimeFinder
{
public:
    NiBoxSphereContactFinder(const NiBoxVolume& kBox, const NiSphereVolume& kSphere, float fMaxTime,
                             float fTimeStep = TIME_STEP, float fTolerance = CONTACT_TOLERANCE,
                             std::int32_t iMaxIterations = MAX_ITERATIONS);
    float EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1, float fTime) override;
    void ComputeContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1) override;

private:
    const NiBoxVolume& m_kBox;
    const NiSphereVolume& m_kSphere;
    float m_fInvRadiusSquared;
    float m_afBoxCoord[3];
};

// Capsule (velocity 0) and sphere (velocity 1): F = squared point-segment distance / (r1 + r2)^2 - 1.
class NiCapsuleSphereContactFinder : public NiContactTimeFinder
{
public:
    NiCapsuleSphereContactFinder(const NiCapsuleVolume& kCapsule, const NiSphereVolume& kSphere, float fMaxTime,
                                 float fTimeStep = TIME_STEP, float fTolerance = CONTACT_TOLERANCE,
                                 std::int32_t iMaxIterations = MAX_ITERATIONS);
    float EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1, float fTime) override;
    void ComputeContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1) override;

private:
    const NiCapsuleVolume& m_kCapsule;
    const NiSphereVolume& m_kSphere;
    float m_fInvRadiusSquared;
    float m_fSegmentParam;
};

// Capsule A (velocity 0) and capsule B (velocity 1): F = squared segment-segment distance / (rA + rB)^2 - 1.
class NiCapsuleCapsuleContactFinder : public NiContactTimeFinder
{
public:
    NiCapsuleCapsuleContactFinder(const NiCapsuleVolume& kCapsuleA, const NiCapsuleVolume& kCapsuleB, float fMaxTime,
                                  float fTimeStep = TIME_STEP, float fTolerance = CONTACT_TOLERANCE,
                                  std::int32_t iMaxIterations = MAX_ITERATIONS);
    float EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1, float fTime) override;
    void ComputeContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1) override;

private:
    const NiCapsuleVolume& m_kCapsuleA;
    const NiCapsuleVolume& m_kCapsuleB;
    float m_fInvRadiusSquared;
    float m_fParamA;
    float m_fParamB;
};

// The triangle pairs share the contact: the closest point on the triangle (moved to the contact time for status
// 2) and the normal -unit(E0 x E1).
class NiTriangleContactFinder : public NiContactTimeFinder
{
public:
    void ComputeContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1) override;

protected:
    NiTriangleContactFinder(const NiVector3& kQ0, const NiVector3& kQ1, const NiVector3& kQ2, float fRadius,
                            float fMaxTime, float fTimeStep, float fTolerance, std::int32_t iMaxIterations);

    NiEdgeTriangle m_kTriangle;
    float m_fInvRadiusSquared;
    float m_fTriangleA;
    float m_fTriangleB;
};

// Capsule (velocity 0) and triangle (velocity 1): F = squared segment-triangle distance / r^2 - 1.
class NiCapsuleTriangleContactFinder : public NiTriangleContactFinder
{
public:
    NiCapsuleTriangleContactFinder(const NiCapsuleVolume& kCapsule, const NiVector3& kQ0, const NiVector3& kQ1,
                                   const NiVector3& kQ2, float fMaxTime, float fTimeStep = TIME_STEP,
                                   float fTolerance = CONTACT_TOLERANCE, std::int32_t iMaxIterations = MAX_ITERATIONS);
    float EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1, float fTime) override;

private:
    const NiCapsuleVolume& m_kCapsule;
};

// Sphere (velocity 0) and triangle (velocity 1): F = squared point-triangle distance / r^2 - 1.
class NiSphereTriangleContactFinder : public NiTriangleContactFinder
{
public:
    NiSphereTriangleContactFinder(const NiSphereVolume& kSphere, const NiVector3& kQ0, const NiVector3& kQ1,
                                  const NiVector3& kQ2, float fMaxTime, float fTimeStep = TIME_STEP,
                                  float fTolerance = CONTACT_TOLERANCE, std::int32_t iMaxIterations = MAX_ITERATIONS);
    float EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1, float fTime) override;

private:
    const NiSphereVolume& m_kSphere;
};
