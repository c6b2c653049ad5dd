#pragma once
// The online menu, headless: the connection status and its colour, the duel
// statistics line (the client's own request, or in the browser build the
// hosting page's, read back after 1.5 s and once more 1.0 s later), the two
// mode buttons' state and the screen each choice leads to.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QVariantMap>

class FrameDelays;
class World;

class OnlineMenuModel : public QObject
{
    Q_OBJECT
public:
    static constexpr double STATS_FIRST_READ = 1.5;
    static constexpr double STATS_SECOND_READ = 1.0;
    static inline const QString STATS_GLOBAL = QStringLiteral("_ovnPlayerStats");

    enum class StatusColor { Connecting, SignedIn, Failed };
    // "#rrggbb" and opacity of each status colour.
    static QString status_rgb(StatusColor c);
    static double status_alpha(StatusColor c);

    explicit OnlineMenuModel(World* world, QObject* parent = nullptr);
    ~OnlineMenuModel() override;

    void open();
    void close();

    void duel_pressed();
    void rumble_pressed();
    void back_pressed();

    // The statistics line for a `stats` object.
    static QString stats_text(const QVariantMap& stats);
    // The page script that asks for the statistics of `id`.
    static QString page_stats_script(const QString& id);
    // The native request's path for `id`.
    static QString stats_path(const QString& id);

    QString status;
    StatusColor status_color = StatusColor::Connecting;
    QString stats;          // empty: the layout's own text stands
    bool modes_enabled = false;

signals:
    void changed();
    void scene_requested(const QString& name);

private:
    void on_connected();
    void on_auth_ok(const QString& user_id);
    void on_disconnected();
    void on_connection_error(const QString& message);
    void fetch_stats(const QString& id);
    void read_stats_web(bool last_try);
    void choose(const QString& mode);

    World* _world;
    FrameDelays* _delays;
    QList<QMetaObject::Connection> _connections;
};
