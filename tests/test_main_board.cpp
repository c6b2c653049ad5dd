// The match screen widget: its named parts, and drops through real drag
// events on its zone widgets.

#include "match_test_fixture.h"
#include "ui/match/main_board.h"
#include "ui/match/standings_panel.h"
#include "ui/match/atmosphere.h"
#include "ui/match/combat_log.h"
#include "core/match_screen/combat_engine.h"
#include "core/cards/minion_card.h"
#include "ui/cards/minion_card_view.h"
#include "ui/match/zone_view.h"
#include "services/card_art.h"

#include <QApplication>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include "ui/effects/glitch_transition.h"
#include "ui/screens/settings_screen.h"
#include "ui/match/effects_kit.h"
#include "ui/match/playtest_notepad.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QVariantAnimation>
#include "ui/cards/card_motion.h"
#include "ui/match/card_tooltip.h"
#include "ui/region_paint.h"
#include "image_compare.h"

#include <QScreen>
#include <cstring>

class TestMainBoard : public QObject
{
    Q_OBJECT
private slots:
    void named_parts();
    void standings_built_when_a_frame_came_before_the_match();
    void drop_from_shop_onto_board();
    void drop_on_sell_zone_and_refusals();
    void controls_follow_the_phase_data();
    void controls_follow_the_phase();
    void opponent_caption_counts_the_spawned_board();
    void atmosphere_layers_and_slot_frames();
    void every_spell_text_fits_its_card();
    void fight_button_icon_prefers_end_turn();
    void background_tint_data();
    void background_tint();
    void backdrop_follows_the_phase_and_the_size();
    void parallax_data();
    void parallax();
    void settings_overlay_comes_with_noise_that_clears();
    void combat_start_lists_both_boards_in_the_log();
    void notes_button_toggles_the_notepad();
    void right_click_links_a_card_in_either_phase();
    void notes_outlive_the_match_screen();
    void shop_entrance_slides_the_new_row_in();
    void frozen_pulse_runs_only_while_frozen();
    void landing_bounces_data();
    void landing_bounces();
    void upgrade_flash_tints_its_button_gold();
    void tooltip_grows_in();
    void camera_zoom_on_a_kill();
    void snapped_repaint_cells_data();
    void snapped_repaint_cells();
    void united_rectangles_data();
    void united_rectangles();
    void opaque_core_data();
    void opaque_core();
    void inside_mapped_data();
    void inside_mapped();
    void floor_left_out_only_under_opaque_faces_data();
    void floor_left_out_only_under_opaque_faces();
    void region_columns_data();
    void region_columns();
    void pointer_watch_data();
    void pointer_watch();
    void backdrop_is_the_same_in_strips_data();
    void backdrop_is_the_same_in_strips();
    void particle_steps_name_every_changed_pixel_data();
    void particle_steps_name_every_changed_pixel();
    void screen_shows_what_a_whole_repaint_shows();
    void particles_blend_as_the_painter_draws_data();
    void particles_blend_as_the_painter_draws();
    void hand_blend_is_the_painters_data();
    void hand_blend_is_the_painters();
    void hand_painted_layers_match_the_painter_data();
    void hand_painted_layers_match_the_painter();
    void vignette_shown_region_data();
    void vignette_shown_region();
    void effects_repaint_only_changed_sprites();
};

namespace {
// Animations of that name under `root` that are running now.
int running(QWidget* root, const QString& name)
{
    int n = 0;
    for (QVariantAnimation* a : root->findChildren<QVariantAnimation*>(name))
        n += a->state() == QAbstractAnimation::Running;
    return n;
}
} // namespace

namespace {

struct Screen
{
    Screen()
    {
        t.w().sound = &sounds;
        t.w().database->store(default_catalogue());
        t.w().match->metadata.insert(QStringLiteral("custom_config"),
                                     QVariantMap{{QStringLiteral("num_ai"), 1},
                                                 {QStringLiteral("factions"), QStringList{QStringLiteral("Rigs")}}});
        board = std::make_unique<MainBoard>(t.world);
        board->resize(1600, 900);
        board->open_match();
        board->show();
        QVERIFY(QTest::qWaitForWindowExposed(board.get()));
    }
    ~Screen() { board.reset(); }

    // Drags `card` over `target` and drops it at `at`: enter, move, drop.
    bool drag_drop(Card* card, QWidget* target, QPoint at)
    {
        CardDragPayload mime(card);
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    TestWorld t{91};
    RecordingSounds sounds;
    std::unique_ptr<MainBoard> board;
};

} // namespace

void TestMainBoard::named_parts()
{
    Screen s;
    QCOMPARE(s.board->objectName(), QStringLiteral("main_board"));
    for (const char* name : {"PlayerBoard", "HandArea", "SalvageYard", "OpponentBoard", "SellDropZone", "FightButton",
                             "RefreshButton", "FreezeButton", "UpgradeButton", "ScrapCount", "HealthLabel", "TierLabel",
                             "RoundLabel", "SellLabel", "EffectsLayer", "CardTooltip", "MenuButton"})
        QVERIFY2(s.board->findChild<QWidget*>(QString::fromLatin1(name)), name);
    QCOMPARE(s.board->findChild<QLabel*>("ScrapCount")->text(), QStringLiteral("3/3"));
    QCOMPARE(s.board->findChild<QPushButton*>("FightButton")->text(), QStringLiteral("FIGHT! 0:35"));
    QCOMPARE(s.board->shop_view()->card_views().size(), 4);
    QVERIFY(!s.board->opponent_view()->isVisible());
}

void TestMainBoard::drop_from_shop_onto_board()
{
    Screen s;
    GameManager* gm = s.board->gm();
    Card* card = gm->shop_container->units().first();
    ZoneView* board_view = s.board->board_view();
    QVERIFY(s.drag_drop(card, board_view, QPoint(20, board_view->height() / 2)));
    QVERIFY(gm->player_board->contains(card));
    QCOMPARE(gm->current_scrap, 0);
    QCOMPARE(s.board->findChild<QLabel*>("ScrapCount")->text(), QStringLiteral("0/3"));
    QVERIFY(s.t.w().log.contains(QStringLiteral("[Buy] Bought ")));
    QVERIFY(s.t.w().log.contains(QStringLiteral("[Deploy] ")));
    QVERIFY(s.sounds.played.contains(QStringLiteral("buy")));
    // The board zone shows the card's face; the shop row no longer does.
    QVERIFY(qobject_cast<MinionCardView*>(board_view->view_for(card)));
    QVERIFY(!s.board->shop_view()->view_for(card));
    QCOMPARE(s.board->view_for(card), board_view->view_for(card));
    // A second buy with an empty wallet is refused at the accept test.
    Card* other = gm->shop_container->units().first();
    QVERIFY(!s.drag_drop(other, board_view, QPoint(20, 20)));
    QVERIFY(gm->shop_container->contains(other));
}

void TestMainBoard::drop_on_sell_zone_and_refusals()
{
    Screen s;
    GameManager* gm = s.board->gm();
    MinionCard* unit = gm->spawn_card_in_container(unit_record(QStringLiteral("rig_100"), 1), gm->player_board);
    SellZoneView* sell = s.board->sell_view();
    // A shop card over the sell zone is refused and the label stays "SALVAGE".
    QVERIFY(!s.drag_drop(gm->shop_container->at(0), sell, QPoint(10, 10)));
    QCOMPARE(sell->sell_label()->text(), QStringLiteral("SALVAGE"));
    // Nothing is taken outside the shop phase.
    gm->current_state = GameState::COMBAT_PHASE;
    QVERIFY(!s.drag_drop(unit, sell, QPoint(10, 10)));
    gm->current_state = GameState::SHOP_PHASE;
    QVERIFY(s.drag_drop(unit, sell, QPoint(10, 10)));
    QVERIFY(!gm->player_board->contains(unit));
    QCOMPARE(gm->current_scrap, 4);
    QCOMPARE(sell->sell_label()->text(), QStringLiteral("SALVAGE"));
    // The shop row takes nothing.
    MinionCard* h = gm->spawn_card_in_container(unit_record(QStringLiteral("rig_101"), 1), gm->hand_area);
    QVERIFY(!s.drag_drop(h, s.board->shop_view(), QPoint(10, 10)));
}

void TestMainBoard::controls_follow_the_phase_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("shop");
    QTest::newRow("shop phase") << "" << true;
    QTest::newRow("combat") << "combat" << false;
    QTest::newRow("after the next offline round's start") << "combat,oc" << true;
}

