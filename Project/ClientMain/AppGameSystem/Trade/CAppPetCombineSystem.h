// CAppPetCombineSystem: the pet combine window "UID_PETCOMBINE_VIEW" of an NPC. Three slots take bag items: a pet
// combine item (0), a pet combine help item (1) and the pet (2). The window shows the pet's grade, its three trait
// bars (courage, patience, wisdom), the bars as the combine item would leave them and the trait grades, the cost
// ((level + grade + 1) x 1000 gelt) and whether the request can go. Execute locks the player's input and plays the
// four progress frames for five ticks of "changegemitem"; then the 6-byte request (item-use family 15 subtype 41)
// leaves. The server's answer (result 15/43, refusal 15/42) drives a small state machine: a critical result plays
// the frames again with its own animations, the result's messages, social action and sound follow, and the trait
// bars grow to their new values at 500 a second before the window is idle again and the input is released.
//
// An AppSingletonBase singleton created on first use; it owns its data items, the layouts own the controls (held
// by reference from BindControls). The pet system's per-frame step calls Update. The client is reached through
// CAppItemServiceHost. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppItemServiceFrame.h"
#include "NiRefPtr.h"

class CAppIconListData;
class CAppItemBase;
struct CAppPetRecord;
class UIAniStateImage;
class UIObjectBase;
class UIProgressBar;
class UIStateImage;

// The request of family 15 subtype 41: pet serial, combine item serial, help serial (0xFFFF none).
struct CAppPetCombineRequest
{
    static constexpr std::uint32_t SIZE = 6;
    std::uint16_t m_usPet = 0xFFFF;
    std::uint16_t m_usCombine = 0xFFFF;
    std::uint16_t m_usHelp = 0xFFFF;

    // Little-endian.
    void Write(std::uint8_t (&aucOut)[SIZE]) const;
};

// The answer of family 15 subtype 43.
struct CAppPetCombineResult
{
    static constexpr std::uint32_t SIZE = 42;
    std::uint16_t m_usSerial = 0xFFFF;
    std::int32_t m_iCode = 0;
    std::int32_t m_iGrade = 0;
    std::int32_t m_aiTraits[3] = {};
    std::int32_t m_aiTraitGrades[3] = {};
    std::int32_t m_iCritical = 0;

    // False for a payload shorter than the record.
    bool Read(const char* pcMsg, std::uint32_t uiLength);
};

// What the window shows of a pet item's pet record (CAppPetRecord reads it).
struct CAppPetCombinePet
{
    CAppPetCombinePet() = default;
    explicit CAppPetCombinePet(const CAppPetRecord& kRecord);

    std::int32_t m_iLevel = 0;
    std::int32_t m_iKind = 0;  // 2: a pet that can be combined
    std::int32_t m_iState = 0; // 2 dead, 3 sealed
    std::int32_t m_iGrade = 0; // 0-4
    std::int32_t m_aiTraits[3] = {};
    std::int32_t m_aiTraitGrades[3] = {4, 4, 4}; // 0 S, 1 A, 2 B, 3 C, 4 none
};

class CAppPetCombineSystem : public AppSingletonBase<CAppPetCombineSystem>
{
public:
    static constexpr std::int32_t SERVICE = 11;
    static constexpr std::int32_t SLOT_COUNT = 3;
    static constexpr std::int32_t COMBINE_SLOT = 0, HELP_SLOT = 1, PET_SLOT = 2;
    static constexpr std::uint16_t NO_SERIAL = 0xFFFF;
    static constexpr std::uint16_t ANY_SLOT = 0xFFFF;
    static constexpr std::int32_t TRAIT_COUNT = 3;
    static constexpr std::int32_t TRAIT_MAX = 10000;
    static constexpr std::int32_t MAX_GRADE = 4;
    static constexpr std::int32_t COMBINABLE_KIND = 2;
    static constexpr std::int32_t ALL_TRAITS = 3;
    static constexpr double BAR_SPEED = 500.0;
    static constexpr float TICK_SECONDS = 0.3f;
    static constexpr float CRITICAL_SECONDS = 1.1f;
    static constexpr const char* ICON_LIST = "DID_PET_COMBINE_ICONLIST";
    static constexpr const char* NAME_TEXT = "DID_PET_COMBINE_ITEMNAME";
    static constexpr const char* STATE_TEXT = "DID_PET_COMBINE_STATE";
    static constexpr const char* GELT_TEXT = "DID_PET_COMBINE_GELT";
    static constexpr const char* TICK_SOUND = "changegemitem";

    // The combine state machine.
    enum eCombineState : std::int32_t
    {
        eChanged = 0,  // a success that changed the pet
        eFailed = 1,   // a failure (or a success that changed nothing)
        eMessages = 2, // the result's messages, action and sound
        eProgress = 3, // the progress frames run; the request leaves when they end
        eWaiting = 4,  // the request is out
        eGrowing = 5,  // the bars grow to their new values
        eCritical = 6, // a critical result: the loop animation and the frames again
        eCriticalRun = 7,
        eIdle = 9
    };
    enum eStep : std::int32_t
    {
        eStepStart = 0,
        eStepRunning = 1,
        eStepDone = 2
    };
    enum eCriticalKind : std::int32_t
    {
        eCriticalFail = 0,
        eCriticalSuccess = 1,
        eCriticalNone = 2,
        eCriticalUnset = 3
    };

