/*
 * Fills the controls of template 101 and passes the user's choices on to the actor's key tables,
 * the playback and the effect services. A chosen animation leads to ShowKeys and a chosen key to
 * ShowEvents, which also fills the name and time boxes. FindSequence takes the animation from the
 * combo box through CurrentPosition and falls back on m_iAnimationPosition. The file list is
 * separate: FillFileList rebuilds it by event kind, and AddFilteredFile decides file by file what
 * goes in, using the show-all flag and the chosen dummy.
 */
#include "CAppEffectToolDialog.h"

#include <cstdio>
#include <cstdlib>

#include "AppDummyCombo.h"
#include "CAppEffectToolPlayback.h"
#include "CAppFrameTimer.h"
#include "CAppPathManager.h"
#include "CAppSequenceEvent.h"
#include "CAppStructData.h"
#include "CAppToolAniListObserver.h"
#include "CAppToolAvatarServices.h"
#include "CAppToolDialogFiles.h"
#include "CAppToolDialogTemplates.h"
#include "CAppToolEffectServices.h"
#include "windows.h"

namespace
{
// Controls of template 101.
enum : int32_t
{
    IDC_ETD_ANIMATIONS = 1005,
    IDC_ETD_PLAY = 1007,
    IDC_ETD_KEYS = 1006,
    IDC_ETD_EVENTS = 1008,
    IDC_ETD_KIND = 1009,
    IDC_ETD_TARGET = 1010,
    IDC_ETD_DUMMY = 1011,
    IDC_ETD_FONT_KIND = 1012,
    IDC_ETD_ADD_EVENT = 1013,
    IDC_ETD_DELETE_EVENT = 1015,
    IDC_ETD_SAVE = 1016,
    IDC_ETD_EFFECT_TEST = 1017,
    IDC_ETD_EFFECT_LOOP = 1018,
    IDC_ETD_EFFECT_RELOAD = 1019,
    IDC_ETD_OPEN_TABLE = 1021,
    IDC_ETD_RELOAD_TABLE = 1022,
    IDC_ETD_KEY_NAME = 1023,
    IDC_ETD_KEY_TIME = 1024,
    IDC_ETD_FONT_TEST = 1026,
    IDC_ETD_DAMAGE_TEXT = 1027,
    IDC_ETD_DAMAGE_TEST = 1028,
    IDC_ETD_SHOW_ALL = 1029,
    IDC_ETD_FILES = 1030,
    IDC_ETD_SOUND_LOOP = 1031,
    IDC_ETD_CURVE_FILES = 1032,
    IDC_ETD_ADD_KEY = 1034,
    IDC_ETD_CURVE = 1036,
    IDC_ETD_NEW_NAME = 1120,
    IDC_ETD_NEW_TIME = 1121,
    IDC_ETD_DELETE_KEY = 1123,
    IDC_ETD_PAUSE = 1127,
    IDC_ETD_MODEL = 1132,
    IDC_ETD_ANI_LOOP = 1133,
    IDC_ETD_UP = 1134,
    IDC_ETD_DOWN = 1135,
    IDC_ETD_SOUND_RELOAD = 1136,
};

// The kinds are row numbers in the kind box, so these two values must match the first two entries
// of s_apcEtdKinds; reordering that table would list the wrong files.
constexpr int32_t kEtdKindSound = 0;
constexpr int32_t kEtdKindEffect = 1;

// Event kinds and font tests in the order of their entries.
const char* const s_apcEtdKinds[] = {"\xbb\xe7\xbf\xee\xb5\xe5", "\xc0\xcc\xc6\xe5\xc6\xae", "\xbe\xd7  \xbc\xc7",
                                     "\xb9\xdf\xbb\xe7\xc3\xbc"};
const char* const s_apcEtdFontTests[] = {"Self critical", "Enemycritical", "Self miss", "Enemymiss"};

const char* const kEtdTooLong =
    "\xc0\xcc\xb8\xa7\xc0\xcc \xb3\xca\xb9\xab \xb1\xe9\xb4\xcf\xb4\xd9. (29\xc0\xda\xb1\xee\xc1\xf6)";

// Builds the row text, such as "[0.50] : start" for a key "start" at 0.5. KeyRowName takes the
// name back out of the row, so the form must not change on one side only. A key without a name
// gets an empty one.
std::string EtdKeyRow(const CAppTextKeyEventList& kKey)
{
    char acRow[64];
    std::snprintf(acRow, sizeof(acRow), "[%.2f] : ", static_cast<double>(kKey.GetTime()));
    return std::string(acRow) + (kKey.GetName().Exists() ? kKey.GetName().GetString() : "");
}

CAppToolAvatarServices* EtdAvatar()
{
    CAppToolAvatarServices* pkServices = CAppToolAvatarServices::Get();
    return pkServices && pkServices->HasAvatar() ? pkServices : nullptr;
}
} // namespace