void TestMainBoard::controls_follow_the_phase()
{
    QFETCH(QString, steps);
    QFETCH(bool, shop);
    Screen s;
    GameManager* gm = s.board->gm();
    for (const QString& step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("combat")) {
            gm->current_state = GameState::COMBAT_PHASE;
            gm->update_ui();
        } else if (step == QLatin1String("oc")) {
            gm->start_shop_phase_after_combat();
        }
    }
    for (const char* name : {"RefreshButton", "FreezeButton", "UpgradeButton", "FightButton", "SellDropZone",
                             "SalvageYard", "HandArea", "BottomRow"}) {
        auto* w = s.board->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(w, name);
        QVERIFY2(w->isVisible() == shop, name);
    }
    QCOMPARE(s.board->opponent_view()->isVisible(), !shop);
    // The clipping frames follow their zones, so only the shown one of the
    // top row takes its room.
    QCOMPARE(s.board->findChild<QWidget*>(QStringLiteral("SalvageYardClip"))->isVisible(), shop);
    QCOMPARE(s.board->findChild<QWidget*>(QStringLiteral("OpponentBoardClip"))->isVisible(), !shop);
}

void TestMainBoard::opponent_caption_counts_the_spawned_board()
{
    Screen s;
    GameManager* gm = s.board->gm();
    gm->current_state = GameState::COMBAT_PHASE;
    gm->update_ui();
    auto* top = s.board->findChild<QWidget*>(QStringLiteral("TopRow"))->findChild<QLabel*>(QStringLiteral("ZoneLabel"));
    QCOMPARE(top->text(), QStringLiteral("─── OPPONENT 0/7 ───"));
    for (int i = 0; i < 3; ++i)
        gm->spawn_card_in_container(unit_record(QStringLiteral("rig_10%1").arg(i), 1), gm->opponent_board);
    QCOMPARE(top->text(), QStringLiteral("─── OPPONENT 3/7 ───"));
}

void TestMainBoard::atmosphere_layers_and_slot_frames()
{
    Screen s;
    MainBoard* b = s.board.get();
    QVERIFY(b->findChild<QWidget*>(QStringLiteral("VignetteLayer")));
    QVERIFY(b->findChild<QObject*>(QStringLiteral("GlowEnvironment")));
    QCOMPARE(b->findChild<AmbientEmitter*>(QStringLiteral("DustMotes"))->particle_count(), 80);
    QCOMPARE(b->findChild<AmbientEmitter*>(QStringLiteral("ReactorSparks"))->particle_count(), 110);
    // The screen was opened without scanlines; the switch adds one layer
    // however often it is turned on, and off removes it.
    QVERIFY(!b->findChild<QWidget*>(QStringLiteral("CRTLayer")));
    b->gm()->_enable_crt_overlay();
    b->gm()->_enable_crt_overlay();
    QCOMPARE(b->findChildren<QWidget*>(QStringLiteral("CRTLayer")).size(), 1);
    b->gm()->_disable_crt_overlay();
    QVERIFY(!b->findChild<QWidget*>(QStringLiteral("CRTLayer")));
    // Seven 170 x 230 frames behind each board, beside the zone, never in it.
    for (ZoneView* zone : {b->board_view(), b->opponent_view()}) {
        auto* frames_row = b->findChild<SlotFrames*>(zone->objectName() + QStringLiteral("Slots"));
        QVERIFY(frames_row);
        QVERIFY(!zone->isAncestorOf(frames_row));
        QCOMPARE(frames_row->parentWidget(), zone->parentWidget());
        const QList<QRectF> frames = frames_row->frame_rects();
        QCOMPARE(frames.size(), 7);
        if (!frames_row->isVisible())
            continue; // the opponent's row is laid out only in combat
        QCOMPARE(frames.first().size(), QSizeF(170, 230));
        QCOMPARE(frames.at(1).left() - frames.at(0).right(), 6.0);
        // Only the bands around the outlines are copied: every outline pixel
        // is still drawn, round the corners too.
        QImage drawn(frames_row->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        frames_row->render(&drawn, {}, {}, {});
        QImage outlines(drawn.size(), drawn.format());
        outlines.fill(Qt::transparent);
        {
            QPainter p(&outlines);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0x6b, 0x3a, 0x1a), 1));
            for (const QRectF& r : frames)
                p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        QCOMPARE(drawn, outlines);
    }
}

void TestMainBoard::every_spell_text_fits_its_card()
{
    // The longest texts of the catalogue are drawn smaller rather than cut off.
    Screen s;
    QVERIFY(s.t.w().database->load_builtin(QStringLiteral(OVN_SOURCE_DIR "/data/card_database.json")));
    const QRectF box = SpellCardView::text_box(QSize(152, 210));
    QFont f = s.board->font();
    int smaller = 0;
    for (const CardRecord& spell : s.t.world->database->all_spells) {
        // The face draws the text in capitals.
        const QString text = spell.value(QStringLiteral("ability_text")).toString().toUpper();
        QVERIFY(!text.isEmpty());
        f.setPixelSize(SpellCardView::text_pixel_size(f, box.size(), text));
        smaller += f.pixelSize() < 12;
        const QRectF need = QFontMetricsF(f).boundingRect(QRectF(QPointF(), box.size()),
                                                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
        QVERIFY2(need.height() <= box.height(), qPrintable(text));
    }
    QVERIFY(smaller < s.t.world->database->all_spells.size()); // short texts keep the full size
}

void TestMainBoard::fight_button_icon_prefers_end_turn()
{
    Screen s;
    auto* fight = s.board->findChild<QPushButton*>(QStringLiteral("FightButton"));
    // Without pictures the button keeps its text and a drawn icon.
    QCOMPARE(fight->property("decorative_icon").toString(), QString());
    QVERIFY(!fight->icon().isNull());
    CardArt art(s.t.world);
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    art._decorative_textures.insert(QStringLiteral("ui_icons/ui_button_fight"), picture);
    art._decorative_textures.insert(QStringLiteral("ui_icons/ui_button_end_turn"), picture);
    s.t.w().register_service(&art);
    emit s.t.w().database->decorative_art_ready(QStringLiteral("ui_icons/ui_button_end_turn"));
    QCOMPARE(fight->property("decorative_icon").toString(), QStringLiteral("ui_button_end_turn"));
    s.board.reset();
}

void TestMainBoard::background_tint_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QColor>("accent");
    QTest::addColumn<QColor>("tint");
    QTest::newRow("junkyard is untinted") << "junkyard" << QColor(0xB0, 0x6A, 0x3A) << QColor(Qt::white);
    QTest::newRow("black accent") << "Rigs" << QColor(Qt::black) << QColor(204, 204, 204);
    QTest::newRow("red accent") << "Syndicate" << QColor(255, 0, 0) << QColor(255, 204, 204);
}

void TestMainBoard::background_tint()
{
    QFETCH(QString, theme);
    QFETCH(QColor, accent);
    QFETCH(QColor, tint);
    QCOMPARE(atmosphere::theme_tint(theme, accent).toRgb(), tint.toRgb());
}

namespace {

// Sparks that glow, as the screen's, over a small screen.
AmbientEmitter::Params glowing_sparks()
{
    AmbientEmitter::Params p;
    p.amount = 60;
    p.lifetime = 3.0;
    p.preprocess = 2.0;
    p.randomness = 0.5;
    p.direction = QPointF(0.4, -1.0);
    p.spread_degrees = 35;
    p.speed_min = 6;
    p.speed_max = 24;
    p.damping_max = 1.5;
    p.scale_min = 1;
    p.scale_max = 4;
    p.red = 2.6;
    p.green = 1.6;
    p.blue = 0.3;
    p.alpha = 0.85;
    p.fade_in_end = 0.1;
    p.fade_out_start = 0.7;
    p.star = true;
    p.image_px = 6;
    return p;
}

// A backdrop with something in every channel, so a blend's rounding shows.
QImage busy_backdrop(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256));
    return img;
}


} // namespace

