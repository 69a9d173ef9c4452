// The effect key dialog's key, event, play, damage and settings actions.
#include "CAppEffectKeyDialog.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AppLog.h"
#include "CAppDataTableManager.h"
#include "CAppEffectKeyTimeline.h"
#include "CAppFrameTimer.h"
#include "CAppSequenceEvent.h"
#include "CAppToolAvatarServices.h"
#include "CAppToolEffectServices.h"
#include "windows.h"

namespace
{
const char* const kEkaCreateActor = "\xbe\xd7\xc5\xcd\xb8\xa6 \xbb\xfd\xbc\xba \xc7\xcf\xbc\xbc\xbf\xe4";
const char* const kEkaNoActor = "\xbb\xfd\xbc\xba\xb5\xc8 \xbe\xd7\xc5\xcd\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kEkaNotCreated =
    "\xbe\xd7\xc5\xcd\xb0\xa1 \xbb\xfd\xbc\xba \xb5\xc5\xc1\xf6 \xbe\xca\xbe\xd2\xbd\xc0\xb4\xcf\xb4\xd9";
const char* const kEkaChooseKey =
    "\xc5\xd8\xbd\xba\xc6\xae\xc5\xb0\xb8\xa6 \xbc\xb1\xc5\xc3\xc7\xd8 \xc1\xd6\xbc\xbc\xbf\xe4";
const char* const kEkaSameKey =
    "\xb0\xb0\xc0\xba \xc0\xcc\xb8\xa7\xc0\xc7 \xc5\xd8\xbd\xba\xc6\xae\xc5\xb0 \xb6\xc7\xb4\xc2 \xb0\xb0\xc0\xba "
    "\xbd\xc3\xb0\xa3\xc0\xc7 \xc5\xd8\xbd\xba\xc6\xae \xc5\xb0\xb0\xa1 \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9.";
const char* const kEkaChooseTarget = "\xc5\xb8\xb0\xd9\xc0\xbb \xbc\xb3\xc1\xa4\xc7\xd8 \xc1\xd6\xbc\xbc\xbf\xe4";
const char* const kEkaNoDummy = "\xb5\xa5\xb9\xcc\xc1\xf6 \xb4\xf5\xb9\xcc\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9";
const char* const kEkaTooLong =
    "\xc0\xcc\xb8\xa7\xc0\xcc \xb3\xca\xb9\xab \xb1\xe9\xb4\xcf\xb4\xd9. (29\xc0\xda\xb1\xee\xc1\xf6)";
const char* const kEkaSaveFailed = "\xc0\xfa\xc0\xe5 \xbd\xc7\xc6\xd0";
// Has no underscore of its own: AutomaticKeyName compares it with the part of a name before the
// first "_" and adds the "_" when it builds a new name.
constexpr const char* kEkaAutomaticPrefix = "EffectKey";

// The damage-effect dumps of the log folder, deleted once the tables are saved.
const char* const s_apcEkaDamageDumps[] = {
    "PlayerDamageEffect.csv", "MonsterDamageEffect.csv", "MerchantDamageEffect.csv",      "PetDamageEffect.csv",
    "GuardDamageEffect.csv",  "CitizenDamageEffect.csv", "GuildWarObjectDamageEffect.csv"};

CAppToolAvatarServices* EkaAvatar()
{
    CAppToolAvatarServices* pkServices = CAppToolAvatarServices::Get();
    return pkServices && pkServices->HasAvatar() ? pkServices : nullptr;
}

bool EkaHasKeyAt(const CAppSequenceEvent& kSequence, float fTime)
{
    for (const auto& [kName, spKey] : kSequence.GetTextKeys())
        if (spKey->GetTime() == fTime)
            return true;
    return false;
}
} // namespace

