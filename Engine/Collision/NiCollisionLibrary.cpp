/*
 * Routes collision queries to routines through tables of function pointers indexed by the kinds of
 * the volumes involved. Init allocates the tables empty and has the pair routines fill them
 * through the Set functions; after that each NiVolume query looks up its cell and forwards its
 * arguments. The tables are static and shared by all callers, and a null table pointer is what
 * makes lookups answer null and setters do nothing before Init and after Shutdown. The factories
 * at the end make volumes from bounds or points, one of them reusing a single shared sphere.
 */
#include "NiCollisionLibrary.h"

#include "NiBoxVolume.h"
#include "NiCollisionData.h"
#include "NiCollisionPairs.h"
#include "NiEngineAlloc.h"
#include "NiLibraryRegistry.h"
#include "NiObjectStream.h"

namespace
{
NiObject* CreateCollisionData()
{
    return new NiCollisionData;
}

// T has to be a pointer type, since the cells are raw engine memory set to null by hand and no
// constructor runs. When the allocation yields null the loop is skipped and null is returned,
// which the lookups treat like a library that is not started.
template <class T> T* NewTable(std::int32_t iCount)
{
    auto* pfnTable = static_cast<T*>(NiEngineAlloc(sizeof(T) * iCount));
    for (std::int32_t i = 0; pfnTable && i < iCount; i++)
        pfnTable[i] = nullptr;
    return pfnTable;
}

// Takes the pointer by reference so that the static member itself becomes null; a lookup after
// Shutdown then finds no table instead of reading freed memory.
template <class T> void FreeTable(T*& pfnTable)
{
    NiEngineFree(pfnTable);
    pfnTable = nullptr;
}

bool IsKind(std::int32_t iKind)
{
    return iKind >= 0 && iKind < NiCollisionLibrary::KIND_COUNT;
}

// The starting centre and radius never reach a caller, because SphereFromBound overwrites both
// before handing the sphere out.
NiSphereVolume s_kSharedSphere(NiVector3::ZERO, 1.0f);
} // namespace

std::uint32_t NiCollisionLibrary::ms_uiRegisterCount = 0;
bool NiCollisionLibrary::ms_bInitialized = false;
// A fixed array, unlike the four heap tables below, so GetLoader checks only the kind and Shutdown
// clears the entries instead of freeing them.
NiCollisionLibrary::LoaderFunction NiCollisionLibrary::ms_apfnLoader[KIND_COUNT] = {};
NiCollisionLibrary::TestFunction* NiCollisionLibrary::ms_apfnTest = nullptr;
NiCollisionLibrary::FindFunction* NiCollisionLibrary::ms_apfnFind = nullptr;
NiCollisionLibrary::TriTestFunction* NiCollisionLibrary::ms_apfnTriTest = nullptr;
NiCollisionLibrary::TriFindFunction* NiCollisionLibrary::ms_apfnTriFind = nullptr;

void NiCollisionLibrary::Register()
{
    NiLibraryRegistry::RegisterOnce(ms_uiRegisterCount, &NiCollisionLibrary::Init, &NiCollisionLibrary::Shutdown);
}

void NiCollisionLibrary::Init()
{
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
    NiObjectStream::RegisterClassFactory("NiCollisionData", &CreateCollisionData);

    ms_apfnLoader[NiCollisionVolume::SPHERE_BV] = &NiSphereVolume::CreateLoaded;
    ms_apfnLoader[NiCollisionVolume::BOX_BV] = &NiBoxVolume::CreateLoaded;
    ms_apfnLoader[NiCollisionVolume::CAPSULE_BV] = &NiCapsuleVolume::CreateLoaded;
    ms_apfnLoader[NiCollisionVolume::RETIRED_BV] = &NiSphereVolume::CreateFromRetired;
    ms_apfnLoader[NiCollisionVolume::UNION_BV] = &NiUnionVolume::CreateLoaded;
    ms_apfnLoader[NiCollisionVolume::HALFSPACE_BV] = &NiHalfSpaceVolume::CreateLoaded;

    // Cells without a routine stay empty (null).
    ms_apfnTest = NewTable<TestFunction>(KIND_COUNT * KIND_COUNT);
    ms_apfnFind = NewTable<FindFunction>(KIND_COUNT * KIND_COUNT);
    ms_apfnTriTest = NewTable<TriTestFunction>(KIND_COUNT);
    ms_apfnTriFind = NewTable<TriFindFunction>(KIND_COUNT);
    // Must come after the four allocations: a setter called while its table is null drops the
    // routine silently, and the pair would then answer false for good.
    NiCollisionPairs::InstallRoutines();
}

