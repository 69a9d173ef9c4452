// CAppActorHeadInfo: what is drawn over a world object's head on the 2D screen: the name and guild lines, the
// guild emblem, the HP gauge form, a speech balloon playing lines one after another and, for players and user
// ships, the party-recruiting head board in a full and a compact form.
//
// Owned by its object (CAppObjectBase::CreateHeadInfo); it owns its UI pieces (clones of UICommonUIManager's
// templates; a template that is not loaded leaves that piece out). The owner passes its head position each frame;
// the display projects it, fades it with distance and draws its pieces. Main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "NiColorA.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

class CAppObjectBase;
class NiCamera;
class NiRenderer;
class UIExplainWindow;
class UIForm;
class UIObjectBase;
class UIStaticImage;
class UIStaticText;

class CAppActorHeadInfo
{
public:
    static constexpr float SPEECH_LINE_TIME = 3.0f;
    static constexpr int32_t BOARD_ICON_NONE = 3;

    CAppActorHeadInfo();
    explicit CAppActorHeadInfo(CAppObjectBase* pkOwner);
    ~CAppActorHeadInfo();
    CAppActorHeadInfo(const CAppActorHeadInfo&) = delete;
    CAppActorHeadInfo& operator=(const CAppActorHeadInfo&) = delete;

    void Create(CAppObjectBase* pkOwner);

    // Returns 0 without a name line.
    int32_t SetNameText(const char* pcText, const NiColorA& kColor);
    void SetGuildNameText(const char* pcText, const NiColorA& kColor);
    void SetNameColor(const NiColorA& kColor);
    void SetNameVisible(bool bName, bool bGuild);
    void SetHPBar(int32_t iValue, int32_t iMax);
    void SetMPBar(int32_t iValue, int32_t iMax);
    // The bars in whole points from the owner's own HP (or MP) and maximum; negative numbers count as 0.
    void RefreshHPBarFromOwner();
    void RefreshMPBarFromOwner();
    void ShowHPBar(bool bShow);
    void ShowHighlight(bool bShow);
    void ShowPartyBossImage(bool bShow);
    void SetHPFormTimer(float fSeconds) { m_fHPFormTimer = fSeconds; }

    // A key whose first byte has its top bit set or whose second word is negative is ignored, as is an emblem
    // index outside 0-511.
    void SetGuildEmblem(uint32_t uiKey);
    void CheckGuildEmblem(uint32_t uiKey);

    void SetChatText(const char* pcText, bool bKeep);
    void ClearChat();
    void ShowChatBalloon(bool bShow);
    bool IsChatBalloonShown() const { return m_bBalloonShown; }

    void ShowBoard(bool bShow);
    // Only while a board is shown; returns whether it flipped.
    bool ToggleBoardCompact();
    // The fold state the next ShowBoard uses (compact: the icon alone); shows or hides nothing by itself.
    void SetBoardCompact(bool bCompact) { m_bCompact = bCompact; }
    bool IsBoardShown() const { return m_bBoardShown || m_bCompactShown; }
    void SetBoardTitle(const char* pcText);
    void SetBoardIcon(int32_t iIndex);
    const char* GetBoardTitleText() const;
    bool BoardHitTest(int16_t sX, int16_t sY) const;
    // The shown board form (compact or full), or null.
    UIForm* GetShownBoard() const;

    // Blank name lines (colours 0 and 6 of the name colour table); every other piece hidden; speech emptied.
    void Clear();
    // The display's root shown or hidden (a waiting player's display is hidden until it is promoted).
    void SetShown(bool bShown) { m_bRootShown = bShown; }
    bool IsRootShown() const { return m_bRootShown; }

    void Update(float fFrameTime, const NiVector3& kHead, const NiVector3& kViewer, NiCamera* pkCamera,
                uint32_t uiScreenWidth, uint32_t uiScreenHeight);
    void Update2D(float fFrameTime, int16_t sX, int16_t sY);
    void Render(NiRenderer* pkRenderer);

