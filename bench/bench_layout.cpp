// Layout loading against the XML parse alone: a generated layout of 500 objects (25 forms of 19 buttons, each
// with its base info, a tooltip and a command link) read into objects by UIStream, against TinyXML parsing the
// same bytes, both in each iteration. "vs_parse" is the load's time over the parse's (goal: at most 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <tinyxml.h>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "UIIDRegistry.h"
#include "UILayoutTestDescriptors.h"
#include "UIStream.h"

namespace
{
constexpr int FORMS = 25;
constexpr int BUTTONS = 19;
constexpr int OBJECTS = FORMS * (BUTTONS + 1);

class CmdBenchNothing : public CAppCommandBase
{
public:
    CAppCommandBase* Clone() const override { return new CmdBenchNothing; }
    std::int32_t Execute() override { return 0; }
};

struct LayoutBenchSetup
{
    LayoutBenchSetup()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CreateDataRegistries();
        CAppCommandManager::Create();
        CAppCommandManager::GetInstance()->Register("CID_BENCHOPEN", new CmdBenchNothing);
        std::uint32_t uiCount = 0;
        const UIDescriptorFactory* pkTable = GetLayoutTestFactories(uiCount);
        UIDescriptorManager::SetFactoryTable(pkTable, uiCount);
        kText = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n";
        for (int iForm = 0; iForm < FORMS; ++iForm)
        {
            kText += "<class name=\"UIForm\">\r\n    <BaseInfo id=\"UID_BENCHFORM" + std::to_string(iForm) +
                     "\" name=\"form\" ltwh=\"10, 10, 400, 300\" focus=\"FALSE\" show=\"TRUE\" clipping=\"TRUE\" "
                     "/>\r\n";
            for (int iButton = 0; iButton < BUTTONS; ++iButton)
            {
                kText += "    <class name=\"UIButton\">\r\n        <BaseInfo id=\"UID_BENCHBUTTON" +
                         std::to_string(iForm * BUTTONS + iButton) + "\" name=\"button\" ltwh=\"" +
                         std::to_string(iButton * 20) +
                         ", 4, 18, 18\" focus=\"TRUE\" show=\"TRUE\" clipping=\"TRUE\" explaintype=\"eATTACK\" />\r\n"
                         "        <TooltipInfo data=\"Opens the window\" keyword=\"FALSE\" />\r\n"
                         "        <CommandLinkInfo id=\"CID_BENCHOPEN\" data=\"" +
                         std::to_string(iButton) + "\" />\r\n    </class>\r\n";
            }
            kText += "</class>\r\n";
        }
    }
    ~LayoutBenchSetup()
    {
        UIDescriptorManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        DestroyDataRegistries();
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }

    std::string kText;
};

LayoutBenchSetup& Setup()
{
    static LayoutBenchSetup s_kSetup;
    return s_kSetup;
}

std::uint32_t CountObjects(UIObjectBase* pkObject)
{
    std::uint32_t uiCount = pkObject ? 1 : 0;
    if (const UINode* pkNode = NiCastTo<UINode>(pkObject))
    {
        for (std::uint32_t i = 0; i < pkNode->GetChildCount(); ++i)
            uiCount += CountObjects(pkNode->GetChildAt(i));
    }
    return uiCount;
}

void BM_LayoutLoad500(benchmark::State& kState)
{
    const std::string& kText = Setup().kText;
    double dLoad = 0.0;
    double dParse = 0.0;
    for (auto _ : kState)
    {
        auto kStart = std::chrono::steady_clock::now();
        std::uint32_t uiObjects = 0;
        {
            UIStream kStream;
            if (!kStream.LoadFromMemory(kText.data(), kText.size(), "bench.xml"))
            {
                kState.SkipWithError("the generated layout did not load");
                return;
            }
            for (std::uint32_t i = 0; i < kStream.GetNumObject(); ++i)
                uiObjects += CountObjects(kStream.GetObjectAt(i));
        }
        const double dThis = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        if (uiObjects != OBJECTS)
        {
            kState.SkipWithError("the generated layout lost objects");
            return;
        }

        kStart = std::chrono::steady_clock::now();
        {
            TiXmlDocument kDocument;
            kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
            if (kDocument.Error())
            {
                kState.SkipWithError("TinyXML refused the generated layout");
                return;
            }
            benchmark::DoNotOptimize(kDocument.FirstChild());
        }
        const double dReference = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        kState.SetIterationTime(dThis);
        dLoad += dThis;
        dParse += dReference;
    }
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * OBJECTS);
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kText.size()));
    kState.counters["vs_parse"] = dParse > 0.0 ? dLoad / dParse : 0.0;
}
BENCHMARK(BM_LayoutLoad500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A property lookup by element and attribute, as every attribute of a layout does, against the same lookup
// with a prepared key.
void BM_LayoutPropertyLookup(benchmark::State& kState)
{
    Setup();
    UIClassDescriptor* pkDescriptor = UIDescriptorManager::GetInstance()->FindDescriptor("UIButton");
    if (!pkDescriptor)
    {
        kState.SkipWithError("no button descriptor");
        return;
    }
    static const char* const s_apcAttributes[] = {"id", "name", "ltwh", "focus", "show", "clipping", "missing"};
    std::size_t uiFound = 0;
    for (auto _ : kState)
    {
        for (const char* pcAttribute : s_apcAttributes)
            uiFound += pkDescriptor->FindProperty(pcAttribute, "BaseInfo") ? 1 : 0;
    }
    if (uiFound != static_cast<std::size_t>(kState.iterations()) * 6)
        kState.SkipWithError("a base property was not found");
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * 7);
}
BENCHMARK(BM_LayoutPropertyLookup);
} // namespace
