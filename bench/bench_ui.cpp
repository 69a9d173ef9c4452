// The UI's hot paths against references doing the same work in one run:
// - a mouse move and a press routed by the UI manager over 1,000 widgets (50 forms of 4 panels of 4 controls,
//   three levels) against a flat scan of the same rectangles from the top-most down, calling the same handler;
// - FindObject through the manager's id cache against the walk of the layers, forms and trees it replaces;
// - a static text's SetText of a 200-character chat line with five tags (two emoticons, an item, a name and an
//   unknown code), which makes pictures and link buttons, against SetText of a plain line of the same length
//   (goal: within 3 times);
// - one typed character and its Backspace at the end of a 400-character line with 20 tags in an edit box (the IME
//   manager's step and the box's layout, tags made again each time) against the same line without tags (goal:
//   within 3 times);
// - a popup menu of 20 items, every fourth with a 3-item submenu, built from the menu table against cloning the
//   same built menu and its submenus (goal: within 2 times);
// - one frame of an animation image of 200 pieces and 10 tracks (advance, apply, rebuild of the screen rectangles)
//   against filling the same 200 rectangles in a plain loop (goal: within 2 times);
// - icons from two alternating sheets with the icon manager's cache of decoded sheets against a reload per switch
//   (goal: 10 times faster);
// - update and draw of a 200-widget screen on the recording device against a plain loop submitting the same
//   rectangles (goal: within 1.5 times, no allocation per frame).
// - a wheel notch down and one up on a list of 10 rows of three columns over 60,000 records against the same over
//   100 records (goal: within 1.2 times: the cost goes by rows, not records; a struct list holds at most 65,535);
// - a click expanding the second node of a tree control of 10 rows over 10,000 collapsed nodes of three children
//   each and a click collapsing it again, against the same over 100 nodes (goal: within 2 times: the cost goes by
//   rows, not nodes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchAllocationCounter.h"
#include "CAppPathManager.h"
#include "ImageFixtureWriters.h"
#include "NiExtendedImageTranscoder.h"
#include "NiPNGFileReader.h"
#include "UIIconManager.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "CAppCommandManager.h"
#include "CAppFontManager.h"
#include "CAppMouseState.h"
#include "CAppStructData.h"
#include "CAppTreeData.h"
#include "CAppUIManager.h"
#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiDX9TextureFactories.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiPixelData.h"
#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "UIAnimationImage.h"
#include "UIAnimationKey.h"
#include "UIAnimationTrack.h"
#include "UIButton.h"
#include "UIEditBox.h"
#include "UIEmoticonSource.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIImeManager.h"
#include "UILayer.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIMenuBar.h"
#include "UIMenuItem.h"
#include "UIPopupMenuManager.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITextTag.h"
#include "UITextureCache.h"
#include "UITreeControl.h"
#include "Win32Detail.h"
#include "windows.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int FORMS = 50;
constexpr int PANELS = 4;
constexpr int CONTROLS = 4;

struct EngineForBenchmarks
{
    EngineForBenchmarks()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
    }
    ~EngineForBenchmarks()
    {
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
} s_kEngine;

// A leaf control that counts what reaches it.
class CountingControl : public UIObjectBase
{
public:
    bool OnMouseMove(HWND, UINT, WPARAM, LPARAM) override
    {
        m_iMoves++;
        return true;
    }
    bool OnLButtonDown(HWND, UINT, WPARAM, LPARAM) override
    {
        m_iPresses++;
        return true;
    }
    std::int64_t m_iMoves = 0;
    std::int64_t m_iPresses = 0;
};

UIRect RectOf(int iX, int iY, int iW, int iH)
{
    UIRect kRect;
    kRect.Set(static_cast<std::int16_t>(iX), static_cast<std::int16_t>(iY), static_cast<std::int16_t>(iW),
              static_cast<std::int16_t>(iH));
    return kRect;
}

// 50 forms of 160 x 120 on a 10 x 5 grid of a 1600 x 600 screen, each with 4 panels of 4 controls, spread over
// layers 0 to 4 (10 forms each); every widget has its own "UID_" name.
struct Screen
{
    std::vector<CountingControl*> kControls;
    std::vector<std::int32_t> kIDs;
    std::vector<LPARAM> kPoints;

