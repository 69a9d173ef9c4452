/*
 * Holds the vertex arrays of a mesh (positions, normals, colours, texture coordinates) and loads,
 * saves, compares, sorts and frees them. An array comes from the engine heap or, during a load,
 * from an object group, and a bit per array remembers which, so that it goes back to the right
 * place. The data flags carry the texture set count and the normal/binormal/tangent method; these
 * size the texture and normal blocks, so the flags and the arrays must change together. Loading
 * takes two passes: ReadFromStream fills the arrays, then ResolveLinks fetches the additional
 * data. Each object also draws a 16-bit id from a counter shared under a lock.
 */
#include "NiGeometryData.h"

#include "NiAdditionalGeometryData.h"
#include "NiColorA.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiEngineLock.h"
#include "NiEngineLockGuard.h"
#include "NiObjectGroup.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiTArray.h"
#include "NiVector2.h"
#include "NiVector3.h"

#include <cstring>
#include <utility>

namespace
{
// The data-id counter and its lock: created at static initialisation, gone at exit.
struct GeometryDataIDCounter
{
    NiEngineLock m_kLock;
    // Starts at 1 and is 16 bits wide: after 65535 it goes on with 0 and the values repeat.
    std::uint16_t m_usNext = 1;
};

// The function-local static is built on the first call, so a geometry data object created by
// another file's static initialiser still finds a working counter and lock.
GeometryDataIDCounter& GetGeometryDataIDCounter()
{
    static GeometryDataIDCounter s_kCounter;
    return s_kCounter;
}

// Binding this reference calls the accessor during static initialisation, so the counter exists
// even when no geometry data has been made by then.
const GeometryDataIDCounter& s_kGeometryDataIDCounterAtStart = GetGeometryDataIDCounter();

// The count arrives in 64 bits and is tested before the cast, since a truncated count would read
// fewer floats than the array holds.
bool ReadGeometryFloats(NiObjectStream& kStream, float* pfValues, std::uint64_t uiFloats)
{
    return uiFloats <= 0xFFFFFFFFu && kStream.ReadArray(pfValues, static_cast<std::uint32_t>(uiFloats));
}
} // namespace

NiGeometryData::RendererData::~RendererData() = default;

std::atomic<std::uint32_t> NiGeometryData::ms_uiLayoutStamp{0};

// Reading and incrementing happen under one lock, so two threads cannot draw the same value from
// one step. The first call returns 1 and leaves 2.
std::uint16_t NiGeometryData::TakeNextID()
{
    GeometryDataIDCounter& kCounter = GetGeometryDataIDCounter();
    NiEngineLockGuard kGuard(kCounter.m_kLock);
    return kCounter.m_usNext++;
}

// Only a snapshot: another thread may take this id as soon as the lock is released.
std::uint16_t NiGeometryData::PeekNextID()
{
    GeometryDataIDCounter& kCounter = GetGeometryDataIDCounter();
    NiEngineLockGuard kGuard(kCounter.m_kLock);
    return kCounter.m_usNext;
}

NiGeometryData::NiGeometryData()
    : m_pkGroup(nullptr), m_usVertices(0), m_usID(TakeNextID()), m_pkVertex(nullptr), m_pkNormal(nullptr),
      m_pkColor(nullptr), m_pkTexture(nullptr), m_usDataFlags(0), m_usDirtyFlags(MUTABLE), m_ucKeepFlags(0),
      m_ucCompressFlags(0), m_pkBuffData(nullptr), m_ucGroupArrays(0)
{
}

// Takes ownership of the arrays. No group bit is set for them, so they are later freed with
// NiEngineFree and must come from the matching allocator. pkTexture must hold usVertices entries
// for each set counted in ucNumTextureSets.
NiGeometryData::NiGeometryData(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal, NiColorA* pkColor,
                               NiVector2* pkTexture, std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits)
    : m_pkGroup(nullptr), m_usVertices(usVertices), m_usID(TakeNextID()), m_pkVertex(pkVertex), m_pkNormal(pkNormal),
      m_pkColor(pkColor), m_pkTexture(pkTexture),
      m_usDataFlags(static_cast<std::uint16_t>((ucNumTextureSets & TEXTURE_SET_MASK) | (usNBTBits & NBT_METHOD_MASK))),
      m_usDirtyFlags(MUTABLE), m_ucKeepFlags(0), m_ucCompressFlags(0), m_pkBuffData(nullptr), m_ucGroupArrays(0)
{
    if (m_usVertices > 0 && m_pkVertex)
        m_kBound.ComputeFromPoints(m_usVertices, m_pkVertex);
}

