/*
 * Runs the world map window: the picture of the shown map, the island and area combos, the
 * conquest marks and the delayed zoom. Create finds the controls and builds the shared images.
 * Toggle records the mode and the shown flag, and Open then chooses the map record, loads its
 * picture and, in mode 1, sets up a view. Maps of type 3 go to the area view and others to the
 * world view; the current view receives the updates, clicks and drawing. Release undoes Create and
 * closes the window, so Resize can run the two in turn.
 */
#include "CAppWorldMapSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "AppGameAccessors.h"
#include "AppIniUtil.h"
#include "AppWorldTables.h"
#include "CAppAreaMapView.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "CAppWorldMapHooks.h"
#include "CAppWorldMapView.h"
#include "CSysCursor.h"
#include "NiAlphaProperty.h"
#include "NiEngineFile.h"
#include "NiMaterialProperty.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"
#include "NiScreenElements.h"
#include "NiScreenElementsData.h"
#include "NiScreenTexture.h"
#include "NiTexture.h"
#include "NiTexturingProperty.h"
#include "UIButton.h"
#include "UICalculator.h"
#include "UICheckButton.h"
#include "UIComboBox.h"
#include "UIForm.h"
#include "UIIcon.h"
#include "UIIconSet.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "win32crt.h"
#include "winuser.h"

namespace
{
// Indexed by the job number that GetNpcImage takes, so the order must not change. Several jobs
// share a picture: entries 9 and 26 both name the ExpMaster file. If JOB_COUNT grows, a name must
// be added here, because a missing initialiser becomes a null pointer and Create appends each
// entry to a std::string.
const char* const s_apcNpcImages[CAppMapViewBase::JOB_COUNT] = {
    "MiniMapNpc_Port.png",          "MiniMapNpc_Bank.png",       "MiniMapNpc_Dock.png",
    "MiniMapNpc_Grocery.png",       "MiniMapNpc_Accessory.png",  "MiniMapNpc_Weapon.png",
    "MiniMapNpc_Armor.png",         "MiniMapNpc_Trade.png",      "MiniMapNpc_Smith.png",
    "MiniMapNpc_ExpMaster.png",     "MiniMapNpc_NobMaster.png",  "MiniMapNpc_WarMaster.png",
    "MiniMapNpc_Bar.png",           "MiniMapNpc_Pet.png",        "MiniMapNpc_City.png",
    "MiniMapNpc_Dress.png",         "MiniMapNpc_Lord.png",       "MiniMapNpc_Resident.png",
    "MiniMapNpc_Guard.png",         "MiniMapNpc_SolMaster.png",  "MiniMapNpc_NoJob.png",
    "MiniMapNpc_FreeMarket.png",    "MiniMapNpc_Guild.png",      "MiniMapNpc_Event.png",
    "MiniMapNpc_AltarofMemory.png", "MiniMapNpc_SaveSea.png",    "MiniMapNpc_ExpMaster.png",
    "MiniMapNpc_WarMaster.png",     "MiniMapNpc_NobMaster.png",  "MiniMapNpc_SolMaster.png",
    "MiniMapNpc_meridimn1.png",     "MiniMapNpc_meacount1.png",  "MiniMapNpc_metower01.png",
    "MiniMapNpc_GateKeeper.png",    "MiniMapNpc_GateKeeper.png", "MiniMapNpc_GateKeeper.png",
    "MiniMapNpc_GateKeeper.png",    "MiniMapNpc_GateKeeper.png"};

// The position in this array is the town number passed to GetTerritoryOwner and GetTerritoryMark,
// and the text is part of the control ids, so both order and spelling matter.
const char* const s_apcConquestTowns[4] = {"RUXBERY", "CASTLEHALL", "GLOSTERN", "CHERRYTOWN"};

template <class T> T* FindControl(UIObjectBase* pkObject)
{
    // A control of another class than T comes back as null, just like a missing one, so callers
    // need a single test.
    return pkObject ? NiCastTo<T>(pkObject) : nullptr;
}

std::string WorldMapFolder()
{
    // Callers append the file name directly, so the path must already end with its separator.
    return g_pkAppPathManager ? g_pkAppPathManager->m_szMapPath : "";
}

std::string TableText(const char* pcText, std::size_t stSize)
{
    // Table fields are fixed-size arrays that may be full to the last byte. The length limit keeps
    // the read inside the field when there is no terminator.
    return std::string(pcText, strnlen(pcText, stSize));
}

std::string UpperKey(std::string k)
{
    // Only the ASCII letters a to z change; digits, underscores and bytes above 127 pass through,
    // independent of the locale. For example, "isle_1" becomes "ISLE_1".
    for (char& c : k)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return k;
}

// Adds a row of one text to a list item.
void AddRow(CAppStructListData* pkList, const std::string& kText)
{
    if (CAppStructData* pkRow = pkList ? pkList->AddStruct() : nullptr)
        if (CAppDataItem* pkMember = pkRow->GetMember(0))
            pkMember->SetText(kText.c_str());
}

CAppStructListData* MakeList(const char* pcName)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate(pcName, eSTRUCTLIST) : nullptr;
    // GetOrCreate can return an item that already exists under the name, so its type is checked
    // before the static_cast. A null result makes the two fill methods return without doing
    // anything.
    if (!pkItem || !pkItem->IsDataType(eSTRUCTLIST))
        return nullptr;
    auto* pkList = static_cast<CAppStructListData*>(pkItem);
    auto* pkLayout = new CAppStructLayout;
    // The layout has a single string member, and AddRow relies on that when it writes to member 0.
    pkLayout->AddMember(eSTRING);
    pkList->SetLayout(pkLayout);
    return pkList;
}

