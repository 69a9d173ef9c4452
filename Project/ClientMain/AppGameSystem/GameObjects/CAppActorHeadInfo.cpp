/*
 * Builds the overhead display from cloned templates and lays it out again each frame around one
 * projected screen point. Create makes the pieces for the owner's kind, the setters store state
 * and push it into whichever pieces exist, Update places and fades them, and Render draws them by
 * the same flags. The flags are kept apart from the widgets, so a missing template changes the
 * picture but not the stored state. Speech is a queue of lines: SetChatText fills it, ShowNextLine
 * takes from the front, and AdvanceSpeech decides when, driven by Update or Update2D while the
 * balloon is shown.
 */
#include "CAppActorHeadInfo.h"

#include <cmath>

#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppFogManager.h"
#include "CAppFontManager.h"
#include "CAppNPCActor.h"
#include "CAppNameColorTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "NiCamera.h"
#include "NiMBCFont.h"
#include "UICommonUIManager.h"
#include "UIExplainWindow.h"
#include "UIForm.h"
#include "UIProgressBar.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"

namespace
{
// Seconds the last line of an NPC's speech stays up; Update puts it in m_fHideDelay in place of
// the default 3.
constexpr float NPC_SPEECH_DELAY = 15.0f;
constexpr float NPC_SPEECH_RANGE = 2000.0f;
constexpr float BALLOON_FADE_RANGE = 3500.0f;
constexpr float FADE_RANGE = 8000.0f;
// Floor for the distance fade of the name and HP form: they never fade out completely, and the
// display distance is what removes them.
constexpr float MIN_ALPHA = 0.3f;

// A missing piece counts as 0 high, so the stacking sums in Update need no null checks and simply
// close the gap.
int16_t Height(const UIObjectBase* pkObject)
{
    return pkObject ? pkObject->GetRect().GetHeight() : 0;
}

int16_t Width(const UIObjectBase* pkObject)
{
    return pkObject ? pkObject->GetRect().GetWidth() : 0;
}

// NiIsKindOf also accepts classes derived from the named one, so a subclass of either gets the
// head board and emblem too.
bool IsPlayerOwner(const CAppObjectBase* pkOwner)
{
    return NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkOwner) || NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkOwner);
}

bool IsOwnAvatar(const CAppObjectBase* pkOwner)
{
    return NiIsKindOf(CAppAvatarActor::ms_kTypeRecord, pkOwner) || NiIsKindOf(CAppAvatarShip::ms_kTypeRecord, pkOwner);
}

// Does nothing for null or for a widget that is not a progress bar, because the dynamic_cast then
// yields null. Callers rely on this and pass bars that the template may not contain.
void SetBar(UIObjectBase* pkBar, double dMax, double dStep, double dValue)
{
    if (UIProgressBar* pkProgress = dynamic_cast<UIProgressBar*>(pkBar))
    {
        pkProgress->SetRange(0.0, dMax, dStep);
        pkProgress->SetValue(dValue);
    }
}
} // namespace

// Leaves a display with no owner and no pieces; the setters accept this state, and Create fills it
// in later.
CAppActorHeadInfo::CAppActorHeadInfo() = default;

CAppActorHeadInfo::CAppActorHeadInfo(CAppObjectBase* pkOwner)
{
    Create(pkOwner);
}

// Needed because m_pkBalloon is a raw owning pointer; the smart pointers would release themselves.
CAppActorHeadInfo::~CAppActorHeadInfo()
{
    ReleasePieces();
}

// Brings the piece pointers back to null so that Create can run again on the same object. The
// flags, texts and timers are not touched here.
void CAppActorHeadInfo::ReleasePieces()
{
    delete m_pkBalloon;
    m_pkBalloon = nullptr;
    m_kLines.clear();
    // These point at children of m_spHPForm and own nothing, so they are cleared together with the
    // form's release and must never be deleted.
    m_pkHPBar = m_pkMPBar = m_pkHighlight = m_pkPartyBoss = nullptr;
    m_spRoot = nullptr;
    m_spNameLine = nullptr;
    m_spGuildLine = nullptr;
    m_spEmblem = nullptr;
    m_spHPForm = nullptr;
    m_spTail = nullptr;
    m_spMark = nullptr;
    m_spBoard = nullptr;
    m_spCompactBoard = nullptr;
}

