/*
 * Answers whether a skill book's prerequisite is met from the skill window's lists, and passes the
 * learn and class-init requests to the parameter protocol manager. The requests are dropped when
 * that manager is absent, and the caller is not told.
 */
#include "CAppClientItemUseLearnLinks.h"

#include "CAppUnansweredServices.h"

#include "AppClassRules.h"
#include "AppSkillTables.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppSkillList.h"
#include "CAppSkillUseChecker.h"
#include "CAppSkillWindow.h"

// Returns -1 when the question cannot be answered (no window, no parent record, or an act type
// outside 2 to 5), 0 when the parent is not in the list or its own parents are not learnt, and 1
// when they are. Act types 2 and 3 search the combat list, 4 and 5 the naval list; type 4, for
// example, makes bLand false and takes the naval one.
int32_t CAppClientItemUseLearnLinks::CheckSkillParent(int32_t iActType, const CAppSkillActionRecord* pkParent)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    const bool bLand = iActType == 2 || iActType == 3;
    if (!pkWindow || !pkParent || (!bLand && iActType != 4 && iActType != 5))
        return -1;
    CAppSkillList* pkList = bLand ? static_cast<CAppSkillList*>(pkWindow->GetCombatList())
                                  : static_cast<CAppSkillList*>(pkWindow->GetNavalList());
    // One byte longer than the record's field and zero-filled, so a code that fills the whole
    // field still ends in a null.
    char acCode[sizeof(pkParent->m_acPrototypeCode) + 1] = {};
    std::memcpy(acCode, pkParent->m_acPrototypeCode, sizeof(pkParent->m_acPrototypeCode));
    const std::int32_t iIndex = pkList->FindIndexByGroupCode(acCode);
    const CAppSkillObjectBase* pkSkill = iIndex >= 0 ? pkList->GetAt(iIndex) : nullptr;
    if (!pkSkill)
        return 0;
    return CAppSkillUseChecker::GetInstance()->CheckParentsLearnt(pkSkill, pkList) ? 1 : 0;
}

void CAppClientItemUseLearnLinks::SendLearnSkillBook(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType)
{
    if (CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get())
        pkParam->SendSkillBookLearn(usSerial, usSkillIndex, ucActType);
}

bool CAppClientItemUseLearnLinks::CanResetClass()
{
    // The refusal is fixed: each call reports the missing rule and answers false.
    ReportNotBuilt(CAppUnanswered::eClassResetRule);
    return false;
}

// The localized name of the character's origin class, as the status window keeps it; "" before the character is
// known.
std::string CAppClientItemUseLearnLinks::GetOriginClassName()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? GetClassName(pkStatus->GetOriginClassType()) : std::string();
}

void CAppClientItemUseLearnLinks::SendClassInit(uint16_t usValue)
{
    if (CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get())
        pkParam->SendParam162(usValue);
}
