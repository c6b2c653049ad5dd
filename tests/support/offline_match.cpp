/*
 * Plays rounds until the match manager reports the game over or `max_rounds` have been played.
 */
#include "support/offline_match.h"

#include "core/base/frame_tick.h"
#include "core/match/match_manager.h"
#include "core/match_screen/game_manager.h"
#include "core/match_screen/match_end.h"
#include "support/test_world.h"

#include <QtTest>

void play_offline_match_to_end(TestWorld& t, GameManager* gm, int max_rounds)
{
    MatchManager* match = t.w().match;
    int rounds = 0;
    while (!match->is_game_over() && rounds < max_rounds) {
        ++rounds;
        if (match->get_human()->is_alive) {
            QTRY_VERIFY(gm->current_state == GameState::SHOP_PHASE);
            gm->_on_fight_button_pressed();
            // 3.1 s passes the 3-second countdown; the clock takes milliseconds, the frame tick
            // seconds.
            t.clock.advance(3100);
            t.w().frames->tick(3.1);
        }
        QTest::qWait(0);
        // Asked again because this round may have put the human out.
        if (!match->get_human()->is_alive)
            QTRY_VERIFY_WITH_TIMEOUT(!gm->match_end()->is_simulating(), 10000);
    }
}
