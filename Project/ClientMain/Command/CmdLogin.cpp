/*
 * Turns button clicks and list choices of the login screens into calls on the one CAppLoginSystem,
 * which holds the state of the flow and the current group, world and character. A list row first
 * stores its index there; a button, or the same row on a double click, then acts on what is
 * stored. Deleting a character or moving to creation needs state 14 and moving back needs state
 * 16, so such a command does nothing if the flow has moved on.
 */
#include "CmdLogin.h"

#include <cstdlib>
#include <string>

#include "CAppCharacterCreateSystem.h"
#include "CAppDataRegistry.h"
#include "CAppLoginStage.h"
#include "CAppLoginSystem.h"
#include "CAppNetMessageBox.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"

namespace
{
// Goes to the stage manager's ChangeState, not to CAppLoginSystem::SetState like the bare numbers
// below.
constexpr std::int32_t LOGIN_STATE = 3;
} // namespace

std::int32_t CmdLogin::Execute()
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    // No account or password is handed over here; the result of the connect only decides which box
    // appears.
    if (pkLogin->ConnectLoginServer())
        pkLogin->ShowProgressBox("PROCESSLOGIN");
    else
        ShowNetBox("FAILURE", "SERVER_FAIL_RECV");
    return 0;
}

std::int32_t CmdAlreadyUserPush::Execute()
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    pkLogin->SetState(2);
    // Copies: the login replaces what it remembers.
    const std::string kAccount(pkLogin->GetRememberedAccount());
    // Not const, unlike the account, because the characters are overwritten below.
    std::string kPassword(pkLogin->GetRememberedPassword());
    pkLogin->Login(kAccount.c_str(), kPassword.c_str(), 0);
    // Zeroes this local copy only, and has to stay after Login, which reads the same buffer.
    for (char& c : kPassword)
        c = 0;
    return 0;
}

std::int32_t CmdSetCurSelectGroup::Execute()
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    // The index is stored before a double click enters, since EnterGroup takes no index of its
    // own.
    pkLogin->SetCurGroupIndex(static_cast<std::uint16_t>(m_iSelectedIndex));
    if (m_bDoubleClick)
        pkLogin->EnterGroup();
    return 0;
}

bool CmdLoginIndexArgument::SetArgument(const char* pcArgument)
{
    char* pcEnd = nullptr;
    // Without digits strtol leaves pcEnd at the start of the text, which tells "abc" or an empty
    // text apart from a real "0".
    const long lValue = pcArgument ? std::strtol(pcArgument, &pcEnd, 10) : 0;
    // "3" gives 3, while null, empty or "abc" give 0xFFFF. The cast keeps the low 16 bits, so "-1"
    // and "65535" also end up as 0xFFFF.
    m_usIndex = pcArgument && pcEnd != pcArgument ? static_cast<std::uint16_t>(lValue) : 0xFFFF;
    // Every text is accepted, because a missing index is a valid request to use the current
    // selection.
    return true;
}

std::int32_t CmdSelectGroup::Execute()
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    // 0xFFFF leaves the group chosen earlier by CmdSetCurSelectGroup in place.
    if (m_usIndex != 0xFFFF)
        pkLogin->SetCurGroupIndex(m_usIndex);
    pkLogin->EnterGroup();
    return 0;
}

std::int32_t CmdBackSelectGroup::Execute()
{
    CAppLoginSystem::GetInstance()->SetState(5);
    return 0;
}

std::int32_t CmdSetCurSelectWorld::Execute()
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    pkLogin->SetCurWorldIndex(static_cast<std::uint16_t>(m_iSelectedIndex));
    if (m_bDoubleClick)
        pkLogin->SelectWorld();
    return 0;
}

std::int32_t CmdSelectWorld::Execute()
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    if (m_usIndex != 0xFFFF)
        pkLogin->SetCurWorldIndex(m_usIndex);
    pkLogin->SelectWorld();
    return 0;
}

std::int32_t CmdGotoLoginState::Execute()
{
    CAppLoginSystem::GetInstance()->GoToLogin();
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    // GoToLogin has already run whatever the stage is; only the stage's own state change is
    // limited to the login stage, where LOGIN_STATE has its meaning.
    if (pkStage && NiCastTo<CAppLoginStage>(pkStage))
        pkStages->ChangeState(LOGIN_STATE);
    return 0;
}

std::int32_t CmdSetCurSelectCharacter::Execute()
{
    CAppLoginSystem::GetInstance()->SetCurSelecetCharacter(static_cast<std::uint8_t>(m_iSelectedIndex));
    return 0;
}

std::int32_t CmdSelectCharacter::Execute()
{
    CAppLoginSystem::GetInstance()->SelectCharacter();
    return 0;
}

std::int32_t CmdDeleteCharacter::Execute()
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    // The marker is tested at 16 bits, before the cast; narrowed first, it would become slot 255.
    // The selection happens ahead of the state test, so a given slot is stored even when no
    // question follows.
    if (m_usIndex != 0xFFFF)
        pkLogin->SetCurSelecetCharacter(static_cast<std::uint8_t>(m_usIndex));
    if (!pkLogin->IsState(14) || pkLogin->GetCharacterCount() == 0)
        return 0;
    constexpr std::int32_t TWO_BUTTONS = 1;
    CAppStringTable* pkStrings = CAppStringTable::Get();
    // A copy, so the title does not depend on its pointer outlasting the second GetString call.
    const std::string kTitle(pkStrings->GetString(" "));
    // Nothing is deleted here. The login system keeps the box's ID, and the request goes out when
    // the confirming button runs CmdSendDeleteCharacter.
    pkLogin->SetDeleteBoxID(CAppNetMessageBox::Get()->Show(kTitle.c_str(), pkStrings->GetString("MSG_CHECKDELCHAR"),
                                                           TWO_BUTTONS, true, "CID_SENDDELETECHARACTER", false));
    return 0;
}

std::int32_t CmdSendDeleteCharacter::Execute()
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    // Tested again because the question may be answered after the flow has left state 14.
    if (pkLogin->IsState(14))
        pkLogin->SendDeleteCharacter();
    return 0;
}

std::int32_t CmdGotoCreateCharacterState::Execute()
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    if (!pkLogin->IsState(14))
        return 0;
    if (pkLogin->GetCharacterCount() < CAppLoginSystem::SLOT_COUNT)
        pkLogin->SetState(16);
    else
        ShowNetBox(" ", "ERR_NOEMPTYCHARSLOT");
    return 0;
}

std::int32_t CmdGotoSelectCharacterState::Execute()
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    if (pkLogin->IsState(16))
        pkLogin->SetState(14);
    return 0;
}

bool CmdInsertCharacter::SetArgument(const char* pcArgument)
{
    m_kName = pcArgument ? pcArgument : "";
    return true;
}

std::int32_t CmdInsertCharacter::Execute()
{
    CAppDataItem* pkName = CAppDataRegistry::GetInstance()->Find("DID_CCS_NAME");
    // CreateCharacter takes no name, so the text must be in the data item before the call. An
    // empty text keeps what the item already holds, and creation still goes ahead.
    if (!m_kName.empty() && pkName && pkName->IsDataType(eSTRING))
        pkName->SetText(m_kName.c_str());
    if (CAppCharacterCreateSystem* pkCreate = CAppCharacterCreateSystem::GetInstancePointer())
        pkCreate->CreateCharacter();
    return 0;
}