CAppEffectToolDialog::CAppEffectToolDialog(CAppEffectToolPlayback* pkPlayback)
    : CAppToolWinDialog(nsToolDialog::IDD_EFFECT_TOOL, "ERROR"), m_pkPlayback(pkPlayback)
{
    // Without a path manager both folders are empty until SetFolders is called.
    if (g_pkAppPathManager)
        SetFolders(g_pkAppPathManager->m_szEffectPath, g_pkAppPathManager->m_szSoundPath);
}

// The folders are read at the next FillFileList; a list already on screen does not change. Null
// counts as an empty folder name.
void CAppEffectToolDialog::SetFolders(const char* pcEffectFolder, const char* pcSoundFolder)
{
    m_kEffectFolder = pcEffectFolder ? pcEffectFolder : "";
    m_kSoundFolder = pcSoundFolder ? pcSoundFolder : "";
}

void CAppEffectToolDialog::OnInitDialog()
{
    // Has to be done before RefillAnimations at the end, which returns at once when there is no
    // observer.
    AttachAnimationObserver();
    HWND hDlg = GetHandle();
    for (const char* pcKind : s_apcEtdKinds)
        SendDlgItemMessageA(hDlg, IDC_ETD_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcKind));
    SendDlgItemMessageA(hDlg, IDC_ETD_KIND, CB_SETCURSEL, 0, 0);
    // Needs the kind chosen just above, because FillFileList reads it from the box to pick the
    // folder.
    FillFileList(true);
    for (const char* pcTarget : {"Self", "Other"})
        SendDlgItemMessageA(hDlg, IDC_ETD_TARGET, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcTarget));
    SendDlgItemMessageA(hDlg, IDC_ETD_TARGET, CB_SETCURSEL, 0, 0);
    FillActorDummyCombo(hDlg, IDC_ETD_DUMMY);
    for (const char* pcTest : s_apcEtdFontTests)
        SendDlgItemMessageA(hDlg, IDC_ETD_FONT_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcTest));
    SendDlgItemMessageA(hDlg, IDC_ETD_FONT_KIND, CB_SETCURSEL, 0, 0);
    CheckDlgButton(hDlg, IDC_ETD_SHOW_ALL, BST_CHECKED);
    CheckDlgButton(hDlg, IDC_ETD_SOUND_LOOP, BST_UNCHECKED);
    CheckDlgButton(hDlg, IDC_ETD_ANI_LOOP, BST_UNCHECKED);
    for (const char* pcCurve : {"\xb0\xee\xbc\xb1", "\xc1\xf7\xbc\xb1"})
        SendDlgItemMessageA(hDlg, IDC_ETD_CURVE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcCurve));
    // FillFileList has just stored kind 0. Going back to -1 makes the next call refill the list
    // even if the kind is still 0, for example when the user first chooses a dummy.
    m_iLastEventKind = -1;
    // Chooses the first animation but lists no keys: a choice made from code sends no
    // CBN_SELCHANGE, so OnAnimationChosen runs only when the user chooses.
    RefillAnimations();
}

