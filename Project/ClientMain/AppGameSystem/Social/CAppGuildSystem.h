// CAppGuildSystem: the guild window (UID_GUILD_VIEW) over the own guild's data, and every guild action of the
// player: founding a guild at the guild NPC, disbanding, leaving, inviting and answering invitations, asking to join
// and cancelling the request, answering applicants, editing the notice, the introduction and the own
// self-introduction, answering a hand-over, upgrading at the NPC, and the emblem catalogue with its selection window
// and the emblem pictures of head displays (CAppGuildSystem_Emblem.cpp). Every action ends in a request
// (CAppGuildRequests); the results come back through the guild family's handlers, which call the result operations.
//
// Creating it creates CAppGuildInfo, CAppGuildMemberInfoSystem, CAppGuildCandidateSystem and CAppGuildListSystem
// in that order; destroying it deletes them in the reverse order. Failures are shown by their texts; operations
// without the window or box they need do nothing. Singleton; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppGuildEmblem.h"
#include "NiRefPtr.h"

class CAppDataObserver;
struct CAppEtcRecord;
class CAppIconListData;
class NiPixelData;
class NiSourceTexture;
class NiTexture;
class UIStaticImage;

class CAppGuildSystem : public AppSingletonBase<CAppGuildSystem>
{
public:
    static constexpr const char* FORM = "UID_GUILD_VIEW";
    static constexpr const char* EMBLEM_FORM = "UID_GUILD_EMBLEM_FORM";
    static constexpr const char* EDIT_FORM = "UID_GUILDNOTICE_EDITBOX_VIEW";
    static constexpr std::int32_t CREATE_COST = 10000;
    static constexpr std::int32_t CREATE_LEVEL = 10;
    static constexpr std::int32_t TAB_COUNT = 6;
    static constexpr std::int32_t MAX_EMBLEM = 511;
    static constexpr std::uint32_t CELL = 32;
    static constexpr std::uint32_t HEAD_WIDTH = 16;
    static constexpr std::uint32_t HEAD_HEIGHT = 11;

    static CAppGuildSystem* GetInstance();
    ~CAppGuildSystem() override;

    // The registration of the guild window's commands, which the command library installs. The constructor runs it,
    // before it creates the guild data and lists, while a command registry exists: the names are known only once the
    // system has been created.
    using CommandRegistration = void (*)();
    static void SetCommandRegistration(CommandRegistration pfnRegister);

    // Window and data.
    // Re-binds the window: buttons by member grade, the member list asked for, the emblem form set up.
    void Refresh();
    // Resets the guild data, clears members, applicants and the guild list, forgets the current box and drops the
    // emblem form's references.
    void ReleaseUI();
    // Guild data reset, members and applicants cleared, Refresh.
    void ResetAll();
    void ShowGuildForm(bool bShow);
    void ToggleGuildForm();
    void SetLock(bool bLocked);
    bool IsLocked() const { return m_bLock; }
    std::int32_t GetTabIndex() const;
    void SetTabIndex(std::int32_t iTab);
    // The character data's guild record (17, 85; 458 bytes): see the guild family's record layout. Under the
    // send-block flag only the applicant list is asked for again. False for a short record (nothing changed).
    bool LoadGuildRecord(const char* pMsg, std::uint32_t uiLength, bool bSendBlocked);

    // Founding.
    void OpenCreateBox();
    // Keeps the open input box's text (the guild name, the disband key, the invited name) at the moment the box's
    // button fires, so that SendCreate, SendDisband and SendInviteFromBox read it even when the box's close link
    // has closed the box before they run. The next of those reads takes the copy.
    void KeepInputText();
    void SendCreate();
    // The answer (27, 2): u32 result, the guild's id, name, grade, master, point and member limit.
    void OnCreateResult(const char* pMsg, std::uint32_t uiLength);
    // Disbanding and leaving.
    void OpenDisbandBox();
    void OpenDisbandCheckBox();
    void SendDisband();
    void OpenLeaveBox();
    void SendLeave();
    // Inviting and being invited.
    void OpenInviteBox();
    void SendInviteFromBox();
    void SendInvite(const char* pcName);
    void OnInviteResult(std::uint32_t uiResult, const std::string& kName);
    void ShowInvitation(std::uint32_t uiFirstID, std::uint32_t uiSecondID, const std::string& kInviter,
                        const std::string& kGuild);
    // "CID_ANSWER_INVITEGUILD"'s argument "first,second,inviter,guild,answer": sends the answer.
    void AnswerInvitation(const char* pcArgument);
    // Asking to join and answering applicants.
    void OpenJoinAskForm();
    void SendJoinAsk();
    void OnJoinAskAccepted();
    void OpenCancelJoinAskBox();
    void SendCancelJoinAsk();
    void AnswerCandidate(std::int32_t iAccept);
    // Texts in the shared editor form.
    void StartNoticeEdit();
    void StartIntroEdit();
    void StartMyInfoEdit();
    void SendNotice();
    void SendIntro();
    void SendMyInfo();
    void OnIntroChanged(std::uint32_t uiGuildID, const std::string& kText);
    // The hand-over asked of the player.
    void ShowTransferAsk(const std::string& kRequester);
    void AnswerTransfer(std::int32_t iAnswer);
    // Upgrading at the NPC.
    void CheckUpgrade();
    bool CanUpgrade();
    void Upgrade();
    void OpenUpgradeConfirm();
    void SendUpgrade();
    void CancelUpgrade();
    void OnUpgraded();
    std::int32_t GetUpgradeCost(std::int32_t iGrade) const;
    // The upgrade costs (row 0), the emblem tabs (row 1) and their prices (row 2) of the EtcData table; a null row
    // leaves its values at 0. Creation reads them from the data tables.
    void SetCatalogue(const CAppEtcRecord* pkCosts, const CAppEtcRecord* pkTabs, const CAppEtcRecord* pkPrices);
    std::uint8_t GetUpgradeItemIndex() const { return m_ucUpgradeIndex; }
    std::int32_t GetCurrentBox() const { return m_iCurrentBox; }