void RemoveItem(CAppDataItem* pkItem)
{
    // Remove gets the address of this function's parameter, so whatever it writes there does not
    // reach the caller's own pointer. That pointer must not be used afterwards.
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer(); pkRegistry && pkItem)
        pkRegistry->Remove(&pkItem);
}
} // namespace

std::string CAppWorldMapSystem::LowercaseName(const char* pcText)
{
    // At most 15 characters are read, and longer text is cut there. Null gives an empty string.
    // SelectArea builds map names from the result: "AS1" becomes "as1" and then "map_as1".
    std::string k = pcText ? std::string(pcText, strnlen(pcText, 15)) : std::string();
    for (char& c : k)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return k;
}

CAppWorldMapSystem* CAppWorldMapSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppWorldMapSystem;
    return ms_pkInstance;
}

CAppWorldMapSystem::CAppWorldMapSystem()
{
    // Set before the views are built, so a GetInstance call made during construction finds this
    // object instead of starting a second one. It also makes a directly constructed object the
    // shared instance.
    ms_pkInstance = this;
    m_pkWorldView = std::make_unique<CAppWorldMapView>(this);
    m_pkAreaView = std::make_unique<CAppAreaMapView>(this);
    m_pkAreaList = MakeList("DID_WORLDMAP_AREALIST");
    m_pkIslandList = MakeList("DID_WORLDMAP_ISLANDLIST");
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        m_pkAlphaItem = pkRegistry->GetOrCreate("DID_WORLDMAP_ALPHA", eBOOL);
        // ToggleAlpha casts this item to the bool class without a test of its own, so an item of
        // another type under the same name is dropped here.
        if (m_pkAlphaItem && !m_pkAlphaItem->IsDataType(eBOOL))
            m_pkAlphaItem = nullptr;
    }
    m_kIniPath = std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + "UI.ini";
    m_bAlphaMode = GetINI_Bool(m_kIniPath.c_str(), "WORLDMAP", "ALPHAMODE", false);
}

CAppWorldMapSystem::~CAppWorldMapSystem()
{
    // Release comes first because it still works on both views and, through Close, on the
    // installed hooks. The hooks must therefore outlive this object.
    Release();
    m_pkCurrentView = nullptr;
    m_pkWorldView.reset();
    m_pkAreaView.reset();
    RemoveItem(m_pkAreaList);
    RemoveItem(m_pkIslandList);
    RemoveItem(m_pkAlphaItem);
}

UIButton* CAppWorldMapSystem::GetNpcImage(std::int32_t iJob) const
{
    // The list is filled by Create and emptied by Release, so outside that span any job gives
    // null, as does a negative number or one past the end.
    return iJob >= 0 && std::size_t(iJob) < m_kNpcImages.size() ? m_kNpcImages[std::size_t(iJob)].Get() : nullptr;
}

NiRefPtr<UIButton> CAppWorldMapSystem::MakeStripButton(const std::string& kFile) const
{
    // The picture holds three states side by side: normal, pushed, mouse-over.
    NiRefPtr<UIButton> spButton = new UIButton;
    auto* pkStates = new UIStateImage;
    if (pkStates->SetImageFile(kFile.c_str()))
    {
        NiScreenTexture* pkScreen = pkStates->GetScreenImage();
        NiTexturingProperty* pkTexturing = pkScreen ? pkScreen->GetTexturingProperty() : nullptr;
        NiTexturingProperty::Map* pkBase = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
        NiTexture* pkTexture = pkBase ? pkBase->GetTexture() : nullptr;
        // A picture 72 pixels wide gives a state width of 24 and the rectangles 0 to 24, 24 to 48
        // and 48 to 72. The division drops any remainder, so the picture's width should be a
        // multiple of three. Without a texture both sizes are 0.
        const std::int16_t sWidth = pkTexture ? std::int16_t(pkTexture->GetWidth() / 3) : 0;
        const std::int16_t sHeight = pkTexture ? std::int16_t(pkTexture->GetHeight()) : 0;
        for (std::int16_t s = 0; s < 3; ++s)
            pkStates->AddStateRect(std::int16_t(s * sWidth), 0, std::int16_t((s + 1) * sWidth), sHeight);
        UIRect kRect(0, 0, sWidth, sHeight);
        pkStates->SetRect(kRect);
        pkStates->SetState(0);
        spButton->SetRect(kRect);
    }
    // This part runs even if the picture failed to load, so callers always get a button, though
    // one without state rectangles, and no entry of the job list becomes null.
    spButton->SetShow(true);
    spButton->SetStateImage(pkStates, spButton);
    spButton->SetState(0);
    spButton->UpdateRect();
    return spButton;
}

NiRefPtr<UIStaticImage> CAppWorldMapSystem::MakeMark(const char* pcFile) const
{
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    // The mark pictures are taken as 24 by 24 pixels from their top left corner, whatever the size
    // of the file.
    spImage->SetImageFile((WorldMapFolder() + pcFile).c_str(), 0, 0, 24, 24);
    spImage->SetShow(true);
    return spImage;
}

