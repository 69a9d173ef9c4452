// Fuzzes the UI's list-like content. Option groups: the input is read as up to five groups "code op value" (any
// separators; the value through strtof, so "nan", "inf" and huge exponents reach the builders) and written with
// AddOptionLines and AddShipOptionLines into an information window loaded from a layout; the window is then
// used: shown, cloned, drawn without a renderer, reset and hidden. Every option text must show a number (never
// "nan" or "inf") after its stat name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AppItemTables.h"
#include "CAppFontManager.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "UICombinationForm.h"
#include "UIDescriptorManager.h"
#include "UIExplainWindow.h"
#include "UIIconExplainHandler.h"
#include "UILayoutTestDescriptors.h"

namespace
{
std::string s_kFolder;
std::vector<UIDescriptorFactory> s_kFactories;

class FuzzLineHandler : public UIIconExplainHandler
{
public:
    void BuildText(void*, UIExplainWindow*, std::int32_t) override {}
};

int SetUpOnce()
{
    NiMainLibrary::Register();
    NiEngineStartup();
    char acFolder[] = "/tmp/fuzz_uilists_XXXXXX";
    if (mkdtemp(acFolder) == nullptr)
        std::abort();
    s_kFolder = acFolder;
    if (FILE* pkFile = std::fopen((s_kFolder + "/GameObjectInfoWnd.xml").c_str(), "wb"))
    {
        const char* pcLayout = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
                               "<class name=\"UICombinationForm\"><BaseInfo name=\"INFO\" ltwh=\"0, 0, 200, 40\" />"
                               "</class>\r\n";
        std::fwrite(pcLayout, 1, std::strlen(pcLayout), pkFile);
        std::fclose(pkFile);
    }
    CAppPathManager::Create();
    std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/", s_kFolder.c_str());
    CAppFontManager::GetInstance();
    BuildLayoutToolFactories(s_kFactories);
    UIDescriptorManager::SetFactoryTable(s_kFactories.data(), static_cast<std::uint32_t>(s_kFactories.size()));
    UIObjectBase::SetScreenSize(1024, 768);
    return 0;
}

// The next number of the text at *ppc (skipping what cannot start one), or false at its end.
bool NextWord(const char*& pc, const char* pcEnd, std::string& kOut)
{
    while (pc < pcEnd && (*pc == ' ' || *pc == ',' || *pc == ';' || *pc == '\n' || *pc == '\t'))
        ++pc;
    if (pc >= pcEnd)
        return false;
    const char* pcStart = pc;
    while (pc < pcEnd && *pc != ' ' && *pc != ',' && *pc != ';' && *pc != '\n' && *pc != '\t')
        ++pc;
    kOut.assign(pcStart, pc);
    return true;
}

void CheckText(std::int32_t iCode, const std::string& kText)
{
    const char* pcKey = UIIconExplainHandler::GetStatKey(iCode);
    if (pcKey == nullptr)
    {
        if (!kText.empty())
            std::abort();
        return;
    }
    // Without a string table a stat shows as its key; what follows it is the number.
    if (kText.compare(0, std::strlen(pcKey), pcKey) != 0)
        return;
    const std::string kNumber = kText.substr(std::strlen(pcKey));
    if (kNumber.find("nan") != std::string::npos || kNumber.find("inf") != std::string::npos)
        std::abort();
}

void FuzzOptionGroups(const char* pcText, std::size_t uiSize)
{
    CAppItemEffect akGroups[UIIconExplainHandler::OPTION_GROUPS] = {};
    CAppShipItemRecord kShip{};
    for (auto& kGroup : akGroups)
        kGroup.m_iCode = -1;
    for (auto& kGroup : kShip.m_akEffects)
        kGroup.m_iCode = -1;
    const char* pc = pcText;
    const char* pcEnd = pcText + uiSize;
    std::string kWord;
    for (std::int32_t i = 0; i < UIIconExplainHandler::OPTION_GROUPS; ++i)
    {
        if (!NextWord(pc, pcEnd, kWord))
            break;
        const long lCode = std::strtol(kWord.c_str(), nullptr, 10);
        akGroups[i].m_iCode = static_cast<std::int32_t>(lCode < -1000 ? -1000 : lCode > 1000 ? 1000 : lCode);
        if (!NextWord(pc, pcEnd, kWord))
            break;
        std::strncpy(akGroups[i].m_acOperator, kWord.c_str(), sizeof(akGroups[i].m_acOperator));
        if (!NextWord(pc, pcEnd, kWord))
            break;
        akGroups[i].m_fValue = std::strtof(kWord.c_str(), nullptr);
        kShip.m_akEffects[i].m_iCode = akGroups[i].m_iCode;
        kShip.m_akEffects[i].m_fValue = akGroups[i].m_fValue;
    }
    for (const CAppItemEffect& kGroup : akGroups)
    {
        // The operator text need not end within its column.
        const std::string kOperator(kGroup.m_acOperator, strnlen(kGroup.m_acOperator, sizeof(kGroup.m_acOperator)));
        CheckText(kGroup.m_iCode,
                  UIIconExplainHandler::FormatOption(kGroup.m_iCode, kOperator.c_str(), kGroup.m_fValue));
    }

    UIExplainWindow kWindow;
    if (!kWindow.Load("GameObjectInfoWnd.xml"))
        std::abort();
    FuzzLineHandler kHandler;
    UIRect kCursor;
    kWindow.BeginLines(kCursor);
    kHandler.AddOptionLines(&kWindow, kCursor, akGroups);
    kHandler.AddShipOptionLines(&kWindow, kCursor, kShip);
    kWindow.ShowAt(10, 10);
    std::unique_ptr<UIExplainWindow> pkCopy(kWindow.Clone());
    if (pkCopy)
    {
        pkCopy->Draw(nullptr);
        pkCopy->Reset();
    }
    kWindow.Draw(nullptr);
    kWindow.Hide();
    kWindow.Reset();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize)
{
    static const int s_iReady = SetUpOnce();
    (void)s_iReady;
    FuzzOptionGroups(reinterpret_cast<const char*>(pucData), uiSize);
    CAppUIManager::DestroyInstance();
    return 0;
}
