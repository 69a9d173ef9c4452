// CAppEscapeKeyChain: what the Escape key undoes during play, one thing per press. CloseFirstOpen picks the chain
// of the current world type (land, sea, port or dock; nothing in any other world) and walks its rows in priority
// order: the first row whose condition holds acts and ends the chain, except the rows that go on to the next.
// Only when nothing is open does the land or sea chain release the target or toggle the system menu.
//
// The chain asks the game systems through CAppEscapeKeySystems; the client's systems answer by default and tests
// install their own. Nothing is kept between presses. Main thread only (the command queue and the harbour stages'
// window messages).
#pragma once

#include <cstdint>

class CAppEscapeKeySystems
{
public:
    virtual ~CAppEscapeKeySystems();

    // The two guild-war boxes: 0 the reservation-cancel box, 1 the join-cancel box.
    virtual bool IsGuildWarBoxShown(int32_t iBox);
    virtual void HideGuildWarBox(int32_t iBox);
    // Toggled closed with the "worldmapclose" sound, then the view closed.
    virtual bool IsWorldMapOpen();
    virtual void CloseWorldMap();
    virtual bool IsFormShown(const char* pcForm);
    virtual void HideForm(const char* pcForm);
    // Hides the form with its closing sound.
    virtual void ShowDialogWithSound(const char* pcForm, bool bShow);
    // Hides every form of the layer; true when one was shown.
    virtual bool HideLayer(int32_t iLayer);
    // Every form of the layer hidden one by one with its sound; true when one was shown.
    virtual bool HideLayerFormsWithSound(int32_t iLayer);
    // The NPC dialog.
    virtual bool IsNpcTalking();
    virtual void NpcStepBack();
    virtual int32_t GetNpcDialogStage();
    virtual void NpcChangeStage(int32_t iStage);
    virtual void NpcCloseDialog();
    virtual bool IsTutorialViewShown();
    virtual void CloseTutorialView();
    // Waiting, running, or showing its question or result.
    virtual bool IsBonusQuizActive();
    virtual void CancelBonusQuiz();
    // Skills of the skill window.
    virtual bool IsSkillArmed();
    virtual void ClearQueuedSkill();
    virtual bool IsCasting();
    virtual void CancelCasting();
    virtual bool IsSkillSelected();
    virtual void ClearSelectedSkill();
    virtual bool IsAreaSkillTargeting();
    virtual void SetAreaSkillTargeting(bool bOn, float fScale);
    virtual void SetCursor(int32_t iCursor);
    // The pet's skills.
    virtual bool IsPetInActionState12();
    virtual void SendPetOrder();
    virtual bool IsPetSkillArmed();
    virtual void ClearArmedPetSkill();
    virtual bool IsPetAreaSkillTargeting();
    virtual void SetPetAreaSkillTargeting(bool bOn, float fScale);
    virtual bool IsPetSkillPending();
    virtual void ClearPetSkillOrder();
    // Fishing, trade and quests.
    virtual bool IsFishing();
    virtual void ToggleFishing();
    virtual int32_t GetTradeState();
    // The quest system's offer kind (the chain closes no window while it is QUEST_STATE_BUSY).
    virtual int32_t GetQuestState();
    virtual void CloseLooting();
    // Land window rows.
    virtual bool IsPartyBoardOpen();
    virtual void ClosePartyBoard();
    virtual bool IsCashMallOpen();
    virtual void CloseCashMall();
    // The fusion extension window of CAppFusionExtensionSystem.
    virtual bool IsFusionExtensionOpen();
    virtual void CloseFusionExtension();
    // The bank window of CAppBankSystem.
    virtual bool IsBankShown();
    virtual void CloseBank();
    virtual void CloseMailCalculator();
    virtual bool IsLootRollShown();
    virtual void GiveUpLootRoll();
    virtual bool IsResolutionListDropped();
    virtual void CloseResolutionList();
    // The target and the combat reservation.
    virtual bool HasTarget();
    virtual void ReleaseTarget();
    virtual void SetReservationDeferredClear();
    // action 0 on the reservation's pending object, with no skill and no position (when there is one).
    virtual void ResetPendingReservation();
    // Posts "CID_UITOGGLEVISIBLE" with the form to lane 0 of the command queue.
    virtual void PostToggleVisible(const char* pcForm);
};

class CAppEscapeKeyChain
{
public:
    static constexpr int32_t DIALOG_LAYER = 2;
    static constexpr int32_t QUEST_STATE_BUSY = 4;

    static CAppEscapeKeyChain& GetInstance();

    void CloseFirstOpen();
    // The looting window closed when "UID_ITEMLOOTINGFORM" is shown: true; otherwise false.
    bool CloseLootingForm();

    bool HandleLandEscape();
    bool HandleSeaEscape();
    bool HandlePortEscape();
    bool HandleDockEscape();

    // The systems asked (null: the client's own); the caller keeps ownership.
    void SetSystems(CAppEscapeKeySystems* pkSystems) { m_pkSystems = pkSystems; }

private:
    CAppEscapeKeySystems& Systems();
    // Land rows 1 and 2 (the guild-war boxes): true when one was hidden.
    bool CloseGuildWarBoxes();
    // Land and sea rows 1 to 4: the guild-war boxes, the world map, the emoticon panel.
    bool CloseMapRows();
    bool CloseTutorialView();
    // The NPC dialog's step back, else the tutorial view closed.
    bool StepBackDialog();
    // The port's and dock's first rows: the guild-war boxes, then the tutorial view.
    bool CloseHarbourRows();
    bool CloseLandWindows();
    // The target released, else the system menu toggled.
    void ReleaseTargetOrToggleMenu(bool bDeferredClear);

    CAppEscapeKeySystems* m_pkSystems = nullptr;
};
