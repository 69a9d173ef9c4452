// The "Effect Tool"'s key, event, script and test actions.
#include "CAppEffectToolDialog.h"

#include <cstdio>
#include <cstdlib>

#include "CAppEffectToolPlayback.h"
#include "CAppFrameTimer.h"
#include "CAppSequenceEvent.h"
#include "CAppToolAvatarServices.h"
#include "CAppToolDialogFiles.h"
#include "CAppToolEffectServices.h"
#include "windows.h"

namespace
{
const char* const kEtkNoActor = "\xbb\xfd\xbc\xba\xb5\xc8 \xbe\xd7\xc5\xcd\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kEtkNoScript = "\xc0\xcc\xba\xa5\xc6\xae \xbd\xba\xc5\xa9\xb8\xb3\xc6\xae \xc6\xc4\xc0\xcf\xc0\xcc "
                                 "\xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kEtkNoAnimation =
    "\xbc\xb1\xc5\xc3\xb5\xc8 \xbe\xd6\xb4\xcf(Sequence)\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9..";
const char* const kEtkNoKey =
    "\xbc\xb1\xc5\xc3\xb5\xc8 \xc5\xd8\xbd\xba\xc6\xae\xc5\xb0\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9..";
const char* const kEtkChooseKey =
    "\xc5\xd8\xbd\xba\xc6\xae\xc5\xb0\xb8\xa6 \xbc\xb1\xc5\xc3\xc7\xd8 \xc1\xd6\xbc\xbc\xbf\xe4";
const char* const kEtkSameKey =
    "\xb0\xb0\xc0\xba \xc0\xcc\xb8\xa7\xc0\xc7 \xc5\xd8\xbd\xba\xc6\xae\xc5\xb0 \xb6\xc7\xb4\xc2 \xb0\xb0\xc0\xba "
    "\xbd\xc3\xb0\xa3\xc0\xc7 \xc5\xd8\xbd\xba\xc6\xae \xc5\xb0\xb0\xa1 \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kEtkSameTime = "\xb0\xb0\xc0\xba \xbd\xc3\xb0\xa3\xc0\xc7 \xc5\xd8\xbd\xba\xc6\xae \xc5\xb0\xb0\xa1 "
                                 "\xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kEtkBadKind =
    "\xc0\xcc\xba\xa5\xc6\xae \xc5\xb8\xc0\xd4\xc0\xcc \xc0\xdf\xb8\xf8\xb5\xc7\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kEtkBadTarget =
    "\xc5\xb8\xb0\xd9 \xc5\xb8\xc0\xd4\xc0\xcc \xc0\xdf\xb8\xf8\xb5\xc7\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kEtkBadDummy =
    "\xb4\xf5\xb9\xcc \xc5\xb8\xc0\xd4\xc0\xcc \xc0\xdf\xb8\xf8\xb5\xc7\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kEtkBadFile = "ID \xc5\xb8\xc0\xd4\xc0\xcc \xc0\xdf\xb8\xf8\xb5\xc7\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kEtkNoNode =
    "\xc5\xb8\xb0\xd9 \xb3\xeb\xb5\xe5\xb0\xa1 \xc1\xb8\xc0\xe7\xc7\xcf\xc1\xf6 \xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9";
const char* const kEtkBackupFailed =
    "\xc0\xcc\xba\xa5\xc6\xae \xbd\xba\xc5\xa9\xb8\xb3\xc6\xae \xc6\xc4\xc0\xcf\xc0\xcc "
    "\xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9. \xc5\xac\xb6\xf3\xc0\xcc\xbe\xf0\xc6\xae \xc6\xc0\xbf\xa1 \xb9\xae\xc0\xc7 "
    "\xc7\xcf\xbc\xbc\xbf\xe4..Orz.";

// Builds the 1006 row text that KeyRowName later takes the name back out of, so both must agree on
// the "[time] : " prefix. The row shows two decimals while the key keeps the whole float: a key
// "hit" at 1.237 s reads "[1.24] : hit". A null name leaves the prefix alone.
std::string EtkKeyRow(const char* pcName, float fTime)
{
    // Holds only the time prefix, which fits even for the largest float. The name is appended as a
    // string, so a long one is not cut here.
    char acRow[64];
    std::snprintf(acRow, sizeof(acRow), "[%.2f] : ", static_cast<double>(fTime));
    return std::string(acRow) + (pcName ? pcName : "");
}

// Joins two conditions in one pointer: null means no services or no avatar. Each action asks again
// instead of keeping the result from an earlier click.
CAppToolAvatarServices* EtkAvatar()
{
    CAppToolAvatarServices* pkServices = CAppToolAvatarServices::Get();
    return pkServices && pkServices->HasAvatar() ? pkServices : nullptr;
}

// Compares the exact floats, not the two decimals of the rows: keys at 0.501 and 0.503 s can stand
// together though both rows read "[0.50]". pkExcept leaves one key out of the test; null leaves
// out none.
bool EtkHasKeyAt(const CAppSequenceEvent& kSequence, float fTime, const CAppTextKeyEventList* pkExcept = nullptr)
{
    for (const auto& [kName, spKey] : kSequence.GetTextKeys())
        if (spKey.get() != pkExcept && spKey->GetTime() == fTime)
            return true;
    return false;
}
} // namespace