// Measures with the default font, or estimates from the byte count without one: "Guard" then gives
// 5 * 7 = 35. Null gives 0.
int32_t CAppActorHeadInfo::TextWidth(const char* pcText)
{
    if (!pcText)
        return 0;
    const CAppFontManager* pkFonts = CAppFontManager::GetInstancePointer();
    NiMBCFont* pkFont = pkFonts ? pkFonts->GetDefaultFont() : nullptr;
    if (pkFont)
        return static_cast<int32_t>(pkFont->GetTextWidth(pcText, 0));
    return static_cast<int32_t>(std::char_traits<char>::length(pcText)) * 7;
}

// Can be called again for a new owner: the old pieces go first, then new ones are made to suit the
// owner's class. Without UICommonUIManager only the root, the two text lines and a player's emblem
// exist.
void CAppActorHeadInfo::Create(CAppObjectBase* pkOwner)
{
    ReleasePieces();
    m_pkOwner = pkOwner;

    m_spRoot = new UIForm();
    m_spRoot->SetRect(UIRect(0, 0, 150, 40));
    m_spNameLine = new UIStaticText();
    m_spGuildLine = new UIStaticText();
    const CAppFontManager* pkFonts = CAppFontManager::GetInstancePointer();
    const NiMBCFont* pkFont = pkFonts ? pkFonts->GetDefaultFont() : nullptr;
    for (UIStaticText* pkLine : {static_cast<UIStaticText*>(m_spNameLine), static_cast<UIStaticText*>(m_spGuildLine)})
    {
        if (pkFont)
            pkLine->SetFont(pkFont->GetFaceName(), pkFont->GetHeight());
        pkLine->SetStyle(3);
        pkLine->SetAlign(4, 5);
        m_spRoot->AddChildNode(pkLine);
    }
    m_spGuildLine->SetRect(UIRect(0, 0, 200, static_cast<int16_t>(pkFont ? pkFont->GetHeight() : 12)));
    m_spGuildLine->SetAlignOffsetY(-15);

    const bool bPlayer = IsPlayerOwner(pkOwner);
    const UICommonUIManager* pkCommon = UICommonUIManager::GetInstancePointer();
    if (pkCommon)
    {
        m_pkBalloon = NiIsKindOf(CAppNPCActor::ms_kTypeRecord, pkOwner) ? pkCommon->CloneNpcBalloon()
                                                                        : pkCommon->CloneChatBalloon();
        m_spTail = pkCommon->CloneBalloonMark();
        if (bPlayer)
        {
            m_spBoard = pkCommon->CloneHeadBoard();
            m_spCompactBoard = pkCommon->CloneHeadBoardIcon();
        }
        // Only the user actor class gets the two-bar form with MP. A user ship counts as a player
        // for the board and emblem but has one bar, so m_pkMPBar stays null and MP updates change
        // only the stored fraction.
        const bool bTwoBars = NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkOwner);
        m_spHPForm = bTwoBars ? pkCommon->CloneTwoBarHead() : pkCommon->CloneOneBarHead();
        if (m_spHPForm)
        {
            m_pkHPBar = m_spHPForm->FindChildByUID(bTwoBars ? "UID_CHARHEAD_HPBAR2" : "UID_CHARHEAD_HPBAR1");
            m_pkMPBar = bTwoBars ? m_spHPForm->FindChildByUID("UID_CHARHEAD_MPBAR1") : nullptr;
            m_pkHighlight = m_spHPForm->FindChild("HIGHLIGHT");
            m_pkPartyBoss = m_spHPForm->FindChild("PARYBOSSIMG");
            // Both bars start full on a 0 to 1 scale; a null MP bar is skipped inside SetBar.
            for (UIObjectBase* pkBar : {m_pkHPBar, m_pkMPBar})
                SetBar(pkBar, 1.0, 0.1, 1.0);
        }
    }
    if (bPlayer)
    {
        m_spEmblem = new UIStaticImage();
        m_spEmblem->SetName("UID_EMBLEM_IMAGE");
        m_spRoot->AddChildNode(m_spEmblem);
    }
    m_bNameShown = m_bGuildShown = true;
    m_bEmblemShown = m_bHPFormShown = m_bBalloonShown = m_bBoardShown = m_bCompactShown = false;
    m_bHighlight = m_bPartyBoss = false;
    // Replaces the member's default with the culling distance from the options, read once here. A
    // later option change reaches this display only through SetDisplayDistance.
    m_fDisplayDistance = CAppObjectOptionServices::Get().GetActorCullingDistance();
}