void CAppWorldMapSystem::BuildPlayerPoint()
{
    // Cleared first, so that when the picture is missing the early return leaves no node from a
    // previous build, which may have been sized for another resolution.
    m_kPlayerPoint.m_spNode = nullptr;
    auto* pkTexturing = new NiTexturingProperty((WorldMapFolder() + "worldmap_pcpoint.png").c_str());
    // The smart pointer owns the property from here on, so the early return below frees it.
    NiRefPtr<NiTexturingProperty> spTexturing = pkTexturing;
    NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap();
    NiTexture* pkTexture = pkBase ? pkBase->GetTexture() : nullptr;
    if (!pkTexture)
        return;
    pkBase->SetFilterMode(NiTexturingProperty::FILTER_BILERP);
    pkBase->SetClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    const float fW = float(pkTexture->GetWidth()), fH = float(pkTexture->GetHeight());
    // Holds one texture set and room for a single four-cornered polygon, which is all that the
    // Insert below asks for.
    auto* pkData = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
    NiRefPtr<NiScreenElements> spNode = new NiScreenElements(pkData);
    const int iPolygon = pkData->Insert(4);
    // Sizes are fractions of the screen, and the factor 2 halves the picture. A width of 32 pixels
    // on a 1024 pixel screen gives 32 / 2048 = 0.015625, which is 16 pixels.
    pkData->SetRectangle(iPolygon, 0.0f, 0.0f, fW / (2.0f * m_fScreenWidth), fH / (2.0f * m_fScreenHeight));
    pkData->SetTextureRect(iPolygon, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    pkData->UpdateBound();
    spNode->AddRenderProperty(pkTexturing);
    auto* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    pkMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    pkMaterial->SetAlpha(1.0f);
    spNode->AddRenderProperty(pkMaterial);
    auto* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    spNode->AddRenderProperty(pkAlpha);
    // The texture, material and alpha properties are all attached by now. The rebuild has to
    // follow the last of them, or the node would draw without the later ones.
    spNode->RebuildPropertyState();
    spNode->Update(0.0f);
    const float fX = fW / (2.0f * m_fScreenWidth), fY = fH / (4.0f * m_fScreenHeight);
    const float afCorners[4][2] = {{-fX, -fY}, {-fX, fY}, {fX, fY}, {fX, -fY}};
    std::memcpy(m_kPlayerPoint.m_afCorners, afCorners, sizeof afCorners);
    m_kPlayerPoint.m_spNode = spNode;
}

void CAppWorldMapSystem::Create()
{
    // Stays false on each early return below, so a form with a missing control leaves Open,
    // SelectIsland, SelectAreaCombo and ToggleWorldView without effect. The flag is set again in
    // the last line, when everything is built.
    m_bCreated = false;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    m_spForm = pkUI ? FindControl<UIForm>(pkUI->FindObject("UID_WORLDMAP_FORM")) : nullptr;
    if (!m_spForm)
        return;
    m_spIslandCombo = FindControl<UIComboBox>(pkUI->FindObject("UID_WORLDMAP_ISLAND_COMBO"));
    if (!m_spIslandCombo)
        return;
    m_spAreaCombo = FindControl<UIComboBox>(pkUI->FindObject("UID_WORLDMAP_AREA_COMBO"));
    if (!m_spAreaCombo)
        return;
    m_spImage = FindControl<UIStaticImage>(pkUI->FindObject("UID_WORLDMAP_IMAGE"));
    if (!m_spImage)
        return;

    // Every build starts opaque with the button unchecked, whatever the settings file says.
    if (UICheckButton* pkAlpha = FindControl<UICheckButton>(m_spForm->FindChildByUID("UID_WORLDMAP_ALPHA_BT")))
    {
        pkAlpha->SetCheck(false);
        m_bAlphaMode = false;
        m_spImage->SetAlpha(1.0f);
    }
    FillIslandList();
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    NiRenderTargetGroup* pkGroup = pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    // A render target without a size is ignored and the earlier values stay, since later
    // calculations divide by width and height.
    if (pkGroup && pkGroup->GetWidth(0) > 0 && pkGroup->GetHeight(0) > 0)
    {
        m_fScreenWidth = float(pkGroup->GetWidth(0));
        m_fScreenHeight = float(pkGroup->GetHeight(0));
    }
    m_bShown = false;

    m_kNpcImages.clear();
    m_kNpcImageFiles.clear();
    for (const char* pcFile : s_apcNpcImages)
    {
        std::string kFile = WorldMapFolder() + pcFile;
        // A job without a picture file of its own gets the general NPC picture instead of an empty
        // button.
        if (!NiEngineFile::Exists(kFile.c_str()))
            kFile = WorldMapFolder() + "MiniMapNpc.png";
        // One button and one file name are added per table entry, so the index in both lists
        // remains the job number.
        m_kNpcImages.push_back(MakeStripButton(kFile));
        m_kNpcImageFiles.push_back(kFile);
    }
    m_spPartyTemplate = MakeStripButton(WorldMapFolder() + "MiniMapParty.png");
    for (CAppMapViewBase* pkView :
         {static_cast<CAppMapViewBase*>(m_pkWorldView.get()), static_cast<CAppMapViewBase*>(m_pkAreaView.get())})
    {
        pkView->SetPartyTemplate(m_spPartyTemplate);
        pkView->BuildTooltip();
    }
    // Must come after the screen size has been read, because the point's size is calculated from
    // it.
    BuildPlayerPoint();
    m_spQuestImage = MakeMark("MiniMapQuest.png");
    m_spClearImage = MakeMark("MiniMapClear.png");
    m_spMissionImage = MakeMark("MiniMapMission.png");
    m_pkWorldView->SetMarkTemplates(m_spQuestImage, m_spClearImage, m_spMissionImage);
    // The area view gets no quest mark, unlike the world view. The mission markers are added after
    // this, when the templates they may use are in place.
    m_pkAreaView->SetMarkTemplates(nullptr, m_spClearImage, m_spMissionImage);
    m_pkWorldView->AddMissionMarkersFromQuests();
    m_pkAreaView->AddMissionMarkersFromQuests();
    m_bCreated = true;
}

void CAppWorldMapSystem::Release()
{
    m_spQuestImage = nullptr;
    m_spClearImage = nullptr;
    m_spMissionImage = nullptr;
    // SetupView hands the address of this member to the view, so it is emptied in place and the
    // address stays valid.
    m_kPlayerPoint = CAppMapPlayerPoint();
    m_kNpcImages.clear();
    m_kNpcImageFiles.clear();
    // The current view is one of the two reset again in the loop below, and Close resets both once
    // more, so Reset has to tolerate repeated calls and a view that was never set up.
    if (m_pkCurrentView)
        m_pkCurrentView->Reset();
    m_pkCurrentView = nullptr;
    for (CAppMapViewBase* pkView :
         {static_cast<CAppMapViewBase*>(m_pkWorldView.get()), static_cast<CAppMapViewBase*>(m_pkAreaView.get())})
        if (pkView)
        {
            pkView->Reset();
            pkView->ClearMissionMarkers();
            pkView->SetPartyTemplate(nullptr);
            pkView->SetMarkTemplates(nullptr, nullptr, nullptr);
        }
    m_spPartyTemplate = nullptr;
    Close();
    m_bCreated = false;
}

void CAppWorldMapSystem::Resize(std::int32_t iWidth, std::int32_t iHeight)
{
    // These values matter when the renderer reports no usable target size; otherwise Create
    // replaces them with the target's own size.
    m_fScreenWidth = float(iWidth);
    m_fScreenHeight = float(iHeight);
    // Release closes the window and Create does not open it again, so the map is hidden after a
    // resize until it is toggled and opened anew.
    Release();
    Create();
}

void CAppWorldMapSystem::SetCursor(std::int32_t iCursor)
{
    m_iCursor = iCursor;
    if (CSysCursor* pkCursor = CSysCursor::GetInstancePointer())
        pkCursor->SetCurrentCursor(std::uint32_t(iCursor));
}

std::string CAppWorldMapSystem::MiniMapFile(const CAppMapInfo* pkRecord) const
{
    // Without a record the result is just the folder. Open checks the texture name and the file's
    // existence before it uses the path.
    return std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szMiniMapPath : "") +
           (pkRecord ? pkRecord->GetMiniTextureName() : "");
}

