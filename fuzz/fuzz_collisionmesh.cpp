// Fuzzes the collision mesh's file readers: the input as a ground-mesh XML file (parsed, its walls cached beside
// it), then as the wall cache of a ground mesh (read back behind a fresh header), each followed by wall-crossing
// queries over what loaded.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "CAppCollisionMesh.h"
#include "CollisionMeshFixtures.h"
#include "windows.h"

namespace
{
std::string Folder()
{
    static const std::string s_kFolder = []
    {
        const std::filesystem::path kPath =
            std::filesystem::temp_directory_path() / ("fuzz_collisionmesh_" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(kPath);
        return kPath.string();
    }();
    return s_kFolder;
}

void Query(CAppCollisionMesh* pkMesh)
{
    for (int32_t i = 0; i < pkMesh->GetSegmentCount(); ++i)
        (void)pkMesh->GetSegment(i)[3];
    (void)pkMesh->FindWallCrossing(nullptr, NiVector3(-1000, -1000, 0), NiVector3(1000, 1000, 0), 5.0f, false);
    (void)pkMesh->FindWallCrossing(nullptr, NiVector3(50, -1000, 0), NiVector3(50, 1000, 0), 0.0f, true);
}

std::string FreshHeader(const std::string& kXml)
{
    HANDLE hFile = CreateFileA(kXml.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME kTime = {};
    GetFileTime(hFile, nullptr, nullptr, &kTime);
    CloseHandle(hFile);
    return "WriteSrcDate = " + std::to_string(static_cast<int32_t>(kTime.dwHighDateTime)) + " " +
           std::to_string(static_cast<int32_t>(kTime.dwLowDateTime)) + "\r\r\n";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    const std::string kInput(reinterpret_cast<const char*>(pucData), stSize);
    const std::string kXml = Folder() + "/ground.xml";
    const std::string kCache = Folder() + "/ground.txt";
    CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();

    // As the ground mesh, without a cache.
    std::filesystem::remove(kCache);
    pkMesh->Clear();
    CollisionMeshFixtures::WriteFile(kXml, kInput);
    (void)pkMesh->Load(kXml.c_str());
    Query(pkMesh);

    // As the cache of a ground mesh, behind a header that makes it fresh.
    CollisionMeshFixtures::WriteFile(kXml, "<mesh><mesh3D/></mesh>");
    CollisionMeshFixtures::WriteFile(kCache, FreshHeader(kXml) + kInput);
    pkMesh->Clear();
    (void)pkMesh->Load(kXml.c_str());
    Query(pkMesh);
    return 0;
}
