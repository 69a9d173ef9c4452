/*
 * Loads, saves and compares a list of 2-D screen elements kept beside ordinary triangle data, and
 * manages the shared pool their records come from. Loading reads the base data, the flag and, in
 * older files, the triangles; it then empties the list, sizes it and fills it place by place, with
 * each filled place owning one pool record and that record's arrays. Records go back through
 * ReleaseElements, which frees the arrays first. The pool does no locking itself, so the member
 * functions here hold ScreenGeometryPoolLock around each use of it.
 */
#include "NiScreenGeometryData.h"

#include "NiColorA.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiEngineLock.h"
#include "NiEngineLockGuard.h"
#include "NiObjectStream.h"
#include "NiVector2.h"

#include <cstring>
#include <new>

namespace
{
using ScreenGeometryElement = NiScreenGeometryData::ScreenElement;

// A pooled record; the element comes first so that an element pointer is the record's pointer.
struct ScreenGeometryPoolRecord
{
    ScreenGeometryElement m_kElement;
    // Links the free records; null while the record is handed out.
    ScreenGeometryPoolRecord* m_pkNextFree = nullptr;
};

// Header of one allocation, with its m_uiCount records directly behind it. The assertion below
// keeps the header size a multiple of the record alignment, so this + 1 is a properly aligned
// record address.
struct ScreenGeometryPoolBlock
{
    ScreenGeometryPoolBlock* m_pkNext;
    std::uint32_t m_uiCount;
    ScreenGeometryPoolRecord* Records() { return reinterpret_cast<ScreenGeometryPoolRecord*>(this + 1); }
};
static_assert(sizeof(ScreenGeometryPoolBlock) % alignof(ScreenGeometryPoolRecord) == 0);

// The process-wide element pool: the first block holds 8 records, each further block twice the previous one.
struct ScreenGeometryPool
{
    static constexpr std::uint32_t FIRST_BLOCK_SIZE = 8;
    // Blocks stop doubling here; a block never needs more records than one list can hold.
    static constexpr std::uint32_t LARGEST_BLOCK_SIZE = 0x10000;

    ScreenGeometryPoolBlock* m_pkBlocks = nullptr;
    ScreenGeometryPoolRecord* m_pkFree = nullptr;
    // Number of records in the next block to be allocated.
    std::uint32_t m_uiBlockSize = FIRST_BLOCK_SIZE;
    std::uint32_t m_uiInUse = 0;
    std::uint32_t m_uiFree = 0;

    // Pops the head of the free list, growing the pool first when the list is empty; null means
    // that the block allocation failed. With the first 8 records all in use, AddBlock adds 16, and
    // the call leaves 9 in use and 15 free.
    ScreenGeometryElement* Take()
    {
        if (!m_pkFree && !AddBlock())
            return nullptr;
        ScreenGeometryPoolRecord* pkRecord = m_pkFree;
        m_pkFree = pkRecord->m_pkNextFree;
        pkRecord->m_pkNextFree = nullptr;
        pkRecord->m_kElement = ScreenGeometryElement();
        m_uiFree--;
        m_uiInUse++;
        return &pkRecord->m_kElement;
    }

    // Takes a record back without freeing its arrays: the reset drops the pointers, so the caller
    // must free them first. The element must have come from Take, since the cast relies on it
    // lying at the start of a pool record.
    void Give(ScreenGeometryElement* pkElement)
    {
        auto* pkRecord = reinterpret_cast<ScreenGeometryPoolRecord*>(pkElement);
        pkRecord->m_kElement = ScreenGeometryElement();
        pkRecord->m_pkNextFree = m_pkFree;
        m_pkFree = pkRecord;
        m_uiFree++;
        m_uiInUse--;
    }

    // Allocates header and records in one piece; a failed allocation leaves the pool as it was.
    bool AddBlock()
    {
        const std::size_t stBytes = sizeof(ScreenGeometryPoolBlock) + sizeof(ScreenGeometryPoolRecord) * m_uiBlockSize;
        auto* pkBlock = static_cast<ScreenGeometryPoolBlock*>(NiEngineAlloc(stBytes));
        if (!pkBlock)
            return false;
        pkBlock->m_pkNext = m_pkBlocks;
        pkBlock->m_uiCount = m_uiBlockSize;
        m_pkBlocks = pkBlock;
        ScreenGeometryPoolRecord* pkRecords = pkBlock->Records();
        // Runs from the last record to the first because each is pushed on the head of the free
        // list, which then hands them out in ascending address order.
        for (std::uint32_t i = m_uiBlockSize; i-- > 0;)
        {
            new (&pkRecords[i]) ScreenGeometryPoolRecord;
            pkRecords[i].m_pkNextFree = m_pkFree;
            m_pkFree = &pkRecords[i];
        }
        m_uiFree += m_uiBlockSize;
        // Doubling from 8 reaches 65536 after 13 steps and stays there.
        if (m_uiBlockSize < LARGEST_BLOCK_SIZE)
            m_uiBlockSize *= 2;
        return true;
    }

