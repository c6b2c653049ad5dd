/*
 * Subscribes once to each bus event and fans it out to the registered cards through each().
 * Handlers may add or free cards, or raise another event, while a delivery runs. To keep indexes
 * valid, remove() then only blanks the slot, and the outermost each() closes the gaps when it
 * ends.
 */
#include "core/cards/card_bus_relay.h"

#include "core/cards/minion_card.h"
#include "core/base/signal_bus.h"

#include <algorithm>

CardBusRelay::CardBusRelay(SignalBus* bus, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("CardBusRelay"));
    connect(bus, &SignalBus::unit_sold, this,
            [this](const QVariantMap& d) { each([&](MinionCard* c) { c->_on_any_unit_sold(d); }); });
    connect(bus, &SignalBus::turn_ending, this, [this] { each([](MinionCard* c) { c->_on_turn_ending(); }); });
    connect(bus, &SignalBus::shop_refreshed, this,
            [this] { each([](MinionCard* c) { c->_on_shop_refreshed(); }); });
    connect(bus, &SignalBus::brew_played, this,
            [this](const QVariantMap& d) { each([&](MinionCard* c) { c->_on_brew_played(d); }); });
    connect(bus, &SignalBus::unit_deployed, this,
            [this](MinionCard* u) { each([&](MinionCard* c) { c->_on_unit_deployed(u); }); });
    connect(bus, &SignalBus::wager_won, this, [this] { each([](MinionCard* c) { c->_on_wager_won(); }); });
    connect(bus, &SignalBus::workshop_upgraded, this,
            [this](int level) { each([&](MinionCard* c) { c->_on_workshop_upgraded(level); }); });
    connect(bus, &SignalBus::combat_started, this,
            [this] { each([](MinionCard* c) { emit c->idle_breathing_stop_requested(); }); });
}

void CardBusRelay::add(MinionCard* card) { _cards.push_back(card); }

void CardBusRelay::remove(MinionCard* card)
{
    const auto it = std::find(_cards.begin(), _cards.end(), card);
    if (it == _cards.end())
        return;
    if (_depth > 0) {
        // An event is being delivered: leave a hole so its loop stays valid.
        *it = nullptr;
        _holes = true;
    } else {
        _cards.erase(it);
    }
}

qsizetype CardBusRelay::size() const
{
    // Blanked slots are not counted, so the number is right even during a delivery.
    return qsizetype(std::count_if(_cards.begin(), _cards.end(), [](MinionCard* c) { return c != nullptr; }));
}

template <typename Fn>
void CardBusRelay::each(Fn fn)
{
    // The count is fixed up front and slots are read by index, because add() may grow the vector
    // and invalidate its iterators.
    const size_t count = _cards.size();
    ++_depth;
    for (size_t i = 0; i < count; ++i)
        if (MinionCard* c = _cards[i])
            fn(c);
    // Nested deliveries raise _depth above 1; compacting at an inner level would shift cards under
    // the outer loop.
    if (--_depth == 0 && _holes) {
        _cards.erase(std::remove(_cards.begin(), _cards.end(), nullptr), _cards.end());
        _holes = false;
    }
}
