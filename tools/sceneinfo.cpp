// sceneinfo: prints a scene file's header, class table, string table and object tree as text, and writes demo
// scene files with the engine's own writer.
//
//   sceneinfo FILE                    describe FILE
//   sceneinfo --make-demo FILE [N]    write a demo scene of N nodes (default 40)
//   sceneinfo --make-seeds FOLDER     write the scene fuzzer's seed files into FOLDER
//
// Objects of classes this tool does not know are listed from the tables; a file whose unknown classes cannot be
// skipped stops after the tables with the stream's message. Exit code 0 on success, 1 on failure, 2 on usage.
#include "SceneDemo.h"
#include "ToolUsage.h"

#include "NiAnimationLibrary.h"
#include "NiAudioLibrary.h"
#include "NiCollisionLibrary.h"
#include "NiControllerSequence.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiObject.h"
#include "NiObjectStream.h"
#include "NiParticleLibrary.h"
#include "NiPortalLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: sceneinfo FILE\n"
                              "       sceneinfo --make-demo FILE [NODES]\n"
                              "       sceneinfo --make-seeds FOLDER\n"
                              "Prints a scene file's header, tables and object tree, or writes demo scene files.\n"
                              "  --make-demo FILE [NODES]   write a demo scene of NODES nodes (default 40)\n"
                              "  --make-seeds FOLDER       write the scene fuzzer's seed files into FOLDER\n";