    Screen()
    {
        UIObjectBase::SetScreenSize(1600, 600);
        CAppUIManager* pkUI = CAppUIManager::GetInstance();
        char acName[32];
        int iName = 0;
        const auto Name = [&]()
        {
            std::snprintf(acName, sizeof(acName), "UID_W%d", iName++);
            const std::int32_t iID = UIIDRegistry::GetInstance()->RegisterID(acName);
            kIDs.push_back(iID);
            return iID;
        };
        for (int f = 0; f < FORMS; f++)
        {
            NiRefPtr<UIForm> spForm = new UIForm;
            spForm->SetID(Name());
            spForm->SetRect(RectOf((f % 10) * 160, (f / 10) * 120, 160, 120));
            pkUI->AddForm(f % CAppUIManager::LAYER_COUNT, spForm);
            for (int p = 0; p < PANELS; p++)
            {
                NiRefPtr<UIForm> spPanel = new UIForm;
                spPanel->SetID(Name());
                spPanel->SetRect(RectOf((p % 2) * 80, (p / 2) * 60, 80, 60));
                spForm->AddChildNode(spPanel);
                for (int c = 0; c < CONTROLS; c++)
                {
                    CountingControl* pkControl = new CountingControl;
                    pkControl->SetID(Name());
                    pkControl->SetRect(RectOf((c % 2) * 40, (c / 2) * 30, 40, 30));
                    spPanel->AddChildNode(pkControl);
                    kControls.push_back(pkControl);
                    const UIRect& kScreen = pkControl->GetScreenRect();
                    kPoints.push_back(MAKELPARAM(kScreen.m_sLeft + 5, kScreen.m_sTop + 5));
                }
            }
        }
    }
    ~Screen()
    {
        CAppUIManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
    }
    std::int64_t Presses() const
    {
        std::int64_t iSum = 0;
        for (const CountingControl* pkControl : kControls)
            iSum += pkControl->m_iPresses;
        return iSum;
    }
    std::int64_t Moves() const
    {
        std::int64_t iSum = 0;
        for (const CountingControl* pkControl : kControls)
            iSum += pkControl->m_iMoves;
        return iSum;
    }
};

void BM_RouteMoveAndPress(benchmark::State& kState)
{
    Screen kScreen;
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    size_t i = 0;
    for (auto _ : kState)
    {
        const LPARAM lParam = kScreen.kPoints[i++ % kScreen.kPoints.size()];
        CAppMouseState::GetInstance()->OnMouseMove(lParam);
        pkUI->WndProc(nullptr, WM_MOUSEMOVE, 0, lParam);
        pkUI->WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    }
    if (kScreen.Presses() != kState.iterations() || kScreen.Moves() != kState.iterations())
        kState.SkipWithError("a routed message missed its control");
}
BENCHMARK(BM_RouteMoveAndPress);

// The reference: every widget's screen rectangle in one array, top-most first, scanned for the point.
void BM_FlatScan(benchmark::State& kState)
{
    Screen kScreen;
    struct Entry
    {
        UIRect kRect;
        CountingControl* pkControl;
    };
    std::vector<Entry> kEntries;
    for (std::int32_t iLayer = 0; iLayer < CAppUIManager::LAYER_COUNT; iLayer++)
    {
        UILayer* pkLayer = CAppUIManager::GetInstance()->GetLayer(iLayer);
        for (std::uint32_t f = pkLayer->GetFormCount(); f-- > 0;)
        {
            UIForm* pkForm = pkLayer->GetFormAt(f);
            kEntries.push_back({pkForm->GetScreenRect(), nullptr});
            for (std::uint32_t p = pkForm->GetChildCount(); p-- > 0;)
            {
                UIForm* pkPanel = static_cast<UIForm*>(pkForm->GetChildAt(p));
                kEntries.push_back({pkPanel->GetScreenRect(), nullptr});
                for (std::uint32_t c = pkPanel->GetChildCount(); c-- > 0;)
                {
                    UIObjectBase* pkControl = pkPanel->GetChildAt(c);
                    kEntries.push_back({pkControl->GetScreenRect(), static_cast<CountingControl*>(pkControl)});
                }
            }
        }
    }
    size_t i = 0;
    for (auto _ : kState)
    {
        const LPARAM lParam = kScreen.kPoints[i++ % kScreen.kPoints.size()];
        const UIPoint kPoint = UIPoint::FromLParam(lParam);
        for (UINT uiMsg : {UINT(WM_MOUSEMOVE), UINT(WM_LBUTTONDOWN)})
        {
            // The first control in top-most order whose rectangle holds the point.
            CountingControl* pkHit = nullptr;
            for (const Entry& kEntry : kEntries)
            {
                if (kEntry.pkControl && kEntry.kRect.Contains(kPoint))
                {
                    pkHit = kEntry.pkControl;
                    break;
                }
            }
            if (pkHit && uiMsg == WM_MOUSEMOVE)
                pkHit->OnMouseMove(nullptr, uiMsg, 0, lParam);
            else if (pkHit)
                pkHit->OnLButtonDown(nullptr, uiMsg, 0, lParam);
        }
    }
    if (kScreen.Presses() != kState.iterations() || kScreen.Moves() != kState.iterations())
        kState.SkipWithError("the scan missed a control");
}
BENCHMARK(BM_FlatScan);

template <bool bCached> void BM_FindObject(benchmark::State& kState)
{
    Screen kScreen;
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    size_t i = 0;
    std::int64_t iFound = 0;
    for (auto _ : kState)
    {
        const std::int32_t iID = kScreen.kIDs[i++ % kScreen.kIDs.size()];
        std::int32_t iLayer = 0;
        UIObjectBase* pkObject =
            bCached ? pkUI->FindObjectByIDInLayer(iID, iLayer) : pkUI->WalkForObjectByID(iID, iLayer);
        benchmark::DoNotOptimize(pkObject);
        iFound += pkObject != nullptr && pkObject->GetID() == iID ? 1 : 0;
    }
    if (iFound != kState.iterations())
        kState.SkipWithError("a lookup missed its object");
}
BENCHMARK(BM_FindObject<true>)->Name("BM_FindObject_IdCache");
BENCHMARK(BM_FindObject<false>)->Name("BM_FindObject_Walk");

const char* BenchItemName(std::int32_t, std::uint16_t)
{
    return "Rope of the Deep";
}