// The floor of each phase is kept while the size stays: back in the shop the
// screen shows the same planks it showed before the fight, and a larger
// window gets a floor of its own size, not a bare corner.
void TestMainBoard::backdrop_follows_the_phase_and_the_size()
{
    Screen s;
    const auto floor = [&s] {
        QImage img(s.board->size(), QImage::Format_RGB32);
        img.fill(Qt::magenta);
        s.board->render(&img, {}, {}, QWidget::DrawWindowBackground);
        return img;
    };
    s.board->set_phase_background(QStringLiteral("shop"));
    const QImage shop = floor();
    s.board->set_phase_background(QStringLiteral("combat"));
    const QImage combat = floor();
    QVERIFY(combat != shop);
    // The same planks; the motes over them may be blended a level or so
    // apart, drawn by the painter once and from the kept floor the next time.
    s.board->set_phase_background(QStringLiteral("shop"));
    QVERIFY(max_channel_difference(floor(), shop) <= 3);
    s.board->set_phase_background(QStringLiteral("combat"));
    QVERIFY(max_channel_difference(floor(), combat) <= 3);
    s.board->resize(1920, 1080);
    const QImage larger = floor();
    const QColor bare = s.board->palette().window().color();
    for (const QPoint corner : {QPoint(0, 0), QPoint(1919, 0), QPoint(0, 1079), QPoint(1919, 1079)})
        QVERIFY2(larger.pixelColor(corner) != bare && larger.pixelColor(corner) != QColor(Qt::magenta),
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
}

void TestMainBoard::parallax_data()
{
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<double>("delta");
    QTest::addColumn<QPointF>("after");
    QTest::newRow("no screen size: nothing moves") << QPointF(500, 500) << QSizeF(0, 0) << 1.0 << QPointF(0, 0);
    QTest::newRow("pointer at the centre") << QPointF(800, 450) << QSizeF(1600, 900) << 1.0 << QPointF(0, 0);
    QTest::newRow("right edge, a whole step") << QPointF(1600, 450) << QSizeF(1600, 900) << 0.25 << QPointF(-15, 0);
    QTest::newRow("far outside is clamped") << QPointF(-5000, 5000) << QSizeF(1600, 900) << 1.0 << QPointF(15, -15);
    QTest::newRow("one frame moves a fraction") << QPointF(1600, 0) << QSizeF(1600, 900) << 0.05 << QPointF(-3, 3);
}

void TestMainBoard::parallax()
{
    QFETCH(QPointF, pointer);
    QFETCH(QSizeF, screen);
    QFETCH(double, delta);
    QFETCH(QPointF, after);
    const QPointF moved = atmosphere::parallax_step(QPointF(0, 0), atmosphere::parallax_target(pointer, screen), delta);
    QVERIFY2(std::abs(moved.x() - after.x()) < 1e-9 && std::abs(moved.y() - after.y()) < 1e-9,
             qPrintable(QStringLiteral("%1, %2").arg(moved.x()).arg(moved.y())));
}

void TestMainBoard::settings_overlay_comes_with_noise_that_clears()
{
    Screen s;
    s.board->gm()->_on_settings_button_pressed();
    auto* overlay = s.board->findChild<SettingsScreen*>();
    QVERIFY(overlay);
    const auto glitches = s.board->findChildren<GlitchTransition*>();
    QCOMPARE(glitches.size(), 1);
    GlitchTransition* glitch = glitches.first();
    // Above the overlay, deaf to the pointer, and covering the whole screen.
    QVERIFY(glitch->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(glitch->geometry(), s.board->rect());
    QCOMPARE(glitch->bands().size(), GlitchTransition::BAND_COUNT);
    QCOMPARE(glitch->dots().size(), GlitchTransition::DOT_COUNT);
    QList<QWidget*> stack = s.board->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QVERIFY(stack.indexOf(glitch) > stack.indexOf(overlay));
    // Gone after its 0.23 s, with the overlay still open.
    QPointer<GlitchTransition> guard(glitch);
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 2000);
    QVERIFY(s.board->findChild<SettingsScreen*>());
}

void TestMainBoard::combat_start_lists_both_boards_in_the_log()
{
    Screen s;
    GameManager* gm = s.board->gm();
    Card* card = gm->shop_container->units().first();
    QVERIFY(s.drag_drop(card, s.board->board_view(), QPoint(20, s.board->board_view()->height() / 2)));
    auto* log = s.board->findChild<CombatLog*>(QStringLiteral("CombatLog"));
    QVERIFY(log);
    const auto* unit = qobject_cast<MinionCard*>(card);
    QVERIFY(unit);
    // The board is rebuilt after the fight: keep what the listing must show.
    const QString listed =
        QStringLiteral("    %1 %2/%3 (T").arg(unit->card_name).arg(unit->current_attack).arg(unit->current_health);
    gm->combat_engine->start_combat_phase();
    // The listing comes once the opponent's row is filled, before the fight.
    QTRY_VERIFY_WITH_TIMEOUT(log->plain_log().contains(QStringLiteral("  ENEMY BOARD")), 5000);
    const QString plain = log->plain_log();
    QVERIFY2(plain.contains(QStringLiteral("  YOUR BOARD:")), qPrintable(plain));
    QVERIFY2(plain.contains(listed), qPrintable(plain));
    QVERIFY(plain.indexOf(QStringLiteral("YOUR BOARD")) < plain.indexOf(QStringLiteral("ENEMY BOARD")));
}

void TestMainBoard::notes_button_toggles_the_notepad()
{
    Screen s;
    PlaytestNotepad* pad = s.board->playtest_notepad;
    QVERIFY(pad);
    QVERIFY(!pad->isVisible());
    auto* notes = s.board->findChild<QPushButton*>(QStringLiteral("NotesButton"));
    QVERIFY(notes);
    notes->click();
    QVERIFY(pad->is_shown());
    QVERIFY(pad->isVisible());
    // Full height, beside the right bar, above the effects layer: the
    // wallet, the timer and FIGHT! stay in view and can still be pressed.
    const auto beside_the_bar = [&s, pad] {
        const QRect bar = s.board->findChild<QWidget*>(QStringLiteral("RightBar"))->geometry();
        QCOMPARE(pad->geometry(), s.board->layout().notepad);
        QCOMPARE(pad->width(), PlaytestNotepad::PANEL_WIDTH);
        QCOMPARE(pad->height(), s.board->height());
        QVERIFY(pad->geometry().right() < bar.left());
        for (const char* name : {"EconomyPanel", "FightButton"}) {
            auto* part = s.board->findChild<QWidget*>(QString::fromLatin1(name));
            QWidget* hit = s.board->childAt(part->mapTo(s.board.get(), part->rect().center()));
            QVERIFY2(hit && (hit == part || part->isAncestorOf(hit)), name);
        }
    };
    beside_the_bar();
    const QList<QWidget*> stack = s.board->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QVERIFY(stack.indexOf(pad) > stack.indexOf(static_cast<QWidget*>(s.board->effects_layer())));
    // It follows the screen's size.
    s.board->resize(1280, 720);
    beside_the_bar();
    notes->click();
    QVERIFY(!pad->is_shown());
    QVERIFY(!pad->isVisible());
    // The panel's own X hides it too.
    notes->click();
    pad->findChild<QPushButton*>(QStringLiteral("NotepadCloseButton"))->click();
    QVERIFY(!pad->is_shown());
    QVERIFY(!pad->isVisible());
}

void TestMainBoard::right_click_links_a_card_in_either_phase()
{
    Screen s;
    PlaytestNotepad* pad = s.board->playtest_notepad;
    GameManager* gm = s.board->gm();
    auto* unit = qobject_cast<MinionCard*>(gm->shop_container->units().first());
    QWidget* face = s.board->view_for(unit);
    QVERIFY(face);
    QTest::mouseClick(face, Qt::RightButton, Qt::NoModifier, face->rect().center());
    QVERIFY(pad->is_shown());
    const QString first = QStringLiteral("[%1] - ").arg(unit->card_name);
    QCOMPARE(pad->notes_edit()->toPlainText(), first);
    // During a fight the link goes to the same notepad.
    pad->hide_panel();
    gm->current_state = GameState::COMBAT_PHASE;
    QTest::mouseClick(face, Qt::RightButton, Qt::NoModifier, face->rect().center());
    QVERIFY(pad->is_shown());
    QCOMPARE(pad->notes_edit()->toPlainText(), first + QLatin1Char('\n') + first);
}

void TestMainBoard::notes_outlive_the_match_screen()
{
    Screen s;
    s.board->playtest_notepad->append_card_link(QStringLiteral("Root Hand"));
    s.t.w().frames->tick(PlaytestNotepad::AUTOSAVE_INTERVAL);
    QCOMPARE(s.board->playtest_notepad->status_text(), QStringLiteral("Saved"));
    s.board.reset();
    // The next match screen opens with the draft.
    MainBoard next(s.t.world);
    QCOMPARE(next.playtest_notepad->notes_edit()->toPlainText(), QStringLiteral("[Root Hand] - "));
    QCOMPARE(next.playtest_notepad->status_text(), QStringLiteral("Loaded draft"));
}

void TestMainBoard::shop_entrance_slides_the_new_row_in()
{
    Screen s;
    ZoneView* shop = s.board->shop_view();
    QTest::qWait(400); // the opening row's own entrance is over
    const QList<QWidget*> views = shop->card_views();
    QList<QPoint> places;
    for (QWidget* v : views)
        places.append(v->pos());
    s.board->play_shop_entrance();
    QCOMPARE(running(shop, "ShopEntrance"), 0); // one frame later
    s.t.w().frames->tick(0.016);
    QCOMPARE(running(shop, "ShopEntrance"), int(views.size()));
    // Every card starts transparent and 20 px higher.
    for (int i = 0; i < views.size(); ++i) {
        QCOMPARE(CardMotions::of(views.at(i))->motion_opacity(), 0.0);
        QCOMPARE(views.at(i)->pos(), places.at(i) - QPoint(0, 20));
    }
    QTRY_COMPARE_WITH_TIMEOUT(running(shop, "ShopEntrance"), 0, 2000);
    for (int i = 0; i < views.size(); ++i) {
        QCOMPARE(CardMotions::of(views.at(i))->motion_opacity(), 1.0);
        QCOMPARE(views.at(i)->pos(), places.at(i));
    }
}

void TestMainBoard::frozen_pulse_runs_only_while_frozen()
{
    Screen s;
    GameManager* gm = s.board->gm();
    ZoneView* shop = s.board->shop_view();
    const QList<QWidget*> views = shop->card_views();
    gm->_on_freeze_button_pressed();
    QCOMPARE(running(shop, "FrozenPulse"), int(views.size()));
    for (QWidget* v : views)
        QVERIFY(CardMotions::of(v)->frozen_marks());
    // The opacity moves between 1.0 and 0.7.
    double lowest = 1.0;
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(50);
        for (QWidget* v : views)
            lowest = std::min(lowest, CardMotions::of(v)->motion_opacity());
    }
    QVERIFY(lowest < 0.8 && lowest >= 0.7 - 1e-9);
    // A frozen card bought away takes its pulse along.
    gm->current_scrap = 3;
    Card* bought = gm->shop_container->units().first();
    QVERIFY(s.drag_drop(bought, s.board->board_view(), QPoint(20, s.board->board_view()->height() / 2)));
    QTRY_COMPARE_WITH_TIMEOUT(running(shop, "FrozenPulse"), int(views.size()) - 1, 1000);
    // Unfrozen, nothing keeps running and every card shows fully.
    gm->_on_freeze_button_pressed();
    QTRY_COMPARE_WITH_TIMEOUT(running(s.board.get(), "FrozenPulse"), 0, 1000);
    for (QWidget* v : shop->card_views()) {
        QVERIFY(!CardMotions::of(v)->frozen_marks());
        QCOMPARE(CardMotions::of(v)->motion_opacity(), 1.0);
    }
}