void CAppEffectToolDialog::OnCommand(int32_t iControl, int32_t iCode)
{
    // Buttons act when clicked (0), combo and list boxes when their choice changed (1), check boxes on anything.
    switch (iControl)
    {
    case IDC_ETD_ANIMATIONS:
        if (iCode == CBN_SELCHANGE)
            OnAnimationChosen();
        return;
    case IDC_ETD_KEYS:
        if (iCode == LBN_SELCHANGE)
            ShowEvents();
        return;
    case IDC_ETD_KIND:
    case IDC_ETD_DUMMY:
        // A new dummy can change which files pass the filter, so it shares this path with the
        // kind. Without force, FillFileList decides by itself whether the list is rebuilt.
        if (iCode == CBN_SELCHANGE)
            FillFileList(false);
        return;
    case IDC_ETD_SHOW_ALL:
        // The flag must be set before the refill, since AddFilteredFile reads it for each file.
        // The refill is forced because the kind has not changed.
        m_ucShowAllFiles = IsChecked(IDC_ETD_SHOW_ALL) ? 1 : 0;
        SendDlgItemMessageA(GetHandle(), IDC_ETD_FILES, CB_RESETCONTENT, 0, 0);
        FillFileList(true);
        return;
    case IDC_ETD_SOUND_LOOP:
        // Without an actor the flag keeps its old value, whatever the check box shows.
        if (CAppToolAvatarServices* pkAvatar = EtdAvatar())
        {
            m_ucSoundLoop = IsChecked(IDC_ETD_SOUND_LOOP) ? 1 : 0;
            // The flag is the opposite of the loop: looping on passes false, looping off passes
            // true.
            pkAvatar->SetAvatarActionFlag(m_ucSoundLoop == 0);
        }
        return;
    case IDC_ETD_ANI_LOOP:
        m_ucAniLoop = IsChecked(IDC_ETD_ANI_LOOP) ? 1 : 0;
        return;
    default:
        break;
    }
    if (iCode != BN_CLICKED)
        return;
    // May be null; the cases below that use it test it first.
    CAppToolEffectServices* pkEffects = CAppToolEffectServices::Get();
    switch (iControl)
    {
    case IDC_ETD_ADD_KEY:
        OnAddKey();
        break;
    case IDC_ETD_DELETE_KEY:
        OnDeleteKey();
        break;
    case IDC_ETD_UP:
        // One click moves the key by a hundredth, the smallest step that the two decimals of a key
        // row can show.
        OnMoveKey(0.01);
        break;
    case IDC_ETD_DOWN:
        OnMoveKey(-0.01);
        break;
    case IDC_ETD_ADD_EVENT:
        OnAddEvent();
        break;
    case IDC_ETD_DELETE_EVENT:
        OnDeleteEvent();
        break;
    case IDC_ETD_SAVE:
        OnSaveScript();
        break;
    case IDC_ETD_PLAY:
        OnPlay();
        break;
    case IDC_ETD_PAUSE:
        if (m_pkPlayback)
            m_pkPlayback->PauseAnimationBar(true);
        break;
    case IDC_ETD_EFFECT_TEST:
        OnEffectTest();
        break;
    case IDC_ETD_EFFECT_RELOAD:
        if (pkEffects)
            pkEffects->RemoveAllEffects();
        break;
    case IDC_ETD_OPEN_TABLE:
        if (pkEffects)
            pkEffects->OpenEffectDataTable();
        break;
    case IDC_ETD_RELOAD_TABLE:
        if (pkEffects)
        {
            // The effects are removed before the table is read again, so none made from the old
            // data is left standing.
            pkEffects->RemoveAllEffects();
            pkEffects->ReloadEffectDataTable();
        }
        break;
    case IDC_ETD_FONT_TEST:
        OnFontTest();
        break;
    case IDC_ETD_DAMAGE_TEST:
        OnDamageTest();
        break;
    case IDC_ETD_SOUND_RELOAD:
        OnSoundReload();
        break;
    default:
        break;
    }
}

void CAppEffectToolDialog::RefillAnimations()
{
    HWND hDlg = GetHandle();
    // Nothing can be filled before the window exists or without the observer that supplies the
    // list.
    if (!hDlg || !GetObserver())
        return;
    SendDlgItemMessageA(hDlg, IDC_ETD_ANIMATIONS, CB_RESETCONTENT, 0, 0);
    const CAppStructListData* pkList = GetObserver()->GetList();
    // A missing list counts as empty, so the box is cleared and stays that way.
    const uint32_t uiCount = pkList ? pkList->GetCount() : 0;
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        // The row can differ from i when the box sorts its entries, so the list position is kept
        // as item data of the row that CB_ADDSTRING reports. CurrentPosition and OnAnimationChosen
        // read it back.
        const LRESULT lAt =
            SendDlgItemMessageA(hDlg, IDC_ETD_ANIMATIONS, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(CAppToolAniListObserver::GetSequenceName(pkList, i)));
        SendDlgItemMessageA(hDlg, IDC_ETD_ANIMATIONS, CB_SETITEMDATA, WPARAM(lAt), LPARAM(i));
    }
    SendDlgItemMessageA(hDlg, IDC_ETD_ANIMATIONS, CB_SETCURSEL, 0, 0);
}

