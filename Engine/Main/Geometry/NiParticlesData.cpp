/*
 * Holds the per-particle arrays beside the base vertex arrays, and loads, saves, compares and
 * compacts them. The arrays have room for m_usVertices entries, of which the first m_usActive are
 * in use, so the active count must not exceed the vertex count. An array may be null, and code
 * here tests for that before touching entries. Reading depends on the file version, while writing
 * uses one layout: a presence flag before each array, in the same order in which the reader asks
 * for them.
 */
#include "NiParticlesData.h"

#include "NiColorA.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiParticleMeshesData.h"
#include "NiQuat.h"
#include "NiTArray.h"
#include "NiVector3.h"

#include <cstring>

namespace
{
constexpr std::uint32_t PARTICLES_VERSION_ROTATIONS = 0x05000008;    // 5.0.0.8: rotations stored
constexpr std::uint32_t PARTICLES_VERSION_LAST_DROPPED = 0x0A000100; // 10.0.1.0: rotations read and dropped
constexpr std::uint32_t PARTICLES_VERSION_RADII_ARRAY = 0x0A00010D;  // 10.0.1.13: one radius per particle
constexpr std::uint32_t PARTICLES_VERSION_CONSISTENCY = 0x0A000110;  // 10.0.1.16: consistency stored as meant
constexpr std::uint32_t PARTICLES_VERSION_ANGLES_AXES = 0x0A030005;  // 10.3.0.5: rotation angles and axes

// Both arrays absent, or both present and equal over uiCount elements of uiBytes each.
bool ParticleArraysMatch(const void* pvA, const void* pvB, std::uint32_t uiCount, std::uint32_t uiBytes)
{
    // One array present and the other absent counts as a difference, even if the present one holds
    // just default values.
    if ((pvA == nullptr) != (pvB == nullptr))
        return false;
    // The comparison is bytewise, so 0.0 and -0.0 differ here.
    return !pvA || std::memcmp(pvA, pvB, std::size_t(uiCount) * uiBytes) == 0;
}
} // namespace

NiParticlesData::NiParticlesData() : NiParticlesData(false) {}

NiParticlesData::NiParticlesData(bool bRotationsExpected)
    : m_bRotationsExpected(bRotationsExpected), m_pfRadii(nullptr), m_usActive(0), m_pfSizes(nullptr),
      m_pkRotations(nullptr), m_pfRotationAngles(nullptr), m_pkRotationAxes(nullptr)
{
    SetConsistency(VOLATILE);
}

NiParticlesData::~NiParticlesData()
{
    NiEngineFree(m_pfRadii);
    NiEngineFree(m_pfSizes);
    NiEngineFree(m_pkRotations);
    NiEngineFree(m_pfRotationAngles);
    NiEngineFree(m_pkRotationAxes);
}

// Frees the array the data held (unless it is the new one) and adopts the new one.
template <class T> static void ReplaceParticleArray(T*& rpkHeld, T* pkNew)
{
    // Passing the array already held must not free it, or the data would go on using released
    // memory.
    if (pkNew != rpkHeld)
        NiEngineFree(rpkHeld);
    rpkHeld = pkNew;
}

void NiParticlesData::ReplaceRadii(float* pfRadii)
{
    ReplaceParticleArray(m_pfRadii, pfRadii);
}

void NiParticlesData::ReplaceSizes(float* pfSizes)
{
    ReplaceParticleArray(m_pfSizes, pfSizes);
}

void NiParticlesData::ReplaceRotations(NiQuat* pkRotations)
{
    ReplaceParticleArray(m_pkRotations, pkRotations);
}

void NiParticlesData::ReplaceRotationAngles(float* pfAngles)
{
    ReplaceParticleArray(m_pfRotationAngles, pfAngles);
}

void NiParticlesData::ReplaceRotationAxes(NiVector3* pkAxes)
{
    ReplaceParticleArray(m_pkRotationAxes, pkAxes);
}

void NiParticlesData::SetActiveVertexCount(std::uint16_t usActive)
{
    // Asking for 120 with 100 vertices gives 100. Raising the count does not initialise the
    // entries that become active.
    m_usActive = usActive < m_usVertices ? usActive : m_usVertices;
}