    static CAppPetCombineSystem* GetInstance();
    ~CAppPetCombineSystem() override;

    // Finds the grade image, the bars, the grade images and the critical animations in the loaded layouts.
    void BindControls();
    bool IsOpen() const { return m_kFrame.IsOpen(); }
    // False, nothing shown, when the form, the inventory window or the OK button does not exist. A window that is
    // already open stays as it is.
    bool Open();
    // Ends any attempt (the input released) and empties the window.
    void Close();
    // The log-out reset.
    void Reset();

    // A bag item into a slot (0-2, or ANY_SLOT to let its kind choose); ignored while busy.
    void PlaceFromBag(std::uint16_t usBagIndex, std::uint16_t usSlot);
    // Refused while busy.
    void RemoveSlot(std::uint16_t usSlot);
    void ClearSlots();
    // Starts an attempt: the input locked, the progress frames; ignored while one runs.
    void Execute();
    // Every frame (from the pet system's step): the bars, the state machine, the progress frames.
    void Update(float fAccumulateTime, float fDeltaTime);

    // The server's answers. OnResult is false when the serial names no pet item with a pet record.
    bool OnResult(const CAppPetCombineResult& kResult);
    void OnRequestRefused(std::int32_t iCode);
    // 15/42 and 15/43 payloads; false for a short one or another subtype (nothing applied).
    bool OnAnswer(std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength);

    CAppItemBase* GetPetItem() const { return SlotItem(PET_SLOT); }
    // 0 without a pet.
    std::int32_t GetCost() const;
    bool IsReady() const;
    bool IsBusy() const { return m_ucBusy != 0; }
    bool IsInputLocked() const { return m_bInputLocked; }
    std::int32_t GetCombineState() const { return m_iCombineState; }
    std::int32_t GetProgressState() const { return m_iProgressState; }
    std::int32_t GetBarState() const { return m_iBarState; }
    std::int32_t GetCriticalKind() const { return m_iCritical; }
    double GetShownTrait(std::int32_t iTrait) const;
    double GetTargetTrait(std::int32_t iTrait) const;
    const CAppPetCombinePet& GetPet() const { return m_kPet; }
    const CAppPetCombineRequest& GetRequest() const { return m_kRequest; }
    std::uint16_t GetSlotSerial(std::int32_t iSlot) const;
    CAppIconListData* GetIconList() const { return m_pkIcons; }
    const CAppItemServiceFrame& GetFrame() const { return m_kFrame; }
    const CAppDataItemSet& GetTexts() const { return m_kItems; }

private:
    CAppPetCombineSystem();
    CAppItemBase* SlotItem(std::int32_t iSlot) const;
    void SetSlot(CAppItemBase* pkItem, std::int32_t iSlot);
    void PlaceCombineItem(CAppItemBase* pkItem, std::uint16_t usSlot);
    void SetPetInfo(const CAppPetCombinePet& kPet);
    // The trait the slot-0 item raises (0-2, 3 all) and by how much; false without a combine item.
    bool CombineEffect(std::int32_t& iTrait, std::int32_t& iIncrease) const;
    void RefreshGrade() const;
    void RefreshTraitBars() const;
    void RefreshTraitGrades() const;
    void RefreshPredictedBars() const;
    void RefreshState();
    void ClearDisplay() const;
    bool AnyTraitChanged() const;
    void ShowTraitMessages(bool bSuccess) const;
    void SendRequest();
    // The attempt is over: busy, the input lock and the critical kind cleared, the window idle.
    void EndAttempt();
    void LockInput(bool bLock);
    void StepBars(float fDeltaTime);
    void StepCombine();
    void StepProgress(float fAccumulateTime);

    CAppDataItemSet m_kItems;
    CAppItemServiceFrame m_kFrame;
    CAppIconListData* m_pkIcons = nullptr;
    NiRefPtr<UIStateImage> m_spGrade;
    NiRefPtr<UIProgressBar> m_aspBars[TRAIT_COUNT];
    NiRefPtr<UIProgressBar> m_aspPredicted[TRAIT_COUNT];
    NiRefPtr<UIObjectBase> m_aaspTraitGrades[TRAIT_COUNT][4];
    NiRefPtr<UIAniStateImage> m_spCriticalLoop;
    NiRefPtr<UIAniStateImage> m_spCriticalSuccess;
    std::uint16_t m_ausSlots[SLOT_COUNT] = {NO_SERIAL, NO_SERIAL, NO_SERIAL};
    CAppPetCombineRequest m_kRequest;
    CAppPetCombinePet m_kPet;
    double m_adShown[TRAIT_COUNT] = {};
    double m_adTarget[TRAIT_COUNT] = {};
    std::int32_t m_iTicks = 0;
    float m_fStartTime = 0.0f;
    std::uint8_t m_ucBusy = 0;
    bool m_bInputLocked = false;
    std::int32_t m_iCombineState = eIdle;
    std::int32_t m_iCritical = eCriticalUnset;
    std::int32_t m_iProgressState = eStepDone;
    std::int32_t m_iBarState = eStepDone;
};
