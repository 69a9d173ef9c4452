// The information windows' hot paths against references doing the same work in one run:
// - hovering 50 slots of an icon set whose icons have a 20-line information handler (the UI manager routes each
//   move to the set, which asks the item-information manager to reset its windows, let the handler write 20 lines,
//   place and show the main window) against building the same 20 lines in one window alone and showing it
//   (goal: within 2 times);
// - a framed 30-line information window whose frame is built once, when it is shown, against the frame rebuilt
//   for every line, both ending in the same picture (goal: 5 times faster);
// - the item builder writing a full weapon tooltip (name, type, class, levels, stats with upgrade bonuses, five
//   seal and ten fusion option lines, about 30 pieces) into a reused window, against adding the same prepared
//   pieces to that window directly (goal: within 1.5 times).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataTableManager.h"
#include "CAppFontManager.h"
#include "CAppItemExplainBuilder.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "ImageFixtureWriters.h"
#include "ItemTableTree.h"
#include "NiExtendedImageTranscoder.h"
#include "NiPNGFileReader.h"
#include "UICombinationForm.h"
#include "UIDescriptorManager.h"
#include "UIExplainWindow.h"
#include "UIFocusManager.h"
#include "UIIDRegistry.h"
#include "UIIcon.h"
#include "UIIconExplainHandler.h"
#include "UIIconExplainManager.h"
#include "UIIconSet.h"
#include "UILayoutTestDescriptors.h"
#include "UIMouseOverManager.h"
#include "UITextureCache.h"
#include "windows.h"

