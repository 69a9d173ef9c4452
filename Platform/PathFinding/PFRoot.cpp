// The root of the pathfinding layer, shapes, paths, collisions, agents and the mesh XML reader.
#include "PFRecastObjects.h"
#include "XmlNesting.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <string>

namespace detail
{

namespace
{
// One reason is kept for the whole layer, so each new load or build result replaces the one before
// it.
std::string s_kLastError;
} // namespace

void PFSetLastError(const std::string& kReason)
{
    s_kLastError = kReason;
}

// Both measures are taken from the origin of the given coordinates, not from the centre of the
// vertices. The clearance is the greatest vertex distance and the range the greatest |x| or |y|: a
// farthest vertex (30, 40) gives clearance 50 and range 40.
PFShape::PFShape(std::vector<int32_t> kCoordinates) : m_kCoordinates(std::move(kCoordinates))
{
    double dRadius = 0.0;
    for (size_t i = 0; i + 1 < m_kCoordinates.size(); i += 2)
    {
        // Widened to double before squaring, since the square of a large coordinate would overflow
        // int32_t.
        const double dX = m_kCoordinates[i];
        const double dY = m_kCoordinates[i + 1];
        dRadius = std::max(dRadius, std::sqrt(dX * dX + dY * dY));
        m_iRange = std::max(m_iRange, static_cast<int32_t>(std::max(std::fabs(dX), std::fabs(dY))));
    }
    m_fClearance = static_cast<float>(dRadius);
}

void PFShape::Release()
{
    if (DropRef())
        delete this;
}

// The length is measured in x and y only, as positions carry no height. An empty or one-point path
// has length 0.
PFPath::PFPath(std::vector<PFPosition> kPoints, bool bComplete) : m_kPoints(std::move(kPoints)), m_bComplete(bComplete)
{
    double dLength = 0.0;
    for (size_t i = 1; i < m_kPoints.size(); ++i)
    {
        const double dX = double(m_kPoints[i].x) - m_kPoints[i - 1].x;
        const double dY = double(m_kPoints[i].y) - m_kPoints[i - 1].y;
        dLength += std::sqrt(dX * dX + dY * dY);
    }
    // Rounded once, after summing: two diagonal steps of 1.41 make 2.83 and give 3, where rounding
    // each step would give 2.
    m_uiLength = static_cast<uint32_t>(dLength + 0.5);
}

PFPosition PFPath::GetPosition(int32_t iIndex) const
{
    if (iIndex < 0 || iIndex >= GetSize())
        return PFPosition{};
    return m_kPoints[static_cast<size_t>(iIndex)];
}

void PFCollision::GetCollidingLine(int32_t aiPoint[3]) const
{
    aiPoint[0] = m_kPoint.x;
    aiPoint[1] = m_kPoint.y;
    aiPoint[2] = m_kPoint.cell;
}

// Takes its own reference on the mesh and the shape, so the caller may release both while the
// agent lives. Neither pointer may be null.
PFAgent::PFAgent(PFMesh* pkMesh, PFShape* pkShape, const PFPosition& kPosition)
    : m_pkMesh(pkMesh), m_pkShape(pkShape), m_kPosition(kPosition)
{
    m_pkMesh->AddMeshRef();
    m_pkShape->AddRef();
}

// Gives back the two references taken in the constructor; the shape is deleted here if the agent
// was its last holder.
PFAgent::~PFAgent()
{
    m_pkShape->Release();
    m_pkMesh->Release();
}

IPFPath* PFAgent::FindShortestPathTo(IPFContext* pkContext, const PFPosition& kGoal) const
{
    return m_pkMesh->FindShortestPath(m_pkShape, pkContext, m_kPosition, kGoal);
}

// The line starts from the position stored by the constructor or the last MoveTo; the caller's
// cell is ignored.
IPFCollision* PFAgent::FirstCollisionTo(IPFContext* pkContext, int32_t iX, int32_t iY, int32_t) const
{
    return m_pkMesh->FirstCollision(m_pkShape, pkContext, m_kPosition, iX, iY);
}

namespace
{

// A missing optional attribute succeeds and leaves iValue as it was, so the caller's initial value
// is the default. An attribute that is present but not an integer fails even when optional.
bool ReadInt(const TiXmlElement* pkElement, const char* pcName, int32_t& iValue, bool bRequired)
{
    int iRead = 0;
    const int iResult = pkElement->QueryIntAttribute(pcName, &iRead);
    if (iResult == TIXML_NO_ATTRIBUTE)
        return !bRequired;
    if (iResult != TIXML_SUCCESS)
        return false;
    iValue = iRead;
    return true;
}

} // namespace

PFMesh* ParseMeshXml(const char* pcData, uint32_t uiSize)
{
    const auto Refuse = [](const std::string& kReason) -> PFMesh*
    {
        PFSetLastError(kReason);
        return nullptr;
    };
    if (!pcData || uiSize == 0)
        return Refuse("the mesh is empty");
    // A mesh nests its vertices and triangles one level below the root; the parser recurses once per level, so a
    // deeper document is refused before it is parsed.
    if (!IsXmlNestingWithin(pcData, uiSize, PF_MESH_XML_DEPTH))
        return Refuse("the mesh nests elements deeper than " + std::to_string(PF_MESH_XML_DEPTH) + " levels");
    // The buffer is sized by uiSize and need not end in a zero, which Parse relies on to find the
    // end; the copy supplies it.
    const std::string kText(pcData, uiSize);
    TiXmlDocument kDocument;
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        return Refuse(std::string("the mesh is not XML: ") + kDocument.ErrorDesc());
    const TiXmlElement* pkRoot = kDocument.RootElement();
    if (!pkRoot || std::strcmp(pkRoot->Value(), "mesh") != 0)
        return Refuse("the root element is not <mesh>");

    std::vector<float> kVertices;
    std::vector<PFTriangle> kTriangles;
    for (const TiXmlElement* pkChild = pkRoot->FirstChildElement(); pkChild; pkChild = pkChild->NextSiblingElement())
    {
        const std::string kWhere = " (row " + std::to_string(pkChild->Row()) + ")";
        if (std::strcmp(pkChild->Value(), "v") == 0)
        {
            int32_t aiXYZ[3] = {};
            if (kVertices.size() / 3 >= PF_MAX_VERTICES)
                return Refuse("more than " + std::to_string(PF_MAX_VERTICES) + " vertices");
            if (!ReadInt(pkChild, "x", aiXYZ[0], true) || !ReadInt(pkChild, "y", aiXYZ[1], true) ||
                !ReadInt(pkChild, "z", aiXYZ[2], true))
                return Refuse("a vertex without integer x, y and z" + kWhere);
            for (int32_t iValue : aiXYZ)
            {
                // A float holds every integer up to 2^24 exactly, so within this limit the cast
                // below loses nothing.
                if (iValue < -PF_MAX_COORDINATE || iValue > PF_MAX_COORDINATE)
                    return Refuse("a coordinate beyond +-" + std::to_string(PF_MAX_COORDINATE) + kWhere);
                kVertices.push_back(static_cast<float>(iValue));
            }
        }
        else if (std::strcmp(pkChild->Value(), "t") == 0)
        {
            PFTriangle kTriangle{0, 0, 0, 0};
            if (kTriangles.size() >= PF_MAX_TRIANGLES)
                return Refuse("more than " + std::to_string(PF_MAX_TRIANGLES) + " triangles");
            if (!ReadInt(pkChild, "a", kTriangle.a, true) || !ReadInt(pkChild, "b", kTriangle.b, true) ||
                !ReadInt(pkChild, "c", kTriangle.c, true) || !ReadInt(pkChild, "value", kTriangle.value, false))
                return Refuse("a triangle without integer a, b and c" + kWhere);
            // The build stores value + 1 as the area, with 0 meaning unwalkable, so the top value
            // 62 becomes 63, the highest area that fits Detour's six bits.
            if (kTriangle.value < 0 || kTriangle.value > PF_MAX_SURFACE_TYPE)
                return Refuse("a triangle value outside 0.." + std::to_string(PF_MAX_SURFACE_TYPE) + kWhere);
            kTriangles.push_back(kTriangle);
        }
        else
        {
            return Refuse(std::string("an unknown element <") + pkChild->Value() + ">" + kWhere);
        }
    }
    const int32_t iVertexCount = static_cast<int32_t>(kVertices.size() / 3);
    if (kTriangles.empty())
        return Refuse("the mesh has no triangles");
    // Indices are checked only after all elements are read, so a triangle may come before the
    // vertices it names.
    for (PFTriangle& kTriangle : kTriangles)
    {
        for (int32_t iIndex : {kTriangle.a, kTriangle.b, kTriangle.c})
        {
            if (iIndex < 0 || iIndex >= iVertexCount)
                return Refuse("a triangle's vertex index " + std::to_string(iIndex) + " outside 0.." +
                              std::to_string(iVertexCount - 1));
        }
        // Ground triangles face up whichever way they were wound.
        const float* pfA = &kVertices[size_t(kTriangle.a) * 3];
        const float* pfB = &kVertices[size_t(kTriangle.b) * 3];
        const float* pfC = &kVertices[size_t(kTriangle.c) * 3];
        // The z part of (b - a) x (c - a), positive when the corners run counter-clockwise seen
        // from above. For a (0, 0), b (0, 10), c (10, 0) it is 0 * 0 - 10 * 10 = -100, so b and c
        // are swapped and it becomes 100. A vertical triangle gives 0 and keeps its order.
        const double dNormalZ =
            double(pfB[0] - pfA[0]) * (pfC[1] - pfA[1]) - double(pfB[1] - pfA[1]) * (pfC[0] - pfA[0]);
        if (dNormalZ < 0.0)
            std::swap(kTriangle.b, kTriangle.c);
    }
    // Cleared on success, so that the reason of an earlier failure does not linger.
    PFSetLastError(std::string());
    return new PFMesh(std::move(kVertices), std::move(kTriangles));
}

namespace
{

class PFRoot final : public IPFRoot
{
public:
    IPFShape* NewShape(int32_t iCount, const int32_t* piCoordinates) override
    {
        // Checked before iCount is widened to size_t below, where a negative count would become a
        // huge length. A refusal here leaves PFGetLastError() unchanged.
        if (iCount < 3 || iCount > 64 || !piCoordinates)
            return nullptr;
        // Copies two integers per vertex, 16 for an octagon, so the caller's array need not
        // outlive the call.
        return new PFShape(std::vector<int32_t>(piCoordinates, piCoordinates + size_t(iCount) * 2));
    }

    IPFMesh* LoadMeshFromBuffer(const char* pcFormat, const char* pcData, uint32_t uiSize, const char* const*) override
    {
        if (!pcFormat || std::strcmp(pcFormat, "xml") != 0)
        {
            PFSetLastError("the mesh format is not \"xml\"");
            return nullptr;
        }
        return ParseMeshXml(pcData, uiSize);
    }

    // Nothing to release: the root keeps no list of the shapes and meshes it hands out, and their
    // holders release them.
    void DeleteAllObjects() override {}
};

} // namespace

} // namespace detail

IPFRoot* PFGetRoot()
{
    static detail::PFRoot s_kRoot;
    return &s_kRoot;
}

// The pointer refers to the stored string itself, so copy the text before another load or build
// replaces it.
const char* PFGetLastError()
{
    return detail::s_kLastError.c_str();
}
