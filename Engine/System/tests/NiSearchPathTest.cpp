#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NiSearchPath.h"
#include "NiSystemTestFixtures.h"

namespace
{
using NiSearchPathTest = NiMemoryTest;

std::vector<std::string> Candidates(NiSearchPath& kPath)
{
    std::vector<std::string> kResult;
    char acBuffer[260];
    kPath.Reset();
    while (kPath.GetNextSearchPath(acBuffer, sizeof(acBuffer)))
        kResult.push_back(acBuffer);
    return kResult;
}
} // namespace

TEST_F(NiSearchPathTest, ProducesTheFourCandidatesInOrder)
{
    NiSearchPath* pkPath = new NiSearchPath();
    pkPath->SetFilePath("textures\\a.dds");
    pkPath->SetReferencePath("C:\\data\\m.nif");
    EXPECT_STREQ(pkPath->GetReferencePath(), "C:\\data\\");
    EXPECT_EQ(Candidates(*pkPath),
              (std::vector<std::string>{"textures\\a.dds", "a.dds", "C:\\data\\textures\\a.dds", "C:\\data\\a.dds"}));

    // Separators are normalised and a drive of the file path is dropped from the referenced candidates.
    pkPath->SetFilePath("D:/art//tex/b.tga");
    pkPath->SetReferencePath("maps/m.nif");
    EXPECT_EQ(Candidates(*pkPath),
              (std::vector<std::string>{"D:\\art\\tex\\b.tga", "b.tga", "maps\\art\\tex\\b.tga", "maps\\b.tga"}));

    // Without a reference folder the referenced candidates are the path's own folder and the bare name.
    pkPath->SetFilePath("c.dds");
    pkPath->SetReferencePath(nullptr);
    EXPECT_EQ(Candidates(*pkPath), (std::vector<std::string>{"c.dds", "c.dds", "c.dds", "c.dds"}));
    delete pkPath;
}

TEST_F(NiSearchPathTest, SkipsACandidateThatDoesNotFitTheBuffer)
{
    // The path as given is longer than the caller's buffer; the bare name and the referenced candidates still come.
    NiSearchPath* pkPath = new NiSearchPath();
    std::string kLong = std::string(40, 'd') + "\\a.dds";
    pkPath->SetFilePath(kLong.c_str());
    pkPath->SetReferencePath("m\\m.nif");
    std::vector<std::string> kFound;
    char acBuffer[16];
    while (pkPath->GetNextSearchPath(acBuffer, sizeof(acBuffer)))
        kFound.push_back(acBuffer);
    EXPECT_EQ(kFound, (std::vector<std::string>{"a.dds", "m\\a.dds"}));

    // Nothing fits: no candidate, and the next call still answers false.
    pkPath->Reset();
    char acTiny[3];
    EXPECT_FALSE(pkPath->GetNextSearchPath(acTiny, sizeof(acTiny)));
    EXPECT_FALSE(pkPath->GetNextSearchPath(acTiny, sizeof(acTiny)));
    delete pkPath;
}