NiGeometryData::~NiGeometryData()
{
    // The renderer hook runs first, while the arrays and the members are still intact.
    NiRenderer::PurgeGeometryDataHook(this);
    m_spAdditionalGeomData = nullptr;
    ReleaseArray(m_pkVertex, ARRAY_VERTEX);
    ReleaseArray(m_pkNormal, ARRAY_NORMAL);
    ReleaseArray(m_pkColor, ARRAY_COLOR);
    ReleaseArray(m_pkTexture, ARRAY_TEXTURE);
}

// Returns one array to where it came from, as told by its bit in m_ucGroupArrays. The caller's
// pointer is not cleared, so the caller must overwrite it or be going away.
void NiGeometryData::ReleaseArray(void* pvArray, std::uint8_t ucArrayBit)
{
    if (!pvArray)
        return;
    if (m_pkGroup && (m_ucGroupArrays & ucArrayBit))
    {
        // The last use of the group deletes it, which can happen only with this object's last carved array: the
        // object lets go of the group together with that array.
        m_ucGroupArrays &= static_cast<std::uint8_t>(~ucArrayBit);
        NiObjectGroup::GiveBack(m_pkGroup);
        if (m_ucGroupArrays == 0)
            m_pkGroup = nullptr;
    }
    else
    {
        NiEngineFree(pvArray);
    }
}

// Gets memory for an array about to be read, from the group if there is one and from the heap
// otherwise. Any failure marks the stream malformed and gives null, so the caller only has to
// return.
void* NiGeometryData::TakeArray(NiObjectStream& kStream, std::uint64_t uiBytes, std::uint8_t ucArrayBit)
{
    // The size is checked against the input before anything is allocated, so a bad count in a file
    // cannot ask for memory that its data could not fill. The 32-bit limit protects the cast
    // passed to the group.
    if (!kStream.CheckInputHolds(uiBytes) || uiBytes > 0xFFFFFFFFu)
    {
        kStream.SetMalformed();
        return nullptr;
    }
    void* pvArray = m_pkGroup ? m_pkGroup->Take(static_cast<std::uint32_t>(uiBytes))
                              : NiEngineAlloc(static_cast<std::size_t>(uiBytes));
    if (!pvArray)
        kStream.SetMalformed();
    else if (m_pkGroup)
        m_ucGroupArrays |= ucArrayBit;
    return pvArray;
}

NiAdditionalGeometryData* NiGeometryData::GetAdditionalGeometryData() const
{
    return m_spAdditionalGeomData;
}

void NiGeometryData::SetAdditionalData(NiAdditionalGeometryData* pkData)
{
    m_spAdditionalGeomData = pkData;
}

// Swaps in new arrays and takes ownership of them. A pointer equal to the current one is kept,
// along with its group bit, so a caller can replace some arrays and pass the others back; a kept
// array must be large enough for the new vertex and set counts. New arrays must come from the
// engine heap, because releasing the old one leaves their bit clear.
void NiGeometryData::ReplaceArrays(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal,
                                   NiColorA* pkColor, NiVector2* pkTexture, std::uint8_t ucNumTextureSets,
                                   std::uint16_t usNBTBits)
{
    if (m_pkVertex != pkVertex)
        ReleaseArray(m_pkVertex, ARRAY_VERTEX);
    if (m_pkNormal != pkNormal)
        ReleaseArray(m_pkNormal, ARRAY_NORMAL);
    if (m_pkColor != pkColor)
        ReleaseArray(m_pkColor, ARRAY_COLOR);
    if (m_pkTexture != pkTexture)
        ReleaseArray(m_pkTexture, ARRAY_TEXTURE);
    m_usVertices = usVertices;
    m_pkVertex = pkVertex;
    m_pkNormal = pkNormal;
    m_pkColor = pkColor;
    m_pkTexture = pkTexture;
    // Asked only after m_usVertices is stored, since the count is derived from it. With no active
    // vertices or no positions the old bound stays.
    const std::uint16_t usActive = GetActiveVertexCount();
    if (usActive > 0 && m_pkVertex)
        m_kBound.ComputeFromPoints(usActive, m_pkVertex);
    // Bits 6 to 11 of the old flags survive and the set count and method come from the arguments.
    // Old flags of 0x1042, for example, contribute only 0x0040.
    m_usDataFlags = static_cast<std::uint16_t>((m_usDataFlags & 0x0FC0) | (ucNumTextureSets & TEXTURE_SET_MASK) |
                                               (usNBTBits & NBT_METHOD_MASK));
    // Bumped last, when pointers, count and flags agree again.
    BumpLayoutStamp();
}