    // Frees all blocks or none, since a record still in use would point into freed memory. The
    // free records lie inside the blocks, so the free list and its count are reset too, and the
    // next Take starts again with a block of 8.
    void Release()
    {
        if (m_uiInUse != 0)
            return;
        while (m_pkBlocks)
        {
            // The link is stored in the block itself, so it is read before the block is freed.
            ScreenGeometryPoolBlock* pkNext = m_pkBlocks->m_pkNext;
            NiEngineFree(m_pkBlocks);
            m_pkBlocks = pkNext;
        }
        m_pkFree = nullptr;
        m_uiFree = 0;
        m_uiBlockSize = FIRST_BLOCK_SIZE;
    }
};

// The static is built on the first call, so the pool does not depend on the initialisation order
// of other source files.
ScreenGeometryPool& ScreenGeometryElementPool()
{
    static ScreenGeometryPool s_kPool;
    return s_kPool;
}

NiEngineLock& ScreenGeometryPoolLock()
{
    static NiEngineLock s_kLock;
    return s_kLock;
}

// Serves both pooled elements and the local one of a failed ReadElement; the counts are left as
// they are.
void FreeScreenElementArrays(ScreenGeometryElement& kElement)
{
    NiEngineFree(kElement.m_pkVertex);
    NiEngineFree(kElement.m_pkColor);
    NiEngineFree(kElement.m_pkTexture);
    kElement.m_pkVertex = nullptr;
    kElement.m_pkColor = nullptr;
    kElement.m_pkTexture = nullptr;
}

// Both absent, or both present with equal contents.
bool ScreenElementArraysEqual(const void* pvA, const void* pvB, std::size_t stBytes)
{
    if (!pvA || !pvB)
        return pvA == pvB;
    // Compares bit patterns, not float values: 0.0 and -0.0 count as different.
    return stBytes == 0 || std::memcmp(pvA, pvB, stBytes) == 0;
}

} // namespace

NiScreenGeometryData::NiScreenGeometryData() : m_bPixelAccurate(false), m_kElements(4, 4) {}

NiScreenGeometryData::~NiScreenGeometryData()
{
    ReleaseElements();
}

// Takes the lock once for the whole loop. Arrays are freed before Give, which would otherwise lose
// their pointers.
void NiScreenGeometryData::ReleaseElements()
{
    NiEngineLockGuard kGuard(ScreenGeometryPoolLock());
    for (std::uint16_t i = 0; i < m_kElements.GetSize(); i++)
    {
        ScreenElement* pkElement = m_kElements.GetAt(i);
        if (!pkElement)
            continue;
        FreeScreenElementArrays(*pkElement);
        ScreenGeometryElementPool().Give(pkElement);
        m_kElements.SetAt(i, nullptr);
    }
    m_kElements.RemoveAll();
}

const NiScreenGeometryData::ScreenElement* NiScreenGeometryData::GetElement(std::uint16_t usIndex) const
{
    return usIndex < m_kElements.GetSize() ? m_kElements.GetAt(usIndex) : nullptr;
}

std::uint32_t NiScreenGeometryData::GetPoolRecordsInUse()
{
    NiEngineLockGuard kGuard(ScreenGeometryPoolLock());
    return ScreenGeometryElementPool().m_uiInUse;
}

std::uint32_t NiScreenGeometryData::GetPoolRecordsFree()
{
    NiEngineLockGuard kGuard(ScreenGeometryPoolLock());
    return ScreenGeometryElementPool().m_uiFree;
}

void NiScreenGeometryData::ReleaseElementPool()
{
    NiEngineLockGuard kGuard(ScreenGeometryPoolLock());
    ScreenGeometryElementPool().Release();
}

// --- Streaming -------------------------------------------------------------------------------------------------------