    // Read-back.
    bool IsVisible() const { return m_bVisible; }
    float GetAlpha() const { return m_fAlpha; }
    int16_t GetScreenX() const { return m_sScreenX; }
    int16_t GetScreenY() const { return m_sScreenY; }
    const std::string& GetName() const { return m_kName; }
    const NiColorA& GetNameColor() const { return m_kNameColor; }
    bool IsNameShown() const { return m_bNameShown; }
    // Whether Render draws the name line: shown, within the display distance and on screen at the last update.
    bool IsNameDrawn() const { return m_bVisible && m_bRootShown && m_bNameShown && GetNameLine() != nullptr; }
    bool IsGuildShown() const { return m_bGuildShown; }
    const std::string& GetGuildName() const { return m_kGuildName; }
    bool IsHPFormShown() const { return m_bHPFormShown; }
    bool IsHighlightShown() const { return m_bHighlight; }
    bool IsMarkShown() const { return m_bMarkShown; }
    // Shows or hides the mark image, when the owner attached one.
    void ShowMark(bool bShow);
    // The optional image an owner attaches beside the name (null takes it away); placed by SetNameText, 18 pixels
    // left of the name and level with its top, and shown as ShowMark says.
    void SetMarkImage(UIStaticImage* pkImage);
    UIStaticImage* GetMarkImage() const { return m_spMark; }
    const std::string& GetCurrentLine() const { return m_kCurrentLine; }
    int32_t GetBalloonWidth() const { return m_iBalloonWidth; }
    int32_t GetEmblemIndex() const { return m_iEmblemIndex; }
    bool IsEmblemShown() const { return m_bEmblemShown; }
    bool IsBoardCompact() const { return m_bCompact; }
    bool IsFullBoardShown() const { return m_bBoardShown; }
    bool IsCompactBoardShown() const { return m_bCompactShown; }
    int32_t GetBoardIcon() const { return m_iBoardIcon; }
    float GetDisplayDistance() const { return m_fDisplayDistance; }
    void SetDisplayDistance(float fDistance) { m_fDisplayDistance = fDistance; }
    float GetHideDelay() const { return m_fHideDelay; }
    float GetHPBarValue() const { return m_fHPValue; }
    CAppObjectBase* GetOwner() const { return m_pkOwner; }
    UIStaticText* GetNameLine() const { return m_spNameLine; }

    // Balloon width for a line of width t with a speaker name of width n and a maximum width.
    static int32_t BalloonWidth(int32_t iLineWidth, int32_t iNameWidth, int32_t iMaxWidth);
    // Width of a text in the default font (7 pixels per byte without a font).
    static int32_t TextWidth(const char* pcText);
    static constexpr int32_t BALLOON_MAX_WIDTH = 300;

private:
    void ShowNextLine();
    // Puts the mark image 18 pixels left of the name line, level with its top.
    void PlaceMark();
    // The line timer: the next line after 3 seconds; after the last, hidden past the delay unless kept.
    void AdvanceSpeech(float fFrameTime);
    void ApplyAlpha(float fAlpha);
    void ReleasePieces();

    CAppObjectBase* m_pkOwner = nullptr;
    int16_t m_sScreenX = 0;
    int16_t m_sScreenY = 0;
    std::string m_kName;
    std::string m_kGuildName;
    std::string m_kSpeech;
    std::string m_kCurrentLine;
    std::string m_kBoardTitle;
    NiColorA m_kNameColor;
    NiRefPtr<UIForm> m_spRoot;
    NiRefPtr<UIStaticText> m_spNameLine;
    NiRefPtr<UIStaticText> m_spGuildLine;
    NiRefPtr<UIStaticImage> m_spEmblem;
    NiRefPtr<UIForm> m_spHPForm;
    UIObjectBase* m_pkHPBar = nullptr; // children of the HP form
    UIObjectBase* m_pkMPBar = nullptr;
    UIObjectBase* m_pkHighlight = nullptr;
    UIObjectBase* m_pkPartyBoss = nullptr;
    UIExplainWindow* m_pkBalloon = nullptr;
    NiRefPtr<UIStaticImage> m_spTail;
    NiRefPtr<UIStaticImage> m_spMark;
    NiRefPtr<UIForm> m_spBoard;
    NiRefPtr<UIForm> m_spCompactBoard;
    bool m_bVisible = false;
    bool m_bRootShown = true;
    bool m_bNameShown = true;
    bool m_bGuildShown = true;
    bool m_bKeepSpeech = false;
    bool m_bCompact = false;
    bool m_bBalloonShown = false;
    bool m_bBoardShown = false;
    bool m_bCompactShown = false;
    bool m_bHPFormShown = false;
    bool m_bHighlight = false;
    bool m_bPartyBoss = false;
    bool m_bEmblemShown = false;
    bool m_bMarkShown = false;
    float m_fAlpha = 1.0f;
    float m_fLineTimer = 0.0f;
    float m_fHideDelay = 3.0f;
    float m_fHPFormTimer = 0.0f;
    float m_fDisplayDistance = 10000.0f;
    float m_fHPValue = 1.0f;
    float m_fMPValue = 1.0f;
    int32_t m_iBoardIcon = BOARD_ICON_NONE;
    int32_t m_iEmblemIndex = -1;
    int32_t m_iBalloonWidth = 0;
    std::deque<std::string> m_kLines;
};
