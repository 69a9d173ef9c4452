// Ground-mesh files for the collision mesh's tests, its benchmark and the seeds of its fuzzer: vertices and
// triangles written as the path engine's XML ("mesh" / "mesh3D" / "verts" / "tris").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace CollisionMeshFixtures
{
struct Vertex
{
    int x;
    int y;
};
struct Triangle
{
    int a;
    int b;
    int c;
    int surfaceType;
};

inline std::string MeshXml(const std::vector<Vertex>& kVertices, const std::vector<Triangle>& kTriangles)
{
    std::string kText = "<mesh>\n<mesh3D>\n<verts>\n";
    char acLine[160];
    for (const Vertex& kVertex : kVertices)
    {
        std::snprintf(acLine, sizeof acLine, "<vert x=\"%d\" y=\"%d\" z=\"0\"/>\n", kVertex.x, kVertex.y);
        kText += acLine;
    }
    kText += "</verts>\n<tris>\n";
    for (const Triangle& kTriangle : kTriangles)
    {
        std::snprintf(acLine, sizeof acLine,
                      "<tri edge0StartVert=\"%d\" edge1StartVert=\"%d\" edge2StartVert=\"%d\" surfaceType=\"%d\"/>\n",
                      kTriangle.a, kTriangle.b, kTriangle.c, kTriangle.surfaceType);
        kText += acLine;
    }
    kText += "</tris>\n</mesh3D>\n</mesh>\n";
    return kText;
}

// Two triangles over the square (0,0)-(100,100) sharing the diagonal 0-2, with the given surface types.
inline std::string TwoTriangles(int iFirstSurface, int iSecondSurface)
{
    return MeshXml({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{0, 1, 2, iFirstSurface}, {0, 2, 3, iSecondSurface}});
}

// A grid of iCells x iCells squares of 100 units, two triangles each: 2 * iCells^2 triangles whose outer boundary
// is 4 * iCells segments.
inline std::string Grid(int iCells)
{
    std::vector<Vertex> kVertices;
    std::vector<Triangle> kTriangles;
    for (int y = 0; y <= iCells; ++y)
        for (int x = 0; x <= iCells; ++x)
            kVertices.push_back({x * 100, y * 100});
    const int iRow = iCells + 1;
    for (int y = 0; y < iCells; ++y)
        for (int x = 0; x < iCells; ++x)
        {
            const int i = y * iRow + x;
            kTriangles.push_back({i, i + 1, i + iRow + 1, 0});
            kTriangles.push_back({i, i + iRow + 1, i + iRow, 0});
        }
    return MeshXml(kVertices, kTriangles);
}

inline bool WriteFile(const std::string& kPath, const std::string& kText)
{
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    const bool bWritten = pkFile && std::fwrite(kText.data(), 1, kText.size(), pkFile) == kText.size();
    return pkFile && std::fclose(pkFile) == 0 && bWritten;
}
} // namespace CollisionMeshFixtures
