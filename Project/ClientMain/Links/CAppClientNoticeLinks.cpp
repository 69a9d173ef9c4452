/*
 * Carries out what the request notices ask by passing each call to the game singleton that does
 * the work: dialogs and boxes, the command manager, the protocol managers, the object registry or
 * the UI manager. One static object serves every call and keeps no data of its own; Install
 * registers it with CAppNoticeServices, and Uninstall takes it out again. Most methods fetch their
 * singleton anew and end quietly, or answer false, when the pointer is null. The helpers at the
 * top find the notice icons, turn string keys into text and build the picture path for the party
 * request dialog.
 */
#include "CAppClientNoticeLinks.h"

#include <cstdio>
#include <string>

#include "AppClassRules.h"
#include "AppObjectDefine.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppGameOptions.h"
#include "CAppMessageArg.h"
#include "CAppNetMessageBox.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPCTradeSystem.h"
#include "CAppPartyInviteNotice.h"
#include "CAppPartyMsgProtocolManager.h"
#include "CAppPartyRequestDialog.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppTradeMsgProtocolManager.h"
#include "CAppUIManager.h"
#include "CAppWarMsgProtocolManager.h"
#include "UIAnimationImage.h"
#include "UINode.h"

namespace
{
// Registered by address, so it has static lifetime; Uninstall compares the same address.
CAppClientNoticeLinks s_kNoticeLinks;

// The position in this table is the iKind of SetIconShown and PlaceIcon: 0 is "UID_MAIL_PARTY", 4
// is "UID_MAIL_PVP". Entry 0 is also the origin of the icon layout, so the order must not change.
const char* const s_apcNoticeIcons[] = {"UID_MAIL_PARTY", "UID_MAIL_TRADE", "UID_MAIL_QUEST", "UID_MAIL_NOTE",
                                        "UID_MAIL_PVP"};

UIObjectBase* FindNoticeIcon(std::int32_t iKind)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // With five entries, kinds 0 to 4 pass; -1 and 5 both give null, which the callers have to
    // test for.
    if (!pkUI || iKind < 0 || iKind >= static_cast<std::int32_t>(std::size(s_apcNoticeIcons)))
        return nullptr;
    return pkUI->FindObject(s_apcNoticeIcons[iKind]);
}

// The text of a key formatted with the arguments, or the key itself without a table.
std::string NoticeText(const std::string& kKey, const std::vector<std::string>& kArgs)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    // An empty key comes back as empty text without a table lookup.
    if (!pkTable || kKey.empty())
        return kKey;
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : kArgs)
        kValues.emplace_back(kArg);
    // Without arguments the plain lookup is used, so the formatter is not called with an empty
    // array.
    const char* pcText = kValues.empty() ? pkTable->GetString(kKey.c_str())
                                         : pkTable->FormatStringArgs(kKey.c_str(), kValues.data(), kValues.size());
    // A key for which the table gives null is shown as the key itself; building a std::string from
    // a null pointer would be undefined.
    return pcText ? pcText : kKey;
}

// The requester's picture: "<player folder><resource>\<resource>.png", with "_<letter>" before ".png" for a
// class letter other than '#'.
std::string RequestPicture(std::int32_t iClass, std::int32_t iFace)
{
    const char* pcResource = GetModelCode(iClass, iFace);
    // An empty path tells the caller there is no picture; it is handed on to the dialog as it is.
    if (!g_pkAppPathManager || !pcResource || !*pcResource)
        return std::string();
    const char cLetter = GetClassLetter(iClass);
    char acPath[CAppPathManager::PATH_SIZE * 2];
    // For a resource "abc", the letter 'K' gives "abc\abc_K.png" under the player folder, and '#'
    // gives "abc\abc.png". The zero letter must take the plain form too, since printed with %c it
    // would end the string before ".png".
    if (cLetter == '#' || cLetter == '\0')
        std::snprintf(acPath, sizeof acPath, "%s%s\\%s.png", g_pkAppPathManager->m_szUserPath, pcResource, pcResource);
    else
        std::snprintf(acPath, sizeof acPath, "%s%s\\%s_%c.png", g_pkAppPathManager->m_szUserPath, pcResource,
                      pcResource, cLetter);
    return acPath;
}
} // namespace

