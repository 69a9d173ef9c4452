// CAppConditionCheatSystem: the condition cheat window ("UID_CONDITIONCHEAT_VIEW"): five on/off switches whose
// changes send their GM words ("neverdie"/"neverdiefree", "observer 1"/"observer 0", "clearinven",
// "onekill"/"onekillfree", "critical"), seven amounts sent with what was typed in their edit boxes, the target
// killed ("targetdie"), and a list of named macros (the groups of its cheat-data store) run by name.
//
// An amount must be digits (a "-" in front for the keywords that take one, see IsSignedAmount): anything else
// sends nothing, so a typed value can never add words to the line. The macro store is read from the cheat-data
// file given to LoadMacros (the client reads "ConditionCheatGMSystem.xml" of the settings folder when present).
//
// An AppSingletonBase singleton created by BindUI's caller on first use; main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "AppSingletonBase.h"
#include "CAppCheatDataList.h"
#include "CAppDevUIFinder.h"

class CAppBoolCheat;
class CAppStructListData;
class UIEditBox;
class UIListControl;

class CAppConditionCheatSystem : public AppSingletonBase<CAppConditionCheatSystem>
{
public:
    static constexpr std::int32_t AMOUNT_COUNT = 7;
    static constexpr std::int32_t SWITCH_COUNT = 5;

    static CAppConditionCheatSystem* GetInstance();
    ~CAppConditionCheatSystem() override;

    // Finds the view, the macro list control and the seven amount boxes, then refills the macro list.
    void BindUI(const CAppDevUIFinder& kFinder);
    // Reads the macro store from a cheat-data file (or a folder of text groups) and refills the macro list.
    bool LoadMacros(const char* pcPath);

    // Shown: hide; hidden: show and clear the macro selection. Nothing without a view.
    void Toggle();
    void Hide();
    bool IsShown() const;
    // An index below the row count selects; -1 clears; any other is ignored.
    void SelectMacro(std::int32_t iIndex);
    std::int32_t GetSelectedMacro() const { return m_iSelectedMacro; }
    // Runs the selected macro's group; false without a selection or when nothing ran.
    bool RunSelectedMacro();
    // Sends the keyword with its amount box's text; false when no pair has the keyword or the text is no amount.
    bool SendAmount(const char* pcKeyword);
    // Sends "targetdie".
    bool SendTargetDie();

    static bool IsSignedAmount(const char* pcKeyword);
    const CAppCheatDataList& GetMacros() const { return m_kMacros; }
    CAppStructListData* GetMacroList() const { return m_pkMacroList; }

private:
    CAppConditionCheatSystem();
    void RefillMacroList();

    struct AmountPair
    {
        const char* m_pcKeyword;
        const char* m_pcEditName;
        UIEditBox* m_pkEdit;
    };

    std::unique_ptr<CAppBoolCheat> m_akSwitches[SWITCH_COUNT];
    AmountPair m_akAmounts[AMOUNT_COUNT];
    CAppCheatDataList m_kMacros;
    UIObjectBase* m_pkView = nullptr;
    UIListControl* m_pkMacroControl = nullptr;
    CAppStructListData* m_pkMacroList = nullptr;
    std::int32_t m_iSelectedMacro = -1;
};