// Makes sure a normal block exists, sized by the current method: 100 vertices at one vector each
// take 1200 bytes, at three vectors 3600. An existing block is kept and, with bInitialize, zeroed
// at the current size, so it must have been made for the same method and vertex count. Without
// bInitialize a new block has undefined contents. False means the allocation failed and there are
// still no normals.
bool NiGeometryData::CreateNormals(bool bInitialize)
{
    const std::size_t uiVectors = std::size_t(m_usVertices) * GetNormalBlockVectors();
    if (!m_pkNormal)
    {
        m_pkNormal = static_cast<NiVector3*>(NiEngineAlloc(uiVectors * sizeof(NiVector3)));
        if (!m_pkNormal)
            return false;
        BumpLayoutStamp();
    }
    if (bInitialize)
        std::memset(static_cast<void*>(m_pkNormal), 0, uiVectors * sizeof(NiVector3));
    return true;
}

// Sets lie one after the other, not interleaved: with 100 vertices, set 2 starts at element 200.
// Null is returned for a set beyond the count.
NiVector2* NiGeometryData::GetTextureSet(std::uint16_t usSet) const
{
    if (!m_pkTexture || usSet >= GetTextureSets())
        return nullptr;
    return m_pkTexture + std::size_t(usSet) * m_usVertices;
}

// The request is ignored here; GetActiveVertexCount goes on returning the full vertex count.
void NiGeometryData::SetActiveVertexCount(std::uint16_t) {}

std::uint16_t NiGeometryData::GetActiveVertexCount() const
{
    return m_usVertices;
}

bool NiGeometryData::HasVertexData(std::uint32_t uiKind) const
{
    // Buffer data is asked first, so a kind held only there is reported even when the array here
    // is null.
    if (m_pkBuffData && m_pkBuffData->ContainsVertexData(uiKind))
        return true;
    switch (uiKind)
    {
    case POSITION:
        return m_pkVertex != nullptr;
    case NORMAL:
        return m_pkNormal != nullptr;
    case COLOR:
        return m_pkColor != nullptr;
    case TANGENT:
    case BINORMAL:
        // Tangents and binormals share the normal block, so they exist only when there is one and
        // the method is not zero.
        return m_pkNormal != nullptr && GetNormalBinormalTangentMethod() != 0;
    default:
        // A set counts as present when its index is below the set count: TEXCOORD2 needs at least
        // three sets.
        if (uiKind >= TEXCOORD0 && uiKind <= TEXCOORD7)
            return m_pkTexture != nullptr && GetTextureSets() > uiKind - TEXCOORD0;
        return false;
    }
}

void NiGeometryData::ComputeNormals() {}

const char* NiGeometryData::GetVertexDataKindName(std::uint32_t uiKind)
{
    // Indexed by kind, so the order must follow the kind values, with BINORMAL last. The names are
    // literals and must not be freed.
    static const char* const s_apcNames[] = {"NiPosition",  "NiBlendWeight", "NiBlendIndices", "NiNormal",
                                             "NiColor",     "NiTexCoord0",   "NiTexCoord1",    "NiTexCoord2",
                                             "NiTexCoord3", "NiTexCoord4",   "NiTexCoord5",    "NiTexCoord6",
                                             "NiTexCoord7", "NiTangent",     "NiBinormal"};
    if (uiKind & EXTRA_DATA_BIT)
        return "ExtraData";
    return uiKind <= BINORMAL ? s_apcNames[uiKind] : "UNKNOWN";
}