void TestMainBoard::landing_bounces_data()
{
    QTest::addColumn<QString>("drop");
    QTest::addColumn<bool>("slam");
    QTest::addColumn<int>("slam_after_ms");
    QTest::newRow("a unit bought onto the board") << "board" << true << 0;
    QTest::newRow("a tier-5 unit played from the hand, after its reveal") << "reveal" << true << 700;
    QTest::newRow("a spell bought into the hand") << "hand" << false << 0;
}

void TestMainBoard::landing_bounces()
{
    QFETCH(QString, drop);
    QFETCH(bool, slam);
    QFETCH(int, slam_after_ms);
    Screen s;
    GameManager* gm = s.board->gm();
    gm->current_scrap = 10;
    s.sounds.played.clear();
    Card* card = nullptr;
    QWidget* target = s.board->board_view();
    if (drop == "board") {
        card = gm->shop_container->units().first();
    } else if (drop == "reveal") {
        card = gm->spawn_card_in_container(unit_record("rig_500", 5), gm->hand_area);
        QTest::qWait(20);
    } else {
        card = gm->shop_container->cards().last(); // the row's spell
        target = s.board->hand_view();
    }
    QVERIFY(s.drag_drop(card, target, QPoint(20, target->height() / 2)));
    QWidget* face = s.board->view_for(card);
    QVERIFY(face);
    if (slam_after_ms > 0) {
        QVERIFY(s.sounds.played.contains("round_bell"));
        QVERIFY(!s.sounds.played.contains("card_slam"));
        QCOMPARE(running(s.board.get(), "LandingBounce"), 0);
        QTRY_VERIFY_WITH_TIMEOUT(s.sounds.played.contains("card_slam"), slam_after_ms + 500);
    }
    QCOMPARE(s.sounds.played.contains("card_slam"), slam);
    // The face hides while its picture bounces over the screen, then shows.
    QCOMPARE(running(s.board.get(), "LandingBounce"), 1);
    QCOMPARE(CardMotions::of(face)->motion_opacity(), 0.0);
    QTRY_COMPARE_WITH_TIMEOUT(running(s.board.get(), "LandingBounce"), 0, 1000);
    QCOMPARE(CardMotions::of(face)->motion_opacity(), 1.0);
}

void TestMainBoard::upgrade_flash_tints_its_button_gold()
{
    Screen s;
    GameManager* gm = s.board->gm();
    gm->current_scrap = 10;
    auto* upgrade = s.board->findChild<TactileButton*>(QStringLiteral("UpgradeButton"));
    QVERIFY(upgrade);
    gm->_on_upgrade_button_pressed();
    QCOMPARE(gm->workshop_level, 2);
    QVERIFY(upgrade->gold_flash() > 0.9);
    QTRY_COMPARE_WITH_TIMEOUT(upgrade->gold_flash(), 0.0, 1000);
    QCOMPARE(running(s.board.get(), "GoldFlash"), 0);
}

void TestMainBoard::tooltip_grows_in()
{
    Screen s;
    GameManager* gm = s.board->gm();
    auto* tooltip = s.board->findChild<CardTooltip*>(QStringLiteral("CardTooltip"));
    gm->show_card_tooltip(gm->shop_container->units().first());
    s.t.clock.advance(200);
    s.t.w().frames->tick(0.2);
    // A picture of the panel grows in first; the panel itself shows after.
    QVERIFY(!tooltip->isVisible());
    QVERIFY(tooltip->growth() >= 0.0);
    QTRY_VERIFY_WITH_TIMEOUT(tooltip->isVisible(), 1000);
    QCOMPARE(tooltip->growth(), -1.0);
    QVERIFY(!s.board->findChild<QWidget*>(QStringLiteral("CardTooltipGrowth")));
    // Hiding during the growth leaves nothing behind.
    gm->hide_card_tooltip();
    gm->show_card_tooltip(gm->shop_container->units().first());
    s.t.clock.advance(200);
    s.t.w().frames->tick(0.2);
    QVERIFY(tooltip->growth() >= 0.0);
    gm->hide_card_tooltip();
    QTest::qWait(200);
    QVERIFY(!tooltip->isVisible());
    QCOMPARE(tooltip->growth(), -1.0);
}

void TestMainBoard::camera_zoom_on_a_kill()
{
    Screen s;
    EffectsLayer* layer = s.board->effects_layer();
    const int before = layer->sprite_count();
    s.board->effects()->_camera_zoom_on_kill();
    s.board->effects()->_camera_zoom_on_kill(); // a second kill starts it over
    QCOMPARE(layer->sprite_count(), before + 1);
    QTest::qWait(60);
    // A picture of the whole screen, swollen about its centre.
    bool zoomed = false;
    for (const auto& sp : layer->sprites())
        if (sp->kind == EffectsLayer::Sprite::Image && sp->z < 0) {
            zoomed = sp->scale > 1.0 && sp->scale <= 1.02 + 1e-9;
            QCOMPARE(sp->pixmap.deviceIndependentSize(), QSizeF(s.board->size()));
        }
    QVERIFY(zoomed);
    QTRY_COMPARE_WITH_TIMEOUT(layer->sprite_count(), before, 1000);
}

