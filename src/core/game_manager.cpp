/*
 * Holds the live wallet, phase and zones of a match and passes unit actions on to the shop and
 * combat children. spend_scrap and gain_scrap change the wallet, then signal the bus, refresh the
 * screen and play a sound. The wallet is a copy of the human's PlayerState: a change on either
 * side stays unseen by the other until the matching sync method runs. World::game points here from
 * the end of the constructor until destruction.
 */
#include "core/game_manager.h"

#include "core/combat_engine.h"
#include "core/match_manager.h"
#include "core/minion_card.h"
#include "core/shop_manager.h"
#include "core/signal_bus.h"
#include "core/world.h"
#include "core/zone.h"

const QMap<QString, QString> GameManager::ACTION_COLORS = {
    {QStringLiteral("attack"), QStringLiteral("#E64033")}, {QStringLiteral("buff"), QStringLiteral("#4CD94C")},
    {QStringLiteral("debuff"), QStringLiteral("#9933CC")}, {QStringLiteral("heal"), QStringLiteral("#3399FF")},
    {QStringLiteral("keyword"), QStringLiteral("#FFD933")},
};

// One shared do-nothing presenter stands in when no screen is set, so code that calls presenter()
// needs no null test.
MatchPresenter GameManager::_null_presenter;

GameManager::GameManager(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("GameManager"));
    opponent_board = opponent_zone = new Zone(ZoneKind::OpponentBoard, this);
    shop_container = shop_zone = new Zone(ZoneKind::ShopRow, this);
    player_board = new Zone(ZoneKind::PlayerBoard, this);
    hand_area = new Zone(ZoneKind::Hand, this);
    scrap_heap = new Zone(ZoneKind::SellZone, this);

    // The children come after the zones, so the zone pointers are already set when their
    // constructors receive this controller. World::game is set last and does not point here yet
    // while they are built.
    combat_engine = new CombatEngine(this);
    shop_manager = new ShopManager(this);
    _world->game = this;
}

GameManager::~GameManager()
{
    // Another controller may have registered with the same World since; clearing the pointer
    // without this test would cut that one off.
    if (_world->game == this)
        _world->game = nullptr;
}

bool GameManager::spend_scrap(int amount)
{
    // A refused purchase changes nothing and makes no sound: with 2 scrap a cost of 3 returns
    // false, while a cost of 2 passes and leaves 0.
    if (current_scrap < amount)
        return false;
    current_scrap -= amount;
    emit _world->bus->scrap_changed(current_scrap);
    update_ui();
    presenter()->punch_scrap_label(QStringLiteral("-") + QString::number(amount), QStringLiteral("#FF4C4C"));
    ovn::play_sfx(QStringLiteral("scrap_spend"), -4.0);
    return true;
}

void GameManager::gain_scrap(int amount)
{
    // The cap applies to the wallet alone: at 98 a gain of 3 leaves 99, while the label and,
    // during combat, the bonus count take the full 3.
    current_scrap = std::min(SCRAP_CAP, current_scrap + amount);
    if (current_state == GameState::COMBAT_PHASE)
        combat_bonus_scrap += amount;
    emit _world->bus->scrap_changed(current_scrap);
    update_ui();
    presenter()->punch_scrap_label(QStringLiteral("+") + QString::number(amount), QStringLiteral("#4CFF4C"));
    ovn::play_sfx(QStringLiteral("scrap_gain"), -4.0);
}

void GameManager::_sync_from_player_state()
{
    PlayerState* h = _world->match->get_human();
    // With no human in the match the live fields keep their values.
    if (!h)
        return;
    current_scrap = h->current_scrap;
    max_scrap = h->max_scrap;
    workshop_level = h->workshop_level;
    upgrade_cost = h->upgrade_cost;
}

void GameManager::_sync_to_player_state()
{
    PlayerState* h = _world->match->get_human();
    if (!h)
        return;
    h->current_scrap = current_scrap;
    h->max_scrap = max_scrap;
    h->workshop_level = workshop_level;
    h->upgrade_cost = upgrade_cost;
    // Clearing both lists first keeps a repeated sync from doubling the units. The way back,
    // _sync_from_player_state, restores the four wallet fields but not the board or hand.
    h->board.clear();
    for (MinionCard* u : player_board->units())
        h->board.append(u->get_combat_snapshot());
    h->hand.clear();
    for (MinionCard* u : hand_area->units())
        h->hand.append(u->get_combat_snapshot());
}

MinionCard* GameManager::spawn_card_in_container(const CardRecord& data, Zone* zone)
{
    return shop_manager ? shop_manager->spawn_card_in_container(data, zone) : nullptr;
}

void GameManager::_spawn_brew_in_hand(const CardRecord& brew)
{
    if (shop_manager)
        shop_manager->_spawn_brew_in_hand(brew);
}

void GameManager::sell_unit(MinionCard* unit)
{
    if (shop_manager)
        shop_manager->sell_unit(unit);
}

MinionCard* GameManager::spawn_token(const QString& token_id, Zone* board, int index)
{
    return combat_engine ? combat_engine->spawn_token(token_id, board, index) : nullptr;
}

void GameManager::start_targeting(MinionCard* source, const QString& prompt,
                                  std::function<void(MinionCard*)> callback, double timeout)
{
    // Until the prompts land, a request is answered at once with no choice.
    Q_UNUSED(source);
    Q_UNUSED(prompt);
    Q_UNUSED(timeout);
    if (callback)
        callback(nullptr);
}

void GameManager::resolve_targeting(MinionCard* unit) { Q_UNUSED(unit); }

void GameManager::cancel_targeting() { is_targeting = false; }

void GameManager::show_discover(const QList<CardRecord>& options, std::function<void(const CardRecord&)> callback,
                                double timeout)
{
    Q_UNUSED(timeout);
    if (callback && !options.isEmpty())
        callback(options.first());
}

void GameManager::start_shop_phase_after_combat()
{
    current_state = GameState::SHOP_PHASE;
}

void GameManager::update_ui()
{
    // Listeners of the signal run before the presenter is told, when they are connected directly.
    emit hud_changed();
    presenter()->hud_changed();
}

QString GameManager::_ordinal(int placement)
{
    switch (placement) {
    case 1: return QStringLiteral("1st");
    case 2: return QStringLiteral("2nd");
    case 3: return QStringLiteral("3rd");
    default: return QString::number(placement) + QStringLiteral("th");
    }
}
