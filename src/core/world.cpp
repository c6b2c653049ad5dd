/*
 * Builds the core services, files them by name and takes them down again in a fixed order. The
 * constructor also makes this world the current one, which the ovn functions look up on each call.
 * Game lines written there go to the log sink, to the bus as combat_log_message, or to both.
 */
#include "core/world.h"

#include "core/cards/card_bus_relay.h"
#include "core/cards/database.h"
#include "core/base/frame_tick.h"
#include "core/match/match_manager.h"
#include "core/base/paths.h"
#include "core/ports.h"
#include "core/base/save_manager.h"
#include "core/base/signal_bus.h"

namespace {
World* g_current = nullptr;
}

World::World(const Options& options)
{
    setObjectName(QStringLiteral("World"));
    // Set before the services are made, so code in their constructors already finds this world.
    g_current = this;
    log.set_muted(options.mute_log);
    if (options.seeded)
        rng.seed(options.seed);
    if (options.clock) {
        clock = options.clock;
    } else {
        // Held by a member, so the clock outlives the frame ticker, which the destructor body
        // deletes.
        _own_clock = std::make_unique<SteadyClock>();
        clock = _own_clock.get();
    }
    pacer = new Pacer(options.pacer_mode, this);
    frames = new FrameTick(clock, this);
    bus = new SignalBus(this);
    card_relay = new CardBusRelay(bus, this);
    save = new SaveManager(&log, this);
    database = new Database(this, this);
    match = new MatchManager(this, this);
    for (QObject* s : std::initializer_list<QObject*>{pacer, frames, bus, save, database, match})
        register_service(s);
    // Screen shake fades whether or not anything reads it.
    connect(frames, &FrameTick::frame, match, &MatchManager::decay_trauma);
}

World::~World()
{
    // Children (cards, zones) may still talk to the bus while they go.
    const auto kids = children();
    // The loop runs over a copy, because each delete takes the child out of the live list.
    for (QObject* c : kids)
        if (c != bus && c != database && c != match && c != save && c != pacer && c != frames && c != card_relay)
            delete c;
    delete match;
    delete database;
    delete save;
    delete frames;
    delete card_relay;
    delete pacer;
    delete bus;
    // A world made later may have taken over as current; it stays so.
    if (g_current == this)
        g_current = nullptr;
}

World* World::current() { return g_current; }

// Null both for an unknown name and for a service that has since been destroyed.
QObject* World::find(const QString& name) const { return _by_name.value(name).data(); }

void World::register_service(QObject* service)
{
    if (service && !service->objectName().isEmpty())
        _by_name.insert(service->objectName(), service);
}

void World::start()
{
    save->load_game();
    save->apply_ui_scale();
    match->load_ai_characters(Paths::resolve(QStringLiteral("data/ai_characters.json")));
    database->start();
}

namespace ovn {

// These three need a living world; line, line_wanted and play_sfx do without one.
SignalBus& bus() { return *World::current()->bus; }
LogSink& log() { return World::current()->log; }
RandomSource& rng() { return World::current()->rng; }

void line(const QString& text, Channel channel)
{
    World* w = World::current();
    if (!w)
        return;
    if (channel != Channel::Log)
        w->log.print(text);
    // Both passes this test and the one above, so such a line goes out twice, once each way.
    if (channel != Channel::Stdout && w->bus)
        emit w->bus->combat_log_message(text);
}

bool line_wanted(Channel channel)
{
    const World* w = World::current();
    if (!w)
        return false;
    if (channel != Channel::Log && w->log.wants_lines())
        return true;
    return channel != Channel::Stdout && w->bus && w->bus->combat_log_heard();
}

void play_sfx(const QString& name, double volume_db)
{
    World* w = World::current();
    if (w && w->sound)
        w->sound->play_sfx_named(name, volume_db);
}

} // namespace ovn