void CAppWorldMapSystem::SetMapImage(const std::string& kFile)
{
    if (!m_spImage)
        return;
    // The control's rectangle is read before the picture is loaded and set again afterwards, so
    // the picture is fitted to the control and not the control to the picture.
    m_kImageRect = m_spImage->GetRect();
    m_kMapImagePath = kFile;
    m_spImage->SetImageFile(kFile.c_str(), 0, 0, m_kImageRect.GetWidth(), m_kImageRect.GetHeight());
    m_spImage->SetRect(m_kImageRect);
    m_spImage->SetShow(true);
    m_spImage->UpdateRect();
    const float fR = m_kImageRect.m_sRight, fB = m_kImageRect.m_sBottom;
    // The first two ratios are half the left and top edges relative to the right and bottom edges,
    // the other two the width and height relative to the same edges. With left 100 and right 900
    // they are 100 / 1800 = 0.056 and 800 / 900 = 0.889. A right or bottom edge of 0 gives 0
    // instead of a division by zero.
    m_afImageRatios[0] = fR != 0.0f ? m_kImageRect.m_sLeft / (2.0f * fR) : 0.0f;
    m_afImageRatios[1] = fB != 0.0f ? m_kImageRect.m_sTop / (2.0f * fB) : 0.0f;
    m_afImageRatios[2] = fR != 0.0f ? (fR - m_kImageRect.m_sLeft) / fR : 0.0f;
    m_afImageRatios[3] = fB != 0.0f ? (fB - m_kImageRect.m_sTop) / fB : 0.0f;
}

void CAppWorldMapSystem::SetPlayerPointInfo()
{
    // Works from m_pkShownMap, so that must be set first. With no map shown the type becomes -1
    // and both names are empty.
    m_kPlayerPoint.m_iMapType = m_pkShownMap ? m_pkShownMap->GetType() : -1;
    m_kPlayerPoint.m_kResName = m_pkShownMap ? m_pkShownMap->GetResName() : "";
    const CAppMapInfo* pkParent = m_pkShownMap ? m_pkShownMap->GetParent() : nullptr;
    m_kPlayerPoint.m_kParentName = pkParent ? pkParent->GetResName() : "";
}

void CAppWorldMapSystem::Toggle(std::uint8_t ucMode)
{
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    // Hiding here closes the combos and clears the flag, which stops Update, Draw and the mouse
    // handling. The form itself is hidden, and the camera input given back, by Close.
    if (m_bShown)
    {
        kHooks.PlayEventSound("worldmapclose");
        if (IsComboOpen())
        {
            m_spIslandCombo->Open(false);
            m_spAreaCombo->Open(false);
        }
        m_bShown = false;
        return;
    }
    kHooks.PlayEventSound("worldmapopen");
    // The flag is set ahead of the real work. Open needs the mode stored in the next line, and
    // takes the flag back if the map cannot be shown.
    m_bShown = true;
    m_ucOpenMode = ucMode;
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (UIForm* pkMenu = FindControl<UIForm>(pkUI->FindObject("UID_MAINSYSTEMMENU")); pkMenu && pkMenu->IsShow())
            pkMenu->SetShow(false);
    // An amount dialog left open would answer for a window the map now covers.
    if (UICalculator* pkCalculator = UICalculator::GetInstancePointer())
        pkCalculator->Close();
}

