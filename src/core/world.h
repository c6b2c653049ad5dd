#pragma once
// The owner of the core's global services. main() makes one for the whole
// run; each test makes a fresh one (temporary data folder, instant pacer,
// seeded random source). Services are reached by name through it, and the
// rules find the current world through World::current().

#include "core/base/clock.h"
#include "core/base/log_sink.h"
#include "core/base/pacer.h"
#include "core/base/random_source.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <concepts>
#include <memory>
#include <type_traits>

class CardBusRelay;
class Database;
class FrameTick;
class GameManager;
class HttpClient;
class MatchManager;
class NetworkLink;
class PageBridge;
class PhoneFacts;
class SaveManager;
class SignalBus;
class SoundPort;
class ThemePort;
class UpdatePlatform;

class World : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        Pacer::Mode pacer_mode = Pacer::Mode::RealTime;
        bool seeded = false;
        quint64 seed = 0;
        Clock* clock = nullptr; // not owned; a steady clock when null
        bool mute_log = false;
    };

    explicit World(const Options& options);
    World() : World(Options{}) {}
    ~World() override;

    static World* current();

    // Services by name ("SignalBus", "Database", ...); null when unknown.
    QObject* find(const QString& name) const;
    void register_service(QObject* service); // keyed by its objectName

    // The start-up of the core services, in order: the save file (and the
    // settings it applies), the AI characters, the built-in card file, then
    // the live card set (when an HTTP client is set).
    void start();

    LogSink log;
    RandomSource rng;
    Clock* clock = nullptr;
    Pacer* pacer = nullptr;
    FrameTick* frames = nullptr;
    SignalBus* bus = nullptr;
    SaveManager* save = nullptr;
    Database* database = nullptr;
    MatchManager* match = nullptr;
    CardBusRelay* card_relay = nullptr; // the unit cards' bus events

    // Ports set by the services layer or a test; each may stay null.
    NetworkLink* network = nullptr;
    HttpClient* http = nullptr;
    PageBridge* page = nullptr; // set only in the browser build
    SoundPort* sound = nullptr;
    ThemePort* theme = nullptr;
    PhoneFacts* phone_facts = nullptr;         // core/platform_ports.h
    UpdatePlatform* update_platform = nullptr; // core/platform_ports.h
    // The match screen's controller while a match screen is open; cards on
    // display screens find none and skip what needs it.
    GameManager* game = nullptr;

private:
    std::unique_ptr<Clock> _own_clock;
    // Guarded: a service made by a screen or a window (the phase titles) may
    // go before the world does.
    QHash<QString, QPointer<QObject>> _by_name;
};

namespace ovn {
inline World& world() { return *World::current(); }
SignalBus& bus();
LogSink& log();
RandomSource& rng();

// Where a game line goes: standard output, the combat log, or both.
enum class Channel { Stdout, Log, Both };
// Writes one game line: printed and/or sent as `combat_log_message`.
void line(const QString& text, Channel channel = Channel::Both);
// True when a line on `channel` would reach anyone: a log that prints or
// keeps its lines, or a listener of `combat_log_message`.
bool line_wanted(Channel channel);
// Writes the line that `text()` returns, building it only when the line is
// wanted: a muted fight that nobody watches would format hundreds of lines
// for no one. `text` returns a QString, not a string-builder expression,
// which would refer to temporaries already gone.
template <typename Text>
    requires std::same_as<std::invoke_result_t<Text&>, QString>
void line(Text&& text, Channel channel = Channel::Both)
{
    if (line_wanted(channel))
        line(text(), channel);
}
void play_sfx(const QString& name, double volume_db = 0.0);
} // namespace ovn
