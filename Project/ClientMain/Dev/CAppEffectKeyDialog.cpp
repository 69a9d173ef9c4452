/*
 * Fills the controls of template 109 and turns choices and clicks in them into calls on the
 * actor's key tables. OnInitDialog fills the combo boxes first, then RefillAnimations loads the
 * actor's settings and keys into them. From there a choice runs down a chain, from the animation
 * to ShowKeys to ShowEvents, and m_iAnimationPosition carries the chosen animation to
 * FindSequence. The list rows double as data: a key is found again by the name in its row text,
 * and an event by its row number.
 */
#include "CAppEffectKeyDialog.h"

#include <cstdio>
#include <cstring>

#include "AppCharacterTables.h"
#include "AppDummyCombo.h"
#include "AppObjectDefine.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataTableManager.h"
#include "CAppEffectKeyTimeline.h"
#include "CAppPathManager.h"
#include "CAppSequenceEvent.h"
#include "CAppStructData.h"
#include "CAppToolAniListObserver.h"
#include "CAppToolAvatarServices.h"
#include "CAppToolDialogFiles.h"
#include "CAppToolDialogTemplates.h"
#include "CAppToolEffectServices.h"
#include "windows.h"
#include "winuser_vk.h"

namespace
{
// Controls of template 109.
enum : int32_t
{
    IDC_EKD_ANIMATIONS = 1137,
    IDC_EKD_KEYS = 1245,
    IDC_EKD_EVENTS = 1248,
    IDC_EKD_EVENT_TYPE = 1249,
    IDC_EKD_EFFECT_NAME = 1250,
    IDC_EKD_DUMMY = 1251,
    IDC_EKD_TARGET = 1252,
    IDC_EKD_ANI_LOOP = 1268,
    IDC_EKD_PLAY = 1266,
    IDC_EKD_CODE = 1269,
    IDC_EKD_FOLDER = 1281,
    IDC_EKD_KEY_TIME = 1247,
    IDC_EKD_SPEED = 1023,
    IDC_EKD_PROJECTILE_USED = 1275,
};

// The projectile controls that "발사체 유무" enables.
constexpr int32_t s_aiEkdProjectileControls[] = {1270, 1271, 1272, 1273, 1274, 1276, 1277, 1278, IDC_EKD_SPEED};

// Null both when no services are registered and when they hold no avatar, so callers need a single
// test.
CAppToolAvatarServices* EkdAvatar()
{
    CAppToolAvatarServices* pkServices = CAppToolAvatarServices::Get();
    return pkServices && pkServices->HasAvatar() ? pkServices : nullptr;
}

// The avatar's character resource record; null without an avatar or record.
const CAppCharacterResRecord* EkdAvatarRecord(CAppToolAvatarServices& kAvatar)
{
    int32_t iType = -1;
    uint16_t usRecord = 0;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The type and record number are filled in by the services; a false answer means they must not
    // be used for the lookup.
    if (!pkTables || !kAvatar.GetAvatarResourceRecord(iType, usRecord))
        return nullptr;
    return pkTables->GetCharacterResRecord(iType, usRecord);
}

// Posts the key-time step command to lane 0 of the command queue.
void EkdPostNudge(const char* pcStep)
{
    // Without a command manager, or when it makes no command of this name, the key press is
    // dropped silently.
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand("CID_TEXTKEYTIMECHANGE") : nullptr;
    if (!pkCommand)
        return;
    pkCommand->SetArgument(pcStep);
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

// One latched keypad key: the first key-down of a press is taken (true), the key-up ends the press.
bool EkdNudgeKey(UINT uiMsg, WPARAM wParam, WPARAM uiKey, uint8_t& ucLatch, const char* pcStep)
{
    // A message about another key must leave this latch alone, so the test comes before both
    // branches.
    if (wParam != uiKey)
        return false;
    // Windows repeats WM_KEYDOWN while a key is held. With the latch at 0 the first one posts the
    // step and sets it to 1; the repeats find 1, post nothing and return false, so they go on to
    // the base dialog.
    if (uiMsg == WM_KEYDOWN && !ucLatch)
    {
        ucLatch = 1;
        EkdPostNudge(pcStep);
        return true;
    }
    if (uiMsg == WM_KEYUP)
        ucLatch = 0;
    return false;
}
} // namespace

// Without a path manager both folders stay empty until SetFolders is called.
CAppEffectKeyDialog::CAppEffectKeyDialog(CAppEffectKeyTimeline* pkTimeline)
    : CAppToolWinDialog(nsToolDialog::IDD_EFFECT_KEY, nullptr), m_pkTimeline(pkTimeline)
{
    if (g_pkAppPathManager)
        SetFolders(g_pkAppPathManager->m_szEffectPath, g_pkAppPathManager->m_szSoundPath);
}

// New folders count from the next FillFiles on; boxes already filled keep their entries. Apart
// from the event file box, which is filled again when the event type changes, the file boxes are
// filled only in OnInitDialog, so call this before the window is created.
void CAppEffectKeyDialog::SetFolders(const char* pcEffectFolder, const char* pcSoundFolder)
{
    // A std::string must not be built from a null pointer, so null becomes an empty folder name.
    m_kEffectFolder = pcEffectFolder ? pcEffectFolder : "";
    m_kSoundFolder = pcSoundFolder ? pcSoundFolder : "";
}

bool CAppEffectKeyDialog::OnMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (uiMsg == WM_KEYDOWN || uiMsg == WM_KEYUP)
    {
        // The step travels as text, the form in which the command takes its argument. Only a press
        // that posts a step ends here; the key-up and the repeats still reach the base class.
        if (EkdNudgeKey(uiMsg, wParam, VK_ADD, m_ucPlusLatch, "0.1") ||
            EkdNudgeKey(uiMsg, wParam, VK_SUBTRACT, m_ucMinusLatch, "-0.1"))
            return true;
    }
    return CAppToolWinDialog::OnMessage(hWnd, uiMsg, wParam, lParam);
}