bool NiScreenGeometryData::ReadLegacyTriangles(NiObjectStream& kStream)
{
    // The vertex count stored here replaces the one read with the arrays, which hold only that many vertices:
    // a larger count would address past them.
    std::uint16_t usVertices = 0;
    std::uint16_t usTriangles = 0;
    std::uint16_t usListLength = 0;
    kStream.ReadValue(usVertices);
    kStream.ReadValue(usTriangles);
    kStream.ReadValue(usListLength);
    // Three indices per triangle are required: 2 triangles need a list length of 6. The bytes left
    // are checked before anything is allocated.
    if (kStream.IsMalformed() || usVertices > m_usVertices || usListLength != 3u * usTriangles ||
        !kStream.CheckInputHolds(std::uint64_t(usListLength) * sizeof(std::uint16_t)))
        return false;
    m_usVertices = usVertices;
    m_usTriangles = usTriangles;
    if (usListLength == 0)
        return true;
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * usListLength));
    if (!pusList)
        return false;
    if (!kStream.ReadArray(pusList, usListLength))
    {
        NiEngineFree(pusList);
        return false;
    }
    // From here on this method no longer frees the list. The indices are checked afterwards, and
    // one outside the vertex count fails the load through the caller.
    SetTriangles(usTriangles, pusList);
    for (std::uint16_t i = 0; i < usListLength; i++)
    {
        if (pusList[i] >= m_usVertices)
            return false;
    }
    return true;
}

// Collects the arrays in a local element and takes a pool record last, so a bad file leaves just
// those arrays to free and the pool lock is not held while reading. The caller marks the stream
// malformed on false.
bool NiScreenGeometryData::ReadElement(NiObjectStream& kStream, std::uint16_t usIndex)
{
    std::uint16_t usVertices = 0;
    if (!kStream.ReadValue(usVertices))
        return false;
    // A count of 0 stands alone in the file, with no flags or arrays after it.
    if (usVertices == 0)
    {
        m_kElements.SetAt(usIndex, nullptr);
        return true;
    }

    ScreenElement kLoaded;
    kLoaded.m_usVertices = usVertices;
    bool bHas = false;
    kStream.ReadBool(bHas);
    if (bHas)
        kLoaded.m_pkVertex = reinterpret_cast<NiVector2*>(kStream.ReadNewFloatArray(2ull * usVertices));
    // An absent array is valid; one that was announced but could not be read is not.
    bool bOk = !kStream.IsMalformed() && (!bHas || kLoaded.m_pkVertex);
    if (bOk)
    {
        bHas = false;
        kStream.ReadBool(bHas);
        if (bHas)
            kLoaded.m_pkColor = reinterpret_cast<NiColorA*>(kStream.ReadNewFloatArray(4ull * usVertices));
        bOk = !kStream.IsMalformed() && (!bHas || kLoaded.m_pkColor);
    }
    if (bOk)
    {
        // Texture coordinates have no presence flag; a set count of 0 means none. With 4 vertices
        // and 2 sets, 16 floats are read.
        kStream.ReadValue(kLoaded.m_usTextures);
        if (kLoaded.m_usTextures)
            kLoaded.m_pkTexture =
                reinterpret_cast<NiVector2*>(kStream.ReadNewFloatArray(2ull * usVertices * kLoaded.m_usTextures));
        bOk = !kStream.IsMalformed() && (!kLoaded.m_usTextures || kLoaded.m_pkTexture);
    }

    ScreenElement* pkElement = nullptr;
    if (bOk)
    {
        NiEngineLockGuard kGuard(ScreenGeometryPoolLock());
        pkElement = ScreenGeometryElementPool().Take();
    }
    if (!pkElement)
    {
        FreeScreenElementArrays(kLoaded);
        return false;
    }
    *pkElement = kLoaded;
    // The pool record now owns the arrays; kLoaded has no destructor that would free them.
    m_kElements.SetAt(usIndex, pkElement);
    return true;
}