int NiGeometryData::CompareVertices(std::uint16_t usA, std::uint16_t usB, std::uint32_t uiMask) const
{
    // Walks the members as consecutive floats from the first one. The comparison is exact, with no
    // tolerance, and a NaN counts as equal because neither test holds.
    auto Compare = [](const float* pfA, const float* pfB, std::uint32_t uiCount) -> int
    {
        for (std::uint32_t i = 0; i < uiCount; i++)
        {
            if (pfA[i] < pfB[i])
                return -1;
            if (pfA[i] > pfB[i])
                return 1;
        }
        return 0;
    };
    int iResult = 0;
    if ((uiMask & 0x1) && m_pkVertex && (iResult = Compare(&m_pkVertex[usA].x, &m_pkVertex[usB].x, 3)) != 0)
        return iResult;
    if ((uiMask & 0x2) && m_pkNormal && (iResult = Compare(&m_pkNormal[usA].x, &m_pkNormal[usB].x, 3)) != 0)
        return iResult;
    if ((uiMask & 0x4) && m_pkColor && (iResult = Compare(&m_pkColor[usA].r, &m_pkColor[usB].r, 4)) != 0)
        return iResult;
    if ((uiMask & 0x8) && m_pkTexture)
    {
        for (std::uint16_t usSet = 0; usSet < GetTextureSets(); usSet++)
        {
            const NiVector2* pkSet = GetTextureSet(usSet);
            if ((iResult = Compare(&pkSet[usA].u, &pkSet[usB].u, 2)) != 0)
                return iResult;
        }
    }
    return 0;
}

// Produces two arrays that are inverses of each other: pusOrder gives the vertex at each sorted
// place, pusRank the place of each vertex. An order of 2, 0, 1 gives ranks 1, 2, 0. The caller
// owns both and frees them with NiEngineFree. Both are null when there are no vertices or memory
// runs out. Vertices that compare equal come in no particular order.
void NiGeometryData::SortVertexOrder(std::uint16_t*& pusOrder, std::uint16_t*& pusRank, std::uint32_t uiMask) const
{
    pusOrder = nullptr;
    pusRank = nullptr;
    if (m_usVertices == 0)
        return;
    pusOrder = static_cast<std::uint16_t*>(NiEngineAlloc(std::size_t(m_usVertices) * sizeof(std::uint16_t)));
    pusRank = static_cast<std::uint16_t*>(NiEngineAlloc(std::size_t(m_usVertices) * sizeof(std::uint16_t)));
    // One of the two may have been allocated, so both are freed and cleared; a caller never gets
    // one without the other.
    if (!pusOrder || !pusRank)
    {
        NiEngineFree(pusOrder);
        NiEngineFree(pusRank);
        pusOrder = nullptr;
        pusRank = nullptr;
        return;
    }
    for (std::uint16_t i = 0; i < m_usVertices; i++)
        pusOrder[i] = i;
    SortRange(pusOrder, 0, m_usVertices - 1, uiMask);
    for (std::uint16_t i = 0; i < m_usVertices; i++)
        pusRank[pusOrder[i]] = i;
}

void NiGeometryData::SortRange(std::uint16_t* pusOrder, std::int32_t iLow, std::int32_t iHigh,
                               std::uint32_t uiMask) const
{
    // Quicksort with a median-of-three pivot and partitioning from both ends. The smaller part is sorted by
    // recursion and the larger one by the loop, which bounds the recursion depth; the result is the same as
    // with any other order of the two parts.
    while (iLow < iHigh)
    {
        std::uint16_t usA = pusOrder[iLow];
        std::uint16_t usB = pusOrder[(iLow + iHigh) / 2];
        std::uint16_t usC = pusOrder[iHigh];
        if (CompareVertices(usA, usB, uiMask) > 0)
            std::swap(usA, usB);
        if (CompareVertices(usB, usC, uiMask) > 0)
            std::swap(usB, usC);
        if (CompareVertices(usA, usB, uiMask) > 0)
            std::swap(usA, usB);
        // The pivot is kept as a vertex number, not as a place in pusOrder, because the swaps
        // below move entries about.
        const std::uint16_t usPivot = usB;

        // Signed indices are needed, as j can end at -1. With keys 3, 1, 2 the pivot is 2; the
        // first swap gives 2, 1, 3, then i stops at 2 and j at 1, leaving the left pair for the
        // next round.
        std::int32_t i = iLow;
        std::int32_t j = iHigh;
        while (i <= j)
        {
            // Both scans stop at entries equal to the pivot, which keeps them inside the range
            // without a bounds test.
            while (CompareVertices(pusOrder[i], usPivot, uiMask) < 0)
                i++;
            while (CompareVertices(pusOrder[j], usPivot, uiMask) > 0)
                j--;
            // An entry may be swapped with itself when i equals j; both indices must still step
            // on, or the loop would not end.
            if (i <= j)
            {
                std::swap(pusOrder[i], pusOrder[j]);
                i++;
                j--;
            }
        }
        // An entry left between j and i equals the pivot and is already in place. Recursing only
        // into the smaller part at least halves the range each time, so 65535 vertices need no
        // more than about 16 levels.
        if (j - iLow < iHigh - i)
        {
            if (iLow < j)
                SortRange(pusOrder, iLow, j, uiMask);
            iLow = i;
        }
        else
        {
            if (i < iHigh)
                SortRange(pusOrder, i, iHigh, uiMask);
            iHigh = j;
        }
    }
}

