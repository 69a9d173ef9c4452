/*
 * Turns a ground mesh into flat wall segments and finds where a straight move meets one of them.
 * Load fills m_kSegments either from the text cache or by parsing the XML; the parse collects
 * vertices and edges in the static tables, drops the edges that triangles share and writes the
 * cache for the next load. The cache header carries the write time of the XML, which decides at
 * that next load whether its lines still count. FindWallCrossing only reads the segments, so it
 * returns no point until a load has supplied some.
 */
#include "CAppCollisionMesh.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tinyxml.h>

#include "CAppPathEngine.h"
#include "CAppTableFile.h"
#include "XmlNesting.h"
#include "winbase.h"

namespace
{
struct MeshVertex
{
    int32_t x;
    int32_t y;
};

// An edge runs from its lower-numbered vertex to the higher one, so two triangles sharing it
// produce equal records whichever way round they list their corners.
struct MeshEdge
{
    bool bActive;
    int32_t x0, y0, x1, y1;
    // Set when the owning triangle has surfaceType 1. Such an edge can be switched off by an
    // earlier ordinary edge but switches off none itself.
    bool bFromSurface1;
};

// The parse tables, reused by every parse.
std::vector<MeshVertex> s_kVertices;
std::vector<MeshEdge> s_kEdges;

constexpr std::size_t MAX_TOKENS = 128;
// The ground mesh nests four levels; deeper files are refused before the parser recurses into them.
constexpr std::uint32_t MAX_XML_DEPTH = 16;
constexpr std::size_t MAX_TOKEN_LENGTH = 1279;

// The whole file, or false when it does not open or is empty.
bool ReadWholeFile(const char* pcPath, std::vector<char>& kData)
{
    HANDLE hFile = CreateFileA(pcPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwHigh = 0;
    const DWORD dwSize = GetFileSize(hFile, &dwHigh);
    // The size comes in two halves; a non-zero high half means 4 GB or more, which the single
    // ReadFile with its 32-bit length could not take.
    bool bRead = dwSize != INVALID_FILE_SIZE && dwHigh == 0 && dwSize > 0;
    if (bRead)
    {
        kData.resize(dwSize);
        DWORD dwDone = 0;
        // A short read counts as a failure. kData may then be partly filled, so callers use it
        // only after true.
        bRead = ReadFile(hFile, kData.data(), dwSize, &dwDone, nullptr) && dwDone == dwSize;
    }
    CloseHandle(hFile);
    return bRead;
}

bool GetLastWriteTime(const char* pcPath, FILETIME& kTime)
{
    HANDLE hFile = CreateFileA(pcPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    const bool bGot = GetFileTime(hFile, nullptr, nullptr, &kTime) != FALSE;
    CloseHandle(hFile);
    return bGot;
}

// The integer attributes of the names, in one walk over the element's attributes (a name looked up one at a time
// would walk them once per name); a value without a leading number keeps the default given in piValues.
const char* const s_apcVertexNames[] = {"x", "y"};
const char* const s_apcTriangleNames[] = {"edge0StartVert", "edge1StartVert", "edge2StartVert", "surfaceType"};

// ppcNames and piValues run in parallel and both hold iCount entries; the caller puts the defaults
// into piValues first.
void ReadAttributes(const TiXmlElement* pkElement, const char* const* ppcNames, int* piValues, int iCount)
{
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        for (int i = 0; i < iCount; ++i)
        {
            if (std::strcmp(pkAttribute->Name(), ppcNames[i]) != 0)
                continue;
            const char* pcValue = pkAttribute->Value();
            char* pcEnd = nullptr;
            // Trailing text is ignored: "12abc" gives 12, while "abc" leaves pcEnd at the start
            // and keeps the default. Where long has 64 bits, the clamp turns 3000000000 into
            // 2147483647 instead of letting the cast wrap.
            const long lValue = std::strtol(pcValue, &pcEnd, 10);
            if (pcEnd != pcValue)
                piValues[i] = static_cast<int>(std::clamp<long>(lValue, INT_MIN, INT_MAX));
            break;
        }
    }
}

// The cache's lines: each starts after a run of tab, LF, CR and space and runs to the next LF; a line of at most
// one character ends the reading.
class LineReader
{
public:
    // The reader keeps pointers into the caller's buffer, which must outlive it and stay
    // unchanged.
    LineReader(const char* pc, std::size_t st) : m_pc(pc), m_pcEnd(pc + st) {}
    bool Next(std::string& kLine)
    {
        while (m_pc < m_pcEnd && (*m_pc == '\t' || *m_pc == '\n' || *m_pc == '\r' || *m_pc == ' '))
            ++m_pc;
        const char* pcStart = m_pc;
        while (m_pc < m_pcEnd && *m_pc != '\n')
            ++m_pc;
        kLine.assign(pcStart, m_pc);
        // CRs before the LF remain in kLine and are left to ReadNumbers. At the end of the data
        // kLine is empty, so the result is false there too.
        return kLine.size() > 1;
    }

private:
    const char* m_pc;
    const char* m_pcEnd;
};

// The whole numbers after the line's last "=": false unless there are exactly iCount, each fitting an i32.
bool ReadNumbers(const std::string& kLine, int32_t* piOut, std::size_t stCount)
{
    // For "Line0 = 10 20 30 40" the search from the right skips the name and its number, leaving
    // four tokens to read.
    const std::size_t stEquals = kLine.rfind('=');
    if (stEquals == std::string::npos)
        return false;
    std::size_t stTokens = 0;
    std::size_t st = stEquals + 1;
    while (st < kLine.size())
    {
        while (st < kLine.size() && kLine[st] == ' ')
            ++st;
        if (st >= kLine.size())
            break;
        std::size_t stEnd = st;
        while (stEnd < kLine.size() && kLine[stEnd] != ' ')
            ++stEnd;
        std::string kToken = kLine.substr(st, stEnd - st);
        st = stEnd;
        // The CRs of the line ends are not part of a number.
        while (!kToken.empty() && kToken.back() == '\r')
            kToken.pop_back();
        if (kToken.empty())
            continue;
        // The count is checked before the write below, which keeps piOut in bounds: a fifth number
        // on a four-number line fails here. On failure piOut may already hold the earlier numbers.
        if (kToken.size() > MAX_TOKEN_LENGTH || ++stTokens > MAX_TOKENS || stTokens > stCount)
            return false;
        char* pcEnd = nullptr;
        // strtoll sets errno on overflow but does not reset it on success, so an old error would
        // otherwise reject a good number.
        errno = 0;
        const long long llValue = std::strtoll(kToken.c_str(), &pcEnd, 10);
        if (*pcEnd || errno != 0 || llValue < INT32_MIN || llValue > INT32_MAX)
            return false;
        piOut[stTokens - 1] = static_cast<int32_t>(llValue);
    }
    return stTokens == stCount;
}

// Each step multiplies before mixing in the next coordinate, so the same values in another order
// usually hash differently. The final shift folds high bits into the low ones, which the bucket
// mask uses.
std::size_t EdgeHash(const MeshEdge& kEdge)
{
    std::uint64_t ull = static_cast<std::uint32_t>(kEdge.x0);
    ull = ull * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(kEdge.y0);
    ull = ull * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(kEdge.x1);
    ull = ull * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(kEdge.y1);
    return static_cast<std::size_t>(ull ^ (ull >> 29));
}

bool SameCoordinates(const MeshEdge& kA, const MeshEdge& kB)
{
    return kA.x0 == kB.x0 && kA.y0 == kB.y0 && kA.x1 == kB.x1 && kA.y1 == kB.y1;
}

// Removes the interior edges in record order: a surfaceType-1 edge or the last record stays; any other active
// edge deactivates every later active edge of the same coordinates and is itself dropped when one of those came
// from an ordinary triangle. Edges of the same coordinates are chained in record order through a hash of the four
// coordinates, so the pass is linear where comparing every pair would be quadratic.
void RemoveInteriorEdges(std::vector<MeshEdge>& kEdges)
{
    constexpr std::uint32_t NONE = 0xFFFFFFFFu;
    const std::size_t stCount = kEdges.size();
    // A power of two lets the mask replace a modulo, and twice the record count keeps slots free,
    // so the probing below ends. For example, 200000 edges get 524288 buckets.
    std::size_t stBuckets = 16;
    while (stBuckets < 2 * stCount)
        stBuckets *= 2;
    std::vector<std::uint32_t> kFirst(stBuckets, NONE); // open addressing: the first record of each coordinate set
    std::vector<std::uint32_t> kLast(stBuckets, NONE);
    std::vector<std::uint32_t> kNext(stCount, NONE); // the next record of the same coordinates
    for (std::size_t i = 0; i < stCount; ++i)
    {
        std::size_t stSlot = EdgeHash(kEdges[i]) & (stBuckets - 1);
        // Linear probing: a slot held by other coordinates is passed over until the matching set
        // or a free slot turns up.
        while (kFirst[stSlot] != NONE && !SameCoordinates(kEdges[kFirst[stSlot]], kEdges[i]))
            stSlot = (stSlot + 1) & (stBuckets - 1);
        if (kFirst[stSlot] == NONE)
            kFirst[stSlot] = static_cast<std::uint32_t>(i);
        else
            kNext[kLast[stSlot]] = static_cast<std::uint32_t>(i);
        // Appending at the tail keeps each chain in ascending record order, so the pass below
        // meets only later records when it follows kNext.
        kLast[stSlot] = static_cast<std::uint32_t>(i);
    }
    // Two ordinary records A and B of one edge: A switches off B and then itself, so no wall is
    // left. An ordinary A followed by a surfaceType-1 B: B goes off and A stays, which leaves one
    // wall.
    for (std::size_t i = 0; i < stCount; ++i)
    {
        MeshEdge& kEdge = kEdges[i];
        if (!kEdge.bActive || kEdge.bFromSurface1 || i + 1 == stCount)
            continue;
        bool bSharedWithOrdinary = false;
        for (std::uint32_t j = kNext[i]; j != NONE; j = kNext[j])
        {
            if (!kEdges[j].bActive)
                continue;
            kEdges[j].bActive = false;
            bSharedWithOrdinary |= !kEdges[j].bFromSurface1;
        }
        if (bSharedWithOrdinary)
            kEdge.bActive = false;
    }
}
} // namespace

CAppCollisionMesh* CAppCollisionMesh::GetInstance()
{
    static CAppCollisionMesh s_kInstance;
    return &s_kInstance;
}

const float* CAppCollisionMesh::GetSegment(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetSegmentCount() ? m_kSegments.data() + 4 * static_cast<std::size_t>(iIndex)
                                                     : nullptr;
}

void CAppCollisionMesh::Clear()
{
    m_kSegments.clear();
    m_kCurrentPath.clear();
}

std::string CAppCollisionMesh::CachePath(const char* pcXmlPath)
{
    std::string kPath = pcXmlPath ? pcXmlPath : "";
    const std::size_t stDot = kPath.rfind('.');
    const std::size_t stSlash = kPath.find_last_of("/\\");
    // The dot counts only in the file name: "a/b.xml" becomes "a/b.txt", while "maps.v2/ground"
    // keeps its folder and becomes "maps.v2/ground.txt".
    if (stDot != std::string::npos && (stSlash == std::string::npos || stDot > stSlash))
        kPath.resize(stDot);
    return kPath + ".txt";
}

bool CAppCollisionMesh::Load(const char* pcXmlPath)
{
    if (!pcXmlPath)
        return false;
    if (m_kCurrentPath == pcXmlPath)
        return true;
    // The old walls go before anything is read, so a failed load cannot leave the previous map's
    // walls in force.
    Clear();
    bool bLoaded = false;
    if (IsCacheFresh(pcXmlPath))
        bLoaded = ReadCache(pcXmlPath);
    else if (!GetDataTablePakMode())
        bLoaded = ParseMeshFile(pcXmlPath);
    // The path is stored only on success; a failed path is therefore tried again at the next call
    // instead of being answered by the comparison above.
    if (bLoaded)
        m_kCurrentPath = pcXmlPath;
    return bLoaded;
}

bool CAppCollisionMesh::IsCacheFresh(const char* pcXmlPath)
{
    FILETIME kTime = {};
    std::vector<char> kData;
    // The ground mesh itself must open as well, since its write time is what the header is
    // compared with.
    if (!GetLastWriteTime(pcXmlPath, kTime) || !ReadWholeFile(CachePath(pcXmlPath).c_str(), kData))
        return false;
    LineReader kReader(kData.data(), kData.size());
    std::string kLine;
    kReader.Next(kLine);
    int32_t aiTime[2] = {};
    // The halves of the time are stored as signed numbers and cast back here: a low half of
    // 4000000000 is written as -294967296 and compares equal again after the cast.
    return kLine.find('=') != std::string::npos && ReadNumbers(kLine, aiTime, 2) &&
           static_cast<DWORD>(aiTime[0]) == kTime.dwHighDateTime &&
           static_cast<DWORD>(aiTime[1]) == kTime.dwLowDateTime;
}

bool CAppCollisionMesh::ReadCache(const char* pcXmlPath)
{
    std::vector<char> kData;
    if (!ReadWholeFile(CachePath(pcXmlPath).c_str(), kData))
        return false;
    std::size_t stLines = 0;
    for (char c : kData)
        stLines += c == '\n' ? 1 : 0;
    // One line gives at most one segment of four floats, so the line count is enough to avoid
    // regrowing the vector.
    m_kSegments.reserve(4 * stLines);
    LineReader kReader(kData.data(), kData.size());
    std::string kLine;
    kReader.Next(kLine); // the header
    int32_t aiCoordinates[4];
    // A line's four numbers are all read before any is stored, so m_kSegments stays a multiple of
    // four. Segments before a failing line are kept.
    while (kReader.Next(kLine) && ReadNumbers(kLine, aiCoordinates, 4))
        for (int32_t iValue : aiCoordinates)
            m_kSegments.push_back(static_cast<float>(iValue));
    return true;
}

bool CAppCollisionMesh::ParseMeshFile(const char* pcXmlPath)
{
    std::vector<char> kData;
    if (!ReadWholeFile(pcXmlPath, kData))
        return false;
    if (!IsXmlNestingWithin(kData.data(), kData.size(), MAX_XML_DEPTH))
        return false;
    // The parser takes no length and stops at a null byte, which the file's bytes do not supply.
    // It is added after the nesting check so that the check sees the file's own size.
    kData.push_back(0);
    TiXmlDocument kDocument;
    kDocument.Parse(kData.data(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        return false;
    const TiXmlElement* pkMesh = kDocument.RootElement();
    const TiXmlElement* pkMesh3D =
        pkMesh && std::strcmp(pkMesh->Value(), "mesh") == 0 ? pkMesh->FirstChildElement("mesh3D") : nullptr;
    if (!pkMesh3D)
        return false;

    s_kVertices.clear();
    const TiXmlElement* pkVerts = pkMesh3D->FirstChildElement("verts");
    for (const TiXmlElement* pkVert = pkVerts ? pkVerts->FirstChildElement("vert") : nullptr;
         pkVert && s_kVertices.size() < MAX_VERTICES; pkVert = pkVert->NextSiblingElement())
    {
        // A vertex without readable coordinates is stored at 0, 0 rather than skipped, because
        // triangles name vertices by their position in this table.
        int aiXY[2] = {0, 0};
        ReadAttributes(pkVert, s_apcVertexNames, aiXY, 2);
        s_kVertices.push_back({aiXY[0], aiXY[1]});
    }

    s_kEdges.clear();
    const TiXmlElement* pkTris = pkMesh3D->FirstChildElement("tris");
    for (const TiXmlElement* pkTri = pkTris ? pkTris->FirstChildElement("tri") : nullptr; pkTri;
         pkTri = pkTri->NextSiblingElement())
    {
        // The -1 defaults make a missing corner fail the range test below. With only the third
        // corner missing, the edge between the first two is still kept.
        int aiValues[4] = {-1, -1, -1, 0}; // the three corners, the surface type
        ReadAttributes(pkTri, s_apcTriangleNames, aiValues, 4);
        const int* aiCorner = aiValues;
        const int iSurface = aiValues[3];
        for (int j = 0; j < 3; ++j)
        {
            const int iA = aiCorner[j];
            const int iB = aiCorner[(j + 1) % 3];
            // Triangles 0, 1, 2 and 2, 1, 3 list their common edge as 1-2 and 2-1; ordering the
            // numbers stores both as 1-2, which the coordinate comparison depends on.
            const int iLo = std::min(iA, iB);
            const int iHi = std::max(iA, iB);
            // A corner naming a vertex that was not read has no position: its edges are skipped.
            if (iLo == iHi || iLo < 0 || static_cast<std::size_t>(iHi) >= s_kVertices.size())
                continue;
            if (s_kEdges.size() >= MAX_EDGES)
                break;
            s_kEdges.push_back(
                {true, s_kVertices[iLo].x, s_kVertices[iLo].y, s_kVertices[iHi].x, s_kVertices[iHi].y, iSurface == 1});
        }
    }
    RemoveInteriorEdges(s_kEdges);
    for (const MeshEdge& kEdge : s_kEdges)
    {
        if (!kEdge.bActive)
            continue;
        m_kSegments.insert(m_kSegments.end(), {static_cast<float>(kEdge.x0), static_cast<float>(kEdge.y0),
                                               static_cast<float>(kEdge.x1), static_cast<float>(kEdge.y1)});
    }
    // Comes after the segments are complete, because it writes them from m_kSegments. Its outcome
    // does not affect the load.
    WriteCache(pcXmlPath);
    return true;
}

void CAppCollisionMesh::WriteCache(const char* pcXmlPath) const
{
    FILETIME kTime = {};
    const bool bHasTime = GetLastWriteTime(pcXmlPath, kTime);
    // CREATE_ALWAYS empties an existing cache at once. Without a write time nothing is put in, and
    // ReadWholeFile refuses an empty file, so the next load does not take it as fresh.
    HANDLE hFile = CreateFileA(CachePath(pcXmlPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    if (bHasTime)
    {
        // Each line ends CR CR LF, as the text-mode writes of the game's tools leave it.
        std::string kText;
        // The longest segment line, with a ten-digit index and four eleven-character numbers,
        // takes 67 characters and the terminator, so it fits.
        char acLine[96];
        std::snprintf(acLine, sizeof acLine, "WriteSrcDate = %d %d\r\r\n", static_cast<int32_t>(kTime.dwHighDateTime),
                      static_cast<int32_t>(kTime.dwLowDateTime));
        kText += acLine;
        for (int32_t i = 0; i < GetSegmentCount(); ++i)
        {
            const float* pfSegment = GetSegment(i);
            std::snprintf(acLine, sizeof acLine, "Line%d = %d %d %d %d\r\r\n", i, static_cast<int32_t>(pfSegment[0]),
                          static_cast<int32_t>(pfSegment[1]), static_cast<int32_t>(pfSegment[2]),
                          static_cast<int32_t>(pfSegment[3]));
            kText += acLine;
        }
        DWORD dwWritten = 0;
        WriteFile(hFile, kText.data(), static_cast<DWORD>(kText.size()), &dwWritten, nullptr);
    }
    CloseHandle(hFile);
}

const NiVector3* CAppCollisionMesh::FindWallCrossing(IPFAgent* pkAgent, const NiVector3& kStart, const NiVector3& kEnd,
                                                     float fMargin, bool bMeasureFromEnd)
{
    static NiVector3 s_kAnswer;
    if (m_kSegments.empty())
        return nullptr;
    const double dSX = kStart.x, dSY = kStart.y, dEX = kEnd.x, dEY = kEnd.y;
    const double dLength = std::hypot(dEX - dSX, dEY - dSY);
    // A move of zero length gets a zero direction, which avoids the division and makes the margin
    // shift nothing.
    const double dDirX = dLength > 0.0 ? (dEX - dSX) / dLength : 0.0;
    const double dDirY = dLength > 0.0 ? (dEY - dSY) / dLength : 0.0;
    const CAppPathEngine* pkPaths = CAppPathEngine::GetInstance();
    double dBest = MAX_CROSSING_DISTANCE;
    bool bFound = false;
    for (int32_t i = 0; i < GetSegmentCount(); ++i)
    {
        const float* pf = GetSegment(i);
        const double dAX = pf[0], dAY = pf[1], dBX = pf[2], dBY = pf[3];
        // Both lines as y = m x + c; a vertical line's crossing takes its x exactly.
        const bool bMoveVertical = dEX == dSX;
        const bool bWallVertical = dBX == dAX;
        // The 0.0 slope of a vertical line only avoids dividing by zero; the branches below do not
        // use that line's equation.
        const double dM1 = bMoveVertical ? 0.0 : (dEY - dSY) / (dEX - dSX);
        const double dC1 = dSY - dM1 * dSX;
        const double dM2 = bWallVertical ? 0.0 : (dBY - dAY) / (dBX - dAX);
        const double dC2 = dAY - dM2 * dAX;
        double dX = 0.0, dY = 0.0;
        if (bMoveVertical && bWallVertical)
            continue;
        if (bMoveVertical)
        {
            dX = dSX;
            dY = dM2 * dX + dC2;
        }
        else if (bWallVertical)
        {
            dX = dAX;
            dY = dM1 * dX + dC1;
        }
        else
        {
            // Parallel lines have no single crossing, and the difference of the slopes is the
            // divisor below.
            if (dM1 == dM2)
                continue;
            dX = (dC2 - dC1) / (dM1 - dM2);
            dY = dM1 * dX + dC1;
        }
        const auto Within = [](double dV, double dA, double dB)
        { return dV >= std::min(dA, dB) && dV <= std::max(dA, dB); };
        // The crossing of the endless lines must lie on both the move and the wall; touching an
        // end counts.
        if (!Within(dX, dSX, dEX) || !Within(dY, dSY, dEY) || !Within(dX, dAX, dBX) || !Within(dY, dAY, dBY))
            continue;
        // A move from (0, 0) to (10, 0) meets a wall from (4, -5) to (4, 5) at (4, 0). A margin of
        // 1 gives (3, 0), at distance 3 from the start or 7 from the end.
        const NiVector3 kPoint(static_cast<float>(dX - dDirX * fMargin), static_cast<float>(dY - dDirY * fMargin),
                               kStart.z);
        const double dDistance =
            bMeasureFromEnd ? std::hypot(kPoint.x - dEX, kPoint.y - dEY) : std::hypot(kPoint.x - dSX, kPoint.y - dSY);
        // The mesh query comes last, so it runs only for points nearer than the best so far. A
        // refused point leaves dBest alone, and a farther wall can still supply the answer.
        if (dDistance >= dBest || !pkPaths || !pkPaths->IsOnAgentMesh(pkAgent, kPoint))
            continue;
        dBest = dDistance;
        s_kAnswer = kPoint;
        bFound = true;
    }
    return bFound ? &s_kAnswer : nullptr;
}
