/*
 * Holds the choices for a custom run and decides whether it may start. Ticks and the public number
 * fields are gathered by run_config() into one record, which start() hands over before it asks for
 * the match screen. With too few factions start() changes the heading instead and lets a delay
 * change it back. After close() it does neither.
 */
#include "ui/screens/custom_run_model.h"

#include "core/match/match_manager.h"
#include "core/online/frame_delays.h"
#include "core/online/offline_start.h"
#include "core/world.h"
#include "ui/screens/sandbox_model.h"

// This order decides the order of the boxes and of the factions in the record.
const QStringList CustomRunModel::ALL_FACTIONS = {
    QStringLiteral("The Pack"),   QStringLiteral("Rigs"),     QStringLiteral("The Grove"),
    QStringLiteral("Syndicate"),  QStringLiteral("The Parish"), QStringLiteral("The Thaw"),
    QStringLiteral("The Hive"),   QStringLiteral("The Drift"), QStringLiteral("The Apothecaries"),
};

QColor CustomRunModel::faction_color(const QString& faction)
{
    // The same colours as the sandbox's catalogue; a name not offered here
    // ("Neutral" included) is shown in white.
    return ALL_FACTIONS.contains(faction) ? SandboxModel::faction_color(faction) : QColor(Qt::white);
}

// `world` must not be null, as its frames are read here. All factions start ticked, so Start works
// without any change.
CustomRunModel::CustomRunModel(World* world, QObject* parent)
    : QObject(parent), _world(world), _delays(new FrameDelays(world->frames, this))
{
    for (const QString& f : ALL_FACTIONS)
        _ticked.insert(f, true);
}

// Unknown names and repeated values are dropped without a signal.
void CustomRunModel::set_ticked(const QString& faction, bool on)
{
    if (!ALL_FACTIONS.contains(faction) || _ticked.value(faction) == on)
        return;
    _ticked.insert(faction, on);
    emit changed();
}

QStringList CustomRunModel::_get_selected_factions() const
{
    QStringList out;
    // Walks the fixed list because a QHash has no dependable order.
    for (const QString& f : ALL_FACTIONS)
        if (_ticked.value(f))
            out.append(f);
    return out;
}

QVariantMap CustomRunModel::run_config() const
{
    // int() cuts towards zero, so 3.9 becomes 3.
    return {{QStringLiteral("health"), int(health)},
            {QStringLiteral("workshop_level"), int(workshop_level)},
            {QStringLiteral("scrap"), int(scrap)},
            {QStringLiteral("num_ai"), int(num_ai)},
            {QStringLiteral("factions"), _get_selected_factions()},
            {QStringLiteral("is_custom_run"), true}};
}

bool CustomRunModel::start()
{
    if (_closed)
        return false;
    // Two ticked factions are refused, three are enough.
    if (_get_selected_factions().size() < 3) {
        _header = WARNING_TEXT;
        _header_color = WARNING_COLOR;
        emit changed();
        // Each press brings the resting heading back 1.5 s after it.
        _delays->after(WARNING_SECONDS, [this] {
            if (_closed)
                return;
            _header = HEADER_TEXT;
            _header_color = HEADER_COLOR;
            emit changed();
        });
        return false;
    }
    const QVariantMap config = run_config();
    // Leaves a room still recorded on the server client first, like every
    // offline start, so the match screen does not open online.
    offline_start::hand_over(_world, config);
    _world->log.print(QStringLiteral("[CustomRun] Starting: %1 factions, health %2, level %3, %4 opponents")
                          .arg(config.value(QStringLiteral("factions")).toStringList().size())
                          .arg(int(health))
                          .arg(int(workshop_level))
                          .arg(int(num_ai)));
    // Comes last, so the record is in place before a listener changes the screen.
    emit scene_requested(QStringLiteral("main_board"));
    return true;
}

// Later calls of start() return false, and calling this twice does no harm.
void CustomRunModel::close()
{
    _closed = true;
    _delays->clear();
}
