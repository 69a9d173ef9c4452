/*
 * Carries the client from the login stage into the world. Entering shows the loading picture and
 * applies the options; the second update loads the in-game layouts, binds the game systems and
 * posts the stage change. Binding looks windows up by name, so the layouts have to be loaded
 * first. The update counter paces the work and, like the bound flag, starts again on each entry,
 * while the binding steps sit in a static table that outlives the state. The state itself stays
 * idle and leaves the departure to the posted command.
 */
#include "CAppExitLoginState.h"

#include <cstdio>
#include <string>

#include "CAppCommandQueue.h"
#include "CAppGameOptions.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppNetMessageBox.h"
#include "CAppPathManager.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "CmdChangeStage.h"
#include "LoginScreens.h"
#include "NiColorA.h"
#include "NiRenderer.h"
#include "UIForm.h"
#include "UIIconSet.h"
#include "UIMessageBoxManager.h"
#include "UITextureCache.h"

namespace
{
// Filled through SetBindStep and shared by all instances. The empty initializer is constant
// initialization, done before constructors of static objects run, so a step registered that early
// is not wiped.
CAppExitLoginState::BindStep s_apfnBindSteps[CAppExitLoginState::BIND_STEP_COUNT] = {};

struct IconSetType
{
    const char* m_pcName;
    int32_t m_iType;
};

// The window each icon comes from, for drag and drop and tooltips.
const IconSetType s_akIconSetTypes[] = {
    {"UID_CHARINVEN_ICONARRAY", 1},
    {"UID_CHARINVEN2_ICONARRAY", 1},
    {"UID_CHARINVEN3_ICONARRAY", 1},
    {"UID_CHARINVEN4_ICONARRAY", 1},
    {"UID_CHARINVEN5_ICONARRAY", 1},
    {"UID_CHARINVEN_ICONSET", 2},
    {"UID_SHIPGUN_ICONSET", 3},
    {"UID_CREWITEM_ICONSET", 26},
    {"UID_QUICKSLOT_SLOT", 4},
    {"UID_QUICKSLOT_SLOT1", 4},
    {"UID_QUICKSLOT_SLOT2", 4},
    {"UID_QUICKSLOT_SLOT3", 4},
    {"UID_QUICKSLOT_SLOT4", 4},
    {"UID_SOCIALACTION_ICONARRAY", 6},
    {"UID_BASICACTION_ICONARRAY", 7},
    {"UID_PETACTCMD_ICONARRAY", 7},
    {"UID_PETAICMD_ICONARRAY", 7},
    {"UID_PETMGRCMD_ICONARRAY", 7},
    {"UID_EXPLORER_COMBATSKILL_ICONSET", 5},
    {"UID_SOULARCH_COMBATSKILL_ICONSET", 5},
    {"UID_NOBILLITY_COMBATSKILL_ICONSET", 5},
    {"UID_WARRIOR_COMBATSKILL_ICONSET", 5},
    {"UID_PIRATE_COMBATSKILL_ICONSET", 5},
    {"UID_NAVAL_COMBATSKILL_ICONSET", 5},
    {"UID_PETSKILL_SLOT_ICONSET", 36},
    {"UID_0TYPE_ICONARRAY", 9},
    {"UID_2TYPE_ICONARRAY", 9},
    {"UID_5TYPE_ICONARRAY", 9},
    {"UID_SHOPBASKET_ICONARRAY", 10},
    {"UID_DOCKINVEN_ICONARRAY", 13},
    {"UID_DOCK_EQUIP_ARRAY", 14},
    {"UID_DOCK_HAVESHIP_ICONARRAY", 15},
    {"UID_PCTRANSACTION_ICONARRAY", 11},
    {"UID_OTHERPCTRANSACTION_ICONARRAY", 12},
    {"UID_WARRIOR_BONUSSKILL_ICONSET", 16},
    {"UID_EXPLORER_BONUSSKILL_ICONSET", 16},
    {"UID_NOBILLITY_BONUSSKILL_ICONSET", 16},
    {"UID_SOULARCH_BONUSSKILL_ICONSET", 16},
    {"UID_PCFREEMARKET_SELLITEMLIST", 17},
    {"UID_SELLLIST_ICONARRAY", 18},
    {"UID_ITEMUPGRADE_ICONSET", 21},
    {"UID_ITEMCHANGE_ICONSET", 20},
    {"UID_SEALEDITEM_ICONSET", 22},
    {"UID_BANKCHARINVEN_ICONARRAY", 28},
    {"UID_BANKPUBLICINVEN_ICONARRAY", 28},
    {"UID_FUSEOPTION_ICONSET", 33},
    {"UID_FUSIONEXTENSION_ICONSET", 34},
    {"UID_RESEALITEM_ICONSET", 23},
    {"UID_PETCOMBINE_ICONSET", 35},
};

// The format takes exactly one %s, the UI XML folder, and adds no separator after it, so the
// folder path must bring its own.
struct GameLayout
{
    const char* m_pcFormat;
    int32_t m_iLayer;
};
// Loaded in this order; layer 1 gets no layout here. The log-out reset hides layers 0 and 2 whole,
// so moving a file to another layer changes what that reset hides.
const GameLayout s_akGameLayouts[] = {{"%sGameUIInclude_TopMost.xml", 0},
                                      {"%sGameUIInclude_Top.xml", 2},
                                      {"%sGameUIInclude_Middle.xml", 3},
                                      {"%sGameUIInclude_Bottom.xml", 4}};

// Returns a fresh string, so a c_str() pointer taken from the result is valid only until the end
// of the calling statement. A map name of town01 gives map_town01.
std::string CharacterMapName()
{
    return std::string("map_") + CAppMainActorHud::GetMapName();
}

} // namespace

