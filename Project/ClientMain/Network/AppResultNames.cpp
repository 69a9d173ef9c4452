/*
 * Turns the numeric result codes of 25 message families into short text names. Each family has its
 * own table, in which the code is the index, and one public function that passes the table and a
 * private static buffer to the shared NameOf. NameOf checks the code, copies the name or "unknown"
 * into that buffer, copies it on to the caller's destination if there is one, and returns the
 * buffer. The numbers are separate for each family, so a code has meaning only with the function
 * of the family it came from. A returned name lasts until the next call of the same function.
 */
#include "AppResultNames.h"

#include <cstring>

namespace
{
// Size of every function's static buffer, terminator included. The longest name in the tables,
// "trade_volatility_version_does_not_match", has 39 characters and takes 40 bytes, so no present
// name is cut; one of 128 characters or more would be.
constexpr std::uint32_t NAME_BUFFER_SIZE = 128;

// Copies the name of the code (or "unknown") into the buffer and, when given, on to the destination.
template <std::uint32_t N>
char* NameOf(const char* const (&apcNames)[N], std::int32_t iCode, char* pcBuffer, char* pcDest)
{
    // Going through unsigned folds two checks into one: -1 becomes 4294967295, which is past the
    // end of any table, so negative codes need no test of their own.
    const std::uint32_t uiCode = static_cast<std::uint32_t>(iCode);
    // The range test must stand first, since it guards the table read that follows. N is deduced
    // from the table, so the limit moves with its length. A null entry inside the range gives the
    // same "unknown" as a code past the end: lobby code 12 is a gap and lobby code 19 is out of
    // range, and both read alike.
    const char* pcName = uiCode < N && apcNames[uiCode] ? apcNames[uiCode] : "unknown";
    // Copies at most 127 characters and fills the rest of those 127 bytes with zeros, so nothing
    // of an earlier, longer name stays behind. strncpy writes no terminator when the source fills
    // the limit, which is why the last byte is set by hand.
    std::strncpy(pcBuffer, pcName, NAME_BUFFER_SIZE - 1);
    pcBuffer[NAME_BUFFER_SIZE - 1] = 0;
    // The destination's size is not known here, so the caller must provide room for the name and
    // its terminator: 8 bytes for "unknown", 40 for the longest present name, 128 to be covered
    // for whatever the buffer can hold. It must not be the returned buffer itself, because memcpy
    // does not allow overlap.
    if (pcDest)
        std::memcpy(pcDest, pcBuffer, std::strlen(pcBuffer) + 1);
    // Points at the static buffer even when a destination was given. The text is a copy, so a
    // caller that changes it does not alter the table, and it must not be freed.
    return pcBuffer;
}

// Codes 0 to 24 without gaps. The number behind each entry is only a note; the position decides,
// so a name inserted in the middle shifts every later code. The last entry does not begin with
// "login_", so the prefix cannot be used to recognise the family.
const char* const kLoginNames[] = {
    "login_success",                // 0
    "login_internal_err",           // 1
    "login_sequence_err",           // 2
    "login_db_err",                 // 3
    "login_closed_main",            // 4
    "login_closed_world",           // 5
    "login_id_rule_err",            // 6
    "login_id_input_err",           // 7
    "login_pw_input_err",           // 8
    "login_already_login",          // 9
    "login_already_exit",           // 10
    "login_global_user_full",       // 11
    "login_local_user_full",        // 12
    "login_game_waiter_full",       // 13
    "login_block_account",          // 14
    "login_block_ip",               // 15
    "lonin_no_cbt_user",            // 16
    "login_not_exist_degree",       // 17
    "login_data_version_discord",   // 18
    "login_client_version_discord", // 19
    "login_not_exist_gameserver",   // 20
    "login_not_exist_loginserver",  // 21
    "login_not_exist_globalID",     // 22
    "login_not_exist_localID",      // 23
    "full_user_login_server",       // 24
};
// Codes 0 to 18, with 12, 14 and 15 unnamed. The nullptr entries hold those places: without the
// one at 12, "lobby_more_time_wait" would answer for 12 and no longer for 13.
const char* const kLobbyNames[] = {
    "lobby_success",                 // 0
    "lobby_internal_err",            // 1
    "lobby_sequence_err",            // 2
    "lobby_db_err",                  // 3
    "lobby_no_enter_queue",          // 4
    "lobby_no_equal_key",            // 5
    "lobby_char_slot_overlap",       // 6
    "lobby_full_register",           // 7
    "lobby_no_reged_char",           // 8
    "lobby_full_user",               // 9
    "lobby_already_exit",            // 10
    "lobby_equal_name",              // 11
    nullptr,                         // 12
    "lobby_more_time_wait",          // 13
    nullptr,                         // 14
    nullptr,                         // 15
    "lobby_logout_impossible_state", // 16
    "lobby_name_len_error",          // 17
    "lobby_guildmaster_updelete",    // 18
};
// The shortest table, with two entries: any code other than 0 and 1 reads as "unknown".
const char* const kDownNames[] = {
    "down_success",      // 0
    "down_sequence_err", // 1
};
// Codes 0 to 24 with one gap at 21. Removing that gap would move the two save-point names and
// "pos_low_landlevel" down by one.
const char* const kPosNames[] = {
    "pos_success",                        // 0
    "pos_cannot_move_on_state",           // 1
    "pos_target_out_of_map",              // 2
    "pos_no_mapload_mode",                // 3
    "pos_disable_portal_pos",             // 4
    "pos_no_defined_dummy",               // 5
    "pos_out_of_dummy",                   // 6
    "pos_no_sync_data",                   // 7
    "pos_fail_get_pos_dummy",             // 8
    "pos_lack_having_money",              // 9
    "pos_ship_loading_error",             // 10
    "pos_chase_disable_dst",              // 11
    "pos_chase_distant_dst",              // 12
    "pos_no_turn_mode_on_land",           // 13
    "pos_no_straight_mode_on_sea",        // 14
    "pos_you_are_on_land",                // 15
    "pos_you_are_on_sea",                 // 16
    "pos_you_have_been_stopping",         // 17
    "pos_similar_new_tarpos_with_former", // 18
    "pos_cannot_control",                 // 19
    "pos_cannot_save_state",              // 20
    nullptr,                              // 21
    "pos_is_not_savepoint_object",        // 22
    "pos_longdist_savepoint_object",      // 23
    "pos_low_landlevel",                  // 24
};
// Codes 0 to 44 with one gap at 20. The bonus results are not one closed block: they run from 36
// to 41 and take up again at 44, after two unrelated names.
const char* const kActNames[] = {
    "act_success",                        // 0
    "act_disable_dst",                    // 1
    "act_lack_cooltime",                  // 2
    "act_can_not_target",                 // 3
    "act_not_equiped_gun",                // 4
    "act_differ_map",                     // 5
    "act_differ_dummy",                   // 6
    "act_differ_area",                    // 7
    "act_differ_npc",                     // 8
    "act_obstacle_between",               // 9
    "act_dist_error",                     // 10
    "act_cannot_act_on_state",            // 11
    "act_cannot_step",                    // 12
    "act_casting_not_complete",           // 13
    "act_error_act_count",                // 14
    "act_no_dead",                        // 15
    "act_weapon_subtype_error",           // 16
    "act_cannot_search_resurrecting_pos", // 17
    "act_impossible_action",              // 18
    "act_lack_act_point",                 // 19
    nullptr,                              // 20
    "act_download_sequence_err",          // 21
    "act_bullet_link_error",              // 22
    "act_bullet_amount_error",            // 23
    "act_no_learned_skill",               // 24
    "act_already_learned_skill",          // 25
    "act_lack_motiontime",                // 26
    "act_nothing_skill_book",             // 27
    "act_impossible_skill_to_learn",      // 28
    "act_full_skill_slot",                // 29
    "act_fullup_skill",                   // 30
    "act_do_not_support",                 // 31
    "act_ship_info_error",                // 32
    "act_state_cannot_init_skill",        // 33
    "act_not_enought_point",              // 34
    "act_state_all_default",              // 35
    "act_bonusicon_empty",                // 36
    "act_bonusicon_empty_by_index",       // 37
    "act_bonusicon_data_err",             // 38
    "act_bonus_empty",                    // 39
    "act_bonus_answer_wrong",             // 40
    "act_bonus_solved",                   // 41
    "act_data_error",                     // 42
    "act_mine_full",                      // 43
    "act_bonus_started",                  // 44
};
// Codes 0 to 31 with one gap at 28. Two general names lie near each other, "item_error" at 23 and
// "item_error_partcode" at 24, and only the second says what was wrong.
const char* const kItemNames[] = {
    "item_success",                 // 0
    "item_disable_dst",             // 1
    "item_error_poscode",           // 2
    "item_no_exist_item",           // 3
    "item_lack_item_amount",        // 4
    "item_no_equal_storage",        // 5
    "item_no_match_item_storage",   // 6
    "item_lack_storage_space",      // 7
    "item_alread_equip_fix",        // 8
    "item_lack_have_money",         // 9
    "item_over_have_money",         // 10
    "item_over_trade_money",        // 11
    "item_charge_inven_full",       // 12
    "item_charge_money_full",       // 13
    "item_no_using_on_state",       // 14
    "item_no_pass_use_delay",       // 15
    "item_not_equal_grade_to_use",  // 16
    "item_not_equal_item",          // 17
    "item_overlap_full",            // 18
    "item_no_using_on_grade",       // 19
    "item_ship_unenrolled",         // 20
    "item_ship_cannot_change_slot", // 21
    "item_randombox_cannot_reward", // 22
    "item_error",                   // 23
    "item_error_partcode",          // 24
    "item_cash_state_error",        // 25
    "item_cash_db_error",           // 26
    "item_no_using_on_sex",         // 27
    nullptr,                        // 28
    "item_error_by_hacker",         // 29
    "item_need_landlevel",          // 30
    "item_need_sealevel",           // 31
};
// Codes 0 to 22, with gaps at 9 and from 16 to 21. The six nulls in a row are needed to keep
// "ground_error" at 22; with them dropped it would answer for 16.
const char* const kGroundNames[] = {
    "ground_success",                 // 0
    "ground_had_no_item",             // 1
    "ground_had_lack_of_item",        // 2
    "ground_had_lack_of_money",       // 3
    "ground_item_position_error",     // 4
    "ground_no_item_box",             // 5
    "ground_charge_inven_full",       // 6
    "ground_charge_money_full",       // 7
    "ground_over_dropable_money",     // 8
    nullptr,                          // 9
    "ground_cannot_pickup_state",     // 10
    "ground_wrong_corpse",            // 11
    "ground_distant_corpse",          // 12
    "ground_empty_corpse",            // 13
    "ground_wrong_storage",           // 14
    "ground_wrong_iteminfo_incorpse", // 15
    nullptr,                          // 16
    nullptr,                          // 17
    nullptr,                          // 18
    nullptr,                          // 19
    nullptr,                          // 20
    nullptr,                          // 21
    "ground_error",                   // 22
};
// Codes 0 to 10 with gaps at 6 and 8. The two block results stand on either side of the second
// gap, the character at 7 and the chat at 9.
const char* const kChatNames[] = {
    "chat_success",            // 0
    "chat_no_exist_dst",       // 1
    "chat_cheat_fail_parse",   // 2
    "chat_cheat_no_command",   // 3
    "chat_cheat_no_authority", // 4
    "chat_cheat_fail_logic",   // 5
    nullptr,                   // 6
    "chat_block_character",    // 7
    nullptr,                   // 8
    "chat_block_chat",         // 9
    "chat_have_no_item",       // 10
};
// Codes 0 to 35 with gaps at 21 and 23, which stand around "trade_ok_state" at 22. Codes 26 to 29
// share the "trade_inn_" prefix.
const char* const kTradeNames[] = {
    "trade_success",                           // 0
    "trade_there_isno_merchant",               // 1
    "trade_no_goods",                          // 2
    "trade_discord_price",                     // 3
    "trade_discord_amount",                    // 4
    "trade_error_storage_pos",                 // 5
    "trade_lack_storage_space",                // 6
    "trade_already_fix_equip",                 // 7
    "trade_no_have_item",                      // 8
    "trade_over_have_money",                   // 9
    "trade_lack_have_money",                   // 10
    "trade_sell_duplicate_item",               // 11
    "trade_oneself_trade_now",                 // 12
    "trade_dst_trade_now",                     // 13
    "trade_nothing_trade_dst",                 // 14
    "trade_no_trade_state",                    // 15
    "trade_fail_up_item",                      // 16
    "trade_cannot_trade_item",                 // 17
    "trade_added_item_already",                // 18
    "trade_double_ask",                        // 19
    "trade_double_ok",                         // 20
    nullptr,                                   // 21
    "trade_ok_state",                          // 22
    nullptr,                                   // 23
    "trade_error",                             // 24
    "trade_block_character",                   // 25
    "trade_inn_registed_npc",                  // 26
    "trade_inn_wrong_map_info",                // 27
    "trade_inn_no_using_on_state",             // 28
    "trade_inn_wrong_npc_occupation",          // 29
    "trade_auto_rejection_option",             // 30
    "trade_there_isnot_port",                  // 31
    "trade_volatility_version_does_not_match", // 32
    "trade_volatility_version_newest",         // 33
    "trade_island_idx_invalidate",             // 34
    "trade_cost_chart_enquiry_states_err",     // 35
};
// Codes 0 to 24 with gaps at 5 and 6. From 15 on the names concern skills, and several match act
// results under other numbers: a full skill slot is 19 here and 29 in the act table.
const char* const kParamNames[] = {
    "param_success",                   // 0
    "param_no_existing_class",         // 1
    "param_no_existing_target",        // 2
    "param_promotion_err_lv",          // 3
    "param_promotion_err_class",       // 4
    nullptr,                           // 5
    nullptr,                           // 6
    "param_cannot_alter_status",       // 7
    "param_status_point_zero",         // 8
    "param_cannot_init_class",         // 9
    "param_status_cannot_init_status", // 10
    "param_status_cannot_init_skill",  // 11
    "param_not_enought_point",         // 12
    "param_failed_alterexp_penalty",   // 13
    "param_status_default",            // 14
    "param_skill_not_book",            // 15
    "param_skill_lack_alter_point",    // 16
    "param_skill_impossible_learn",    // 17
    "param_skill_data_error",          // 18
    "param_skill_full_slot",           // 19
    "param_skill_already_learned",     // 20
    "param_skill_no_learned",          // 21
    "param_skill_fullup",              // 22
    "param_skill_casting",             // 23
    "param_skill_lack_lv",             // 24
};
// Codes 0 to 51 without gaps, the longest table. A new result therefore belongs at the end, as 52,
// unless the codes themselves are renumbered.
const char* const kShipNames[] = {
    "ship_success",                    // 0
    "ship_empty_ship_slot",            // 1
    "ship_diff_ship_slot",             // 2
    "ship_same_slot",                  // 3
    "ship_dura_zero",                  // 4
    "ship_state_error",                // 5
    "ship_no_parking_here",            // 6
    "ship_no_portmanager",             // 7
    "ship_far_away_portmanager",       // 8
    "ship_no_coast_map",               // 9
    "ship_be_in_port",                 // 10
    "ship_error_port_pos",             // 11
    "ship_not_select_ship",            // 12
    "ship_error_coast_pos",            // 13
    "ship_far_away_port",              // 14
    "ship_equal_name",                 // 15
    "ship_not_portmode",               // 16
    "ship_discord_goods_data",         // 17
    "ship_lack_money",                 // 18
    "ship_lack_amount",                // 19
    "ship_lack_crew",                  // 20
    "ship_full_weight",                // 21
    "ship_full_slot",                  // 22
    "ship_selected_ship_nothing_here", // 23
    "ship_selected_ship_nothing",      // 24
    "ship_selected_goods_nothing",     // 25
    "ship_selected_goods_overlap",     // 26
    "ship_selected_record_nothing",    // 27
    "ship_full_guage",                 // 28
    "ship_error_data_sync",            // 29
    "ship_full_crew",                  // 30
    "ship_empty_employ",               // 31
    "ship_notenought_cost",            // 32
    "ship_lack_level",                 // 33
    "ship_part_error_item",            // 34
    "ship_out_dock",                   // 35
    "ship_exist_in_slot",              // 36
    "ship_noexist_in_slot",            // 37
    "ship_cannot_movetoinven",         // 38
    "ship_empty_part",                 // 39
    "ship_diff_part_slot",             // 40
    "ship_cannot_destroy_usingship",   // 41
    "ship_lack_baseparts",             // 42
    "ship_empty_mainparts",            // 43
    "ship_not_enough_build_cost",      // 44
    "ship_is_not_voyage",              // 45
    "ship_cannot_skip_cannonmode",     // 46
    "ship_class_no_match",             // 47
    "ship_dura_full",                  // 48
    "ship_throttle_max",               // 49
    "ship_throttle_min",               // 50
    "ship_throttle_event_quick",       // 51
};
// Codes 0 to 36 without gaps. Some names also occur in the item family under other numbers: the
// use delay is 2 here and 15 there, the state refusal 3 here and 14 there.
const char* const kUseNames[] = {
    "use_success",                           // 0
    "use_no_exist_item",                     // 1
    "use_no_pass_use_delay",                 // 2
    "use_no_using_on_state",                 // 3
    "use_unknown_error",                     // 4
    "use_cancel_casting",                    // 5
    "use_wrong_effect_value",                // 6
    "use_max_usabletime_excess",             // 7
    "use_db_error",                          // 8
    "use_default_status",                    // 9
    "use_default_skill",                     // 10
    "use_class_error",                       // 11
    "use_freemarket_max_slot",               // 12
    "use_is_not_mtrstone",                   // 13
    "use_is_not_mtrstd",                     // 14
    "use_is_not_mtropt",                     // 15
    "use_error_mtr",                         // 16
    "use_cannot_use_upstone",                // 17
    "use_notenought_need_item",              // 18
    "use_error_bin",                         // 19
    "use_not_enought_gelt",                  // 20
    "use_wrong_upcode",                      // 21
    "use_cannot_upgrade",                    // 22
    "use_item_is_fullupgrade",               // 23
    "use_wrong_upgrade_must_item",           // 24
    "use_wrong_item_maxupvalue",             // 25
    "use_sametype_helpitem",                 // 26
    "use_wrong_upgrade_help_type",           // 27
    "use_low_landlevel",                     // 28
    "use_low_sealevel",                      // 29
    "use_error_map",                         // 30
    "use_not_enought_matrial",               // 31
    "use_is_not_recipeitem",                 // 32
    "use_not_exist_recipe_rewarditem",       // 33
    "use_recipe_rewarditem_overlapnum_over", // 34
    "use_recipeitem_mtrdata_error",          // 35
    "use_error_mapinfo",                     // 36
};
// Codes 0 to 4 with a gap at 2, so four of the five places carry a name.
const char* const kLinkNames[] = {
    "link_success",                     // 0
    "link_no_weapon_changing_on_state", // 1
    nullptr,                            // 2
    "link_link_error",                  // 3
    "link_error_wrong_iteminfo",        // 4
};
// Codes 0 to 22, with gaps at 17 and from 19 to 21. "party_block_character" stands alone between
// them at 18, held there by the null before it.
const char* const kPartyNames[] = {
    "party_success",                          // 0
    "party_party_state_now",                  // 1
    "party_not_party_state",                  // 2
    "party_nothing_dst_at_world",             // 3
    "party_nothing_dst_at_near_dist",         // 4
    "party_dst_party_state_now",              // 5
    "party_dst_not_party_state",              // 6
    "party_nothing_be_in_dst_inv_list",       // 7
    "party_nothing_be_in_dst_join_list",      // 8
    "party_double_ask_inv",                   // 9
    "party_double_ask_join",                  // 10
    "party_being_full_party",                 // 11
    "party_not_boss",                         // 12
    "party_dst_is_not_member",                // 13
    "party_dst_is_equal_to_me",               // 14
    "party_logon_single_member",              // 15
    "party_newtype_is_equal_to_current_type", // 16
    nullptr,                                  // 17
    "party_block_character",                  // 18
    nullptr,                                  // 19
    nullptr,                                  // 20
    nullptr,                                  // 21
    "party_error",                            // 22
};
// Codes 0 to 6 without gaps; the reservation results fill 3 to 6, the two game-server results 1
// and 2.
const char* const kNoticeNames[] = {
    "notice_success",             // 0
    "notice_gameserver_down",     // 1
    "notice_no_exist_gameserver", // 2
    "notice_reserve_full",        // 3
    "notice_reserve_no",          // 4
    "notice_no_exist_reserve",    // 5
    "notice_reserve_error",       // 6
};
// Codes 0 to 14 with one gap at 13. There are two separate database results before the gap, 3 for
// characters and 4 in general, and a third after it at 14.
const char* const kUserNames[] = {
    "user_success",                   // 0
    "user_no_id",                     // 1
    "user_connect",                   // 2
    "user_char_db_error",             // 3
    "user_db_error",                  // 4
    "user_no_server",                 // 5
    "user_impossible_skill_to_learn", // 6
    "user_no_learned_skill",          // 7
    "user_already_learned_skill",     // 8
    "user_full_skill_slot",           // 9
    "user_no_exist_skill",            // 10
    "user_no_exist_item",             // 11
    "user_item_amount_err",           // 12
    nullptr,                          // 13
    "user_db_no_tbl",                 // 14
};
// Codes 0 to 5 with a gap at 2. The null keeps the database results at 3 and 4.
const char* const kOperNames[] = {
    "oper_success",             // 0
    "oper_no_exist_gameserver", // 1
    nullptr,                    // 2
    "oper_db_error",            // 3
    "oper_db_no_data",          // 4
    "oper_no_exist_item",       // 5
};
// Codes 0 to 26 with gaps at 16, 24 and 25. The joint-quest names are scattered over 11, 19, 20
// and 21, so a range test on the code cannot pick them out.
const char* const kQuestNames[] = {
    "quest_success",                  // 0
    "quest_npc_pos_error",            // 1
    "quest_select_quest_error",       // 2
    "quest_slot_full",                // 3
    "quest_inventory_full",           // 4
    "quest_money_full",               // 5
    "quest_no_have_item",             // 6
    "quest_not_running_quest",        // 7
    "quest_not_start_state",          // 8
    "quest_cannot_recv_quest",        // 9
    "quest_cannot_giveup_quest",      // 10
    "quest_cannot_joint_quest",       // 11
    "quest_no_giveup_state",          // 12
    "quest_not_complete_quest",       // 13
    "quest_completed_quest",          // 14
    "quest_failed_quest",             // 15
    nullptr,                          // 16
    "quest_reward_item_select_error", // 17
    "quest_not_party_state",          // 18
    "quest_logoff_joint_requester",   // 19
    "quest_dist_joint_requester",     // 20
    "quest_already_joint_quest",      // 21
    "quest_cannot_spread",            // 22
    "quest_no_npc_for_reward",        // 23
    nullptr,                          // 24
    nullptr,                          // 25
    "quest_error_data",               // 26
};
// Codes 0 to 2 without gaps, so 3 is the first code that reads as "unknown".
const char* const kHistoryNames[] = {
    "history_success",   // 0
    "history_no_server", // 1
    "history_db_error",  // 2
};
// Codes 0 to 22 without gaps. The sender's and the receiver's full slots are different results: 2
// is "mail_full_slot" and 3, with the "_dst" ending, concerns the other side.
const char* const kMailNames[] = {
    "mail_success",            // 0
    "mail_db_error",           // 1
    "mail_full_slot",          // 2
    "mail_full_slot_dst",      // 3
    "mail_no_receiver",        // 4
    "mail_no_title",           // 5
    "mail_no_msg",             // 6
    "mail_block_character",    // 7
    "mail_no_exist_character", // 8
    "mail_no_exist_mail",      // 9
    "mail_empty_mail",         // 10
    "mail_no_have_item",       // 11
    "mail_error_storage_pos",  // 12
    "mail_lack_have_money",    // 13
    "mail_no_money",           // 14
    "mail_no_item",            // 15
    "mail_no_check",           // 16
    "mail_type_error",         // 17
    "mail_error",              // 18
    "mail_sequence_err",       // 19
    "mail_oneself_name",       // 20
    "mail_page_error",         // 21
    "mail_not_send_dst",       // 22
};
// Codes 0 to 16 without gaps. Here the "_dst" twin does not follow directly: "friend_full_slot" is
// 2, while "friend_full_slot_dst" is 15.
const char* const kFriendNames[] = {
    "friend_success",             // 0
    "friend_db_error",            // 1
    "friend_full_slot",           // 2
    "friend_no_exist_character",  // 3
    "friend_no_connect",          // 4
    "friend_already_block_name",  // 5
    "friend_another_block_name",  // 6
    "friend_already_friend",      // 7
    "friend_oneself_name",        // 8
    "friend_no_exist_dst",        // 9
    "friend_already_request_dst", // 10
    "friend_request_state",       // 11
    "friend_request_state_dst",   // 12
    "friend_request_time_out",    // 13
    "friend_no_request_state",    // 14
    "friend_full_slot_dst",       // 15
    "friend_not_request_dst",     // 16
};
// Codes 0 to 19 without gaps. Three similar names need telling apart: "guild_already_name" at 4,
// "guild_already_member_name" at 5 and "guild_already_join" at 14.
const char* const kGuildNames[] = {
    "guild_success",                // 0
    "guild_db_error",               // 1
    "guild_full_slot",              // 2
    "guild_full_member",            // 3
    "guild_already_name",           // 4
    "guild_already_member_name",    // 5
    "guild_no_exist_dst",           // 6
    "guild_unsufficient_condition", // 7
    "guild_unsufficient_authority", // 8
    "guild_no_connect_dst",         // 9
    "guild_make_lack_having_money", // 10
    "guild_no_exist",               // 11
    "guild_list_request_err",       // 12
    "guild_no_join",                // 13
    "guild_already_join",           // 14
    "guild_already_request_dst",    // 15
    "guild_request_timeout",        // 16
    "guild_oneself_command",        // 17
    "guild_member_grade_limit",     // 18
    "guild_wait_already_join",      // 19
};
// Codes 0 to 40 with one gap at 33. The null there keeps the eight names from
// "freemarket_item_dstpos_error" to "freemarket_down_sequence_err" at their places.
const char* const kFreeMarketNames[] = {
    "freemarket_success",                 // 0
    "freemarket_state_cannot_install",    // 1
    "freemarket_need_license",            // 2
    "freemarket_agreetime_expire",        // 3
    "freemarket_wrong_license",           // 4
    "freemarket_uninstalled",             // 5
    "freemarket_installed",               // 6
    "freemarket_opened",                  // 7
    "freemarket_diff_owner",              // 8
    "freemarket_state_cannot_use",        // 9
    "freemarket_operator_absence",        // 10
    "freemarket_editing",                 // 11
    "freemarket_is_not_operate",          // 12
    "freemarket_item_not_exist",          // 13
    "freemarket_item_slot_occupied",      // 14
    "freemarket_operator_other",          // 15
    "freemarket_state_cannot_edit",       // 16
    "freemarket_item_different",          // 17
    "freemarket_dont_know_market",        // 18
    "freemarket_item_notenough",          // 19
    "freemarket_full_inven",              // 20
    "freemarket_full_market",             // 21
    "freemarket_empty",                   // 22
    "freemarket_cannot_install_map",      // 23
    "freemarket_cannot_find_install_pos", // 24
    "freemarket_system_error",            // 25
    "freemarket_notenough_money",         // 26
    "freemarket_cannot_overlap",          // 27
    "freemarket_oneself_market",          // 28
    "freemarket_impossible_edit_town",    // 29
    "freemarket_npc_error",               // 30
    "freemarket_npc_dist_error",          // 31
    "freemarket_npc_occupation_error",    // 32
    nullptr,                              // 33
    "freemarket_item_dstpos_error",       // 34
    "freemarket_same_version",            // 35
    "freemarket_over_itemprice",          // 36
    "freemarket_item_count_zero",         // 37
    "freemarket_item_cannot_trade",       // 38
    "freemarket_no_right",                // 39
    "freemarket_down_sequence_err",       // 40
};
// Codes 0 to 12 without gaps, which makes 13 the first unnamed code.
const char* const kFishingNames[] = {
    "fishing_success",                   // 0
    "fishing_state_cannot_mode",         // 1
    "fishing_already_mode",              // 2
    "fishing_already_release",           // 3
    "fishing_exist_item",                // 4
    "fishing_cannot_area",               // 5
    "fishing_no_learned_skill",          // 6
    "fishing_no_item",                   // 7
    "fishing_bait_link_error",           // 8
    "fishing_item_unequipped",           // 9
    "fishing_skill_with_bait_unbalance", // 10
    "fishing_skill_lv_enought",          // 11
    "fishing_inven_full",                // 12
};
// Codes 0 to 26 without gaps. Several results come in pairs whose "_dst" form concerns the other
// side, and the distance between the two varies: 7 and 8 for a dead member, 2 and 4 for a war in
// progress.
const char* const kWarNames[] = {
    "war_success",               // 0
    "war_nothing_dst",           // 1
    "war_war_now",               // 2
    "war_not_war_now",           // 3
    "war_dst_war_now",           // 4
    "war_distant_dst",           // 5
    "war_dead_one_side",         // 6
    "war_dead_one_member",       // 7
    "war_dst_dead_one_member",   // 8
    "war_logoff_one_member",     // 9
    "war_dst_logoff_one_member", // 10
    "war_not_party_boss",        // 11
    "war_dst_not_party_boss",    // 12
    "war_not_party_state",       // 13
    "war_dst_not_party_state",   // 14
    "war_not_wait_state",        // 15
    "war_start_ok_already",      // 16
    "war_out_member_already",    // 17
    "war_not_all_ready",         // 18
    "war_dst_not_all_ready",     // 19
    "war_impossible_place",      // 20
    "war_trade_now",             // 21
    "war_ask_already",           // 22
    "war_not_enough_exp",        // 23
    "war_over_level_gap",        // 24
    "war_wrong_exp_datatbl",     // 25
    "war_wrong_exp_penalty",     // 26
};
} // namespace