// Emoticons are clones of one loaded picture, as the common UI resources hand them out.
NiRefPtr<UIStaticImage> s_spEmoticon;

void BenchEmoticon(std::int32_t, NiRefPtr<UIObjectBase>& spOut)
{
    if (s_spEmoticon)
        s_spEmoticon->Clone(spOut);
}

// A 200-character line: filler words with the five tags spread through it, or the same length without tags.
std::string ChatLine(bool bTags)
{
    const char* const apcTags[] = {"<e|3>", "<i|3,15|x>", "<n|Hero|12>", "<e|7>", "<q|zz>"};
    std::string kTags;
    for (const char* pcTag : apcTags)
        kTags += pcTag;
    const std::size_t uiFiller = 200 - (bTags ? kTags.size() : 0);
    std::string kLine;
    for (int iPart = 0; iPart < 6; iPart++)
    {
        // Six stretches of filler around the five tags.
        const std::size_t uiEnd = uiFiller * static_cast<std::size_t>(iPart + 1) / 6;
        std::size_t uiCount = uiEnd - uiFiller * static_cast<std::size_t>(iPart) / 6;
        while (uiCount-- > 0)
            kLine += (kLine.size() % 5 == 4) ? ' ' : 'w';
        if (bTags && iPart < 5)
            kLine += apcTags[iPart];
    }
    return kLine;
}

template <bool bTags> void BM_StaticTextLine(benchmark::State& kState)
{
    UIObjectBase::SetScreenSize(1600, 600);
    detail::RegisterBoxFace("BenchBox");
    CAppCommandManager::Create();
    const UIItemNameLookup pfnNames = UISetItemNameLookup(&BenchItemName);
    const UIEmoticonCloner pfnEmoticons = UISetEmoticonCloner(&BenchEmoticon);
    s_spEmoticon = new UIStaticImage;
    s_spEmoticon->CreateSolid(18, 18, 1.0f, 1.0f, 1.0f, 1.0f);
    {
        NiRefPtr<UIStaticText> spText = new UIStaticText;
        spText->SetRect(RectOf(0, 0, 1500, 20));
        spText->SetFont("BenchBox", 12);
        const std::string kLine = ChatLine(bTags);
        const std::uint32_t uiChildren = bTags ? 4u : 0u;
        std::int64_t iWrong = 0;
        for (auto _ : kState)
        {
            spText->SetText(kLine.c_str(), true);
            iWrong += spText->GetChildCount() != uiChildren ? 1 : 0;
        }
        if (iWrong != 0 || spText->GetText() == nullptr)
            kState.SkipWithError("the line did not come out as expected");
    }
    s_spEmoticon = nullptr;
    UISetItemNameLookup(pfnNames);
    UISetEmoticonCloner(pfnEmoticons);
    CAppCommandManager::DestroyInstance();
    CAppFontManager::DestroyInstance();
}
BENCHMARK(BM_StaticTextLine<true>)->Name("BM_StaticTextLine_FiveTags");
BENCHMARK(BM_StaticTextLine<false>)->Name("BM_StaticTextLine_Plain");

// A 400-character line: filler with 20 tags spread through it, or the same length without tags.
std::string EditLine(bool bTags)
{
    const char* const apcTags[] = {"<e|3>", "<i|3,15|x>", "<n|Hero|12>", "<e|7>"};
    std::string kLine;
    for (int iTag = 0; iTag < 20; iTag++)
    {
        for (int i = 0; i < 12; i++)
            kLine += (kLine.size() % 6 == 5) ? ' ' : 'w';
        if (bTags)
            kLine += apcTags[iTag % 4];
    }
    while (kLine.size() < 400)
        kLine += 'w';
    return kLine;
}

