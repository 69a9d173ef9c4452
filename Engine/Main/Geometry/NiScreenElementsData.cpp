/*
 * Packs many small polygons into one shared vertex array and one shared triangle list, so that
 * they form a single piece of geometry. Insert appends a polygon, growing the arrays when needed,
 * and returns a handle. The handle is an index into m_ausPIndexer, which gives the position of the
 * record in m_akPolygon; the record in turn gives the polygon's ranges of vertices and indices.
 * The setters find their polygon through PolygonOf and then mark what changed. The maxima are
 * capacities and must not fall below the amounts in use, which loading checks before it enlarges
 * the arrays.
 */
#include "NiScreenElementsData.h"

#include "NiColorA.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiTArray.h"
#include "NiVector2.h"
#include "NiVector3.h"

#include <cstring>

// Starts with no arrays and zero capacity; the first Insert allocates them. The growth steps must
// not be zero, because GrownMaximum divides by them.
NiScreenElementsData::NiScreenElementsData()
    : m_akPolygon(nullptr), m_ausPIndexer(nullptr), m_usMaxPQuantity(0), m_usPGrowBy(1), m_usPQuantity(0),
      m_usMaxVQuantity(0), m_usVGrowBy(1), m_usMaxIQuantity(0), m_usIGrowBy(3), m_bBoundNeedsUpdate(false)
{
}

NiScreenElementsData::NiScreenElementsData(bool bWantNormals, bool bWantColors, std::uint16_t usNumTextureSets,
                                           int iMaxPQuantity, int iPGrowBy, int iMaxVQuantity, int iVGrowBy,
                                           int iMaxTQuantity, int iTGrowBy)
    : NiScreenElementsData()
{
    // Values of zero or less become 1 and large ones are cut to the limit. The triangle limit
    // 0x5555 is 21845, and three times that is 65535, the largest 16-bit count of indices.
    const auto Positive = [](int iValue, int iLimit) { return iValue > 0 ? (iValue < iLimit ? iValue : iLimit) : 1; };
    m_usMaxPQuantity = static_cast<std::uint16_t>(Positive(iMaxPQuantity, 0xFFFF));
    m_usPGrowBy = static_cast<std::uint16_t>(Positive(iPGrowBy, 0xFFFF));
    m_usMaxVQuantity = static_cast<std::uint16_t>(Positive(iMaxVQuantity, 0xFFFF));
    m_usVGrowBy = static_cast<std::uint16_t>(Positive(iVGrowBy, 0xFFFF));
    m_usMaxIQuantity = static_cast<std::uint16_t>(3 * Positive(iMaxTQuantity, 0x5555));
    m_usIGrowBy = static_cast<std::uint16_t>(3 * Positive(iTGrowBy, 0x5555));

    // Replaces just the bits under TEXTURE_SET_MASK and keeps the other flags. Bits of
    // usNumTextureSets outside the mask are lost.
    m_usDataFlags =
        static_cast<std::uint16_t>((m_usDataFlags & ~TEXTURE_SET_MASK) | (usNumTextureSets & TEXTURE_SET_MASK));
    const std::uint16_t usMaxP = m_usMaxPQuantity;
    const std::uint16_t usMaxV = m_usMaxVQuantity;
    const std::uint16_t usMaxI = m_usMaxIQuantity;
    // The capacities go back to zero because nothing is allocated yet: ResizePolygons copies as
    // many old records as m_usMaxPQuantity claims, and would otherwise copy from a null array.
    m_usMaxPQuantity = m_usMaxVQuantity = m_usMaxIQuantity = 0;
    // Marker arrays make the resize allocate the ones asked for (null arrays stay absent).
    m_pkNormal = bWantNormals ? static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3))) : nullptr;
    m_pkColor = bWantColors ? static_cast<NiColorA*>(NiEngineAlloc(sizeof(NiColorA))) : nullptr;
    // The one-entry arrays are tested for presence but their contents are not read, since no
    // vertices are in use yet. ResizeVertexArrays releases them when it installs the real ones.
    m_pkTexture = GetTextureSets() ? static_cast<NiVector2*>(NiEngineAlloc(sizeof(NiVector2))) : nullptr;
    ResizePolygons(usMaxP);
    ResizeVertexArrays(usMaxV);
    ResizeIndexArray(usMaxI);
}

