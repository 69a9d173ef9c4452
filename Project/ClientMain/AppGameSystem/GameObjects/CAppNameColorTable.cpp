/*
 * Loads the name colours from an ini file and drives the displays over the objects' heads: drawing
 * them, applying the name options and handling clicks on their boards. The table is created on
 * first use and read through GetColor. The other functions walk the object registry, whose
 * callbacks return true to end the walk and false to go on. A left click goes from
 * OnHeadBoardMouseMessage to OnHeadBoardClick, whose result tells the caller whether a board took
 * it.
 */
#include "CAppNameColorTable.h"
#include "CAppPartyServices.h"

#include <cstdio>
#include <string>

#include "AppGameAccessors.h"
#include "AppIniUtil.h"
#include "CAppActorHeadInfo.h"
#include "CAppCameraManager.h"
#include "CAppCommandManager.h"
#include "CAppFrameTimer.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "NiApplication.h"
#include "NiCamera.h"
#include "NiColor.h"
#include "NiNode.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"
#include "UIObjectBase.h"

namespace
{
// The position in this list is the index GetColor takes, so reordering it changes colours
// throughout: NPC_CLASS is 3, NAME_COLOR0 to NAME_COLOR9 are 8 to 17 and PET_NAME is 18.
const char* const s_apcSections[CAppNameColorTable::COLOR_COUNT] = {
    "USER_NAME",   "USER_NAME_PVP", "NPC_NAME",    "NPC_CLASS",   "MONSTER_NAME", "MAPOBJECT_NAME", "GUILD_NAME",
    "GM_NAME",     "NAME_COLOR0",   "NAME_COLOR1", "NAME_COLOR2", "NAME_COLOR3",  "NAME_COLOR4",    "NAME_COLOR5",
    "NAME_COLOR6", "NAME_COLOR7",   "NAME_COLOR8", "NAME_COLOR9", "PET_NAME"};

// Limits the board functions to user characters and user ships, including classes derived from
// them; the player's own avatar can qualify too.
bool IsBoardOwner(const CAppObjectBase* pkObject)
{
    return NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject) || NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkObject);
}
} // namespace

CAppNameColorTable::CAppNameColorTable()
{
    // Without the path manager the name stays empty, and Load then makes every entry grey.
    std::string kFile;
    if (g_pkAppPathManager)
        kFile = std::string(g_pkAppPathManager->m_szSettingPath) + "ColorTable.ini";
    Load(kFile.c_str());
}

CAppNameColorTable& CAppNameColorTable::GetInstance()
{
    // Built once, on the first call. The path manager must exist by then, or the table stays grey
    // until Load is called with a file.
    static CAppNameColorTable s_kTable;
    return s_kTable;
}

const char* CAppNameColorTable::GetSectionName(int32_t iIndex)
{
    return iIndex >= 0 && iIndex < COLOR_COUNT ? s_apcSections[iIndex] : nullptr;
}

void CAppNameColorTable::Load(const char* pcFile)
{
    const NiColor kGrey(0.5f, 0.5f, 0.5f);
    for (int32_t i = 0; i < COLOR_COUNT; ++i)
    {
        // Each entry starts grey, and grey is also passed as the fallback for the ini read, so one
        // bad section does not affect the others. Alpha is fixed at 1.
        NiColor kColor = kGrey;
        if (pcFile && pcFile[0])
            GetINI_RGB(kColor, pcFile, s_apcSections[i], "RGB", kGrey);
        m_akColors[i] = NiColorA(kColor.r, kColor.g, kColor.b, 1.0f);
    }
}

const NiColorA& CAppNameColorTable::GetColor(int32_t iIndex) const
{
    // An index out of range gives entry 0, the USER_NAME colour, so the returned reference is
    // valid for whatever index comes in.
    return m_akColors[iIndex >= 0 && iIndex < COLOR_COUNT ? iIndex : 0];
}