std::string CAppEffectKeyDialog::AutomaticKeyName(const CAppSequenceEvent* pkSequence,
                                                  const std::vector<std::string>& kNames)
{
    // Only the first fitting name in row order decides. With the rows "start", "EffectKey_3",
    // "EffectKey_7" the number is 3 and the result "EffectKey_4", or "EffectKey_5" if 4 is taken.
    for (const std::string& kName : kNames)
    {
        // Without a "_" find gives npos and substr takes the whole name, so "EffectKey" fits,
        // while "EffectKeys" or "start" do not.
        const size_t uiBar = kName.find('_');
        if (kName.substr(0, uiBar) != kEkaAutomaticPrefix)
            continue;
        // "EffectKey" alone or with nothing after its "_" counts as 0; a taken name counts on.
        long lNumber = uiBar == std::string::npos ? 0 : std::strtol(kName.c_str() + uiBar + 1, nullptr, 10);
        // A number at the top of the range (or cut to it) has no next: it counts as 0.
        if (lNumber == LONG_MAX)
            lNumber = 0;
        std::string kNext;
        // The number goes up before the test, so the result is at least one above the number
        // found: a plain "EffectKey" leads to "EffectKey_1". Without a sequence nothing counts as
        // taken.
        do
            kNext = std::string(kEkaAutomaticPrefix) + "_" + std::to_string(++lNumber);
        while (pkSequence && pkSequence->FindTextKey(kNext.c_str()));
        return kNext;
    }
    return std::string(kEkaAutomaticPrefix) + "_0";
}

bool CAppEffectKeyDialog::AddKey()
{
    if (!EkaAvatar())
    {
        Report(kEkaCreateActor);
        return false;
    }
    std::string kName = GetItemText(1246);
    // atof gives 0 for an empty box or text that is no number, so such input asks for a key at
    // time 0.
    const float fTime = static_cast<float>(std::atof(GetItemText(1247).c_str()));
    // Makes the animation's key table when it has none yet. The table stays even if the key is
    // refused below.
    CAppSequenceEvent* pkSequence = FindSequence(true);
    if (!pkSequence)
        return false;
    // The automatic name is worked out before the duplicate test, so it passes through the same
    // checks as a typed one.
    if (kName.empty())
        kName = AutomaticKeyName(pkSequence, KeyRowNames());
    // Names and times must both be unique within an animation. The name is the key for
    // FindTextKey, and OnAddEvent relies on the time to tell whether a key is still needed.
    if (pkSequence->FindTextKey(kName.c_str()) || EkaHasKeyAt(*pkSequence, fTime))
    {
        Report(kEkaSameKey, "ERROR");
        return false;
    }
    pkSequence->AddTextKey(kName.c_str(), std::make_unique<CAppTextKeyEventList>(kName.c_str(), fTime));
    char acRow[64];
    // The row must have the same form as the rows of ShowKeys, since KeyRowName takes the name
    // back out of it.
    std::snprintf(acRow, sizeof(acRow), "[%.2f] : ", static_cast<double>(fTime));
    HWND hDlg = GetHandle();
    const LRESULT lRow =
        SendDlgItemMessageA(hDlg, 1245, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((acRow + kName).c_str()));
    // The new row is chosen at the place LB_ADDSTRING reports, so that an event added next by
    // OnAddEvent goes to this key. The choice made from code sends no notification, hence the call
    // to ShowEvents.
    SendDlgItemMessageA(hDlg, 1245, LB_SETCURSEL, WPARAM(lRow), 0);
    ShowEvents();
    return true;
}

void CAppEffectKeyDialog::OnDeleteKey()
{
    if (!EkaAvatar())
        return Report(kEkaNoActor, "ERROR");
    const int32_t iRow = GetSelection(1245);
    if (iRow < 0)
        return Report(kEkaChooseKey);
    // The name is read while the row still exists; once the row is deleted the same number would
    // mean the next key.
    if (CAppSequenceEvent* pkSequence = FindSequence(false))
        pkSequence->RemoveTextKey(KeyRowName(iRow).c_str());
    SendDlgItemMessageA(GetHandle(), 1245, LB_DELETESTRING, WPARAM(iRow), 0);
    // Lists the remaining keys afresh and chooses row 0, together with its events.
    ShowKeys();
}