// The order matters: the observer comes first because RefillAnimations does nothing without one,
// and the boxes are filled before RefillAnimations because ChooseText can only choose entries that
// already exist.
void CAppEffectKeyDialog::OnInitDialog()
{
    AttachAnimationObserver();
    HWND hDlg = GetHandle();
    for (const char* pcType : {"Effect", "Sound"})
        SendDlgItemMessageA(hDlg, IDC_EKD_EVENT_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcType));
    SendDlgItemMessageA(hDlg, IDC_EKD_EVENT_TYPE, CB_SETCURSEL, 0, 0);
    // The file list has to match the event type just chosen, "Effect", hence the effect folder.
    FillFiles(IDC_EKD_EFFECT_NAME, false);
    FillActorDummyCombo(hDlg, IDC_EKD_DUMMY);
    for (const char* pcTarget : {"Self", "Other"})
        SendDlgItemMessageA(hDlg, IDC_EKD_TARGET, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcTarget));
    SendDlgItemMessageA(hDlg, IDC_EKD_TARGET, CB_SETCURSEL, 0, 0);
    // These boxes list effect files: damage and critical effect (1257, 1259), then the
    // projectile's model, effect, damage effect and critical effect (1270, 1271, 1273, 1276). The
    // next loop fills their sound counterparts.
    for (int32_t iControl : {1257, 1259, 1270, 1271, 1273, 1276})
        FillFiles(iControl, false);
    for (int32_t iControl : {1258, 1260, 1272, 1274, 1277})
        FillFiles(iControl, true);
    FillActorDummyCombo(hDlg, 1280);
    FillActorDummyCombo(hDlg, 1278);
    // The box is sorted: entry 0 is "False".
    for (const char* pcUsed : {"True", "False"})
        SendDlgItemMessageA(hDlg, IDC_EKD_PROJECTILE_USED, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcUsed));
    SendDlgItemMessageA(hDlg, IDC_EKD_PROJECTILE_USED, CB_SETCURSEL, 0, 0);
    // "False" is chosen at this point, so the projectile controls start disabled;
    // ShowProjectileSettings enables them again when the record says the actor has a projectile.
    EnableProjectileControls();
    CheckDlgButton(hDlg, IDC_EKD_ANI_LOOP, BST_UNCHECKED);
    RefillAnimations();
}