// Adds up the bytes of the arrays present, whether from heap or group; additional data is not
// counted. For 100 vertices with positions, one normal vector each, colours and two texture sets:
// 1200 + 1200 + 1600 + 1600 = 5600.
std::uint32_t NiGeometryData::GetBlockAllocSize() const
{
    std::uint32_t uiSize = 0;
    if (m_pkVertex)
        uiSize += 12u * m_usVertices;
    if (m_pkNormal)
        uiSize += 12u * GetNormalBlockVectors() * m_usVertices;
    if (m_pkColor)
        uiSize += 16u * m_usVertices;
    if (m_pkTexture)
        uiSize += 8u * GetTextureSets() * m_usVertices;
    return uiSize;
}

// Reads the fields in file order, which depends on the version. The array members are overwritten
// without being released, so the object must be newly made. On a failed array the rest is left
// unread; arrays already taken stay in their members and the destructor returns them.
void NiGeometryData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    if (uiVersion >= 0x0A010072)
    {
        std::uint32_t uiGroup = 0;
        kStream.ReadValue(uiGroup);
        // Must come before the first TakeArray, which uses the group to decide where memory comes
        // from.
        SetObjectGroup(kStream.GetGroupAt(uiGroup));
    }
    kStream.ReadValue(m_usVertices);
    if (uiVersion >= 0x0A000110)
    {
        kStream.ReadValue(m_ucKeepFlags);
        kStream.ReadValue(m_ucCompressFlags);
    }

    bool bHas = false;
    kStream.ReadBool(bHas);
    if (bHas)
    {
        m_pkVertex =
            static_cast<NiVector3*>(TakeArray(kStream, std::uint64_t(m_usVertices) * sizeof(NiVector3), ARRAY_VERTEX));
        if (!m_pkVertex || !ReadGeometryFloats(kStream, &m_pkVertex->x, std::uint64_t(m_usVertices) * 3))
            return;
    }

    // In these versions the flags precede the normals because the method decides how many vectors
    // the block holds. Older files are read with the flags still zero at this point, so their
    // normals are sized for method 0.
    if (uiVersion >= 0x0A000002)
        kStream.ReadValue(m_usDataFlags);

    bHas = false;
    kStream.ReadBool(bHas);
    if (bHas)
    {
        const std::uint64_t uiVectors = std::uint64_t(m_usVertices) * GetNormalBlockVectors();
        m_pkNormal = static_cast<NiVector3*>(TakeArray(kStream, uiVectors * sizeof(NiVector3), ARRAY_NORMAL));
        if (!m_pkNormal || !ReadGeometryFloats(kStream, &m_pkNormal->x, uiVectors * 3))
            return;
    }

    kStream.ReadValue(m_kBound.m_kCenter.x);
    kStream.ReadValue(m_kBound.m_kCenter.y);
    kStream.ReadValue(m_kBound.m_kCenter.z);
    kStream.ReadValue(m_kBound.m_fRadius);

    bHas = false;
    kStream.ReadBool(bHas);
    if (bHas)
    {
        m_pkColor =
            static_cast<NiColorA*>(TakeArray(kStream, std::uint64_t(m_usVertices) * sizeof(NiColorA), ARRAY_COLOR));
        if (!m_pkColor || !ReadGeometryFloats(kStream, &m_pkColor->r, std::uint64_t(m_usVertices) * 4))
            return;
    }

    // Older files keep the flags after the colours. Before 0x0500000A there is only a set count,
    // which is masked so that it cannot set other flag bits.
    if (uiVersion >= 0x0500000A && uiVersion < 0x0A000002)
    {
        kStream.ReadValue(m_usDataFlags);
    }
    else if (uiVersion < 0x0500000A)
    {
        std::uint16_t usSets = 0;
        kStream.ReadValue(usSets);
        m_usDataFlags = usSets & TEXTURE_SET_MASK;
    }

    // There is no presence flag for texture coordinates; the set count alone says whether they
    // follow. 100 vertices with two sets make 200 coordinates, 1600 bytes or 400 floats.
    const std::uint64_t uiCoordinates = std::uint64_t(m_usVertices) * GetTextureSets();
    if (uiCoordinates > 0)
    {
        m_pkTexture = static_cast<NiVector2*>(TakeArray(kStream, uiCoordinates * sizeof(NiVector2), ARRAY_TEXTURE));
        if (!m_pkTexture || !ReadGeometryFloats(kStream, &m_pkTexture->u, uiCoordinates * 2))
            return;
    }

    // Files older than this leave the MUTABLE value from the constructor.
    if (uiVersion >= 0x0500000A)
        kStream.ReadValue(m_usDirtyFlags);
    // Only the link is noted here; ResolveLinks fetches the object under the same version test.
    // The two tests must stay alike, or links and objects would no longer pair up.
    if (uiVersion >= 0x0A030007)
        kStream.ReadLinkId();
}

