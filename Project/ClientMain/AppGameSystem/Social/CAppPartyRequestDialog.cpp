/*
 * Fills one reusable form with a party request and turns the player's answer into a command. Open
 * loads the form when it is first needed, binds both buttons to the request's commands and
 * argument, writes the texts and arms the count-down. UpdateTimer then runs that count-down and at
 * its end executes the No button's own links, so a timeout and a click take the same path. A limit
 * of zero is the shared sign for no count-down, and both Open and Hide set it.
 */
#include "CAppPartyRequestDialog.h"

#include <cstdio>
#include <string>

#include "CAppCommandManager.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "NiEngineFile.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UIStream.h"
#include "UITextBox.h"

namespace
{
void SetRequestText(UIForm* pkForm, const char* pcChild, const char* pcText)
{
    UIObjectBase* pkChild = pkForm->FindChild(pcChild);
    if (UIStaticText* pkText = NiCastTo<UIStaticText>(pkChild))
        pkText->SetText(pcText, false);
    else if (UITextBox* pkBox = NiCastTo<UITextBox>(pkChild))
        pkBox->SetText(pcText);
}

// The button takes exactly the one command link of the request shown, and its caption.
void LinkRequestButton(UIForm* pkForm, const char* pcChild, const std::string& kCommand, const std::string& kArgument,
                       const char* pcCaptionKey)
{
    UIButton* pkButton = NiCastTo<UIButton>(pkForm->FindChild(pcChild));
    if (!pkButton)
        return;
    // The form is reused, so links left from an earlier request would otherwise fire together with
    // the new one.
    pkButton->ClearCommandLinks();
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    // Without a command manager the id is -1, and a negative id leaves the button with no link at
    // all.
    const std::int32_t iCommand = pkCommands ? pkCommands->GetCommandID(kCommand.c_str()) : -1;
    if (iCommand >= 0)
        pkButton->AddCommandLink(iCommand, kArgument.c_str());
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (const char* pcCaption = pkTable ? pkTable->GetString(pcCaptionKey) : nullptr)
        pkButton->SetText(pcCaption);
}
} // namespace

CAppPartyRequestDialog* CAppPartyRequestDialog::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppPartyRequestDialog;
    return ms_pkInstance;
}

CAppPartyRequestDialog::CAppPartyRequestDialog() = default;

CAppPartyRequestDialog::~CAppPartyRequestDialog()
{
    if (m_spForm)
    {
        if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
            pkUI->RemoveForm(LAYER, m_spForm);
    }
}

UIForm* CAppPartyRequestDialog::GetForm() const
{
    return m_spForm;
}

bool CAppPartyRequestDialog::Load()
{
    if (m_spForm || m_bLoadTried)
        return m_spForm != nullptr;
    // Set before the attempt, so a failed load is not repeated on every Open; UseForm clears it.
    m_bLoadTried = true;
    if (!g_pkAppPathManager)
        return false;
    const std::string kPath = std::string(g_pkAppPathManager->m_szUIXmlPath) + "PartyRequest.xml";
    UIStream kStream;
    kStream.Load(kPath.c_str());
    NiRefPtr<UIObjectBase> spFirst = kStream.GetObjectAt(0);
    m_spForm = NiCastTo<UIForm>(spFirst.Get());
    return m_spForm != nullptr;
}

