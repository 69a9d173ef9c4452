/*
 * Wraps the pathfinding layer for one navigation mesh at a time: it loads the mesh, places and
 * moves agents, and answers path, height and collision queries. World points first go through
 * PositionNear, which turns them into mesh positions; a cell of -1 means none was found, and most
 * queries then give up. LoadMesh must succeed before the mesh queries give useful answers. The
 * mesh, its two contexts and the agent shape are shared by the queries and released by this class.
 */
#include "CAppPathEngine.h"

#include <cstdio>
#include <new>
#include <string>

#include <Win32Detail.h>
#include <win32crt.h>
#include <winbase.h>

#include "CAppPakArchive.h"
#include "NiVector3.h"

CAppPathEngine* CAppPathEngine::ms_pkInstance = nullptr;

namespace
{

constexpr int32_t FIRST_VERTICAL_RANGE = 300;
constexpr int32_t RANGE_STEP = 100;
constexpr int32_t RANGE_LIMIT = 10000;
constexpr int32_t SHAPE_SIZE = 90;
constexpr int32_t VALID_POINT_TRIES = 64;

int32_t Truncate(float fValue)
{
    // Written as a negated range test so that NaN also ends up here; casting NaN or a value
    // outside the integer range would be undefined behaviour.
    if (!(fValue > -2.0e9f && fValue < 2.0e9f))
        return 0;
    return static_cast<int32_t>(fValue);
}

int32_t RoundHalfUp(float fValue)
{
    return Truncate(fValue + 0.5f);
}

// The whole file, read from the pack archives or as a loose file; null when it cannot be read.
char* ReadWholeFile(const char* pcFileName, bool bPackMode, uint32_t& uiSize)
{
    // Stays 0 for a loose file until the whole file has been read, so a size is never reported
    // without its data.
    uiSize = 0;
    if (bPackMode)
    {
        CAppPakArchive kArchive;
        uint8_t* pucData = nullptr;
        if (!kArchive.ReadFile(pcFileName, pucData, uiSize))
            return nullptr;
        return reinterpret_cast<char*>(pucData);
    }
    FILE* pkFile = _fsopen(pcFileName, "rb", _SH_DENYNO);
    if (!pkFile)
        return nullptr;
    char* pcData = nullptr;
    if (std::fseek(pkFile, 0, SEEK_END) == 0)
    {
        // An empty file and a failed ftell (-1) both fail the size test and give null.
        const long lSize = std::ftell(pkFile);
        if (lSize > 0 && lSize < 0x7FFFFFFF && std::fseek(pkFile, 0, SEEK_SET) == 0)
        {
            pcData = new (std::nothrow) char[size_t(lSize)];
            if (pcData && std::fread(pcData, 1, size_t(lSize), pkFile) == size_t(lSize))
            {
                uiSize = uint32_t(lSize);
            }
            else
            {
                // A short read is dropped whole, so the mesh loader never sees a truncated file.
                // On success the buffer belongs to the caller, which frees it with delete[].
                delete[] pcData;
                pcData = nullptr;
            }
        }
    }
    std::fclose(pkFile);
    return pcData;
}

} // namespace

CAppPathEngine::CAppPathEngine()
{
    m_pkRoot = LoadPathEngine("PathEngine.dll");
    Construct();
}

CAppPathEngine::CAppPathEngine(IPFRoot* pkRoot)
{
    m_pkRoot = pkRoot;
    Construct();
}

// Both constructors set the root before calling this, because the shape is created from it. The
// engine constructed last becomes the shared instance.
void CAppPathEngine::Construct()
{
    ms_pkInstance = this;
    m_pkShape = CreateShape(SHAPE_SIZE);
    m_bReady = true;
}

