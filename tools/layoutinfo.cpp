// layoutinfo: prints the object tree of a UI layout file (class, id, name, rectangle, tooltip, command and data
// links), or writes the loaded objects back as a layout file.
//
//   layoutinfo LAYOUT.xml               the tree, one line per object
//   layoutinfo LAYOUT.xml -o OUT.xml    the objects written back ("class" forms, or all "Template" entries)
//
// Includes are looked up beside the layout file (names leaving that folder are skipped, as in the client).
// Commands are known by the client's start-up command table. Every class is read by the client's own descriptor
// table (the 33 layout classes); a class it does not know fails the load as it would in the client, and so does a
// layout past the client's load budget (the limit passed is printed). Exit status 0 on success, 1 on a file that
// cannot be read or written, 2 on a usage error.
#include "ToolUsage.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CAppCommandManager.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppPathManager.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "UICommandLink.h"
#include "UIDataLink.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UILayer.h"
#include "UILoadBudget.h"
#include "UIStream.h"
#include "UIValueText.h"
#include "ViewerUIServices.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: layoutinfo LAYOUT.xml [-o OUT.xml]\n"
    "Prints the object tree of a UI layout file, or writes the loaded objects back as a layout file.\n"
    "  -o OUT.xml   write the loaded objects to OUT.xml instead of printing the tree\n";

namespace
{
void PrintObject(const UIObjectBase* pkObject, const char* pcKind, std::uint32_t uiIndex, int iIndent)
{
    std::printf("%*s[%u] ", iIndent * 2, "", uiIndex);
    if (!pkObject)
    {
        std::printf("%s (empty)\n", pcKind);
        return;
    }
    const char* pcIDName = UIIDRegistry::GetInstance()->GetName(pkObject->GetID());
    std::printf("%s %s id=%s(%d) name=\"%s\" ltwh=%s%s%s\n", pcKind, pkObject->GetTypeRecord()->GetName(),
                pcIDName ? pcIDName : "-", pkObject->GetID(), pkObject->GetName().GetText(),
                RectToText(pkObject->GetRect()).GetText(), pkObject->IsShow() ? "" : " hidden",
                pkObject->IsTemplate() ? " template" : "");
    if (!pkObject->GetTooltipData().IsEmpty())
        std::printf("%*s  tooltip: \"%s\"\n", iIndent * 2, "", pkObject->GetTooltipData().GetText());
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    if (const UICommandLinkList* pkLinks = pkObject->GetCommandLinkList())
    {
        for (std::uint32_t i = 0; i < pkLinks->GetCount(); ++i)
        {
            const UICommandLink* pkLink = pkLinks->GetAt(i);
            const char* pcName = pkLink ? pkCommands->GetCommandName(pkLink->GetCommandID()) : nullptr;
            if (pkLink)
                std::printf("%*s  command: %s \"%s\"\n", iIndent * 2, "", pcName ? pcName : "?",
                            pkLink->GetParam().GetText());
        }
    }
    if (const UIDataLink* pkLink = pkObject->GetDataLink())
    {
        for (std::uint32_t i = 0; i < pkLink->GetSubjectCount(); ++i)
        {
            const CAppDataItem* pkItem = pkLink->GetSubject(i);
            const char* pcName = pkItem ? CAppDataIDRegistry::GetInstance()->GetName(pkItem->GetID()) : nullptr;
            if (pkItem)
                std::printf("%*s  data: %s %s\n", iIndent * 2, "", pcName ? pcName : "?",
                            DataTypeToName(pkItem->GetDataType()));
        }
    }
    if (const UINode* pkNode = NiCastTo<UINode>(pkObject))
    {
        for (std::uint32_t i = 0; i < pkNode->GetChildCount(); ++i)
            PrintObject(pkNode->GetChildAt(i), "class", i, iIndent + 1);
    }
}

// Writes every entry back: all templates as "Template" elements, else forms as "class" elements.
bool WriteBack(const UIStream& kStream, const char* pcOut)
{
    bool bAllTemplates = true;
    for (std::uint32_t i = 0; i < kStream.GetNumObject(); ++i)
    {
        NiRefPtr<UIObjectBase> spObject = kStream.GetObjectAt(i);
        bAllTemplates = bAllTemplates && (!spObject || spObject->IsTemplate());
    }
    if (bAllTemplates)
        return kStream.SaveTemplates(pcOut);
    UILayer kLayer(0);
    for (std::uint32_t i = 0; i < kStream.GetNumObject(); ++i)
    {
        NiRefPtr<UIObjectBase> spObject = kStream.GetObjectAt(i);
        UIForm* pkForm = NiCastTo<UIForm>(spObject.Get());
        if (!pkForm || pkForm->IsTemplate())
        {
            std::fprintf(stderr, "layoutinfo: entry %u is not a form; only forms or only templates are written\n", i);
            return false;
        }
        kLayer.Add(pkForm);
    }
    const bool bSaved = UIStream::Save(pcOut, kLayer);
    kLayer.RemoveAll();
    return bSaved;
}

int Run(int iArgc, char** ppcArgv)
{
    const char* pcIn = nullptr;
    const char* pcOut = nullptr;
    for (int i = 1; i < iArgc; ++i)
    {
        if (std::strcmp(ppcArgv[i], "-o") == 0 && i + 1 < iArgc)
            pcOut = ppcArgv[++i];
        else if (!pcIn && ppcArgv[i][0] != '-')
            pcIn = ppcArgv[i];
        else
            pcIn = nullptr, i = iArgc;
    }
    if (!pcIn)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }

    // Includes are named relative to the layout's own folder.
    std::string kFolder(pcIn);
    const std::size_t uiSlash = kFolder.find_last_of("/\\");
    kFolder = uiSlash == std::string::npos ? std::string() : kFolder.substr(0, uiSlash + 1);
    std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s", kFolder.c_str());

    UIStream kStream;
    UILoadBudget::Scope kBudget;
    if (!kStream.Load(pcIn))
    {
        if (kBudget.GetSpent() != UILoadBudget::Limit::NONE)
            std::fprintf(stderr, "layoutinfo: %s: over the load budget (more than %s)\n", pcIn,
                         UILoadBudget::Describe(kBudget.GetSpent()));
        else
            std::fprintf(stderr, "layoutinfo: %s: cannot be read as a layout (%u objects before the failure)\n", pcIn,
                         kStream.GetNumObject());
        return 1;
    }
    if (pcOut)
    {
        if (!WriteBack(kStream, pcOut))
        {
            std::fprintf(stderr, "layoutinfo: %s: cannot be written\n", pcOut);
            return 1;
        }
        std::printf("%s: %u objects written\n", pcOut, kStream.GetNumObject());
        return 0;
    }
    std::printf("%s: %u objects\n", pcIn, kStream.GetNumObject());
    for (std::uint32_t i = 0; i < kStream.GetNumObject(); ++i)
    {
        NiRefPtr<UIObjectBase> spObject = kStream.GetObjectAt(i);
        // Only a template leaves an empty entry.
        PrintObject(spObject, !spObject || spObject->IsTemplate() ? "Template" : "class", i, 0);
    }
    return 0;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE, {"-o"}); iExit >= 0)
        return iExit;
    NiMainLibrary::Register();
    NiEngineStartup();
    CAppPathManager::Create();
    int iResult = 1;
    {
        const ViewerUIServices kServices;
        iResult = Run(iArgc, ppcArgv);
    }
    CAppPathManager::Destroy();
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}