// The static buffer inside belongs to this function alone, as in the functions below. A login name
// therefore survives calls for other families, but the next login call overwrites it, so two login
// names in one log line need separate destinations. pcDest may be null.
char* LoginResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kLoginNames, iCode, s_acBuffer, pcDest);
}

// Code 11 gives "lobby_equal_name"; 12 is in range but null, so it gives "unknown".
char* LobbyResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kLobbyNames, iCode, s_acBuffer, pcDest);
}

// Code 1 gives "down_sequence_err". Code 2 equals the table's length and already fails the range
// test.
char* DownResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kDownNames, iCode, s_acBuffer, pcDest);
}

// Code 24 is the last that is looked up and gives "pos_low_landlevel"; 25 gives "unknown" without
// the table being read.
char* PosResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kPosNames, iCode, s_acBuffer, pcDest);
}

// Code 44 gives "act_bonus_started", while 20 reads as "unknown" although there are names on both
// sides of it.
char* ActResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kActNames, iCode, s_acBuffer, pcDest);
}

// Code 7 gives "item_lack_storage_space". The trade family has the same idea at 6, so an item code
// passed to TradeResultName would give a plausible but wrong name.
char* ItemResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kItemNames, iCode, s_acBuffer, pcDest);
}

// Code 22 gives "ground_error", a named general failure, whereas 16 gives "unknown", which only
// says that the table has no name.
char* GroundResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kGroundNames, iCode, s_acBuffer, pcDest);
}