void CAppEffectToolDialog::OnAnimationChosen()
{
    const int32_t iChosen = GetSelection(IDC_ETD_ANIMATIONS);
    // With nothing chosen, the stored position and the keys on screen stay as they were.
    if (iChosen < 0)
        return;
    // Stores the list position and not the row, so that CurrentPosition has something to fall back
    // on once the box has no choice.
    m_iAnimationPosition =
        int32_t(SendDlgItemMessageA(GetHandle(), IDC_ETD_ANIMATIONS, CB_GETITEMDATA, WPARAM(iChosen), 0));
    ShowKeys();
}

void CAppEffectToolDialog::ShowKeys()
{
    HWND hDlg = GetHandle();
    SendDlgItemMessageA(hDlg, IDC_ETD_KEYS, LB_RESETCONTENT, 0, 0);
    // Only looks the table up: showing an animation must not create an empty table for it.
    const CAppSequenceEvent* pkSequence = EtdAvatar() ? FindSequence(false) : nullptr;
    if (!pkSequence)
        return;
    for (const auto& [kName, spKey] : pkSequence->GetTextKeys())
        SendDlgItemMessageA(hDlg, IDC_ETD_KEYS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EtdKeyRow(*spKey).c_str()));
    SendDlgItemMessageA(hDlg, IDC_ETD_KEYS, LB_SETCURSEL, 0, 0);
}

void CAppEffectToolDialog::ShowEvents()
{
    HWND hDlg = GetHandle();
    SendDlgItemMessageA(hDlg, IDC_ETD_EVENTS, LB_RESETCONTENT, 0, 0);
    const CAppSequenceEvent* pkSequence = EtdAvatar() ? FindSequence(false) : nullptr;
    // The key is found by the name in the chosen row, so a row whose key is gone from the table
    // simply shows no events.
    const CAppTextKeyEventList* pkKey =
        pkSequence ? pkSequence->FindTextKey(KeyRowName(GetSelection(IDC_ETD_KEYS)).c_str()) : nullptr;
    if (!pkKey)
        return;
    for (int32_t i = 0; i < pkKey->GetEventCount(); ++i)
        SendDlgItemMessageA(hDlg, IDC_ETD_EVENTS, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(pkKey->GetEvent(i)->Describe().c_str()));
    // The name and the time each go into two boxes, the one for the current key and the one for
    // new input, so an edit starts from the chosen key's values.
    const char* pcName = pkKey->GetName().Exists() ? pkKey->GetName().GetString() : "";
    SetItemText(IDC_ETD_KEY_NAME, pcName);
    SetItemText(IDC_ETD_NEW_NAME, pcName);
    char acTime[32];
    std::snprintf(acTime, sizeof(acTime), "%f", static_cast<double>(pkKey->GetTime()));
    SetItemText(IDC_ETD_KEY_TIME, acTime);
    SetItemText(IDC_ETD_NEW_TIME, acTime);
}

void CAppEffectToolDialog::FillFileList(bool bForce)
{
    HWND hDlg = GetHandle();
    const int32_t iKind = GetSelection(IDC_ETD_KIND);
    // The list is rebuilt when forced, when no kind is remembered (-1), or when the kind differs
    // from the last one. With kind 1 remembered and 1 still chosen, an unforced call keeps the
    // entries and the user's choice.
    const bool bNewKind = bForce || m_iLastEventKind == -1 || m_iLastEventKind != iKind;
    if (bNewKind)
    {
        SendDlgItemMessageA(hDlg, IDC_ETD_FILES, CB_RESETCONTENT, 0, 0);
        SendDlgItemMessageA(hDlg, IDC_ETD_CURVE_FILES, CB_RESETCONTENT, 0, 0);
    }
    // These controls are disabled on every call, whatever the kind; an id without a control is
    // skipped.
    for (int32_t iControl : {1032, 1033, 1035, 1036, 1037, 1038, 1039, 1040})
        if (HWND hItem = GetDlgItem(hDlg, iControl))
            EnableWindow(hItem, FALSE);
    // Only sounds and effects come from folders. For rows 2 and 3, or with no kind chosen, the
    // list was emptied above and stays empty.
    if (bNewKind && (iKind == kEtdKindSound || iKind == kEtdKindEffect))
    {
        const bool bSound = iKind == kEtdKindSound;
        const char* pcFolder = bSound ? m_kSoundFolder.c_str() : m_kEffectFolder.c_str();
        const std::string kFilter =
            bSound ? CAppToolDialogFiles::SoundDummyFile(pcFolder) : CAppToolDialogFiles::EffectDummyFile(pcFolder);
        // The scan calls AddFilteredFile once per file name it finds, and the filter file's name
        // is worked out once beforehand.
        CAppToolDialogFiles::ScanFolder(pcFolder, bSound ? ".wav" : ".nif",
                                        [&](const char* pcName) { AddFilteredFile(pcName, kFilter); });
    }
    // Remembered even when nothing was rebuilt; the next unforced call compares against it.
    m_iLastEventKind = iKind;
}

