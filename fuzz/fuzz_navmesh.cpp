// Fuzzes the ground-mesh reader and the navigation-mesh build of the pathfinding layer: the input is the mesh XML;
// what loads is prepared for the size-90 shape and then asked for positions, heights, values, closest free
// points, paths and line tests at points taken from the input's last bytes and at fixed points.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "PathFinding.h"

namespace
{

IPFShape* Shape()
{
    static const int32_t s_aiOctagon[16] = {18, 45, 45, 18, 45, -18, 18, -45, -18, -45, -45, -18, -45, 18, -18, 45};
    static IPFShape* s_pkShape = PFGetRoot()->NewShape(8, s_aiOctagon);
    return s_pkShape;
}

void Query(IPFMesh* pkMesh, const int32_t (*paiPoints)[3], int iCount)
{
    IPFShape* pkShape = Shape();
    IPFContext* pkContext = pkMesh->NewContext();
    PFPosition akPositions[8];
    for (int i = 0; i < iCount; ++i)
    {
        akPositions[i] = pkMesh->PositionNear(paiPoints[i], i % 2 ? 300 : 0, 9900);
        (void)pkMesh->PositionFor3DPoint(paiPoints[i]);
        (void)pkMesh->HeightAtPosition(akPositions[i]);
        (void)pkMesh->GetSurfaceType(akPositions[i]);
        (void)pkMesh->FindClosestUnobstructedPosition(pkShape, pkContext, akPositions[i], 100);
    }
    for (int i = 0; i + 1 < iCount; ++i)
    {
        if (IPFPath* pkPath = pkMesh->FindShortestPath(pkShape, pkContext, akPositions[i], akPositions[i + 1]))
        {
            for (int32_t j = 0; j < pkPath->GetSize(); ++j)
                (void)pkMesh->HeightAtPosition(pkPath->GetPosition(j));
            (void)pkPath->GetLength();
            pkPath->Release();
        }
        if (IPFCollision* pkCollision =
                pkMesh->FirstCollision(pkShape, pkContext, akPositions[i], akPositions[i + 1].x, akPositions[i + 1].y))
        {
            int32_t aiPoint[3];
            pkCollision->GetCollidingLine(aiPoint);
            pkCollision->Release();
        }
        int32_t iCell = -1;
        (void)pkMesh->TestLineCollision(pkShape, pkContext, akPositions[i], paiPoints[i + 1][0], paiPoints[i + 1][1],
                                        iCell);
        if (IPFAgent* pkAgent = pkMesh->PlaceAgent(pkShape, akPositions[i]))
        {
            if (IPFPath* pkPath = pkAgent->FindShortestPathTo(pkContext, akPositions[i + 1]))
                pkPath->Release();
            pkAgent->Release();
        }
    }
    pkContext->SetSurfaceTypeTraverseCost(1, -1.0f);
    pkContext->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize > (1u << 20))
        return 0;
    IPFMesh* pkMesh = PFGetRoot()->LoadMeshFromBuffer("xml", reinterpret_cast<const char*>(pucData),
                                                      static_cast<uint32_t>(uiSize), nullptr);
    if (!pkMesh)
        return 0;
    if (pkMesh->GenerateCollisionPreprocessFor(Shape(), nullptr) &&
        pkMesh->GeneratePathfindPreprocessFor(Shape(), nullptr))
    {
        int32_t aiPoints[8][3] = {{0, 0, 0}, {500, 500, 0}, {1500, 300, 0}, {300, 1700, 100}};
        // Four more points from the last bytes of the input, as 16-bit coordinates.
        for (int i = 0; i < 12; ++i)
        {
            const size_t uiAt = uiSize >= 24 ? uiSize - 24 + size_t(i) * 2 : 0;
            int16_t sValue = 0;
            if (uiSize >= 24)
                std::memcpy(&sValue, pucData + uiAt, sizeof(sValue));
            aiPoints[4 + i / 3][i % 3] = sValue;
        }
        Query(pkMesh, aiPoints, 8);
    }
    pkMesh->Release();
    return 0;
}
