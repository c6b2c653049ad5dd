#pragma once
// Plays an offline match on the match screen to its end the way a player
// would: Fight in every shop phase (the 3-second countdown run on the test
// clock and frames), and after the player is out, the AI-only rounds until
// one player is left. Test failures inside are reported as usual; the
// caller then checks `is_game_over()`.

class GameManager;
struct TestWorld;

void play_offline_match_to_end(TestWorld& t, GameManager* gm, int max_rounds = 200);
