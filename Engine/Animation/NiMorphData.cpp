/*
 * Owns, loads, saves and compares a set of equally sized vertex arrays, one per target. Loading
 * reads the counts, checks them against the input, lets SetTargets allocate zeroed targets and
 * then has ReadTarget fill them one after the other. The file version decides whether a target
 * brings a name or weight keys, from which an interpolator and a made-up name are built. Both
 * counts and the array change together, and FreeTargets is the one way back to empty.
 */
#include "NiMorphData.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiFloatInterpolator.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"

#include <cstring>

namespace
{
constexpr std::uint32_t VERSION_TARGET_NAMES = 0x0A010068; // 10.1.0.104
constexpr std::uint32_t VERSION_LAST_LEGACY = 0x14010002;  // 20.1.0.2
} // namespace

NiMorphData::NiMorphTarget::~NiMorphTarget()
{
    // The block comes from NiEngineAlloc in SetTargets, so it must go back through the matching
    // function, not through delete[].
    NiEngineFree(m_pkVertices);
}

NiMorphData::~NiMorphData()
{
    FreeTargets();
}

// delete[] runs each target's destructor, which frees its vertices. Pointer and counts are reset
// as well, so a second call does nothing; the relative flag is kept.
void NiMorphData::FreeTargets()
{
    delete[] m_pkTargets;
    m_pkTargets = nullptr;
    m_uiNumTargets = 0;
    m_uiNumVertsPerTarget = 0;
}

bool NiMorphData::SetTargets(std::uint32_t uiTargets, std::uint32_t uiVerts)
{
    FreeTargets();
    // No targets also means a vertex count of 0: SetTargets(0, 500) leaves both counts at 0 and
    // still succeeds.
    if (uiTargets == 0)
        return true;
    m_pkTargets = new NiMorphTarget[uiTargets];
    m_uiNumTargets = uiTargets;
    m_uiNumVertsPerTarget = uiVerts;
    const std::size_t uiBytes = std::size_t(uiVerts) * sizeof(NiVector3);
    // With uiVerts 0 the loop does not run: the targets exist, but their vertex pointers stay
    // null.
    for (std::uint32_t i = 0; i < uiTargets && uiVerts; i++)
    {
        m_pkTargets[i].m_pkVertices = static_cast<NiVector3*>(NiEngineAlloc(uiBytes));
        if (!m_pkTargets[i].m_pkVertices)
        {
            // Targets filled so far are dropped too, so a caller finds either the full set or
            // none.
            FreeTargets();
            return false;
        }
        std::memset(static_cast<void*>(m_pkTargets[i].m_pkVertices), 0, uiBytes);
    }
    return true;
}

void NiMorphData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    FreeTargets();
    std::uint32_t uiTargets = 0;
    std::uint32_t uiVerts = 0;
    std::uint8_t ucRelative = 0;
    kStream.ReadValue(uiTargets);
    kStream.ReadValue(uiVerts);
    kStream.ReadValue(ucRelative);
    // Just the byte 1 means relative; a 2, for example, reads as false.
    m_bRelativeTargets = ucRelative == 1;
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    // Every target holds at least its vertices and its name, or in older files its key count and kind.
    const std::uint64_t uiPerTarget = std::uint64_t(uiVerts) * 12 + (uiVersion < VERSION_TARGET_NAMES ? 8 : 4);
    // An older file with 100 vertices per target needs 100 * 12 + 8 = 1208 bytes per target, so 10
    // targets need 12080. The test must come before SetTargets, which allocates by these counts.
    if (kStream.IsMalformed() || uiTargets == 0 || !kStream.CheckInputHolds(std::uint64_t(uiTargets) * uiPerTarget))
        return;
    if (!SetTargets(uiTargets, uiVerts))
    {
        kStream.SetMalformed();
        return;
    }
    for (std::uint32_t i = 0; i < uiTargets; i++)
    {
        // Targets after the failing one keep their zeroed vertices and have no name.
        if (!ReadTarget(kStream, i))
            return;
    }
}

