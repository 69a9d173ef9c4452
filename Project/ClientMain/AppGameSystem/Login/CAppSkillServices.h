// CAppSkillServices: what the skill lists, the skill-use checker and the skill window ask of systems built
// elsewhere: the avatar's action request and position, the action request gate's skill requests, the inventory's
// bullet and shell slots, the quick-slot bar's links, the developer skill tools, the player's messages and the
// summoned pet's skill slots. Every operation is pure: the client answers them with its skill links
// (CAppClientSkillLinks), which name what its build does not have in the list of unanswered services. Until
// something is installed (a library's own test, a tool) Get answers with a stand-in that writes "skill services
// are not installed" to the debug log once and answers neutrally (no avatar, nothing sent, no quick-slot links).
// Tests derive their doubles from the neutral stub of the login test support (CAppSkillServicesStub).
//
// The client installs its implementation with Set; Get never returns null. The installed object is not owned.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppObjectBase;
class CAppSkillObjectBase;

class CAppSkillServices
{
public:
    // "No position": FLT_MAX in all three coordinates.
    static const float NO_POSITION;
    // What the quick-slot bar answers when no slot links a skill.
    static constexpr int32_t NO_QUICK_SLOT = 120;

    virtual ~CAppSkillServices();
    static CAppSkillServices& Get();
    // Null restores the not-installed stand-in.
    static void Set(CAppSkillServices* pkServices);
    static bool IsInstalled();

    // --- The avatar ---
    virtual bool HasAvatar() = 0;
    // The avatar's action request for a skill; false without an avatar.
    virtual bool RequestAvatarAction(CAppObjectBase* pkTarget, int32_t iActType, CAppSkillObjectBase* pkSkill, float fX,
                                     float fY, float fZ) = 0;
    virtual bool GetAvatarPosition(float& fX, float& fY, float& fZ) = 0;
    virtual CAppObjectBase* GetAvatarObject() = 0;
    // The target panel's current target object, null without one.
    virtual CAppObjectBase* GetCurrentTarget() = 0;

    // --- The action request gate (act family 4, 10, 11, 12, 14) ---
    virtual bool RequestCast(int32_t iActType, uint8_t ucSlot, const CAppObjectBase* pkTarget, float fX, float fY,
                             float fZ) = 0;
    virtual bool RequestTargetSkill(int32_t iActType, uint32_t uiSecondID, uint32_t uiTargetID, float fX, float fY,
                                    float fZ, const std::vector<uint8_t>& kBullets, uint8_t ucSlot) = 0;
    virtual bool RequestGroundSkill(int32_t iActType, float fX, float fY, float fZ,
                                    const std::vector<uint8_t>& kBullets, uint8_t ucSlot) = 0;
    virtual bool RequestNavalPosition(float fX, float fY, float fZ, int32_t iActType, int32_t iWeapon,
                                      const std::vector<uint8_t>& kShells, uint8_t ucSlot) = 0;
    virtual bool RequestNavalSkill(int32_t iActType, uint8_t ucSlot, int32_t iMode, uint32_t uiTargetID) = 0;

    // --- Inventory ---
    // The bag slots of the linked bullets (land skills) and of a ship weapon's shells.
    virtual void GetBulletSlots(std::vector<uint8_t>& kSlots) = 0;
    virtual void GetShellSlots(int32_t iWeapon, std::vector<uint8_t>& kSlots) = 0;
    // The checker's shell check of a naval position skill fired from the ship weapon (shows its own message).
    virtual bool CheckShells(const CAppSkillObjectBase* pkSkill, int32_t iWeapon) = 0;

