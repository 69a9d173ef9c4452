/*
 * Holds an indexed triangle list, three 16-bit vertex indices per triangle, and optional groups of
 * vertices that share normals. ReadFromStream fills both, checking sizes against the remaining
 * input and indices against the vertex count, and marks the stream malformed on failure. Group
 * indices are carved from a chain of blocks, so the group table only points into them and
 * FreeSharedNormals releases blocks and table together. ComputeNormals uses the list and the
 * groups to sum face normals per vertex.
 */
#include "NiTriShapeData.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiTArray.h"
#include "NiVector3.h"

#include <cstring>
#include <new>

namespace
{
constexpr std::uint32_t TRI_SHAPE_VERSION_LIST_PRESENCE = 0x0A000111; // 10.0.1.17: "has triangle list" byte

// True when every index names one of usVertices vertices.
bool TriShapeIndicesFit(const std::uint16_t* pusIndices, std::uint32_t uiCount, std::uint16_t usVertices)
{
    // An index equal to usVertices already fails: with 4 vertices, 3 passes and 4 does not. An
    // empty list passes.
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        if (pusIndices[i] >= usVertices)
            return false;
    }
    return true;
}
} // namespace

NiTriShapeData::NiTriShapeData()
    : m_uiTriListLength(0), m_pusTriList(nullptr), m_pkSharedNormals(nullptr), m_usSharedNormalsArraySize(0),
      m_bTriListNotOwned(false), m_pkSharedNormalBlocks(nullptr)
{
}

// The list is taken over by pointer, not copied, and its length follows from the count: 12
// triangles mean pusTriList must hold 36 indices.
NiTriShapeData::NiTriShapeData(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal, NiColorA* pkColor,
                               NiVector2* pkTexture, std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits,
                               std::uint16_t usTriangles, std::uint16_t* pusTriList, bool bListNotOwned)
    : NiTriBasedGeomData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucNumTextureSets, usNBTBits, usTriangles),
      m_uiTriListLength(3u * usTriangles), m_pusTriList(pusTriList), m_pkSharedNormals(nullptr),
      m_usSharedNormalsArraySize(0), m_bTriListNotOwned(bListNotOwned), m_pkSharedNormalBlocks(nullptr)
{
}

NiTriShapeData::~NiTriShapeData()
{
    FreeTriList();
    FreeSharedNormals();
}

void NiTriShapeData::FreeTriList()
{
    // A list owned elsewhere is only forgotten, not freed. The triangle count and list length stay
    // as they were, so a caller that goes on using the object must reset them.
    if (!m_bTriListNotOwned)
        NiEngineFree(m_pusTriList);
    m_pusTriList = nullptr;
}

void NiTriShapeData::FreeSharedNormals()
{
    while (m_pkSharedNormalBlocks)
    {
        // The link is read before its block is freed, since the loop could not follow it
        // afterwards.
        SharedNormalBlock* pkNext = m_pkSharedNormalBlocks->m_pkNext;
        NiEngineFree(m_pkSharedNormalBlocks->m_pusStart);
        NiEngineFree(m_pkSharedNormalBlocks);
        m_pkSharedNormalBlocks = pkNext;
    }
    NiEngineFree(m_pkSharedNormals);
    m_pkSharedNormals = nullptr;
    m_usSharedNormalsArraySize = 0;
}

std::uint32_t NiTriShapeData::GetSharedNormalBlockCount() const
{
    std::uint32_t uiCount = 0;
    for (const SharedNormalBlock* pkBlock = m_pkSharedNormalBlocks; pkBlock; pkBlock = pkBlock->m_pkNext)
        uiCount++;
    return uiCount;
}

// Hands out usCount consecutive indices. They belong to the block and live until
// FreeSharedNormals, so the caller must not free them. Returns null when allocation fails, with
// the chain unchanged.
std::uint16_t* NiTriShapeData::CarveSharedNormals(std::uint16_t usCount)
{
    // First fit, newest block first; an older block with enough room left is used before a new one
    // is allocated.
    SharedNormalBlock* pkBlock = m_pkSharedNormalBlocks;
    while (pkBlock && pkBlock->m_uiFree < usCount)
        pkBlock = pkBlock->m_pkNext;

    if (!pkBlock)
    {
        // Twice the most recent block, and never less than the request (a group longer than that would not fit).
        std::uint32_t uiCapacity =
            m_pkSharedNormalBlocks ? m_pkSharedNormalBlocks->m_uiCapacity * 2 : m_usSharedNormalsArraySize;
        // With 100 groups the first block holds 100 indices and the next 200; a request for 500 at
        // that point raises the 200 to 500.
        if (uiCapacity < usCount)
            uiCapacity = usCount;
        auto* pkNew = static_cast<SharedNormalBlock*>(NiEngineAlloc(sizeof(SharedNormalBlock)));
        auto* pusStart = static_cast<std::uint16_t*>(NiEngineAlloc(uiCapacity * sizeof(std::uint16_t)));
        if (!pkNew || !pusStart)
        {
            NiEngineFree(pkNew);
            NiEngineFree(pusStart);
            return nullptr;
        }
        pkBlock = new (pkNew) SharedNormalBlock;
        pkBlock->m_pusStart = pusStart;
        pkBlock->m_pusNextFree = pusStart;
        pkBlock->m_uiCapacity = uiCapacity;
        pkBlock->m_uiFree = uiCapacity;
        pkBlock->m_pkNext = m_pkSharedNormalBlocks;
        m_pkSharedNormalBlocks = pkBlock;
    }

    std::uint16_t* pusIndices = pkBlock->m_pusNextFree;
    pkBlock->m_pusNextFree += usCount;
    pkBlock->m_uiFree -= usCount;
    return pusIndices;
}