QTEST_MAIN(TestMainBoard)
void TestMainBoard::standings_built_when_a_frame_came_before_the_match()
{
    // In the program the screen is made during a fade, and a frame may run
    // before the match is set up: the standings still list every player.
    TestWorld t;
    t.w().database->store(default_catalogue());
    t.w().match->metadata.insert(QStringLiteral("custom_config"), QVariantMap{{QStringLiteral("num_ai"), 3}});
    MainBoard board(t.world);
    board.resize(1600, 900);
    t.w().frames->tick(1.0 / 60.0);
    auto* standings = board.findChild<StandingsPanel*>(QStringLiteral("ScoreboardSection"));
    QVERIFY(standings && standings->panels.isEmpty());
    board.open_match();
    QCOMPARE(standings->panels.size(), 4);
}

void TestMainBoard::snapped_repaint_cells_data()
{
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<QList<QRect>>("hidden");
    QTest::addColumn<QRegion>("cells");
    QTest::newRow("nothing") << QList<QRect>{} << QList<QRect>{} << QRegion();
    QTest::newRow("inside one cell") << QList<QRect>{{3, 3, 4, 4}} << QList<QRect>{} << QRegion(0, 0, 16, 16);
    QTest::newRow("across a corner: four cells") << QList<QRect>{{14, 14, 4, 4}} << QList<QRect>{}
                                                 << QRegion(0, 0, 32, 32);
    QTest::newRow("left of the origin") << QList<QRect>{{-3, 2, 2, 2}} << QList<QRect>{} << QRegion(-16, 0, 16, 16);
    QTest::newRow("an empty rectangle adds nothing") << QList<QRect>{{40, 40, 0, 0}, {1, 1, 1, 1}} << QList<QRect>{}
                                                     << QRegion(0, 0, 16, 16);
    // Under something opaque only the cells it covers whole are left out.
    QTest::newRow("a cell covered whole") << QList<QRect>{{0, 0, 48, 16}} << QList<QRect>{{16, 0, 16, 16}}
                                          << (QRegion(0, 0, 16, 16) + QRegion(32, 0, 16, 16));
    QTest::newRow("a cell covered in part stays") << QList<QRect>{{0, 0, 48, 16}} << QList<QRect>{{17, 0, 16, 16}}
                                                  << QRegion(0, 0, 48, 16);
}

void TestMainBoard::snapped_repaint_cells()
{
    QFETCH(QList<QRect>, rects);
    QFETCH(QList<QRect>, hidden);
    QFETCH(QRegion, cells);
    const QRegion snapped = region_paint::snapped(rects, 16, hidden);
    QVERIFY2((snapped ^ cells).isEmpty(), qPrintable(QStringLiteral("%1 rectangles over %2 pixels")
                                                         .arg(snapped.rectCount())
                                                         .arg(snapped.boundingRect().width())));
}

void TestMainBoard::opaque_core_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<double>("least"); // the share of the picture the core must reach
    const auto card = [](int alpha, bool hole) {
        QImage img(120, 160, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 30, 20, alpha));
        p.drawRoundedRect(QRectF(6, 6, 108, 148), 10, 10);
        if (hole) {
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.drawRect(50, 70, 20, 20);
        }
        return img;
    };
    QImage plain(40, 30, QImage::Format_RGB32);
    plain.fill(Qt::darkGray);
    QTest::newRow("a rounded face") << card(255, false) << 0.7;
    QTest::newRow("a translucent face") << card(254, false) << 0.0;
    QTest::newRow("a hole in the middle: the larger part beside it") << card(255, true) << 0.3;
    QTest::newRow("no alpha channel: all of it") << plain << 1.0;
}

void TestMainBoard::opaque_core()
{
    QFETCH(QImage, picture);
    QFETCH(double, least);
    const QRect core = region_paint::opaque_core(picture).toRect();
    QVERIFY(picture.rect().contains(core) || core.isEmpty());
    for (int y = core.top(); y <= core.bottom(); ++y)
        for (int x = core.left(); x <= core.right(); ++x)
            QCOMPARE(qAlpha(picture.pixel(x, y)), 255);
    const double share = double(core.width()) * core.height() / (double(picture.width()) * picture.height());
    QVERIFY2(share >= least, qPrintable(QString::number(share)));
    if (least == 0.0)
        QVERIFY(core.isEmpty());
}

void TestMainBoard::inside_mapped_data()
{
    QTest::addColumn<QTransform>("t");
    QTest::addColumn<QRect>("inside");
    QTest::newRow("moved by whole pixels: exactly") << QTransform::fromTranslate(5, -3) << QRect(15, 17, 100, 50);
    QTest::newRow("moved by a fraction: a pixel less round it")
        << QTransform::fromTranslate(0.5, 0) << QRect(12, 21, 97, 48);
    QTest::newRow("scaled") << QTransform::fromScale(2, 2) << QRect(21, 41, 198, 98);
    QTest::newRow("turned: nothing") << QTransform().rotate(2) << QRect();
}

void TestMainBoard::inside_mapped()
{
    QFETCH(QTransform, t);
    QFETCH(QRect, inside);
    QCOMPARE(region_paint::inside_mapped(t, QRectF(10, 20, 100, 50)), inside);
}

void TestMainBoard::floor_left_out_only_under_opaque_faces_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("at rest") << "rest";
    QTest::newRow("a face fading in") << "fading";
    QTest::newRow("a raised face") << "raised";
}