int32_t CAppActorHeadInfo::SetNameText(const char* pcText, const NiColorA& kColor)
{
    if (!m_spNameLine)
        return 0;
    m_kName = pcText ? pcText : "";
    m_kNameColor = kColor;
    m_spNameLine->SetTextAlign(5, 5);
    // The rectangle is emptied before the text is set, so the line takes its size from the new
    // text and not from an earlier, longer name. PlaceMark has to come last because it reads the
    // resulting position.
    m_spNameLine->SetRect(UIRect(0, 0, 0, 0));
    m_spNameLine->SetText(m_kName.c_str(), true);
    m_spNameLine->SetColor(kColor);
    PlaceMark();
    return 1;
}

void CAppActorHeadInfo::PlaceMark()
{
    if (!m_spMark || !m_spNameLine)
        return;
    // The name line takes the size of its text, so its left is the text's left (both relative to the root form).
    const UIPoint kName = m_spNameLine->GetPos();
    m_spMark->SetPos(static_cast<int16_t>(kName.x - 18), kName.y);
}

// The wish is remembered without an image, and SetMarkImage applies it when one is attached.
void CAppActorHeadInfo::ShowMark(bool bShow)
{
    m_bMarkShown = bShow;
    if (m_spMark)
        m_spMark->SetShow(bShow);
}

void CAppActorHeadInfo::SetMarkImage(UIStaticImage* pkImage)
{
    if (m_spMark == pkImage)
        return;
    // The old image is detached from the root while m_spMark still holds a reference to it;
    // reassigning first would leave it behind as a child of the root.
    if (m_spMark && m_spRoot)
    {
        NiRefPtr<UIObjectBase> spRemoved;
        m_spRoot->RemoveChildNode(spRemoved, m_spMark);
    }
    m_spMark = pkImage;
    if (!m_spMark || !m_spRoot)
        return;
    m_spRoot->AddChildNode(m_spMark);
    m_spMark->SetShow(m_bMarkShown);
    PlaceMark();
}

void CAppActorHeadInfo::SetGuildNameText(const char* pcText, const NiColorA& kColor)
{
    m_kGuildName = pcText ? pcText : "";
    if (!m_spGuildLine)
        return;
    m_spGuildLine->SetTextAlign(5, 5);
    m_spGuildLine->SetText(m_kGuildName.c_str(), true);
    m_spGuildLine->SetColor(kColor);
}

void CAppActorHeadInfo::SetNameColor(const NiColorA& kColor)
{
    m_kNameColor = kColor;
    if (m_spNameLine)
        m_spNameLine->SetColor(kColor);
}

void CAppActorHeadInfo::SetNameVisible(bool bName, bool bGuild)
{
    m_bNameShown = bName;
    m_bGuildShown = bGuild;
    if (m_spNameLine)
        m_spNameLine->SetShow(bName);
    if (m_spGuildLine)
    {
        m_spGuildLine->SetShow(bGuild);
        m_spGuildLine->SetAlignOffsetY(bName ? -15 : 0);
    }
}

// Shows a fraction: 30 of 120 sets the bar to 0.25. A maximum of 0 or less is ignored and the last
// value stays, which also avoids a division by zero.
void CAppActorHeadInfo::SetHPBar(int32_t iValue, int32_t iMax)
{
    if (iMax <= 0)
        return;
    m_fHPValue = static_cast<float>(iValue) / static_cast<float>(iMax);
    SetBar(m_pkHPBar, 1.0, 0.1, m_fHPValue);
}

void CAppActorHeadInfo::SetMPBar(int32_t iValue, int32_t iMax)
{
    if (iMax <= 0)
        return;
    m_fMPValue = static_cast<float>(iValue) / static_cast<float>(iMax);
    SetBar(m_pkMPBar, 1.0, 0.1, m_fMPValue);
}