bool CAppPartyRequestDialog::Open(const CAppPartyInviteNotice::Request& kRequest, float fTimeLimit,
                                  const std::string& kClassName, const std::string& kPicture)
{
    if (!Load())
        return false;
    UIForm* pkForm = m_spForm;
    pkForm->SetShow(true);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
    {
        // Removing first keeps a form that is still on the layer from being entered a second time.
        pkUI->RemoveForm(LAYER, pkForm);
        pkUI->AddForm(LAYER, pkForm);
    }
    // The kind picks the two commands, while the join flag alone picks the message text further
    // down.
    const bool bMake = kRequest.m_ucRequestKind != 0;
    m_kYesCommand = bMake ? "CID_PARTY_MAKE_ANSWER_YES" : "CID_PARTY_INVITE_ANSWER_YES";
    m_kNoCommand = bMake ? "CID_PARTY_MAKE_ANSWER_NO" : "CID_PARTY_INIATE_ANSWER_NO";
    // The answer commands read the ids back in the order first, second.
    char acArgument[64];
    // Ids 12 and 34 with the join flag set give "12,34,true". Two 32-bit ids, two commas and
    // "false" need at most 29 characters, so the 64 bytes suffice.
    std::snprintf(acArgument, sizeof acArgument, "%d,%d,%s", kRequest.m_iFirstID, kRequest.m_iSecondID,
                  kRequest.m_ucJoin ? "true" : "false");
    m_kArgument = acArgument;
    LinkRequestButton(pkForm, "PartyRequestYes", m_kYesCommand, m_kArgument, "ACCEPT");
    LinkRequestButton(pkForm, "PartyRequestNo", m_kNoCommand, m_kArgument, "REFUSAL");

    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcMessage =
        pkTable ? pkTable->FormatString(kRequest.m_ucJoin ? "PARTY_ASKPARTYJOIN" : "PARTY_ASKPARTYINVITE",
                                        kRequest.m_kName.c_str())
                : nullptr;
    SetRequestText(pkForm, "message", pcMessage ? pcMessage : "");
    SetRequestText(pkForm, "charname", kRequest.m_kName.c_str());
    SetRequestText(pkForm, "landlv", std::to_string(kRequest.m_iLandLevel).c_str());
    SetRequestText(pkForm, "sealv", std::to_string(kRequest.m_iSeaLevel).c_str());
    SetRequestText(pkForm, "class", kClassName.c_str());

    m_fElapsed = 0.0f;
    // Cleared on each opening, so a request without a picture does not inherit the limit of the
    // one before.
    m_fLimit = 0.0f;
    m_kTimeText.clear();
    SetRequestText(pkForm, "lefttime", "");
    UIStaticImage* pkImage = NiCastTo<UIStaticImage>(pkForm->FindChild("charimg"));
    const bool bPicture = !kPicture.empty() && NiEngineFile::Exists(kPicture.c_str());
    if (pkImage)
        pkImage->SetShow(bPicture);
    if (bPicture)
    {
        if (pkImage)
        {
            const UIPoint kSize = pkImage->GetSize();
            pkImage->SetImageFile(kPicture.c_str(), 0, 0, kSize.x, kSize.y);
        }
        // A negative limit becomes zero, because UpdateTimer tests for exactly zero and would take
        // a negative one as already expired.
        m_fLimit = fTimeLimit > 0.0f ? fTimeLimit : 0.0f;
    }
    return true;
}

void CAppPartyRequestDialog::UseForm(UIForm* pkForm)
{
    m_spForm = pkForm;
    m_bLoadTried = false;
}

void CAppPartyRequestDialog::Hide()
{
    if (m_spForm)
        m_spForm->SetShow(false);
    // The form is hidden but not taken off its layer; zeroing the limit keeps a hidden dialog from
    // refusing by itself later.
    m_fElapsed = 0.0f;
    m_fLimit = 0.0f;
}

void CAppPartyRequestDialog::UpdateTimer(float fDelta)
{
    if (m_fLimit == 0.0f || !m_spForm)
        return;
    m_fElapsed += fDelta;
    const float fLeft = m_fLimit > m_fElapsed ? m_fLimit - m_fElapsed : 0.0f;
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    // Whole seconds are cut, not rounded: a limit of 10 with 3.4 elapsed leaves 6.6 and shows 6.
    const int iSeconds = static_cast<int>(fLeft);
    const char* pcText = pkTable ? pkTable->FormatString("REMAINTIME", iSeconds) : nullptr;
    m_kTimeText = pcText ? pcText : std::to_string(iSeconds);
    SetRequestText(m_spForm, "lefttime", m_kTimeText.c_str());
    if (m_fElapsed < m_fLimit)
        return;
    // Disarmed before the links run, so the refusal fires once and the values set by a command
    // that calls Open are not overwritten afterwards.
    m_fElapsed = 0.0f;
    m_fLimit = 0.0f;
    // The time is up: the request is refused as the No button would.
    if (UIObjectBase* pkNo = m_spForm->FindChild("PartyRequestNo"))
        pkNo->ExecuteCommandLinks(nullptr, true);
}