void TestMainBoard::floor_left_out_only_under_opaque_faces()
{
    // The floor is not painted under a card face's opaque core, so the face
    // must cover it there with opaque pixels in the same repaint: the screen
    // rendered over black and over white must come out the same.
    QFETCH(QString, state);
    Screen s;
    GameManager* gm = s.board->gm();
    MinionCard* unit = gm->spawn_card_in_container(unit_record(QStringLiteral("rig_gold"), 6), gm->player_board);
    gm->spawn_card_in_container(unit_record(QStringLiteral("rig_plated"), 2, QStringLiteral("Rigs"), 1, 1,
                                            {QStringLiteral("Plating")}),
                                gm->hand_area);
    QTest::qWait(600);
    MinionCardView* view = nullptr;
    for (MinionCardView* v : s.board->findChildren<MinionCardView*>())
        if (v->card() == unit)
            view = v;
    QVERIFY(view);
    const auto render = [&s](const QColor& under) {
        QImage img(s.board->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(under);
        s.board->render(&img);
        return img;
    };
    // Painted once, so that every face has its picture.
    render(Qt::black);
    QVERIFY(!view->opaque_face().isEmpty());
    if (state == QLatin1String("fading"))
        view->set_motion_opacity(0.5);
    if (state == QLatin1String("raised")) {
        view->show_hover_look(view->width() * 0.8);
        QTest::qWait(300);
    }
    if (state != QLatin1String("rest"))
        QVERIFY(view->opaque_face().isEmpty());
    const QImage over_black = render(Qt::black), over_white = render(Qt::white);
    QCOMPARE(max_channel_difference(over_black, over_white), 0);
}

void TestMainBoard::united_rectangles_data()
{
    QTest::addColumn<QList<QRect>>("rects");
    QList<QRect> many;
    for (int i = 0; i < 150; ++i)
        many.append(QRect((i * 37) % 500, (i * 53) % 300, 4 + (i * 7) % 19, 4 + (i * 11) % 17));
    QTest::newRow("none") << QList<QRect>{};
    QTest::newRow("one") << QList<QRect>{QRect(3, 4, 10, 12)};
    QTest::newRow("overlapping, with empty ones") << QList<QRect>{QRect(0, 0, 10, 10), QRect(), QRect(5, 5, 10, 10), QRect(8, 0, 0, 4)};
    QTest::newRow("an odd number apart") << QList<QRect>{QRect(0, 0, 4, 4), QRect(10, 0, 4, 4), QRect(20, 0, 4, 4)};
    QTest::newRow("a hundred and fifty scattered and overlapping") << many;
}

void TestMainBoard::united_rectangles()
{
    // The embers, twinkles and effect sprites hand their repaints over as
    // one region merged in a tree: it must be the plain union, exactly.
    QFETCH(QList<QRect>, rects);
    QRegion expected;
    for (const QRect& r : rects)
        expected += r;
    QCOMPARE(region_paint::united(rects), expected);
}

void TestMainBoard::region_columns_data()
{
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<int>("most"); // rectangles at most, -1 for no bound
    QList<QRect> many;
    for (int i = 0; i < 150; ++i)
        many.append(QRect((i * 37) % 500, (i * 53) % 300, 4 + (i * 7) % 19, 4 + (i * 11) % 17));
    QTest::newRow("none") << QList<QRect>{} << 0;
    QTest::newRow("one tall") << QList<QRect>{QRect(3, 4, 10, 200)} << 1;
    // The short one cuts the tall one into three bands: joined again.
    QTest::newRow("a tall one beside a short one") << QList<QRect>{QRect(0, 0, 10, 100), QRect(20, 40, 10, 10)} << 2;
    QTest::newRow("a column of cells") << QList<QRect>{QRect(0, 0, 16, 16), QRect(0, 16, 16, 16), QRect(40, 8, 16, 16)}
                                       << 2;
    QTest::newRow("an L: different widths stay apart") << QList<QRect>{QRect(0, 0, 10, 50), QRect(0, 50, 30, 10)} << 2;
    QTest::newRow("a hundred and fifty scattered and overlapping") << many << -1;
}

void TestMainBoard::region_columns()
{
    // A region's slivers joined where they line up, then cut into low
    // pieces: the same pixels exactly, each painted once, and no more
    // rectangles than the region has.
    QFETCH(QList<QRect>, rects);
    QFETCH(int, most);
    const QRegion region = region_paint::united(rects);
    const QList<QRect> columns = region_paint::columns(region);
    const QList<QRect> pieces = region_paint::pieces(region);
    for (const QList<QRect>& parts : {columns, pieces}) {
        QRegion covered;
        qint64 area = 0;
        for (const QRect& r : parts) {
            covered += r;
            area += qint64(r.width()) * r.height();
        }
        QCOMPARE(covered, region);
        qint64 region_area = 0;
        for (const QRect& r : region)
            region_area += qint64(r.width()) * r.height();
        QCOMPARE(area, region_area);
    }
    QVERIFY(columns.size() <= region.rectCount());
    if (most >= 0)
        QVERIFY2(columns.size() <= most, qPrintable(QString::number(columns.size())));
    for (const QRect& p : pieces)
        QVERIFY(p.height() <= region_paint::PIECE_ROWS);
    // A veil filled piece by piece darkens the region's pixels once each,
    // as one fill clipped to the region does.
    QImage by_pieces(520, 330, QImage::Format_ARGB32_Premultiplied), clipped(by_pieces.size(), by_pieces.format());
    by_pieces.fill(QColor(200, 150, 100));
    clipped.fill(QColor(200, 150, 100));
    {
        QPainter a(&by_pieces);
        region_paint::fill(a, region, QColor(0, 0, 0, 178));
        QPainter b(&clipped);
        b.setClipRegion(region);
        b.fillRect(clipped.rect(), QColor(0, 0, 0, 178));
    }
    QCOMPARE(by_pieces, clipped);
}

void TestMainBoard::pointer_watch_data()
{
    // What the window saw, in order; "display" at the end: the watch asks
    // the display, else it answers the last event's position.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("from_events");
    QTest::newRow("nothing seen yet") << QStringList{} << false;
    QTest::newRow("came in") << QStringList{"enter"} << true;
    QTest::newRow("moved") << QStringList{"enter", "move"} << true;
    QTest::newRow("moved with no enter first") << QStringList{"move"} << true;
    QTest::newRow("pressed") << QStringList{"press"} << true;
    QTest::newRow("dragged a card over it") << QStringList{"drag"} << true;
    QTest::newRow("left") << QStringList{"enter", "move", "leave"} << false;
    QTest::newRow("a drag left") << QStringList{"drag", "drag leave"} << false;
    QTest::newRow("hidden") << QStringList{"move", "hide"} << false;
    QTest::newRow("back again") << QStringList{"move", "leave", "enter"} << true;
}

void TestMainBoard::pointer_watch()
{
    QFETCH(QStringList, events);
    QFETCH(bool, from_events);
    QWidget screen;
    screen.resize(300, 200);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QWindow* window = screen.windowHandle();
    PointerWatch watch;
    watch.watch(window);
    QCOMPARE(watch.watched(), window);
    // Somewhere the display's own pointer is not.
    const QPoint display = QCursor::pos();
    const QPoint seen = display + QPoint(37, 23);
    const QPointF local = window->mapFromGlobal(seen);
    for (const QString& e : std::as_const(events)) {
        if (e == "enter") {
            QEnterEvent ev(local, local, seen);
            QCoreApplication::sendEvent(window, &ev);
        } else if (e == "move" || e == "press") {
            QMouseEvent ev(e == "move" ? QEvent::MouseMove : QEvent::MouseButtonPress, local, local, seen,
                           e == "move" ? Qt::NoButton : Qt::LeftButton, e == "move" ? Qt::NoButton : Qt::LeftButton,
                           Qt::NoModifier);
            QCoreApplication::sendEvent(window, &ev);
        } else if (e == "drag") {
            QMimeData data;
            QDragMoveEvent ev(local.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &ev);
        } else if (e == "drag leave") {
            QDragLeaveEvent ev;
            QCoreApplication::sendEvent(window, &ev);
        } else if (e == "leave") {
            QEvent ev(QEvent::Leave);
            QCoreApplication::sendEvent(window, &ev);
        } else if (e == "hide") {
            QEvent ev(QEvent::Hide);
            QCoreApplication::sendEvent(window, &ev);
        }
    }
    QCOMPARE(watch.global_pos(), from_events ? seen : QCursor::pos());
    // Watching nothing, it asks the display.
    watch.watch(nullptr);
    QCOMPARE(watch.global_pos(), QCursor::pos());
}

void TestMainBoard::backdrop_is_the_same_in_strips_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("combat");
    QTest::addColumn<int>("strips");
    QTest::newRow("shop, 1280x720, 3 strips") << QSize(1280, 720) << false << 3;
    QTest::newRow("shop, odd size, 8 strips") << QSize(1021, 603) << false << 8;
    QTest::newRow("shop, as many strips as the pool has") << QSize(1344, 756) << false << 0;
    QTest::newRow("combat, odd size, 7 strips") << QSize(1021, 603) << true << 7;
    QTest::newRow("shop, more strips than rows") << QSize(64, 5) << false << 8;
    QTest::newRow("combat, one pixel") << QSize(1, 1) << true << 4;
}

void TestMainBoard::backdrop_is_the_same_in_strips()
{
    // Painted in strips at once, the floor is the picture one painter makes.
    QFETCH(QSize, size);
    QFETCH(bool, combat);
    QFETCH(int, strips);
    const QImage whole = atmosphere::paint_backdrop(size, combat, 1);
    const QImage striped = atmosphere::paint_backdrop(size, combat, strips);
    QCOMPARE(striped.size(), size);
    QCOMPARE(striped.format(), whole.format());
    int differing = 0;
    for (int y = 0; y < size.height(); ++y)
        differing += std::memcmp(whole.constScanLine(y), striped.constScanLine(y), std::size_t(size.width()) * 4) != 0;
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 rows differ").arg(differing)));
}

void TestMainBoard::particle_steps_name_every_changed_pixel_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("dpr");
    QTest::newRow("a sliver of a frame: only the fades change") << 0.001 << 1.0;
    QTest::newRow("one step of the screen's") << 0.05 << 1.0;
    QTest::newRow("long enough for some to be born again") << 1.5 << 1.0;
    QTest::newRow("one step, UI scale 1.25") << 0.05 << 1.25;
    QTest::newRow("one step, two device pixels a pixel") << 0.05 << 2.0;
}