NiScreenElementsData::~NiScreenElementsData()
{
    NiEngineFree(m_akPolygon);
    NiEngineFree(m_ausPIndexer);
}

bool NiScreenElementsData::ResizePolygons(std::uint16_t usMaxPQuantity)
{
    // Refuses to cut off records in use.
    if (usMaxPQuantity < m_usPQuantity)
        return false;
    // A capacity of 0 still allocates one entry, so a null result means that memory ran out. Both
    // arrays are allocated before the old ones are touched, so a failure leaves the data as it
    // was.
    auto* akPolygon = static_cast<Polygon*>(NiEngineAlloc(sizeof(Polygon) * (usMaxPQuantity ? usMaxPQuantity : 1)));
    auto* ausIndexer =
        static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * (usMaxPQuantity ? usMaxPQuantity : 1)));
    if (!akPolygon || !ausIndexer)
    {
        NiEngineFree(akPolygon);
        NiEngineFree(ausIndexer);
        return false;
    }
    // Growing from 4 to 6 copies slots 0 to 3 and leaves slots 4 and 5 with zeroed records and
    // free handles. The old capacity is copied, not just the polygons in use.
    const std::uint16_t usKeep = m_usMaxPQuantity < usMaxPQuantity ? m_usMaxPQuantity : usMaxPQuantity;
    std::memset(static_cast<void*>(akPolygon), 0, sizeof(Polygon) * usMaxPQuantity);
    for (std::uint16_t i = 0; i < usMaxPQuantity; i++)
        ausIndexer[i] = FREE_HANDLE;
    if (usKeep)
    {
        std::memcpy(static_cast<void*>(akPolygon), m_akPolygon, sizeof(Polygon) * usKeep);
        std::memcpy(ausIndexer, m_ausPIndexer, sizeof(std::uint16_t) * usKeep);
    }
    NiEngineFree(m_akPolygon);
    NiEngineFree(m_ausPIndexer);
    m_akPolygon = akPolygon;
    m_ausPIndexer = ausIndexer;
    m_usMaxPQuantity = usMaxPQuantity;
    return true;
}

bool NiScreenElementsData::ResizeVertexArrays(std::uint16_t usMaxVQuantity)
{
    // Every present array is replaced by one of usMaxVQuantity entries (per texture set), keeping the vertices in
    // use; the loaded arrays may come from an object group, so the old ones go back through ReleaseArray.
    if (usMaxVQuantity < m_usVertices)
        return false;
    const std::size_t stMax = usMaxVQuantity ? usMaxVQuantity : 1;
    const std::size_t stKeep = m_usVertices < usMaxVQuantity ? m_usVertices : usMaxVQuantity;
    const std::size_t stSets = GetTextureSets();

    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * stMax));
    auto* pkNormal = m_pkNormal ? static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * stMax)) : nullptr;
    auto* pkColor = m_pkColor ? static_cast<NiColorA*>(NiEngineAlloc(sizeof(NiColorA) * stMax)) : nullptr;
    // Texture coordinates follow the set count: data loaded without vertices has sets but no array yet.
    auto* pkTexture = stSets ? static_cast<NiVector2*>(NiEngineAlloc(sizeof(NiVector2) * stMax * stSets)) : nullptr;
    // If one allocation fails, the new arrays are dropped together and the old ones stay in place,
    // so the arrays cannot end up with different capacities.
    if (!pkVertex || (m_pkNormal && !pkNormal) || (m_pkColor && !pkColor) || (stSets && !pkTexture))
    {
        NiEngineFree(pkVertex);
        NiEngineFree(pkNormal);
        NiEngineFree(pkColor);
        NiEngineFree(pkTexture);
        return false;
    }

    for (std::size_t i = 0; i < stMax; i++)
    {
        // Entries beyond the vertices in use get defaults: position at the origin, normal along
        // negative z, and zero colour and alpha.
        pkVertex[i] = i < stKeep && m_pkVertex ? m_pkVertex[i] : NiVector3(0.0f, 0.0f, 0.0f);
        if (pkNormal)
            pkNormal[i] = i < stKeep ? m_pkNormal[i] : NiVector3(0.0f, 0.0f, -1.0f);
        if (pkColor)
            pkColor[i] = i < stKeep ? m_pkColor[i] : NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (pkTexture)
    {
        // Set s of the vertices in use starts at s x (vertices in use), in the old array as in the new one.
        std::memset(static_cast<void*>(pkTexture), 0, sizeof(NiVector2) * stMax * stSets);
        for (std::size_t s = 0; s < stSets && stKeep && m_pkTexture; s++)
            std::memcpy(static_cast<void*>(pkTexture + s * m_usVertices), m_pkTexture + s * m_usVertices,
                        sizeof(NiVector2) * stKeep);
    }

    // The old arrays can go only now, after their contents have been copied.
    ReleaseArray(m_pkVertex, ARRAY_VERTEX);
    ReleaseArray(m_pkNormal, ARRAY_NORMAL);
    ReleaseArray(m_pkColor, ARRAY_COLOR);
    ReleaseArray(m_pkTexture, ARRAY_TEXTURE);
    m_pkVertex = pkVertex;
    m_pkNormal = pkNormal;
    m_pkColor = pkColor;
    m_pkTexture = pkTexture;
    BumpLayoutStamp();
    m_usMaxVQuantity = usMaxVQuantity;
    return true;
}