void CAppWorldMapSystem::Open()
{
    // Without the controls Create found there is nothing to show the map in.
    if (!m_bCreated)
    {
        m_bShown = false;
        return;
    }
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkRecord = nullptr;
    if (pkMaps)
        pkRecord = m_ucOpenMode != 0 ? pkMaps->GetCurrentMapInfo() : pkMaps->FindByName("map_as1");
    if (!pkRecord)
    {
        m_bShown = false;
        return;
    }
    const std::string kFile = MiniMapFile(pkRecord);
    // An empty name must be tested separately, because the path would then be just the folder.
    // Nothing shown so far has been changed at this point, so a failure leaves the previous
    // picture in place.
    if (!*pkRecord->GetMiniTextureName() || !NiEngineFile::Exists(kFile.c_str()))
    {
        m_bShown = false;
        return;
    }
    m_pkShownMap = pkRecord;
    SetMapImage(kFile);
    UpdateConquestMarks(pkRecord);
    if (m_ucOpenMode == 1)
    {
        // Order matters: SetMapImage above has filled the rectangle and ratios that SetupView
        // passes on, and this call stores the map name by which SetupView asks for the NPC lists.
        // In other modes a view set earlier stays the current one.
        SetPlayerPointInfo();
        SetupView(pkRecord);
    }
    if (m_pkCurrentView)
        m_pkCurrentView->ShowMissionMarkersFor(pkRecord->GetMapCode());
    m_kShownMapName = pkRecord->GetResName();
    m_spForm->SetShow(true);
    m_spForm->SetAlwaysOnTop(true);
    // The island has to be selected first. It refills the area list and sets m_iFirstArea, from
    // which SelectCurrentArea calculates its row.
    SelectCurrentIsland();
    SelectCurrentArea();
    m_bShown = true;
}

void CAppWorldMapSystem::SetupView(const CAppMapInfo* pkRecord)
{
    SetCursor(0);
    // Type 3 is the one map type handled by the area view. The casts give both branches the same
    // pointer type.
    CAppMapViewBase* pkView = pkRecord->GetType() == 3 ? static_cast<CAppMapViewBase*>(m_pkAreaView.get())
                                                       : static_cast<CAppMapViewBase*>(m_pkWorldView.get());
    pkView->SetScreen(m_fScreenWidth, m_fScreenHeight);
    pkView->SetGrid(0, 0);
    pkView->SetImage(&m_kImageRect, m_afImageRatios);
    pkView->SetMapInfo(pkRecord);
    pkView->SetupScale();
    // The views live as long as this object and are set up repeatedly, so the old markers go
    // first; otherwise each opening or zoom would add the same NPCs again.
    pkView->ClearNpcMarkers();
    std::vector<CAppMapNpcEntry> akLists[3];
    CAppWorldMapHooks::Get().GetNpcLists(m_kPlayerPoint.m_kResName.c_str(), akLists);
    pkView->AddNpcMarkers(akLists[0]);
    pkView->AddNpcMarkersAt(akLists[1]);
    pkView->AddNpcMarkersAt(akLists[2]);
    m_pkCurrentView = pkView;
    pkView->SetPlayerPoint(&m_kPlayerPoint);
    pkView->BuildAreaLabels();
    pkView->PlaceAreaMarker();
    // Party markers are rebuilt from the full list of members. AddPartyMember ignores calls made
    // while the map is hidden, so this is where members who joined in the meantime get their
    // markers.
    pkView->ClearPartyMarkers();
    std::vector<CAppMapPartyMember> kMembers;
    CAppWorldMapHooks::Get().GetPartyMemberRecords(kMembers);
    for (const CAppMapPartyMember& kMember : kMembers)
        pkView->AddPartyMember(kMember);
}

void CAppWorldMapSystem::Close()
{
    // Close can run without a successful Create, and Release calls it in each case, so the views
    // and the form are tested before use. The current view pointer is left as it is; Release is
    // what clears it.
    SetCursor(0);
    // The camera takes the mouse again once the map is gone.
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->EnableInput();
    // Nor does the window hold back the world's mouse picks any longer.
    CAppWorldMapHooks::Get().SetWorldPickBlocked(false);
    if (m_pkWorldView)
        m_pkWorldView->Reset();
    if (m_pkAreaView)
        m_pkAreaView->Reset();
    if (m_spForm)
        m_spForm->SetShow(false);
    // Drops a zoom that was still waiting, so it cannot take effect when the map is next shown.
    // Direction -1 stands for none.
    m_bZoomPending = false;
    m_fZoomStartTime = 0.0f;
    m_iZoomDirection = -1;
    m_bShown = false;
}

bool CAppWorldMapSystem::IsComboOpen() const
{
    return (m_spIslandCombo && m_spIslandCombo->IsOpen()) || (m_spAreaCombo && m_spAreaCombo->IsOpen());
}

void CAppWorldMapSystem::Update(float fTime)
{
    // Recorded before the shown test, so the clock that OnZoomCommand uses for its start time
    // keeps running while the map is hidden.
    m_fNow = fTime;
    if (!m_bShown)
        return;
    // Either sign of a waiting zoom is enough. A command given while the clock still read 0 has a
    // start time of 0 and is recognised by the flag alone.
    if (m_bZoomPending || m_fZoomStartTime != 0.0f)
    {
        // With a start time of 12.0, the switch happens in the first update whose time exceeds
        // 12.0 plus ZOOM_DELAY. Until then the cursor shows the direction, and the return below
        // keeps the view from being updated.
        if (fTime - m_fZoomStartTime > ZOOM_DELAY)
        {
            // The target is asked for when the delay is over, not stored with the command, so a
            // view that has gone or has no target by now simply ends the zoom.
            const CAppMapInfo* pkTarget = m_pkCurrentView ? m_pkCurrentView->GetZoomTarget(m_iZoomDirection) : nullptr;
            m_fZoomStartTime = 0.0f;
            m_bZoomPending = false;
            // Without a picture node of its own the transition changes only the view.
            if (pkTarget)
                SetupView(pkTarget);
        }
        else if (m_iZoomDirection == 1)
            SetCursor(5);
        else if (m_iZoomDirection == 0)
            SetCursor(6);
        return;
    }
    POINT kCursor = {};
    GetCursorPos(&kCursor);
    if (HWND hWnd = GetActiveWindow())
        ScreenToClient(hWnd, &kCursor);
    // Packs the position as a mouse message does, x in the low and y in the high 16 bits, so the
    // view gets the same format as from OnWindowMessage. For x 300 and y 200 the value is 200 *
    // 65536 + 300 = 13107500. The masks keep a negative x from spilling into the y half.
    if (m_pkCurrentView)
        m_pkCurrentView->Update(fTime, std::int32_t((std::uint32_t(kCursor.y & 0xFFFF) << 16) | (kCursor.x & 0xFFFF)));
}