// Works in two stages. The first switch takes the controls that react to a changed choice and
// returns; what is left counts as a button and is handled only for BN_CLICKED, so other
// notifications of a button do nothing.
void CAppEffectKeyDialog::OnCommand(int32_t iControl, int32_t iCode)
{
    switch (iControl)
    {
    case IDC_EKD_ANIMATIONS:
        if (iCode == CBN_SELCHANGE)
            ShowKeys();
        return;
    case IDC_EKD_KEYS:
        if (iCode == LBN_SELCHANGE)
            ShowEvents();
        return;
    case IDC_EKD_EVENT_TYPE:
        // The type is compared by its text and not by its row, so the order of the entries does
        // not matter. Whatever is not "Effect" lists sounds.
        if (iCode == CBN_SELCHANGE)
            FillFiles(IDC_EKD_EFFECT_NAME, GetItemText(IDC_EKD_EVENT_TYPE) != "Effect");
        return;
    case IDC_EKD_PROJECTILE_USED:
        if (iCode == CBN_SELCHANGE)
            EnableProjectileControls();
        return;
    case IDC_EKD_ANI_LOOP:
        if (m_pkTimeline)
            m_pkTimeline->SetTimelineLoop(IsDlgButtonChecked(GetHandle(), IDC_EKD_ANI_LOOP) == BST_CHECKED);
        return;
    default:
        break;
    }
    if (iCode != BN_CLICKED)
        return;
    switch (iControl)
    {
    case 1254:
        AddKey();
        break;
    case 1253:
        OnDeleteKey();
        break;
    case 1255:
        OnAddEvent();
        break;
    case 1256:
        OnDeleteEvent();
        break;
    case 1264:
        OnSaveScript();
        break;
    case 1265:
        if (CAppToolEffectServices* pkEffects = CAppToolEffectServices::Get())
        {
            pkEffects->RemoveAllEffects();
            pkEffects->ClearSoundCache();
        }
        break;
    case IDC_EKD_PLAY:
        OnPlay();
        break;
    case 1261:
        OnShowDamage(false);
        break;
    case 1262:
        OnShowDamage(true);
        break;
    case 1263:
        OnSaveSettings();
        break;
    default:
        break;
    }
}

void CAppEffectKeyDialog::FillFiles(int32_t iControl, bool bSound)
{
    // Both operands are members, so the reference binds to the chosen string without a copy.
    const std::string& kFolder = bSound ? m_kSoundFolder : m_kEffectFolder;
    CAppToolDialogFiles::FillFileCombo(GetHandle(), iControl, kFolder.c_str(), bSound ? ".wav" : ".nif", true);
}

void CAppEffectKeyDialog::RefillAnimations()
{
    HWND hDlg = GetHandle();
    // A refill can only be shown while the window exists and the observer is attached; otherwise
    // it is skipped.
    if (!hDlg || !GetObserver())
        return;
    SendDlgItemMessageA(hDlg, IDC_EKD_ANIMATIONS, CB_RESETCONTENT, 0, 0);
    const CAppStructListData* pkList = GetObserver()->GetList();
    const uint32_t uiCount = pkList ? pkList->GetCount() : 0;
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        // CB_ADDSTRING answers the row where the entry landed, which in a sorted box need not be
        // i. The list position is therefore stored as the row's item data, and ShowKeys reads it
        // from there. If the name at position 2 lands in row 0, row 0 carries 2.
        const LRESULT lAt =
            SendDlgItemMessageA(hDlg, IDC_EKD_ANIMATIONS, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(CAppToolAniListObserver::GetSequenceName(pkList, i)));
        SendDlgItemMessageA(hDlg, IDC_EKD_ANIMATIONS, CB_SETITEMDATA, WPARAM(lAt), LPARAM(i));
    }
    SendDlgItemMessageA(hDlg, IDC_EKD_ANIMATIONS, CB_SETCURSEL, 0, 0);
    if (uiCount == 0)
        return;
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the displays that depend on the choice have to be
    // brought up to date by hand.
    ShowDamageSettings();
    ShowProjectileSettings();
    ShowKeys();
}