namespace
{
// A bar in whole points; negative numbers count as 0. Returns the filled fraction.
float SetBarInPoints(UIObjectBase* pkBar, int32_t iValue, int32_t iMax)
{
    iMax = iMax > 0 ? iMax : 0;
    iValue = iValue > 0 ? iValue : 0;
    // Here the bar's range is 0 to the maximum in steps of 1, unlike the 0 to 1 range of SetHPBar.
    // Each path sets the range again, so the two can be mixed on one bar. With a maximum of 0 the
    // returned fraction is 0.
    SetBar(pkBar, iMax, 1.0, iValue);
    return iMax > 0 ? static_cast<float>(iValue) / static_cast<float>(iMax) : 0.0f;
}
} // namespace

void CAppActorHeadInfo::RefreshHPBarFromOwner()
{
    if (m_pkOwner)
        m_fHPValue = SetBarInPoints(m_pkHPBar, m_pkOwner->GetHP(), m_pkOwner->GetMaxHP());
}

void CAppActorHeadInfo::RefreshMPBarFromOwner()
{
    if (m_pkOwner)
        m_fMPValue = SetBarInPoints(m_pkMPBar, m_pkOwner->GetMP(), m_pkOwner->GetMaxMP());
}

void CAppActorHeadInfo::ShowHPBar(bool bShow)
{
    m_bHPFormShown = bShow;
    if (m_spHPForm)
        m_spHPForm->SetShow(bShow);
}

// The flag is stored even when the form has no such child, so IsHighlightShown reports what was
// asked for.
void CAppActorHeadInfo::ShowHighlight(bool bShow)
{
    m_bHighlight = bShow;
    if (m_pkHighlight)
        m_pkHighlight->SetShow(bShow);
}

void CAppActorHeadInfo::ShowPartyBossImage(bool bShow)
{
    m_bPartyBoss = bShow;
    if (m_pkPartyBoss)
        m_pkPartyBoss->SetShow(bShow);
}

void CAppActorHeadInfo::SetGuildEmblem(uint32_t uiKey)
{
    // A rejected key leaves the current emblem as it is; hiding one is the work of
    // CheckGuildEmblem. For example, 0x00020005 passes, while 0x00020085 fails on the low byte and
    // 0x80000005 on the high word.
    if ((uiKey & 0x80u) != 0 || static_cast<int16_t>(uiKey >> 16) < 0)
        return;
    const int32_t iIndex = CAppObjectResourceServices::Get().GetEmblemIndex(uiKey);
    if (iIndex < 0 || iIndex > 511 || !m_spRoot || !m_spGuildLine || !m_spEmblem)
        return;
    m_iEmblemIndex = iIndex;
    if (NiTexture* pkTexture = CAppObjectResourceServices::Get().GetEmblemTexture(iIndex))
        m_spEmblem->SetImage(pkTexture, 0, 0, 16, 11);
    // The emblem is placed from the guild line's position at this moment, 18 pixels to its left
    // and 3 below its top, so the line must be laid out before this call.
    const UIPoint kGuild = m_spGuildLine->GetPos();
    m_spEmblem->SetPos(static_cast<int16_t>(kGuild.x - 18), static_cast<int16_t>(kGuild.y + 3));
    m_spEmblem->SetShow(true);
    m_bEmblemShown = true;
}

// Hides the emblem when either half of the key is 0xFFFF, as in 0x0003FFFF or 0xFFFF0003. Any
// other key changes nothing, so this never shows an emblem.
void CAppActorHeadInfo::CheckGuildEmblem(uint32_t uiKey)
{
    if ((uiKey & 0xFFFFu) == 0xFFFFu || (uiKey >> 16) == 0xFFFFu)
    {
        m_bEmblemShown = false;
        if (m_spEmblem)
            m_spEmblem->SetShow(false);
    }
}

// Replaces the queue with the text split at '/' and shows the first line at once. "Hi/there" gives
// two lines, "a//b" gives an empty one in the middle, and an empty text gives one empty line. Null
// only drops the waiting lines: the balloon on screen and m_kSpeech stay.
void CAppActorHeadInfo::SetChatText(const char* pcText, bool bKeep)
{
    m_kLines.clear();
    if (!pcText)
        return;
    m_bKeepSpeech = bKeep;
    // The unsplit text is kept so that Update can start an NPC's speech again from the beginning.
    m_kSpeech = pcText;
    std::string kPiece;
    for (const char* pc = pcText;; ++pc)
    {
        if (*pc == '/' || *pc == '\0')
        {
            m_kLines.push_back(kPiece);
            kPiece.clear();
            if (*pc == '\0')
                break;
        }
        else
        {
            kPiece += *pc;
        }
    }
    ShowNextLine();
}