    // --- Quick-slot bar ---
    // The first quick slot that links the skill, NO_QUICK_SLOT for none.
    virtual int32_t FindQuickSlotOf(const CAppSkillObjectBase* pkSkill) = 0;
    virtual void ClearQuickSlot(int32_t iSlot) = 0;
    virtual void LinkQuickSlot(int32_t iSlot, CAppSkillObjectBase* pkSkill) = 0;
    // What the bar's icons of a skill's links show as the skill window changes it: its cooldown (eCooldown), the
    // second timer of every skill link (eCooldownAll, fTotal seconds, no skill), the armed mark (eToggled, bOn),
    // the selection mark (eSelected: the skill's links on with bOn, every other skill link off) and a toggle
    // skill's own on or off state (eUsable: the skill's state byte).
    enum class QuickSlotSkillState
    {
        eCooldown,
        eCooldownAll,
        eToggled,
        eSelected,
        eUsable
    };
    virtual void ShowSkillOnQuickSlots(QuickSlotSkillState eState, const CAppSkillObjectBase* pkSkill, bool bOn,
                                       float fTotal) = 0;

    // --- What the skill-use checker reads ---
    virtual bool IsFishing() = 0;
    // The land world (cooldown refusals are silent there: the skill is armed instead).
    virtual bool IsLandWorld() = 0;
    // A dock or port world, where no skill is used.
    virtual bool IsDockOrPortWorld() = 0;
    // The main HUD's figure mode; an act request pending at the gate.
    virtual bool IsFigureMode() = 0;
    virtual bool IsActPending() = 0;
    // The seated avatar stands up (position family 8 {0}).
    virtual void SendStandUp() = 0;
    // The action points at hand: the character's ACT on land (side 0), the current ship's at sea (1).
    virtual int32_t GetActionPoints(int32_t iSide) = 0;
    // The avatar's weapon type (0-7, -1 none) and whether the weapon set's second slot holds equipment.
    virtual int32_t GetAvatarWeaponType() = 0;
    virtual bool HasSecondSlotEquipment() = 0;
    // The inventory's bullet test of a record (shows its own message); true when nothing is needed.
    virtual bool CheckBullets(const CAppSkillObjectBase* pkSkill) = 0;
    // 0 usable, 1 no avatar ship, 2 the ship's state forbids skills, 3 a special weapon is busy.
    virtual int32_t GetShipSkillState() = 0;
    // The record's ship class is empty or the current ship's.
    virtual bool IsShipClassOk(const CAppSkillObjectBase* pkSkill) = 0;
    // The avatar's combat level.
    virtual int32_t GetCombatLevel() = 0;
    // The character's class (-1 unknown) and the class name of the current ship ("" without one).
    virtual int32_t GetCharacterClass() = 0;
    virtual std::string GetCurrentShipClassName() = 0;
    // The cast-time modifiers of the character (addend ms, factor).
    virtual void GetCastModifiers(float& fAddend, float& fFactor) = 0;

    // --- What the skill window sends and starts ---
    // Parameter family 41 {slot, table kind, row} and 36 {side}; act family 6 {0} (cast cancel) and 45 {slot}.
    virtual bool SendLevelUp(uint8_t ucSlot, uint8_t ucActType, uint16_t usRow) = 0;
    virtual bool SendSkillReset(uint8_t ucSide) = 0;
    virtual bool SendCastCancel() = 0;
    virtual bool SendToggleOff(uint8_t ucSlot) = 0;
    // The bonus-skill quiz: the answers (6, 78: answered 1 or timed out 0, the count, the faces) and the cancel (6,
    // 80).
    virtual bool SendBonusAnswers(uint8_t ucAnswered, const uint8_t* pucFaces, uint32_t uiCount) = 0;
    virtual bool SendBonusCancel() = 0;
    // The avatar's cast action, its skill start, its skill position and its waiting byte and target list.
    virtual void StartAvatarCast(int32_t iActType, int32_t iRow, float fCastMs, int32_t iTargetID, float fX, float fY,
                                 float fZ) = 0;
    virtual void StartAvatarSkill(int32_t iActType, int32_t iRow, int32_t iValue, int32_t iTargetID) = 0;
    virtual void SetAvatarSkillPosition(float fX, float fY, float fZ) = 0;
    // The combat reservation cleared, the gate's pending act cleared, the area-skill cursor (range) and the mouse.
    virtual void ClearReservation() = 0;
    virtual void ClearActPending() = 0;
    virtual void SetAreaCursor(bool bOn, float fRange) = 0;
    virtual bool IsAreaCursorOn() = 0;
    virtual void SetMouseCursor(uint32_t uiCursor) = 0;
    // The global time in seconds; whether the current map is a land map.
    virtual float GetGlobalTime() = 0;
    virtual bool IsLandMap() = 0;