void CAppWorldMapSystem::Draw(NiRenderer* pkRenderer)
{
    if (!m_bShown || !pkRenderer)
        return;
    // While a combo list is open the view is not drawn, which keeps its markers off the list.
    if (!IsComboOpen() && m_pkCurrentView)
        m_pkCurrentView->Draw(pkRenderer);
}

bool CAppWorldMapSystem::OnWindowMessage(HWND, UINT uiMessage, WPARAM, LPARAM lParam)
{
    if (!m_bShown || !m_pkCurrentView)
        return false;
    // While the mouse rests on the window, what lies under it in the world is not picked.
    if (uiMessage == WM_MOUSEMOVE && m_spForm)
        CAppWorldMapHooks::Get().SetWorldPickBlocked(m_spForm->IsInside(std::int16_t(std::uint32_t(lParam) & 0xFFFF),
                                                                        std::int16_t(std::uint32_t(lParam) >> 16)));
    if (uiMessage == WM_LBUTTONDOWN)
        m_pkCurrentView->UpdateHoveredArea(std::int32_t(lParam));
    else if (uiMessage == WM_RBUTTONDOWN)
        m_pkCurrentView->OnClick(std::int32_t(lParam));
    // Returns false after handling too, so the message is not reported as consumed.
    return false;
}

void CAppWorldMapSystem::OnZoomCommand(std::int32_t iDirection)
{
    // A zoom already waiting is not restarted, so repeated commands cannot keep pushing its end
    // further away.
    if (m_bZoomPending && m_fZoomStartTime != 0.0f)
        return;
    // A direction without a target starts no delay, and so the cursor does not change for a zoom
    // that could lead nowhere.
    if (m_pkCurrentView && m_pkCurrentView->FindZoomTarget(iDirection))
    {
        m_iZoomDirection = iDirection;
        m_bZoomPending = true;
        m_fZoomStartTime = m_fNow;
    }
}

void CAppWorldMapSystem::ToggleAlpha()
{
    m_bAlphaMode = !m_bAlphaMode;
    if (m_spImage)
        m_spImage->SetAlpha(m_bAlphaMode ? HALF_ALPHA : 1.0f);
    // The data item mirrors the mode. The cast relies on the constructor having kept the item only
    // if it is of the bool type.
    if (m_pkAlphaItem)
        static_cast<CAppBoolData*>(m_pkAlphaItem)->SetBoolValue(m_bAlphaMode);
}

void CAppWorldMapSystem::UpdateConquestMarks(const CAppMapInfo* pkRecord)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkUI)
        return;
    const std::string kCode = pkRecord ? LowercaseName(pkRecord->GetMapCode()) : "";
    // Marks appear on maps of type 3 except sd1 and sd2. The code is compared in lower case
    // because its case in the table is not fixed. For other maps, and for a null record, the
    // owners below stay empty, which hides the marks.
    const bool bChart = pkRecord && pkRecord->GetType() == 3 && kCode != "sd1" && kCode != "sd2";
    for (std::int32_t i = 0; i < 4; ++i)
    {
        // Town 0 gives "UID_RUXBERY_CONQUEST" for the mark and the same id with "_GUILD" for the
        // owner's icon. The two controls are looked up separately, so one may be absent without
        // affecting the other.
        const std::string kBase = std::string("UID_") + s_apcConquestTowns[i] + "_CONQUEST";
        const std::string kOwner = bChart ? CAppWorldMapHooks::Get().GetTerritoryOwner(i) : std::string();
        if (UIObjectBase* pkMark = pkUI->FindObject(kBase.c_str()))
            pkMark->SetShow(!kOwner.empty());
        UIObjectBase* pkGuild = pkUI->FindObject((kBase + "_GUILD").c_str());
        if (!pkGuild)
            continue;
        pkGuild->SetShow(!kOwner.empty());
        if (UIIconSet* pkIcons = FindControl<UIIconSet>(pkGuild); pkIcons && !kOwner.empty())
            pkIcons->SetIconAt(0, MakeGuildIcon(kOwner, CAppWorldMapHooks::Get().GetTerritoryMark(i)));
    }
}

NiRefPtr<UIIcon> CAppWorldMapSystem::MakeGuildIcon(const std::string& kOwner, std::uint32_t uiMark)
{
    NiRefPtr<UIIcon> spIcon = new UIIcon(nullptr);
    CAppIconItemInfo* pkInfo = spIcon->GetIconInfo();
    pkInfo->Reset();
    pkInfo->m_iKind = GUILD_ICON_KIND;
    // The name is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands. A name longer than the field is cut and still terminated.
    std::snprintf(pkInfo->m_acText, sizeof pkInfo->m_acText, "%s", kOwner.c_str());
    // The guild's mark picture, when the guild system knows the mark and holds its image.
    const std::int32_t iIndex = CAppObjectResourceServices::Get().GetEmblemIndex(uiMark);
    // Indexes outside 0 to 511 are not asked for. Without a picture the icon is still returned and
    // carries just the owner's name.
    if (iIndex >= 0 && iIndex <= 511)
        if (NiTexture* pkTexture = CAppObjectResourceServices::Get().GetEmblemTexture(iIndex))
        {
            NiRefPtr<UIStaticImage> spPicture = new UIStaticImage;
            spPicture->SetImage(pkTexture, 0, 0, std::int16_t(pkTexture->GetWidth()),
                                std::int16_t(pkTexture->GetHeight()));
            spIcon->SetImage(spPicture);
        }
    return spIcon;
}