template <bool bTags> void BM_EditBoxTypedCharacter(benchmark::State& kState)
{
    UIObjectBase::SetScreenSize(1600, 600);
    detail::RegisterBoxFace("BenchBox");
    CAppCommandManager::Create();
    const UIItemNameLookup pfnNames = UISetItemNameLookup(&BenchItemName);
    const UIEmoticonCloner pfnEmoticons = UISetEmoticonCloner(&BenchEmoticon);
    s_spEmoticon = new UIStaticImage;
    s_spEmoticon->CreateSolid(18, 18, 1.0f, 1.0f, 1.0f, 1.0f);
    {
        NiRefPtr<UIEditBox> spBox = new UIEditBox;
        spBox->SetRect(RectOf(0, 0, 1500, 20));
        spBox->SetFont("BenchBox", 12);
        spBox->SetMaxLength(1024);
        const std::string kLine = EditLine(bTags);
        spBox->SetText(kLine.c_str(), 3, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
        UIImeManager* pkIme = UIImeManager::GetInstance();
        pkIme->SetEditBox(spBox); // the caret at the end
        const std::uint32_t uiChildren = bTags ? 20u : 0u;
        std::int64_t iWrong = 0;
        for (auto _ : kState)
        {
            pkIme->HandleMessage(nullptr, WM_CHAR, 'x', 1);
            iWrong += std::strlen(spBox->GetText()) != kLine.size() + 1 ? 1 : 0;
            pkIme->HandleMessage(nullptr, WM_CHAR, VK_BACK, 1);
            iWrong += spBox->GetChildCount() != uiChildren ? 1 : 0;
        }
        if (iWrong != 0 || kLine != spBox->GetText())
            kState.SkipWithError("the typed character did not come out as expected");
        UIImeManager::DestroyInstance();
        UIFocusManager::DestroyInstance();
    }
    UITextureCache::DestroyInstance();
    s_spEmoticon = nullptr;
    UISetItemNameLookup(pfnNames);
    UISetEmoticonCloner(pfnEmoticons);
    CAppCommandManager::DestroyInstance();
    CAppFontManager::DestroyInstance();
}
BENCHMARK(BM_EditBoxTypedCharacter<true>)->Name("BM_EditBoxTypedCharacter_TwentyTags");
BENCHMARK(BM_EditBoxTypedCharacter<false>)->Name("BM_EditBoxTypedCharacter_Plain");

UIRect MenuRect(int iLeft, int iTop, int iWidth, int iHeight)
{
    UIRect kRect;
    kRect.Set(static_cast<std::int16_t>(iLeft), static_cast<std::int16_t>(iTop), static_cast<std::int16_t>(iWidth),
              static_cast<std::int16_t>(iHeight));
    return kRect;
}

NiRefPtr<UIMenuBar> BenchMenuTemplate()
{
    NiRefPtr<UIMenuBar> spBar = new UIMenuBar;
    spBar->SetRect(MenuRect(0, 0, 104, 24));
    spBar->SetBaseRect(MenuRect(0, 0, 104, 24));
    NiRefPtr<UIMenuItem> spItem = new UIMenuItem;
    spItem->SetRect(MenuRect(2, 2, 100, 20));
    NiRefPtr<UIButton> spButton = new UIButton;
    spButton->SetRect(MenuRect(0, 0, 100, 20));
    spButton->SetCaption(new UIStaticText);
    spItem->SetButton(spButton);
    spItem->SetArrowImage(new UIStaticImage);
    spBar->SetItemTemplate(spItem);
    return spBar;
}

template <bool bBuild> void BM_PopupMenu(benchmark::State& kState)
{
    std::string kTable = "<menu name=\"BENCH\">";
    for (int i = 0; i < 20; ++i)
    {
        kTable += "<menuitem name=\"ITEM" + std::to_string(i) + "\" data=\"" + std::to_string(i) + "\">";
        if (i % 4 == 0)
            kTable += "<sub><menuitem name=\"A\"/><menuitem name=\"B\"/><menuitem name=\"C\"/></sub>";
        kTable += "</menuitem>";
    }
    kTable += "</menu>";
    {
        UIPopupMenuManager* pkManager = UIPopupMenuManager::GetInstance();
        pkManager->SetMenuTemplates(BenchMenuTemplate(), BenchMenuTemplate());
        NiRefPtr<UIMenuBar> spBuilt;
        if (pkManager->LoadFromMemory(kTable.data(), kTable.size()))
            pkManager->CreateMenu(spBuilt, "BENCH");
        if (!spBuilt || spBuilt->GetItemCount() != 20)
        {
            kState.SkipWithError("the menu was not built");
            UIPopupMenuManager::DestroyInstance();
            return;
        }
        std::int64_t iWrong = 0;
        for (auto _ : kState)
        {
            if (bBuild)
            {
                NiRefPtr<UIMenuBar> spMenu;
                pkManager->CreateMenu(spMenu, "BENCH");
                iWrong += spMenu && spMenu->GetItemCount() == 20 && spMenu->GetItem(4)->HasSubMenu() ? 0 : 1;
            }
            else
            {
                NiRefPtr<UIObjectBase> spCopy;
                spBuilt->Clone(spCopy);
                std::uint32_t uiSubs = 0;
                for (std::uint32_t i = 0; i < spBuilt->GetItemCount(); ++i)
                {
                    if (UIMenuBar* pkSub = spBuilt->GetItem(i)->GetSubMenu())
                    {
                        NiRefPtr<UIObjectBase> spSub;
                        pkSub->Clone(spSub);
                        uiSubs += spSub ? 1 : 0;
                    }
                }
                iWrong += spCopy && uiSubs == 5 ? 0 : 1;
            }
        }
        if (iWrong != 0)
            kState.SkipWithError("a menu came out wrong");
    }
    UIPopupMenuManager::DestroyInstance();
}
BENCHMARK(BM_PopupMenu<true>)->Name("BM_PopupMenu_CreateMenu");
BENCHMARK(BM_PopupMenu<false>)->Name("BM_PopupMenu_CloneBuilt");
} // namespace

namespace
{
constexpr int ANIMATION_PIECES = 200;
constexpr int ANIMATION_TRACKS = 10;

UIRect AnimationPieceRect(int iPiece)
{
    return RectOf((iPiece % 20) * 12, (iPiece / 20) * 12, 10, 10);
}

UIAnimationKey* AnimationKey(std::int32_t iKind, std::int16_t sFrame, const char* pcValue)
{
    UIAnimationKey* pkKey = UIAnimationKey::Create(iKind);
    pkKey->SetFrame(sFrame);
    pkKey->ReadValue(pcValue);
    return pkKey;
}
} // namespace