    // Emblems.
    std::int32_t GetEmblemNumber(const CAppGuildEmblem& kEmblem) const;
    std::int32_t GetTabEmblemCount(std::int32_t iTab) const;
    std::int32_t GetTabFirstEmblem(std::int32_t iTab) const;
    std::int32_t GetTabPrice(std::int32_t iTab) const;
    // The 16 x 11 head picture of emblem n, or null without the emblem atlas or for a cell outside it.
    NiRefPtr<UIStaticImage> MakeEmblemImage(std::int32_t iNumber) const;
    // The same picture as pixel data, or null.
    NiPixelData* MakeEmblemPixels(std::int32_t iNumber) const;
    // A texture of the head picture, made once per number and kept; null as above.
    NiTexture* GetEmblemTexture(std::int32_t iNumber);
    // Replaces the emblem atlas (tests and tools; the system loads "%semb.png" itself).
    void SetEmblemAtlas(NiSourceTexture* pkTexture);
    void InitEmblemForm();
    void FillEmblemTab(std::int32_t iTab);
    void CheckEmblemTab(std::int32_t iTab);
    void SelectEmblemTab(std::int32_t iTab);
    void UncheckEmblemTab(std::int32_t iTab);
    void ShowEmblemForm(bool bShow);
    void SelectEmblem(std::int32_t iIndex);
    void OpenEmblemConfirm();
    void SendEmblem();
    void CloseEmblemConfirm();
    void ApplyEmblem();
    std::int32_t GetCurrentTab() const { return m_iCurrentTab; }
    std::int32_t GetSelectedEmblem() const { return m_iSelectedEmblem; }
    CAppIconListData* GetEmblemIconList() const { return m_pkEmblemIcons; }

private:
    friend class CAppGuildTabObserver;
    CAppGuildSystem();
    void LoadCatalogue();
    void LoadEmblemAtlas();
    void OpenEditor(const char* pcTitleKey, std::uint32_t uiMaxUnits, const char* pcSendCommand);
    void CloseCurrentBox();
    // The text kept for the open input box by KeepInputText (taken once), else the open box's own text; false when
    // there is neither.
    bool TakeInputText(std::string& kText);
    // Shows the key in a "CHATTING_MSG_FILTERING"-style refusal box when the text holds a forbidden word.
    bool RefuseFiltered(const std::string& kText, std::int32_t iPosition, bool bModal);

    CAppDataItemSet m_kItems;
    CAppDataObserver* m_pkTabObserver = nullptr;
    std::int32_t m_iCurrentBox = -1;
    std::int32_t m_iKeptInputBox = -1;
    std::string m_kKeptInputText;
    bool m_bLock = false;
    std::int32_t m_iRequestedGuild = -1;
    std::int32_t m_iCancelBox = -1;
    std::uint8_t m_ucUpgradeIndex = 255;
    bool m_bUpgradeItem = false;
    std::string m_kUpgradeItemName;
    std::int32_t m_iUpgradeBox = -1;
    std::int32_t m_aiUpgradeCost[4] = {};
    std::string m_kDisbandWord;

    // Emblem catalogue and window.
    std::uint16_t m_ausTabCount[TAB_COUNT] = {};
    std::uint16_t m_ausTabFirst[TAB_COUNT] = {};
    std::uint16_t m_usAllTabs = 0;
    std::int32_t m_aiTabPrice[TAB_COUNT] = {};
    NiRefPtr<NiSourceTexture> m_spEmblemAtlas;
    NiRefPtr<NiTexture> m_aspHeadTextures[MAX_EMBLEM + 1];
    bool m_bEmblemFormBound = false;
    CAppIconListData* m_pkEmblemIcons = nullptr;
    CAppDataObserver* m_apkTabObservers[TAB_COUNT] = {};
    std::int32_t m_iCurrentTab = 0;
    std::int32_t m_iSelectedEmblem = -1;
    std::int32_t m_iEmblemBox = -1;
};
