#pragma once
// The rules of the four shop zones as plain functions: which drags a zone
// takes (and how it lights up meanwhile), where a drop lands, the hand's fan
// and what a drop does (buying, deploying, reordering, casting, selling).
// The zone widgets only measure the pointer and call these.

#include <QList>
#include <QString>
#include <QStringList>

class Card;
class GameManager;
class Zone;

namespace zone_rules {

// Spells cast by dropping them on the board, without a target.
extern const QStringList BOARD_WIDE_SPELLS;

// The hand's measures.
constexpr double NATIVE_CARD_W = 168.0;
constexpr double NATIVE_CARD_H = 232.0;
constexpr double REST_SCALE = 0.55;
constexpr double HOVER_SCALE = 1.0;
constexpr double HOVER_LIFT = 25.0;
constexpr double CARD_WIDTH = NATIVE_CARD_W * REST_SCALE;
constexpr double CARD_HEIGHT = NATIVE_CARD_H * REST_SCALE;
constexpr double ARC_HEIGHT = 14.0;
constexpr double ROTATION_PER_CARD = 3.0;
constexpr double OVERLAP_RATIO = 0.78;

enum class DropAction {
    None,
    HandReorder,  // a hand card moved within the hand
    HandBuy,      // a shop card bought into the hand
    BoardCast,    // a board-wide spell from the hand
    BoardReorder, // a board unit moved within the board
    BoardPlay,    // a unit from the hand deployed
    BoardBuy,     // a shop unit bought straight onto the board
    Sell,         // a board unit dropped on the sell zone
};

enum class Highlight { None, HandBright, BoardSpell, BoardUnit, SellHot };

struct Verdict
{
    DropAction action = DropAction::None;
    Highlight highlight = Highlight::None;
    bool accepted() const { return action != DropAction::None; }
};

// Whether `target` takes `payload` now. Only in the shop phase; capacity
// and the wallet are read at the moment of the call.
Verdict accepts(const GameManager* gm, const Zone* target, const Card* payload);

// The hand slot for a drop at x in a hand `width` wide that holds `cards_left`
// cards once the dropped card is out of it.
int hand_slot(double x, double width, int cards_left);
// The board slot for a drop at x on a board `width` wide that holds `count`
// units with the dropped one; a board without width gives the last slot.
int board_slot(double x, double width, int count);

// The hand's fan: where card i of n rests (the hovered card lifted).
struct FanPlace
{
    double x = 0, y = 0;
    double rotation = 0;
    double scale = REST_SCALE;
    int z = 0;
};
QList<FanPlace> fan_layout(int n, double width, double height, int hovered = -1);

// Carries out a drop at x on a zone `width` wide. The verdict is taken
// again first, so a drop the zone no longer takes changes nothing.
// Returns true when the drop was taken.
bool drop(GameManager* gm, Zone* target, Card* payload, double x, double width);

} // namespace zone_rules
