// NiCollisionLibrary: start-up and shut-down of the collision library (NiCollision), its volume loaders and the
// routine tables through which pairs of volumes, and a volume and a triangle, are tested and intersected.
//
// The program calls Register once before NiEngineStartup (after the particle library's, before the audio and
// portal libraries'); the engine's start-up then runs Init: the scene-file class "NiCollisionData", the six volume
// loaders (kind 3 reads the retired record as a sphere) and four tables: 6 x 6 test and find cells indexed
// kind(A) * 6 + kind(B), and 6 volume-against-triangle test and find cells. The pair routines install themselves
// into the cells with the Set* functions; an empty cell answers false. Shutdown undoes Init. Both run once (a
// repeated call does nothing). Main thread only.
//
// Conventions of every cell: both volumes (world volumes) move with constant velocities over [0, fTime]. A test
// answers whether they overlap now or touch within the interval; a find also gives the first contact time (0 when
// overlapping at the start), a contact point and, when asked, a unit normal per volume, normal A pointing from A
// towards B.
#pragma once

#include "NiCollisionVolume.h"

#include <cstdint>

class NiCollisionLibrary
{
public:
    using LoaderFunction = NiCollisionVolume* (*)(NiObjectStream& kStream);
    using TestFunction = bool (*)(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                  const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
    using FindFunction = bool (*)(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                  const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                                  NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                                  NiVector3* pkNormalB);
    using TriTestFunction = bool (*)(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                     const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                                     const NiVector3* pkTriangleVelocity);
    using TriFindFunction = bool (*)(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                     const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                                     const NiVector3* pkTriangleVelocity, float* pfContactTime,
                                     NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                                     NiVector3* pkNormalTriangle);

    static constexpr std::int32_t KIND_COUNT = NiCollisionVolume::KIND_COUNT;

    static void Register();
    static void Init();
    static void Shutdown();
    static bool IsInitialized() { return ms_bInitialized; }

    // The loader of a kind; null for a kind outside 0..5 or while the library is not started.
    static LoaderFunction GetLoader(std::int32_t iKind);

    // Cells of the tables; null when empty, out of range or while the library is not started. Setting a cell
    // outside the tables or while they do not exist does nothing.
    static TestFunction GetTestRoutine(std::int32_t iKindA, std::int32_t iKindB);
    static FindFunction GetFindRoutine(std::int32_t iKindA, std::int32_t iKindB);
    static TriTestFunction GetTriTestRoutine(std::int32_t iKind);
    static TriFindFunction GetTriFindRoutine(std::int32_t iKind);
    static void SetTestRoutine(std::int32_t iKindA, std::int32_t iKindB, TestFunction pfnRoutine);
    static void SetFindRoutine(std::int32_t iKindA, std::int32_t iKindB, FindFunction pfnRoutine);
    static void SetTriTestRoutine(std::int32_t iKind, TriTestFunction pfnRoutine);
    static void SetTriFindRoutine(std::int32_t iKind, TriFindFunction pfnRoutine);

    NiCollisionLibrary() = delete;

private:
    static bool CellIndex(std::int32_t iKindA, std::int32_t iKindB, std::int32_t& iIndex);

    static std::uint32_t ms_uiRegisterCount;
    static bool ms_bInitialized;
    static LoaderFunction ms_apfnLoader[KIND_COUNT];
    static TestFunction* ms_apfnTest;
    static FindFunction* ms_apfnFind;
    static TriTestFunction* ms_apfnTriTest;
    static TriFindFunction* ms_apfnTriFind;
};

// The cell (kind(A), kind(B)); when it is empty, the cell (kind(B), kind(A)) with the pair swapped. False when
// neither cell holds a routine.
bool NiVolumeTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiCollisionVolume* pkB,
                  const NiVector3* pkVelocityB);
// As NiVolumeTest on the find table; a swapped call also swaps the normal outputs, so pkNormalA always receives
// A's normal.
bool NiVolumeFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiCollisionVolume* pkB,
                  const NiVector3* pkVelocityB, float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                  NiVector3* pkNormalA, NiVector3* pkNormalB);
// The cell of the volume's kind with the arguments unchanged; false when it is empty.
bool NiVolumeTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                     const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                     const NiVector3* pkTriangleVelocity);
bool NiVolumeTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                     const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                     const NiVector3* pkTriangleVelocity, float* pfContactTime, NiVector3* pkContactPoint,
                     bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalTriangle);