void NiGeometryData::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= 0x0A030007)
        m_spAdditionalGeomData = kStream.GetNextLinkedObjectAs<NiAdditionalGeometryData>();
}

// When the base class declines, the additional data is not visited either.
bool NiGeometryData::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    if (m_spAdditionalGeomData)
        m_spAdditionalGeomData->RegisterWithStream(kStream);
    return true;
}

// Writes one layout only, with the flags ahead of the normals. The order must match what
// ReadFromStream expects for the newest version it tests.
void NiGeometryData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteValue(kStream.GetGroupIndex(m_pkGroup));
    kStream.WriteValue(m_usVertices);
    kStream.WriteValue(m_ucKeepFlags);
    kStream.WriteValue(m_ucCompressFlags);

    kStream.WriteBool(m_pkVertex != nullptr);
    if (m_pkVertex)
        kStream.WriteArray(&m_pkVertex->x, 3u * m_usVertices);

    // A reader takes the set count as proof that coordinates follow, so the count is cleared in
    // the written copy when there is no texture array. The object's own flags do not change.
    std::uint16_t usDataFlags = m_usDataFlags;
    if (!m_pkTexture)
        usDataFlags &= static_cast<std::uint16_t>(~TEXTURE_SET_MASK);
    kStream.WriteValue(usDataFlags);

    kStream.WriteBool(m_pkNormal != nullptr);
    if (m_pkNormal)
        kStream.WriteArray(&m_pkNormal->x, 3u * GetNormalBlockVectors() * m_usVertices);

    // Works on a copy so that saving leaves the object's bound untouched. Values within 1e-8 of
    // zero are written as plain zero: 5e-9 becomes 0, 2e-8 is kept.
    NiBoundSphere kBound = m_kBound;
    for (float* pf : {&kBound.m_kCenter.x, &kBound.m_kCenter.y, &kBound.m_kCenter.z, &kBound.m_fRadius})
    {
        if (*pf != 0.0f && *pf >= -1e-8f && *pf <= 1e-8f)
            *pf = 0.0f;
        kStream.WriteValue(*pf);
    }

    kStream.WriteBool(m_pkColor != nullptr);
    if (m_pkColor)
        kStream.WriteArray(&m_pkColor->r, 4u * m_usVertices);

    const std::uint32_t uiCoordinates = std::uint32_t(m_usVertices) * GetTextureSets();
    if (m_pkTexture && uiCoordinates > 0)
        kStream.WriteArray(&m_pkTexture->u, 2u * uiCoordinates);

    // Only the consistency bits are saved. Loading assigns the whole word, so the other bits are
    // clear after reading such a file.
    kStream.WriteValue(static_cast<std::uint16_t>(m_usDirtyFlags & CONSISTENCY_MASK));
    kStream.WriteLinkId(m_spAdditionalGeomData);
}

