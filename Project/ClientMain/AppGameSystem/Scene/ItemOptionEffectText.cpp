/*
 * Turns an option kind into text in two steps: the kind indexes a fixed array of message keys, and
 * the key is looked up in the string table. An entry's position is its kind number, counted from
 * 0, so inserting, removing or reordering entries would give every later kind the wrong text. The
 * array has a declared size: too many keys do not compile, while too few would leave null entries
 * at its end. Both functions rely on the single range check in GetItemOptionEffectKey.
 */
#include "ItemOptionEffectText.h"

#include "CAppStringTable.h"

namespace
{
// Message keys by option kind. Some kinds share a key; "char_phdamage_decrease," carries its comma in the string
// tables too.
const char* const s_apcKeys[ITEM_OPTION_KIND_COUNT] = {
    "char_max_hp", "char_max_mp", "char_rev_hp", "char_rev_mp", "char_ph_avd", "char_move_spd", "char_melee_max_attk",
    "char_melee_min_attk", "char_range_max_attk", "char_range_min_attk", "char_magic_max_attk", "char_magic_min_attk",
    "char_ph_defc", "char_magic_defc", "char_melee_hit", "char_range_hit", "char_magic_hit", "char_melee_spd",
    "char_range_spd", "char_magic_spd", "char_melee_dst", "char_range_dst", "char_magic_dst", "char_melee_cri_rate",
    "char_range_cri_rate", "char_magic_cri_rate", "char_view_range", "char_atk_elemental", "char_atk_illusion",
    "char_atk_holy", "char_atk_dark", "char_reg_elemental", "char_reg_illusion", "char_reg_holy", "char_reg_dark",
    "char_state_stun", "char_state_swoon", "char_state_silent", "char_state_bleed", "char_recovery_hp_3",
    "ship_damage_3", "ship_up_max_movespeed", "ship_updown_shell_throng_range", "ship_updown_all_attack",
    "ship_updown_range_attack", "ship_updown_melee_attack", "ship_updown_attribute_attack", "ship_updown_defence",
    "ship_up_turn_speed", "ship_impossible_turn", "ship_updown_collusion_damage", "ship_updown_cannon_attack_dist",
    "char_ice_shield", "ship_stun", "ship_down_max_movespeed", "ship_down_turn_speed", "char_phdamage_decrease,",
    "char_damage_5", "char_poison_damage_8", "char_cannot_control", "char_ignore_damage", "char_cannot_attak",
    "char_resize", "char_continue_slave", "char_shield_specialize", "char_onehand_specialize",
    "char_twohand_specialize", "char_rifle_specialize", "char_pistol_specialize", "char_recovery_skill_up",
    "char_ignore_usemp", "char_half_damge", "char_half_castingtime", "char_skill_hitrate_up", "ship_up_balance",
    "ship_up_maxhp", "ship_up_hprecovery", "ship_up_maxmp", "ship_up_mprecovery", "ship_up_max_dura",
    "ship_up_defence", "ship_up_cannonproof", "ship_up_regbomb", "ship_up_regcrash", "ship_up_regpiercing",
    "ship_up_regdestroy", "ship_up_speed_squaresail", "ship_up_speed_foreaftsail", "ship_up_turnspeed",
    "ship_up_acceleration", "ship_up_retardation", "ship_up_bombatk", "ship_up_crashatk", "ship_up_piercingatk",
    "ship_up_destroyatk", "ship_up_cannonatk", "ship_up_cannonreload", "ship_up_cannonmaxdist",
    "ship_up_cannoneffectivedist", "ship_up_cannoncritical", "ship_up_cannonshellrange", "ship_up_cannonshellspeed",
    "ship_up_specialforceatk", "ship_up_specialmaxdist", "ship_up_specialcritical", "ship_up_specialshellspeed",
    "ship_up_gunatk", "ship_up_guncritial", "ship_up_gunmaxdist", "ship_up_gunreload",
    "ship_needenergy_specialweapon", "char_taunt", "char_damage_to_mp", "increate_rewardexp_land",
    "increate_rewardexp_sea", "char_pass_exppenalty", "ship_pass_exppenalty", "char_up_fishing_bait",
    "char_fishing_bait_performance", "char_regist_stun", "char_cridmg", "char_add_stun_prob", "char_damage_alter_mp",
    "char_when_attacking_damage", "char_mpcost", "char_damagex2", "char_allstatepoint", "char_alter_hp_3",
    "char_alter_mp_3", "char_all_attack_force", "char_all_defence_force", "char_all_attack_speed", "pet_ph_defc",
    "pet_magic_defc", "char_attribute_atk_physical", "char_attribute_atk_poison", "char_attribute_atk_fire",
    "char_attribute_atk_ice", "char_attribute_atk_lightning", "char_attribute_atk_holy", "char_attribute_atk_dark",
    "char_attribute_atk_absolute", "char_attribute_reg_physical", "char_attribute_reg_poison",
    "char_attribute_reg_fire", "char_attribute_reg_ice", "char_attribute_reg_lightning", "char_attribute_reg_holy",
    "char_attribute_reg_dark", "char_attribute_reg_absolute", "char_alter_hp_3", "char_alter_mp_3",
    "ship_up_hprecovery", "ship_up_mprecovery", "char_fishing_speedup", "CON", "STR", "INT", "DEX", "WIS", "VOL",
    "LUC",
};
} // namespace

const char* GetItemOptionEffectKey(uint32_t uiKind)
{
    // One comparison is enough because the kind is unsigned: 161, the last kind, gives "LUC", 162
    // gives null, and a -1 converted by the caller arrives as 4294967295 and gives null as well.
    return uiKind < ITEM_OPTION_KIND_COUNT ? s_apcKeys[uiKind] : nullptr;
}

const char* GetItemOptionEffectText(uint32_t uiKind)
{
    // The text does not identify the kind, because some kinds lead to the same key: 127 and 150
    // both give "char_alter_hp_3", and 76 and 152 both give "ship_up_hprecovery". Code that has to
    // tell such kinds apart must keep the number.
    const char* pcKey = GetItemOptionEffectKey(uiKind);
    // A null key stops here, before the string table is asked, so the caller gets a valid empty
    // string instead of a null pointer.
    if (!pcKey)
        return "";
    return CAppStringTable::Get()->GetString(pcKey);
}