// Nine tracks move single pieces, the tenth fades every piece; each track steps one frame per update.
void BM_AnimationFrame(benchmark::State& kState)
{
    NiRefPtr<UIStaticImage> spSolid = new UIStaticImage;
    spSolid->CreateSolid(4, 4, 1.0f, 1.0f, 1.0f, 1.0f);
    NiRefPtr<UIAnimationImage> spImage = new UIAnimationImage;
    spImage->SetRect(RectOf(100, 50, 240, 120));
    spImage->SetTexture(0, spSolid->GetScreenImage()->GetTexturingProperty()->GetBaseMap()->GetTexture());
    for (int i = 0; i < ANIMATION_PIECES; i++)
        spImage->AddPiece(0, UIAnimationPiece::KIND_TEXTURE, 0, 0, AnimationPieceRect(i),
                          NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    for (int t = 0; t < ANIMATION_TRACKS; t++)
    {
        UIAnimationTrack* pkTrack = new UIAnimationTrack;
        pkTrack->SetCycleType(UIAnimationTrack::eCycleReverse);
        pkTrack->SetFrequency(0.01f);
        pkTrack->SetBias(0.5f);
        if (t + 1 < ANIMATION_TRACKS)
        {
            pkTrack->SetTarget(0, static_cast<std::int16_t>(t * 20));
            pkTrack->AddKey(AnimationKey(UIAnimationKey::ePOSITION, 0, "0,0"), spImage);
            pkTrack->AddKey(AnimationKey(UIAnimationKey::ePOSITION, 30, "200,100"), spImage);
        }
        else
        {
            pkTrack->AddKey(AnimationKey(UIAnimationKey::eALPHA, 0, "1"), spImage);
            pkTrack->AddKey(AnimationKey(UIAnimationKey::eALPHA, 30, "0.2"), spImage);
        }
        spImage->AddTrack(pkTrack);
    }
    spImage->Play(0);
    NiScreenTexture* pkScreen = spImage->GetScreenTexture(0);
    std::int64_t iWrong = 0;
    for (auto _ : kState)
    {
        spImage->Update(0.0f, 0.015f);
        iWrong += pkScreen->GetRectCount() != static_cast<std::uint32_t>(ANIMATION_PIECES) ? 1 : 0;
    }
    if (iWrong != 0 || spImage->GetPlayState() != UIAnimationImage::PLAYING)
        kState.SkipWithError("the animation did not draw every piece");
}
BENCHMARK(BM_AnimationFrame);

void BM_AnimationFillReference(benchmark::State& kState)
{
    NiRefPtr<UIStaticImage> spSolid = new UIStaticImage;
    spSolid->CreateSolid(4, 4, 1.0f, 1.0f, 1.0f, 1.0f);
    NiRefPtr<NiScreenTexture> spScreen =
        new NiScreenTexture(spSolid->GetScreenImage()->GetTexturingProperty()->GetBaseMap()->GetTexture());
    std::vector<UIRect> kRects;
    for (int i = 0; i < ANIMATION_PIECES; i++)
        kRects.push_back(AnimationPieceRect(i));
    float fAlpha = 1.0f;
    for (auto _ : kState)
    {
        spScreen->RemoveAllScreenRects();
        fAlpha = fAlpha > 0.2f ? fAlpha - 0.01f : 1.0f;
        for (const UIRect& kRect : kRects)
            spScreen->AddScreenRect(static_cast<std::int16_t>(50 + kRect.m_sTop),
                                    static_cast<std::int16_t>(100 + kRect.m_sLeft), kRect.GetWidth(), kRect.GetHeight(),
                                    0, 0, NiColorA(1.0f, 1.0f, 1.0f, fAlpha));
        benchmark::DoNotOptimize(spScreen->GetRectCount());
    }
    if (spScreen->GetRectCount() != static_cast<std::uint32_t>(ANIMATION_PIECES))
        kState.SkipWithError("the reference did not fill every rectangle");
}
BENCHMARK(BM_AnimationFillReference);

// Icons cut from two sheets in turn: 64 new icons per pass, alternating between the sheets, with the icon
// manager's small cache of decoded sheets against a cache of one sheet, which decodes the sheet again at every
// switch (goal: 10 times faster).
namespace
{
struct IconSheets
{
    IconSheets()
    {
        char acTemplate[] = "/tmp/bench_ui_icons_XXXXXX";
        const char* pcFolder = mkdtemp(acTemplate);
        if (pcFolder == nullptr)
            return;
        m_kFolder = pcFolder;
        for (const char* pcPrefix : {"AAA", "BBB"})
        {
            ImageFixtures::PNGSpec kSpec;
            kSpec.uiWidth = 512;
            kSpec.uiHeight = 256;
            kSpec.kRows.resize(std::size_t(kSpec.uiWidth) * kSpec.uiHeight * 4);
            for (std::size_t i = 0; i < kSpec.kRows.size(); i++)
                kSpec.kRows[i] = static_cast<std::uint8_t>(i * 7 + pcPrefix[0]);
            const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
            const std::string kPath = m_kFolder + "/" + pcPrefix + ".png";
            FILE* pkFile = std::fopen(kPath.c_str(), "wb");
            if (pkFile == nullptr)
                return;
            std::fwrite(kFile.data(), 1, kFile.size(), pkFile);
            std::fclose(pkFile);
        }
        m_bReady = true;
    }
    ~IconSheets()
    {
        for (const char* pcName : {"AAA.png", "BBB.png"})
            std::remove((m_kFolder + "/" + pcName).c_str());
        if (!m_kFolder.empty())
            rmdir(m_kFolder.c_str());
    }
    std::string m_kFolder;
    bool m_bReady = false;
};

template <bool bCached> void BM_IconSheets(benchmark::State& kState)
{
    static IconSheets s_kSheets;
    if (!s_kSheets.m_bReady)
    {
        kState.SkipWithError("the icon sheets could not be written");
        return;
    }
    CAppPathManager::Create();
    std::snprintf(g_pkAppPathManager->m_szIconPath, CAppPathManager::PATH_SIZE, "%s/", s_kSheets.m_kFolder.c_str());
    NiRefPtr<NiImageTranscoder> spOld = NiImageTranscoder::GetImageTranscoder();
    NiExtendedImageTranscoder* pkTranscoder = new NiExtendedImageTranscoder;
    pkTranscoder->RegisterReader(new NiPNGFileReader);
    NiImageTranscoder::SetImageTranscoder(pkTranscoder);
    bool bFailed = false;
    for (auto _ : kState)
    {
        UIIconManager* pkIcons = UIIconManager::GetInstance();
        pkIcons->SetSheetCacheSize(bCached ? UIIconManager::DEFAULT_SHEET_CACHE : 1);
        for (int i = 0; i < 64; i++)
        {
            const std::string kName = std::string(i % 2 ? "BBB" : "AAA") + std::to_string(i / 2);
            if (!pkIcons->GetIcon(kName.c_str(), 32))
                bFailed = true;
        }
        UIIconManager::DestroyInstance();
    }
    NiImageTranscoder::SetImageTranscoder(spOld);
    CAppPathManager::Destroy();
    if (bFailed)
        kState.SkipWithError("an icon could not be cut");
}
} // namespace
BENCHMARK(BM_IconSheets<true>)->Name("BM_IconSheets_Cached");
BENCHMARK(BM_IconSheets<false>)->Name("BM_IconSheets_ReloadPerSwitch");

// A screen of 200 widgets (10 forms of 20 pictures) updated and drawn by the UI manager on the renderer over the
// recording device, against a plain loop submitting the same 200 rectangles (one screen texture each) to the same
// renderer; both within the same frame bracket. Wall time of both in one run ("ui_over_plain", goal at most 1.5),
// and the allocations of a frame counted by the counting operator new (BenchAllocationCounter, "allocations_per_frame",
// goal 0).
namespace
{
std::atomic<bool>& s_bCountAllocations = BenchAllocationCounting();
std::atomic<std::int64_t>& s_iAllocations = BenchAllocations();
} // namespace

namespace
{
constexpr int SCREEN_FORMS = 10;
constexpr int SCREEN_PICTURES = 20;

// The renderer on the recording device, which answers every call without keeping a log of them.
struct RecordingRenderer
{
    RecordingRenderer()
    {
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        if (std::shared_ptr<detail::D3D9Recording> spRecording = detail::GetD3D9Recording())
            spRecording->SetRecordCalls(false);
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
        NiDX9AdapterCatalog::AddDisplayFormat(D3DFMT_X8R8G8B8);
        NiDX9RendererFactories kFactories;
        NiDX9InstallTextureFactories(kFactories);
        NiDX9InstallDrawFactories(kFactories);
        NiDX9Renderer::SetFactories(kFactories);
        NiDX9Renderer::CreationParams kParams;
        kParams.uiWidth = 1024;
        kParams.uiHeight = 768;
        kParams.uiFramebufferMode = 1;
        spRenderer = NiDX9Renderer::Create(kParams);
    }
    ~RecordingRenderer()
    {
        spRenderer = nullptr;
        NiDX9Renderer::SetFactories({});
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::ReleaseCatalog();
    }
    bool BeginFrame()
    {
        return spRenderer->BeginFrame() && spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    }
    bool EndFrame()
    {
        return spRenderer->EndUsingRenderTargetGroup() && spRenderer->EndFrame() && spRenderer->DisplayFrame();
    }
    NiRefPtr<NiDX9Renderer> spRenderer;
};

// A 64 x 64 texture of four colours kept in memory, as the pictures of a layout share their texture files.
NiSourceTexture* ScreenTexture()
{
    NiPixelData* pkPixels = new NiPixelData(64, 64, NiTexelFormat::RGBA32);
    for (std::uint32_t i = 0; i < 64u * 64u; ++i)
    {
        std::uint8_t* pucTexel = pkPixels->GetPixels() + i * 4;
        pucTexel[0] = static_cast<std::uint8_t>(i % 64 < 32 ? 255 : 0);
        pucTexel[1] = static_cast<std::uint8_t>(i / 64 < 32 ? 255 : 0);
        pucTexel[2] = 128;
        pucTexel[3] = 255;
    }
    return NiSourceTexture::CreateFromPixelData(pkPixels);
}

std::size_t CountDraws(const detail::D3D9Recording& kRecording)
{
    return kRecording.CountCalls("DrawPrimitive") + kRecording.CountCalls("DrawIndexedPrimitive") +
           kRecording.CountCalls("DrawPrimitiveUP") + kRecording.CountCalls("DrawIndexedPrimitiveUP");
}

UIRect ScreenPictureRect(int iPicture)
{
    return RectOf((iPicture % 5) * 34 + 2, (iPicture / 5) * 24 + 2, 30, 20);
}
} // namespace

void BM_WidgetScreenFrame(benchmark::State& kState)
{
    RecordingRenderer kRenderer;
    if (!kRenderer.spRenderer)
    {
        kState.SkipWithError("no renderer on the recording device");
        return;
    }
    UIObjectBase::SetScreenSize(1024, 768);
    NiRefPtr<NiSourceTexture> spTexture = ScreenTexture();
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    std::vector<NiRefPtr<NiScreenTexture>> kPlain;
    for (int f = 0; f < SCREEN_FORMS; f++)
    {
        NiRefPtr<UIForm> spForm = new UIForm;
        spForm->SetRect(RectOf((f % 5) * 200, (f / 5) * 120, 180, 110));
        pkUI->AddForm(CAppUIManager::STAGE_LAYER, spForm);
        for (int p = 0; p < SCREEN_PICTURES; p++)
        {
            NiRefPtr<UIStaticImage> spPicture = new UIStaticImage;
            const UIRect kRect = ScreenPictureRect(p);
            spPicture->SetRect(kRect);
            const std::int16_t sTex = static_cast<std::int16_t>((p % 4) * 8);
            spPicture->SetImage(spTexture, sTex, sTex, kRect.GetWidth(), kRect.GetHeight());
            spForm->AddChildNode(spPicture);
            // The same rectangle for the plain loop.
            const UIRect& kScreen = spPicture->GetScreenRect();
            NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture(spTexture);
            spScreen->GetTexturingProperty()->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
            spScreen->AddScreenRect(kScreen.m_sTop, kScreen.m_sLeft, kScreen.GetWidth(), kScreen.GetHeight(), sTex,
                                    sTex, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
            kPlain.push_back(spScreen);
        }
    }
    NiRenderer* pkRenderer = kRenderer.spRenderer;
    bool bFailed = false;
    // Warm-up frames (textures made, buffers sized); the last one is recorded, and the UI must draw as many
    // primitives as the plain loop.
    std::shared_ptr<detail::D3D9Recording> spRecording = detail::GetD3D9Recording();
    std::size_t stUIDraws = 0, stPlainDraws = 0;
    for (int i = 0; i < 3; i++)
    {
        const bool bRecord = i == 2 && spRecording;
        if (bRecord)
        {
            spRecording->ClearCalls();
            spRecording->SetRecordCalls(true);
        }
        bFailed |= !kRenderer.BeginFrame();
        pkUI->Update(0.0f, 0.016f);
        pkUI->Render(pkRenderer);
        bFailed |= !kRenderer.EndFrame();
        if (bRecord)
        {
            stUIDraws = CountDraws(*spRecording);
            spRecording->ClearCalls();
        }
        bFailed |= !kRenderer.BeginFrame();
        for (NiScreenTexture* pkScreen : kPlain)
            pkRenderer->RenderScreenTexture(pkScreen);
        bFailed |= !kRenderer.EndFrame();
        if (bRecord)
        {
            stPlainDraws = CountDraws(*spRecording);
            spRecording->ClearCalls();
            spRecording->SetRecordCalls(false);
        }
    }
    if (stUIDraws == 0 || stUIDraws != stPlainDraws)
    {
        CAppUIManager::DestroyInstance();
        kState.SkipWithError("the UI did not draw the same rectangles as the plain loop");
        return;
    }
    double dUI = 0.0, dPlain = 0.0;
    std::int64_t iUIAllocations = 0, iPlainAllocations = 0;
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        fTime += 0.016f;
        s_iAllocations = 0;
        s_bCountAllocations = true;
        const auto kStart = Clock::now();
        bFailed |= !kRenderer.BeginFrame();
        pkUI->Update(fTime, 0.016f);
        pkUI->Render(pkRenderer);
        bFailed |= !kRenderer.EndFrame();
        const auto kMiddle = Clock::now();
        iUIAllocations += s_iAllocations.exchange(0);
        bFailed |= !kRenderer.BeginFrame();
        for (NiScreenTexture* pkScreen : kPlain)
            pkRenderer->RenderScreenTexture(pkScreen);
        bFailed |= !kRenderer.EndFrame();
        const auto kEnd = Clock::now();
        s_bCountAllocations = false;
        iPlainAllocations += s_iAllocations.exchange(0);
        dUI += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dPlain += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    const double dFrames = double(kState.iterations());
    kState.counters["ui_us_per_frame"] = dUI / dFrames / 1000.0;
    kState.counters["plain_us_per_frame"] = dPlain / dFrames / 1000.0;
    kState.counters["ui_over_plain"] = dPlain > 0.0 ? dUI / dPlain : 0.0;
    kState.counters["allocations_per_frame"] = double(iUIAllocations) / dFrames;
    kState.counters["plain_allocations_per_frame"] = double(iPlainAllocations) / dFrames;
    CAppUIManager::DestroyInstance();
    if (bFailed)
        kState.SkipWithError("a frame of the recording device failed");
}
BENCHMARK(BM_WidgetScreenFrame)->Unit(benchmark::kMicrosecond);
namespace
{
// A list of 10 rows of three columns over a struct list of the records, its window in the middle.
template <int Records> void BM_ListWheelNotch(benchmark::State& kState)
{
    NiRefPtr<UIListControl> spList = new UIListControl;
    UIRect kRect;
    kRect.Set(0, 0, 300, 240);
    spList->SetRect(kRect);
    NiRefPtr<UIListItem> spTemplate = new UIListItem;
    kRect.Set(0, 0, 300, 20);
    spTemplate->SetRect(kRect);
    for (int i = 0; i < 3; ++i)
    {
        NiRefPtr<UIObjectBase> spColumn = new UIObjectBase;
        kRect.Set(static_cast<std::int16_t>(100 * i), 0, 100, 20);
        spColumn->SetRect(kRect);
        spTemplate->AddColumn(spColumn);
    }
    spList->SetItemGap(22);
    spList->SetRowTemplate(spTemplate);
    spList->SetRowCount(10);
    CAppStructListData kRecords(-1);
    CAppStructLayout* pkLayout = new CAppStructLayout;
    for (int i = 0; i < 3; ++i)
        pkLayout->AddMember(eUINT);
    kRecords.SetLayout(pkLayout);
    for (int i = 0; i < Records; ++i)
        kRecords.AddStruct()->SetUInt(0, static_cast<std::uint32_t>(i));
    UIListControlDataLink* pkLink = new UIListControlDataLink;
    spList->SetDataLink(pkLink);
    kRecords.AddObserver(pkLink);
    const int iTop = Records / 2;
    spList->SetScrollPos(iTop);
    const WPARAM wDown = MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(-120)));
    const WPARAM wUp = MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(120)));
    bool bFailed = kRecords.GetCount() != Records;
    for (auto _ : kState)
    {
        spList->OnMouseWheel(nullptr, WM_MOUSEWHEEL, wDown, 0);
        bFailed |= spList->GetTopIndex() != iTop + 3;
        spList->OnMouseWheel(nullptr, WM_MOUSEWHEEL, wUp, 0);
        bFailed |= spList->GetTopIndex() != iTop;
    }
    spList->SetDataLink(nullptr);
    if (bFailed)
        kState.SkipWithError("the wheel did not move the list by three rows");
}
} // namespace
BENCHMARK(BM_ListWheelNotch<60000>)->Name("BM_ListWheelNotch_60000Records");
BENCHMARK(BM_ListWheelNotch<100>)->Name("BM_ListWheelNotch_100Records");

