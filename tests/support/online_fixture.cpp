/*
 * Copies a server client's state into one map of plain values, so that a test can compare two
 * moments with a single equality check.
 */
#include "support/online_fixture.h"

QVariantMap client_state(const NetworkLink* n)
{
    // Copied entry by entry, so two snapshots compare by content and stay independent of later
    // messages.
    QVariantMap unread;
    for (auto it = n->unread_messages.cbegin(); it != n->unread_messages.cend(); ++it)
        unread.insert(it.key(), it.value());
    // Both stay invalid unless a record is pending. That keeps "no record" distinct from a record
    // whose fields are all zero or empty.
    QVariant round, invite;
    if (n->pending_round_data)
        round = QVariantMap{{"round", n->pending_round_data->round},
                            {"scrap", n->pending_round_data->scrap},
                            {"shop", n->pending_round_data->shop}};
    if (n->pending_invite)
        invite = QVariantMap{{"from_name", n->pending_invite->from_name},
                             {"from_avatar", n->pending_invite->from_avatar},
                             {"room_code", n->pending_invite->room_code},
                             {"mode", n->pending_invite->mode}};
    // The list is kept by hand: a member added to the client has to be added here too, or a
    // comparison before and after cannot notice that it changed.
    return {{"ws_connected", n->ws_connected},
            {"is_authenticated", n->is_authenticated},
            {"server_url", n->server_url},
            {"_reconnect_attempts", n->_reconnect_attempts},
            {"current_room_code", n->current_room_code},
            {"current_mode", n->current_mode},
            {"current_active_factions", n->current_active_factions},
            {"room_player_names", n->room_player_names},
            {"is_spectating", n->is_spectating},
            {"local_username", n->local_username},
            {"local_discord_id", n->local_discord_id},
            {"local_avatar", n->local_avatar},
            {"auth_checked", n->auth_checked},
            {"auth_failed", n->auth_failed},
            {"auth_token", n->auth_token},
            {"unread_messages", unread},
            {"total_unread", n->total_unread},
            {"pending_mode", n->pending_mode},
            {"pending_join_code", n->pending_join_code},
            {"pending_invite", invite},
            {"pending_round_data", round},
            {"last_round_standings", n->last_round_standings},
            {"last_game_over_extra", n->last_game_over_extra}};
}