void TestMainBoard::particle_steps_name_every_changed_pixel()
{
    // The screen repaints only what a particle step names; every pixel the
    // particles draw differently must lie in it.
    QFETCH(double, step);
    QFETCH(double, dpr);
    const AmbientEmitter::Params p = glowing_sparks();
    AmbientEmitter emitter(QStringLiteral("Sparks"), p, 0x5eedu);
    emitter.set_box(QRectF(0, 0, 320, 240));
    const auto picture = [&emitter, dpr] {
        QImage img(QSize(320, 240) * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::black);
        QPainter painter(&img);
        emitter.paint(painter, true);
        return img;
    };
    emitter.advance(0.0, dpr);
    for (int round = 0; round < 10; ++round) {
        const QImage before = picture();
        QRegion named;
        for (const QRect& r : emitter.advance(step, dpr))
            named += r;
        const QImage after = picture();
        // A device pixel belongs to the pixel its centre lies in.
        int outside = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                outside += before.pixel(x, y) != after.pixel(x, y)
                           && !named.contains(QPoint(int((x + 0.5) / dpr), int((y + 0.5) / dpr)));
        QCOMPARE(outside, 0);
    }
}

void TestMainBoard::screen_shows_what_a_whole_repaint_shows()
{
    // The particles and the cards' loops repaint only what they change: after
    // many such steps the window must still show what repainting the whole
    // screen shows.
    Screen s;
    GameManager* gm = s.board->gm();
    // Looks that loop: a plated sweep, a gold card's holo and foil, both.
    gm->spawn_card_in_container(unit_record(QStringLiteral("rig_plated"), 2, QStringLiteral("Rigs"), 1, 1,
                                            {QStringLiteral("Plating")}),
                                gm->player_board);
    gm->spawn_card_in_container(unit_record(QStringLiteral("rig_gold"), 6), gm->player_board);
    gm->spawn_card_in_container(unit_record(QStringLiteral("rig_gold_plated"), 6, QStringLiteral("Rigs"), 1, 1,
                                            {QStringLiteral("Plating")}),
                                gm->hand_area);
    QTest::qWait(100);
    for (auto* a : s.board->findChildren<QAbstractAnimation*>())
        if (a->state() == QAbstractAnimation::Running)
            a->pause();
    for (int frame = 0; frame < 90; ++frame) {
        for (auto* a : s.board->findChildren<QAbstractAnimation*>())
            if (a->state() == QAbstractAnimation::Paused)
                a->setCurrentTime(a->currentTime() + 16);
        s.board->step_atmosphere(1.0 / 60.0);
        QCoreApplication::processEvents();
    }
    const QImage shown = s.board->screen()->grabWindow(s.board->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = s.board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), whole.size());
    const int worst = max_channel_difference(shown, whole);
    // Drawn in pieces or whole, a smoothed edge may round a step apart.
    QVERIFY2(worst <= 2, qPrintable(QStringLiteral("differs by %1").arg(worst)));
}

void TestMainBoard::particles_blend_as_the_painter_draws_data()
{
    QTest::addColumn<bool>("glow");
    QTest::addColumn<QRegion>("area");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("cores and halos, everywhere") << true << QRegion(0, 0, 320, 240) << QPoint();
    QTest::newRow("cores only") << false << QRegion(0, 0, 320, 240) << QPoint();
    QTest::newRow("scattered cells") << true
                                     << (QRegion(16, 16, 48, 32) + QRegion(96, 0, 16, 240) + QRegion(200, 120, 64, 64))
                                     << QPoint();
    QTest::newRow("scattered cells, the screen lying inside a larger picture")
        << true << (QRegion(0, 0, 48, 32) + QRegion(300, 200, 20, 40)) << QPoint(37, 11);
}

void TestMainBoard::particles_blend_as_the_painter_draws()
{
    // The screen blends the particles into its window by hand; it must show
    // what the painter draws, inside the area only.
    QFETCH(bool, glow);
    QFETCH(QRegion, area);
    QFETCH(QPoint, offset);
    AmbientEmitter emitter(QStringLiteral("Sparks"), glowing_sparks(), 0x5eedu);
    emitter.set_box(QRectF(0, 0, 320, 240));
    emitter.advance(0.0);
    emitter.advance(0.4);
    const QImage backdrop = busy_backdrop(QSize(320, 240));
    QImage painted = backdrop;
    {
        QPainter p(&painted);
        p.setClipRegion(area);
        emitter.paint(p, glow, area);
    }
    // The screen at `offset` in a picture with a margin round it.
    QImage picture(backdrop.size() + QSize(offset.x(), offset.y()) * 2, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    {
        QPainter p(&picture);
        p.drawImage(offset, backdrop);
    }
    emitter.blend_into(picture, area, glow, offset);
    const QImage blended = picture.copy(QRect(offset, backdrop.size()));
    QVERIFY(painted != backdrop);
    // Inside, a few levels of 255 apart at most where particles overlap
    // (the painter's blends round their own way); untouched outside.
    QVERIFY2(max_channel_difference(painted, blended) <= 3,
             qPrintable(QStringLiteral("differs by %1").arg(max_channel_difference(painted, blended))));
    int outside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint at = QPoint(x, y) - offset;
            const QRgb was = backdrop.rect().contains(at) ? backdrop.pixel(at) : QColor(Qt::darkCyan).rgb();
            outside += !area.contains(at) && picture.pixel(x, y) != was;
        }
    QCOMPARE(outside, 0);
}

void TestMainBoard::hand_blend_is_the_painters_data()
{
    // Which picture is laid over which, and where: the hand-written source
    // over must give the painter's pixels exactly, its four-pixel steps and
    // its one-pixel tail alike.
    QTest::addColumn<int>("under");
    QTest::addColumn<QRegion>("where");
    QTest::addColumn<QPoint>("at");
    // Device pixels a pixel of both pictures.
    QTest::addColumn<int>("ratio");
    const QRegion odd = QRegion(0, 0, 1, 9) + QRegion(5, 3, 3, 20) + QRegion(11, 30, 7, 5) + QRegion(20, 40, 33, 12);
    QTest::newRow("over an opaque picture, the whole of it") << int(QImage::Format_RGB32) << QRegion(0, 0, 96, 64)
                                                              << QPoint() << 1;
    QTest::newRow("over an opaque picture, rows of odd widths") << int(QImage::Format_RGB32) << odd << QPoint() << 1;
    QTest::newRow("over a translucent picture") << int(QImage::Format_ARGB32_Premultiplied) << odd << QPoint() << 1;
    QTest::newRow("laid at an offset, partly off the picture")
        << int(QImage::Format_RGB32) << QRegion(0, 0, 96, 64) << QPoint(70, -9) << 1;
    QTest::newRow("two device pixels a pixel, rows of odd widths")
        << int(QImage::Format_ARGB32_Premultiplied) << odd << QPoint(3, 2) << 2;
    QTest::newRow("two device pixels a pixel, partly off the picture")
        << int(QImage::Format_RGB32) << QRegion(0, 0, 48, 32) << QPoint(30, -5) << 2;
}

void TestMainBoard::hand_blend_is_the_painters()
{
    QFETCH(int, under);
    QFETCH(QRegion, where);
    QFETCH(QPoint, at);
    QFETCH(int, ratio);
    // Every alpha from clear to opaque, and colours no brighter than it.
    QImage picture(53, 41, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int a = (x * 5 + y * 3) % 7 == 0 ? 0 : (x % 4 == 0 ? 255 : (x * 29 + y * 13) % 256);
            picture.setPixel(x, y, qRgba((x * 41) % (a + 1), (y * 17) % (a + 1), ((x + y) * 7) % (a + 1), a));
        }
    QImage background(96, 64, QImage::Format(under));
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x) {
            const int a = under == QImage::Format_RGB32 ? 255 : (x * 11 + y * 7) % 256;
            background.setPixel(x, y, qRgba((x * 23) % (a + 1), (y * 31) % (a + 1), ((x * y) * 3) % (a + 1), a));
        }
    picture.setDevicePixelRatio(ratio);
    background.setDevicePixelRatio(ratio);
    QImage by_painter = background;
    {
        QPainter p(&by_painter);
        p.setClipRegion(where);
        p.drawImage(at, picture);
    }
    QImage by_hand = background;
    {
        QPainter p(&by_hand);
        const region_paint::DirectTarget to = region_paint::direct_target_at_whole_scale(p);
        QVERIFY(to);
        QCOMPARE(to.scale, ratio);
        region_paint::blend_rows(to, picture, at, where);
    }
    QCOMPARE(max_channel_difference(by_hand, by_painter, true), 0);
    if (ratio != 1)
        return;
    // A painter that draws through its own clip, at half strength or scaled
    // is not drawn on by hand.
    QPainter p(&by_hand);
    p.setClipRect(0, 0, 10, 10);
    QVERIFY(!region_paint::direct_target(p));
    p.setClipping(false);
    p.setOpacity(0.5);
    QVERIFY(!region_paint::direct_target(p));
    p.setOpacity(1.0);
    p.scale(1.5, 1.5);
    QVERIFY(!region_paint::direct_target(p));
    QVERIFY(!region_paint::direct_target_at_whole_scale(p));
    // Scaled by a whole number, for the calls that fill blocks: on the grid
    // of blocks only.
    p.resetTransform();
    p.scale(2, 2);
    QCOMPARE(region_paint::direct_target_at_whole_scale(p).scale, 2);
    QVERIFY(!region_paint::direct_target(p));
    p.translate(0.5, 0);
    QVERIFY(!region_paint::direct_target_at_whole_scale(p));
}

