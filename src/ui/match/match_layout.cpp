#include "ui/match/match_layout.h"

#include "core/cards/zone_rules.h"
#include "core/match_screen/mobile_layout_manager.h"

#include <algorithm>
#include <cmath>

namespace match_layout {

namespace {
constexpr int OUTER = 6;       // screen edge to the play area and the bar
constexpr int SPACING = 6;     // play area to bar
constexpr int ROW_SIDE = 8;    // a row's own margin left and right
constexpr int ROW_V = 2;       // a row's own margin above and below
constexpr int CAPTION = 18;    // a zone caption's line
constexpr double MIN_FACE = 96.0;
constexpr double GROWTH_MAX = 1.6;
// The phone rows, as the phone layout decides them.
constexpr int PHONE_TOP_MIN = MobileLayoutManager::TOP_MIN_HEIGHT;
constexpr int PHONE_HAND_MIN = MobileLayoutManager::HAND_MIN_HEIGHT;
constexpr double PHONE_TOP_STRETCH = MobileLayoutManager::TOP_STRETCH;
constexpr double PHONE_HAND_STRETCH = MobileLayoutManager::HAND_STRETCH;
constexpr int PHONE_CAPTION_SIZE = MobileLayoutManager::CAPTION_FONT_SIZE;
} // namespace

double face_width(double face_height) { return face_height * FACE_ASPECT; }

QSize card_widget_size(double face_height)
{
    return {int(std::round(face_width(face_height))) + 2 * CARD_MARGIN, int(std::round(face_height)) + 2 * CARD_MARGIN};
}

double fit_face_height(double face_height, int count, int width, double gap)
{
    if (count <= 0)
        return face_height;
    // count widgets of (face width + margins) and count - 1 gaps.
    const double widest = (width - gap * (count - 1)) / count - 2 * CARD_MARGIN;
    return std::clamp(std::floor(widest / FACE_ASPECT), 1.0, face_height);
}

double fan_drop(double face_height)
{
    // The fan's arc grows with the card: the core's fan measures it in cards
    // of its own width.
    const double k = card_widget_size(face_height).width() / zone_rules::CARD_WIDTH;
    return zone_rules::ARC_HEIGHT * zone_rules::ARC_HEIGHT * 0.15 * k;
}

int hand_zone_height(double face_height)
{
    return card_widget_size(face_height).height() + int(std::ceil(fan_drop(face_height))) + 4;
}

int row_zone_height(double face_height) { return int(std::round(face_height)) + SLOT_EXTRA_H + 2; }

Layout compute(const Input& in)
{
    Layout l;
    const int w = std::max(1, in.screen.width());
    const int h = std::max(1, in.screen.height());

    // The right bar: 250 px on a 1600 px screen, a little wider on wider ones.
    const int bar_w = std::clamp(int(std::lround(w * 0.156)), 228, 340);
    l.bar = QRect(w - OUTER - bar_w, OUTER, bar_w, h - 2 * OUTER);
    // Its parts grow with the screen's height and tighten on low screens, so
    // the eight standings always fit under the buttons.
    const double tall = std::clamp(h / 900.0, 0.8, 1.4);
    l.button_height = int(std::lround(44 * tall));
    l.fight_height = int(std::lround(62 * tall));
    l.sell_height = int(std::lround(std::clamp(130 * tall * tall * tall, 64.0, 200.0)));
    l.bar_spacing = h < 860 ? 6 : 10;

    // The play area, clear of the combat log's gutter at the left.
    const int gutter = LOG_LEFT + (in.log_expanded ? LOG_EXPANDED_W : LOG_COLLAPSED_W) + 6 - OUTER;
    const int top = std::clamp(in.top_inset, OUTER, h / 4);
    l.play = QRect(OUTER + gutter, top, l.bar.left() - SPACING - OUTER - gutter, h - top - OUTER);
    const int zone_w = l.play.width() - 2 * ROW_SIDE;
    l.caption_height = CAPTION;

    // Card size: the usual one, a little larger on large screens, and no
    // larger than seven slot frames across a board and the three rows down
    // the screen allow.
    const double growth = std::clamp(std::min(w / 1600.0, h / 900.0), 1.0, GROWTH_MAX);
    double face = FACE_HEIGHT * growth;
    const double slot_w = (zone_w - SLOT_GAP * (BOARD_SLOTS - 1)) / double(BOARD_SLOTS) - SLOT_EXTRA_W;
    face = std::min(face, std::floor(slot_w / FACE_ASPECT));
    // Three captions, three row margins, two rows and the hand.
    const auto need = [](double f) {
        return 3 * (CAPTION + 2 * ROW_V) + 2 * row_zone_height(f) + hand_zone_height(f);
    };
    while (face > MIN_FACE && need(face) > l.play.height())
        face -= 1.0;
    face = std::max(face, MIN_FACE);
    l.card_height = face;
    l.slot_face_height = in.phone ? face * MobileLayoutManager::MOBILE_CARD_SCALE : face;
    // The hand's fan of seven fits the row at its usual overlap.
    const double fan_w = (zone_w - 20) / (1.0 + (HAND_SLOTS - 1) * 0.78);
    l.hand_card_height = std::min(face, std::floor((fan_w - 2 * CARD_MARGIN) / FACE_ASPECT));

    // The rows, top to bottom; height left over goes between them evenly.
    int top_h = CAPTION + 2 * ROW_V + row_zone_height(face);
    int hand_h = CAPTION + 2 * ROW_V + hand_zone_height(l.hand_card_height);
    int top_extra = 0;
    int y = l.play.top();
    if (in.phone) {
        // Each row at least its phone height, the rest shared by stretch.
        top_h = std::max(top_h, PHONE_TOP_MIN);
        hand_h = std::max(hand_h, PHONE_HAND_MIN);
        const int spare = std::max(0, l.play.height() - 2 * top_h - hand_h);
        top_extra = int(std::lround(spare * PHONE_TOP_STRETCH / (2 * PHONE_TOP_STRETCH + PHONE_HAND_STRETCH)));
        l.caption_font_size = PHONE_CAPTION_SIZE;
    } else {
        const int spare = std::max(0, l.play.height() - 2 * top_h - hand_h);
        top_extra = spare / 3;
        y += (spare - 3 * top_extra) / 2;
    }
    l.top_row = QRect(l.play.left(), y, l.play.width(), top_h + top_extra);
    y += l.top_row.height();
    l.mid_row = QRect(l.play.left(), y, l.play.width(), top_h + top_extra);
    y += l.mid_row.height();
    l.hand_row = QRect(l.play.left(), y, l.play.width(), l.play.bottom() + 1 - y);

    // The notepad opens beside the bar, over the play area's right side, so
    // the wallet, the timer and FIGHT! stay in view.
    l.notepad = QRect(l.bar.left() - SPACING - NOTEPAD_W, 0, NOTEPAD_W, h);
    return l;
}

} // namespace match_layout
