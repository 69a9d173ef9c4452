// What the duel and party battle commands share: the game message of a key, the rate text, the fighter checks,
// the countdown and result banner under their registry names, the battle sounds and the battle flag's height.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppObjectBase;

namespace battlecmd
{
// The state flag of a fighter already in a fight, and the object-table type of a player.
constexpr std::uint32_t IN_FIGHT = 0x10;
constexpr std::int32_t PLAYER_TYPE = 0;
// The flag effect of the battle place.
constexpr const char* FLAG_EFFECT = "pvp_object.nif";

// A number of an argument field as atoi reads it, without its overflow: a field beyond the 64-bit range saturates.
long long FieldNumber(const char* pcField);
// An answer field: 0 accepts, any other number (kept within 32 bits) refuses.
std::int32_t FieldAnswer(const char* pcField);
// A rate percentage field as atof reads it; one that is no finite float is 0.
float FieldPercent(const char* pcField);
// The object id of an argument field: a notice writes it unsigned, so the whole 32-bit range is taken; -1 and
// anything outside the range name no object (false).
bool FieldObjectID(const char* pcField, std::uint32_t& uiID);

// The game message of a string-table key with its arguments.
void Say(const char* pcKey, const std::vector<std::string>& kArgs = {});
// A rate fraction as the texts show it: the percentage with one decimal ("0.5" for 0.005).
std::string PercentText(float fRate);
// The registered object of a server id, or null.
CAppObjectBase* Registered(std::uint32_t uiObjectID);
// Dead or already in a fight.
bool IsUnfit(const CAppObjectBase& kObject);
// The current target when it is a living player outside a fight and the avatar is outside one; otherwise
// "BATTLENOTACCEPT" is shown (nothing when the target or the avatar is missing) and null answered.
CAppObjectBase* FightableTarget();
// A countdown of the milliseconds (in seconds) in the mode, replacing the one under its name; or none.
void StartCountdown(std::uint32_t uiMilliseconds, std::int32_t iMode);
void RemoveCountdown();
// The result banner (0 win, 1 lose, 2 draw) for 3 seconds.
void ShowResultBanner(std::int32_t iType);
void PlaySound(const char* pcEventName);
// The flag's height: the ground under (x, y) searched from z + 200, plus 10; the received z where no ground is
// found.
float FlagHeight(float fX, float fY, float fZ);
} // namespace battlecmd

namespace battlecmd
{
// The bet box's request button loses its links and fires the named command.
void LinkRequestButton(const char* pcCommandName);
// The surrender question: its buttons fire the named command with "Yse" and "No"; the right one fires by itself
// after 20 seconds.
void AskSurrender(const char* pcCommandName);
} // namespace battlecmd