void CAppClientNoticeLinks::Install()
{
    CAppNoticeServices::Set(&s_kNoticeLinks);
}

void CAppClientNoticeLinks::Uninstall()
{
    // Clears the registration only while it is still this object, so other links set in the
    // meantime stay in place.
    if (CAppNoticeServices::Get() == &s_kNoticeLinks)
        CAppNoticeServices::Set(nullptr);
}

void CAppClientNoticeLinks::OpenPartyRequestDialog(const CAppPartyInviteNotice& kNotice)
{
    const CAppPartyInviteNotice::Request& kRequest = kNotice.GetRequest();
    const char* pcClass = GetClassName(kRequest.m_iClass);
    CAppPartyRequestDialog::GetInstance()->Open(kRequest, kNotice.GetTimeOut(), pcClass ? pcClass : "",
                                                RequestPicture(kRequest.m_iClass, kRequest.m_iFace));
}

void CAppClientNoticeLinks::HidePartyRequestDialog()
{
    if (CAppPartyRequestDialog* pkDialog = CAppPartyRequestDialog::GetInstancePointer())
        pkDialog->Hide();
}

void CAppClientNoticeLinks::AnswerPartyRequest(const CAppPartyInviteNotice& kNotice, std::uint32_t uiCode)
{
    const CAppPartyMsgProtocolManager* pkParty = CAppPartyMsgProtocolManager::Get();
    if (!pkParty)
        return;
    const CAppPartyInviteNotice::Request& kRequest = kNotice.GetRequest();
    // The casts keep the bit pattern: an ID of -1 goes out as 0xFFFFFFFF.
    const auto uiFirst = static_cast<std::uint32_t>(kRequest.m_iFirstID);
    const auto uiSecond = static_cast<std::uint32_t>(kRequest.m_iSecondID);
    // The notice's kind decides which answer is sent, and only the make answer carries the join
    // byte. Both narrow uiCode to its low 8 bits, so codes must stay within 0 to 255.
    if (kNotice.IsMakeRequest())
        pkParty->SendPartyMakeAnswer(static_cast<std::uint8_t>(uiCode), uiFirst, uiSecond, kRequest.m_ucJoin);
    else
        pkParty->SendPartyInviteAnswer(static_cast<std::uint8_t>(uiCode), uiFirst, uiSecond);
}

void CAppClientNoticeLinks::ShowQuestion(const CAppNoticeQuestion& kQuestion)
{
    CAppNetBoxLayout kLayout;
    // A title key wins over the ready-made title and is looked up without arguments; m_kArgs go
    // into the text alone.
    kLayout.m_kTitle = kQuestion.m_kTitleKey.empty() ? kQuestion.m_kTitle : NoticeText(kQuestion.m_kTitleKey, {});
    kLayout.m_kText = NoticeText(kQuestion.m_kTextKey, kQuestion.m_kArgs);
    kLayout.m_iKind = 2;
    kLayout.m_iPosition = 0;
    kLayout.m_bModal = false;
    // The left button carries the yes command and the right one the no command, each paired with
    // its argument.
    kLayout.m_kLeftLinks.emplace_back(kQuestion.m_kYesCommand, kQuestion.m_kYesArgument);
    kLayout.m_kRightLinks.emplace_back(kQuestion.m_kNoCommand, kQuestion.m_kNoArgument);
    kLayout.m_fCountDown = kQuestion.m_fCountDown;
    CAppNetMessageBox::Get()->ShowLayout(kLayout);
}

void CAppClientNoticeLinks::RunCommand(const char* pcCommand, const char* pcArgument)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand(pcCommand) : nullptr;
    // Covers both a missing command manager and a name for which no command was made.
    if (!pkCommand)
        return;
    pkCommand->SetArgument(pcArgument ? pcArgument : "");
    pkCommand->Execute();
    // The created command belongs to this method and ends here, so nothing may keep a pointer to
    // it after Execute.
    delete pkCommand;
}