    // --- Stage, messages, pets ---
    // Whether a developer skill tool state is the current stage state (lists then accept unknown skills).
    virtual bool IsSkillToolState() = 0;
    // The string table's entry of the key through the game message dispatcher.
    virtual void ShowMessage(const char* pcKey) = 0;
    // The summoned pet's skill in slot 0-4 (0xFFFF empty); false without a pet record.
    virtual bool GetPetSkillSlot(int32_t iSlot, uint16_t& usPosition) = 0;

    // --- The summoned pet's skills (pet system, pet command bar) ---
    // The summoned pet's record: type, kind and level; false without one.
    virtual bool GetPetInfo(int32_t& iType, int32_t& iKind, int32_t& iLevel) = 0;
    // The record's slot 0-4 takes the pet-list position (0xFFFF empties it).
    virtual void SetPetSkillSlot(int32_t iSlot, uint16_t usPosition) = 0;
    // The pet's world object (null when it is not in the world) and its action state (-1 without).
    virtual CAppObjectBase* GetPetObject() = 0;
    virtual int32_t GetPetActionState() = 0;
    // Act family 120 {target's second id, u8 position} and 121 {x, y, z, u8 position}.
    virtual bool SendPetSkillOnTarget(uint32_t uiSecondID, uint8_t ucPosition) = 0;
    virtual bool SendPetSkillAtPosition(float fX, float fY, float fZ, uint8_t ucPosition) = 0;
    virtual void SetPetAreaCursor(bool bOn, float fRange) = 0;
    virtual bool IsPetAreaCursorOn() = 0;
    // The pet command bar's selection (iMark 0) or armed (1) mark on the pet slot's icon, 255 for none.
    virtual void MarkPetCommandBar(int32_t iMark, uint8_t ucSlot) = 0;
    virtual void SetPetCommandBarCooldown(uint8_t ucSlot, float fTotal) = 0;
    // The command bar rebuilds its pet-skill icons; the inventory and the quick slots refresh.
    virtual void RefreshPetCommandBar() = 0;
    virtual void RefreshInventoryAndQuickSlots() = 0;
    // The quick-slot bar takes the skills' tints again.
    virtual void RefreshQuickSlotTints() = 0;
    // Parameter family 46 {u8 pet slot, u16 the skill position that slot holds}: the pet forgets that skill.
    virtual bool SendDropPetSkill(uint8_t ucSlot, uint16_t usPosition) = 0;
    // A confirmation box with the key's text whose OK button runs the command with the argument.
    virtual void ShowConfirmation(const char* pcKey, const char* pcCommand, const char* pcArgument) = 0;

    // --- The pet part of the skill view ---
    // The equipped pet item's name; false without an equipped pet item.
    virtual bool GetPetItemName(std::string& kName) = 0;
    // The equipped pet's face name from its resource record: 1 with a face name, 0 when the pet's table row has no
    // resource record, -1 when the pet has no table row.
    virtual int32_t GetPetFaceName(std::string& kFace) = 0;
    // The pet image folder of the path layout (ends with a separator).
    virtual std::string GetPetImageFolder() = 0;
    virtual bool FileExists(const char* pcPath) = 0;
    // The face control shows the image file at the control's size; "" clears it.
    virtual void ShowPetFace(const char* pcFile) = 0;
    // The pet record's slot k (1-5): the pet level it needs and its open flag; false without a pet record.
    virtual bool GetPetSlotRule(int32_t iSlot, int32_t& iLevel, int32_t& iOpen) = 0;
    // Slot button k (1-5) of the pet part shown or hidden.
    virtual void ShowPetSlotButton(int32_t iSlot, bool bShow) = 0;
    // An OK message box with the literal text and caption.
    virtual void ShowErrorBox(const char* pcText, const char* pcCaption) = 0;
};