// Compares contents, not identity: the id, the dirty flags and the group are left out. Counts and
// the presence of each array are checked before its loop, so both sides can be indexed alike.
bool NiGeometryData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiGeometryData*>(pkObject);
    const std::uint32_t uiCount = m_usVertices;
    if (uiCount != pkOther->m_usVertices || (m_pkVertex == nullptr) != (pkOther->m_pkVertex == nullptr) ||
        m_ucKeepFlags != pkOther->m_ucKeepFlags || m_ucCompressFlags != pkOther->m_ucCompressFlags)
        return false;
    for (std::uint32_t i = 0; m_pkVertex && i < uiCount; i++)
    {
        if (m_pkVertex[i] != pkOther->m_pkVertex[i])
            return false;
    }
    if ((m_pkNormal == nullptr) != (pkOther->m_pkNormal == nullptr))
        return false;
    if (m_pkNormal)
    {
        // The method sets the length of the normal block, so it must match before the loop runs
        // over both blocks.
        if (GetNormalBinormalTangentMethod() != pkOther->GetNormalBinormalTangentMethod())
            return false;
        for (std::uint32_t i = 0; i < uiCount * GetNormalBlockVectors(); i++)
        {
            if (m_pkNormal[i] != pkOther->m_pkNormal[i])
                return false;
        }
    }
    if (m_kBound != pkOther->m_kBound || (m_pkColor == nullptr) != (pkOther->m_pkColor == nullptr))
        return false;
    for (std::uint32_t i = 0; m_pkColor && i < uiCount; i++)
    {
        if (m_pkColor[i] != pkOther->m_pkColor[i])
            return false;
    }
    if ((m_pkTexture == nullptr) != (pkOther->m_pkTexture == nullptr))
        return false;
    if (m_pkTexture)
    {
        if (GetTextureSets() != pkOther->GetTextureSets())
            return false;
        for (std::uint32_t i = 0; i < uiCount * GetTextureSets(); i++)
        {
            if (m_pkTexture[i] != pkOther->m_pkTexture[i])
                return false;
        }
    }
    const NiAdditionalGeometryData* pkA = m_spAdditionalGeomData;
    const NiAdditionalGeometryData* pkB = pkOther->m_spAdditionalGeomData;
    // Two absent objects are equal; one absent and one present are not.
    if (!pkA || !pkB)
        return pkA == pkB;
    return pkA->EqualsObject(pkB);
}

void NiGeometryData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiGeometryData"));
    pkStrings->Add(NiDebugUShortLine("m_usVertices", m_usVertices));
    pkStrings->Add(NiDebugPointerLine("m_pkVertex", m_pkVertex));
    pkStrings->Add(NiDebugPointerLine("m_pkNormal", m_pkNormal));
    pkStrings->Add(NiDebugIntLine("NormalBinormalTangent", GetNormalBinormalTangentMethod()));
    pkStrings->Add(m_kBound.GetViewerString("m_kBound"));
    pkStrings->Add(NiDebugPointerLine("m_pkColor", m_pkColor));
    pkStrings->Add(NiDebugUShortLine("Num Texture Sets", GetTextureSets()));
    pkStrings->Add(NiDebugPointerLine("m_pkTexture", m_pkTexture));
    pkStrings->Add(NiDebugUShortLine("m_usDirtyFlags", m_usDirtyFlags));
    pkStrings->Add(NiDebugUIntLine("m_ucKeepFlags", m_ucKeepFlags));
    pkStrings->Add(NiDebugUIntLine("m_ucCompressFlags", m_ucCompressFlags));
    // Without additional data a line with 0 is added, so that its absence shows in the list.
    if (m_spAdditionalGeomData)
        m_spAdditionalGeomData->AddDebugStrings(pkStrings);
    else
        pkStrings->Add(NiDebugUIntLine("m_spAdditionalGeomData", 0));
}