void NiParticlesData::RemoveParticle(std::uint16_t usIndex)
{
    // Also covers the empty case: with no active particles every index is rejected, so the
    // subtraction below cannot wrap.
    if (usIndex >= m_usActive)
        return;
    const std::uint16_t usLast = static_cast<std::uint16_t>(m_usActive - 1);
    // With 10 active particles, removing 3 copies entry 9 over entry 3 and leaves 9 active. The
    // order of particles is not kept, and an index held for the last particle no longer fits.
    // Removing the last one needs no copy.
    if (usIndex != usLast)
    {
        if (m_pkVertex)
            m_pkVertex[usIndex] = m_pkVertex[usLast];
        if (m_pkColor)
            m_pkColor[usIndex] = m_pkColor[usLast];
        if (m_pkNormal)
            m_pkNormal[usIndex] = m_pkNormal[usLast];
        if (m_pfRadii)
            m_pfRadii[usIndex] = m_pfRadii[usLast];
        if (m_pfSizes)
            m_pfSizes[usIndex] = m_pfSizes[usLast];
        if (m_pkRotations)
            m_pkRotations[usIndex] = m_pkRotations[usLast];
        if (m_pfRotationAngles)
            m_pfRotationAngles[usIndex] = m_pfRotationAngles[usLast];
        if (m_pkRotationAxes)
            m_pkRotationAxes[usIndex] = m_pkRotationAxes[usLast];
    }
    m_usActive = usLast;
}

bool NiParticlesData::ReadParticleFloats(NiObjectStream& kStream, float*& pfArray, std::uint32_t uiFloats)
{
    // Zero floats is a success that leaves pfArray untouched, so data without vertices keeps null
    // arrays even when the file's flag is set.
    if (uiFloats == 0)
        return true;
    pfArray = kStream.ReadNewFloatArray(uiFloats);
    return pfArray != nullptr;
}

float* NiParticlesData::NewFilledFloats(float fValue) const
{
    if (m_usVertices == 0)
        return nullptr;
    auto* pfArray = static_cast<float*>(NiEngineAlloc(m_usVertices * sizeof(float)));
    if (!pfArray)
        return nullptr;
    for (std::uint16_t i = 0; i < m_usVertices; i++)
        pfArray[i] = fValue;
    return pfArray;
}

void NiParticlesData::ReadFromStream(NiObjectStream& kStream)
{
    NiGeometryData::ReadFromStream(kStream);
    // The vertex count from the base data sizes the reads below, so a failed base load must stop
    // here.
    if (kStream.IsMalformed())
        return;
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    const std::uint32_t uiVertices = m_usVertices;
    bool bHas = false;

    if (uiVersion >= PARTICLES_VERSION_RADII_ARRAY)
    {
        kStream.ReadBool(bHas);
        if (bHas && !ReadParticleFloats(kStream, m_pfRadii, uiVertices))
            return;
        // A file without radii gets radius 1 for each vertex, so later code finds an array unless
        // there are no vertices or memory ran out.
        if (!m_pfRadii)
            m_pfRadii = NewFilledFloats(1.0f);
    }
    else
    {
        float fRadius = 0.0f;
        kStream.ReadValue(fRadius);
        m_pfRadii = NewFilledFloats(fRadius);
    }

    kStream.ReadValue(m_usActive);
    // A larger count would let loops over the active particles run past the arrays.
    if (m_usActive > m_usVertices)
    {
        kStream.SetMalformed();
        return;
    }

    bHas = false;
    kStream.ReadBool(bHas);
    if (bHas && !ReadParticleFloats(kStream, m_pfSizes, uiVertices))
        return;
    if (!m_pfSizes)
        m_pfSizes = NewFilledFloats(1.0f);

    float* pfRotations = nullptr;
    if (m_bRotationsExpected)
    {
        // Here the flag is read whatever the file version, unlike in the branch for plain
        // particles below.
        bHas = false;
        kStream.ReadBool(bHas);
        if (bHas)
        {
            // Four floats make one quaternion, so 100 vertices need 400. The cast below relies on
            // NiQuat being laid out as w, x, y, z, the order in which WriteToStream stores it.
            if (!ReadParticleFloats(kStream, pfRotations, 4 * uiVertices))
                return;
            m_pkRotations = reinterpret_cast<NiQuat*>(pfRotations);
        }
        else if (uiVertices > 0)
        {
            m_pkRotations = static_cast<NiQuat*>(NiEngineAlloc(uiVertices * sizeof(NiQuat)));
            // The loop condition also covers a failed allocation, which leaves the rotations null
            // without failing the load.
            for (std::uint32_t i = 0; m_pkRotations && i < uiVertices; i++)
                m_pkRotations[i] = NiQuat(1.0f, 0.0f, 0.0f, 0.0f);
        }
    }
    else if (uiVersion >= PARTICLES_VERSION_ROTATIONS)
    {
        bHas = false;
        kStream.ReadBool(bHas);
        if (bHas)
        {
            if (!ReadParticleFloats(kStream, pfRotations, 4 * uiVertices))
                return;
            m_pkRotations = reinterpret_cast<NiQuat*>(pfRotations);
            // Older plain particle files stored rotations that only mesh particles use.
            if (uiVersion <= PARTICLES_VERSION_LAST_DROPPED && !NiIsKindOf(NiParticleMeshesData::ms_kTypeRecord, this))
            {
                // The rotations had to be read even though they are dropped, because the fields
                // after them would otherwise be read from the wrong position.
                NiEngineFree(m_pkRotations);
                m_pkRotations = nullptr;
            }
        }
    }

    // Angles and axes have separate flags and may be present independently. A missing array stays
    // null here; no default is built as for radii and sizes.
    if (uiVersion >= PARTICLES_VERSION_ANGLES_AXES)
    {
        bHas = false;
        kStream.ReadBool(bHas);
        if (bHas && !ReadParticleFloats(kStream, m_pfRotationAngles, uiVertices))
            return;
        bHas = false;
        kStream.ReadBool(bHas);
        if (bHas)
        {
            float* pfAxes = nullptr;
            if (!ReadParticleFloats(kStream, pfAxes, 3 * uiVertices))
                return;
            m_pkRotationAxes = reinterpret_cast<NiVector3*>(pfAxes);
        }
    }

    if (uiVersion < PARTICLES_VERSION_CONSISTENCY)
        SetConsistency(VOLATILE);
}

