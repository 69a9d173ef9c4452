// CAppSkillWindow: the skill window behind "UID_SKILLVIEW": it owns the combat, naval and pet skill lists, keeps
// the skill and reset points, learns, levels, removes and resets skills as the server says, runs the toggles and
// timers, and carries every skill use: UseSkill asks the skill-use checker, hands the skill to the current list
// and, when the avatar carries the action out, ExecuteSkill starts a cast (the cast request at once, the effect
// request when it ends) or sends the effect request. Selected skills wait for a ground click, armed skills for the
// combat reservation. World facts and requests go through CAppSkillServices.
//
// An AppSingletonBase singleton created on first use; it owns its lists and data items. Main thread only.
#pragma once

#include "AppSingletonBase.h"
#include "CAppCombatSkillList.h"
#include "CAppNavalSkillList.h"
#include "CAppPetSkillList.h"
#include "CAppSkillServices.h"
#include "NiRefPtr.h"

#include <cstdint>

class CAppFloatData;
class CAppIconData;
class CAppDataItem;
class CAppIconListData;
class CAppIntData;
class CAppObjectBase;
class CAppSkillObjectBase;
struct CAppSkillActionRecord;
class UIForm;
class UIObjectBase;

class CAppSkillWindow : public AppSingletonBase<CAppSkillWindow>
{
public:
    static constexpr uint8_t NO_SLOT = 255;
    // The extra time every cast takes, in milliseconds.
    static constexpr float CAST_EXTRA_MS = 300.0f;

    CAppSkillWindow();
    ~CAppSkillWindow() override;
    static CAppSkillWindow* GetInstance();

    // The icon lists by list position: land ("DID_SKILLICONLISTDATA", sized to the combat list) and sea
    // ("DID_SEASKILLICONSET", 44 places).
    static constexpr uint32_t NAVAL_ICON_COUNT = 44;
    // Level-up buttons by list position, per side.
    static constexpr int32_t MAX_BUTTONS = 64;
    // Binds the skill view of the loaded layout: shows the class group's land tree and the sea tree, clones a
    // level-up button beside every land skill, takes the sea tree's own buttons, binds the reset buttons and the
    // casting bar, rebuilds the icon lists and refreshes buttons and tints; false without the skill view.
    bool Create();
    // Every place of both lists gets the empty "def02" icon (disabled) for a skill with its records, then each
    // learnt skill its own icon.
    void RebuildIconArrays();
    // A learnt skill's icon at its list position: its picture, its level as the number, white from level 1 (grey,
    // disabled, at 0), its cooldown, the passive mark; the skill takes the icon's colour. Nothing for a skill that
    // is not learnt or lies outside its list's icons.
    void RefreshSkillIcon(CAppSkillObjectBase* pkSkill);
    // Every learnt naval skill's icon again (the ship-class tint follows the current ship).
    void RefreshNavalIcons();
    // Each combat icon of a learnt skill with a level: white when the avatar's weapon and class admit it, else
    // red. Land list mode with an avatar only.
    void RefreshUsableTint();
    // Per side: with points, the buttons beside learnt skills below their maximum level show; otherwise none.
    void RefreshLevelUpButtons();
    // A reset button is disabled while its side has no learnt skill with a level or no reset points.
    void RefreshResetButtons();
    UIObjectBase* GetLevelUpButton(int32_t iSide, int32_t iPosition) const;
    UIForm* GetLandTree() const { return m_spLandTree; }
    UIForm* GetNavalTree() const { return m_spNavalTree; }
    // The class groups' icon lists ("DID_WARRIORSKILLICONSET" ...), sized to the groups' skill counts.
    CAppIconListData* GetGroupIcons(int32_t iGroup) const;
    CAppIconListData* GetLandIcons() const { return m_pkLandIcons; }
    CAppIconListData* GetNavalIcons() const { return m_pkNavalIcons; }
    void Release();
    void InitLists(int32_t iClassId);
    // 0 land, 1 naval (these also set the checker's side and apply a deferred toggle), 2 and 3 the same lists
    // without icons, anything else no list.
    void SetListMode(int32_t iMode);

    CAppCombatSkillList* GetCombatList() { return &m_kCombatList; }
    CAppNavalSkillList* GetNavalList() { return &m_kNavalList; }
    CAppPetSkillList* GetPetList() { return &m_kPetList; }
    CAppSkillList* GetCurrentSkillList() const { return m_pkCurrentList; }
    int32_t GetListMode() const { return m_iListMode; }
    // The combat list's skill with that slot number, else the naval list's.
    CAppSkillObjectBase* FindSkill(uint8_t ucSlot) const;
    // The learnt skill of either list whose level or group code is the text.
    CAppSkillObjectBase* FindLearntSkill(const char* pcCode) const;
    // The skill object an action request names by its skill table kind (the act type) and row, in any list; null
    // when no list holds it.
    CAppSkillObjectBase* FindSkillOfAction(int32_t iActType, int32_t iSkillIndex);
    int32_t GetActiveTab() const;
    void SetActiveTab(int32_t iTab);