void CAppEffectKeyDialog::ShowDamageSettings()
{
    // Of the three displays that RefillAnimations runs, this one reports a missing actor;
    // ShowProjectileSettings and ShowKeys then return silently, so the user gets one message and
    // not three.
    CAppToolAvatarServices* pkAvatar = EkdAvatar();
    if (!pkAvatar)
        return Report("\xbe\xd7\xc5\xcd\xb8\xa6 \xbb\xfd\xbc\xba \xc7\xcf\xbc\xbc\xbf\xe4");
    const CAppCharacterResRecord* pkRecord = EkdAvatarRecord(*pkAvatar);
    if (!pkRecord)
        return;
    // The width of the first field serves for all five, so these fields must be equally wide. The
    // sizeof is worked out at compile time and reads nothing from the record.
    constexpr size_t kWidth = sizeof(pkRecord->m_acDamageEffect);
    ChooseText(1257, pkRecord->m_acDamageEffect, kWidth);
    ChooseText(1258, pkRecord->m_acDamageSound, kWidth);
    ChooseText(1259, pkRecord->m_acCriticalEffect, kWidth);
    ChooseText(1260, pkRecord->m_acCriticalSound, kWidth);
    ChooseText(1280, pkRecord->m_acDamageDummy, kWidth);
}

void CAppEffectKeyDialog::ShowProjectileSettings()
{
    CAppToolAvatarServices* pkAvatar = EkdAvatar();
    const CAppCharacterResRecord* pkRecord = pkAvatar ? EkdAvatarRecord(*pkAvatar) : nullptr;
    if (!pkRecord)
        return;
    // As with the damage settings, one width stands for all eight text fields, which must
    // therefore have the same size.
    constexpr size_t kWidth = sizeof(pkRecord->m_acProjectileModel);
    ChooseText(1270, pkRecord->m_acProjectileModel, kWidth);
    ChooseText(1271, pkRecord->m_acProjectileEffect, kWidth);
    ChooseText(1272, pkRecord->m_acProjectileSound, kWidth);
    ChooseText(1273, pkRecord->m_acProjectileDamageEffect, kWidth);
    ChooseText(1274, pkRecord->m_acProjectileDamageSound, kWidth);
    ChooseText(1276, pkRecord->m_acProjectileCriticalEffect, kWidth);
    ChooseText(1277, pkRecord->m_acProjectileCriticalSound, kWidth);
    ChooseText(1278, pkRecord->m_acProjectileDamageDummy, kWidth);
    char acSpeed[64];
    // "%f" of the largest float takes 46 characters, and a sign makes 47, so 64 bytes hold every
    // finite speed.
    std::snprintf(acSpeed, sizeof(acSpeed), "%f", static_cast<double>(pkRecord->m_fProjectileSpeed));
    SetItemText(IDC_EKD_SPEED, acSpeed);
    // A value other than 0 or 1 leaves the box as it is. The width 8 is only an upper bound:
    // ChooseText stops at the literal's closing zero, after 4 or 5 letters.
    if (pkRecord->m_iProjectile == 1 || pkRecord->m_iProjectile == 0)
        ChooseText(IDC_EKD_PROJECTILE_USED, pkRecord->m_iProjectile == 1 ? "True" : "False", 8);
    // Choosing an entry from code raises no CBN_SELCHANGE, so OnCommand will not do this.
    EnableProjectileControls();
}