bool NiScreenElementsData::ResizeIndexArray(std::uint16_t usMaxIQuantity)
{
    // Refuses to cut off indices in use. Growth to the same or a larger size keeps the list and
    // zeroes the rest.
    if (usMaxIQuantity < m_uiTriListLength)
        return false;
    auto* pusList =
        static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * (usMaxIQuantity ? usMaxIQuantity : 1)));
    if (!pusList)
        return false;
    std::memset(pusList, 0, sizeof(std::uint16_t) * usMaxIQuantity);
    const std::uint32_t uiKeep = m_uiTriListLength < usMaxIQuantity ? m_uiTriListLength : usMaxIQuantity;
    if (uiKeep && m_pusTriList)
        std::memcpy(pusList, m_pusTriList, sizeof(std::uint16_t) * uiKeep);
    FreeTriList();
    m_pusTriList = pusList;
    // The new list was allocated here, so it belongs to this object even if the previous one did
    // not.
    m_bTriListNotOwned = false;
    m_usMaxIQuantity = usMaxIQuantity;
    return true;
}

std::uint16_t NiScreenElementsData::GrownMaximum(std::uint32_t uiMax, std::uint32_t uiExcess, std::uint32_t uiGrowBy)
{
    // Grows by whole steps: grow-by x (round(excess / grow-by) + 1).
    const auto uiSteps = static_cast<std::uint32_t>(float(uiExcess) / float(uiGrowBy) + 0.5f) + 1;
    // The result covers the need, because rounding loses at most half a step and one whole step is
    // added. Maximum 10, excess 5 and step 4 give 1.25, rounded to 1, plus 1: two steps, so 18 for
    // a need of 15. The cap at 0xFFFF still suffices, as Insert has already turned down larger
    // needs.
    const std::uint64_t uiNew = std::uint64_t(uiMax) + std::uint64_t(uiGrowBy) * uiSteps;
    return static_cast<std::uint16_t>(uiNew > 0xFFFF ? 0xFFFF : uiNew);
}

