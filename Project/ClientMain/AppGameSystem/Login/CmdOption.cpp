/*
 * Connects the option window's buttons and key boxes to the operations of CAppGameOptions. Opening
 * shows the window and loads the settings, closing hides it and reloads and applies them, and only
 * the two apply commands save. Each Execute fetches the options object anew and skips its calls
 * when there is none. Execute returns 0 in every case, so a caller cannot tell from it whether
 * anything was done.
 */
#include "CmdOption.h"

#include <cstdlib>

#include "CAppGameOptions.h"
#include "CAppKeyMapTable.h"
#include "CAppOptionsTarget.h"
#include "UIEditBox.h"

namespace
{
CAppGameOptions* Options()
{
    return CAppGameOptions::GetInstancePointer();
}

// Does nothing without a target; bSound only chooses which of the target's two show calls is used.
void ShowOptionView(bool bShow, bool bSound)
{
    CAppOptionsTarget* pkTarget = CAppGameOptions::GetTarget();
    if (!pkTarget)
        return;
    if (bSound)
        pkTarget->ShowDialogWithSound("UID_OPTIONVIEW", bShow);
    else
        pkTarget->ShowUIByName("UID_OPTIONVIEW", bShow);
}

// Shared by apply and by save and close, so both store the same things. The key map list is stored
// before the hot keys are rebuilt, and the hot-key file is written last, after the rebuild.
// pkOptions must not be null.
void ApplyAndSave(CAppGameOptions* pkOptions)
{
    pkOptions->ApplyAll();
    pkOptions->Save();
    pkOptions->StoreKeyMapList();
    pkOptions->RebuildHotKeys();
    pkOptions->SaveHotKeyFile();
}
} // namespace

namespace
{
// The option window's form exists in the UI; without it opening and closing do nothing at all.
bool HasOptionView()
{
    CAppOptionsTarget* pkTarget = CAppGameOptions::GetTarget();
    return pkTarget && pkTarget->HasForm("UID_OPTIONVIEW");
}
} // namespace

std::int32_t CmdOptionOpen::Execute()
{
    if (!HasOptionView())
        return 0;
    ShowOptionView(true, true);
    if (CAppOptionsTarget* pkTarget = CAppGameOptions::GetTarget())
        pkTarget->ShowUIByName("UID_SHOWFLAGICON_CBT", false);
    if (CAppGameOptions* pkOptions = Options())
        pkOptions->LoadAll();
    return 0;
}

std::int32_t CmdOptionClose::Execute()
{
    if (!HasOptionView())
        return 0;
    ShowOptionView(false, true);
    if (CAppGameOptions* pkOptions = Options())
    {
        // Both groups are loaded before ApplyAll, so the loaded values are applied and not edits
        // left in the window. Nothing is saved on this path.
        pkOptions->LoadCameraGameAccount();
        pkOptions->LoadGraphicSoundCommon();
        pkOptions->ApplyAll();
        pkOptions->RefreshKeyMapList();
    }
    return 0;
}

std::int32_t CmdOptionDefault::Execute()
{
    if (CAppGameOptions* pkOptions = Options())
    {
        // Only loads the defaults: neither ApplyAll nor Save is called here, that is left to the
        // apply commands.
        pkOptions->LoadGraphicSoundDefaults();
        pkOptions->LoadCameraGameDefaults();
    }
    return 0;
}

std::int32_t CmdCustomKeyDefault::Execute()
{
    // The key table is reset even without an options object; only the refresh of the list depends
    // on one.
    CAppKeyMapTable::GetInstance()->SetDefaults();
    if (CAppGameOptions* pkOptions = Options())
        pkOptions->RefreshKeyMapList();
    return 0;
}

std::int32_t CmdOptionApplication::Execute()
{
    if (CAppGameOptions* pkOptions = Options())
        ApplyAndSave(pkOptions);
    return 0;
}

std::int32_t CmdOptionSaveClose::Execute()
{
    if (CAppGameOptions* pkOptions = Options())
        ApplyAndSave(pkOptions);
    // The settings are already saved by now, so a missing form skips only the hiding, which is
    // silent here, unlike in CmdOptionClose.
    if (HasOptionView())
        ShowOptionView(false, false);
    return 0;
}

// Writes one Execute per volume button. The operation is pasted in as a member name, so it must be
// a CAppGameOptions method callable without arguments.
#define VOLUME_COMMAND(classname, operation)                                                                           \
    std::int32_t classname::Execute()                                                                                  \
    {                                                                                                                  \
        if (CAppGameOptions* pkOptions = Options())                                                                    \
            pkOptions->operation();                                                                                    \
        return 0;                                                                                                      \
    }
VOLUME_COMMAND(CmdOptionEFTSoundUP, RaiseEffectVolume)
VOLUME_COMMAND(CmdOptionEFTSoundDown, LowerEffectVolume)
VOLUME_COMMAND(CmdOptionBGMSoundUP, RaiseBgmVolume)
VOLUME_COMMAND(CmdOptionBGMSoundDown, LowerBgmVolume)
VOLUME_COMMAND(CmdOptionEnvironmentUP, RaiseEnvironmentVolume)
VOLUME_COMMAND(CmdOptionEnvironmentDown, LowerEnvironmentVolume)
#undef VOLUME_COMMAND

bool CmdOptionSetResoluton::SetArgument(const char* pcArgument)
{
    // Text without a leading number is accepted as row 0, because atoi gives 0 for it; "2" gives
    // row 2. Null also sets row 0 but is refused.
    m_iIndex = pcArgument ? std::atoi(pcArgument) : 0;
    return pcArgument != nullptr;
}

std::int32_t CmdOptionSetResoluton::Execute()
{
    if (CAppGameOptions* pkOptions = Options())
        pkOptions->SelectResolutionIndex(m_iIndex);
    return 0;
}

bool CmdOptionKeyBoxCommand::SetArgument(const char* pcArgument)
{
    // The edit box passes itself in place of a text; the address is kept, never read through.
    m_pvBox = pcArgument;
    return pcArgument != nullptr;
}

std::int32_t CmdOptionSetHotKeyStr::Execute()
{
    CAppGameOptions* pkOptions = Options();
    // FindKeyBox turns the untyped address back into an edit box. A box is found only with an
    // options object, so pkOptions needs no second check in the body.
    if (UIEditBox* pkBox = pkOptions ? pkOptions->FindKeyBox(m_pvBox) : nullptr)
        pkOptions->SetKeyFromEditBox(pkBox);
    return 0;
}

std::int32_t CmdOptionHotKeySetFocus::Execute()
{
    // Same lookup as for setting the key; the flag is true for focus gained, and
    // CmdOptionHotKeyKillFocus passes false.
    CAppGameOptions* pkOptions = Options();
    if (UIEditBox* pkBox = pkOptions ? pkOptions->FindKeyBox(m_pvBox) : nullptr)
        pkOptions->OnKeyBoxFocus(pkBox, true);
    return 0;
}

std::int32_t CmdOptionHotKeyKillFocus::Execute()
{
    CAppGameOptions* pkOptions = Options();
    if (UIEditBox* pkBox = pkOptions ? pkOptions->FindKeyBox(m_pvBox) : nullptr)
        pkOptions->OnKeyBoxFocus(pkBox, false);
    return 0;
}
