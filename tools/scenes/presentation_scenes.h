/*
 * Builds the widgets for pictures of the end screens, the match overlays, the keyword badges and
 * the card effects. The end screens are configured at once with fixed data. The match scenes start
 * from match(), a board already filled with cards, and raise their overlay from a single-shot
 * timer, so the picture has to be taken after that delay. The run summary and the card effects
 * draw their units from built_in_units(), which picks by a fixed stride, so one card file gives
 * the same cards each time.
 */
#pragma once
// Screens of the presentation pieces for the screenshot tool: the end
// screens, the card detail sheet and a title card over the match, the
// keyword badges, and cards wearing their status effects.

#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/zone.h"
#include "core/base/paths.h"
#include "core/base/signal_bus.h"
#include "core/match_screen/game_manager.h"
#include "core/world.h"
#include "scenes/full_match_scene.h"
#include "services/card_art.h"
#include "ui/cards/minion_card_view.h"
#include "ui/effects/junkyard_phase_title.h"
#include "ui/effects/junkyard_plating_ring.h"
#include "ui/effects/junkyard_poison_overlay.h"
#include "ui/effects/phase_overlay.h"
#include "ui/match/card_detail_modal.h"
#include "ui/screens/match_results.h"
#include "ui/screens/run_summary.h"
#include "ui/screens/victory_screen.h"
#include "ui/widgets/keyword_icon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace presentation_scenes {

// Seven names, as many as the AI opponents in the full match scene.
inline const QStringList DEFEATED = {QStringLiteral("Madame Ledger"), QStringLiteral("Jinx"),
                                     QStringLiteral("Fernwood"),      QStringLiteral("Magnolia"),
                                     QStringLiteral("Brine"),         QStringLiteral("Auntie Cinder"),
                                     QStringLiteral("Deacon Fuzz")};

// A stand-in splash picture: a scrapyard horizon under a gold sky.
inline QImage painted_splash(QSize size)
{
    // A new QImage has undefined pixels; the gradient below fills the whole rectangle, so none of
    // them show.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x5a, 0x30, 0x10));
    sky.setColorAt(0.6, QColor(0xe0, 0x90, 0x30));
    sky.setColorAt(1, QColor(0x20, 0x10, 0x08));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1a, 0x10, 0x0a));
    // Draws 24 blocks along the bottom edge, centred near positions from 0 to the full width. The
    // sine varies their heights between 18 and 30 percent of the picture without random numbers,
    // so each run looks alike. At 1600x900 the first block is 162 high and the centres lie about
    // 70 apart; with a width of at least 80 the blocks overlap and leave no gaps.
    for (int i = 0; i < 24; ++i) {
        const double x = size.width() * i / 23.0;
        const double h = size.height() * (0.18 + 0.12 * std::abs(std::sin(i * 1.7)));
        p.drawRect(QRectF(x - 40, size.height() - h, 80 + (i % 3) * 30, h));
    }
    return img;
}

inline QWidget* victory(bool with_splash)
{
    World* w = World::current();
    // The art service is registered and filled before Victory is constructed, so the screen can
    // find it from the start.
    if (with_splash) {
        auto* art = new CardArt(w, w);
        w->register_service(art);
        // Put straight into the texture map under its key, so no picture file has to exist.
        art->_decorative_textures.insert(QStringLiteral("splash_art/cinematic_victory"), painted_splash({1600, 900}));
    }
    auto* v = new Victory;
    v->setFixedSize(1600, 900);
    v->configure(QStringLiteral("You"), DEFEATED, 4, 14);
    return v;
}

// Steps through the list by 13 from index 5 and wraps at the end: with 100 cards, a count of 4
// takes 5, 18, 31 and 44. Units can repeat when the list is short or its size is a multiple of 13
// (26 cards give 5, 18, 5, 18). An empty list gives an empty result, and the test also keeps the
// modulo from dividing by zero.
inline CardList built_in_units(int count)
{
    World* w = World::current();
    w->database->load_builtin(Paths::resolve(QStringLiteral("data/card_database.json")));
    CardList out;
    const CardList all = w->database->all_cards;
    for (int i = 0; i < count && !all.isEmpty(); ++i)
        out.append(all.at((i * 13 + 5) % all.size()));
    return out;
}

inline QWidget* run_summary()
{
    // Six units are split in two: the first is the featured one with its damage and kills, the
    // other five form the board. first() needs a non-empty list, so this scene depends on the card
    // file.
    const CardList board = built_in_units(6);
    auto* s = new RunSummary;
    s->setFixedSize(1600, 900);
    // One of the statistics is given as text ("38") and the others as numbers, so the picture
    // covers both kinds of value.
    s->configure(3, QStringLiteral("Scrapper"), QStringLiteral("Eliminated · Round 11"), board.mid(1),
                 {{QStringLiteral("rounds_survived"), 11}, {QStringLiteral("damage_dealt"), 64},
                  {QStringLiteral("minions_bought"), "38"}, {QStringLiteral("scrap_earned"), 97}},
                 {{QStringLiteral("card_data"), board.first()}, {QStringLiteral("damage"), 41}, {QStringLiteral("kills"), 9}});
    return s;
}

