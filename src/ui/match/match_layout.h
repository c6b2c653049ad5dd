#pragma once
// Where everything of the match screen goes, for a screen of any size: the
// one place that turns the screen's size into rectangles and card sizes.
// Pure geometry, without widgets, so tests check it at every size and the
// screen only applies it. A new part of the screen gets its rectangle here.
//
// The screen, left to right: a gutter for the combat log, the play area
// (the top row with the shop or the opponent's board, the player's board,
// the hand), the right bar (wallet, buttons, sell zone, standings). Cards
// have the size they have on a 1600x900 screen, grow a little on larger
// screens and shrink to fit on smaller ones, so no card is ever cut.

#include <QRect>
#include <QSize>

namespace match_layout {

// A unit card's face at its usual size, and the room its widget keeps
// around the face (for the hover lift, the punch and the glow).
inline constexpr double FACE_HEIGHT = 210.0;
inline constexpr double FACE_ASPECT = 168.0 / 232.0; // width over height
inline constexpr int CARD_MARGIN = 8;
// Slot frames behind the boards: a face plus this much, this far apart.
inline constexpr int SLOT_EXTRA_W = 18;
inline constexpr int SLOT_EXTRA_H = 20;
inline constexpr int SLOT_GAP = 6;
// Most cards a row or the hand ever holds.
inline constexpr int BOARD_SLOTS = 7;
inline constexpr int SHOP_SLOTS = 8;
inline constexpr int HAND_SLOTS = 7;
// The combat log's own place (it positions itself; see combat_log): 10 px
// from the left edge, 60 px wide collapsed and 200 px expanded.
inline constexpr int LOG_LEFT = 10;
inline constexpr int LOG_COLLAPSED_W = 60;
inline constexpr int LOG_EXPANDED_W = 200;
inline constexpr int NOTEPAD_W = 300;

struct Input
{
    QSize screen;               // the match screen's size
    bool log_expanded = false;  // the combat log is open (it takes more room)
    // The phone layout: the rows get least heights (shop row and board 180,
    // hand 160) and share the spare height 1.2 : 1.2 : 1.0, the captions
    // are drawn at size 10 and the slot frames hold the phone's cards.
    bool phone = false;
    int top_inset = 0;          // a strip across the screen's top: the play area starts below it
};

struct Layout
{
    QRect play;          // the play area: the three rows
    QRect top_row;       // caption and shop row (or the opponent's board)
    QRect mid_row;       // caption and the player's board
    QRect hand_row;      // caption and the hand
    int caption_height = 0;
    int caption_font_size = 0; // 0: the screen's own caption size
    double card_height = FACE_HEIGHT;  // face height on the boards and in the shop
    double hand_card_height = FACE_HEIGHT;
    // The boards' slot frames hold a face of this height: the cards' own,
    // so a phone's smaller cards still stand in their frames.
    double slot_face_height = FACE_HEIGHT;
    QRect bar;           // the right bar
    int button_height = 0;   // Upgrade, Refresh, Freeze
    int fight_height = 0;
    int sell_height = 0;
    int bar_spacing = 10;
    QRect notepad;       // the playtest notepad when shown
};

Layout compute(const Input& in);

// A face's width for its height, and the widget that holds it.
double face_width(double face_height);
QSize card_widget_size(double face_height);
// The widest face of this height that `count` faces side by side fit in
// `width` with `gap` between widgets; `face_height` when they all fit.
double fit_face_height(double face_height, int count, int width, double gap);
// The hand's fan: how far the outer cards sit below the middle one, and
// the zone height a fan of faces of that height needs.
double fan_drop(double face_height);
int hand_zone_height(double face_height);
// The zone height a row of faces of that height needs.
int row_zone_height(double face_height);

} // namespace match_layout