void NiCollisionLibrary::Shutdown()
{
    if (!ms_bInitialized)
        return;
    // With the flag cleared, a later Init builds the loaders and tables anew.
    ms_bInitialized = false;
    NiObjectStream::UnregisterClassFactory("NiCollisionData");
    for (LoaderFunction& pfnLoader : ms_apfnLoader)
        pfnLoader = nullptr;
    FreeTable(ms_apfnTest);
    FreeTable(ms_apfnFind);
    FreeTable(ms_apfnTriTest);
    FreeTable(ms_apfnTriFind);
}

NiCollisionLibrary::LoaderFunction NiCollisionLibrary::GetLoader(std::int32_t iKind)
{
    return IsKind(iKind) ? ms_apfnLoader[iKind] : nullptr;
}

// The order of the kinds matters: with six kinds, (4, 1) gives 4 * 6 + 1 = 25 while (1, 4) gives
// 10. On false iIndex is left unwritten, so callers may read it only after true.
bool NiCollisionLibrary::CellIndex(std::int32_t iKindA, std::int32_t iKindB, std::int32_t& iIndex)
{
    if (!IsKind(iKindA) || !IsKind(iKindB))
        return false;
    iIndex = iKindA * KIND_COUNT + iKindB;
    return true;
}

NiCollisionLibrary::TestFunction NiCollisionLibrary::GetTestRoutine(std::int32_t iKindA, std::int32_t iKindB)
{
    std::int32_t i;
    // The && order guards the uninitialised index: i is read only once the table exists and
    // CellIndex has set it.
    return ms_apfnTest && CellIndex(iKindA, iKindB, i) ? ms_apfnTest[i] : nullptr;
}

NiCollisionLibrary::FindFunction NiCollisionLibrary::GetFindRoutine(std::int32_t iKindA, std::int32_t iKindB)
{
    std::int32_t i;
    return ms_apfnFind && CellIndex(iKindA, iKindB, i) ? ms_apfnFind[i] : nullptr;
}

NiCollisionLibrary::TriTestFunction NiCollisionLibrary::GetTriTestRoutine(std::int32_t iKind)
{
    return ms_apfnTriTest && IsKind(iKind) ? ms_apfnTriTest[iKind] : nullptr;
}

NiCollisionLibrary::TriFindFunction NiCollisionLibrary::GetTriFindRoutine(std::int32_t iKind)
{
    return ms_apfnTriFind && IsKind(iKind) ? ms_apfnTriFind[iKind] : nullptr;
}

// Fills only the cell for this order of kinds, not its mirror. An earlier routine is replaced
// without notice, and passing null empties the cell.
void NiCollisionLibrary::SetTestRoutine(std::int32_t iKindA, std::int32_t iKindB, TestFunction pfnRoutine)
{
    std::int32_t i;
    if (ms_apfnTest && CellIndex(iKindA, iKindB, i))
        ms_apfnTest[i] = pfnRoutine;
}

void NiCollisionLibrary::SetFindRoutine(std::int32_t iKindA, std::int32_t iKindB, FindFunction pfnRoutine)
{
    std::int32_t i;
    if (ms_apfnFind && CellIndex(iKindA, iKindB, i))
        ms_apfnFind[i] = pfnRoutine;
}

void NiCollisionLibrary::SetTriTestRoutine(std::int32_t iKind, TriTestFunction pfnRoutine)
{
    if (ms_apfnTriTest && IsKind(iKind))
        ms_apfnTriTest[iKind] = pfnRoutine;
}

void NiCollisionLibrary::SetTriFindRoutine(std::int32_t iKind, TriFindFunction pfnRoutine)
{
    if (ms_apfnTriFind && IsKind(iKind))
        ms_apfnTriFind[iKind] = pfnRoutine;
}

