// nsbinfo: prints what a binary shader file (".NSB") holds: the shader, its attributes, packing definitions,
// implementations with their requirements, passes and texture stages, the way a user checks a shader file.
//   nsbinfo <file.nsb>...
//   nsbinfo compile <folder>   turns the folder's text shader files (sub-folders included) into binary shader
//                              files and lists each file written.
// Exit code 0 when every file loads (or, for compile, when at least one file was written), 1 otherwise.
#include "NSBShader.h"
#include "NSBStageAndSamplerStates.h"
#include "NSFTextShaderParser.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "ToolUsage.h"
#include "Win32Detail.h"

#include <cstdio>
#include <cstring>
#include <string>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: nsbinfo FILE.nsb...\n"
    "       nsbinfo compile FOLDER\n"
    "Prints what binary shader files hold, or compiles a folder's text shader files into binary ones.\n"
    "  compile   turn FOLDER's text shader files (sub-folders included) into binary shader files\n";

namespace
{
// Names and descriptions may come back null, and printf's %s needs a real string, so such text
// goes through here and a null prints as nothing.
const char* Text(const char* pcText)
{
    return pcText ? pcText : "";
}

// The type number is the index into the table, so the order of the names is the mapping and a new
// name must go at its own number. There are 15 names: 14 gives "array", while 15 and above fail
// the bounds test and give "unknown" instead of reading past the end.
const char* TypeName(std::uint32_t uiType)
{
    static const char* const s_apcNames[] = {"none",   "bool",    "string",  "uint",    "float",
                                             "point2", "point3",  "point4",  "matrix3", "matrix4",
                                             "colour", "texture", "type 12", "type 13", "array"};
    return uiType < sizeof(s_apcNames) / sizeof(s_apcNames[0]) ? s_apcNames[uiType] : "unknown";
}

// The table keeps the position of the walk itself, since GetNextAttribute takes no argument. This
// is why the table comes in as non-const, and why nothing inside the loop may start another walk
// over the same table.
void PrintAttributes(const char* pcTitle, NSBAttributeTable& kTable)
{
    std::printf("  %s: %u\n", pcTitle, kTable.GetAttributeCount());
    for (NSBAttributeDesc* pkDesc = kTable.GetFirstAttribute(); pkDesc; pkDesc = kTable.GetNextAttribute())
    {
        std::printf("    %s (%s)%s%s\n", Text(pkDesc->GetName()), TypeName(pkDesc->GetType()),
                    pkDesc->IsRanged() ? " ranged" : "", pkDesc->IsHidden() ? " hidden" : "");
    }
}

void PrintProgram(const char* pcKind, const NSBPass::Program& kProgram)
{
    // An empty file name means the pass has no program of this kind, and then no line is printed
    // at all.
    if (!kProgram.m_kFile.empty())
        std::printf("        %s program %s %s %s\n", pcKind, kProgram.m_kFile.c_str(), kProgram.m_kEntryPoint.c_str(),
                    kProgram.m_kTarget.c_str());
}

// Walks the shader from the outside in, indenting two more columns per level. Optional parts are
// tested first and leave out their line when absent.
void PrintShader(NSBShader& kShader)
{
    std::printf("shader %s\n", Text(kShader.GetName()));
    if (kShader.GetDescription())
        std::printf("  description: %s\n", kShader.GetDescription());
    if (kShader.GetUserDefinedDataSet())
        std::printf("  user data blocks: %u\n", kShader.GetUserDefinedDataSet()->GetBlockCount());
    PrintAttributes("global attributes", *kShader.GetGlobalAttributeTable());
    PrintAttributes("attributes", *kShader.GetAttributeTable());
    std::printf("  packing definitions: %u\n", kShader.GetPackingDefCount());
    // The definitions are keyed by name: the first half of the pair is the name printed, the
    // second points to the definition.
    for (const auto& kPair : kShader.GetPackingDefs())
    {
        const NSBPackingDef& kDef = *kPair.second;
        std::printf("    %s%s\n", kPair.first.c_str(), kDef.GetFixedFunction() ? " (fixed function)" : "");
        for (std::uint32_t ui = 0; ui < kDef.GetEntryCount(); ++ui)
        {
            const NSBPackingDef::NSBPackingDefEntry* pkEntry = kDef.GetEntry(ui);
            std::printf("      stream %u register %u %s %s\n", pkEntry->m_uiStream, pkEntry->m_uiRegister,
                        NSBStageAndSamplerStates::GetPackingInputName(pkEntry->m_uiInput),
                        NSBStageAndSamplerStates::GetPackingDataTypeName(pkEntry->m_uiType));
        }
    }
    std::printf("  implementations: %u\n", kShader.GetImplementationCount());
    // The slots may have gaps, so the loop runs to the array size and not to the count printed
    // above; stopping at the count would miss implementations behind an empty slot. With slots 0
    // and 2 filled, the count is 2 but the loop has to reach slot 2.
    for (std::uint32_t ui = 0; ui < kShader.GetImplementationArraySize(); ++ui)
    {
        NSBImplementation* pkImpl = kShader.GetImplementation(ui);
        if (!pkImpl)
            continue;
        // The number shown is the one the implementation holds, not the slot it was found in.
        std::printf("    implementation %u %s: %s\n", pkImpl->GetIndex(), Text(pkImpl->GetName()),
                    Text(pkImpl->GetDescription()));
        if (pkImpl->HasRequirements())
        {
            const NSBRequirements& kReq = *pkImpl->GetRequirements();
            std::printf("      requires pixel 0x%08x vertex 0x%08x user 0x%08x platforms 0x%x\n", kReq.m_uiPSVersion,
                        kReq.m_uiVSVersion, kReq.m_uiUserVersion, kReq.m_uiPlatformFlags);
        }
        if (pkImpl->GetPackingDef())
            std::printf("      packing %s\n", pkImpl->GetPackingDef());
        if (NSBStateGroup* pkStates = pkImpl->GetRenderStateGroup(false))
            std::printf("      render states: %u\n", pkStates->GetStateCount());
        // Passes are walked like implementations, skipping empty slots, but the number printed for
        // a pass is its slot.
        for (std::uint32_t uiPass = 0; uiPass < pkImpl->GetPassArraySize(); ++uiPass)
        {
            NSBPass* pkPass = pkImpl->GetPass(uiPass, false);
            if (!pkPass)
                continue;
            std::printf("      pass %u %s\n", uiPass, Text(pkPass->GetName()));
            PrintProgram("pixel", pkPass->GetPixelProgram());
            PrintProgram("vertex", pkPass->GetVertexProgram());
            for (std::uint32_t uiStage = 0; uiStage < pkPass->GetStageCount(); ++uiStage)
            {
                NSBTextureStage* pkStage = pkPass->GetStage(uiStage, false);
                if (!pkStage)
                    continue;
                // Either group may be null. The stage line is printed all the same, with 0 for the
                // missing group.
                NSBStateGroup* pkStageStates = pkStage->GetTextureStageGroup(false);
                NSBStateGroup* pkSamplers = pkStage->GetSamplerStageGroup(false);
                std::printf("        stage %u %s texture 0x%08x states %u samplers %u\n", pkStage->GetStage(),
                            Text(pkStage->GetName()), pkStage->GetTextureFlags(),
                            pkStageStates ? pkStageStates->GetStateCount() : 0u,
                            pkSamplers ? pkSamplers->GetStateCount() : 0u);
            }
        }
    }
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    // A negative result means the run goes on; anything else is already the exit code.
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    if (iArgc < 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // The returns above come before startup and need no shutdown. From here on, each way out has
    // to call NiEngineShutdown first, as both returns below do.
    NiMainLibrary::Register();
    NiEngineStartup();
    int iResult = 0;
    // Only exactly one folder after "compile" selects this mode. With any other number of
    // arguments the word is taken as a file name and goes to the loading loop below.
    if (std::strcmp(ppcArgv[1], "compile") == 0 && iArgc == 3)
    {
        // The parser takes a folder text ending in a separator.
        std::string kFolder = ppcArgv[2];
        // "shaders" becomes "shaders\", while "shaders/" and an empty text stay as they are.
        if (!kFolder.empty() && kFolder.back() != '/' && kFolder.back() != '\\')
            kFolder += '\\';
        const std::uint32_t uiWritten = NSFTextShaderParser::RunParser(kFolder.c_str(), true);
        // The parser names the files as the program spells paths ('\\'); the terminal gets the native path.
        for (const std::string& kPath : NSFTextShaderParser::GetWrittenFiles())
        {
            std::string kNative;
            // PathAsWritten runs before either text is chosen, so kNative is filled by the time it
            // is read. If it fails, the parser's own spelling is printed.
            std::printf("wrote %s\n", detail::PathAsWritten(kPath.c_str(), kNative) ? kNative.c_str() : kPath.c_str());
        }
        std::printf("%u binary shader files written\n", uiWritten);
        NiEngineShutdown();
        return uiWritten > 0 ? 0 : 1;
    }
    for (int i = 1; i < iArgc; ++i)
    {
        // The pointer belongs to one turn of the loop, so it is gone before the next file is
        // loaded and before NiEngineShutdown.
        NSBShaderPtr spShader = new NSBShader;
        // A failed file does not stop the run, and a later good one does not clear the result:
        // good, bad, good prints two shaders and one message, and exits with 1.
        if (!spShader->Load(ppcArgv[i]))
        {
            std::printf("%s: not a readable binary shader file\n", ppcArgv[i]);
            iResult = 1;
            continue;
        }
        PrintShader(*spShader);
    }
    NiEngineShutdown();
    return iResult;
}