void CAppEffectKeyDialog::EnableProjectileControls()
{
    const BOOL bEnable = GetItemText(IDC_EKD_PROJECTILE_USED) == "True" ? TRUE : FALSE;
    // An id that has no control in the window is skipped.
    for (int32_t iControl : s_aiEkdProjectileControls)
        if (HWND hItem = GetDlgItem(GetHandle(), iControl))
            EnableWindow(hItem, bEnable);
}

void CAppEffectKeyDialog::ShowKeys(const std::string& kChosen)
{
    HWND hDlg = GetHandle();
    // A list of another animation's keys is never left standing.
    SendDlgItemMessageA(hDlg, IDC_EKD_KEYS, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(hDlg, IDC_EKD_EVENTS, LB_RESETCONTENT, 0, 0);
    // Both lists are already empty here, so with no animation chosen or no actor they stay empty
    // and m_iAnimationPosition keeps its old value.
    const int32_t iChosen = GetSelection(IDC_EKD_ANIMATIONS);
    if (iChosen < 0 || !EkdAvatar())
        return;
    // This is where the position that FindSequence, and through it the key and event actions, work
    // on is set. It has to be stored before the lookup below, or the previous animation's keys
    // would be shown.
    m_iAnimationPosition = int32_t(SendDlgItemMessageA(hDlg, IDC_EKD_ANIMATIONS, CB_GETITEMDATA, WPARAM(iChosen), 0));
    const CAppSequenceEvent* pkSequence = FindSequence(false);
    if (!pkSequence)
        return;
    int32_t iRow = 0;
    int32_t iChosenRow = 0;
    for (const auto& [kName, spKey] : pkSequence->GetTextKeys())
    {
        char acRow[64];
        // The time is cut to two decimals for display only: 0.125 and 0.1251 may look alike here
        // while the keys keep their exact times. Keys are looked up by name, never by this number.
        std::snprintf(acRow, sizeof(acRow), "[%.2f] : ", static_cast<double>(spKey->GetTime()));
        SendDlgItemMessageA(hDlg, IDC_EKD_KEYS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((acRow + kName).c_str()));
        // iRow counts rows in the order they are added, so the choice is right only while the list
        // box keeps that order. An empty or unknown name leaves row 0 chosen.
        if (kName == kChosen)
            iChosenRow = iRow;
        ++iRow;
    }
    SendDlgItemMessageA(hDlg, IDC_EKD_KEYS, LB_SETCURSEL, WPARAM(iChosenRow), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the events of the chosen key are listed from here.
    ShowEvents();
}

void CAppEffectKeyDialog::ShowEvents()
{
    HWND hDlg = GetHandle();
    SendDlgItemMessageA(hDlg, IDC_EKD_EVENTS, LB_RESETCONTENT, 0, 0);
    const CAppSequenceEvent* pkSequence = EkdAvatar() ? FindSequence(false) : nullptr;
    const CAppTextKeyEventList* pkKey =
        pkSequence ? pkSequence->FindTextKey(KeyRowName(GetSelection(IDC_EKD_KEYS)).c_str()) : nullptr;
    if (!pkKey)
        return;
    // Rows are added in event order, because OnDeleteEvent passes the row number on as the event's
    // index.
    for (int32_t i = 0; i < pkKey->GetEventCount(); ++i)
    {
        const CAppTextKeyEvent* pkEvent = pkKey->GetEvent(i);
        const char* pcDummy = GetActorDummyName(pkEvent->GetDummy());
        // An effect on the actor itself reads "[Effect][Self][dummy][file]". A type other than
        // TYPE_EFFECT shows as "Sound", and an unknown dummy or a missing file name leaves its
        // brackets empty.
        const std::string kRow =
            std::string("[") + (pkEvent->GetType() == CAppTextKeyEvent::TYPE_EFFECT ? "Effect" : "Sound") + "][" +
            (pkEvent->GetTarget() == CAppTextKeyEvent::TARGET_SELF ? "Self" : "Other") + "][" +
            (pcDummy ? pcDummy : "") + "][" + (pkEvent->GetId().Exists() ? pkEvent->GetId().GetString() : "") + "]";
        SendDlgItemMessageA(hDlg, IDC_EKD_EVENTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kRow.c_str()));
    }
}

CAppSequenceEvent* CAppEffectKeyDialog::FindSequence(bool bCreate)
{
    CAppToolAvatarServices* pkAvatar = EkdAvatar();
    CAppSequenceEventTable* pkTable = pkAvatar ? pkAvatar->GetAvatarEventTable() : nullptr;
    // A missing actor or table gives -1, the same as an unknown animation, so the one test below
    // covers all three.
    const int32_t iSequenceId = pkTable ? pkAvatar->GetAvatarSequenceId(m_iAnimationPosition) : -1;
    if (iSequenceId < 0)
        return nullptr;
    if (CAppSequenceEvent* pkSequence = pkTable->FindSequence(iSequenceId))
        return pkSequence;
    if (!bCreate)
        return nullptr;
    const std::string kName = GetItemText(IDC_EKD_ANIMATIONS);
    // The table takes ownership of the new sequence through the unique_ptr, so the pointer to hand
    // out is fetched from the table again. Callers must not delete it.
    pkTable->AddSequence(iSequenceId, std::make_unique<CAppSequenceEvent>(iSequenceId, kName.c_str()));
    return pkTable->FindSequence(iSequenceId);
}

std::vector<std::string> CAppEffectKeyDialog::KeyRowNames() const
{
    std::vector<std::string> kNames;
    // LB_GETCOUNT answers -1 on an error; the loop then does not run and the list of names is
    // empty.
    const LRESULT lCount = SendDlgItemMessageA(GetHandle(), IDC_EKD_KEYS, LB_GETCOUNT, 0, 0);
    for (int32_t i = 0; i < int32_t(lCount); ++i)
        kNames.push_back(KeyRowName(i));
    return kNames;
}

std::string CAppEffectKeyDialog::KeyRowName(int32_t iRow) const
{
    return GetKeyRowName(IDC_EKD_KEYS, iRow);
}

void CAppEffectKeyDialog::ChooseText(int32_t iControl, const char* pcText, size_t uiWidth)
{
    // Record texts fill their field and need not end in a zero.
    const std::string kText(pcText, strnlen(pcText, uiWidth));
    // Starting at -1 searches the whole box from its first row. The match covers the complete text
    // but ignores case.
    const LRESULT lAt = SendDlgItemMessageA(GetHandle(), iControl, CB_FINDSTRINGEXACT, WPARAM(-1),
                                            reinterpret_cast<LPARAM>(kText.c_str()));
    if (lAt != CB_ERR)
        SendDlgItemMessageA(GetHandle(), iControl, CB_SETCURSEL, WPARAM(lAt), 0);
}

void CAppEffectKeyDialog::SetPlayButtonText(const char* pcText)
{
    SetItemText(IDC_EKD_PLAY, pcText);
}

void CAppEffectKeyDialog::SetKeyTimeText(float fSeconds)
{
    char acTime[32];
    // AddKey and OnAddEvent read this box back as the time for a new key, so after a move it also
    // changes what they will use. 0.5 is written as 0.500000; snprintf cuts a text that is too
    // long for the buffer.
    std::snprintf(acTime, sizeof(acTime), "%f", static_cast<double>(fSeconds));
    SetItemText(IDC_EKD_KEY_TIME, acTime);
}

void CAppEffectKeyDialog::SetCodeAndFolderText(const char* pcCode, const char* pcFolder)
{
    SetItemText(IDC_EKD_CODE, pcCode);
    SetItemText(IDC_EKD_FOLDER, pcFolder);
}