void NiScreenGeometryData::ReadFromStream(NiObjectStream& kStream)
{
    const bool bLegacy = kStream.GetFileVersion() < VERSION_TRI_SHAPE_DATA;
    if (bLegacy)
        NiGeometryData::ReadFromStream(kStream);
    else
        NiTriShapeData::ReadFromStream(kStream);
    if (kStream.IsMalformed())
        return;

    kStream.ReadBool(m_bPixelAccurate);
    if (bLegacy && !ReadLegacyTriangles(kStream))
    {
        kStream.SetMalformed();
        return;
    }

    // Every element takes at least its u16 vertex count, and the list has 16-bit places.
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // The range check precedes the narrowing to 16 bits below, where 65537 would become 1.
    if (kStream.IsMalformed() || uiCount >= NiTArray<ScreenElement*>::INVALID_INDEX ||
        !kStream.CheckInputHolds(std::uint64_t(uiCount) * sizeof(std::uint16_t)))
    {
        kStream.SetMalformed();
        return;
    }
    // Elements from an earlier load must go back to the pool before their places are reused.
    ReleaseElements();
    const auto usCount = static_cast<std::uint16_t>(uiCount);
    m_kElements.SetSize(usCount);
    // A list that did not get the requested size fails the load before any place is filled.
    if (m_kElements.GetAllocatedSize() != usCount)
    {
        kStream.SetMalformed();
        return;
    }
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        // Elements loaded before the failure stay in the list and are returned by the destructor
        // at the latest.
        if (!ReadElement(kStream, i))
        {
            kStream.SetMalformed();
            return;
        }
    }
}

// Uses the newer layout, with the triangles in the base data, and mirrors the order in which
// ReadElement reads.
void NiScreenGeometryData::WriteToStream(NiObjectStream& kStream)
{
    NiTriShapeData::WriteToStream(kStream);
    kStream.WriteBool(m_bPixelAccurate);
    const std::uint16_t usCount = m_kElements.GetSize();
    kStream.WriteValue(std::uint32_t(usCount));
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        const ScreenElement* pkElement = m_kElements.GetAt(i);
        // An empty place and an element without vertices are both written as 0, so both load as an
        // empty place.
        const std::uint16_t usVertices = pkElement ? pkElement->m_usVertices : 0;
        kStream.WriteValue(usVertices);
        if (usVertices == 0)
            continue;
        kStream.WriteBool(pkElement->m_pkVertex != nullptr);
        if (pkElement->m_pkVertex)
            kStream.WriteArray(&pkElement->m_pkVertex->u, 2u * usVertices);
        kStream.WriteBool(pkElement->m_pkColor != nullptr);
        if (pkElement->m_pkColor)
            kStream.WriteArray(&pkElement->m_pkColor->r, 4u * usVertices);
        // The reader has just this count to tell whether coordinates follow, so a missing array is
        // written as 0 sets.
        const std::uint16_t usTextures = pkElement->m_pkTexture ? pkElement->m_usTextures : 0;
        kStream.WriteValue(usTextures);
        if (usTextures)
            kStream.WriteArray(&pkElement->m_pkTexture->u, 2u * usVertices * usTextures);
    }
}

// Elements are compared place by place, so the same elements in a different order, or with an
// extra empty place, are unequal.
bool NiScreenGeometryData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiTriShapeData::EqualsObject(pkObject))
        return false;
    const auto* pkOther = NiCastTo<NiScreenGeometryData>(pkObject);
    if (!pkOther || m_bPixelAccurate != pkOther->m_bPixelAccurate ||
        m_kElements.GetEffectiveSize() != pkOther->m_kElements.GetEffectiveSize() ||
        m_kElements.GetSize() != pkOther->m_kElements.GetSize())
        return false;
    for (std::uint16_t i = 0; i < m_kElements.GetSize(); i++)
    {
        const ScreenElement* pkA = m_kElements.GetAt(i);
        const ScreenElement* pkB = pkOther->m_kElements.GetAt(i);
        // With at least one pointer null, they match just when both places are empty.
        if (!pkA || !pkB)
        {
            if (pkA != pkB)
                return false;
            continue;
        }
        const std::size_t stVertices = pkA->m_usVertices;
        if (pkA->m_usVertices != pkB->m_usVertices || pkA->m_usTextures != pkB->m_usTextures ||
            !ScreenElementArraysEqual(pkA->m_pkVertex, pkB->m_pkVertex, sizeof(NiVector2) * stVertices) ||
            !ScreenElementArraysEqual(pkA->m_pkColor, pkB->m_pkColor, sizeof(NiColorA) * stVertices) ||
            !ScreenElementArraysEqual(pkA->m_pkTexture, pkB->m_pkTexture,
                                      sizeof(NiVector2) * stVertices * pkA->m_usTextures))
            return false;
    }
    return true;
}

void NiScreenGeometryData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiGeometryData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiScreenGeometryData"));
    pkStrings->Add(NiDebugBoolLine("m_bPixelAccurate", m_bPixelAccurate));
    // Reports the filled places, not the length of the list.
    pkStrings->Add(NiDebugUIntLine("Num Elements", m_kElements.GetEffectiveSize()));
}