// Releases from the dependent objects down to the root: the mesh and its contexts, then the shape,
// then whatever the root still holds. The instance pointer is cleared only if it still points
// here, so a newer engine stays registered.
CAppPathEngine::~CAppPathEngine()
{
    ReleaseMesh();
    if (m_pkShape)
        m_pkShape->Release();
    if (m_pkRoot)
        m_pkRoot->DeleteAllObjects();
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

IPFRoot* CAppPathEngine::LoadPathEngine(const char*)
{
    // The pathfinding layer is part of the program, so there is no library to load and no getter to miss.
    return PFGetRoot();
}

IPFShape* CAppPathEngine::CreateShape(int32_t iSize) const
{
    if (!m_pkRoot)
        return nullptr;
    // The corners form an octagon, a square with its corners cut. For size 90, iA is 45 and iB is
    // 18, giving (18, 45), (45, 18), (45, -18) and so on around; the order of the points fixes the
    // winding.
    const int32_t iA = RoundHalfUp(float(iSize) / 2.0f);
    const int32_t iB = RoundHalfUp(0.4f * float(iSize) / 2.0f);
    const int32_t aiCoordinates[16] = {iB, iA, iA, iB, iA, -iB, iB, -iA, -iB, -iA, -iA, -iB, -iA, iB, -iB, iA};
    return m_pkRoot->NewShape(8, aiCoordinates);
}

IPFShape* CAppPathEngine::GetShapeForSize(int32_t iSize) const
{
    // Every shape class maps to class 0, the size-90 shape.
    return m_pkShape;
}

// The old mesh goes first, so any failure leaves the engine without a mesh rather than with the
// previous one. Agents placed on the old mesh must not be used after this call.
bool CAppPathEngine::LoadMesh(const char* pcFileName)
{
    ReleaseMesh();
    if (!m_pkRoot || !m_pkShape || !pcFileName)
        return false;
    uint32_t uiSize = 0;
    char* pcData = ReadWholeFile(pcFileName, m_bPackMode, uiSize);
    if (!pcData)
        return false;
    // Writes the layer's last error to the debugger and returns false, so a failing branch can
    // report and leave in one statement.
    const auto Refuse = [pcFileName]
    {
        std::string kLine = "Navigation mesh refused: ";
        kLine += pcFileName;
        kLine += ": ";
        kLine += PFGetLastError();
        kLine += "\n";
        OutputDebugStringA(kLine.c_str());
        return false;
    };
    m_pkMesh = m_pkRoot->LoadMeshFromBuffer("xml", pcData, uiSize, nullptr);
    delete[] pcData;
    if (!m_pkMesh)
        return Refuse();
    m_pkFirstContext = m_pkMesh->NewContext();
    m_pkSecondContext = m_pkMesh->NewContext();
    // A mesh that cannot be prepared for the shape (beyond the layer's limits or its build budget) is not kept.
    if (!m_pkMesh->GenerateCollisionPreprocessFor(m_pkShape, nullptr) ||
        !m_pkMesh->GeneratePathfindPreprocessFor(m_pkShape, nullptr))
    {
        ReleaseMesh();
        return Refuse();
    }
    // Only the first context gets this cost for surface type 1; the second keeps its defaults, so
    // the same search can differ between the two.
    if (m_pkFirstContext)
        m_pkFirstContext->SetSurfaceTypeTraverseCost(1, -1.0f);
    return true;
}

// Contexts are released before the mesh that made them. Every pointer is nulled, so calling this
// again, or after a load that stopped halfway, does nothing further.
void CAppPathEngine::ReleaseMesh()
{
    if (m_pkFirstContext)
        m_pkFirstContext->Release();
    if (m_pkSecondContext)
        m_pkSecondContext->Release();
    m_pkFirstContext = nullptr;
    m_pkSecondContext = nullptr;
    if (m_pkMesh)
        m_pkMesh->Release();
    m_pkMesh = nullptr;
}

// Keeps the horizontal range fixed and widens only the vertical one, from 300 in steps of 100 up
// to 9900. The nearest layer is thus preferred, but a point off the mesh costs 97 queries before
// the answer is cell -1.
PFPosition CAppPathEngine::PositionNear(const NiVector3& kPoint, int32_t iHorizontalRange) const
{
    if (!m_pkMesh)
        return PFPosition{};
    const int32_t aiPoint[3] = {Truncate(kPoint.x), Truncate(kPoint.y), Truncate(kPoint.z)};
    int32_t iVertical = FIRST_VERTICAL_RANGE;
    PFPosition kPosition = m_pkMesh->PositionNear(aiPoint, iHorizontalRange, iVertical);
    while (kPosition.cell == -1 && iVertical + RANGE_STEP < RANGE_LIMIT)
    {
        iVertical += RANGE_STEP;
        kPosition = m_pkMesh->PositionNear(aiPoint, iHorizontalRange, iVertical);
    }
    return kPosition;
}

float CAppPathEngine::GetHeight(const NiVector3& kPoint) const
{
    const PFPosition kPosition = PositionNear(kPoint, 0);
    // A missing position reads as height 0, which callers cannot tell from ground that really lies
    // at 0.
    if (kPosition.cell == -1)
        return 0.0f;
    return m_pkMesh->HeightAtPosition(kPosition);
}

int32_t CAppPathEngine::GetMeshValue(const NiVector3& kPoint) const
{
    if (!m_pkMesh)
        return 0;
    return m_pkMesh->GetSurfaceType(PositionNear(kPoint, 0));
}

bool CAppPathEngine::FindClosestFree(NiVector3& kPoint, IPFShape* pkShape, int32_t iSearchDistance) const
{
    if (!m_pkMesh || !pkShape)
        return false;
    // The start may lie up to 100 to the side of the point; from there the layer searches for a
    // spot where the shape fits among the first context's obstacles. The caller's point is written
    // only on success.
    const PFPosition kPosition = PositionNear(kPoint, 100);
    if (kPosition.cell == -1)
        return false;
    const PFPosition kFree =
        m_pkMesh->FindClosestUnobstructedPosition(pkShape, m_pkFirstContext, kPosition, iSearchDistance);
    if (kFree.cell == -1)
        return false;
    kPoint = NiVector3(float(kFree.x), float(kFree.y), m_pkMesh->HeightAtPosition(kFree));
    return true;
}

IPFAgent* CAppPathEngine::PlaceAgent(const NiVector3& kPoint, int32_t iSize) const
{
    if (!m_pkMesh)
        return nullptr;
    PFPosition kPosition = PositionNear(kPoint, 0);
    // Tries the exact column first, then widens sideways from 300 to 10000 in steps of 100. Each
    // width runs the full vertical search of PositionNear, so a hopeless point costs 99 such
    // searches.
    for (int32_t iRange = FIRST_VERTICAL_RANGE; kPosition.cell == -1; iRange += RANGE_STEP)
    {
        if (iRange > RANGE_LIMIT)
            return nullptr;
        kPosition = PositionNear(kPoint, iRange);
    }
    IPFShape* pkShape = GetShapeForSize(iSize);
    if (!pkShape)
        return nullptr;
    return m_pkMesh->PlaceAgent(pkShape, kPosition);
}

// Returns false and leaves the agent where it was when the point has no mesh position.
bool CAppPathEngine::MoveAgent(IPFAgent* pkAgent, const NiVector3& kPoint) const
{
    if (!m_bReady || !pkAgent)
        return false;
    const PFPosition kPosition = PositionNear(kPoint, 0);
    if (kPosition.cell == -1)
        return false;
    pkAgent->MoveTo(kPosition);
    return true;
}

// Filters the results of both path searches: an incomplete path, or one with fewer than two points
// and so no segment to walk, is released here and becomes null. A path that passes is left for the
// caller to release.
IPFPath* CAppPathEngine::KeepPath(IPFPath* pkPath) const
{
    if (pkPath && (pkPath->IsComplete() == 0 || pkPath->GetSize() < 2))
    {
        pkPath->Release();
        return nullptr;
    }
    return pkPath;
}

IPFPath* CAppPathEngine::FindPath(IPFAgent* pkAgent, const NiVector3& kPoint, int32_t iContext) const
{
    if (!m_bReady || !pkAgent)
        return nullptr;
    const PFPosition kGoal = PositionNear(kPoint, 0);
    if (kGoal.cell == -1)
        return nullptr;
    return KeepPath(pkAgent->FindShortestPathTo(ContextFor(iContext), kGoal));
}

// Uses the agent only for its shape; the search starts at kFrom, which may differ from where the
// agent stands. FindPath starts from the agent itself.
IPFPath* CAppPathEngine::FindPathBetween(IPFAgent* pkAgent, const NiVector3& kFrom, const NiVector3& kTo,
                                         int32_t iContext) const
{
    if (!m_bReady || !pkAgent || !m_pkMesh)
        return nullptr;
    const PFPosition kStart = PositionNear(kFrom, 0);
    const PFPosition kGoal = PositionNear(kTo, 0);
    if (kStart.cell == -1 || kGoal.cell == -1)
        return nullptr;
    return KeepPath(m_pkMesh->FindShortestPath(pkAgent->GetShape(), ContextFor(iContext), kStart, kGoal));
}

bool CAppPathEngine::IsLineFree(IPFAgent* pkAgent, const NiVector3& kPoint) const
{
    if (!pkAgent)
        return false;
    // The line runs from the agent's current position. A returned collision object belongs to the
    // caller, so it is released even though only its existence matters.
    IPFCollision* pkCollision = pkAgent->FirstCollisionTo(m_pkFirstContext, Truncate(kPoint.x), Truncate(kPoint.y), -1);
    if (!pkCollision)
        return true;
    pkCollision->Release();
    return false;
}

bool CAppPathEngine::FindBlockingPoint(IPFAgent* pkAgent, const NiVector3& kPoint, NiVector3& kBlocking) const
{
    if (!pkAgent)
        return false;
    // Passes no context, unlike IsLineFree, so the two can disagree about the same line. False
    // covers both a clear line and a missing agent, and kBlocking is then unchanged.
    IPFCollision* pkCollision = pkAgent->FirstCollisionTo(nullptr, Truncate(kPoint.x), Truncate(kPoint.y), -1);
    if (!pkCollision)
        return false;
    int32_t aiPoint[3] = {};
    pkCollision->GetCollidingLine(aiPoint);
    kBlocking = NiVector3(float(aiPoint[0]), float(aiPoint[1]), float(aiPoint[2]));
    pkCollision->Release();
    return true;
}

bool CAppPathEngine::IsOnAgentMesh(IPFAgent* pkAgent, const NiVector3& kPoint) const
{
    if (!pkAgent || !pkAgent->GetMesh())
        return false;
    const int32_t aiPoint[3] = {Truncate(kPoint.x), Truncate(kPoint.y), Truncate(kPoint.z)};
    // Asks the agent's own mesh directly, without the widening search of PositionNear, so a point
    // far above or below the ground is not pulled onto it.
    return pkAgent->GetMesh()->PositionFor3DPoint(aiPoint).cell != -1;
}

NiVector3 CAppPathEngine::FindFreePointAlong(IPFAgent* pkAgent, const NiVector3& kOrigin, float fDirX, float fDirY,
                                             float fDistance, int32_t iContext) const
{
    if (!m_bReady || !pkAgent || !m_pkMesh)
        return kOrigin;
    NiVector3 kTarget(kOrigin.x + fDirX * fDistance, kOrigin.y + fDirY * fDistance, kOrigin.z);
    const PFPosition kStart = PositionNear(kOrigin, 0);
    int32_t iCell = -1;
    while (m_pkMesh->TestLineCollision(pkAgent->GetShape(), ContextFor(iContext), kStart, Truncate(kTarget.x),
                                       Truncate(kTarget.y), iCell))
    {
        // Halves the distance until the line is clear. From 1000 it tries 500, 250 and 125; 62.5
        // is below 100 and is returned without another test, which also bounds the loop. The
        // result keeps the origin's z.
        fDistance *= 0.5f;
        kTarget = NiVector3(kOrigin.x + fDirX * fDistance, kOrigin.y + fDirY * fDistance, kOrigin.z);
        if (fDistance < 100.0f)
            return kTarget;
    }
    return kTarget;
}

NiVector3 CAppPathEngine::FindValidPointAlong(IPFAgent* pkAgent, const NiVector3& kOrigin, float fDirX, float fDirY,
                                              float fDistance) const
{
    if (!m_bReady || !pkAgent || !pkAgent->GetShape() || !m_pkMesh)
        return kOrigin;
    NiVector3 kTarget(kOrigin.x + fDirX * fDistance, kOrigin.y + fDirY * fDistance, kOrigin.z);
    // A target counts as valid when the mesh lies within the shape's own horizontal range of it,
    // not only directly at the point.
    const int32_t iRange = pkAgent->GetShape()->GetHorizontalRange();
    // Bounded: a line with no mesh point along it gives the origin.
    for (int32_t iTry = 0; PositionNear(kTarget, iRange).cell == -1; ++iTry)
    {
        // Each miss removes an eighth, so 1000 becomes 875, then about 766. These finer steps stay
        // closer to the wanted distance than halving would. From 1000 the distance falls below 1
        // after 52 misses; the limit of 64 tries matters only for starts beyond about 5100.
        fDistance -= fDistance / 8.0f;
        if (iTry + 1 >= VALID_POINT_TRIES || fDistance < 1.0f)
            return kOrigin;
        kTarget = NiVector3(kOrigin.x + fDirX * fDistance, kOrigin.y + fDirY * fDistance, kOrigin.z);
    }
    kTarget.z = GetHeight(kTarget);
    return kTarget;
}