// Takes the name from 1120 and the time from 1121. The name length is checked before
// FindSequence(true), because that call may make an event table for the animation and a refused
// name should not leave an empty one behind.
void CAppEffectToolDialog::OnAddKey()
{
    CAppToolAvatarServices* pkAvatar = EtkAvatar();
    if (!pkAvatar)
        return Report(kEtkNoActor);
    if (!pkAvatar->GetAvatarEventTable())
        return Report(kEtkNoScript);
    const std::string kName = GetItemText(1120);
    // atof gives 0 for empty or non-numeric text, so a blank time field means a key at 0 s.
    const float fTime = static_cast<float>(std::atof(GetItemText(1121).c_str()));
    if (!CheckNameLength(kName))
        return;
    CAppSequenceEvent* pkSequence = FindSequence(true);
    if (!pkSequence)
        return;
    // Within one animation both the name and the time of a key must be new. The name matters most,
    // since the rows of 1006 lead back to their keys by name alone.
    if (pkSequence->FindTextKey(kName.c_str()) || EtkHasKeyAt(*pkSequence, fTime))
        return Report(kEtkSameKey);
    pkSequence->AddTextKey(kName.c_str(), std::make_unique<CAppTextKeyEventList>(kName.c_str(), fTime));
    SendDlgItemMessageA(GetHandle(), 1006, LB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(EtkKeyRow(kName.c_str(), fTime).c_str()));
}

void CAppEffectToolDialog::OnDeleteKey()
{
    if (!EtkAvatar())
        return Report(kEtkNoActor);
    const int32_t iRow = GetSelection(1006);
    if (iRow < 0)
        return Report(kEtkChooseKey);
    // The key goes before its row, because KeyRowName needs the row that LB_DELETESTRING takes
    // away. FindSequence(false) keeps a deletion from making a table; with no table only the row
    // goes.
    if (CAppSequenceEvent* pkSequence = FindSequence(false))
        pkSequence->RemoveTextKey(KeyRowName(iRow).c_str());
    SendDlgItemMessageA(GetHandle(), 1006, LB_DELETESTRING, WPARAM(iRow), 0);
}