namespace
{
// Takes the four version numbers from the packed word, top byte first: 0x14020007 gives 20.2.0.7.
std::string VersionText(std::uint32_t uiVersion)
{
    return std::to_string(uiVersion >> 24) + "." + std::to_string((uiVersion >> 16) & 0xFF) + "." +
           std::to_string((uiVersion >> 8) & 0xFF) + "." + std::to_string(uiVersion & 0xFF);
}

// Only the null link becomes "none"; a link beyond the object table still prints its number, so a
// bad reference stays visible in the output.
std::string LinkText(std::uint32_t uiLink)
{
    return uiLink == NiObjectStream::NULL_LINK_ID ? std::string("none") : "#" + std::to_string(uiLink);
}

// Answers "?" both when the index has no inspected object and when its class index has no name, so
// callers can append the result without a null test.
const char* ObjectClass(const NiObjectStream& kStream, std::uint32_t uiIndex)
{
    NiObjectStream::InspectedObject kObject;
    if (!kStream.GetInspectedObject(uiIndex, kObject))
        return "?";
    const char* pcName = kStream.GetInspectedClassName(kObject.usClassIndex);
    return pcName ? pcName : "?";
}

// Joins two sources: the inspected record, which can exist for an object that was never created,
// and the loaded object, which adds details for clips and text keys. The line carries no indent or
// line end, because the block list and the tree both embed it.
std::string ObjectLine(const NiObjectStream& kStream, std::uint32_t uiIndex)
{
    std::string kLine = "#" + std::to_string(uiIndex) + " " + ObjectClass(kStream, uiIndex);
    NiObjectStream::InspectedObject kObject;
    if (kStream.GetInspectedObject(uiIndex, kObject))
    {
        // The first string the object read serves as its label. With a count of zero uiFirstString
        // is not looked up.
        if (kObject.uiStringCount > 0)
        {
            const char* pcName = kStream.GetInspectedString(kObject.uiFirstString);
            kLine += std::string(" \"") + (pcName ? pcName : "") + "\"";
        }
        if (!kStream.GetLoadedObjectAt(uiIndex))
            kLine += " (not loaded)";
    }
    // A clip names itself and lists its text keys.
    const NiObject* pkLoaded = kStream.GetLoadedObjectAt(uiIndex);
    if (const auto* pkSequence = NiCastTo<NiControllerSequence>(pkLoaded))
    {
        const char* pcName = pkSequence->GetName().GetString();
        kLine += std::string(" sequence \"") + (pcName ? pcName : "") + "\", " +
                 std::to_string(pkSequence->GetBindingCount()) + " bindings";
    }
    if (const auto* pkKeys = NiCastTo<NiTextKeyExtraData>(pkLoaded))
    {
        kLine += " text keys:";
        for (std::uint32_t i = 0; i < pkKeys->GetNumKeys(); i++)
        {
            // The widest %g text of a float, such as -1.17549e-38, takes 12 characters, so 32
            // bytes hold it with the leading space and the terminator.
            char acTime[32];
            std::snprintf(acTime, sizeof(acTime), " %g", static_cast<double>(pkKeys->GetKeys()[i].m_fTime));
            const char* pcText = pkKeys->GetKeys()[i].m_kText.GetString();
            kLine += std::string(acTime) + " \"" + (pcText ? pcText : "") + "\"";
        }
    }
    return kLine;
}

// Levels of the tree that are printed; deeper objects are counted on one line.
constexpr std::uint32_t SHOWN_TREE_DEPTH = 64;

// The unseen objects below an object and the number of levels they span, without printing them.
void CountHidden(const NiObjectStream& kStream, std::uint32_t uiIndex, std::vector<bool>& kSeen,
                 std::uint32_t& uiObjects, std::uint32_t& uiLevels)
{
    // Both results start from zero here, so whatever the caller passed in is overwritten.
    uiObjects = 0;
    uiLevels = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kStack; // object, level below uiIndex
    // The starting object has level 0 and is not counted itself. With links A to B to C and a
    // start at A, the result is two objects on two levels.
    kStack.emplace_back(uiIndex, 0);
    while (!kStack.empty())
    {
        const auto [uiObject, uiLevel] = kStack.back();
        kStack.pop_back();
        NiObjectStream::InspectedObject kObject;
        if (!kStream.GetInspectedObject(uiObject, kObject))
            continue;
        for (std::uint32_t i = 0; i < kObject.uiLinkCount; i++)
        {
            const std::uint32_t uiLink = kStream.GetInspectedLink(kObject.uiFirstLink + i);
            if (uiLink >= kSeen.size() || kSeen[uiLink])
                continue;
            // Marked when pushed rather than when popped, so an object reached by several links is
            // counted once and a cycle comes to an end. The marks stay in the caller's kSeen, so a
            // later summary does not count the same objects again.
            kSeen[uiLink] = true;
            uiObjects++;
            uiLevels = std::max(uiLevels, uiLevel + 1);
            kStack.emplace_back(uiLink, uiLevel + 1);
        }
    }
}

// Depth-first from a top-level object along the links each object read; an object met again is named only.
// Iterative, so that a file of any depth prints; levels below SHOWN_TREE_DEPTH are summed up on one line.
void PrintTree(const NiObjectStream& kStream, std::uint32_t uiTop, std::vector<bool>& kSeen)
{
    // One object whose links are being walked. uiNextLink is the place to resume once the subtree
    // of the previous link is done.
    struct Frame
    {
        std::uint32_t uiIndex;
        std::uint32_t uiDepth;
        std::uint32_t uiNextLink;
    };
    std::vector<Frame> kStack;
    // Prints the line for one object and pushes a frame if its links are to be walked. It does not
    // descend itself; the loop below does, which keeps the call depth constant.
    auto Visit = [&](std::uint32_t uiIndex, std::uint32_t uiDepth)
    {
        const std::string kIndent(std::size_t(uiDepth) * 2, ' ');
        if (uiIndex >= kSeen.size())
        {
            std::printf("%s%s\n", kIndent.c_str(), LinkText(uiIndex).c_str());
            return;
        }
        if (kSeen[uiIndex])
        {
            std::printf("%s-> %s (see above)\n", kIndent.c_str(), ObjectLine(kStream, uiIndex).c_str());
            return;
        }
        // Set before any link is followed: a node that is its own child prints once in full, then
        // once as a "->" line below itself.
        kSeen[uiIndex] = true;
        std::printf("%s%s\n", kIndent.c_str(), ObjectLine(kStream, uiIndex).c_str());
        // The top object has depth 1, so depths 1 to 64 are printed and an object at depth 64 gets
        // no frame. A plain chain of 70 nodes prints 64 lines and then "6 more levels not shown (6
        // objects)".
        if (uiDepth < SHOWN_TREE_DEPTH)
        {
            kStack.push_back({uiIndex, uiDepth, 0});
            return;
        }
        std::uint32_t uiObjects = 0;
        std::uint32_t uiLevels = 0;
        CountHidden(kStream, uiIndex, kSeen, uiObjects, uiLevels);
        if (uiObjects > 0)
        {
            std::printf("%s  ... %u more level%s not shown (%u object%s)\n", kIndent.c_str(), uiLevels,
                        uiLevels == 1 ? "" : "s", uiObjects, uiObjects == 1 ? "" : "s");
        }
    };

    Visit(uiTop, 1);
    while (!kStack.empty())
    {
        Frame& kFrame = kStack.back();
        NiObjectStream::InspectedObject kObject;
        // A frame is finished when its links run out, or at once when the object has no inspected
        // record.
        if (!kStream.GetInspectedObject(kFrame.uiIndex, kObject) || kFrame.uiNextLink >= kObject.uiLinkCount)
        {
            kStack.pop_back();
            continue;
        }
        // The link position moves on before the child is visited; otherwise the loop would take
        // the same link again after the child's subtree.
        const std::uint32_t uiLink = kStream.GetInspectedLink(kObject.uiFirstLink + kFrame.uiNextLink++);
        const std::uint32_t uiDepth = kFrame.uiDepth + 1;
        if (uiLink != NiObjectStream::NULL_LINK_ID)
            Visit(uiLink, uiDepth); // may grow the stack: kFrame is not used afterwards
    }
}

// Prints whatever could be read, even when the load failed part way, and reports that failure
// through the return value. Only a file that cannot be opened ends without a description.
int Describe(const char* pcPath)
{
    NiObjectStream kStream;
    // Switched on before the load, because the tables and links printed below come from what the
    // load records.
    kStream.SetInspection(true);
    const bool bLoaded = kStream.Load(pcPath);
    if (kStream.GetResultCode() == NiObjectStream::RESULT_CANNOT_OPEN)
    {
        std::fprintf(stderr, "sceneinfo: %s: %s\n", pcPath, kStream.GetMessage());
        return 1;
    }

    std::printf("file: %s\n", pcPath);
    std::printf("version: %s (0x%08X), user version %u, %s-endian\n", VersionText(kStream.GetFileVersion()).c_str(),
                kStream.GetFileVersion(), kStream.GetUserVersion(), kStream.GetReadEndian() ? "little" : "big");
    std::printf("objects: %u\n", kStream.GetInspectedObjectCount());

    std::printf("classes: %u\n", kStream.GetInspectedClassCount());
    for (std::uint32_t i = 0; i < kStream.GetInspectedClassCount(); i++)
    {
        const char* pcName = kStream.GetInspectedClassName(i);
        // The mark depends on the libraries main registers: a class without a factory in this
        // program counts as unknown.
        std::printf("  [%u] %s%s\n", i, pcName ? pcName : "?",
                    NiObjectStream::GetClassFactory(pcName) ? "" : " (unknown here)");
    }
    std::printf("strings: %u\n", kStream.GetStringTableCount());
    for (std::uint32_t i = 0; i < kStream.GetStringTableCount(); i++)
        std::printf("  [%u] \"%s\"\n", i, kStream.GetStringTableEntry(i));
    std::printf("groups: %u\n", kStream.GetGroupCount());

    std::printf("blocks:\n");
    for (std::uint32_t i = 0; i < kStream.GetInspectedObjectCount(); i++)
    {
        NiObjectStream::InspectedObject kObject;
        kStream.GetInspectedObject(i, kObject);
        // Null links are kept here, as in "links: #1 none", while the tree leaves them out.
        std::string kLinks;
        for (std::uint32_t l = 0; l < kObject.uiLinkCount; l++)
            kLinks += (l ? " " : "") + LinkText(kStream.GetInspectedLink(kObject.uiFirstLink + l));
        std::printf("  %s, %u bytes%s%s\n", ObjectLine(kStream, i).c_str(), kObject.uiSize,
                    kObject.uiLinkCount ? ", links: " : "", kLinks.c_str());
    }

    std::printf("top-level objects: %u\n", kStream.GetInspectedTopCount());
    // Shared by all top-level objects, so a subtree reachable from two of them is expanded under
    // the first only.
    std::vector<bool> kSeen(kStream.GetInspectedObjectCount(), false);
    for (std::uint32_t i = 0; i < kStream.GetInspectedTopCount(); i++)
        PrintTree(kStream, kStream.GetInspectedTopLink(i), kSeen);

    // The message is tested as well as the code, so a note left by a load that ended with
    // RESULT_OK is still shown.
    if (kStream.GetResultCode() != NiObjectStream::RESULT_OK || kStream.GetMessage()[0])
        std::printf("result: %u %s\n", kStream.GetResultCode(), kStream.GetMessage());
    kStream.RemoveAllObjects();
    return bLoaded ? 0 : 1;
}

bool WriteFile(const std::string& kPath, const std::vector<std::uint8_t>& kBytes)
{
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile)
        return false;
    const bool bWritten = std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    // The close comes first in the condition so that it also runs after a short write. Its result
    // counts because buffered bytes may reach the disk only then.
    return std::fclose(pkFile) == 0 && bWritten;
}