void NiTriShapeData::SetTriangles(std::uint16_t usTriangles, std::uint16_t* pusTriList)
{
    // Passing the current list again must not free it, or the data would keep a dangling pointer.
    // The ownership flag is not changed here, so it applies to the new list too.
    if (pusTriList != m_pusTriList)
        FreeTriList();
    m_usTriangles = usTriangles;
    m_pusTriList = pusTriList;
    m_uiTriListLength = 3u * usTriangles;
}

void NiTriShapeData::GetTriangleIndices(std::uint16_t usIndex, std::uint16_t& usI0, std::uint16_t& usI1,
                                        std::uint16_t& usI2) const
{
    if (!m_pusTriList)
    {
        usI0 = usI1 = usI2 = 0;
        return;
    }
    // Triangle 5 uses entries 15, 16 and 17.
    const std::uint32_t uiBase = 3u * usIndex;
    usI0 = m_pusTriList[uiBase];
    usI1 = m_pusTriList[uiBase + 1];
    usI2 = m_pusTriList[uiBase + 2];
}

void NiTriShapeData::GetIndexLists(std::uint16_t& usPrimitives, std::uint16_t*& pusStripLengths,
                                   std::uint16_t*& pusIndexList, std::uint16_t& usIndices) const
{
    usPrimitives = m_usTriangles;
    pusStripLengths = nullptr;
    pusIndexList = m_pusTriList;
    usIndices = static_cast<std::uint16_t>(3u * m_usTriangles);
}

void NiTriShapeData::ComputeNormals()
{
    if (!CreateNormals(true))
        return;

    const std::uint16_t usVertices = GetActiveVertexCount();
    if (m_pkVertex && m_pusTriList)
    {
        // Never past the list, whatever active count a caller set.
        std::uint32_t uiTriangles = GetActiveTriangleCount();
        if (uiTriangles > m_uiTriListLength / 3)
            uiTriangles = m_uiTriListLength / 3;
        // The table is indexed by vertex number, so it is used only when it has one entry per
        // vertex; otherwise the lookup below could run past its end.
        const bool bGroups = m_pkSharedNormals && m_usSharedNormalsArraySize == m_usVertices;

        for (std::uint32_t t = 0; t < uiTriangles; t++)
        {
            const std::uint16_t ausIndex[3] = {m_pusTriList[3 * t], m_pusTriList[3 * t + 1], m_pusTriList[3 * t + 2]};
            // SetTriangles does not check indices, so a triangle naming a vertex out of range is
            // skipped before its positions are read.
            if (ausIndex[0] >= m_usVertices || ausIndex[1] >= m_usVertices || ausIndex[2] >= m_usVertices)
                continue;
            const NiVector3& kP0 = m_pkVertex[ausIndex[0]];
            const NiVector3& kP1 = m_pkVertex[ausIndex[1]];
            const NiVector3& kP2 = m_pkVertex[ausIndex[2]];
            // Starting the second edge at P1 gives the same product as P2 - P0 would. For (0,0,0),
            // (1,0,0), (0,1,0) the edges (1,0,0) and (-1,1,0) give (0,0,1).
            NiVector3 kNormal = NiVector3::Cross(kP1 - kP0, kP2 - kP1);
            // Scaling to unit length before adding makes large and small faces count alike.
            kNormal.UnitizeFast();
            for (std::uint16_t usVertex : ausIndex)
            {
                m_pkNormal[usVertex] += kNormal;
                if (!bGroups)
                    continue;
                // The face also contributes to the vertices listed in this vertex's group,
                // although the triangle itself need not name them.
                const SharedNormalGroup& kGroup = m_pkSharedNormals[usVertex];
                for (std::uint16_t i = 0; i < kGroup.m_usCount; i++)
                    m_pkNormal[kGroup.m_pusIndices[i]] += kNormal;
            }
        }
    }
    NiVector3::UnitizeArrayFast(m_pkNormal, usVertices < m_usVertices ? usVertices : m_usVertices, sizeof(NiVector3));
    MarkAsChanged(NORMAL_MASK);
}