inline QWidget* round_results()
{
    QList<StandingRow> rows;
    const QStringList names = {QStringLiteral("Madame Ledger"), QStringLiteral("You"), QStringLiteral("Jinx"),
                               QStringLiteral("Fernwood"), QStringLiteral("Magnolia"), QStringLiteral("Brine"),
                               QStringLiteral("Auntie Cinder"), QStringLiteral("Deacon Fuzz")};
    // Both tables run parallel to names, and the loop's 8 must match all three lengths. The rows
    // are in the order of the new places: "You" at index 1 gets next 2 and prev 4, a climb of two
    // places, while Jinx falls from 2 to 3. The last row is the eliminated one, with 0 health.
    const int prev[] = {1, 4, 2, 3, 5, 7, 6, 0};
    const int hp[] = {27, 22, 19, 15, 12, 8, 4, 0};
    for (int i = 0; i < 8; ++i)
        rows.append({{QStringLiteral("name"), names.at(i)}, {QStringLiteral("next"), i + 1},
                     {QStringLiteral("prev"), prev[i]}, {QStringLiteral("hp"), hp[i]},
                     {QStringLiteral("eliminated"), i == 7}, {QStringLiteral("you"), i == 1}});
    auto* r = new MatchResults;
    r->setFixedSize(1600, 900);
    r->configure(true, rows, 6, QStringLiteral("Jinx"), 7);
    return r;
}

// The board is built with a plain resize; the fixed size then keeps a window or layout from
// changing it.
inline MainBoard* match(QSize size = {1600, 900})
{
    MainBoard* board = make_full_match_screen(World::current(), size);
    board->setFixedSize(size);
    return board;
}

// The sheet over the match for the third unit of the board, opened as the
// unit's own request would open it.
inline QWidget* detail_sheet_over_match()
{
    MainBoard* board = match();
    const QList<MinionCard*> units = board->gm()->player_board->units();
    // With fewer than three units on the board no request is made, and the picture shows the match
    // alone.
    if (units.size() > 2) {
        MinionCard* u = units.at(2);
        // The delay lets the board be shown first. With the board as context, the request is
        // dropped if the board is deleted before then.
        QTimer::singleShot(200, board, [u] { emit u->hover_card_detail_requested(u); });
    }
    return board;
}

// The phase title service's card over the match, caught in its hold.
inline QWidget* title_card_over_match()
{
    MainBoard* board = match();
    auto* overlay = new PhaseOverlay(World::current(), board, board);
    // show_battle() is called 300 ms after the build, so a picture taken earlier shows only the
    // match.
    QTimer::singleShot(300, overlay, [overlay] { overlay->show_battle(QStringLiteral("Madame Ledger")); });
    return board;
}

// The end of a run on the match screen: the phase title ("RUN OVER") over
// the game-over overlay, which fades in once the title has gone. Grab it
// early for the title, late for the overlay.
inline QWidget* game_over_over_match(bool online)
{
    MainBoard* board = match();
    auto* overlay = new PhaseOverlay(World::current(), board, board);
    // Turns null when the board is destroyed, which the lambda checks before it uses the board.
    QPointer<MainBoard> b(board);
    QTimer::singleShot(300, overlay, [b, online] {
        if (!b)
            return;
        // Sent before the overlay is requested, so the title comes first. The 4 has to agree with
        // "4th place" in both texts below.
        emit World::current()->bus->game_won(4);
        MatchPresenter* end = b->gm()->combat_presenter();
        // The online ending has a short text and the replays button; the offline one lists all
        // eight final places and leaves the button alone.
        if (online) {
            end->show_game_over_overlay(QStringLiteral("ELIMINATED"), QStringLiteral("#FF4D40"),
                                        QStringLiteral("4th place.\nSurvived 6 rounds."));
            b->set_replays_button_visible(true);
        } else {
            end->show_game_over_overlay(
                QStringLiteral("ELIMINATED"), QStringLiteral("#FF4C40"),
                QStringLiteral("4th place\n\n── Final Standings ──\n1st  Madame Ledger — WINNER\n2nd  Jinx — Eliminated R9\n"
                               "3rd  Rime — Eliminated R8\n4th  You — Eliminated R7  ◄\n5th  Grizzle — Eliminated R6\n"
                               "6th  Brine — Eliminated R5\n7th  Tinkerbelle — Eliminated R4\n8th  Shiverfang — Eliminated R3"));
        }
    });
    return board;
}

