// The shared pool over whole headless matches in which the human plays the
// cards that make units outside the pool (Salvage Rights, Hostile Takeover,
// the Evolution Serum, the Dealer) and then rolls, sells and buys those
// units back into the pool's reach: after every action of 200 seeded
// matches every count stays between 0 and its card's limit.

#include "core/base/frame_tick.h"
#include "core/cards/zone_rules.h"
#include "core/match_screen/shop_manager.h"
#include "test_abilities_fixture.h"

#include <QTest>

namespace {

// Two units per tier in each of two factions, the Dealer, the two spells.
QVariantMap catalogue()
{
    QVariantList units;
    for (int tier = 1; tier <= 6; ++tier)
        for (const auto& [prefix, faction] : {std::pair{"rig", "Rigs"}, std::pair{"syndicate", "Syndicate"}})
            for (int i = 0; i < 2; ++i) {
                const QString id = QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(tier * 10 + i, 3, 10, QLatin1Char('0'));
                units.append(unit_rec(id, tier + i, tier + 1, QLatin1String(faction), {}, tier));
            }
    units.append(unit_rec("neutral_016", 2, 3, "Neutral", {}, 2));
    // A faction outside the match, which only the Dealer reaches.
    units.append(unit_rec("feral_001", 1, 1, "The Pack", {}, 1));
    const auto spell = [](const QString& id) {
        return QVariant(QVariantMap{{"id", id}, {"name", id}, {"faction", "Neutral"}, {"tier", 1}, {"cost", 1}});
    };
    QVariantList tokens{QVariantMap{{"id", "token_005"}, {"name", "Rescue-Bot"}, {"attack", 1}, {"health", 1}}};
    return {{"units", units}, {"spells", QVariantList{spell("spell_009"), spell("spell_012")}}, {"tokens", tokens}};
}

class PoolWatch
{
public:
    explicit PoolWatch(MatchManager& m) : m(m) {}
    // The first count outside 0..limit, as text; empty when all are inside.
    QString check(const char* after) const
    {
        for (auto it = m.card_pool.cbegin(); it != m.card_pool.cend(); ++it)
            if (it.value() < 0 || it.value() > m.pool_max(it.key()))
                return QStringLiteral("%1 at %2 of %3 after %4")
                    .arg(it.key(), QString::number(it.value()), QString::number(m.pool_max(it.key())),
                         QString::fromLatin1(after));
        return {};
    }
    MatchManager& m;
};

} // namespace

class TestPoolMatches : public QObject
{
    Q_OBJECT
private slots:
    void pool_stays_within_its_limits();
};

void TestPoolMatches::pool_stays_within_its_limits()
{
    for (int match = 0; match < 200; ++match) {
        TestWorld t(quint64(5000 + match));
        t.w().log.set_capture(false);
        t.w().database->store(catalogue());
        GameManager gm(t.world);
        t.w().match->metadata.insert("custom_config",
                                     QVariantMap{{"num_ai", 3}, {"factions", QStringList{"Rigs", "Syndicate"}}});
        gm.open_match();
        MatchManager& m = *t.w().match;
        const PoolWatch watch(m);
        QString fault;
        const auto look = [&](const char* after) {
            if (fault.isEmpty())
                fault = watch.check(after);
        };
        const auto cast = [&](const QString& id, MinionCard* target) {
            auto* s = new SpellCard;
            s->setup_from_data(id.startsWith("brew_") ? BrewSystem::get_brew_data(id)
                                                      : CardRecord{{"id", id}, {"name", id}, {"cost", 0}});
            gm.hand_area->insert(s);
            s->apply_to_target(target);
            if (gm.hand_area->contains(s))
                gm.hand_area->remove_and_free(s);
        };

        int last_round = -1;
        for (int step = 0; step < 20000 && !m.is_game_over() && fault.isEmpty(); ++step) {
            if (gm.current_state == GameState::SHOP_PHASE && m.get_human()->is_alive && m.current_round != last_round) {
                last_round = m.current_round;
                if (last_round % 3 == 0 && gm.workshop_level < 6)
                    ++gm.workshop_level; // reach the higher tiers without saving up
                // The Dealer, made outside the pool, swaps the next row's last card.
                if (!gm.shop_manager->_has_card_on_board("neutral_016")
                    && gm.player_board->unit_count() < GameManager::MAX_BOARD_SIZE)
                    gm.spawn_card_in_container(t.w().database->get_card_by_id("neutral_016"), gm.player_board);
                cast("spell_012", nullptr);
                look("Salvage Rights");
                cast("spell_009", nullptr);
                look("Hostile Takeover");
                if (!gm.player_board->units().isEmpty())
                    cast("brew_serum", gm.player_board->units().last());
                look("Evolution Serum");
                // Everything made outside the pool goes back through it.
                for (MinionCard* u : gm.hand_area->units())
                    zone_rules::drop(&gm, gm.player_board, u, 0, 0);
                while (gm.player_board->unit_count() > 4)
                    gm.sell_unit(gm.player_board->units().first());
                look("selling");
                gm.current_scrap = 10;
                for (int k = 0; k < 2 && !gm.shop_container->units().isEmpty(); ++k)
                    zone_rules::drop(&gm, gm.player_board, gm.shop_container->units().first(), 1e6, 1000);
                look("buying");
                gm._on_roll_button_pressed();
                look("rolling");
                gm._on_fight_button_pressed();
            }
            t.clock.advance(250);
            t.w().frames->tick(0.25);
            QCoreApplication::processEvents();
            look("a frame");
        }
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("match %1: %2").arg(QString::number(match), fault)));
        QVERIFY2(m.is_game_over(), qPrintable(QStringLiteral("match %1 did not end").arg(match)));
    }
}

QTEST_GUILESS_MAIN(TestPoolMatches)
#include "test_pool_matches.moc"
