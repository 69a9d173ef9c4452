// Pathfinding on the demo town, each against Detour doing the same work in the same run:
//   BM_GetHeightOffMesh   CAppPathEngine::GetHeight of points off the mesh (the vertical range widening from 300
//                         to 9900) against one findNearestPoly with the vertical range 9900; counter ratio.
//   BM_FindPath           CAppPathEngine::FindPath against findPath plus findStraightPath; counter ratio.
//   BM_WalkingAgents      200 land movement agents walking one frame against the Detour height and position
//                         queries their moves need; counter ratio.
#include <benchmark/benchmark.h>

#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "CAppLandMoveAgent.h"
#include "CAppPathEngine.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiRefPtr.h"
#include "PFMeshFixtures.h"
#include "PFRecastObjects.h"

namespace
{

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point kStart, Clock::time_point kEnd)
{
    return std::chrono::duration<double>(kEnd - kStart).count();
}

// The engine and mesh shared by the three benchmarks. Each checks bReady before it touches pkMesh.
struct Town
{
    std::unique_ptr<CAppPathEngine> upEngine;
    // A plain pointer obtained from upEngine, which lives in the same object and has to stay
    // loaded while it is used.
    const detail::PFMesh* pkMesh = nullptr;
    bool bReady = false;

    Town()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        const std::filesystem::path kFile = std::filesystem::temp_directory_path() / "bench_pathfinding_town.xml";
        // The unnamed stream closes at the end of the statement, so the XML is complete on disk
        // when LoadMesh opens it. The file is needed only for that call.
        std::ofstream(kFile, std::ios::binary) << PFFixtureXml("town");
        upEngine = std::make_unique<CAppPathEngine>();
        bReady = upEngine->LoadMesh(kFile.string().c_str());
        std::filesystem::remove(kFile);
        pkMesh = static_cast<const detail::PFMesh*>(upEngine->GetMesh());
    }
};

Town& GetTown()
{
    // Loaded on the first call, ahead of any measured loop, and then reused.
    static Town s_kTown;
    return s_kTown;
}

// The Detour form of a world point.
void ToDetour(const NiVector3& kPoint, float afOut[3])
{
    // Fractions are cut toward zero, then the axes change: the world height z becomes Detour's y,
    // and the world y becomes the negated z. The point (150.7, 300, 20) becomes (150, 20, -300).
    afOut[0] = float(int32_t(kPoint.x));
    afOut[1] = float(int32_t(kPoint.z));
    afOut[2] = -float(int32_t(kPoint.y));
}

void BM_GetHeightOffMesh(benchmark::State& kState)
{
    Town& kTown = GetTown();
    if (!kTown.bReady)
    {
        kState.SkipWithError("the demo town did not load");
        return;
    }
    // Middles of houses: off the mesh, each a new point for the wrapper.
    std::vector<NiVector3> kPoints;
    // 40 points in a grid with a spacing of 600: x from 300 to 5700, y from 300 to 2100.
    for (int32_t iX = 0; iX < 10; ++iX)
        for (int32_t iY = 0; iY < 4; ++iY)
            kPoints.emplace_back(float(iX * 600 + 300), float(iY * 600 + 300), 0.0f);
    // Half extents around the centre. Zero sideways means only polygons straight above or below
    // the point can match, up to 9900 away in each direction.
    const float afExtents[3] = {0.0f, 9900.0f, 0.0f};
    double dWrapper = 0.0, dDetour = 0.0;
    for (auto _ : kState)
    {
        // Both halves run in the same iteration between three clock readings, so the time the
        // library reports covers both; only the ratio compares them.
        const Clock::time_point kStart = Clock::now();
        float fSum = 0.0f;
        for (const NiVector3& kPoint : kPoints)
            fSum += kTown.upEngine->GetHeight(kPoint);
        const Clock::time_point kMiddle = Clock::now();
        int iFound = 0;
        for (const NiVector3& kPoint : kPoints)
        {
            float afCentre[3], afNearest[3];
            dtPolyRef uiRef = 0;
            bool bOver = false;
            ToDetour(kPoint, afCentre);
            kTown.pkMesh->GetQuery()->findNearestPoly(afCentre, afExtents, &kTown.pkMesh->GetFilter(), &uiRef,
                                                      afNearest, &bOver);
            // A zero reference means no polygon was found, and bOver tells whether the point lies
            // over the one found. Both are needed to count as on the mesh.
            iFound += uiRef && bOver ? 1 : 0;
        }
        const Clock::time_point kEnd = Clock::now();
        benchmark::DoNotOptimize(fSum);
        // The wrapper has to answer 0 for each of these points and Detour has to find nothing,
        // otherwise the two halves did not measure the off-mesh case.
        if (fSum != 0.0f || iFound != 0)
        {
            kState.SkipWithError("a point inside a house is on the mesh");
            return;
        }
        dWrapper += Seconds(kStart, kMiddle);
        dDetour += Seconds(kMiddle, kEnd);
    }
    // A ratio of summed times, so single short iterations weigh little. Above 1 the wrapper takes
    // longer than Detour.
    kState.counters["ratio"] = dDetour > 0.0 ? dWrapper / dDetour : 0.0;
}
BENCHMARK(BM_GetHeightOffMesh);