// Moves the key named in 1023 by dDelta seconds. The start time is the text of 1024, not the time
// stored in the key: "0.500000" moved by 0.01 becomes "0.510000", and the next click starts from
// that text.
void CAppEffectToolDialog::OnMoveKey(double dDelta)
{
    if (!EtkAvatar())
        return Report(kEtkNoActor);
    const double dNewTime = std::atof(GetItemText(1024).c_str()) + dDelta;
    char acTime[32];
    std::snprintf(acTime, sizeof(acTime), "%f", dNewTime);
    SetItemText(1024, acTime);
    const float fNewTime = static_cast<float>(dNewTime);
    CAppSequenceEvent* pkSequence = FindSequence(false);
    const std::string kName = GetItemText(1023);
    CAppTextKeyEventList* pkKey = pkSequence ? pkSequence->FindTextKey(kName.c_str()) : nullptr;
    // The moved key is left out of the test so that it can't clash with itself, as it would when
    // the float comes out unchanged. Without a key, pkKey is null and every key of the table is
    // compared.
    if (pkSequence && EtkHasKeyAt(*pkSequence, fNewTime, pkKey))
        return Report(kEtkSameKey);
    if (!pkKey)
        return;
    pkKey->SetTime(fNewTime);
    const int32_t iRow = GetSelection(1006);
    if (iRow < 0)
        return;
    HWND hKeys = GetDlgItem(GetHandle(), 1006);
    // A list box has no message to change a row's text, so the row is deleted and inserted again
    // at the same index. The deletion also drops the selection, which LB_SETCURSEL puts back so
    // that the next move finds the row.
    SendMessageA(hKeys, LB_DELETESTRING, WPARAM(iRow), 0);
    SendMessageA(hKeys, LB_INSERTSTRING, WPARAM(iRow),
                 reinterpret_cast<LPARAM>(EtkKeyRow(kName.c_str(), fNewTime).c_str()));
    SendMessageA(hKeys, LB_SETCURSEL, WPARAM(iRow), 0);
}

// Works in two stages: it first makes a new key if the fields ask for one, then adds the event to
// the row selected in 1006. The second stage reads everything from the controls, so it runs the
// same way for a new key and for one chosen earlier.
void CAppEffectToolDialog::OnAddEvent()
{
    CAppToolAvatarServices* pkAvatar = EtkAvatar();
    if (!pkAvatar)
        return Report(kEtkNoActor);
    if (GetSelection(1005) < 0)
        return Report(kEtkNoAnimation);
    HWND hDlg = GetHandle();
    const std::string kKeyTime = GetItemText(1121);
    // A new key is wanted when no key is chosen (1023 is empty) or when the typed time differs
    // from the chosen key's time. The times are compared as numbers, so "0.5" and "0.500000" count
    // as equal and the event goes to the chosen key.
    if (GetItemText(1023).empty() || std::atof(kKeyTime.c_str()) != std::atof(GetItemText(1024).c_str()))
    {
        // A new key first: the typed name, else "sound" with a number that no key of the table has.
        std::string kName = GetItemText(1120);
        const bool bAutomatic = kName.empty();
        if (bAutomatic)
            kName = "sound0";
        if (!CheckNameLength(kName))
            return;
        const float fTime = static_cast<float>(std::atof(kKeyTime.c_str()));
        CAppSequenceEvent* pkSequence = FindSequence(true);
        if (!pkSequence)
            return;
        // A used time is refused, while a used name is replaced by the loop below. That is why
        // only the time is reported here.
        if (EtkHasKeyAt(*pkSequence, fTime))
            return Report(kEtkSameTime);
        // The counter starts at 1 for an automatic name, since "sound0" was already the first try:
        // with "sound0" and "sound1" taken the result is "sound2". A typed name that is taken
        // starts at 0, so a second "hit" becomes "sound0" if that is free.
        for (int32_t iCounter = bAutomatic ? 1 : 0; pkSequence->FindTextKey(kName.c_str()); ++iCounter)
            kName = "sound" + std::to_string(iCounter);
        pkSequence->AddTextKey(kName.c_str(), std::make_unique<CAppTextKeyEventList>(kName.c_str(), fTime));
        const LRESULT lRow = SendDlgItemMessageA(hDlg, 1006, LB_ADDSTRING, 0,
                                                 reinterpret_cast<LPARAM>(EtkKeyRow(kName.c_str(), fTime).c_str()));
        // Selects the new row through the index the list returned, because GetSelection(1006)
        // below decides which key gets the event.
        SendDlgItemMessageA(hDlg, 1006, LB_SETCURSEL, WPARAM(lRow), 0);
    }
    if (!pkAvatar->GetAvatarEventTable())
        return Report(kEtkNoScript);
    const int32_t iRow = GetSelection(1006);
    if (iRow < 0)
        return Report(kEtkNoKey);
    // The row numbers of 1009, 1010 and 1011 go into the event unchanged as kind, target and
    // attach point. Reordering the entries of these lists would change what new events mean.
    const int32_t iKind = GetSelection(1009);
    if (iKind < 0)
        return Report(kEtkBadKind);
    const int32_t iTarget = GetSelection(1010);
    if (iTarget < 0)
        return Report(kEtkBadTarget);
    const int32_t iDummy = GetSelection(1011);
    if (iDummy < 0)
        return Report(kEtkBadDummy);
    if (GetSelection(1030) < 0)
        return Report(kEtkBadFile);
    const std::string kFile = GetItemText(1030);
    if (!CheckNameLength(kFile))
        return;
    CAppSequenceEvent* pkSequence = FindSequence(true);
    if (!pkSequence)
        return;
    const std::string kKeyName = KeyRowName(iRow);
    CAppTextKeyEventList* pkKey = pkSequence->FindTextKey(kKeyName.c_str());
    if (!pkKey)
    {
        // AddTextKey takes over the unique_ptr, so the key is looked up again to get a pointer for
        // AddEvent. The avatar is told of the name only on this path, where the row had no key in
        // the table.
        pkSequence->AddTextKey(kKeyName.c_str(), std::make_unique<CAppTextKeyEventList>(kKeyName.c_str(), 0.0f));
        pkKey = pkSequence->FindTextKey(kKeyName.c_str());
        pkAvatar->RegisterAvatarTextKey(pkSequence->GetSequenceId(), kKeyName.c_str());
    }
    pkKey->AddEvent(iKind, iTarget, iDummy, kFile.c_str());
    ShowEvents();
}