int NiScreenElementsData::Insert(std::uint16_t usNumVertices, std::uint16_t usNumTriangles,
                                 const std::uint16_t* pusTriList)
{
    // A polygon needs three vertices, and a triangle count needs a list to go with it. Zero
    // triangles asks for a fan, in which case the list is ignored.
    if (usNumVertices < 3 || (usNumTriangles > 0 && !pusTriList))
        return -1;
    const bool bFan = usNumTriangles == 0;
    // A fan over n vertices has n - 2 triangles, so 4 vertices give 2.
    const std::uint16_t usTriangles = bFan ? static_cast<std::uint16_t>(usNumVertices - 2) : usNumTriangles;

    // Every count stays within 16 bits (handles below FREE_HANDLE, indices within the u16 maximum), so that no
    // count wraps and no write lands past the arrays.
    const std::uint32_t uiVertices = std::uint32_t(m_usVertices) + usNumVertices;
    const std::uint32_t uiTriangles = std::uint32_t(m_usTriangles) + usTriangles;
    if (m_usPQuantity >= FREE_HANDLE || uiVertices > 0xFFFF || 3 * uiTriangles > 0xFFFF)
        return -1;

    if (std::uint32_t(m_usPQuantity) + 1 > m_usMaxPQuantity)
    {
        // One step is enough, since a single polygon is added and the step is at least 1.
        const std::uint32_t uiMaxP = std::uint32_t(m_usMaxPQuantity) + m_usPGrowBy;
        if (!ResizePolygons(static_cast<std::uint16_t>(uiMaxP > 0xFFFF ? 0xFFFF : uiMaxP)))
            return -1;
    }
    // Growth comes before the record and the counts are written, so a failed allocation returns
    // with the polygons unchanged, though a capacity may already have grown.
    if (uiVertices > m_usMaxVQuantity &&
        !ResizeVertexArrays(GrownMaximum(m_usMaxVQuantity, uiVertices - m_usMaxVQuantity, m_usVGrowBy)))
        return -1;
    if (3 * uiTriangles > m_usMaxIQuantity &&
        !ResizeIndexArray(GrownMaximum(m_usMaxIQuantity, 3 * uiTriangles - m_usMaxIQuantity, m_usIGrowBy)))
        return -1;

    const std::uint16_t usP = m_usPQuantity;
    // The reference is taken after ResizePolygons, which may have moved the records to a new
    // array.
    Polygon& kPolygon = m_akPolygon[usP];
    kPolygon.m_usNumVertices = usNumVertices;
    kPolygon.m_usVOffset = m_usVertices;
    kPolygon.m_usNumTriangles = usTriangles;
    kPolygon.m_usIOffset = static_cast<std::uint16_t>(3 * m_usTriangles);
    m_usPQuantity++;

    int iHandle = -1;
    // Takes the lowest free handle. With one handle per polygon, the earlier usP polygons fill at
    // most usP of the usP + 1 slots searched, so a free one is found.
    for (std::uint16_t i = 0; i < m_usPQuantity; i++)
    {
        if (m_ausPIndexer[i] == FREE_HANDLE)
        {
            m_ausPIndexer[i] = usP;
            iHandle = i;
            break;
        }
    }

    // The counts must rise after the resizes, which use them to tell how many old vertices and
    // indices to copy.
    m_usVertices = static_cast<std::uint16_t>(uiVertices);
    m_usTriangles = static_cast<std::uint16_t>(uiTriangles);
    m_uiTriListLength = 3 * uiTriangles;

    std::uint16_t* pusIndex = m_pusTriList + kPolygon.m_usIOffset;
    const std::uint16_t usFirst = kPolygon.m_usVOffset;
    for (std::uint16_t i = 0; i < usTriangles; i++)
    {
        if (bFan)
        {
            // Vertex 0 is shared by the whole fan: four vertices starting at 8 give the triangles
            // 8, 9, 10 and 8, 10, 11.
            pusIndex[3 * i] = usFirst;
            pusIndex[3 * i + 1] = static_cast<std::uint16_t>(usFirst + i + 1);
            pusIndex[3 * i + 2] = static_cast<std::uint16_t>(usFirst + i + 2);
        }
        else
        {
            // The caller's indices count from the polygon's own first vertex; adding usFirst turns
            // them into indices of the shared array. Entry 2 of a polygon starting at vertex 8
            // becomes 10.
            for (int j = 0; j < 3; j++)
                pusIndex[3 * i + j] = static_cast<std::uint16_t>(usFirst + pusTriList[3 * i + j]);
        }
    }

    MarkAsChanged(VERTEX_MASK);
    return iHandle;
}

