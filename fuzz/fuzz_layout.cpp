// The layout stream on arbitrary documents, with every descriptor this build registers (the base-element
// descriptors of the layout tests in the places of classes that have none yet) and the client's command table.
// What a load accepts is then used as the client and the tools use it: every object tree walked and cloned, the
// forms put in a layer, laid out, updated and drawn, the objects written back as a layer and as templates, the
// written files read again (and printed again by TinyXML from its own parse: the written bytes must be what it
// prints), and everything destroyed. Includes and images are looked up in a scratch folder
// holding a plain file, one that includes itself under several spellings and a small picture ("img.bmp").
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppFontManager.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "RegisterAllCommands.h"
#include "UIDescriptorManager.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIImeManager.h"
#include "UILayer.h"
#include "UIStream.h"
#include "UIValueText.h"

namespace
{
std::string s_kFolder;

void WriteText(const std::string& kPath, const char* pcText)
{
    if (FILE* pkFile = std::fopen(kPath.c_str(), "wb"))
    {
        std::fputs(pcText, pkFile);
        std::fclose(pkFile);
    }
}

// Reads everything a user of the objects reads; the count keeps the walk from being optimised away.
std::uint32_t Walk(UIObjectBase* pkObject, std::uint32_t uiDepth)
{
    if (!pkObject)
        return 0;
    std::uint32_t uiSum = static_cast<std::uint32_t>(pkObject->GetID()) + pkObject->GetName().Length() +
                          RectToText(pkObject->GetRect()).Length() + pkObject->GetTooltipData().Length();
    uiSum += UIDescriptorManager::GetInstance()->FindDescriptorOf(pkObject) ? 1 : 0;
    if (UINode* pkNode = NiCastTo<UINode>(pkObject))
    {
        for (std::uint32_t i = 0; i < pkNode->GetChildCount(); ++i)
            uiSum += Walk(pkNode->GetChildAt(i), uiDepth + 1);
    }
    NiRefPtr<UIObjectBase> spCopy;
    if (uiDepth == 0)
        pkObject->Clone(spCopy);
    return uiSum + (spCopy ? 1 : 0);
}
// A written layout is TinyXML's own printing of what it parses from it, with CR LF line breaks.
void CheckPrintedAsTinyXml(const std::string& kPath)
{
    std::string kWritten;
    if (FILE* pkFile = std::fopen(kPath.c_str(), "rb"))
    {
        char acBuffer[4096];
        std::size_t uiRead = 0;
        while ((uiRead = std::fread(acBuffer, 1, sizeof(acBuffer), pkFile)) > 0)
            kWritten.append(acBuffer, uiRead);
        std::fclose(pkFile);
    }
    TiXmlDocument kDocument;
    kDocument.Parse(kWritten.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        std::abort();
    TiXmlPrinter kPrinter;
    kDocument.Accept(&kPrinter);
    std::string kExpected;
    for (const char c : std::string(kPrinter.CStr()))
    {
        if (c == '\n')
            kExpected += '\r';
        kExpected += c;
    }
    if (kExpected != kWritten)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    char acFolder[] = "/tmp/fuzzlayoutXXXXXX";
    if (!mkdtemp(acFolder))
        std::abort();
    s_kFolder = acFolder;
    WriteText(s_kFolder + "/inc.xml",
              "<class name=\"UIForm\"><BaseInfo id=\"UID_INC\"/><class name=\"UIButton\"/></class>");
    // A file that includes itself under several spellings of its name, and from outside the folder.
    WriteText(s_kFolder + "/self.xml", "<class name=\"UIButton\"/><include name=\"UIInclude\">"
                                       "<include name=\"self.xml\"/><include name=\"./self.xml\"/>"
                                       "<include name=\"SELF.XML\"/><include name=\"sub\\..\\Self.xml\"/>"
                                       "<include name=\"../self.xml\"/></include>");
    // A 2 x 2 24-bit picture.
    std::string kBmp("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0"
                     "\0\0\0\0\x10\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0",
                     54);
    kBmp.append(16, '\x80');
    if (FILE* pkFile = std::fopen((s_kFolder + "/img.bmp").c_str(), "wb"))
    {
        std::fwrite(kBmp.data(), 1, kBmp.size(), pkFile);
        std::fclose(pkFile);
    }
    CAppPathManager::Create();
    std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/", s_kFolder.c_str());
    std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/", s_kFolder.c_str());
    CAppFontManager::GetInstance();
    CAppCommandManager::Create();
    RegisterAllCommands();
    UIObjectBase::SetScreenSize(1024, 768);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize)
{
    CreateDataRegistries();
    {
        UIStream kStream;
        kStream.LoadFromMemory(reinterpret_cast<const char*>(pucData), uiSize, "fuzz.xml");
        std::uint32_t uiSum = 0;
        UILayer kLayer(2);
        for (std::uint32_t i = 0; i < kStream.GetNumObject(); ++i)
        {
            NiRefPtr<UIObjectBase> spObject = kStream.GetObjectAt(i);
            uiSum += Walk(spObject, 0);
            UIForm* pkForm = NiCastTo<UIForm>(spObject.Get());
            if (pkForm && !pkForm->IsTemplate())
                kLayer.Add(pkForm);
        }
        kLayer.KeepFormsInside();
        kLayer.Update(0.5f, 0.1f);
        kLayer.Draw(nullptr);
        const std::string kLayerFile = s_kFolder + "/layer.xml";
        const std::string kTemplateFile = s_kFolder + "/templates.xml";
        if (UIStream::Save(kLayerFile.c_str(), kLayer))
        {
            CheckPrintedAsTinyXml(kLayerFile);
            UIStream kAgain;
            kAgain.Load(kLayerFile.c_str());
            uiSum += kAgain.GetNumObject();
        }
        if (kStream.SaveTemplates(kTemplateFile.c_str()))
        {
            CheckPrintedAsTinyXml(kTemplateFile);
            UIStream kAgain;
            kAgain.Load(kTemplateFile.c_str());
            uiSum += kAgain.GetNumObject();
        }
        kLayer.RemoveAll();
        if (uiSum == 0xFFFFFFFFu)
            std::abort();
    }
    UIImeManager::DestroyInstance();
    UIFocusManager::DestroyInstance();
    // Fonts a layout names stay with the manager for its life; a fresh manager per input keeps the fonts that
    // earlier inputs invented from adding up.
    CAppFontManager::DestroyInstance();
    UIDescriptorManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppStringTable::DestroyInstance();
    DestroyDataRegistries();
    return 0;
}
