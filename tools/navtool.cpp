// navtool: queries a ground mesh through the client's pathfinding wrapper.
//   navtool path MESH X0 Y0 Z0 X1 Y1 Z1         the path between two points and its length
//   navtool near MESH X Y Z [RANGE]             the mesh position, height and value near a point
//   navtool walk MESH X0 Y0 X1 Y1 [SPEED [FPS]] a land movement agent walking there, one line per frame
#include "ToolUsage.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CAppLandMoveAgent.h"
#include "CAppPathEngine.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiRefPtr.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: navtool path MESH X0 Y0 Z0 X1 Y1 Z1\n"
                              "       navtool near MESH X Y Z [RANGE]\n"
                              "       navtool walk MESH X0 Y0 X1 Y1 [SPEED [FPS]]\n"
                              "Queries a ground mesh through the client's pathfinding wrapper.\n"
                              "  path   the path between two points and its length\n"
                              "  near   the mesh position, height and value near a point\n"
                              "  walk   a land movement agent walking between two points, one line per frame\n";

namespace
{

// Returns the exit code 2 after printing, so callers can return or store the result directly.
int Usage()
{
    std::fputs(USAGE, stderr);
    return 2;
}

// Converts iCount arguments strictly and stops at the first bad one, by which time pfOut already
// holds the earlier values. A count of 0 succeeds and leaves pfOut untouched, which is how main
// keeps its defaults for walk.
bool ReadFloats(char** ppcArgs, int iCount, float* pfOut)
{
    for (int i = 0; i < iCount; ++i)
    {
        char* pcEnd = nullptr;
        pfOut[i] = std::strtof(ppcArgs[i], &pcEnd);
        // The first test catches text with no number at its start, the second catches trailing
        // characters: "12x" parses as 12 but leaves pcEnd on the "x".
        if (pcEnd == ppcArgs[i] || *pcEnd != '\0')
            return false;
    }
    return true;
}

int Path(CAppPathEngine& kEngine, const float* pfArgs)
{
    const NiVector3 kFrom(pfArgs[0], pfArgs[1], pfArgs[2]);
    const NiVector3 kTo(pfArgs[3], pfArgs[4], pfArgs[5]);
    IPFAgent* pkAgent = kEngine.PlaceAgent(kFrom, 90);
    if (!pkAgent)
    {
        std::printf("no position near the start\n");
        return 1;
    }
    IPFPath* pkPath = kEngine.FindPathBetween(pkAgent, kFrom, kTo, 1);
    // Released before the path is tested, so the agent is given back on the "no path" return as
    // well.
    pkAgent->Release();
    if (!pkPath)
    {
        std::printf("no path\n");
        return 1;
    }
    for (int32_t i = 0; i < pkPath->GetSize(); ++i)
    {
        const PFPosition kPoint = pkPath->GetPosition(i);
        std::printf("%d: %d %d (cell %d)\n", i, kPoint.x, kPoint.y, kPoint.cell);
    }
    std::printf("length %u\n", pkPath->GetLength());
    pkPath->Release();
    return 0;
}

int Near(CAppPathEngine& kEngine, const float* pfArgs, int32_t iRange)
{
    const NiVector3 kPoint(pfArgs[0], pfArgs[1], pfArgs[2]);
    const PFPosition kPosition = kEngine.PositionNear(kPoint, iRange);
    // Cell -1 marks a miss and must be ruled out before the position is used for the height and
    // surface lookups below.
    if (kPosition.cell == -1)
    {
        std::printf("not on the mesh\n");
        return 1;
    }
    std::printf("position %d %d cell %d height %.1f value %d\n", kPosition.x, kPosition.y, kPosition.cell,
                kEngine.GetMesh()->HeightAtPosition(kPosition), kEngine.GetMesh()->GetSurfaceType(kPosition));
    return 0;
}

// Takes no engine, unlike Path and Near, but main calls it only while kEngine is alive with its
// mesh loaded. The start point reaches the agent only through the node's translation.
int Walk(const float* pfArgs, float fSpeed, float fFps)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetTranslate(NiVector3(pfArgs[0], pfArgs[1], 0.0f));
    spNode->Update(0.0f);
    int iResult = 1;
    {
        // The agent works on a raw pointer to the node. This inner block destroys the agent before
        // spNode drops its reference.
        CAppLandMoveAgent kAgent(spNode.Get(), 90);
        if (!kAgent.MoveTo(NiVector3(), NiVector3(pfArgs[2], pfArgs[3], 0.0f), false))
        {
            std::printf("no path\n");
            return 1;
        }
        kAgent.SetSpeed(fSpeed);
        std::printf("path length %.0f\n", kAgent.GetActivePathLength());
        const float fFrame = 1.0f / fFps;
        int32_t iState = 1;
        // State 1 keeps the walk going. The frame cap ends a walk that never leaves that state: at
        // 30 frames per second, 100000 frames are about 3333 simulated seconds.
        for (int iFrame = 1; iState == 1 && iFrame <= 100000; ++iFrame)
        {
            // The time is frame number times frame length, not a running sum, so rounding errors
            // don't build up over a long walk.
            iState = kAgent.Update(float(iFrame) * fFrame, fFrame);
            spNode->Update(float(iFrame) * fFrame);
            const NiVector3& kAt = spNode->GetTranslate();
            std::printf("frame %d: %.1f %.1f %.1f heading %.3f state %d\n", iFrame, kAt.x, kAt.y, kAt.z,
                        kAgent.GetHeading(), iState);
        }
        // Only state 2 counts as success; running into the frame cap leaves state 1 and so gives
        // exit code 1.
        iResult = iState == 2 ? 0 : 1;
    }
    return iResult;
}

} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    // The mode and the mesh path are both read below, so both must be present.
    if (iArgc < 3)
        return Usage();
    const std::string kMode = ppcArgv[1];
    float afArgs[6] = {};
    int iResult = 2;
    NiMainLibrary::Register();
    NiEngineStartup();
    {
        // The enclosing block destroys the engine wrapper before NiEngineShutdown runs, so new
        // code using it belongs inside the block.
        CAppPathEngine kEngine;
        // The mesh is loaded before the mode is examined, so an unloadable mesh gives exit code 1
        // even when the mode is unknown. A wrong argument count or an unreadable number fails its
        // branch's condition and ends in the usage text.
        if (!kEngine.LoadMesh(ppcArgv[2]))
        {
            std::fprintf(stderr, "navtool: cannot load %s\n", ppcArgv[2]);
            iResult = 1;
        }
        else if (kMode == "path" && iArgc == 9 && ReadFloats(ppcArgv + 3, 6, afArgs))
        {
            iResult = Path(kEngine, afArgs);
        }
        else if (kMode == "near" && (iArgc == 6 || iArgc == 7) && ReadFloats(ppcArgv + 3, 3, afArgs))
        {
            iResult = Near(kEngine, afArgs, iArgc == 7 ? std::atoi(ppcArgv[6]) : 0);
        }
        else if (kMode == "walk" && iArgc >= 7 && iArgc <= 9 && ReadFloats(ppcArgv + 3, 4, afArgs))
        {
            // Default speed and frame rate. ReadFloats replaces as many as were given: with 8
            // arguments iArgc - 7 is 1, so only the speed changes. A rate of zero or less is
            // refused because Walk divides by it.
            float afRate[2] = {300.0f, 30.0f};
            if (!ReadFloats(ppcArgv + 7, iArgc - 7, afRate) || afRate[1] <= 0.0f)
                iResult = Usage();
            else
                iResult = Walk(afArgs, afRate[0], afRate[1]);
        }
        else
        {
            iResult = Usage();
        }
    }
    NiEngineShutdown();
    return iResult;
}