void NiTriShapeData::ReadFromStream(NiObjectStream& kStream)
{
    NiTriBasedGeomData::ReadFromStream(kStream);
    if (kStream.IsMalformed())
        return;

    kStream.ReadValue(m_uiTriListLength);
    // Files older than the presence byte count as having a list; a length of 0 still skips it.
    bool bHasList = true;
    if (kStream.GetFileVersion() >= TRI_SHAPE_VERSION_LIST_PRESENCE)
        kStream.ReadBool(bHasList);
    if (bHasList && m_uiTriListLength > 0)
    {
        // The list must hold exactly the triangles the data counts, each index naming one of its vertices.
        const std::uint64_t uiBytes = std::uint64_t(m_uiTriListLength) * sizeof(std::uint16_t);
        // Tested before allocating, so a corrupt length cannot request a huge block: 12 triangles
        // demand exactly 36 indices, 72 bytes. The byte count is 64-bit because doubling a 32-bit
        // length could wrap.
        if (m_uiTriListLength != 3u * m_usTriangles || !kStream.CheckInputHolds(uiBytes))
        {
            kStream.SetMalformed();
            return;
        }
        m_pusTriList = static_cast<std::uint16_t*>(NiEngineAlloc(static_cast<std::size_t>(uiBytes)));
        if (!m_pusTriList || !kStream.ReadArray(m_pusTriList, m_uiTriListLength) ||
            !TriShapeIndicesFit(m_pusTriList, m_uiTriListLength, m_usVertices))
        {
            kStream.SetMalformed();
            return;
        }
    }

    std::uint16_t usGroups = 0;
    kStream.ReadValue(usGroups);
    if (usGroups == 0)
        return;
    // Each group takes at least its 2-byte count, so input shorter than this cannot hold the
    // groups.
    if (!kStream.CheckInputHolds(std::uint64_t(usGroups) * sizeof(std::uint16_t)))
    {
        kStream.SetMalformed();
        return;
    }
    m_pkSharedNormals = static_cast<SharedNormalGroup*>(NiEngineAlloc(sizeof(SharedNormalGroup) * usGroups));
    if (!m_pkSharedNormals)
    {
        kStream.SetMalformed();
        return;
    }
    // The memory is raw, so the entries are constructed before any group is read; a group with a
    // zero count keeps that state.
    for (std::uint16_t i = 0; i < usGroups; i++)
        new (&m_pkSharedNormals[i]) SharedNormalGroup;
    // Must be set before the loop, because CarveSharedNormals sizes its first block from it.
    m_usSharedNormalsArraySize = usGroups;

    for (std::uint16_t i = 0; i < usGroups; i++)
    {
        std::uint16_t usCount = 0;
        if (!kStream.ReadValue(usCount))
        {
            kStream.SetMalformed();
            return;
        }
        if (usCount == 0)
            continue;
        if (!kStream.CheckInputHolds(std::uint64_t(usCount) * sizeof(std::uint16_t)))
        {
            kStream.SetMalformed();
            return;
        }
        std::uint16_t* pusIndices = CarveSharedNormals(usCount);
        if (!pusIndices || !kStream.ReadArray(pusIndices, usCount) ||
            !TriShapeIndicesFit(pusIndices, usCount, m_usVertices))
        {
            kStream.SetMalformed();
            return;
        }
        // Recorded only after the indices have passed, so the table never exposes a group that
        // failed to load.
        m_pkSharedNormals[i].m_usCount = usCount;
        m_pkSharedNormals[i].m_pusIndices = pusIndices;
    }
}

void NiTriShapeData::WriteToStream(NiObjectStream& kStream)
{
    NiTriBasedGeomData::WriteToStream(kStream);
    kStream.WriteValue(m_uiTriListLength);
    kStream.WriteBool(m_pusTriList != nullptr);
    if (m_pusTriList && m_uiTriListLength > 0)
        kStream.WriteArray(m_pusTriList, m_uiTriListLength);
    kStream.WriteValue(m_usSharedNormalsArraySize);
    for (std::uint16_t i = 0; i < m_usSharedNormalsArraySize; i++)
    {
        // Each count precedes its indices, as the read loop expects. The block layout is not
        // stored; reading carves it anew.
        kStream.WriteValue(m_pkSharedNormals[i].m_usCount);
        if (m_pkSharedNormals[i].m_usCount > 0)
            kStream.WriteArray(m_pkSharedNormals[i].m_pusIndices, m_pkSharedNormals[i].m_usCount);
    }
}

bool NiTriShapeData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiTriBasedGeomData::EqualsObject(pkObject))
        return false;
    const NiTriShapeData* pkOther = NiCastTo<NiTriShapeData>(pkObject);
    if (!pkOther || m_uiTriListLength != pkOther->m_uiTriListLength)
        return false;
    if ((m_pusTriList == nullptr) != (pkOther->m_pusTriList == nullptr))
        return false;
    // By now both lists are null or both present with equal lengths, so one null test is enough
    // and the memcmp stays within both.
    return !m_pusTriList ||
           std::memcmp(m_pusTriList, pkOther->m_pusTriList, m_uiTriListLength * sizeof(std::uint16_t)) == 0;
}

void NiTriShapeData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTriBasedGeomData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTriShapeData"));
    pkStrings->Add(NiDebugUIntLine("m_uiTriListLength", m_uiTriListLength));
    pkStrings->Add(NiDebugPointerLine("m_pusTriList", m_pusTriList));
}