void CAppEffectToolDialog::AddFilteredFile(const char* pcFileName, const std::string& kFilterFile)
{
    HWND hFiles = GetDlgItem(GetHandle(), IDC_ETD_FILES);
    // With the flag set, the filter file and the dummy play no part: the name is added and the
    // first row is chosen.
    if (m_ucShowAllFiles)
    {
        SendMessageA(hFiles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcFileName));
        SendMessageA(hFiles, CB_SETCURSEL, 0, 0);
        return;
    }
    std::string kDummy = GetItemText(IDC_ETD_DUMMY);
    // The dummy name is cut to 63 characters, which with the closing zero makes 64 bytes.
    if (kDummy.size() > 63)
        kDummy.resize(63);
    if (CAppToolDialogFiles::MatchesDummyFilter(kFilterFile.c_str(), kDummy.c_str(), pcFileName))
        SendMessageA(hFiles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcFileName));
    else
        SendMessageA(hFiles, CB_SETCURSEL, 0, 0);
}

// The choice in the box comes first, so FindSequence follows it even where OnAnimationChosen has
// not run, as after RefillAnimations. The stored position serves only while the box has no choice.
int32_t CAppEffectToolDialog::CurrentPosition() const
{
    const int32_t iChosen = GetSelection(IDC_ETD_ANIMATIONS);
    if (iChosen < 0)
        return m_iAnimationPosition;
    return int32_t(SendDlgItemMessageA(GetHandle(), IDC_ETD_ANIMATIONS, CB_GETITEMDATA, WPARAM(iChosen), 0));
}

CAppSequenceEvent* CAppEffectToolDialog::FindSequence(bool bCreate)
{
    CAppToolAvatarServices* pkAvatar = EtdAvatar();
    CAppSequenceEventTable* pkTable = pkAvatar ? pkAvatar->GetAvatarEventTable() : nullptr;
    // No actor, no table and an unknown animation all end as a negative id and so in the same null
    // answer.
    const int32_t iSequenceId = pkTable ? pkAvatar->GetAvatarSequenceId(CurrentPosition()) : -1;
    if (iSequenceId < 0)
        return nullptr;
    if (CAppSequenceEvent* pkSequence = pkTable->FindSequence(iSequenceId))
        return pkSequence;
    if (!bCreate)
        return nullptr;
    // A new table is named after the entry shown in the animation box, so that box must still show
    // the animation the id belongs to.
    const std::string kName = GetItemText(IDC_ETD_ANIMATIONS);
    pkTable->AddSequence(iSequenceId, std::make_unique<CAppSequenceEvent>(iSequenceId, kName.c_str()));
    // The unique_ptr has handed the sequence to the table, which owns it from here on; the caller
    // gets a plain pointer that it must not delete.
    return pkTable->FindSequence(iSequenceId);
}

std::string CAppEffectToolDialog::KeyRowName(int32_t iRow) const
{
    return GetKeyRowName(IDC_ETD_KEYS, iRow);
}

// Reports a name that is too long itself, so a caller only has to stop on false. A name of exactly
// MAX_NAME_LENGTH passes. The length is in bytes, so a two-byte character counts as two.
bool CAppEffectToolDialog::CheckNameLength(const std::string& kName)
{
    if (kName.size() <= MAX_NAME_LENGTH)
        return true;
    Report(kEtdTooLong);
    return false;
}

void CAppEffectToolDialog::SetKeyTimeText(float fSeconds)
{
    char acTime[32];
    std::snprintf(acTime, sizeof(acTime), "%f", static_cast<double>(fSeconds));
    SetItemText(IDC_ETD_NEW_TIME, acTime);
}

void CAppEffectToolDialog::SetModelNameText(const char* pcText)
{
    // Null empties the box, so the name of an earlier model does not stay on screen.
    SetItemText(IDC_ETD_MODEL, pcText ? pcText : "");
}