    // --- Points, learning, timers, toggles ---
    void SetSkillPoints(int32_t iSide, int32_t iValue);
    int32_t GetSkillPoints(int32_t iSide) const { return iSide == 0 ? m_aiSkillPoints[0] : m_aiSkillPoints[1]; }
    void SetResetPoints(int32_t iSide, int32_t iValue);
    int32_t GetResetPoints(int32_t iSide) const { return iSide == 0 ? m_aiResetPoints[0] : m_aiResetPoints[1]; }
    // "land" or "sea" and a list position; the level-up request when the parents are learnt and points suffice.
    void RequestLevelUp(const char* pcTreeWord, int32_t iPosition);
    void RequestSkillReset(int32_t iSide);
    void OnSkillLearnt(int32_t iActType, uint8_t ucSlot, uint16_t usRow, const int32_t* piPoints);
    void OnSkillLevelUp(uint8_t ucSlot, uint16_t usRow);
    // The skill of the slot goes; a selection or armed slot naming it goes first (as it does whenever a list frees
    // a skill object: level-ups, resets, replacements, clearing).
    void OnSkillRemoved(uint8_t ucSlot);
    // Entries are 4 bytes each; the fourth byte is the slot number of a skill to rebuild.
    void OnSkillReset(int32_t iSide, int32_t iPoints, uint32_t uiCount, const uint8_t* pucEntries);
    void StartCooldownBySlot(uint8_t ucSlot, int32_t iMilliseconds);
    void ApplyCooldown(uint8_t ucSlot, int32_t iRemainingMs);
    // The skill with that slot number (combat list first) writes its timers back to itself so that its links
    // (quick slots) show them, and joins its list's running skills.
    void RefreshLinkedTimers(uint8_t ucSlot);
    void StartGlobalCooldown();
    // The quick-slot bar's icons of the skill's links show the change (nothing for a missing skill, except the
    // all-skills timer and a cleared selection).
    static void ShowOnQuickSlots(CAppSkillQuickSlotServices::QuickSlotSkillState eState,
                                 const CAppSkillObjectBase* pkSkill, bool bOn, float fTotal = 0.0f);
    void SetToggleState(uint8_t ucSlot, bool bOn);
    void SetToggleFromServer(int32_t iActType, uint16_t usRow, bool bOn);
    bool HasDeferredToggle() const { return m_ucDeferredToggleOn != 0; }

    // --- Use, selection, arming, casting ---
    void UseSkill(CAppSkillObjectBase* pkSkill, uint32_t uiTargetID);
    // The current list's skill at a list position ("CID_USESKILLSLOT"); the tab must match the world side.
    void UseSkillAtPosition(int32_t iPosition, uint32_t uiTargetID);
    void ExecuteSkill(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                      int32_t iMode, int32_t iWeapon);
    void FireArmedSkill(uint32_t uiTargetID);
    // An armed skill exists and both its timers are finished (the reservation may use it).
    bool IsArmedSkillReady() const;
    void SelectSkill(CAppSkillObjectBase* pkSkill);
    void ClearSelectedSkill();
    CAppSkillObjectBase* GetSelectedSkill() const { return m_pkSelectedSkill; }
    void ArmSkill(CAppSkillObjectBase* pkSkill);
    void DisarmSkill();
    uint8_t GetArmedSkillIndex() const { return m_ucArmedSlot; }
    void SendToggleOff(const CAppSkillObjectBase* pkSkill);
    void StartCasting(float fDurationMs, int32_t iActType, int32_t iRow, CAppObjectBase* pkTarget, float fX, float fY,
                      float fZ);
    void SetCasting(bool bOn);
    bool IsCasting() const { return m_ucCasting != 0; }
    float GetCastDuration() const { return m_fCastDuration; }
    const CAppSkillActionRecord* GetCastRecord() const { return m_pkCastRecord; }
    void ShowCastingBar(bool bOn);
    void ExtendCast(float fMilliseconds);
    void CancelCasting();
    void ResetCastingBar();
    void Update(float fNow, float fDelta);