// The balloon fits the wider of the line and the speaker's name, plus 20 pixels of margin. With a
// name of 100 and a maximum of 300, a line of 80 gives 120, one of 150 gives 170 and one of 400
// gives 300. The maximum is not applied to the name.
int32_t CAppActorHeadInfo::BalloonWidth(int32_t iLineWidth, int32_t iNameWidth, int32_t iMaxWidth)
{
    if (iLineWidth <= iNameWidth)
        return iNameWidth + 20;
    return iLineWidth < iMaxWidth ? iLineWidth + 20 : iMaxWidth;
}

// Takes the front line off the queue, rebuilds the balloon around it and restarts the line timer.
// With an empty queue it returns at once and leaves the balloon alone.
void CAppActorHeadInfo::ShowNextLine()
{
    if (m_kLines.empty())
        return;
    m_fLineTimer = 0.0f;
    m_kCurrentLine = m_kLines.front();
    m_kLines.pop_front();
    // Falls back to 300 without a balloon, or when the balloon reports no positive limit.
    const int32_t iMax = m_pkBalloon ? m_pkBalloon->GetWidthLimit() : BALLOON_MAX_WIDTH;
    m_iBalloonWidth = BalloonWidth(TextWidth(m_kCurrentLine.c_str()), TextWidth(m_kName.c_str()),
                                   iMax > 0 ? iMax : BALLOON_MAX_WIDTH);
    if (m_pkBalloon)
    {
        m_pkBalloon->Clear();
        m_pkBalloon->SetWidth(m_iBalloonWidth);
        UIRect kName(8, 4, static_cast<int16_t>(8 + m_iBalloonWidth), 20);
        m_pkBalloon->AddTextLine(kName, m_kName.c_str(), NiColorA(1.0f, 1.0f, 1.0f, 1.0f), false);
        // The text box is 20 pixels narrower than the name row above it: at a width of 170 the
        // name spans 8 to 178 and the text 8 to 158.
        UIRect kLine(8, 20, static_cast<int16_t>(8 + m_iBalloonWidth - 20), 32);
        m_pkBalloon->AddTextBox(kLine, m_kCurrentLine.c_str(), NiColorA(0.0f, 0.0f, 0.0f, 1.0f), 0, true);
    }
    ShowChatBalloon(true);
}

// Stops the lines but keeps m_kSpeech, so an NPC with the viewer in range starts speaking again at
// the next Update.
void CAppActorHeadInfo::ClearChat()
{
    m_bKeepSpeech = false;
    m_kLines.clear();
    ShowChatBalloon(false);
}

void CAppActorHeadInfo::ShowChatBalloon(bool bShow)
{
    m_bBalloonShown = bShow;
    if (m_pkBalloon)
        m_pkBalloon->SetShow(bShow);
    if (m_spTail)
        m_spTail->SetShow(bShow);
}

// Keeps at most one of the two shown flags true, chosen by m_bCompact. Hiding also resets the icon
// to BOARD_ICON_NONE, so a caller that shows the board again has to set its icon again.
void CAppActorHeadInfo::ShowBoard(bool bShow)
{
    if (!bShow)
    {
        SetBoardIcon(BOARD_ICON_NONE);
        m_bBoardShown = m_bCompactShown = false;
    }
    else if (m_bCompact)
    {
        m_bBoardShown = false;
        m_bCompactShown = true;
    }
    else
    {
        if (m_spBoard)
        {
            // The extension button appears only on the board of the player's own avatar or ship;
            // SetBoardTitle leaves extra width for it in the same case.
            if (UIObjectBase* pkExt = m_spBoard->FindChild("BALLOONEXTBUTTON"))
                pkExt->SetShow(IsOwnAvatar(m_pkOwner));
        }
        m_bBoardShown = true;
        m_bCompactShown = false;
    }
    if (m_spBoard)
        m_spBoard->SetShow(m_bBoardShown);
    if (m_spCompactBoard)
        m_spCompactBoard->SetShow(m_bCompactShown);
}

bool CAppActorHeadInfo::ToggleBoardCompact()
{
    if (!IsBoardShown())
        return false;
    m_bCompact = !m_bCompact;
    ShowBoard(m_bCompact);
    return true;
}