void CAppNameColorTable::UpdateAllHeads(NiRenderer* pkRenderer)
{
    const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    // The viewer is the avatar's position when it has a node, else the camera's, else the world
    // origin.
    NiVector3 kViewer(0.0f, 0.0f, 0.0f);
    const CAppObjectBase* pkAvatar = GetAvatar();
    if (pkAvatar && pkAvatar->GetNode())
        kViewer = pkAvatar->GetNode()->GetWorldTranslate();
    else if (pkCamera)
        kViewer = pkCamera->GetWorldTranslate();
    const float fFrameTime = CAppFrameTimer::GetGlobal().GetFrameTime();
    const NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
    // Without an application (a tool or a test drawing heads) the UI's screen size stands in.
    const uint32_t uiWidth = pkApp ? pkApp->GetScreenWidth() : static_cast<uint32_t>(UIObjectBase::GetScreenWidth());
    const uint32_t uiHeight = pkApp ? pkApp->GetScreenHeight() : static_cast<uint32_t>(UIObjectBase::GetScreenHeight());
    // Walking from far to near draws nearer heads later, over those behind them. Each head is
    // updated just before it is drawn.
    CAppObjectRegistry::GetInstance()->ForEachFarToNear(
        [&](CAppObjectBase* pkObject)
        {
            pkObject->UpdateHeadInfo(fFrameTime, pkCamera, kViewer, uiWidth, uiHeight);
            if (CAppActorHeadInfo* pkHead = pkObject->GetHeadInfo())
                pkHead->Render(pkRenderer);
            return false;
        });
}

void CAppNameColorTable::ApplyNameOptions(CAppObjectBase* pkObject) const
{
    // A null object or one without a head display is skipped, so callers need not check first.
    CAppActorHeadInfo* pkHead = pkObject ? pkObject->GetHeadInfo() : nullptr;
    if (!pkHead)
        return;
    bool bName = true;
    bool bGuild = true;
    // Types without a case return early and keep their display as it was. A pet has a case but no
    // option, so both of its lines stay visible.
    switch (pkObject->GetObjectTableType())
    {
    case obj_tbl_player:
        // The player's own character shows its name by the own-name option.
        bName = CAppObjectOptionServices::Get().GetNameOption(pkObject == GetAvatar() ? "SHOWONESELFNAME"
                                                                                      : "SHOWPLAYERNAME");
        bGuild = CAppObjectOptionServices::Get().GetNameOption("SHOWGUILDNAME");
        break;
    case obj_tbl_monster:
        bName = CAppObjectOptionServices::Get().GetNameOption("SHOWMONSTERNAME");
        break;
    case obj_tbl_pet:
        break;
    case obj_tbl_dropitem:
    case obj_tbl_lootitem:
        bName = bGuild = false;
        break;
    case obj_tbl_merchant:
    case obj_tbl_guard:
    case obj_tbl_citizen:
    case obj_tbl_gwobject:
        bName = bGuild = CAppObjectOptionServices::Get().GetNameOption("SHOWNPCNAME");
        break;
    default:
        return;
    }
    pkHead->SetNameVisible(bName, bGuild);
    // Reached by every listed type: applying the options also hides the health bar and the
    // highlight, whatever state they were in.
    pkHead->ShowHPBar(false);
    pkHead->ShowHighlight(false);
}

void ApplyNameOptionsToAllObjects()
{
    // The options are read once before the walk, so all objects get the same values and the
    // lookups are not repeated for each one.
    const bool bPlayer = CAppObjectOptionServices::Get().GetNameOption("SHOWPLAYERNAME");
    const bool bGuild = CAppObjectOptionServices::Get().GetNameOption("SHOWGUILDNAME");
    const bool bNpc = CAppObjectOptionServices::Get().GetNameOption("SHOWNPCNAME");
    const bool bMonster = CAppObjectOptionServices::Get().GetNameOption("SHOWMONSTERNAME");
    const float fDistance = CAppObjectOptionServices::Get().GetActorCullingDistance();
    CAppObjectRegistry::GetInstance()->ForEach(
        [&](CAppObjectBase* pkObject)
        {
            CAppActorHeadInfo* pkHead = pkObject->GetHeadInfo();
            if (!pkHead)
                return false;
            // Set before the type is looked at, so it reaches every head display; types without a
            // case below get only this distance and keep their name settings.
            pkHead->SetDisplayDistance(fDistance);
            switch (pkObject->GetObjectTableType())
            {
            case obj_tbl_player:
                pkHead->SetNameVisible(bPlayer, bGuild);
                break;
            case obj_tbl_monster:
                pkHead->SetNameVisible(bMonster, false);
                break;
            case obj_tbl_merchant:
            case obj_tbl_guard:
            case obj_tbl_citizen:
                pkHead->SetNameVisible(bNpc, bNpc);
                break;
            default:
                break;
            }
            return false;
        });
}