// Code 10 gives "chat_have_no_item"; 8 hits a null entry and gives "unknown".
char* ChatResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kChatNames, iCode, s_acBuffer, pcDest);
}

// The family with the longest name: code 32 writes 40 bytes to pcDest, terminator included.
char* TradeResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kTradeNames, iCode, s_acBuffer, pcDest);
}

// Code 7 gives "param_cannot_alter_status", the first name after the gap; 5 and 6 both give
// "unknown" and cannot be told apart in the text.
char* ParamResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kParamNames, iCode, s_acBuffer, pcDest);
}

// Code 15 gives "ship_equal_name"; the lobby's similar result is 11, which here would read
// "ship_error_port_pos".
char* ShipResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kShipNames, iCode, s_acBuffer, pcDest);
}

// Code 36 gives "use_error_mapinfo" and 30 gives "use_error_map", so a search of logs for the
// shorter name finds both.
char* UseResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kUseNames, iCode, s_acBuffer, pcDest);
}

// Code 3 gives "link_link_error", with the family's prefix followed by a name that begins with the
// same word.
char* LinkResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kLinkNames, iCode, s_acBuffer, pcDest);
}

// Code 18 gives "party_block_character". The trade and mail families have the same ending at 25
// and 7.
char* PartyResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kPartyNames, iCode, s_acBuffer, pcDest);
}