int MakeDemo(const char* pcPath, std::uint32_t uiNodes)
{
    NiRefPtr<NiNode> spRoot = BuildSceneDemo(uiNodes, 2, 256);
    NiObjectStream kStream;
    kStream.InsertTopObject(spRoot);
    if (!kStream.Save(pcPath))
    {
        std::fprintf(stderr, "sceneinfo: cannot write %s\n", pcPath);
        return 1;
    }
    return 0;
}

// The folder must exist, since opening a file does not create it. The first failure stops the run
// and leaves the seeds already written in place.
int MakeSeeds(const char* pcFolder)
{
    for (const auto& kSeed : MakeSceneSeeds())
    {
        const std::string kPath = std::string(pcFolder) + "/" + kSeed.first;
        // An empty seed counts as a failure; WriteFile alone would accept it and leave an empty
        // file.
        if (kSeed.second.empty() || !WriteFile(kPath, kSeed.second))
        {
            std::fprintf(stderr, "sceneinfo: cannot write %s\n", kPath.c_str());
            return 1;
        }
    }
    return 0;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    // A negative answer means carry on; zero or more is the exit code to end with.
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE, {"--make-demo", "--make-seeds"}); iExit >= 0)
        return iExit;
    if (iArgc < 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }

    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiParticleLibrary::Register();
    NiCollisionLibrary::Register();
    NiAudioLibrary::Register();
    NiPortalLibrary::Register();
    NiEngineStartup();

    // Stays 2 when no mode matches, for example when --make-demo comes without a file name.
    int iResult = 2;
    if (std::strcmp(ppcArgv[1], "--make-demo") == 0 && iArgc >= 3)
    {
        // Text without leading digits gives 0 and an overflowing number gives the largest long;
        // the range test refuses both before the value is narrowed to 32 bits.
        const long lNodes = iArgc >= 4 ? std::strtol(ppcArgv[3], nullptr, 10) : 40;
        iResult = lNodes > 0 && lNodes <= 1000000 ? MakeDemo(ppcArgv[2], std::uint32_t(lNodes)) : 2;
    }
    else if (std::strcmp(ppcArgv[1], "--make-seeds") == 0 && iArgc >= 3)
        iResult = MakeSeeds(ppcArgv[2]);
    else if (ppcArgv[1][0] != '-')
        iResult = Describe(ppcArgv[1]);
    else
        std::fputs(USAGE, stderr);

    // The streams and scenes live inside the functions called above, so they are gone before the
    // engine shuts down. Keep engine objects out of main's own scope.
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}