bool ToggleAllHeadBoards()
{
    // Ends up with the answer of the last board toggled, or false when there was none. Each head
    // flips its own state, so boards that differed before still differ afterwards.
    bool bResult = false;
    CAppObjectRegistry::GetInstance()->ForEach(
        [&](CAppObjectBase* pkObject)
        {
            if (IsBoardOwner(pkObject) && pkObject->GetHeadInfo())
                bResult = pkObject->GetHeadInfo()->ToggleBoardCompact();
            return false;
        });
    return bResult;
}

bool OnHeadBoardMouseMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // 0x201 is WM_LBUTTONDOWN; other messages are left to the caller.
    if (uiMsg != 0x201)
        return false;
    // The coordinates are packed as two signed 16-bit halves. The casts keep the sign, so 0xFFFE
    // becomes -2 and not 65534.
    const int16_t sX = static_cast<int16_t>(lParam & 0xFFFF);
    const int16_t sY = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    return OnHeadBoardClick(sX, sY, hWnd, uiMsg, wParam, lParam);
}

bool OnHeadBoardClick(int16_t sX, int16_t sY, HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar)
        return false;
    CAppObjectBase* pkHit = nullptr;
    // Runs opposite to the drawing order, so where boards overlap the nearest one, drawn on top,
    // gets the click. The first hit ends the walk.
    CAppObjectRegistry::GetInstance()->ForEachNearToFar(
        [&](CAppObjectBase* pkObject)
        {
            if (IsBoardOwner(pkObject) && pkObject->GetHeadInfo() && pkObject->GetHeadInfo()->BoardHitTest(sX, sY))
                pkHit = pkObject;
            return pkHit != nullptr;
        });
    if (!pkHit)
        return false;
    CAppActorHeadInfo* pkHead = pkHit->GetHeadInfo();
    UIForm* pkBoard = pkHead->GetShownBoard();
    // The hit test succeeded but there is no form to pass the click to; it still counts as
    // handled.
    if (!pkBoard)
        return true;
    // Only the player's own board receives the click itself. On someone else's board it can at
    // most raise the question below.
    if (pkHit->GetObjectID() == pkAvatar->GetObjectID())
        return pkBoard->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
    const CAppActorHeadInfo* pkOwnHead = pkAvatar->GetHeadInfo();
    // An avatar without a head display counts as having no board icon.
    const int32_t iOwnIcon = pkOwnHead ? pkOwnHead->GetBoardIcon() : CAppActorHeadInfo::BOARD_ICON_NONE;
    // The question comes up only if the clicked board has icon 1, the player's party has no
    // members and the player's own board does not show icon 1 as well.
    if (pkHead->GetBoardIcon() == 1 && !CAppPartyServices::Get().PartyHasMembers() && iOwnIcon != 1)
    {
        const char* pcText = CAppStringTable::Get()->FormatString("PARTYMSG_ASKJOIN", pkHit->GetName().c_str());
        UIMessageBox* pkBox = UIMessageBoxManager::GetInstance()->ShowMessageBox(" ", pcText, 1, 0, false);
        CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
        const int32_t iCommand = pkCommands ? pkCommands->GetCommandID("CID_PARTY_INVITE") : -1;
        // The box must exist first, since the command is linked to its left button. If the command
        // is unknown, the box still appears but its button gets no link.
        if (pkBox && pkBox->m_pkLeftButton && iCommand >= 0)
        {
            char acArgument[64];
            // Object id 1200 with second id 7 gives "1200,7,true". Two 32-bit numbers of at most
            // 11 characters each, plus the rest, fit easily in 64 bytes.
            std::snprintf(acArgument, sizeof(acArgument), "%d,%d,%s", static_cast<int32_t>(pkHit->GetObjectID()),
                          static_cast<int32_t>(pkHit->GetSecondID()), "true");
            pkBox->m_pkLeftButton->AddCommandLink(iCommand, acArgument);
        }
    }
    // A click on another's board is reported as handled even when no question was asked.
    return true;
}