void TestMainBoard::hand_painted_layers_match_the_painter_data()
{
    // Where the screen is drawn into, and which part of it: the backdrop
    // with its particles and the vignette are written by hand into an image
    // the painter draws on plainly, and drawn by the painter otherwise.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRegion>("part");
    QTest::addColumn<int>("format");
    // Device pixels per pixel of the image drawn into.
    QTest::addColumn<int>("ratio");
    const QRegion cells = QRegion(0, 0, 160, 48) + QRegion(640, 400, 32, 32) + QRegion(1500, 820, 100, 80)
                          + QRegion(24, 600, 16, 300);
    QTest::newRow("the whole screen") << QPoint() << QRegion(0, 0, 1600, 900) << int(QImage::Format_RGB32) << 1;
    QTest::newRow("scattered cells") << QPoint() << cells << int(QImage::Format_RGB32) << 1;
    QTest::newRow("scattered cells, the screen placed inside the image")
        << QPoint(41, 23) << cells << int(QImage::Format_RGB32) << 1;
    QTest::newRow("scattered cells, into a picture with alpha")
        << QPoint(41, 23) << cells << int(QImage::Format_ARGB32_Premultiplied) << 1;
    QTest::newRow("two device pixels a pixel, the whole screen")
        << QPoint() << QRegion(0, 0, 1600, 900) << int(QImage::Format_RGB32) << 2;
    QTest::newRow("two device pixels a pixel, scattered cells, placed inside")
        << QPoint(41, 23) << cells << int(QImage::Format_ARGB32_Premultiplied) << 2;
}

void TestMainBoard::hand_painted_layers_match_the_painter()
{
    QFETCH(QPoint, at);
    QFETCH(QRegion, part);
    QFETCH(int, format);
    QFETCH(int, ratio);
    Screen s;
    for (int frame = 0; frame < 20; ++frame)
        s.board->step_atmosphere(1.0 / 30.0);
    QCoreApplication::processEvents();
    const QSize size = (s.board->size() + QSize(at.x(), at.y()) * 2) * ratio;
    const QColor margin(12, 200, 90);
    // The faces keep pictures made for the device pixels they were last
    // drawn at: a first drawing at this ratio makes them.
    if (ratio != 1) {
        QImage first(size, QImage::Format(format));
        first.setDevicePixelRatio(ratio);
        s.board->render(&first, at, part);
    }
    // An image is drawn on plainly: the hand-written path. Through a painter
    // with a clip of its own (the screen's painters take its state) nothing
    // is written by hand.
    QImage by_hand(size, QImage::Format(format));
    by_hand.setDevicePixelRatio(ratio);
    by_hand.fill(margin);
    s.board->render(&by_hand, at, part);
    QImage by_painter(size, QImage::Format(format));
    by_painter.setDevicePixelRatio(ratio);
    by_painter.fill(margin);
    {
        QPainter clipped(&by_painter);
        clipped.setClipRect(QRect(QPoint(), size / ratio));
        s.board->render(&clipped, at, part);
    }
    QRegion inside;
    for (const QRect& r : part.translated(at))
        inside += QRect(r.topLeft() * ratio, r.size() * ratio);
    // The same inside, within the particles' rounding (a painter handed to
    // the screen may draw past the part: only the part is compared);
    // nothing written outside the part asked for.
    QImage painted = by_painter.convertToFormat(QImage::Format_RGB32);
    const QImage written = by_hand.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (!inside.contains(QPoint(x, y)))
                painted.setPixel(x, y, written.pixel(x, y));
    const int worst = max_channel_difference(painted, written);
    QVERIFY2(worst <= 3, qPrintable(QStringLiteral("differs by %1").arg(worst)));
    int outside = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            outside += !inside.contains(QPoint(x, y)) && written.pixel(x, y) != margin.rgb();
    QCOMPARE(outside, 0);
}

void TestMainBoard::vignette_shown_region_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x720") << QSize(1280, 720);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("a sliver") << QSize(7, 300);
    QTest::newRow("one pixel") << QSize(1, 1);
}

void TestMainBoard::vignette_shown_region()
{
    // Only the shown region of the vignette is drawn: everything outside it
    // must be transparent, and on a screen the clear middle is left out.
    QFETCH(QSize, size);
    const QImage picture = atmosphere::paint_vignette(size, 0.42, 0.45);
    const QRegion shown = atmosphere::vignette_shown_region(picture);
    QVERIFY((shown - QRegion(picture.rect())).isEmpty());
    int dark_outside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark_outside += qAlpha(picture.pixel(x, y)) != 0 && !shown.contains(QPoint(x, y));
    QCOMPARE(dark_outside, 0);
    if (size.width() >= 1280) {
        qint64 shown_px = 0;
        for (const QRect& r : shown)
            shown_px += qint64(r.width()) * r.height();
        QVERIFY(shown_px < qint64(size.width()) * size.height() * 0.85);
    }
}

void TestMainBoard::effects_repaint_only_changed_sprites()
{
    QWidget screen;
    screen.resize(400, 240);
    screen.setAutoFillBackground(true);
    QPalette pal = screen.palette();
    pal.setColor(QPalette::Window, QColor(0x30, 0x28, 0x20));
    screen.setPalette(pal);
    auto* layer = new EffectsLayer(&screen);
    layer->setGeometry(screen.rect());
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    int paints = 0;
    struct Counter : QObject
    {
        int* n;
        explicit Counter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            *n += e->type() == QEvent::Paint;
            return false;
        }
    } counter(&paints);
    layer->installEventFilter(&counter);
    const auto shown = [&screen] {
        return screen.screen()->grabWindow(screen.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto differs_by = [](const QImage& a, const QImage& b) { return max_channel_difference(a, b); };

    EffectsLayer::Sprite title;
    title.kind = EffectsLayer::Sprite::Text;
    title.text = QStringLiteral("COMBAT PHASE");
    title.color = QColor(0xFF, 0x55, 0x33);
    title.size = 40;
    title.outline = 6;
    title.pos = QPointF(200.3, 150.6);
    layer->add(title);
    EffectsLayer::Sprite ring;
    ring.kind = EffectsLayer::Sprite::Ring;
    ring.pos = QPointF(60, 60);
    ring.size = 40;
    auto r = layer->add(ring);
    QCoreApplication::processEvents();
    const QImage drawn = shown(); // the title drawn stroke by stroke

    // Nothing changed: nothing is painted.
    paints = 0;
    layer->refresh();
    QCoreApplication::processEvents();
    QCOMPARE(paints, 0);

    // The ring moves and grows: where it was and where it is are repainted.
    r->pos += QPointF(37, 11);
    r->scale = 1.5;
    layer->refresh();
    QCoreApplication::processEvents();
    QCOMPARE(paints, 1);
    QVERIFY(differs_by(shown(), screen.grab().toImage().convertToFormat(QImage::Format_RGB32)) <= 2);

    // The title stood still: it is drawn from a picture of itself now, and
    // looks as it did.
    r->opacity = 0.0;
    layer->refresh();
    for (int i = 0; i < 3; ++i) {
        layer->update();
        QCoreApplication::processEvents();
    }
    r->opacity = 1.0;
    r->pos = ring.pos;
    r->scale = 1.0;
    layer->refresh();
    QCoreApplication::processEvents();
    QVERIFY(differs_by(shown(), drawn) <= 2);
}

#include "test_main_board.moc"