void NiParticlesData::WriteToStream(NiObjectStream& kStream)
{
    NiGeometryData::WriteToStream(kStream);
    const std::uint32_t uiVertices = m_usVertices;

    // The arrays are written over the full vertex count, not just the active particles, since the
    // reader sizes them by vertices.
    kStream.WriteBool(m_pfRadii != nullptr);
    if (m_pfRadii)
        kStream.WriteArray(m_pfRadii, uiVertices);
    kStream.WriteValue(m_usActive);
    kStream.WriteBool(m_pfSizes != nullptr);
    if (m_pfSizes)
        kStream.WriteArray(m_pfSizes, uiVertices);
    kStream.WriteBool(m_pkRotations != nullptr);
    for (std::uint32_t i = 0; m_pkRotations && i < uiVertices; i++)
    {
        // Snapping works on a copy, so saving leaves the live rotations as they are.
        NiQuat kRotation = m_pkRotations[i];
        kRotation.SnapToZero();
        kStream.WriteValue(kRotation.w);
        kStream.WriteValue(kRotation.x);
        kStream.WriteValue(kRotation.y);
        kStream.WriteValue(kRotation.z);
    }
    kStream.WriteBool(m_pfRotationAngles != nullptr);
    if (m_pfRotationAngles)
        kStream.WriteArray(m_pfRotationAngles, uiVertices);
    kStream.WriteBool(m_pkRotationAxes != nullptr);
    if (m_pkRotationAxes)
        kStream.WriteArray(&m_pkRotationAxes->x, 3 * uiVertices);
}

bool NiParticlesData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiGeometryData::EqualsObject(pkObject))
        return false;
    const NiParticlesData* pkOther = NiCastTo<NiParticlesData>(pkObject);
    // Radii are compared over the full vertex count, the other arrays over the active particles.
    // With 100 vertices and 40 active, a different radius at entry 70 makes the objects unequal, a
    // different size there does not.
    if (!pkOther || !ParticleArraysMatch(m_pfRadii, pkOther->m_pfRadii, m_usVertices, sizeof(float)) ||
        m_usActive != pkOther->m_usActive)
    {
        return false;
    }
    if (!ParticleArraysMatch(m_pfSizes, pkOther->m_pfSizes, m_usActive, sizeof(float)) ||
        (m_pkRotations == nullptr) != (pkOther->m_pkRotations == nullptr) ||
        !ParticleArraysMatch(m_pfRotationAngles, pkOther->m_pfRotationAngles, m_usActive, sizeof(float)) ||
        !ParticleArraysMatch(m_pkRotationAxes, pkOther->m_pkRotationAxes, m_usActive, sizeof(NiVector3)))
    {
        return false;
    }
    for (std::uint16_t i = 0; m_pkRotations && i < m_usActive; i++)
    {
        // Rotations are compared as numbers rather than bytes, so 0.0 equals -0.0 here, and a NaN
        // component makes the objects unequal. The presence check above ensures that the other
        // array exists too.
        const NiQuat& kA = m_pkRotations[i];
        const NiQuat& kB = pkOther->m_pkRotations[i];
        if (kA.w != kB.w || kA.x != kB.x || kA.y != kB.y || kA.z != kB.z)
            return false;
    }
    return true;
}

void NiParticlesData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiGeometryData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiParticlesData"));
    // The arrays are listed by address, not by content.
    pkStrings->Add(NiDebugPointerLine("m_pfRadii", m_pfRadii));
    pkStrings->Add(NiDebugUShortLine("m_usActive", m_usActive));
    pkStrings->Add(NiDebugPointerLine("m_pfSizes", m_pfSizes));
    pkStrings->Add(NiDebugPointerLine("m_pkRotations", m_pkRotations));
    pkStrings->Add(NiDebugPointerLine("m_pfRotationAngles", m_pfRotationAngles));
    pkStrings->Add(NiDebugPointerLine("m_pkRotationAxes", m_pkRotationAxes));
}
