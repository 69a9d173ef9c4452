// The wrapper over a counting decorator of the pathfinding layer, with fixture meshes written to files.
#pragma once

#include "CAppPathEngine.h"
#include "PFMeshFixtures.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

// Forwards to the layer's mesh and records the ranges of position look-ups and the line tests.
class CountingMesh final : public IPFMesh
{
public:
    // Takes over the inner mesh, which must not be null: the methods forward to it without a
    // check, and Release lets it go.
    explicit CountingMesh(IPFMesh* pkInner) : m_pkInner(pkInner) {}
    void Release() override
    {
        // The inner mesh goes first, then the wrapper deletes itself, so it must have been made
        // with new and must not be touched afterwards.
        m_pkInner->Release();
        delete this;
    }
    PFPosition PositionNear(const int32_t aiPoint[3], int32_t iH, int32_t iV) const override
    {
        // Logged before forwarding, so a look-up that finds nothing is recorded too.
        // PositionFor3DPoint takes no ranges and leaves no entry.
        m_kNear.push_back({iH, iV});
        return m_pkInner->PositionNear(aiPoint, iH, iV);
    }
    PFPosition PositionFor3DPoint(const int32_t aiPoint[3]) const override
    {
        return m_pkInner->PositionFor3DPoint(aiPoint);
    }
    float HeightAtPosition(const PFPosition& kPosition) const override
    {
        return m_pkInner->HeightAtPosition(kPosition);
    }
    int32_t GetSurfaceType(const PFPosition& kPosition) const override { return m_pkInner->GetSurfaceType(kPosition); }
    bool GenerateCollisionPreprocessFor(IPFShape* pkShape, const char* const* ppcOptions) override
    {
        return m_pkInner->GenerateCollisionPreprocessFor(pkShape, ppcOptions);
    }
    bool GeneratePathfindPreprocessFor(IPFShape* pkShape, const char* const* ppcOptions) override
    {
        return m_pkInner->GeneratePathfindPreprocessFor(pkShape, ppcOptions);
    }
    IPFAgent* PlaceAgent(IPFShape* pkShape, const PFPosition& kPosition) override
    {
        // The agent comes from the inner mesh, which knows nothing of this wrapper, so what the
        // agent does with its mesh is not counted.
        return m_pkInner->PlaceAgent(pkShape, kPosition);
    }
    IPFContext* NewContext() override { return m_pkInner->NewContext(); }
    bool TestLineCollision(IPFShape* pkShape, IPFContext* pkContext, const PFPosition& kFrom, int32_t iX, int32_t iY,
                           int32_t& iCell) const override
    {
        // Counts the test whether or not the line is blocked; FirstCollision is not included in
        // this number.
        ++m_iLineTests;
        return m_pkInner->TestLineCollision(pkShape, pkContext, kFrom, iX, iY, iCell);
    }
    PFPosition FindClosestUnobstructedPosition(IPFShape* pkShape, IPFContext* pkContext, const PFPosition& kCentre,
                                               int32_t iDistance) const override
    {
        m_kClosestDistances.push_back(iDistance);
        return m_pkInner->FindClosestUnobstructedPosition(pkShape, pkContext, kCentre, iDistance);
    }
    IPFPath* FindShortestPath(IPFShape* pkShape, IPFContext* pkContext, const PFPosition& kFrom,
                              const PFPosition& kTo) const override
    {
        return m_pkInner->FindShortestPath(pkShape, pkContext, kFrom, kTo);
    }
    IPFCollision* FirstCollision(IPFShape* pkShape, IPFContext* pkContext, const PFPosition& kFrom, int32_t iX,
                                 int32_t iY) const override
    {
        return m_pkInner->FirstCollision(pkShape, pkContext, kFrom, iX, iY);
    }

    struct Ranges
    {
        int32_t iHorizontal, iVertical;
    };
    // The records are mutable because the look-ups that write them are const in the interface.
    mutable std::vector<Ranges> m_kNear;
    mutable int32_t m_iLineTests = 0;
    mutable std::vector<int32_t> m_kClosestDistances;

private:
    IPFMesh* m_pkInner;
};

// Given to the engine in place of the layer's own root: it notes the shapes asked for and wraps
// each loaded mesh, so a test can see which calls the engine makes.
class CountingRoot final : public IPFRoot
{
public:
    IPFShape* NewShape(int32_t iCount, const int32_t* piCoordinates) override
    {
        // A corner is two integers, so a shape of 4 corners copies 8 values, kept as x and y in
        // turn.
        m_kShapes.emplace_back(piCoordinates, piCoordinates + iCount * 2);
        return PFGetRoot()->NewShape(iCount, piCoordinates);
    }
    IPFMesh* LoadMeshFromBuffer(const char* pcFormat, const char* pcData, uint32_t uiSize,
                                const char* const* ppcOptions) override
    {
        IPFMesh* pkInner = PFGetRoot()->LoadMeshFromBuffer(pcFormat, pcData, uiSize, ppcOptions);
        // A failed load stays null instead of becoming a wrapper around nothing, so the engine
        // sees the failure.
        m_pkMesh = pkInner ? new CountingMesh(pkInner) : nullptr;
        return m_pkMesh;
    }
    // Not forwarded, so the engine's request does not reach the objects of the root that PFGetRoot
    // returns.
    void DeleteAllObjects() override {}

    // The result of the latest load, null if it failed. Not owned here: it dangles once the mesh
    // is released.
    CountingMesh* m_pkMesh = nullptr;
    std::vector<std::vector<int32_t>> m_kShapes;
};

// A temporary folder holding fixture meshes as files.
class PathEngineFixture : public ::testing::Test
{
protected:
    // The engine is given a pointer to m_kRoot, so it must go before the root does; TearDown drops
    // it while all members are still alive.
    void SetUp() override { m_upEngine = std::make_unique<CAppPathEngine>(&m_kRoot); }
    void TearDown() override { m_upEngine.reset(); }
    std::string WriteFixture(const std::string& kName)
    {
        const std::string kPath = m_kFolder.Path(kName + ".xml");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(kPath, std::ios::binary) << PFFixtureXml(kName);
        return kPath;
    }
    // Writes the fixture file anew on each call; the returned path string lives until LoadMesh has
    // finished with it.
    bool Load(const std::string& kName) { return m_upEngine->LoadMesh(WriteFixture(kName).c_str()); }

    CountingRoot m_kRoot;
    TestFolder m_kFolder;
    // Declared after the root and the folder, so it would be destroyed before them even without
    // TearDown.
    std::unique_ptr<CAppPathEngine> m_upEngine;
};