// Shows each badge twice, at its own size and enlarged, with the keyword beside it, on one sheet
// of three rows.
inline QWidget* keyword_badges()
{
    const QStringList keywords = {QStringLiteral("Guard"),     QStringLiteral("Plating"),  QStringLiteral("Frostbite"),
                                  QStringLiteral("Poison"),    QStringLiteral("Camouflage"), QStringLiteral("Aura"),
                                  QStringLiteral("Cleave"),    QStringLiteral("Overdrive"), QStringLiteral("Surge"),
                                  QStringLiteral("Last Stand"), QStringLiteral("Wager"),    QStringLiteral("Brew"),
                                  QStringLiteral("Compost"),   QStringLiteral("Hatch"),    QStringLiteral("Sparkle")};
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("KeywordBadgeSheet"));
    sheet->setStyleSheet(QStringLiteral("#KeywordBadgeSheet { background:#1a1612; } QLabel { color:#e8ddc9; }"));
    auto* grid = new QGridLayout(sheet);
    grid->setSpacing(14);
    for (int i = 0; i < keywords.size(); ++i) {
        // Each badge at its own size and drawn four times as large.
        auto* small = new KeywordIcon(keywords.at(i), sheet);
        // At a scale of 4, the 112 pixels hold a drawing area of 28 by 28 units.
        QImage big(112, 112, QImage::Format_ARGB32_Premultiplied);
        // Without this the parts that the badge leaves unpainted would show undefined pixels.
        big.fill(Qt::transparent);
        {
            // The enclosing block destroys the painter, and so finishes the drawing, before the
            // image is turned into a pixmap.
            QPainter p(&big);
            p.scale(4, 4);
            // Paints the badge anew under the scaled painter, with the picture the small icon
            // already holds, instead of enlarging a grab of the icon.
            KeywordIcon::paint_badge(p, keywords.at(i), small->picture());
        }
        auto* zoom = new QLabel(sheet);
        zoom->setPixmap(QPixmap::fromImage(big));
        auto* name = new QLabel(keywords.at(i), sheet);
        name->setAlignment(Qt::AlignCenter);
        // An entry takes three grid columns (badge, enlargement, name), and five entries fill a
        // row: i = 7 lands in row 1 at column 6.
        const int col = (i % 5) * 3;
        const int row = i / 5;
        grid->addWidget(small, row, col, Qt::AlignCenter);
        grid->addWidget(zoom, row, col + 1);
        grid->addWidget(name, row, col + 2);
    }
    sheet->setFixedSize(1300, 460);
    return sheet;
}

// Four units, each wearing one effect: the buff aura, frost, the poison
// glow and a plating ring caught mid-burst.
inline QWidget* card_effects()
{
    const CardList units = built_in_units(4);
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("CardEffectsSheet"));
    sheet->setStyleSheet(QStringLiteral("#CardEffectsSheet { background:#0a0706; } QLabel { color:#e8ddc9; }"));
    auto* row = new QHBoxLayout(sheet);
    row->setSpacing(30);
    // Holds the cards themselves, while their views go into the columns. The sheet is its parent,
    // so the zone lasts as long as the views do.
    auto* zone = new Zone(ZoneKind::Display, sheet);
    // The order must follow the i == 0 to i == 3 cases in the loop, which give each card its
    // effect.
    const QStringList captions = {QStringLiteral("AURA"), QStringLiteral("FROST"), QStringLiteral("POISON"),
                                  QStringLiteral("PLATING RING")};
    for (int i = 0; i < 4 && i < units.size(); ++i) {
        auto* card = new MinionCard;
        zone->insert(card);
        card->setup_from_data(units.at(i));
        if (i == 0)
            card->aura_attack_bonus = 2;
        if (i == 1)
            card->is_frostbitten = true;
        auto* column = new QWidget(sheet);
        auto* v = new QVBoxLayout(column);
        auto* face = new MinionCardView(card, column);
        // The aura and frost values were written straight to the card with no match running, so
        // the face is told to look at them here; the call must come after those lines.
        face->check_status();
        v->addWidget(face, 0, Qt::AlignCenter);
        auto* caption = new QLabel(captions.at(i), column);
        caption->setAlignment(Qt::AlignCenter);
        v->addWidget(caption);
        row->addWidget(column);
        if (i == 2) {
            // Poison is not a field set on the card here but a widget laid over the face, inset by
            // MARGIN on each side so that it leaves the view's margin free.
            auto* poison = new JunkyardPoisonOverlay(face);
            poison->setGeometry(face->rect().adjusted(MinionCardView::MARGIN, MinionCardView::MARGIN,
                                                       -MinionCardView::MARGIN, -MinionCardView::MARGIN));
            poison->show();
        }
        // The ring starts 1300 ms after the build, so the picture must be timed to fall within the
        // burst; an earlier one shows the card without it.
        if (i == 3)
            QTimer::singleShot(1300, face, [face] { face->play_plating_ring(); });
    }
    sheet->setFixedSize(980, 340);
    return sheet;
}

} // namespace presentation_scenes