void CAppClientNoticeLinks::BeginTradeAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                             const std::string& kName)
{
    CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstance();
    // The partner is set before the state, so that state 2 is entered with the partner already
    // known.
    pkTrade->SetPartner(uiSecondID, uiObjectID, kName);
    pkTrade->SetTradeState(2);
}

bool CAppClientNoticeLinks::IsTradeRefused()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // Without the options object trades count as not refused.
    return pkOptions && pkOptions->IsTradeRefused();
}

void CAppClientNoticeLinks::SendTradeAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucCode)
{
    if (CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get())
        pkTrade->SendTradeAnswer(uiSecondID, uiObjectID, ucCode);
}

void CAppClientNoticeLinks::SendBattleRefusal(bool bParty, std::uint32_t uiValueA, std::uint32_t uiObjectID,
                                              std::uint32_t uiValueC)
{
    CAppWarMsgProtocolManager* pkWar = CAppWarMsgProtocolManager::Get();
    if (!pkWar)
        return;
    // Both refusals send the fixed code 1; uiValueC goes out only with the party form and is
    // ignored otherwise.
    if (bParty)
        pkWar->SendWarTvtAnswer(1, uiValueA, uiObjectID, uiValueC);
    else
        pkWar->SendWarPvpAnswer(1, uiValueA, uiObjectID);
}

bool CAppClientNoticeLinks::FindObjectName(std::uint32_t uiObjectID, std::string& kName)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(AppObjectID(uiObjectID)) : nullptr;
    if (!pkObject)
        return false;
    // Written only on success: after a false answer kName still holds the caller's old text.
    kName = pkObject->GetName();
    return true;
}

void CAppClientNoticeLinks::SetIconShown(std::int32_t iKind, bool bShown)
{
    UIObjectBase* pkIcon = FindNoticeIcon(iKind);
    if (!pkIcon)
        return;
    pkIcon->SetShow(bShown);
    UINode* pkNode = NiCastTo<UINode>(pkIcon);
    // The animation is optional: an icon that is no UINode, or has no "ANIIMAGE" child of the
    // animation type, has already been shown or hidden above and is left at that.
    if (UIAnimationImage* pkAnimation = pkNode ? NiCastTo<UIAnimationImage>(pkNode->FindChild("ANIIMAGE")) : nullptr)
    {
        if (bShown)
            pkAnimation->Play(0);
        else
            pkAnimation->Stop();
    }
}

void CAppClientNoticeLinks::PlaceIcon(std::int32_t iKind, std::int32_t iColumn, std::int32_t iRow)
{
    UIObjectBase* pkFirst = FindNoticeIcon(0);
    UIObjectBase* pkIcon = FindNoticeIcon(iKind);
    if (!pkFirst || !pkIcon)
        return;
    // The grid's origin and cell size are the party icon's current rectangle, read on each call,
    // so moving that icon moves the cells of later calls.
    const UIRect& kCell = pkFirst->GetRect();
    const std::int32_t iWidth = kCell.GetWidth();
    const std::int32_t iHeight = kCell.GetHeight();
    // With a cell at left 100, top 20, 30 wide and 40 high, column 2 and row 1 give left 160, top
    // 60, right 190 and bottom 100. Column 0, row 0 is the party icon's own cell.
    const auto sLeft = static_cast<std::int16_t>(kCell.m_sLeft + iWidth * iColumn);
    const auto sTop = static_cast<std::int16_t>(kCell.m_sTop + iHeight * iRow);
    const UIRect kRect(sLeft, sTop, static_cast<std::int16_t>(sLeft + iWidth),
                       static_cast<std::int16_t>(sTop + iHeight));
    // The rectangle is the icon's place itself: an align offset would move it a second time.
    pkIcon->SetRect(kRect);
}