void CAppActorHeadInfo::SetBoardTitle(const char* pcText)
{
    m_kBoardTitle = pcText ? pcText : "";
    if (!m_spBoard)
        return;
    UIStaticText* pkTitle = dynamic_cast<UIStaticText*>(m_spBoard->FindChild("TitleText"));
    if (!pkTitle)
        return;
    pkTitle->SetRect(UIRect(30, 11, 216, 23));
    const int32_t iWidth = TextWidth(m_kBoardTitle.c_str());
    // Shorter titles shrink the board to fit. A width of 100 puts the title's right edge at 135,
    // the button at 138, and makes the board 158 wide for the own avatar or 141 for others. Wider
    // titles keep the fixed rectangle set above and leave the board's size alone.
    if (iWidth < 238)
    {
        pkTitle->SetRect(UIRect(30, 11, static_cast<int16_t>(30 + iWidth + 5), 23));
        if (UIObjectBase* pkExt = m_spBoard->FindChild("BALLOONEXTBUTTON"))
            pkExt->SetPos(static_cast<int16_t>(pkTitle->GetRect().m_sRight + 3), pkExt->GetPos().y);
        const int16_t sBoardWidth = static_cast<int16_t>(iWidth + (IsOwnAvatar(m_pkOwner) ? 58 : 41));
        m_spBoard->SetSize(sBoardWidth, Height(m_spBoard));
        if (UIObjectBase* pkBalloon = m_spBoard->FindChild("BOARDBALLOON"))
            pkBalloon->SetSize(sBoardWidth, Height(pkBalloon));
    }
    pkTitle->SetText(m_kBoardTitle.c_str(), true);
}

void CAppActorHeadInfo::SetBoardIcon(int32_t iIndex)
{
    m_iBoardIcon = iIndex;
    // Both forms get the state, so folding or unfolding the board shows the same icon.
    for (UIForm* pkBoard : {static_cast<UIForm*>(m_spBoard), static_cast<UIForm*>(m_spCompactBoard)})
    {
        if (!pkBoard)
            continue;
        if (UIStateImage* pkIcon = dynamic_cast<UIStateImage*>(pkBoard->FindChild("ICON")))
            pkIcon->SetState(static_cast<uint32_t>(iIndex));
    }
}

const char* CAppActorHeadInfo::GetBoardTitleText() const
{
    if (!m_spBoard)
        return nullptr;
    const UIStaticText* pkTitle = dynamic_cast<UIStaticText*>(m_spBoard->FindChildByUID("UID_TITLETEXT"));
    return pkTitle ? pkTitle->GetText() : nullptr;
}

// Can return null even while IsBoardShown is true, when the template of the shown form was not
// loaded; callers must check.
UIForm* CAppActorHeadInfo::GetShownBoard() const
{
    if (m_bCompactShown)
        return m_spCompactBoard;
    return m_bBoardShown ? static_cast<UIForm*>(m_spBoard) : nullptr;
}

bool CAppActorHeadInfo::BoardHitTest(int16_t sX, int16_t sY) const
{
    UIForm* pkBoard = GetShownBoard();
    return pkBoard && pkBoard->IsInside(sX, sY);
}

void CAppActorHeadInfo::Clear()
{
    const CAppNameColorTable& kColors = CAppNameColorTable::GetInstance();
    // A single space blanks the line while the pieces and the owner stay in place for reuse.
    SetNameText(" ", kColors.GetColor(0));
    SetGuildNameText(" ", kColors.GetColor(6));
    m_bEmblemShown = false;
    if (m_spEmblem)
        m_spEmblem->SetShow(false);
    ShowHPBar(false);
    ShowChatBalloon(false);
    // The flags are cleared directly and not through ShowBoard(false), so the board's icon
    // survives.
    m_bBoardShown = m_bCompactShown = false;
    if (m_spBoard)
        m_spBoard->SetShow(false);
    if (m_spCompactBoard)
        m_spCompactBoard->SetShow(false);
    m_kLines.clear();
}

// Covers the name block and the HP form only; Update fades the boards itself and gives the balloon
// a steeper curve.
void CAppActorHeadInfo::ApplyAlpha(float fAlpha)
{
    m_fAlpha = fAlpha;
    if (m_spRoot)
        m_spRoot->SetAlpha(fAlpha);
    if (m_spHPForm)
        m_spHPForm->SetAlpha(fAlpha);
}