void CAppEffectToolDialog::OnDeleteEvent()
{
    CAppToolAvatarServices* pkAvatar = EtkAvatar();
    if (!pkAvatar)
        return Report(kEtkNoActor);
    if (!pkAvatar->GetAvatarEventTable())
        return Report(kEtkNoScript);
    if (GetSelection(1005) < 0)
        return Report(kEtkNoAnimation);
    // The row of 1008 is passed to RemoveEvent as the event's index, so that list must keep the
    // order of the key's own events. ShowEvents brings it up to date after the removal.
    const int32_t iKeyRow = GetSelection(1006);
    const int32_t iEventRow = GetSelection(1008);
    if (iKeyRow < 0 || iEventRow < 0)
        return Report(kEtkNoKey);
    CAppSequenceEvent* pkSequence = FindSequence(false);
    if (CAppTextKeyEventList* pkKey = pkSequence ? pkSequence->FindTextKey(KeyRowName(iKeyRow).c_str()) : nullptr)
        pkKey->RemoveEvent(iEventRow);
    ShowEvents();
}

void CAppEffectToolDialog::OnSaveScript()
{
    CAppToolAvatarServices* pkAvatar = EtkAvatar();
    if (!pkAvatar)
        return Report(kEtkNoActor);
    CAppSequenceEventTable* pkTable = pkAvatar->GetAvatarEventTable();
    // A table whose file is not on disk is refused too, since there would be nothing to back up.
    if (!pkTable || !pkTable->GetFilePath().Exists())
        return Report(kEtkNoScript);
    // The script is written only after its backup copy exists.
    SYSTEMTIME kNow = {};
    GetLocalTime(&kNow);
    const std::string kPath = pkTable->GetFilePath().GetString();
    const std::string kBackup = CAppToolDialogFiles::BackupName(kPath.c_str(), kNow);
    // FALSE lets the copy replace a file that already has the backup's name. If the copy fails,
    // the method ends here and Save does not touch the existing script.
    if (!CopyFileA(kPath.c_str(), kBackup.c_str(), FALSE))
        return Report(kEtkBackupFailed);
    if (pkTable->Save())
        Report("\xc0\xfa\xc0\xe5 \xbc\xba\xb0\xf8.", "Succes");
    else
        Report("\xc0\xfa\xc0\xe5 \xbd\xc7\xc6\xd0");
}

