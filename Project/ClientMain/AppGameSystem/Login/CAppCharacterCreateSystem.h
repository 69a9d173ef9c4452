// CAppCharacterCreateSystem: the character-creation screen's system. Keeps the choices of class, sex, hair,
// hair colour, eye colour and face in "DID_CCS_" data items whose observers update a preview character (the
// user actor with object id 0), animates the class's base statistics as bars, turns the preview, checks the
// chosen name and sends the creation request for the lowest free slot; the answer returns to the selection or
// explains the refusal.
//
// Created by the login stage's creation state when the screen opens and deleted when it is left (the destructor
// removes its items and observers). The state gives it the class points of the barracks scene (SetClassPoint)
// and forwards mouse messages and frames. The class statistics come from the installed source (none: 0).
// An AppSingletonBase singleton; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppCharClassInfo.h"
#include "NiVector3.h"

class CAppDataItem;
class CAppDataObserver;
class CAppUserActor;

class CAppCharacterCreateSystem : public AppSingletonBase<CAppCharacterCreateSystem>
{
public:
    static constexpr std::uint32_t CLASS_COUNT = 5;
    static constexpr std::uint32_t STAT_COUNT = 7;
    static constexpr std::uint32_t NO_CLASS = 21;
    static constexpr std::uint32_t MAX_NAME_UNITS = 13;

    // The seven base statistics of a class by its code letter; false when the code has none.
    using StatSource = bool (*)(char cClassCode, std::uint32_t auiStats[STAT_COUNT]);
    static void SetStatSource(StatSource pfnSource);
    // Code letter of a class index 0-4 ('W', '$', 'E', 'N', 'S'), 0 outside.
    static char GetClassLetter(std::uint32_t uiClass);

    static CAppCharacterCreateSystem* GetInstance();
    ~CAppCharacterCreateSystem() override;

    // The class choice: class 1 is stepped over in the direction of travel.
    void SetClass(std::uint32_t uiClass);
    std::uint32_t GetCurrentClass() const { return m_uiCurrentClass; }
    void SetSex(std::uint32_t uiSex);
    std::uint32_t GetCurrentSex() const { return m_uiCurrentSex; }
    // A new preview of the class and sex at the class point.
    void ShowPreview(std::uint32_t uiClass, std::uint32_t uiSex);
    // False when the preview refuses the value; on success the value's name text is set.
    bool SetHair(std::uint8_t ucValue);
    bool SetFace(std::uint8_t ucValue);
    void SetHairColor(std::uint8_t ucValue);
    void SetEyeColor(std::uint8_t ucValue);
    // The observers' rule: a refused hair or face value is skipped in the direction of travel.
    void StepHair(std::uint32_t uiValue);
    void StepFace(std::uint32_t uiValue);
    void LoadClassStats(std::uint32_t uiClass);

    // Name checks, then the creation request for the lowest free slot and the wait box.
    void CreateCharacter();
    void RecvCreateResult(std::uint32_t uiResult);

    // Window messages of the screen: the turn buttons and dragging; true when handled here.
    bool OnMouseMessage(std::uint32_t uiMessage, const char* pcControl, std::int32_t iMoveX, float fFrameTime);
    // Per frame: turning and the stat bars.
    void Update(float fTime, float fFrameTime);
    void TurnLeft(float fFrameTime);
    void TurnRight(float fFrameTime);

    void ShowProgressBox(const char* pcTextKey);
    void CloseProgressBox();

    // Set by the creation state from the barracks scene.
    void SetClassPoint(std::uint32_t uiClass, const NiVector3& kPoint);
    // "<node>-Camera" of the class's node in "BarrackSetting.ini".
    const char* GetClassCamera(std::uint32_t uiClass) const;
    // The barracks node a class stands at ("" past the classes).
    const char* GetClassNode(std::uint32_t uiClass) const;
    const CAppCharClassInfo& GetCreationRecord() const { return m_kRecord; }
    std::int32_t GetTurnDirection() const { return m_iTurnDirection; }
    bool IsDragging() const { return m_bDragging; }
    std::uint32_t GetStatTarget(std::uint32_t uiIndex) const
    {
        return uiIndex < STAT_COUNT ? m_auiStatTargets[uiIndex] : 0;
    }
    std::uint32_t GetStatMaximum() const { return m_uiStatMaximum; }
    // The preview (user actor 0), or null.
    CAppUserActor* GetPreview() const;

private:
    class ItemObserver;

    CAppCharacterCreateSystem();
    CAppDataItem* MakeItem(const char* pcName, std::int32_t iType);
    void Observe(CAppDataItem* pkItem, void (CAppCharacterCreateSystem::*pfnOnChange)(std::uint32_t));
    void OnClassItem(std::uint32_t uiValue);
    void OnSexItem(std::uint32_t uiValue) { SetSex(uiValue); }
    void OnHairColorItem(std::uint32_t uiValue) { SetHairColor(static_cast<std::uint8_t>(uiValue)); }
    void OnEyeColorItem(std::uint32_t uiValue) { SetEyeColor(static_cast<std::uint8_t>(uiValue)); }
    void SetAppearanceText(CAppDataItem* pkItem, std::uint32_t uiKind, std::uint32_t uiValue);
    void Step(CAppDataItem* pkItem, std::uint32_t uiValue, std::uint32_t& uiPrevious, std::uint32_t& uiDepth,
              bool (CAppCharacterCreateSystem::*pfnApply)(std::uint8_t));
    std::uint32_t ItemValue(const CAppDataItem* pkItem) const;

    CAppCharClassInfo m_kRecord;
    CAppDataItem* m_pkName = nullptr;
    CAppDataItem* m_pkHair = nullptr;
    std::uint32_t m_uiPreviousHair = 0;
    CAppDataItem* m_pkHairColor = nullptr;
    CAppDataItem* m_pkEyeColor = nullptr;
    CAppDataItem* m_pkFace = nullptr;
    std::uint32_t m_uiPreviousFace = 0;
    CAppDataItem* m_pkSex = nullptr;
    std::uint32_t m_uiCurrentSex = 1;
    CAppDataItem* m_pkClass = nullptr;
    std::uint32_t m_uiCurrentClass = NO_CLASS;
    CAppDataItem* m_pkClassText = nullptr;
    CAppDataItem* m_pkSexText = nullptr;
    CAppDataItem* m_pkHairColorText = nullptr;
    CAppDataItem* m_pkEyeColorText = nullptr;
    CAppDataItem* m_pkHairText = nullptr;
    CAppDataItem* m_pkFaceText = nullptr;
    CAppDataItem* m_pkClassDesc = nullptr;
    std::array<std::string, CLASS_COUNT> m_akCameras;
    std::array<std::string, CLASS_COUNT> m_akNodes;
    std::array<NiVector3, CLASS_COUNT> m_akPoints = {};
    std::int32_t m_iProgressBoxID = -1;
    std::array<CAppDataItem*, STAT_COUNT> m_apkStats = {};
    std::array<std::uint32_t, STAT_COUNT> m_auiStatTargets = {};
    std::uint32_t m_uiStatMaximum = 0;
    bool m_bDragging = false;
    std::int32_t m_iTurnDirection = 2;
    std::uint32_t m_uiHairDepth = 0;
    std::uint32_t m_uiFaceDepth = 0;
    std::vector<std::unique_ptr<ItemObserver>> m_kObservers;
};