namespace
{
// A tree control of 10 rows 20 apart at (0, 0) over collapsed nodes of three children each (records of a flag and
// a number); each pass clicks the second row twice: its node opens, showing its children, then closes.
template <int Nodes> void BM_TreeToggle(benchmark::State& kState)
{
    NiRefPtr<UITreeControl> spTree = new UITreeControl;
    spTree->SetRect(RectOf(0, 0, 220, 200));
    NiRefPtr<UIListItem> spTemplate = new UIListItem;
    spTemplate->SetRect(RectOf(0, 0, 200, 18));
    spTemplate->AddColumn(new UIStateImage);
    NiRefPtr<UIObjectBase> spColumn = new UIObjectBase;
    spColumn->SetRect(RectOf(20, 0, 180, 18));
    spTemplate->AddColumn(spColumn);
    NiRefPtr<UIStaticImage> spSelection = new UIStaticImage;
    spSelection->CreateSolid(200, 18, 0.2f, 0.4f, 0.8f, 1.0f);
    spTree->SetSelectionImage(spSelection);
    spTree->SetItemGap(20);
    spTree->SetRowTemplate(spTemplate);
    spTree->SetRowCount(10);

    CAppTreeData kTree(-1);
    CAppStructLayout* pkLayout = new CAppStructLayout;
    pkLayout->AddMember(eBOOL);
    pkLayout->AddMember(eUINT);
    kTree.SetLayout(pkLayout);
    for (int i = 0; i < Nodes; ++i)
    {
        CAppTreeNodeData* pkNode = kTree.AddNode();
        pkNode->SetHeaderBool(0, true);
        pkNode->GetHeader()->SetUserData(i * 4);
        pkNode->SetExpanded(false);
        for (int c = 1; c <= 3; ++c)
            pkNode->AddRow()->SetUserData(i * 4 + c);
    }
    UITreeControlDataLink* pkLink = new UITreeControlDataLink;
    spTree->SetDataLink(pkLink);
    kTree.AddObserver(pkLink);
    pkLink->OnNotify(0, 0, nullptr);

    const LPARAM lSecondRow = MAKELPARAM(10, 25);
    const CAppTreeNodeData* pkSecond = kTree.GetNodeAt(1);
    bool bFailed = kTree.GetNodeCount() != Nodes || kTree.GetLineCount() != Nodes * 4u;
    for (auto _ : kState)
    {
        spTree->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lSecondRow);
        // Open: the node's first child on the third row.
        bFailed |= !pkSecond->IsExpanded() || spTree->GetRow(2)->GetUserData() != 5;
        spTree->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lSecondRow);
        // Closed: the third node follows it.
        bFailed |= pkSecond->IsExpanded() || spTree->GetRow(2)->GetUserData() != 8;
    }
    spTree->SetDataLink(nullptr);
    if (bFailed)
        kState.SkipWithError("a click did not open and close the second node");
}
} // namespace
BENCHMARK(BM_TreeToggle<10000>)->Name("BM_TreeToggle_10000Nodes");
BENCHMARK(BM_TreeToggle<100>)->Name("BM_TreeToggle_100Nodes");