void CAppWorldMapSystem::FillIslandList()
{
    if (!m_pkIslandList)
        return;
    m_pkIslandList->RemoveAll();
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    // The record number is passed as 16 bits, so the limit of 65536 keeps a larger count from
    // wrapping round to record 0. SelectIsland uses the row number as record number, so the rows
    // must follow the records without gaps.
    for (std::int32_t i = 0; pkTables && i < pkTables->GetWorldMapIslandGroupCount() && i < 65536; ++i)
        if (const CAppWorldMapIslandGroupRecord* pkIsland = pkTables->GetWorldMapIslandGroupRecord(std::uint16_t(i)))
        {
            const std::string kKey = UpperKey(TableText(pkIsland->m_acName, sizeof pkIsland->m_acName));
            // An island without a name gets a blank row rather than none, which keeps the
            // numbering of the following rows intact.
            AddRow(m_pkIslandList, kKey.empty() ? " " : kHooks.GetText(kKey.c_str()));
        }
    m_pkIslandList->Notify(0, 0, nullptr);
}

void CAppWorldMapSystem::FillAreaList(std::int32_t iIsland)
{
    if (!m_pkAreaList)
        return;
    m_pkAreaList->RemoveAll();
    // Reset before the early return below, so an unknown island leaves an empty list and
    // SelectAreaCombo then refuses each row.
    m_iAreaCount = 0;
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppWorldMapIslandGroupRecord* pkIsland =
        pkTables && iIsland >= 0 ? pkTables->GetWorldMapIslandGroupRecord(std::uint16_t(iIsland)) : nullptr;
    if (!pkIsland)
        return m_pkAreaList->Notify(0, 0, nullptr);
    m_iFirstArea = pkTables->FindFirstAreaOfIslandGroup(std::uint16_t(iIsland));
    const std::string kClass = TableText(pkIsland->m_acClassCode, sizeof pkIsland->m_acClassCode);
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    // The areas of an island must stand together in the table, since the loop ends at the first
    // one whose type code differs from the island's class code, ignoring case. If areas 5, 6 and 7
    // match and 8 does not, the count is 3 and combo row 2 stands for record 7.
    for (std::int32_t i = m_iFirstArea; i < pkTables->GetWorldMapAreaGroupCount() && i < 65536; ++i)
    {
        const CAppWorldMapAreaGroupRecord* pkArea = pkTables->GetWorldMapAreaGroupRecord(std::uint16_t(i));
        if (!pkArea ||
            _stricmp(TableText(pkArea->m_acTypeCode, sizeof pkArea->m_acTypeCode).c_str(), kClass.c_str()) != 0)
            break;
        const std::string kKey = UpperKey(TableText(pkArea->m_acName, sizeof pkArea->m_acName));
        AddRow(m_pkAreaList, kKey.empty() ? " " : kHooks.GetText(kKey.c_str()));
        ++m_iAreaCount;
    }
    m_pkAreaList->Notify(0, 0, nullptr);
}

void CAppWorldMapSystem::SelectIsland(std::int32_t iIndex)
{
    // A row that is no number (-1) or lies past the list is ignored.
    if (!m_bCreated || !m_pkIslandList || iIndex < 0 || iIndex >= m_pkIslandList->GetCount())
        return;
    m_spIslandCombo->Select(iIndex);
    m_iIsland = iIndex;
    // Changes the rows of the area combo and m_iFirstArea but not the picture, which waits for
    // SelectArea.
    FillAreaList(iIndex);
}

void CAppWorldMapSystem::SelectAreaCombo(std::int32_t iIndex)
{
    // The upper limit is the count from the last FillAreaList, so a row left over from a longer
    // list of another island is refused.
    if (!m_bCreated || iIndex < 0 || iIndex >= m_iAreaCount)
        return;
    m_spAreaCombo->Select(iIndex);
    m_iArea = iIndex;
    SelectArea(iIndex);
}

void CAppWorldMapSystem::SelectArea(std::int32_t iIndex)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    // Turns the combo row into a table record. With the island's first area at record 5, row 2 is
    // record 7.
    const std::int32_t iArea = iIndex + m_iFirstArea;
    const CAppWorldMapAreaGroupRecord* pkArea =
        pkTables && iArea >= 0 && iArea < 65536 ? pkTables->GetWorldMapAreaGroupRecord(std::uint16_t(iArea)) : nullptr;
    if (!pkArea || !pkMaps)
        return;
    const std::string kCode = TableText(pkArea->m_acClassCode, sizeof pkArea->m_acClassCode);
    const std::string kName = "map_" + LowercaseName(kCode.c_str());
    const CAppMapInfo* pkRecord = pkMaps->FindByName(kName.c_str());
    // An area without a map record leaves the shown map and picture unchanged.
    if (!pkRecord)
        return;
    m_pkShownMap = pkRecord;
    m_kShownMapName = kName;
    SetMapImage(MiniMapFile(pkRecord));
    UpdateConquestMarks(pkRecord);
    // Comes after m_pkShownMap is set, because it copies type and names from there.
    SetPlayerPointInfo();
    if (m_pkCurrentView)
        m_pkCurrentView->ShowMissionMarkersFor(kCode.c_str());
}