NiScreenElementsData::Polygon* NiScreenElementsData::PolygonOf(int iPolygon) const
{
    // The handle is checked against the capacity, because handles are slots of m_ausPIndexer,
    // while the record index below is checked against the polygons in use.
    if (iPolygon < 0 || iPolygon >= m_usMaxPQuantity)
        return nullptr;
    const std::uint16_t usIndex = m_ausPIndexer[iPolygon];
    if (usIndex == FREE_HANDLE || usIndex >= m_usPQuantity)
        return nullptr;
    // The pointer leads into m_akPolygon and is no longer valid once an Insert has enlarged that
    // array.
    return &m_akPolygon[usIndex];
}

const NiScreenElementsData::Polygon* NiScreenElementsData::GetPolygon(int iPolygon) const
{
    return PolygonOf(iPolygon);
}

bool NiScreenElementsData::SetVertex(int iPolygon, int iVertex, const NiVector2& kValue)
{
    const Polygon* pkPolygon = PolygonOf(iPolygon);
    if (!pkPolygon || iVertex < 0 || iVertex >= pkPolygon->m_usNumVertices)
        return false;
    // Screen positions are flat, so z is 0 and the two components become x and y.
    m_pkVertex[pkPolygon->m_usVOffset + iVertex] = NiVector3(kValue.u, kValue.v, 0.0f);
    MarkAsChanged(VERTEX_MASK);
    // The bound is not recomputed here; the flag stays set until UpdateBound runs, so many
    // vertices can be moved for one computation.
    m_bBoundNeedsUpdate = true;
    return true;
}

bool NiScreenElementsData::SetRectangle(int iPolygon, float fLeft, float fTop, float fWidth, float fHeight)
{
    const Polygon* pkPolygon = PolygonOf(iPolygon);
    if (!pkPolygon || pkPolygon->m_usNumVertices != 4)
        return false;
    NiVector3* pkVertex = m_pkVertex + pkPolygon->m_usVOffset;
    // The corners run left top, left bottom, right bottom, right top. Left 10, top 20, width 100
    // and height 50 give (10, 20), (10, 70), (110, 70), (110, 20). With this order the fan built
    // by Insert splits the rectangle into two triangles along one diagonal.
    pkVertex[0] = NiVector3(fLeft, fTop, 0.0f);
    pkVertex[1] = NiVector3(fLeft, fTop + fHeight, 0.0f);
    pkVertex[2] = NiVector3(fLeft + fWidth, fTop + fHeight, 0.0f);
    pkVertex[3] = NiVector3(fLeft + fWidth, fTop, 0.0f);
    MarkAsChanged(VERTEX_MASK);
    m_bBoundNeedsUpdate = true;
    return true;
}

bool NiScreenElementsData::SetTexture(int iPolygon, int iVertex, std::uint16_t usSet, const NiVector2& kValue)
{
    const Polygon* pkPolygon = PolygonOf(iPolygon);
    NiVector2* pkSet = GetTextureSet(usSet);
    // An unknown handle, a missing texture set or a vertex outside the polygon changes nothing and
    // returns false.
    if (!pkPolygon || !pkSet || iVertex < 0 || iVertex >= pkPolygon->m_usNumVertices)
        return false;
    pkSet[pkPolygon->m_usVOffset + iVertex] = kValue;
    MarkAsChanged(TEXTURE_MASK);
    return true;
}

bool NiScreenElementsData::SetTextureRect(int iPolygon, std::uint16_t usSet, float fLeft, float fTop, float fRight,
                                          float fBottom)
{
    const Polygon* pkPolygon = PolygonOf(iPolygon);
    NiVector2* pkSet = GetTextureSet(usSet);
    if (!pkPolygon || !pkSet || pkPolygon->m_usNumVertices != 4)
        return false;
    NiVector2* pkUV = pkSet + pkPolygon->m_usVOffset;
    // Uses the same corner order as SetRectangle, so the left top of the texture lands on the left
    // top of the rectangle. The last two arguments are edges, not a width and height as there.
    pkUV[0] = NiVector2(fLeft, fTop);
    pkUV[1] = NiVector2(fLeft, fBottom);
    pkUV[2] = NiVector2(fRight, fBottom);
    pkUV[3] = NiVector2(fRight, fTop);
    MarkAsChanged(TEXTURE_MASK);
    return true;
}