bool NiMorphData::ReadTarget(NiObjectStream& kStream, std::uint32_t uiIndex)
{
    NiMorphTarget& kTarget = m_pkTargets[uiIndex];
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= VERSION_TARGET_NAMES)
    {
        kStream.ReadFixedString(kTarget.m_pcName);
        // The value sits between name and vertices, so it has to be consumed here for the vertices
        // to line up.
        if (uiVersion <= VERSION_LAST_LEGACY)
            kStream.ReadValue(kTarget.m_uiLegacyValue);
    }
    else
    {
        // The target's own weight keys become a float interpolator, folded when they are constant.
        std::uint32_t uiCount = 0;
        std::uint32_t uiKind = 0;
        kStream.ReadValue(uiCount);
        kStream.ReadValue(uiKind);
        NiTimedKey* pkKeys = nullptr;
        if (uiCount)
        {
            const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_FLOAT, uiKind);
            // A kind without a row, a plain key or a row without a reader gives no keys, which
            // fails the load below.
            pkKeys = pkRow && uiKind != PLAINKEY && pkRow->ReadKeys ? pkRow->ReadKeys(kStream, uiCount) : nullptr;
            if (!pkKeys)
            {
                kStream.SetMalformed();
                return false;
            }
            pkRow->PrepareDerived(pkKeys, uiCount, pkRow->KeyStride);
        }
        // A count of 0 also ends here: the data then holds a null key array, and the target still
        // gets an interpolator.
        NiRefPtr<NiFloatData> spData = new NiFloatData;
        spData->ReplaceKeyArray(pkKeys, uiCount, uiKind);
        NiRefPtr<NiFloatInterpolator> spInterpolator = new NiFloatInterpolator(spData);
        spInterpolator->FoldConstantKeys();
        kTarget.m_spInterpolator = spInterpolator.Get();
        char acName[256];
        NiSafeFormat(acName, sizeof(acName), "MT %d", static_cast<int>(uiIndex));
        // These files store no name, so the index supplies one: the third target becomes "MT 2".
        kTarget.m_pcName = acName;
    }
    // Without vertices the pointer is null and must not be indexed; the stream state alone gives
    // the result.
    if (m_uiNumVertsPerTarget == 0)
        return !kStream.IsMalformed();
    // Reads the vertices as one run of floats, which relies on x, y and z lying next to each other
    // without padding: 100 vertices are 300 floats.
    return kStream.ReadArray(&kTarget.m_pkVertices[0].x, m_uiNumVertsPerTarget * 3);
}

bool NiMorphData::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    for (std::uint32_t i = 0; i < m_uiNumTargets; i++)
        kStream.RegisterFixedString(m_pkTargets[i].m_pcName);
    return true;
}

void NiMorphData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteValue(m_uiNumTargets);
    kStream.WriteValue(m_uiNumVertsPerTarget);
    kStream.WriteValue(std::uint8_t(m_bRelativeTargets ? 1 : 0));
    for (std::uint32_t i = 0; i < m_uiNumTargets; i++)
    {
        kStream.WriteFixedString(m_pkTargets[i].m_pcName);
        if (m_uiNumVertsPerTarget)
            kStream.WriteArray(&m_pkTargets[i].m_pkVertices[0].x, m_uiNumVertsPerTarget * 3);
    }
}

bool NiMorphData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    // The cast relies on the base comparison having turned away objects of another type.
    const auto* pkOther = static_cast<const NiMorphData*>(pkObject);
    if (m_uiNumTargets != pkOther->m_uiNumTargets || m_uiNumVertsPerTarget != pkOther->m_uiNumVertsPerTarget ||
        m_bRelativeTargets != pkOther->m_bRelativeTargets)
        return false;
    for (std::uint32_t i = 0; i < m_uiNumTargets; i++)
    {
        const NiMorphTarget& kA = m_pkTargets[i];
        const NiMorphTarget& kB = pkOther->m_pkTargets[i];
        for (std::uint32_t v = 0; v < m_uiNumVertsPerTarget; v++)
        {
            // Vertices must match exactly, with no tolerance. Legacy values and interpolators do
            // not take part in the comparison.
            if (kA.m_pkVertices[v] != kB.m_pkVertices[v])
                return false;
        }
        if (kA.m_pcName != kB.m_pcName)
            return false;
    }
    return true;
}

void NiMorphData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiMorphData"));
    pkStrings->Add(NiDebugUIntLine("m_uiNumTargets", m_uiNumTargets));
    pkStrings->Add(NiDebugUIntLine("m_uiNumVertsPerTarget", m_uiNumVertsPerTarget));
    pkStrings->Add(NiDebugHeaderLine("MorphTargets"));
    for (std::uint32_t i = 0; i < m_uiNumTargets; i++)
        pkStrings->Add(NiDebugTextLine("m_pcName", m_pkTargets[i].m_pcName));
}