void CAppEffectKeyDialog::OnAddEvent()
{
    if (!EkaAvatar())
        return Report(kEkaCreateActor);
    // Looks up the table without making one, so an animation that has no table yet gets no event
    // here.
    CAppSequenceEvent* pkSequence = FindSequence(false);
    if (!pkSequence)
        return;
    // A time no key has gets its key first; a refused key adds no event to another one.
    if (!EkaHasKeyAt(*pkSequence, static_cast<float>(std::atof(GetItemText(1247).c_str()))) && !AddKey())
        return;
    // Read only after AddKey, which moves the choice to the key it adds. When the typed time
    // already belongs to a key, no key is added and the event goes to the row chosen in the list.
    const int32_t iRow = GetSelection(1245);
    if (iRow < 0 || GetSelection(1249) < 0 || GetSelection(1250) < 0 || GetSelection(1251) < 0 ||
        GetSelection(1252) < 0)
        return;
    const std::string kFile = GetItemText(1250);
    // size() counts bytes: a name of 29 passes and one of 30 is refused, and a two-byte character
    // counts as two.
    if (kFile.size() > MAX_EVENT_NAME_LENGTH)
        return Report(kEkaTooLong, "ERROR");
    CAppTextKeyEventList* pkKey = pkSequence->FindTextKey(KeyRowName(iRow).c_str());
    if (!pkKey)
        return;
    const int32_t iKind = GetItemText(1249) == "Effect" ? CAppTextKeyEvent::TYPE_EFFECT : CAppTextKeyEvent::TYPE_SOUND;
    const int32_t iTarget =
        GetItemText(1252) == "Self" ? CAppTextKeyEvent::TARGET_SELF : CAppTextKeyEvent::TARGET_OTHER;
    // The dummy is stored as its row number in the combo box, and ShowEvents turns the number into
    // a name with GetActorDummyName. The box must therefore list the dummies in the order of their
    // numbers.
    pkKey->AddEvent(iKind, iTarget, GetSelection(1251), kFile.c_str());
    ShowEvents();
}

void CAppEffectKeyDialog::OnDeleteEvent()
{
    if (!EkaAvatar())
        return Report(kEkaCreateActor);
    const int32_t iKeyRow = GetSelection(1245);
    const int32_t iEventRow = GetSelection(1248);
    CAppSequenceEvent* pkSequence = FindSequence(false);
    if (iKeyRow < 0 || iEventRow < 0 || !pkSequence)
        return;
    // ShowEvents adds one row per event in order, so the row number is the event's index.
    if (CAppTextKeyEventList* pkKey = pkSequence->FindTextKey(KeyRowName(iKeyRow).c_str()))
        pkKey->RemoveEvent(iEventRow);
    ShowEvents();
}

float CAppEffectKeyDialog::MoveSelectedKeyTime(float fDelta)
{
    if (!EkaAvatar())
    {
        Report(kEkaNoActor, "ERROR");
        return -1.0f;
    }
    const int32_t iRow = GetSelection(1245);
    if (iRow < 0)
    {
        Report(kEkaChooseKey, "ERROR");
        return -1.0f;
    }
    CAppSequenceEvent* pkSequence = FindSequence(false);
    // The name is kept because ShowKeys rebuilds the list at the end and needs it to choose the
    // same key again.
    const std::string kName = KeyRowName(iRow);
    CAppTextKeyEventList* pkKey = pkSequence ? pkSequence->FindTextKey(kName.c_str()) : nullptr;
    if (!pkKey)
        return -1.0f;
    // With "start" at 0 and the key at 0.05, a step of -0.1 gives -0.05, which is held at 0. A
    // missing "start" or "end" sets no limit on its side. The "end" test runs last, so it wins if
    // the two contradict each other.
    float fTime = pkKey->GetTime() + fDelta;
    // The key stays between the animation's "start" and "end".
    if (const CAppTextKeyEventList* pkStart = pkSequence->FindTextKey("start"); pkStart && pkStart->GetTime() > fTime)
        fTime = pkStart->GetTime();
    if (const CAppTextKeyEventList* pkEnd = pkSequence->FindTextKey("end"); pkEnd && pkEnd->GetTime() < fTime)
        fTime = pkEnd->GetTime();
    // The time is set before ShowKeys runs, since that reads it for the row text.
    pkKey->SetTime(fTime);
    SetKeyTimeText(fTime);
    ShowKeys(kName);
    return fTime;
}