void NiScreenElementsData::UpdateBound()
{
    m_bBoundNeedsUpdate = false;
    // Without vertices the previous bound stays, although the flag has been cleared.
    if (m_usVertices && m_pkVertex)
        m_kBound.ComputeFromPoints(m_usVertices, m_pkVertex);
}

bool NiScreenElementsData::LoadedRecordsFit() const
{
    // The loops below index by the amounts in use, so these must first be known to lie within the
    // capacities.
    if (m_usPQuantity > m_usMaxPQuantity || m_usVertices > m_usMaxVQuantity || m_uiTriListLength > m_usMaxIQuantity)
        return false;
    for (std::uint16_t i = 0; i < m_usPQuantity; i++)
    {
        const Polygon& kPolygon = m_akPolygon[i];
        // The end of each range is compared with the amount in use. With 12 vertices, a record
        // starting at 10 with 4 vertices would end at 14 and is rejected.
        if (std::uint32_t(kPolygon.m_usVOffset) + kPolygon.m_usNumVertices > m_usVertices ||
            std::uint32_t(kPolygon.m_usIOffset) + 3u * kPolygon.m_usNumTriangles > m_uiTriListLength)
            return false;
    }
    // Handles are checked over the whole capacity, as Insert and PolygonOf may look at slots
    // beyond the number of polygons. A slot must be free or name a polygon in use.
    for (std::uint16_t i = 0; i < m_usMaxPQuantity; i++)
    {
        if (m_ausPIndexer[i] != FREE_HANDLE && m_ausPIndexer[i] >= m_usPQuantity)
            return false;
    }
    return true;
}

void NiScreenElementsData::ReadFromStream(NiObjectStream& kStream)
{
    NiTriShapeData::ReadFromStream(kStream);
    if (kStream.IsMalformed())
        return;

    std::uint16_t usMaxP = 0;
    kStream.ReadValue(usMaxP);
    // The input must hold a record and a handle for each slot, 8 + 2 bytes, before memory is
    // allocated. A stored count of 1000 needs 10000 bytes.
    if (!kStream.CheckInputHolds(std::uint64_t(usMaxP) * (sizeof(Polygon) + sizeof(std::uint16_t))) ||
        !ResizePolygons(usMaxP))
    {
        kStream.SetMalformed();
        return;
    }
    // Each record is one 8-byte unit for byte order.
    static_assert(sizeof(Polygon) == sizeof(std::uint64_t));
    for (std::uint16_t i = 0; i < usMaxP; i++)
    {
        std::uint64_t uiRecord = 0;
        kStream.ReadValue(uiRecord);
        // The record is copied bytewise from the integer; WriteToStream does the reverse.
        std::memcpy(static_cast<void*>(&m_akPolygon[i]), &uiRecord, sizeof(Polygon));
    }
    kStream.ReadArray(m_ausPIndexer, usMaxP);
    kStream.ReadValue(m_usPGrowBy);
    kStream.ReadValue(m_usPQuantity);
    std::uint16_t usMaxV = 0;
    std::uint16_t usMaxI = 0;
    kStream.ReadValue(usMaxV);
    kStream.ReadValue(m_usVGrowBy);
    kStream.ReadValue(usMaxI);
    kStream.ReadValue(m_usIGrowBy);
    // Steps that are not positive become 1, as on construction.
    m_usPGrowBy = m_usPGrowBy ? m_usPGrowBy : 1;
    m_usVGrowBy = m_usVGrowBy ? m_usVGrowBy : 1;
    m_usIGrowBy = m_usIGrowBy ? m_usIGrowBy : 1;

    // The arrays were loaded at the sizes in use; they are brought up to the stored maxima so that the next
    // Insert writes inside them. Maxima below the amounts in use, or records pointing outside, fail the load.
    m_usMaxVQuantity = usMaxV;
    // The stored capacities are set before the check because LoadedRecordsFit compares against
    // them. The resizes follow the check and then allocate what these fields already claim.
    m_usMaxIQuantity = usMaxI;
    if (kStream.IsMalformed() || !LoadedRecordsFit() || !ResizeVertexArrays(usMaxV) || !ResizeIndexArray(usMaxI))
    {
        kStream.SetMalformed();
        return;
    }
}