    // --- Pet skills: requests go straight to the server, mirrored on the pet command bar ---
    void UsePetSkill(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget);
    void ExecutePetSkill(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ);
    // The ground click while a pet skill waits for it.
    void ExecutePetSkillAt(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ);
    // The armed pet skill on the target, while the summoned pet may act and the skill is ready; true when used.
    bool FireArmedPetSkill(CAppObjectBase* pkTarget);
    // "CID_USEPETSKILLSLOT": the skill in pet slot 0-4 on the current target.
    void UsePetSkillSlot(int32_t iSlot, CAppObjectBase* pkTarget);
    void ArmPetSkill(CAppSkillObjectBase* pkSkill);
    void DisarmPetSkill();
    void SelectPetSkill(CAppSkillObjectBase* pkSkill);
    void ClearPetSkillSelection();
    CAppSkillObjectBase* GetSelectedPetSkill() const { return m_pkSelectedPetSkill; }
    uint8_t GetArmedPetSlot() const { return m_ucArmedPetSlot; }
    // Server: a pet slot takes a pet-list position (act type 10 only, an empty slot only), a slot empties, a
    // skill's cooldown in milliseconds.
    void SetPetSkillSlot(int32_t iActType, int32_t iIndex, int32_t iPosition);
    void ClearPetSkillSlot(int32_t iIndex);
    void SetPetSkillCooldown(int32_t iPosition, int32_t iMilliseconds);
    void RefreshPetView();
    void RefreshPetIcons();
    // The pet part: the equipped pet item's name ("DID_PET_SKILL_ITEMNAME") and face image, and the slot buttons
    // 1-5 a combat pet (record kind 2) has opened and reached the level of.
    void UpdatePetFace();
    void RefreshPetSlotButtons();
    void ClearPetView();
    // The game layout's pet controls the services show: the face image "UID_SKILLVIEW_PETFACE" sized to its
    // control ("" or null clears it) and the slot buttons "UID_SKILLVIEW_PETSLOT1" to "...5".
    static void ShowPetFaceControl(const char* pcFile);
    static void ShowPetSlotControl(int32_t iSlot, bool bShow);
    void ConfirmDropPetSkill(int32_t iValue);
    // The pet icon of slot 0-4 ("DID_PETSKILL_ICONLIST"), null when empty.
    CAppIconData* GetPetIcon(int32_t iSlot) const;

private:
    // The lists' removal hook.
    static void OnListFreesSkill(void* pvWindow, const CAppSkillObjectBase* pkSkill);
    void BindTrees(UIForm* pkView);
    // Clones the template beside every land skill's cell that has no button yet.
    void BuildLandButtons();
    void BindNavalButtons();
    void ReleaseButtons();
    // The icon colour of a skill's record: white, grey at level 0, light red for another ship class.
    void IconShade(const CAppSkillObjectBase* pkSkill, float& fR, float& fG, float& fB) const;
    // The pet slot (0-4) whose position is the skill's, 255 for none.
    uint8_t PetSlotOf(const CAppSkillObjectBase* pkSkill) const;
    void SetPetIconsSelected(uint8_t ucSlot);
    CAppIconListData* IconsOfList(const CAppSkillList* pkList) const;
    // The empty place icon of a list position (the skill's records give its row and act type).
    void SetEmptyIcon(CAppIconListData* pkIcons, int32_t iPosition, const CAppSkillObjectBase* pkSkill);
    CAppSkillList* ListOfActType(int32_t iActType);

    CAppCombatSkillList m_kCombatList;
    CAppNavalSkillList m_kNavalList;
    CAppPetSkillList m_kPetList;
    NiRefPtr<UIForm> m_spView;
    NiRefPtr<UIForm> m_spLandTree;
    NiRefPtr<UIForm> m_spNavalTree;
    NiRefPtr<UIObjectBase> m_spLevelUpTemplate;
    NiRefPtr<UIObjectBase> m_spLandReset;
    NiRefPtr<UIObjectBase> m_spNavalReset;
    NiRefPtr<UIObjectBase> m_aspLandButtons[MAX_BUTTONS];
    NiRefPtr<UIObjectBase> m_aspNavalButtons[MAX_BUTTONS];
    CAppIconListData* m_apkGroupIcons[CAppCombatSkillList::GROUP_COUNT] = {};
    CAppSkillList* m_pkCurrentList = nullptr;
    int32_t m_iListMode = -1;
    int32_t m_aiSkillPoints[2] = {};
    int32_t m_aiResetPoints[2] = {};
    CAppIntData* m_apkSkillPointItems[2] = {};
    CAppIntData* m_apkResetPointItems[2] = {};
    CAppIntData* m_pkTabIndex = nullptr;
    CAppIconListData* m_pkLandIcons = nullptr;
    CAppIconListData* m_pkNavalIcons = nullptr;
    int32_t m_iActiveTab = 0;
    CAppFloatData* m_pkCastingTime = nullptr;
    NiRefPtr<UIObjectBase> m_spCastingBar;
    NiRefPtr<UIObjectBase> m_spCastEnd;
    uint8_t m_ucSelectedSlot = NO_SLOT;
    CAppSkillObjectBase* m_pkSelectedSkill = nullptr;
    uint8_t m_ucArmedSlot = NO_SLOT;
    float m_fCastDuration = 0.0f;
    int32_t m_iCastActType = 0;
    int32_t m_iCastRow = 0;
    int32_t m_iCastTargetID = -1;
    float m_afCastAt[3] = {};
    const CAppSkillActionRecord* m_pkCastRecord = nullptr;
    float m_fCastStart = 0.0f;
    uint8_t m_ucCasting = 0;
    uint8_t m_ucDeferredToggleSlot = 0;
    uint8_t m_ucDeferredToggleOn = 0;
    uint8_t m_ucArmedPetSlot = NO_SLOT;
    uint8_t m_ucSelectedPetSlot = NO_SLOT;
    CAppSkillObjectBase* m_pkSelectedPetSkill = nullptr;
    CAppIconListData* m_pkPetIcons = nullptr;
    CAppDataItem* m_pkPetItemName = nullptr;
};