namespace
{
// The reference loop runs this count too, so one iteration on either side means 50 tooltips and
// the two times can be compared directly.
constexpr int SLOTS = 50;
constexpr int HANDLER_LINES = 20;
constexpr int FRAMED_LINES = 30;
// The height goes into the layout text that the fixture writes and into the heights the benchmarks
// expect, so changing it here keeps both in step.
constexpr std::int16_t WINDOW_HEIGHT = 40;

std::string& FramePath()
{
    // The path sits in a function static because the form descriptor is created through a plain
    // function pointer in the factory table and has no link to the fixture. The fixture must fill
    // it before the first form is loaded.
    static std::string s_kPath;
    return s_kPath;
}

// Information forms framed as the game's information layouts frame them.
class BenchFramedFormDescriptor : public UITestDescriptor<UICombinationForm>
{
public:
    BenchFramedFormDescriptor() : UITestDescriptor("UICombinationForm") {}
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override
    {
        // The base class must create the object first, since the frame is set on what it leaves in
        // spOut. If that is no UICombinationForm, the cast gives null and the object stays without
        // a frame.
        UITestDescriptor::CreateObject(spOut, pkElement);
        if (UICombinationForm* pkForm = NiCastTo<UICombinationForm>(spOut.Get()))
        {
            pkForm->SetFrameBorderSize(6);
            pkForm->SetFrameSourceRect(UIRect(0, 0, 32, 32));
            pkForm->SetFrameImage(FramePath().c_str());
        }
    }
};

// A folder with the two information layouts and the frame picture, the layout readers and the path settings;
// everything is removed with it.
struct ExplainFixture
{
    // Writes the files first, then points the image reader, the UI path and the descriptor table
    // at them. m_bReady becomes true only when all three files were written, so each benchmark has
    // to test it before loading a window.
    ExplainFixture()
    {
        char acFolder[] = "/tmp/bench_ui_explain_XXXXXX";
        if (mkdtemp(acFolder) == nullptr)
            return;
        m_kFolder = acFolder;
        FramePath() = m_kFolder + "/frame.png";
        ImageFixtures::PNGSpec kSpec;
        kSpec.uiWidth = 32;
        kSpec.uiHeight = 32;
        kSpec.kRows.resize(std::size_t(32) * 32 * 4);
        // Four bytes make a pixel, 4096 in all. Each fourth byte is 255, so the picture is opaque,
        // and the others run from 40 to 46: byte 3 gives 255, byte 8 gives 40 + 1 = 41.
        for (std::size_t i = 0; i < kSpec.kRows.size(); i++)
            kSpec.kRows[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 40 + i % 7);
        const std::string kLayout = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
                                    "<class name=\"UICombinationForm\"><BaseInfo name=\"INFO\" ltwh=\"0, 0, 200, " +
                                    std::to_string(WINDOW_HEIGHT) + "\" /></class>\r\n";
        m_bReady = Write(FramePath(), ImageFixtures::WritePNG(kSpec)) &&
                   Write(m_kFolder + "/GameObjectInfoWnd.xml", kLayout) &&
                   Write(m_kFolder + "/GameObjectInfoCompareWnd.xml", kLayout);

        // The reference keeps the previous transcoder alive while another one is installed, so
        // that the destructor can put it back.
        m_spOldTranscoder = NiImageTranscoder::GetImageTranscoder();
        NiExtendedImageTranscoder* pkTranscoder = new NiExtendedImageTranscoder;
        pkTranscoder->RegisterReader(new NiPNGFileReader);
        NiImageTranscoder::SetImageTranscoder(pkTranscoder);
        CAppPathManager::Create();
        // The folder is written with a trailing slash, and only after Create, because the buffer
        // belongs to the path manager.
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/", m_kFolder.c_str());
        // Takes the full set of layout factories and swaps the creator of the UICombinationForm
        // entry alone, so other classes in a layout are still read as usual.
        BuildLayoutToolFactories(m_kFactories);
        for (UIDescriptorFactory& kFactory : m_kFactories)
            if (std::strcmp(kFactory.m_pcClassName, "UICombinationForm") == 0)
                kFactory.m_pfnCreate = &NewUIDescriptor<BenchFramedFormDescriptor>;
        // The table is handed over as a pointer into m_kFactories. The vector must therefore not
        // be resized afterwards, and it has to live until the destructor sets the table back to
        // null.
        UIDescriptorManager::SetFactoryTable(m_kFactories.data(), static_cast<std::uint32_t>(m_kFactories.size()));
        // Drops a descriptor manager that may exist already, so that none set up before this table
        // was installed stays in use.
        UIDescriptorManager::DestroyInstance();
        UIObjectBase::SetScreenSize(1024, 768);
    }
    // Tears down in dependency order: the managers go while the factory table and the path manager
    // still exist, then the table is cleared and the old transcoder returns. The files are deleted
    // before the folder, since rmdir removes only an empty directory.
    ~ExplainFixture()
    {
        UIIconExplainManager::DestroyInstance();
        CAppUIManager::DestroyInstance();
        UIFocusManager::DestroyInstance();
        UIMouseOverManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        UITextureCache::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UIDescriptorManager::DestroyInstance();
        UIDescriptorManager::SetFactoryTable(nullptr, 0);
        CAppPathManager::Destroy();
        NiImageTranscoder::SetImageTranscoder(m_spOldTranscoder);
        for (const char* pcName : {"/frame.png", "/GameObjectInfoWnd.xml", "/GameObjectInfoCompareWnd.xml"})
            std::remove((m_kFolder + pcName).c_str());
        if (!m_kFolder.empty())
            rmdir(m_kFolder.c_str());
    }
    static bool Write(const std::string& kPath, const std::string& kBytes)
    {
        FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        if (pkFile == nullptr)
            return false;
        const bool bWritten = std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
        // fclose stands on the left of the && so that the file is closed even after a short write.
        // Its result counts too, because buffered bytes may fail to reach the disk only at that
        // point.
        return std::fclose(pkFile) == 0 && bWritten;
    }
    static bool Write(const std::string& kPath, const ImageFixtures::Bytes& kBytes)
    {
        // The string is built from the byte range and written by its size, so zero bytes inside
        // the PNG data are kept.
        return Write(kPath, std::string(kBytes.begin(), kBytes.end()));
    }

