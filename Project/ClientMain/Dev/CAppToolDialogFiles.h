// CAppToolDialogFiles: what the developer tool dialogs read from the data folders: the folder scans that fill their
// file lists, the dummy filter files ("SoundDummy.ini", "EffectDummy.ini": per dummy section a "CNT" and patterns
// "1".."CNT"), the weapon-type list ("SkillWeaponType.ini"), the class skill-list file names and the name of an
// event script's backup copy. All files are profile (INI) files: a missing file or key reads as its default.
//
// Static helpers, main thread (the dialogs'). Nothing here keeps state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "windef.h"

struct _SYSTEMTIME;

class CAppToolDialogFiles
{
public:
    // The default text of a missing pattern or entry.
    static constexpr const char* STRING_DEFAULT = "STRING_DEFAULT";
    static constexpr int32_t PATTERN_SIZE = 512;
    static constexpr int32_t ENTRY_SIZE = 260;

    // Lists the folder and hands every entry that is no folder and whose name holds the extension text anywhere
    // (so "a.nif.bak" too) to pfnAdd, in the order found. False when the folder could not
    // be listed (nothing handed on).
    static bool ScanFolder(const char* pcFolder, const char* pcExtension,
                           const std::function<void(const char*)>& pfnAdd);
    // Fills a combo box of a dialog with the scan's names (emptying it first when asked) and selects entry 0 when
    // the folder could be listed. False when it could not.
    static bool FillFileCombo(HWND hDialog, int32_t iControl, const char* pcFolder, const char* pcExtension,
                              bool bEmptyFirst);
    // Whether a file belongs to a dummy of a filter file: its name holds one of the section's patterns
    // (case-sensitive); a missing pattern key reads "STRING_DEFAULT". False for a section without patterns.
    static bool MatchesDummyFilter(const char* pcFilterFile, const char* pcDummy, const char* pcFileName);
    // The filter files of the sound and effect folders ("%sSoundDummy.ini", "%sEffectDummy.ini").
    static std::string SoundDummyFile(const char* pcSoundFolder);
    static std::string EffectDummyFile(const char* pcEffectFolder);

    // Fills a combo box from "%sSkillWeaponType.ini" of the setting folder: [SKILLWEAPONCOUNT] Count (default -1)
    // entries "WEAPON_%d" of [SKILLWEAPONCODE] in order, a missing one as "STRING_DEFAULT"; selects entry 0.
    static void FillWeaponTypes(HWND hDialog, int32_t iControl, const char* pcSettingFolder);
    // The weapon code of a weapon-type entry: the decimal number between "(" and ")"; 0 without one.
    static int32_t WeaponCode(const char* pcEntry);
    // The skill-list file of a class letter ("W", "P", "E", "N", "S" exactly) in the setting folder; empty for any
    // other text. The sea skill tool's file is SeaSkillIniPath.
    static std::string SkillIniPath(const char* pcClassLetter, const char* pcSettingFolder);
    static std::string SeaSkillIniPath(const char* pcSettingFolder);

    // "%s[%d_%d_%d_%d_%d_%d]": the path followed by the local date and time, numbers without leading zeros.
    static std::string BackupName(const char* pcPath, const _SYSTEMTIME& kTime);
};
