// Layout loading against the XML parse alone: a generated layout of 500 objects (25 forms of 19 buttons, each
// with its base info, a tooltip and a command link) read into objects by UIStream, against TinyXML parsing the
// same bytes, both in each iteration. "vs_parse" is the load's time over the parse's (goal: at most 3).
// A list control with a 10-column row template and 30 rows read by its descriptor is measured against cloning
// that template 30 times ("vs_clone", goal: at most 1.2): the rows are built once per read.
// The widget layout does the same with the game's descriptors: 25 forms of buttons (face and caption), static
// texts, text boxes, edit boxes and images, with the textures and fonts already cached; writing it back through
// the descriptors and printing it as the stream saves it (the layout printer) is measured against TinyXML
// printing the parsed layout ("vs_print", goal: at most 2). The written layout is larger than the parsed one (it
// holds the defaults the descriptors write), so "vs_print_written" also gives the time over TinyXML printing the
// written layout's own parse: the same bytes out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppFontManager.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "UIClassDescriptor.h"
#include "UIIDRegistry.h"
#include "UILayoutDocument.h"
#include "UILayoutPrinter.h"
#include "UILayoutTestDescriptors.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIStream.h"
#include "UITextureCache.h"

namespace
{
constexpr int FORMS = 25;
constexpr int BUTTONS = 19;
// A form counts as an object beside its buttons: 25 * (19 + 1) = 500. Both load benchmarks compare
// their counted objects with this number.
constexpr int OBJECTS = FORMS * (BUTTONS + 1);

// Gives the layouts' command links a registered command to name. Clone returns a new object that
// the caller receives as a raw pointer; Execute does no work.
class CmdBenchNothing : public CAppCommandBase
{
public:
    CAppCommandBase* Clone() const override { return new CmdBenchNothing; }
    std::int32_t Execute() override { return 0; }
};

// Brings up the engine with the test descriptors and generates the layout text once. The steps
// build on each other: library, engine, data registries, command manager, then the command, which
// is registered before any layout that names it is loaded.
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
                // The id number is iForm * 19 + iButton, so it runs from 0 to 474 without
                // repeating across forms. The last button starts at 18 * 20 = 360 and ends at 378,
                // inside the form's width of 400.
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
    // Takes things down roughly in reverse: descriptors and ids first, then the commands and data
    // registries, with the engine and the library registry last, so the managers are gone before
    // the engine shuts down.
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

// The static local is built on first use and destroyed at program exit, so the benchmarks share
// one setup whatever order or filter they run with.
LayoutBenchSetup& Setup()
{
    static LayoutBenchSetup s_kSetup;
    return s_kSetup;
}

// Counts the object itself and, when it is a UINode, everything below it by recursion; null counts
// as 0. A form with 19 childless buttons gives 20. Tooltips and command links are not children, so
// they add nothing to the total.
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
            // The stream lives in an inner scope that closes before the clock is read, so the load
            // time includes destroying the stream, and also the walk that counts the objects.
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
        // Guards the ratio: a load that silently dropped objects would look faster than it is. The
        // test runs after the time has been taken.
        if (uiObjects != OBJECTS)
        {
            kState.SkipWithError("the generated layout lost objects");
            return;
        }