void CAppWorldMapSystem::SelectCurrentIsland()
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    // Uses the map the player is on, which may differ from the map being shown.
    const CAppMapInfo* pkCurrent = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    if (!pkTables || !pkCurrent || !m_spIslandCombo)
        return;
    const std::int32_t iIsland = pkTables->FindIslandGroupOfArea(pkCurrent->GetMapCode());
    if (iIsland < 0)
        return;
    m_spIslandCombo->Select(iIsland);
    m_iIsland = iIsland;
    // Needed even though no area is chosen yet: it sets m_iFirstArea, on which SelectCurrentArea
    // depends.
    FillAreaList(iIsland);
}

void CAppWorldMapSystem::SelectCurrentArea()
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkCurrent = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    if (!pkTables || !pkCurrent || !m_spAreaCombo)
        return;
    const std::int32_t iArea = pkTables->FindAreaByClassCode(pkCurrent->GetMapCode());
    if (iArea < 0)
        return;
    // The reverse of the sum in SelectArea: record 7 with the first area at 5 gives row 2. Just
    // the combo is changed here; the picture has already been loaded by the caller.
    m_iArea = iArea - m_iFirstArea;
    m_spAreaCombo->Select(m_iArea);
}

void CAppWorldMapSystem::ToggleWorldView()
{
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    if (!m_bCreated || !pkMaps)
        return;
    if (m_bWorldView)
    {
        m_bWorldView = false;
        m_pkShownMap = pkMaps->GetCurrentMapInfo();
        m_kShownMapName = m_pkShownMap ? m_pkShownMap->GetResName() : "";
        SetMapImage(MiniMapFile(m_pkShownMap));
        UpdateConquestMarks(m_pkShownMap);
        SelectCurrentIsland();
        SelectCurrentArea();
    }
    else
    {
        m_bWorldView = true;
        m_pkShownMap = pkMaps->FindByName("map_as1");
        m_kShownMapName = "map_as1";
        m_iIsland = 0;
        m_iArea = 0;
        SelectIsland(0);
        // Selecting row 0 runs through SelectArea, which makes the first area the shown map and
        // loads its picture. That is why the map, its name and its picture are set to "map_as1"
        // again right after.
        SelectAreaCombo(0);
        m_pkShownMap = pkMaps->FindByName("map_as1");
        m_kShownMapName = "map_as1";
        SetMapImage(MiniMapFile(m_pkShownMap));
        UpdateConquestMarks(m_pkShownMap);
    }
    // Done once for both branches, after the shown map has its final value, and followed by the
    // markers for the same map.
    SetPlayerPointInfo();
    if (m_pkShownMap && m_pkCurrentView)
        m_pkCurrentView->ShowMissionMarkersFor(m_pkShownMap->GetMapCode());
}

void CAppWorldMapSystem::AddPartyMember(const CAppMapPartyMember& kMember)
{
    if (m_bShown && m_pkCurrentView)
        m_pkCurrentView->AddPartyMember(kMember);
}

void CAppWorldMapSystem::RemovePartyMember(std::uint32_t uiID, bool bRemove)
{
    // With bRemove false the call does nothing and the member's marker stays.
    if (bRemove && m_bShown && m_pkCurrentView)
        m_pkCurrentView->RemovePartyMember(uiID);
}

void CAppWorldMapSystem::UpdateQuestMissions(std::int32_t iQuestID, bool bAdd)
{
    std::vector<CAppMapQuest> kQuests;
    CAppWorldMapHooks::Get().GetRunningQuests(kQuests);
    const auto kQuest =
        std::find_if(kQuests.begin(), kQuests.end(), [iQuestID](const CAppMapQuest& k) { return k.m_iID == iQuestID; });
    // Name and steps come from the list of running quests, for removal too. Markers must therefore
    // be removed while the quest is still in that list.
    if (kQuest == kQuests.end())
        return;
    CAppMapViewBase* pkView = m_pkCurrentView;
    // Before a view has been set up, the one that Open would use is chosen by the same rules:
    // "map_as1" in mode 0, otherwise the current map, with type 3 going to the area view.
    if (!pkView)
    {
        CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
        const CAppMapInfo* pkRecord =
            pkMaps ? (m_ucOpenMode != 0 ? pkMaps->GetCurrentMapInfo() : pkMaps->FindByName("map_as1")) : nullptr;
        pkView = pkRecord && pkRecord->GetType() == 3 ? static_cast<CAppMapViewBase*>(m_pkAreaView.get())
                                                      : static_cast<CAppMapViewBase*>(m_pkWorldView.get());
    }
    if (!bAdd)
    {
        // Goes through all steps, not just the open one, because the marker may belong to a step
        // that has been completed since.
        for (std::size_t i = 0; i < kQuest->m_kSteps.size(); ++i)
            pkView->RemoveMissionMarker(kQuest->m_kName.c_str(), std::int32_t(i));
        return;
    }
    // Marks the first unfinished step and returns. With step 0 done and steps 1 and 2 open, step 1
    // gets the marker; with all steps done nothing is added.
    for (std::size_t i = 0; i < kQuest->m_kSteps.size(); ++i)
        if (!kQuest->m_kSteps[i].m_bDone)
            return pkView->AddMissionMarker(*kQuest, std::int32_t(i));
}

void CAppWorldMapSystem::RemoveMission(const char* pcQuestName, std::int32_t iStep)
{
    if (m_pkCurrentView)
        m_pkCurrentView->RemoveMissionMarker(pcQuestName, iStep);
}

void CAppWorldMapSystem::ReleaseControls()
{
    // Gives up the references to the UI's controls without touching the views or images. Clearing
    // the flag at the end makes Open and the selections refuse until Create has found the controls
    // again.
    m_spForm = nullptr;
    m_spIslandCombo = nullptr;
    m_spAreaCombo = nullptr;
    m_spImage = nullptr;
    m_bCreated = false;
}