void BM_FindPath(benchmark::State& kState)
{
    Town& kTown = GetTown();
    // An unloaded town also yields a null agent, so one test below covers both failures.
    IPFAgent* pkAgent = kTown.bReady ? kTown.upEngine->PlaceAgent(NiVector3(150, 150, 0), 90) : nullptr;
    if (!pkAgent)
    {
        kState.SkipWithError("no agent on the demo town");
        return;
    }
    const NiVector3 kGoal(5850, 3450, 0);
    const PFPosition kStart = pkAgent->GetPosition();
    const PFPosition kEnd = kTown.upEngine->PositionNear(kGoal, 0);
    float afStart[3], afEnd[3];
    dtPolyRef uiStart = 0, uiEnd = 0;
    // The end points are resolved to Detour coordinates and polygons once, before the loop. The
    // Detour half therefore measures just its two queries, while FindPath is given the plain goal
    // point.
    if (!kTown.pkMesh->ToDetour(kStart, afStart, uiStart) || !kTown.pkMesh->ToDetour(kEnd, afEnd, uiEnd))
    {
        kState.SkipWithError("no Detour positions");
        pkAgent->Release();
        return;
    }
    // The sizes match the limits 4096 and 1024 passed to the queries, with three floats per path
    // point; change them together. Allocating here keeps it out of the measured time.
    std::vector<dtPolyRef> kPolys(4096), kRefs(1024);
    std::vector<float> kPoints(1024 * 3);
    double dWrapper = 0.0, dDetour = 0.0;
    for (auto _ : kState)
    {
        const Clock::time_point kA = Clock::now();
        IPFPath* pkPath = kTown.upEngine->FindPath(pkAgent, kGoal, 1);
        const Clock::time_point kB = Clock::now();
        int iPolys = 0, iPoints = 0;
        kTown.pkMesh->GetQuery()->findPath(uiStart, uiEnd, afStart, afEnd, &kTown.pkMesh->GetFilter(), kPolys.data(),
                                           &iPolys, 4096);
        // Works on the polygon corridor that findPath has just written, so the two calls cannot be
        // swapped.
        kTown.pkMesh->GetQuery()->findStraightPath(afStart, afEnd, kPolys.data(), iPolys, kPoints.data(), nullptr,
                                                   kRefs.data(), &iPoints, 1024);
        const Clock::time_point kC = Clock::now();
        // Compares the number of path points, not their coordinates.
        if (!pkPath || pkPath->GetSize() != iPoints)
        {
            kState.SkipWithError("the wrapper's path differs from Detour's");
            if (pkPath)
                pkPath->Release();
            // Leaves the loop and not the function, so that the agent is still released below.
            break;
        }
        // Each iteration receives a path of its own and gives it back here, outside both measured
        // intervals.
        pkPath->Release();
        dWrapper += Seconds(kA, kB);
        dDetour += Seconds(kB, kC);
    }
    pkAgent->Release();
    kState.counters["ratio"] = dDetour > 0.0 ? dWrapper / dDetour : 0.0;
}
BENCHMARK(BM_FindPath);

