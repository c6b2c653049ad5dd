#pragma once
// The combat log without its window: the match-time stamp, the colour of a
// line by its tag, the texts of the round header and the board listing, the
// plain-text copy of the whole log and its one upload per match. The panel
// on the match screen (ui/combat_log) renders the lines this model hands out
// and asks it for nothing else.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class World;
class Zone;
struct PlayerState;

// One line of the log. `text` is shown (in `color`, bold when asked) after
// its stamp; a blank line shows only a line feed and has no plain copy.
struct LogLine
{
    QString text;
    QString plain;
    QString color = QStringLiteral("#BBBBBB");
    bool bold = false;
    bool blank = false;

    static LogLine blank_line()
    {
        LogLine l;
        l.blank = true;
        return l;
    }
};

// How a line is coloured: the number of the rule that matched (1..28, 0 for
// the default colour), its colour and whether it is bold.
struct LineStyle
{
    int rule = 0;
    QString color;
    bool bold = false;
};

// One tag or word test of the colour table.
struct ColorRule
{
    enum class Test { Contains, BeginsWith };
    Test test;
    QStringList needles; // any one of them matches
    QString color;
    bool bold = false;
};

// What the board listing needs of one unit.
struct ListedUnit
{
    QString name;
    int attack = 0;
    int health = 0;
    int tier = 1;
    QString faction;
    QStringList keywords;
};

// The record sent to the server once per match.
struct CombatLogUpload
{
    int round_count = 0;
    int placement = 0;
    QString player_name;
    QString log_text;

    // The JSON body with its keys in the order round_count, placement,
    // player_name, log_text (the server's reader expects that order).
    QByteArray body() const;
};

namespace CombatLogText {

inline const QString STAMP_COLOR = QStringLiteral("#666666");
inline const QString DEFAULT_COLOR = QStringLiteral("#BBBBBB");
inline const QString HEADER_COLOR = QStringLiteral("#D4A843");
inline const QString OWN_NAME_COLOR = QStringLiteral("#D4A843");
inline const QString SENDER_COLOR = QStringLiteral("#5DADE2");
inline const QString WAITING_TEXT = QStringLiteral("Waiting for combat...");
inline const QString WAITING_COLOR = QStringLiteral("#888888");
inline const QString UPLOAD_PATH = QStringLiteral("/api/combat-logs");

// "[mm:ss]" of the time since the match began; minutes take as many digits
// as they need ("[100:00]").
QString stamp(qint64 elapsed_msec);

// The colour table, in the order it is tested.
const QList<ColorRule>& color_rules();
// The first rule that matches the line, else the default colour.
LineStyle style_for(const QString& line);

// A line from `combat_log_message`, coloured by its tag.
LogLine message_line(const QString& message);
// A blank line, the bar, "  ROUND n COMBAT", the bar.
QList<LogLine> round_header(int round);
// One board's block: "  LABEL: (empty)", or a header and one line per unit.
QList<LogLine> board_block(const QString& label, const QList<ListedUnit>& units);
// "YOUR BOARD", "ENEMY BOARD", then a blank line.
QList<LogLine> board_listing(const QList<ListedUnit>& yours, const QList<ListedUnit>& enemy);
// The units of a zone as the listing reads them, in board order.
QList<ListedUnit> units_of(const Zone* board);

// Whether the server's reply to the upload says it was stored: a 2xx status
// and no `error` in the body. `error` gets the reason otherwise.
bool upload_succeeded(int status, const QByteArray& body, QString* error = nullptr);

} // namespace CombatLogText

class CombatLogModel : public QObject
{
    Q_OBJECT
public:
    explicit CombatLogModel(World* world, QObject* parent = nullptr);

    // Opens the log: takes the match start from the clock, hears the bus and
    // writes the waiting line.
    void start();

    QString stamp() const;

    // Stamps the line, keeps its plain copy and hands it to the screen.
    void append(const LogLine& line);
    void append_all(const QList<LogLine>& lines);

    // Both boards of the current fight; nothing unless both are given.
    void log_board_states(const Zone* player_board, const Zone* opponent_board);

    // Sends the log once per match; later calls do nothing.
    void submit(int round_count, int placement);

    // The plain copy's bounds: a line of it, and the whole of it (a match
    // of ordinary lines stays far below; names of a hundred thousand
    // characters would otherwise make an upload of hundreds of MB).
    static constexpr qsizetype MAX_PLAIN_LINE_CHARS = 1000;
    static constexpr qsizetype MAX_PLAIN_LOG_CHARS = 4 * 1024 * 1024;

    QString plain_log;
    bool has_submitted = false;
    qint64 match_start_msec = 0;

signals:
    void line_appended(const QString& stamp, const LogLine& line);

private:
    void keep_plain(const QString& stamp, const QString& text);
    bool _plain_full = false;
    void on_combat_started();
    void on_player_eliminated(PlayerState* player);
    void on_game_won(int placement);
    int current_round() const;

    QPointer<World> _world;
};