bool NiVolumeTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiCollisionVolume* pkB,
                  const NiVector3* pkVelocityB)
{
    if (!pkA || !pkB)
        return false;
    const std::int32_t iKindA = pkA->GetKind();
    const std::int32_t iKindB = pkB->GetKind();
    // An installed routine's answer is final; when it returns false the mirrored cell is not
    // tried.
    if (const NiCollisionLibrary::TestFunction pfnTest = NiCollisionLibrary::GetTestRoutine(iKindA, iKindB))
        return pfnTest(fTime, pkA, pkVelocityA, pkB, pkVelocityB);
    // Each velocity moves together with its volume, otherwise the routine would sweep the volumes
    // along each other's paths.
    if (const NiCollisionLibrary::TestFunction pfnTest = NiCollisionLibrary::GetTestRoutine(iKindB, iKindA))
        return pfnTest(fTime, pkB, pkVelocityB, pkA, pkVelocityA);
    // Callers cannot tell this false, for a pair without a routine, from a real miss.
    return false;
}

bool NiVolumeFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiCollisionVolume* pkB,
                  const NiVector3* pkVelocityB, float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                  NiVector3* pkNormalA, NiVector3* pkNormalB)
{
    if (!pkA || !pkB)
        return false;
    const std::int32_t iKindA = pkA->GetKind();
    const std::int32_t iKindB = pkB->GetKind();
    if (const NiCollisionLibrary::FindFunction pfnFind = NiCollisionLibrary::GetFindRoutine(iKindA, iKindB))
        return pfnFind(fTime, pkA, pkVelocityA, pkB, pkVelocityB, pfContactTime, pkContactPoint, bComputeNormals,
                       pkNormalA, pkNormalB);
    // Contact time and point belong to the pair as a whole, so they pass through unswapped; only
    // the normals trade places.
    if (const NiCollisionLibrary::FindFunction pfnFind = NiCollisionLibrary::GetFindRoutine(iKindB, iKindA))
        return pfnFind(fTime, pkB, pkVelocityB, pkA, pkVelocityA, pfContactTime, pkContactPoint, bComputeNormals,
                       pkNormalB, pkNormalA);
    // No output has been written on this path, so the caller's time, point and normals keep their
    // old values.
    return false;
}

bool NiVolumeTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                     const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                     const NiVector3* pkTriangleVelocity)
{
    // A null volume ends up as a null routine, so the return below covers both a missing volume
    // and an empty cell.
    const NiCollisionLibrary::TriTestFunction pfnTest =
        pkA ? NiCollisionLibrary::GetTriTestRoutine(pkA->GetKind()) : nullptr;
    return pfnTest && pfnTest(fTime, pkA, pkVelocityA, pkVertex0, pkVertex1, pkVertex2, pkTriangleVelocity);
}

bool NiVolumeTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                     const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                     const NiVector3* pkTriangleVelocity, float* pfContactTime, NiVector3* pkContactPoint,
                     bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalTriangle)
{
    const NiCollisionLibrary::TriFindFunction pfnFind =
        pkA ? NiCollisionLibrary::GetTriFindRoutine(pkA->GetKind()) : nullptr;
    return pfnFind && pfnFind(fTime, pkA, pkVelocityA, pkVertex0, pkVertex1, pkVertex2, pkTriangleVelocity,
                              pfContactTime, pkContactPoint, bComputeNormals, pkNormalA, pkNormalTriangle);
}

// The result points to the one shared sphere: the caller must not delete it, and the next call
// changes it. Two bounds cannot be tested against each other this way, since both pointers would
// name the same sphere holding the second bound. A null centre means the origin.
NiCollisionVolume* NiCollisionVolume::SphereFromBound(float fRadius, const NiVector3* pkCenter)
{
    s_kSharedSphere.m_kCenter = pkCenter ? *pkCenter : NiVector3::ZERO;
    s_kSharedSphere.m_fRadius = fRadius;
    return &s_kSharedSphere;
}

// Allocates a separate sphere per call, for results that must outlive the next SphereFromBound;
// the caller has to release it.
NiCollisionVolume* NiCollisionVolume::NewSphereFromBound(float fRadius, const NiVector3* pkCenter)
{
    return new NiSphereVolume(pkCenter ? *pkCenter : NiVector3::ZERO, fRadius);
}

// Returns null when there are no points to fit, so callers must check the result; otherwise they
// receive a new box to release. The count is 16 bits wide: 65536 points would arrive as 0 and give
// null.
NiCollisionVolume* NiCollisionVolume::NewBoxFromPoints(std::uint16_t usCount, const NiVector3* pkPoints)
{
    if (usCount == 0 || !pkPoints)
        return nullptr;
    auto* pkBox = new NiBoxVolume;
    pkBox->FitPoints(usCount, pkPoints);
    return pkBox;
}