        kStart = std::chrono::steady_clock::now();
        {
            TiXmlDocument kDocument;
            // The legacy encoding keeps TinyXML from treating the bytes as UTF-8, in keeping with
            // the euc-kr declaration at the head of the text. The document is also destroyed
            // inside the timed scope, as the stream is above.
            kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
            if (kDocument.Error())
            {
                kState.SkipWithError("TinyXML refused the generated layout");
                return;
            }
            benchmark::DoNotOptimize(kDocument.FirstChild());
        }
        const double dReference = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        // With UseManualTime the reported time is the load alone. The parse in the same iteration
        // goes only into the sum behind vs_parse, so both sides run under the same machine
        // conditions.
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
    // Called for its effect: it installs the test descriptor table before the manager is asked for
    // a descriptor. The text it returns is not needed here.
    Setup();
    UIClassDescriptor* pkDescriptor = UIDescriptorManager::GetInstance()->FindDescriptor("UIButton");
    if (!pkDescriptor)
    {
        kState.SkipWithError("no button descriptor");
        return;
    }
    // Six names that BaseInfo has and one that it lacks, so the mix also times a failed lookup.
    // The check after the loop expects exactly 6 hits per iteration, while the item count takes
    // all 7 lookups.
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

// The widget layout: each form holds 19 controls cycling through a button, a static text, a text box, an edit
// box and a static image.
std::string WidgetLayout()
{
    std::string kText = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n";
    for (int iForm = 0; iForm < FORMS; ++iForm)
    {
        kText += "<class name=\"UIForm\"><BaseInfo id=\"UID_BENCHWFORM" + std::to_string(iForm) +
                 "\" ltwh=\"10, 10, 400, 300\" /><MoveRect ltwh=\"0, 0, 400, 20\" />\r\n";
        for (int iChild = 0; iChild < BUTTONS; ++iChild)
        {
            const std::string kID = "UID_BENCHW" + std::to_string(iForm * BUTTONS + iChild);
            const std::string kBase =
                "<BaseInfo id=\"" + kID + "\" ltwh=\"" + std::to_string(iChild * 20) + ", 30, 18, 18\" />";
            // With 19 children the cycle does not come out even: cases 0 to 3 occur four times in
            // each form and the image three times, so 25 forms hold 100 of each of the first four
            // and 75 images.
            switch (iChild % 5)
            {
            case 0:
                // The button carries its face and caption as nested class elements. They do not
                // enter the object count: the load check still expects 20 objects per form, so
                // they must not show up among the button's children.
                kText += "<class name=\"UIButton\">" + kBase +
                         "<ButtonInfo downText=\"1\" /><CommandLinkInfo id=\"CID_BENCHOPEN\" data=\"1\" />"
                         "<class name=\"UIStateImage\"><ImageInfo name=\"bench.bmp\" ltwh=\"0, 0, 18, 18\" />"
                         "<RectInfo ltwh=\"0, 0, 1, 1\" /><RectInfo ltwh=\"1, 0, 1, 1\" /></class>"
                         "<class name=\"UIStaticText\"><TextInfo data=\"OK\" /></class></class>\r\n";
                break;
            case 1:
                kText += "<class name=\"UIStaticText\">" + kBase +
                         "<TextInfo data=\"Label\" style=\"bold\" /><AlignInfo hor=\"CENTER\" /></class>\r\n";
                break;
            case 2:
                kText += "<class name=\"UITextBox\">" + kBase + "<TextInfo data=\"Some text\" /></class>\r\n";
                break;
            case 3:
                kText += "<class name=\"UIEditBox\">" + kBase +
                         "<FontInfo style=\"normal\" /><EditBoxInfo style=\"normal\" maxstring=\"16\" /></class>\r\n";
                break;
            default:
                kText += "<class name=\"UIStaticImage\">" + kBase +
                         "<ImageInfo name=\"bench.bmp\" ltwh=\"0, 0, 2, 2\" /></class>\r\n";
                break;
            }
        }
        kText += "</class>\r\n";
    }
    return kText;
}

// The game's descriptor table for the scope of one benchmark, with the picture file, the fonts and the
// texture cache ready.
struct WidgetTable
{
    WidgetTable()
    {
        // The shared setup comes first, since everything below needs the engine running. Because
        // its static is complete before this object is, it also outlives every WidgetTable.
        Setup();
        static const unsigned char s_aucBmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
                                                 2,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
                                                 0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
        if (FILE* pkFile = std::fopen("bench.bmp", "wb"))
        {
            std::fwrite(s_aucBmp, 1, sizeof(s_aucBmp), pkFile);
            for (int i = 0; i < 16; ++i)
                std::fputc(0x80, pkFile);
            std::fclose(pkFile);
        }
        // The manager is destroyed before the table is changed, so that descriptors made from the
        // test table do not live on. Null and zero select the game's own table in place of a
        // supplied one.
        UIDescriptorManager::DestroyInstance();
        UIDescriptorManager::SetFactoryTable(nullptr, 0);
        // A fresh id registry: the loads of earlier benchmarks fill it, and objects whose ids no longer fit
        // would be written without their base info.
        UIIDRegistry::DestroyInstance();
        // Called only to bring the font manager into being here, so that its creation does not
        // fall into the first timed load.
        CAppFontManager::GetInstance();
        kText = WidgetLayout();
    }
    // Puts back the test table that Setup installed, so a benchmark that runs later finds the
    // descriptors it expects. The manager goes first here too, and the texture cache and fonts
    // follow once the descriptors are gone.
    ~WidgetTable()
    {
        UIDescriptorManager::DestroyInstance();
        std::uint32_t uiCount = 0;
        const UIDescriptorFactory* pkTable = GetLayoutTestFactories(uiCount);
        UIDescriptorManager::SetFactoryTable(pkTable, uiCount);
        UITextureCache::DestroyInstance();
        CAppFontManager::DestroyInstance();
        std::remove("bench.bmp");
    }
    std::string kText;
};

void BM_WidgetLayoutLoad500(benchmark::State& kState)
{
    // Built before the loop, so writing the picture, switching the table and generating the text
    // stay out of the measured time.
    WidgetTable kTable;
    double dLoad = 0.0;
    double dParse = 0.0;
    for (auto _ : kState)
    {
        auto kStart = std::chrono::steady_clock::now();
        std::uint32_t uiObjects = 0;
        {
            UIStream kStream;
            if (!kStream.LoadFromMemory(kTable.kText.data(), kTable.kText.size(), "bench.xml"))
            {
                kState.SkipWithError("the widget layout did not load");
                return;
            }
            for (std::uint32_t i = 0; i < kStream.GetNumObject(); ++i)
                uiObjects += CountObjects(kStream.GetObjectAt(i));
        }
        const double dThis = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        // The expected total is again 25 * 20 = 500: each form and its 19 controls, whatever their
        // class.
        if (uiObjects != OBJECTS)
        {
            kState.SkipWithError("the widget layout lost objects");
            return;
        }
        kStart = std::chrono::steady_clock::now();
        {
            TiXmlDocument kDocument;
            kDocument.Parse(kTable.kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
            if (kDocument.Error())
            {
                kState.SkipWithError("TinyXML refused the widget layout");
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
    kState.counters["vs_parse"] = dParse > 0.0 ? dLoad / dParse : 0.0;
}
BENCHMARK(BM_WidgetLayoutLoad500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Loads the layout once, then in each iteration times three things over the same objects: writing
// and printing through the descriptors, TinyXML printing the source layout, and TinyXML printing
// the written one. Only the first becomes the reported time; the other two feed the ratios.
void BM_WidgetLayoutWrite500(benchmark::State& kState)
{
    WidgetTable kTable;
    // Declared after kTable and therefore destroyed before it, so the loaded objects are released
    // while the texture cache and the fonts still exist. Swapping the two declarations would
    // reverse that.
    UIStream kStream;
    TiXmlDocument kParsed;
    kParsed.Parse(kTable.kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (!kStream.LoadFromMemory(kTable.kText.data(), kTable.kText.size(), "bench.xml") || kParsed.Error())
    {
        kState.SkipWithError("the widget layout did not load");
        return;
    }
    UIDescriptorManager* pkRegistry = UIDescriptorManager::GetInstance();
    // The second reference prints the same bytes the descriptors write: the written layout, parsed once.
    TiXmlDocument kWrittenParsed;
    {
        UILayoutDocument kDocument;
        for (std::uint32_t i = 0; i < kStream.GetNumObject(); ++i)
        {
            UIObjectBase* pkForm = kStream.GetObjectAt(i);
            // A form without a descriptor is passed over without an error, here and in the timed
            // loop; the size check after the timed write is what would notice a largely missing
            // layout.
            if (UIClassDescriptor* pkDescriptor = pkRegistry->FindDescriptorOf(pkForm))
                pkDescriptor->WriteObject(pkForm, &kDocument, "class");
        }
        std::string kWritten;
        UILayoutPrinter::Print(kDocument, kWritten);
        kWrittenParsed.Parse(kWritten.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        if (kWrittenParsed.Error())
        {
            kState.SkipWithError("TinyXML refused the written widget layout");
            return;
        }
    }
    double dWrite = 0.0;
    double dPrint = 0.0;
    double dPrintWritten = 0.0;
    // Kept outside the loop because the size is needed after the written string is gone: for the
    // check against half the source size, for the comparison with TinyXML's output and for the
    // counters at the end.
    std::size_t uiWritten = 0;
    std::size_t uiPrinted = 0;
    for (auto _ : kState)
    {
        auto kStart = std::chrono::steady_clock::now();
        {
            // The timed part covers building the document, printing it and freeing both it and the
            // string, since the scope closes before the clock is read.
            UILayoutDocument kDocument;
            for (std::uint32_t i = 0; i < kStream.GetNumObject(); ++i)
            {
                UIObjectBase* pkForm = kStream.GetObjectAt(i);
                if (UIClassDescriptor* pkDescriptor = pkRegistry->FindDescriptorOf(pkForm))
                    pkDescriptor->WriteObject(pkForm, &kDocument, "class");
            }
            std::string kWritten;
            UILayoutPrinter::Print(kDocument, kWritten);
            uiWritten = kWritten.size();
        }
        const double dThis = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        // A coarse lower bound: a whole write is larger than the source text, so falling below
        // half of it means that much of the layout is missing.
        if (uiWritten < kTable.kText.size() / 2)
        {
            kState.SkipWithError("the widget layout was not written whole");
            return;
        }
        kStart = std::chrono::steady_clock::now();
        {
            TiXmlPrinter kPrinter;
            kParsed.Accept(&kPrinter);
            uiPrinted = kPrinter.Size();
        }
        const double dReference = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        kStart = std::chrono::steady_clock::now();
        {
            TiXmlPrinter kPrinter;
            // TinyXML ends lines with a bare line feed by default. Without this setting each line
            // would come out one byte short and the size comparison below would fail.
            kPrinter.SetLineBreak("\r\n");
            kWrittenParsed.Accept(&kPrinter);
            // Compares lengths and not contents: equal sizes show that both printers put out the
            // same amount of text, which is what makes vs_print_written a fair ratio.
            if (kPrinter.Size() != uiWritten)
            {
                kState.SkipWithError("TinyXML printed the written layout to another size");
                return;
            }
        }
        dPrintWritten += std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        kState.SetIterationTime(dThis);
        dWrite += dThis;
        dPrint += dReference;
    }
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * OBJECTS);
    kState.counters["vs_print"] = dPrint > 0.0 ? dWrite / dPrint : 0.0;
    kState.counters["vs_print_written"] = dPrintWritten > 0.0 ? dWrite / dPrintWritten : 0.0;
    // The written layout holds every value the descriptors write, defaults included: more than the parsed one.
    kState.counters["written_bytes"] = static_cast<double>(uiWritten);
    kState.counters["printed_bytes"] = static_cast<double>(uiPrinted);
}
BENCHMARK(BM_WidgetLayoutWrite500)->UseManualTime()->Unit(benchmark::kMicrosecond);
// One list control whose row template holds 10 columns, with 30 rows.
std::string ListLayout()
{
    // The row limit of 30 and the 10 columns appear again as plain numbers in
    // BM_ListControlRead30Rows, so a change here must be made there too. Ten columns of 40 fill
    // the row's width of 400 exactly.
    std::string kText = "<class name=\"UIListControl\"><BaseInfo id=\"UID_BENCHLIST\" ltwh=\"0, 0, 400, 600\" />"
                        "<ListControlInfo maxitem=\"30\" itemgap=\"18\" />"
                        "<class name=\"UIListItem\"><BaseInfo ltwh=\"0, 0, 400, 16\" /><SubItem>";
    for (int iColumn = 0; iColumn < 10; ++iColumn)
        kText += "<class name=\"UIStaticText\"><BaseInfo ltwh=\"" + std::to_string(iColumn * 40) +
                 ", 0, 40, 16\" /><TextInfo data=\"Cell\" /></class>";
    return kText + "</SubItem></class></class>";
}

// Parses the XML once, outside the loop, so vs_clone sets object creation against object cloning
// with no parsing on either side. A read that rebuilt the rows more than once would push the ratio
// well above 1.
void BM_ListControlRead30Rows(benchmark::State& kState)
{
    WidgetTable kTable;
    const std::string kText = ListLayout();
    TiXmlDocument kDocument;
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    UIClassDescriptor* pkDescriptor = UIDescriptorManager::GetInstance()->FindDescriptor("UIListControl");
    const TiXmlElement* pkRoot = kDocument.RootElement();
    // This reference keeps the sample list alive through the whole loop. pkTemplate is a plain
    // pointer obtained from that list, and the cloning below depends on it.
    NiRefPtr<UIObjectBase> spSample;
    if (pkDescriptor && pkRoot)
        pkDescriptor->CreateObject(spSample, pkRoot);
    UIListControl* pkSample = NiCastTo<UIListControl>(spSample.Get());
    UIListItem* pkTemplate = pkSample ? pkSample->GetRowTemplate() : nullptr;
    // Also catches a missing descriptor or root element: both leave spSample empty, so the
    // template is null and the loop, which uses those pointers unchecked, is not reached.
    if (!pkTemplate || pkTemplate->GetColumnCount() != 10)
    {
        kState.SkipWithError("the list layout did not load");
        return;
    }
    double dRead = 0.0;
    double dClone = 0.0;
    for (auto _ : kState)
    {
        auto kStart = std::chrono::steady_clock::now();
        {
            // A new list is created in each iteration and released at the end of the scope, so its
            // destruction is timed, just as the cloned rows are destroyed inside the timed scope
            // below.
            NiRefPtr<UIObjectBase> spList;
            pkDescriptor->CreateObject(spList, pkRoot);
            UIListControl* pkList = NiCastTo<UIListControl>(spList.Get());
            if (!pkList || pkList->GetRowItemCount() != 30)
            {
                kState.SkipWithError("the list was read without its 30 rows");
                return;
            }
        }
        const double dThis = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        kStart = std::chrono::steady_clock::now();
        {
            // Thirty empty references, each filled by Clone through its reference argument. The
            // vector's own allocation is part of the measured clone time.
            std::vector<NiRefPtr<UIObjectBase>> kRows(30);
            for (NiRefPtr<UIObjectBase>& spRow : kRows)
                pkTemplate->Clone(spRow);
            if (!kRows.back())
            {
                kState.SkipWithError("the row template did not clone");
                return;
            }
        }
        const double dReference = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        kState.SetIterationTime(dThis);
        dRead += dThis;
        dClone += dReference;
    }
    kState.SetItemsProcessed(std::int64_t(kState.iterations()) * 30);
    // A ratio of the summed times: 60 ms of reading against 50 ms of cloning gives 1.2, the upper
    // end of the goal. The zero guard avoids a division when nothing was measured.
    kState.counters["vs_clone"] = dClone > 0.0 ? dRead / dClone : 0.0;
}
BENCHMARK(BM_ListControlRead30Rows)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