CAppExitLoginState::CAppExitLoginState()
{
    SetStateID(STATE_ID);
}

bool CAppExitLoginState::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

void CAppExitLoginState::EnterState()
{
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->ShowMapLoading(CharacterMapName().c_str(), NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    // The account's options (or the defaults) are read and applied: the head displays, HP bars and views follow
    // them from the first frame in the world.
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
    {
        pkOptions->LoadAll();
        pkOptions->ApplyViewSettings();
    }
    // The character's map's music and ambience are queued while the world loads.
    if (CAppMapLoader* pkLoader = CAppMapLoader::GetInstancePointer())
        pkLoader->PlayMapSound(CharacterMapName().c_str());
    pkSplash->PrepareProgressBar();
    pkSplash->InitProgressBar();
    pkSplash->SetProgress(0.0f);
    m_iUpdateCount = 0;
    // Cleared on each entry so the binding runs again. The layouts are not loaded again, because
    // the UI manager keeps its own flag for them.
    m_ucSystemsBound = 0;
    SetUpdateState(eIdleState);
}

eUpdateState CAppExitLoginState::Update(float, float)
{
    // The first update lets the loading picture be drawn; the second does the work.
    if (m_iUpdateCount == 1)
    {
        if (!m_ucSystemsBound)
        {
            LoadGameUI();
            m_ucSystemsBound = 1;
            BindGameSystems();
        }
        if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
            pkUI->SetModalForm(nullptr);
        const CAppMapInfo* pkMap = CAppMapInfoTable::GetInstance()->FindByName(CharacterMapName().c_str());
        CAppStageManager::GetInstance()->SetEntryMode(0);
        // A map missing from the table gives NO_STAGE just like an unplayable type, so the command
        // branch below can use pkMap without a null check.
        const int32_t iStageType = pkMap ? StageTypeOfMap(pkMap->GetType()) : NO_STAGE;
        if (iStageType == NO_STAGE)
            ShowClosedFromServerBox(); // the map cannot be entered: the box that ends the client
        else if (CmdChangeStage* pkCommand = new CmdChangeStage)
        {
            pkCommand->SetTarget(iStageType, 0, NiRefString(pkMap->GetResName()));
            CAppCommandQueue::GetInstance()->Post(0, pkCommand);
        }
    }
    // Counting on past 1 limits the work to one run per entry: at counts 0, 2, 3 and so on the
    // update does nothing but count.
    ++m_iUpdateCount;
    return GetUpdateState();
}

void CAppExitLoginState::Render(NiRenderer*) {}

void CAppExitLoginState::RenderUI(NiRenderer* pkRenderer)
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->Render(pkRenderer);
}

void CAppExitLoginState::ExitState() {}

void CAppExitLoginState::LoadGameUI()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    LoginScreens::ResetInteraction();
    if (UITextureCache* pkCache = UITextureCache::GetInstancePointer())
        pkCache->PurgeUnused();
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer())
        pkBoxes->CloseAll();
    if (pkUI->AreGameLayoutsLoaded())
        return;
    for (const GameLayout& kLayout : s_akGameLayouts)
    {
        char acPath[CAppPathManager::PATH_SIZE];
        // A path longer than the buffer is cut, but still ends with a null character.
        std::snprintf(acPath, sizeof acPath, kLayout.m_pcFormat,
                      g_pkAppPathManager ? g_pkAppPathManager->m_szUIXmlPath : "");
        pkUI->LoadLayout(acPath, kLayout.m_iLayer);
    }
    pkUI->SetGameLayoutsLoaded(true);
}

void CAppExitLoginState::BindGameSystems()
{
    // Slots run in index order from 0 to 39, so a step that relies on another needs the higher
    // index.
    for (BindStep pfnStep : s_apfnBindSteps)
        if (pfnStep)
            pfnStep();
    for (const IconSetType& kEntry : s_akIconSetTypes)
        SetIconSetTypeByName(kEntry.m_pcName, kEntry.m_iType);
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    if (UIForm* pkHelp = NiCastTo<UIForm>(pkUI->FindObject("UID_HELPICON_VIEW")))
        pkHelp->SetAlwaysOnTop(true);
    // The log-out reset hides this view by name, so each new entry has to show it again.
    if (UIObjectBase* pkBuffs = pkUI->FindObject("UID_PCBUFFINFO_VIEW"))
        pkBuffs->SetShow(true);
}

// An index outside 0 to 39 is ignored without a report. Setting a slot again replaces its step,
// and a step set after BindGameSystems has run waits for the next entry.
void CAppExitLoginState::SetBindStep(int32_t iIndex, BindStep pfnStep)
{
    if (iIndex >= 0 && iIndex < BIND_STEP_COUNT)
        s_apfnBindSteps[iIndex] = pfnStep;
}

// Types 0, 1 and 2 share the town stage. Type 4, for instance, falls to the default and gives
// NO_STAGE, which makes Update show the quit box instead of posting a command, so a new playable
// type needs a case here.
int32_t CAppExitLoginState::StageTypeOfMap(int32_t iMapType)
{
    switch (iMapType)
    {
    case 0:
    case 1:
    case 2:
        return eStageTown;
    case 3:
        return eStageOcean;
    case 6:
        return eStagePortWar;
    default:
        return NO_STAGE;
    }
}
