#pragma once
// Screens of the offline match's faces and motions for the screenshot tool:
// the spell and brew faces next to unit faces with and without an art crop,
// and the match screen posed in the middle of its shop and drop motions
// (the row's entrance, the landing bounces, the frozen shop's pulse at both
// ends) or with a card raised by the pointer. A motion is posed by pausing
// its named animations at a moment.

#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/cards/zone.h"
#include "core/cards/zone_rules.h"
#include "core/match_screen/game_manager.h"
#include "core/world.h"
#include "scenes/full_match_scene.h"
#include "ui/cards/minion_card_view.h"
#include "ui/cards/spell_card_view.h"
#include "ui/match/main_board.h"
#include "ui/match/zone_view.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QPainter>
#include <QLabel>
#include <QVariantAnimation>

namespace offline_screens {

// Every running animation of that name under `root` paused at `ms`.
inline void pose(QWidget* root, const QString& name, int ms)
{
    for (QVariantAnimation* a : root->findChildren<QVariantAnimation*>(name)) {
        a->pause();
        a->setCurrentTime(std::min(ms, a->duration()));
    }
}

inline QWidget* card_faces()
{
    World* world = World::current();
    const auto unit = [](const QString& id, const QString& name, const QString& faction, int tier) {
        return QVariant(QVariantMap{{"id", id}, {"name", name}, {"faction", faction}, {"tier", tier},
                                    {"attack", tier + 1}, {"health", tier + 2}});
    };
    const auto spell = [](const QString& id, const QString& name, int cost, const QString& text) {
        return QVariant(QVariantMap{{"id", id}, {"name", name}, {"faction", "Neutral"}, {"tier", 1}, {"cost", cost},
                                    {"ability_text", text}});
    };
    QVariantMap cropped = unit("rig_901", "Gearback Brute", "Rigs", 3).toMap();
    cropped.insert("art_offset_x", 22);
    cropped.insert("art_offset_y", -16);
    cropped.insert("art_zoom", 1.7);
    QVariantMap cropped_spell =
        spell("spell_013", "Complete Overhaul", 5, "Give every unit on your board +2/+2 permanently.").toMap();
    cropped_spell.insert("art_zoom", 1.6);
    cropped_spell.insert("art_offset_x", -18);
    world->database->store(QVariantMap{
        {"units", QVariantList{unit("rig_900", "Gearback Brute", "Rigs", 3), cropped}},
        {"spells", QVariantList{spell("spell_001", "Black Market Deal", 0,
                                      "Take 3 damage to your player Health, but immediately gain 2 Scrap."),
                                spell("spell_004", "Quick Patch", 1, "Give a friendly unit +2 Health permanently."),
                                spell("spell_012", "Salvage Rights", 3,
                                      "Replace the Salvage Yard with units of the next Tier (no spells). The new "
                                      "units are not taken from the shared pool."),
                                cropped_spell}}});

    auto* screen = new QWidget;
    screen->setObjectName(QStringLiteral("OfflineCardFaces"));
    screen->setAutoFillBackground(true);
    QPalette pal = screen->palette();
    pal.setColor(QPalette::Window, QColor("#0a0706"));
    screen->setPalette(pal);
    auto* zone = new Zone(ZoneKind::Display, screen);
    auto* grid = new QGridLayout(screen);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(14);
    UITheme::ensure_fonts();
    int col = 0;
    const auto caption = [screen, grid](int c, const QString& text) {
        auto* l = new QLabel(text, screen);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color:#c9bfae; font-size:12px;"));
        grid->addWidget(l, 1, c);
    };
    for (const CardRecord& r : world->database->all_spells) {
        auto* s = new SpellCard;
        s->setup_from_data(r);
        zone->insert(s);
        grid->addWidget(new SpellCardView(s, screen), 0, col, Qt::AlignCenter);
        caption(col++, QStringLiteral("%1, cost %2").arg(s->spell_name, QString::number(s->cost)));
    }
    {
        auto* brew = new SpellCard;
        brew->setup_from_data({{"id", "brew_serum"}, {"name", "Evolution Serum"}, {"cost", 0},
                               {"ability_text", "Transform a unit into a random unit of the next Tier."}});
        zone->insert(brew);
        grid->addWidget(new SpellCardView(brew, screen), 0, col, Qt::AlignCenter);
        caption(col++, QStringLiteral("brew, free"));
    }
    // Both units show the same picture, so the crop is what differs.
    QPixmap art(300, 280);
    {
        art.fill(QColor("#2a3a4a"));
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        for (int x = 0; x <= 300; x += 20)
            p.drawLine(x, 0, x, 280);
        for (int y = 0; y <= 280; y += 20)
            p.drawLine(0, y, 300, y);
        p.setPen(QPen(QColor("#e8c266"), 4));
        p.setBrush(QColor("#a04a18"));
        p.drawEllipse(QPointF(150, 140), 60, 60);
        p.setPen(QColor("#e8ddc9"));
        QFont f = p.font();
        f.setPixelSize(40);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 300, 280), Qt::AlignCenter, QStringLiteral("ART"));
    }
    for (const CardRecord& r : world->database->all_cards) {
        auto* u = new MinionCard;
        zone->insert(u);
        u->setup_from_data(r);
        auto* view = new MinionCardView(u, screen);
        view->set_portrait(art);
        grid->addWidget(view, 0, col, Qt::AlignCenter);
        caption(col++, r.contains("art_zoom") ? QStringLiteral("crop: zoom 1.7, offset (22, -16)")
                                                      : QStringLiteral("no crop"));
    }
    return screen;
}