void CAppEffectToolDialog::OnEffectTest()
{
    CAppToolEffectServices* pkEffects = CAppToolEffectServices::Get();
    if (!EtkAvatar() || !pkEffects)
        return Report(kEtkNoActor);
    // 1030 lists the files of the chosen kind, so its text names an effect file only while the
    // effect kind, row 1, is selected.
    if (GetSelection(1009) != 1)
        return Report(kEtkBadKind);
    const int32_t iDummy = GetSelection(1011);
    if (iDummy < 0)
        return Report(kEtkBadDummy);
    if (GetSelection(1030) < 0)
        return Report(kEtkBadFile);
    if (!pkEffects->CreateAvatarDummyEffect(GetItemText(1030).c_str(), iDummy, IsChecked(1018)))
        Report(kEtkNoNode);
}

void CAppEffectToolDialog::OnFontTest()
{
    CAppToolEffectServices* pkEffects = CAppToolEffectServices::Get();
    if (!EtkAvatar() || !pkEffects)
        return Report(kEtkNoActor);
    // "Self critical", "Enemycritical", "Self miss", "Enemymiss".
    const int32_t iTest = GetSelection(1012);
    if (iTest < 0)
        return;
    // The row number is read as two bits: bit 0 picks the enemy, bit 1 the miss. Row 1,
    // "Enemycritical", gives (true, false); row 2, "Self miss", gives (false, true).
    pkEffects->CreateFontEffect((iTest & 1) != 0, (iTest & 2) != 0);
}

void CAppEffectToolDialog::OnDamageTest()
{
    CAppToolEffectServices* pkEffects = CAppToolEffectServices::Get();
    if (!EtkAvatar() || !pkEffects)
        return Report(kEtkNoActor);
    // Takes up to 511 characters and cuts longer text. The zeroed buffer makes an empty field an
    // empty string; the text is passed on without being parsed as a number.
    char acText[512] = {};
    GetDlgItemTextA(GetHandle(), 1027, acText, sizeof(acText));
    pkEffects->CreateDamageNumber(acText);
}

void CAppEffectToolDialog::OnSoundReload()
{
    if (GetSelection(1009) != 0)
        return;
    if (CAppToolEffectServices* pkEffects = CAppToolEffectServices::Get())
        pkEffects->ClearSoundCache();
    // The kind has not changed, so FillFileList must be forced; otherwise it would keep the old
    // list instead of scanning the folder again.
    SendDlgItemMessageA(GetHandle(), 1030, CB_RESETCONTENT, 0, 0);
    FillFileList(true);
}

void CAppEffectToolDialog::OnPlay()
{
    CAppToolAvatarServices* pkAvatar = EtkAvatar();
    if (!pkAvatar)
        return;
    // A paused bar is only resumed: no combat result is queued and the animation is not started
    // over.
    if (m_pkPlayback && m_pkPlayback->IsAnimationBarPaused())
    {
        m_pkPlayback->PauseAnimationBar(false);
        return;
    }
    const int32_t iTarget = pkAvatar->GetTargetId();
    if (iTarget != -1)
        pkAvatar->QueueCombatResult(iTarget, 0);
    // A negative id means that there is nothing to play, and the bar is left as it was. Without a
    // playback object the avatar still plays, just with no bar.
    const int32_t iSequenceId = pkAvatar->GetAvatarSequenceId(CurrentPosition());
    if (iSequenceId < 0)
        return;
    if (m_pkPlayback)
        m_pkPlayback->StartAnimationBar(CAppFrameTimer::GetGlobal().GetAccumTime(),
                                        pkAvatar->GetAvatarSequenceLength(iSequenceId));
    pkAvatar->PlayAvatarSequence(iSequenceId);
}