    std::string m_kFolder;
    bool m_bReady = false;
    NiRefPtr<NiImageTranscoder> m_spOldTranscoder;
    std::vector<UIDescriptorFactory> m_kFactories;
};

// The 20 lines both sides write.
void WriteLines(UIExplainWindow* pkWindow)
{
    // BeginLines has to prepare the cursor before the first line, and the same cursor is then
    // passed to each AddTextLine call. The longest text, "Attack +19", needs 11 bytes with its
    // terminator and fits the buffer.
    UIRect kCursor;
    pkWindow->BeginLines(kCursor);
    char acLine[32];
    for (int i = 0; i < HANDLER_LINES; i++)
    {
        std::snprintf(acLine, sizeof(acLine), "Attack +%d", i);
        pkWindow->AddTextLine(kCursor, acLine, UIIconExplainHandler::WHITE, true);
    }
}

// Ignores the icon and the number it is given, so each slot yields the same text and the hover
// benchmark differs from its reference only in the work around the lines.
class TwentyLineHandler : public UIIconExplainHandler
{
public:
    void BuildText(void*, UIExplainWindow* pkWindow, std::int32_t) override { WriteLines(pkWindow); }
};

// Height a window must have once the 20 lines are in it. Both hover benchmarks compare against it,
// which shows that neither side skipped lines.
constexpr std::int16_t FILLED_HEIGHT = WINDOW_HEIGHT + 32 + HANDLER_LINES * UIExplainWindow::LINE_HEIGHT;

void BM_HoverSlots(benchmark::State& kState)
{
    // Declared first and so destroyed last: the form, the set and the icons below are released
    // before the fixture takes down the managers.
    ExplainFixture kFixture;
    if (!kFixture.m_bReady)
    {
        kState.SkipWithError("the information layouts could not be written");
        return;
    }
    UIIconExplainManager* pkManager = UIIconExplainManager::GetInstance();
    // Registered for kind 0, which must match the m_iKind given to the icons below, or hovering
    // would not reach this handler.
    pkManager->SetHandler(0, new TwentyLineHandler);
    // A form with a set of 50 slots of 36 x 36 in rows of 10, an icon of kind 0 in each.
    NiRefPtr<UIForm> spForm = new UIForm;
    spForm->SetRect(UIRect(100, 100, 500, 300));
    NiRefPtr<UIIconSet> spSet = new UIIconSet;
    spSet->SetRect(UIRect(0, 0, 400, 200));
    spSet->SetIconSetType(2);
    std::vector<LPARAM> kPoints;
    std::vector<UIIcon*> kIcons;
    // Slots are 32 pixels wide and high at a pitch of 36, counted from the corner of the set. Slot
    // 23 is column 3, row 2, so its rectangle is 108, 72, 140, 104.
    for (int i = 0; i < SLOTS; i++)
        spSet->AddSlotRect(UIRect(static_cast<std::int16_t>((i % 10) * 36), static_cast<std::int16_t>((i / 10) * 36),
                                  static_cast<std::int16_t>((i % 10) * 36 + 32),
                                  static_cast<std::int16_t>((i / 10) * 36 + 32)));
    spSet->SetIconCapacity(SLOTS);
    for (int i = 0; i < SLOTS; i++)
    {
        NiRefPtr<UIIcon> spIcon = new UIIcon("ITM1");
        CAppIconItemInfo kInfo;
        kInfo.Reset();
        kInfo.m_iKind = 0;
        spIcon->SetIconInfo(kInfo);
        spSet->SetIconAt(i, spIcon);
        // These raw pointers are only compared with the manager's target and are never followed.
        kIcons.push_back(spIcon);
        // The form's corner at 100, 100 plus the slot's corner plus 10 pixels gives a point inside
        // the slot. For slot 23 this is 100 + 108 + 10 = 218 and 100 + 72 + 10 = 182.
        kPoints.push_back(MAKELPARAM(100 + (i % 10) * 36 + 10, 100 + (i / 10) * 36 + 10));
    }
    spForm->AddChildNode(spSet);
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    pkUI->AddForm(3, spForm);
    spForm->UpdateRect();
    UIExplainWindow* pkMain = pkManager->GetWindow(UIIconExplainManager::WND_MAIN);

    // A missing window or form sets the flag before the loop. The inner loop tests the flag first,
    // so pkMain is never followed when it is null.
    bool bFailed = pkMain == nullptr || pkMain->GetForm() == nullptr;
    for (auto _ : kState)
    {
        for (int i = 0; i < SLOTS && !bFailed; i++)
        {
            // Each move lands on another slot than the one before, also from slot 49 back to slot
            // 0 in the next iteration, so no move merely repeats the current target.
            pkUI->WndProc(nullptr, WM_MOUSEMOVE, 0, kPoints[i]);
            if (pkManager->GetTarget() != kIcons[i] || !pkMain->IsShown() || pkMain->GetHeight() != FILLED_HEIGHT)
                bFailed = true;
        }
    }
    // The window is hidden and the form taken out of the UI manager while both managers still
    // exist, before the fixture destroys them.
    pkManager->HideAll();
    pkUI->RemoveForm(3, spForm);
    if (bFailed)
        kState.SkipWithError("a hovered slot did not show its 20 lines");
}
BENCHMARK(BM_HoverSlots);

// Fills and shows a single window directly, without the UI manager, the icon set or the explain
// manager. What BM_HoverSlots takes beyond this is the cost of routing and placing.
void BM_HoverSlotsReference(benchmark::State& kState)
{
    ExplainFixture kFixture;
    UIExplainWindow kWindow;
    if (!kFixture.m_bReady || !kWindow.Load("GameObjectInfoWnd.xml"))
    {
        kState.SkipWithError("the information window could not be loaded");
        return;
    }
    bool bFailed = false;
    for (auto _ : kState)
    {
        for (int i = 0; i < SLOTS; i++)
        {
            kWindow.Reset();
            WriteLines(&kWindow);
            // The x position runs from 132 to 181, so consecutive calls ask for different places.
            // ShowAt comes first in the condition and therefore runs every time, whatever the
            // height is.
            if (!kWindow.ShowAt(static_cast<std::int16_t>(132 + i), 132) || kWindow.GetHeight() != FILLED_HEIGHT)
                bFailed = true;
        }
    }
    kWindow.Hide();
    if (bFailed)
        kState.SkipWithError("the 20 lines did not fill the window");
}
BENCHMARK(BM_HoverSlotsReference);

// Both variants run the same code and differ only in the flag passed to SetRebuildFramePerPiece,
// so the difference in time comes from the frame builds.
template <bool bPerLine> void BM_FramedWindow(benchmark::State& kState)
{
    ExplainFixture kFixture;
    UIExplainWindow kWindow;
    if (!kFixture.m_bReady || !kWindow.Load("GameObjectInfoWnd.xml"))
    {
        kState.SkipWithError("the information window could not be loaded");
        return;
    }
    kWindow.SetRebuildFramePerPiece(bPerLine);
    bool bFailed = false;
    char acLine[32];
    for (auto _ : kState)
    {
        kWindow.Reset();
        // The build counter is read before the lines are added, and the difference is taken after
        // showing, so each iteration is judged by its own builds alone.
        const std::uint32_t uiBuildsBefore = kWindow.GetFrameBuilds();
        UIRect kCursor;
        kWindow.BeginLines(kCursor);
        for (int i = 0; i < FRAMED_LINES; i++)
        {
            std::snprintf(acLine, sizeof(acLine), "Defence +%d", i);
            kWindow.AddTextLine(kCursor, acLine, UIIconExplainHandler::WHITE, true);
        }
        kWindow.ShowAt(300, 200);
        // The same picture: the frame covers the grown form either way.
        const UICombinationForm* pkForm = kWindow.GetForm();
        const std::uint32_t uiBuilds = kWindow.GetFrameBuilds() - uiBuildsBefore;
        // With a rebuild per line, 30 lines and the final show give 31 builds; otherwise the show
        // gives the only one. The height must be the same in both variants.
        if (pkForm->GetFrameImage() == nullptr ||
            pkForm->GetRect().GetHeight() != WINDOW_HEIGHT + 32 + FRAMED_LINES * UIExplainWindow::LINE_HEIGHT ||
            uiBuilds != (bPerLine ? FRAMED_LINES + 1u : 1u))
            bFailed = true;
    }
    kWindow.Hide();
    if (bFailed)
        kState.SkipWithError("the framed window did not come out as expected");
}

// One piece of a tooltip as the builder writes it.
struct TooltipPiece
{
    int m_iKind; // 0 line, 1 text box, 2 gap
    std::string m_kText;
    NiColorA m_kColor;
    // Holds the style for a text box and the pixels for a gap, and is 0 for a line.
    std::int32_t m_iValue;
};

// Writes through to the loaded window and keeps the pieces.
class PieceRecordingWindow : public UIExplainWindow
{
public:
    // The text is copied into the piece, so the caller's buffer may be reused after the call.
    // bGrow is not recorded, and neither is bFit below: the replay passes true for both.
    void AddTextLine(UIRect& kCursor, const char* pcText, const NiColorA& kColor, bool bGrow) override
    {
        m_kPieces.push_back({0, pcText, kColor, 0});
        UIExplainWindow::AddTextLine(kCursor, pcText, kColor, bGrow);
    }
    void AddTextBox(UIRect& kCursor, const char* pcText, const NiColorA& kColor, std::int32_t iStyle,
                    bool bFit) override
    {
        m_kPieces.push_back({1, pcText, kColor, iStyle});
        UIExplainWindow::AddTextBox(kCursor, pcText, kColor, iStyle, bFit);
    }
    void AddSpace(std::int32_t iPixels, UIRect& kCursor) override
    {
        m_kPieces.push_back({2, std::string(), NiColorA(), iPixels});
        UIExplainWindow::AddSpace(iPixels, kCursor);
    }
    std::vector<TooltipPiece> m_kPieces;
};

// The generated item tables with a gun upgraded to +3 whose rule adds a rate and an attack bonus.
struct WeaponTables
{
    // Needs a live ExplainFixture, because it reads and writes the path manager's buffer. The
    // steps depend on each other: the rule table is loaded only after the tree, and the rule
    // records are looked up only when both succeeded.
    WeaponTables()
    {
        m_kFolder = std::filesystem::temp_directory_path() / ("bench_tooltip_" + std::to_string(::getpid()));
        // The UI path is saved before the tree is made and written back after it, so the window
        // layouts are still read from the fixture's folder.
        const std::string kXml = g_pkAppPathManager->m_szUIXmlPath;
        m_spTree = std::make_unique<ItemTableTree>(m_kFolder.string());
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s", kXml.c_str());
        CAppDataTableManager* pkTables = CAppDataTableManager::Get();
        m_bReady = m_spTree->IsLoaded() && pkTables->LoadUpgradeRuleTable();
        // The table hands out constant records. The cast lets the benchmark edit the loaded rows
        // in place, which spares it a rule file of its own.
        auto* pkBase = m_bReady ? const_cast<CAppUpgradeRuleRecord*>(pkTables->GetUpgradeRuleRecord(0)) : nullptr;
        auto* pkRule = m_bReady ? const_cast<CAppUpgradeRuleRecord*>(pkTables->GetUpgradeRuleRecord(3)) : nullptr;
        // Copies the code of rule row 0 into the upgrade code of gun record 1, the record the icon
        // names, and so ties the gun to the rules. Row 3 is the one filled below for the +3 gun.
        m_bReady = pkBase != nullptr && pkRule != nullptr &&
                   ItemTableTree::PutItemText(item_tbl_gun, 1, offsetof(CAppEquipItemRecord, m_acUpgradeCode),
                                              pkBase->m_kHead.m_acCode, 12);
        if (!m_bReady)
            return;
        pkBase->m_kHead.m_iNumber = 0;
        // Two effects are filled, 5 with "+" and 0.05 with "*". The other two get code -1, so that
        // nothing the generated table held there remains.
        pkRule->m_akEffects[0] = {129, "+", 5.0f};
        pkRule->m_akEffects[1] = {0, "*", 0.05f};
        pkRule->m_akEffects[2].m_iCode = -1;
        pkRule->m_akEffects[3].m_iCode = -1;
    }
    // The tree is reset by hand because members are destroyed only after this body, when the
    // folder would already be gone. remove_all gets an error code so that a failure does not throw
    // out of the destructor.
    ~WeaponTables()
    {
        CAppStringTable::DestroyInstance();
        m_spTree.reset();
        std::error_code kError;
        std::filesystem::remove_all(m_kFolder, kError);
    }
    std::filesystem::path m_kFolder;
    std::unique_ptr<ItemTableTree> m_spTree;
    bool m_bReady = false;
};

// The icon of the gun: +3, five seal slots (one sealed), ten fusion options (rates and plain values).
NiRefPtr<UIIcon> WeaponIcon()
{
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iID = item_tbl_gun;
    // Must be the same record number that WeaponTables gave its upgrade code, or the gun would
    // have no upgrade rule.
    kInfo.m_ausWords[0] = 1;
    kInfo.m_iValue = 1;
    kInfo.m_aucInfo[0] = 3;
    kInfo.m_iSocketCount = 5;
    for (std::uint32_t i = 0; i < 5; ++i)
    {
        // Even slots hold 12 with '+', odd ones 0.03 with '*'. The field is an integer that
        // carries the float's bits, hence the memcpy: 12.0f is stored as 0x41400000, where a plain
        // conversion would store 12.
        const float fValue = i % 2 == 0 ? 12.0f : 0.03f;
        std::uint32_t uiBits = 0;
        std::memcpy(&uiBits, &fValue, sizeof(uiBits));
        kInfo.m_akSockets[i] = {static_cast<std::uint16_t>(i == 4 ? 0xFFFF : i),
                                static_cast<std::uint16_t>(i % 2 == 0 ? '+' : '*'), uiBits};
    }
    kInfo.m_ucAttribute = 10;
    for (std::uint32_t i = 0; i < 10; ++i)
    {
        // Even options hold 0.125 and are flagged 1 as rates, odd ones hold 7 and are flagged 0 as
        // plain values, so both ways of writing an option are exercised five times.
        const float fValue = i % 2 == 0 ? 0.125f : 7.0f;
        kInfo.m_aiOption[i][0] = 1;
        kInfo.m_aiOption[i][1] = 0;
        kInfo.m_aiOptionValue2[i] = static_cast<std::int32_t>(30 + i);
        kInfo.m_aiOptionValue3[i] = i % 2 == 0 ? 1 : 0;
        std::memcpy(&kInfo.m_auiOptionValue4[i], &fValue, sizeof(float));
    }
    NiRefPtr<UIIcon> spIcon = new UIIcon("ITM1");
    spIcon->SetIconInfo(kInfo);
    return spIcon;
}

template <bool bBuilder> void BM_WeaponTooltip(benchmark::State& kState)
{
    // The order of these locals matters: the tables need the path manager that the fixture
    // creates, and they are destroyed before it.
    ExplainFixture kFixture;
    WeaponTables kTables;
    PieceRecordingWindow kRecorder;
    UIExplainWindow kWindow;
    if (!kFixture.m_bReady || !kTables.m_bReady || !kRecorder.Load("GameObjectInfoWnd.xml") ||
        !kWindow.Load("GameObjectInfoWnd.xml"))
    {
        kState.SkipWithError("the tables or the information window could not be made");
        return;
    }
    NiRefPtr<UIIcon> spIcon = WeaponIcon();
    CAppItemExplainBuilder kBuilder;
    // One untimed run of the builder into the recorder yields the pieces for the reference and the
    // height both variants must reach, so the expectation follows the builder when its text
    // changes.
    kBuilder.BuildText(spIcon, &kRecorder, -1);
    const std::int16_t sHeight = kRecorder.GetHeight();
    if (kRecorder.m_kPieces.size() < 30)
    {
        kState.SkipWithError("the weapon tooltip has fewer than 30 pieces");
        return;
    }
    bool bFailed = false;
    for (auto _ : kState)
    {
        kWindow.Reset();
        // Chosen at compile time, so the timed loop holds only one of the two ways and no test
        // between them.
        if constexpr (bBuilder)
            kBuilder.BuildText(spIcon, &kWindow, -1);
        else
        {
            UIRect kCursor;
            // The recorder does not keep the cursor, so the replay sets its own starting one. With
            // a loaded width of 200, the third value is 175.
            kCursor.Set(15, 13, static_cast<std::int16_t>(kWindow.GetLoadedWidth() - 25), 20);
            for (const TooltipPiece& kPiece : kRecorder.m_kPieces)
            {
                if (kPiece.m_iKind == 0)
                    kWindow.AddTextLine(kCursor, kPiece.m_kText.c_str(), kPiece.m_kColor, true);
                else if (kPiece.m_iKind == 1)
                    kWindow.AddTextBox(kCursor, kPiece.m_kText.c_str(), kPiece.m_kColor, kPiece.m_iValue, true);
                else
                    kWindow.AddSpace(kPiece.m_iValue, kCursor);
            }
        }
        // A piece that is lost or added changes the height as a rule, so this check guards against
        // timing two different tooltips.
        if (kWindow.GetHeight() != sHeight)
            bFailed = true;
    }
    kState.counters["pieces"] = static_cast<double>(kRecorder.m_kPieces.size());
    if (bFailed)
        kState.SkipWithError("the tooltip did not come out at its recorded height");
}
} // namespace
// The given names replace the template spellings in the report, and benchmark filters match
// against them.
BENCHMARK(BM_WeaponTooltip<true>)->Name("BM_WeaponTooltip_Builder");
BENCHMARK(BM_WeaponTooltip<false>)->Name("BM_WeaponTooltip_PreparedLines");
BENCHMARK(BM_FramedWindow<false>)->Name("BM_FramedWindow_FrameOnShow");
BENCHMARK(BM_FramedWindow<true>)->Name("BM_FramedWindow_FramePerLine");