void BM_WalkingAgents(benchmark::State& kState)
{
    Town& kTown = GetTown();
    if (!kTown.bReady)
    {
        kState.SkipWithError("the demo town did not load");
        return;
    }
    constexpr int AGENTS = 200;
    std::vector<NiRefPtr<NiNode>> kNodes;
    // Declared after the nodes, so on an early return the agents are destroyed before the nodes
    // whose raw pointers they were given.
    std::vector<std::unique_ptr<CAppLandMoveAgent>> kAgents;
    // Ten rows 600 apart take 20 agents each, 2 units from one another. Agent 37 gets y = 7 * 600
    // + 100 + 3 * 2 = 4306.
    for (int i = 0; i < AGENTS; ++i)
    {
        // Along the streets: from the west edge to the east edge, one street per agent.
        const float fY = float((i % 10) * 600 + 100 + (i / 10) * 2);
        NiRefPtr<NiNode> spNode = new NiNode;
        spNode->SetTranslate(NiVector3(100, fY, 0));
        // Brings the node's world transform in line with the new translation before the agent is
        // built on the node.
        spNode->Update(0.0f);
        auto upAgent = std::make_unique<CAppLandMoveAgent>(spNode.Get(), 90);
        if (!upAgent->MoveTo(NiVector3(), NiVector3(5900, fY, 0), false))
        {
            kState.SkipWithError("an agent found no path");
            return;
        }
        upAgent->SetSpeed(300.0f);
        kNodes.push_back(spNode);
        kAgents.push_back(std::move(upAgent));
    }
    const float afExtents[3] = {0.0f, 9900.0f, 0.0f};
    // At speed 300, a frame of 1/30 second moves an agent 10 units, the same distance as the
    // offset of the second query below.
    const float fFrame = 1.0f / 30;
    double dAgents = 0.0, dDetour = 0.0;
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        // The time keeps growing over all iterations, since Update is given both the running time
        // and the length of the frame.
        fTime += fFrame;
        const Clock::time_point kA = Clock::now();
        int iMoving = 0;
        for (auto& upAgent : kAgents)
            iMoving += upAgent->Update(fTime, fFrame) == 1 ? 1 : 0;
        const Clock::time_point kB = Clock::now();
        // The same queries alone: the height under the agent and the position and height of its new point.
        float fSum = 0.0f;
        for (auto& spNode : kNodes)
        {
            const NiVector3 kAt = spNode->GetTranslate();
            // Query 0 is at the node's position after this frame's update, query 1 lies 10 units
            // further along x.
            for (int iQuery = 0; iQuery < 2; ++iQuery)
            {
                float afCentre[3], afNearest[3], fHeight = 0.0f;
                dtPolyRef uiRef = 0;
                bool bOver = false;
                ToDetour(NiVector3(kAt.x + float(iQuery) * 10.0f, kAt.y, kAt.z), afCentre);
                kTown.pkMesh->GetQuery()->findNearestPoly(afCentre, afExtents, &kTown.pkMesh->GetFilter(), &uiRef,
                                                          afNearest, &bOver);
                // getPolyHeight needs a valid polygon, so it is called only when one was found,
                // and its result counts only on success.
                if (uiRef && dtStatusSucceed(kTown.pkMesh->GetQuery()->getPolyHeight(uiRef, afCentre, &fHeight)))
                    fSum += fHeight;
            }
        }
        const Clock::time_point kC = Clock::now();
        benchmark::DoNotOptimize(fSum);
        // The restart comes after the last clock reading and so enters neither sum. It waits until
        // no agent moves; each then crosses to the opposite edge, from beyond x = 3000 back to
        // 100, otherwise to 5900, keeping its y.
        if (iMoving == 0)
        {
            // Every agent arrived: start them back.
            for (size_t i = 0; i < kAgents.size(); ++i)
            {
                const NiVector3 kAt = kNodes[i]->GetTranslate();
                kAgents[i]->MoveTo(NiVector3(), NiVector3(kAt.x > 3000 ? 100.0f : 5900.0f, kAt.y, 0), false);
            }
        }
        dAgents += Seconds(kA, kB);
        dDetour += Seconds(kB, kC);
    }
    // Runs once after the loop and does not return on an error, so the agents are cleared either
    // way.
    for (auto& upAgent : kAgents)
    {
        if (upAgent->GetMeshAgent() == nullptr)
            kState.SkipWithError("an agent lost its mesh agent");
    }
    // The agents go while the nodes they were built on still exist.
    kAgents.clear();
    kState.counters["ratio"] = dDetour > 0.0 ? dAgents / dDetour : 0.0;
}
BENCHMARK(BM_WalkingAgents);

} // namespace