void CAppActorHeadInfo::Update(float fFrameTime, const NiVector3& kHead, const NiVector3& kViewer, NiCamera* pkCamera,
                               uint32_t uiScreenWidth, uint32_t uiScreenHeight)
{
    // Cleared first, so each early return below leaves Render with nothing to draw. Those returns
    // also pause the HP form timer and the speech, which advance only in frames that get past
    // them.
    m_bVisible = false;
    if (const CAppFogManager* pkFog = CAppFogManager::GetInstancePointer(); pkFog && pkFog->IsServerFogActive())
        return;
    const float fDistance = NiVector3::Distance(kViewer, kHead);
    float fX = 0.0f;
    float fY = 0.0f;
    if (fDistance > m_fDisplayDistance || !pkCamera || !pkCamera->WorldPointToScreen(kHead, fX, fY, 0.00001f))
        return;
    m_sScreenX = static_cast<int16_t>(static_cast<int32_t>(fX * static_cast<float>(uiScreenWidth)));
    // The projected Y grows upward and the screen's grows downward, hence the flip: 0.75 on a 600
    // pixel high screen becomes 150.
    m_sScreenY = static_cast<int16_t>(static_cast<int32_t>((1.0f - fY) * static_cast<float>(uiScreenHeight)));
    m_bVisible = true;
    // Linear fade: 0.75 at a distance of 2000, reaching the 0.3 floor at 5600. Past 8000 the
    // quotient is negative and the floor catches that too.
    float fAlpha = (FADE_RANGE - fDistance) / FADE_RANGE;
    if (fAlpha <= MIN_ALPHA)
        fAlpha = MIN_ALPHA;

    const int16_t sX = m_sScreenX;
    const int16_t sY = m_sScreenY;
    // A hidden HP form takes no room, so the name block moves down to the head point.
    const int16_t sHPHeight = m_bHPFormShown ? Height(m_spHPForm) : 0;
    if (m_spRoot)
        m_spRoot->SetPos(static_cast<int16_t>(sX - Width(m_spRoot) / 2),
                         static_cast<int16_t>(sY - Height(m_spRoot) - sHPHeight));
    if (m_spHPForm)
        m_spHPForm->SetPos(static_cast<int16_t>(sX - Width(m_spHPForm) / 2),
                           static_cast<int16_t>(sY - Height(m_spHPForm)));
    ApplyAlpha(fAlpha);
    // Zero means no countdown is running. When one runs out, the form stays up if the owner is the
    // current target; the timer is then zero, so this code does not hide it later.
    if (m_fHPFormTimer != 0.0f)
    {
        m_fHPFormTimer -= fFrameTime;
        if (m_fHPFormTimer <= 0.0f)
        {
            m_fHPFormTimer = 0.0f;
            if (CAppObjectTargetServices::Get().GetTargetObject() != m_pkOwner)
                ShowHPBar(false);
        }
    }
    if (IsBoardShown())
    {
        const int16_t sGuild = m_kGuildName.empty() ? 0 : 13;
        // Both forms are placed, the hidden one too, so a fold finds its form in position. With an
        // HP form 20 high, a guild name and a root 40 high, the top is sY - 20 - 13 - 40 - 13 = sY
        // - 86.
        for (UIForm* pkBoard : {static_cast<UIForm*>(m_spBoard), static_cast<UIForm*>(m_spCompactBoard)})
        {
            if (!pkBoard)
                continue;
            pkBoard->SetPos(static_cast<int16_t>(sX - Width(pkBoard) / 2),
                            static_cast<int16_t>(sY - Height(m_spHPForm) - sGuild - Height(m_spRoot) - 13));
            pkBoard->SetAlpha(fAlpha);
        }
    }
    if (NiIsKindOf(CAppNPCActor::ms_kTypeRecord, m_pkOwner) && !m_kSpeech.empty())
    {
        // An NPC's speech loops: once the balloon has hidden itself after the last line, the next
        // update in range starts the whole text again.
        if (fDistance <= NPC_SPEECH_RANGE && !m_bBalloonShown)
        {
            m_fHideDelay = NPC_SPEECH_DELAY;
            // Copied because SetChatText assigns m_kSpeech while it is still reading its argument.
            const std::string kSpeech = m_kSpeech;
            SetChatText(kSpeech.c_str(), false);
        }
        if (fDistance >= NPC_SPEECH_RANGE)
            ShowChatBalloon(false);
    }
    if (!m_bBalloonShown)
        return;
    // The balloon stands on top of whatever is shown below it: the board, the HP form and the name
    // block. Height takes the null that GetShownBoard may return.
    const int16_t sAbove =
        static_cast<int16_t>((IsBoardShown() ? Height(GetShownBoard()) : 0) + sHPHeight + Height(m_spRoot));
    const float fFade = (BALLOON_FADE_RANGE - fDistance) / BALLOON_FADE_RANGE;
    // The square root keeps the balloon readable for longer: at 2625 the linear value is 0.25 but
    // the alpha is 0.5. The test against 0 keeps a negative number out of sqrt from 3500 outward.
    const float fBalloonAlpha = fFade > 0.0f ? std::sqrt(fFade) : 0.0f;
    if (m_pkBalloon)
    {
        // The extra 5 pixels let the balloon's lower edge overlap the tail, whose top is at sY -
        // sAbove, so no gap shows between them.
        m_pkBalloon->SetPos(static_cast<int16_t>(sX - m_iBalloonWidth / 2),
                            static_cast<int16_t>(sY - sAbove - m_pkBalloon->GetHeight() + 5));
        m_pkBalloon->SetAlpha(fBalloonAlpha);
    }
    if (m_spTail)
    {
        m_spTail->SetPos(sX, static_cast<int16_t>(sY - sAbove));
        m_spTail->SetAlpha(fBalloonAlpha);
    }
    AdvanceSpeech(fFrameTime);
}