// Code 3 gives "notice_reserve_full"; a code of 7 or more gives "unknown".
char* NoticeResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kNoticeNames, iCode, s_acBuffer, pcDest);
}

// Code 6 gives "user_impossible_skill_to_learn", which the act family lists as 28.
char* UserResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kUserNames, iCode, s_acBuffer, pcDest);
}

// Code 5 gives "oper_no_exist_item"; the user family has its matching name at 11.
char* OperResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kOperNames, iCode, s_acBuffer, pcDest);
}

// Code 26 gives "quest_error_data" after two nulls; 27 is past the end.
char* QuestResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kQuestNames, iCode, s_acBuffer, pcDest);
}

// Code 2 gives "history_db_error"; the mail, friend and guild families put their database error at
// 1.
char* HistoryResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kHistoryNames, iCode, s_acBuffer, pcDest);
}

// Code 20 gives "mail_oneself_name", which the friend family has at 8.
char* MailResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kMailNames, iCode, s_acBuffer, pcDest);
}

// Code 11 gives "friend_request_state" and 12 the same name with "_dst", so the text alone shows
// which side has the open request.
char* FriendResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kFriendNames, iCode, s_acBuffer, pcDest);
}

// Code 16 gives "guild_request_timeout". The friend family writes its counterpart as
// "friend_request_time_out", so one search text does not find both.
char* GuildResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kGuildNames, iCode, s_acBuffer, pcDest);
}

// Code 40 gives "freemarket_down_sequence_err"; the download family's own sequence error is code 1
// of DownResultName.
char* FreeMarketResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kFreeMarketNames, iCode, s_acBuffer, pcDest);
}

// Code 12 gives "fishing_inven_full", the last name of the table.
char* FishingResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kFishingNames, iCode, s_acBuffer, pcDest);
}

// Code 2 gives "war_war_now" and 3 "war_not_war_now"; -1 becomes a huge unsigned index and gives
// "unknown".
char* WarResultName(std::int32_t iCode, char* pcDest)
{
    static char s_acBuffer[NAME_BUFFER_SIZE];
    return NameOf(kWarNames, iCode, s_acBuffer, pcDest);
}