void CAppEffectKeyDialog::OnPlay()
{
    CAppToolAvatarServices* pkAvatar = EkaAvatar();
    if (!pkAvatar)
        return Report(kEkaCreateActor);
    // Comes before the target is checked, so a running playback can be stopped even when no target
    // is set.
    if (m_pkTimeline && m_pkTimeline->IsTimelinePlaying())
    {
        SetPlayButtonText("Play");
        m_pkTimeline->SetTimelinePlaying(false);
        return;
    }
    const int32_t iTarget = pkAvatar->GetTargetId();
    if (iTarget == -1)
        return Report(kEkaChooseTarget);
    const int32_t iSequenceId = pkAvatar->GetAvatarSequenceId(m_iAnimationPosition);
    // A negative id means that the stored position names no sequence; nothing is played then and
    // the button keeps its text.
    const CAppSequenceEvent* pkSequence = iSequenceId >= 0 ? FindSequence(false) : nullptr;
    if (!pkSequence)
        return;
    // The table's keys become the sequence's text keys with their callbacks.
    for (const auto& [kName, spKey] : pkSequence->GetTextKeys())
        pkAvatar->RegisterAvatarTextKey(iSequenceId, kName.c_str());
    if (pkAvatar->GetAvatarCurrentSequence() != iSequenceId)
        pkAvatar->PlayAvatarSequence(iSequenceId);
    if (m_pkTimeline)
    {
        // The timeline gets its start time and length first and is switched on afterwards.
        m_pkTimeline->StartTimeline(CAppFrameTimer::GetGlobal().GetAccumTime(),
                                    pkAvatar->GetAvatarSequenceLength(iSequenceId));
        m_pkTimeline->SetTimelinePlaying(true);
    }
    // The toggle is passed on and then flipped, so successive plays hand over 0, 1, 0, 1. A play
    // refused further up does not flip it.
    pkAvatar->QueueCombatResult(iTarget, m_ucPlayToggle);
    m_ucPlayToggle = m_ucPlayToggle ? 0 : 1;
    SetPlayButtonText("Pause");
}

void CAppEffectKeyDialog::OnShowDamage(bool bCritical)
{
    if (!EkaAvatar())
        return Report(bCritical ? kEkaCreateActor : kEkaNotCreated);
    // The normal hit uses boxes 1257 and 1258, the critical one 1259 and 1260. Both share the
    // dummy in 1280.
    const int32_t iEffect = bCritical ? 1259 : 1257;
    const int32_t iSound = bCritical ? 1260 : 1258;
    if (GetSelection(iEffect) < 0 || GetSelection(iSound) < 0 || GetSelection(1280) < 0)
        return;
    CAppToolEffectServices* pkEffects = CAppToolEffectServices::Get();
    // Missing effect services give the same message as a node that was not found.
    if (!pkEffects || !pkEffects->ShowAtAvatarNode(GetItemText(1280).c_str(), GetItemText(iEffect).c_str(),
                                                   GetItemText(iSound).c_str()))
        Report(kEkaNoDummy);
}

void CAppEffectKeyDialog::OnSaveScript()
{
    CAppToolAvatarServices* pkAvatar = EkaAvatar();
    if (!pkAvatar)
        return Report(kEkaCreateActor);
    CAppSequenceEventTable* pkTable = pkAvatar->GetAvatarEventTable();
    if (pkTable && !pkTable->Save())
        Report(kEkaSaveFailed, "ERROR");
}

void CAppEffectKeyDialog::OnSaveSettings()
{
    CAppToolAvatarServices* pkAvatar = EkaAvatar();
    if (!pkAvatar)
        return Report(kEkaCreateActor);
    // Every one of these boxes needs a choice, or nothing is saved and no message appears.
    // ChooseText leaves a box alone when the record's text matches no entry, so such a box may
    // still be without one.
    for (int32_t iControl : {1257, 1258, 1259, 1260, 1280, 1270, 1271, 1272, 1273, 1274, 1276, 1277, 1278, 1275})
        if (GetSelection(iControl) < 0)
            return;
    int32_t iType = -1;
    uint16_t usRecord = 0;
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !pkAvatar->GetAvatarResourceRecord(iType, usRecord))
        return;
    const float fSpeed = static_cast<float>(std::atof(GetItemText(1023).c_str()));
    // A failed write or save is reported by the tables; the next step runs regardless.
    pkTables->SetCharacterResEffects(
        iType, usRecord, GetItemText(1257).c_str(), GetItemText(1258).c_str(), GetItemText(1259).c_str(),
        GetItemText(1260).c_str(), GetItemText(1280).c_str(), GetItemText(1270).c_str(), GetItemText(1271).c_str(),
        fSpeed, GetItemText(1272).c_str(), GetItemText(1275) == "True", GetItemText(1273).c_str(),
        GetItemText(1274).c_str(), GetItemText(1276).c_str(), GetItemText(1277).c_str(), GetItemText(1278).c_str());
    pkTables->SaveCharacterResTables();
    for (const char* pcDump : s_apcEkaDamageDumps)
        ResetLogFile(pcDump);
}