// Each line stays for 3 seconds. After the last one the same timer runs on until it passes
// m_fHideDelay, 3 seconds by default and 15 for an NPC speaking through Update. A kept speech
// stays until ClearChat or another call hides it.
void CAppActorHeadInfo::AdvanceSpeech(float fFrameTime)
{
    m_fLineTimer += fFrameTime;
    if (m_fLineTimer < SPEECH_LINE_TIME)
        return;
    if (!m_kLines.empty())
        ShowNextLine();
    else if (!m_bKeepSpeech && m_fLineTimer > m_fHideDelay)
        ShowChatBalloon(false);
}

// Places the balloon around a given screen point, with no camera, distance or fog involved, so it
// is drawn at full alpha. Only the balloon and tail are moved, and the speech advances just as in
// Update.
void CAppActorHeadInfo::Update2D(float fFrameTime, int16_t sX, int16_t sY)
{
    m_sScreenX = sX;
    m_sScreenY = sY;
    if (!m_bBalloonShown)
        return;
    if (m_pkBalloon)
    {
        m_pkBalloon->SetPos(static_cast<int16_t>(sX - m_iBalloonWidth / 2),
                            static_cast<int16_t>(sY - m_pkBalloon->GetHeight() - 2 * Height(m_spRoot) + 5));
        m_pkBalloon->SetAlpha(1.0f);
    }
    if (m_spTail)
    {
        m_spTail->SetPos(sX, static_cast<int16_t>(sY - Height(m_spRoot) - Height(m_spTail)));
        m_spTail->SetAlpha(1.0f);
    }
    AdvanceSpeech(fFrameTime);
}

// Draws piece by piece and not through the root form, so each piece obeys its own flag. Later
// pieces cover earlier ones, which puts the boards on top.
void CAppActorHeadInfo::Render(NiRenderer* pkRenderer)
{
    if (!m_bVisible || !m_bRootShown)
        return;
    if (m_bNameShown && m_spNameLine)
        m_spNameLine->Draw(pkRenderer);
    if (m_bGuildShown && m_spGuildLine)
        m_spGuildLine->Draw(pkRenderer);
    // The emblem belongs to the guild line and disappears with it, even while its own flag is set.
    if (m_bGuildShown && m_bEmblemShown && m_spEmblem)
        m_spEmblem->Draw(pkRenderer);
    if (m_bHPFormShown && m_spHPForm)
        m_spHPForm->Draw(pkRenderer);
    if (m_bBalloonShown && m_pkBalloon)
        m_pkBalloon->Draw(pkRenderer);
    if (m_bBalloonShown && m_spTail)
        m_spTail->Draw(pkRenderer);
    if (m_bBoardShown && m_spBoard)
        m_spBoard->Draw(pkRenderer);
    if (m_bCompactShown && m_spCompactBoard)
        m_spCompactBoard->Draw(pkRenderer);
}