inline MainBoard* match_screen()
{
    MainBoard* board = make_full_match_screen(World::current(), QSize(1600, 900));
    board->setFixedSize(1600, 900);
    return board;
}

// The row's entrance 0.15 s in: the first cards nearly in place, the
// later ones still above their places and faint.
inline void pose_entrance(QWidget* w)
{
    auto* board = static_cast<MainBoard*>(w);
    board->play_shop_entrance();
}

// A unit moved on the board and a card moved in the hand, both at the top
// of their bounce.
inline void start_bounces(QWidget* w)
{
    auto* board = static_cast<MainBoard*>(w);
    GameManager* gm = board->gm();
    const QList<MinionCard*> units = gm->player_board->units();
    if (!units.isEmpty())
        zone_rules::drop(gm, gm->player_board, units.first(), board->board_view()->width() - 2,
                         board->board_view()->width());
    if (!gm->hand_area->isEmpty())
        zone_rules::drop(gm, gm->hand_area, gm->hand_area->at(0), board->hand_view()->width() / 2.0,
                         board->hand_view()->width());
}

// The tooltip of the first shop card, growing in.
inline void show_tooltip(QWidget* w)
{
    auto* board = static_cast<MainBoard*>(w);
    const QList<MinionCard*> offers = board->gm()->shop_container->units();
    if (!offers.isEmpty())
        board->show_card_tooltip(offers.first());
}

// The pointer entering the hand's first spell near its right edge: the
// spell rises, grows and tilts toward that side.
inline void hover_hand_spell(QWidget* w)
{
    auto* board = static_cast<MainBoard*>(w);
    for (QWidget* face : board->hand_view()->card_views()) {
        if (!qobject_cast<SpellCardView*>(face))
            continue;
        const QPointF at(face->width() * 0.9, face->height() / 2.0);
        QEnterEvent enter(at, face->mapToGlobal(at), face->mapToGlobal(at));
        QApplication::sendEvent(face, &enter);
        return;
    }
}

inline void freeze_shop(QWidget* w) { static_cast<MainBoard*>(w)->gm()->_on_freeze_button_pressed(); }

} // namespace offline_screens