void NiScreenElementsData::WriteToStream(NiObjectStream& kStream)
{
    NiTriShapeData::WriteToStream(kStream);
    kStream.WriteValue(m_usMaxPQuantity);
    // Writes the whole capacity, including unused slots, as the reader expects m_usMaxPQuantity
    // records and as many handles. The order of the fields after them must match ReadFromStream.
    for (std::uint16_t i = 0; i < m_usMaxPQuantity; i++)
    {
        std::uint64_t uiRecord = 0;
        std::memcpy(&uiRecord, &m_akPolygon[i], sizeof(Polygon));
        kStream.WriteValue(uiRecord);
    }
    kStream.WriteArray(m_ausPIndexer, m_usMaxPQuantity);
    kStream.WriteValue(m_usPGrowBy);
    kStream.WriteValue(m_usPQuantity);
    kStream.WriteValue(m_usMaxVQuantity);
    kStream.WriteValue(m_usVGrowBy);
    kStream.WriteValue(m_usMaxIQuantity);
    kStream.WriteValue(m_usIGrowBy);
}

bool NiScreenElementsData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiTriShapeData::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiScreenElementsData*>(pkObject);
    if (m_usMaxPQuantity != pkOther->m_usMaxPQuantity || m_usPGrowBy != pkOther->m_usPGrowBy ||
        m_usPQuantity != pkOther->m_usPQuantity || m_usMaxVQuantity != pkOther->m_usMaxVQuantity ||
        m_usVGrowBy != pkOther->m_usVGrowBy || m_usMaxIQuantity != pkOther->m_usMaxIQuantity ||
        m_usIGrowBy != pkOther->m_usIGrowBy)
        return false;
    // With no capacity the arrays may be null, and there is nothing to compare.
    if (m_usMaxPQuantity == 0)
        return true;
    // Unused slots take part as well. ResizePolygons gives new slots zeroed records and free
    // handles, so leftover memory does not make two objects differ.
    return std::memcmp(m_akPolygon, pkOther->m_akPolygon, sizeof(Polygon) * m_usMaxPQuantity) == 0 &&
           std::memcmp(m_ausPIndexer, pkOther->m_ausPIndexer, sizeof(std::uint16_t) * m_usMaxPQuantity) == 0;
}

void NiScreenElementsData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTriShapeData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiScreenElementsData"));
    // The two arrays appear as addresses; the counts, capacities and growth steps appear as
    // values.
    pkStrings->Add(NiDebugPointerLine("m_akPolygon", m_akPolygon));
    pkStrings->Add(NiDebugPointerLine("m_ausPIndexer", m_ausPIndexer));
    pkStrings->Add(NiDebugUShortLine("m_usMaxPQuantity", m_usMaxPQuantity));
    pkStrings->Add(NiDebugUShortLine("m_usPGrowBy", m_usPGrowBy));
    pkStrings->Add(NiDebugUShortLine("m_usPQuantity", m_usPQuantity));
    pkStrings->Add(NiDebugUShortLine("m_usMaxVQuantity", m_usMaxVQuantity));
    pkStrings->Add(NiDebugUShortLine("m_usVGrowBy", m_usVGrowBy));
    pkStrings->Add(NiDebugUShortLine("m_usMaxIQuantity", m_usMaxIQuantity));
    pkStrings->Add(NiDebugUShortLine("m_usIGrowBy", m_usIGrowBy));
}
