#pragma once
// What the designer sandbox decides, without widgets: the sorted catalogue
// and its filters, the two boards of headless unit cards (at most 7 each),
// the target board, and one fight at a time sent to the game server, whose
// reply becomes the result line.

#include "core/cards/card_record.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class MinionCard;
class World;

class SandboxModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int BOARD_LIMIT = 7;
    static const QStringList TYPE_OPTIONS;
    static const QStringList FACTION_OPTIONS; // "All Factions", then the ten factions
    static const QStringList TIER_OPTIONS;
    // Catalogue entry colours; a faction not in the table gets Neutral's.
    static const QHash<QString, QColor> FACTION_COLORS;
    static QColor faction_color(const QString& faction);
    static inline const QString COMBAT_PATH = QStringLiteral("/api/sandbox/combat");

    // The game server the fights go to: OSTREVANE_SANDBOX_URL when set,
    // else the build's own setting (the local server on port 3847).
    static QString server_url();

    explicit SandboxModel(World* world, QObject* parent = nullptr);
    ~SandboxModel() override;

    // The units sorted by faction, tier and name, then the tokens in their
    // own order.
    const CardList& all_cards() const { return _all_cards; }
    const CardList& all_tokens() const { return _all_tokens; }
    // Every candidate in catalogue order (units, then tokens): the widget
    // builds one entry per candidate once and shows those that pass.
    CardList candidates() const { return _all_cards + _all_tokens; }

    // Filters, by drop-down index, and the search text as typed.
    int type_filter = 0;
    int faction_filter = 0;
    int tier_filter = 0;
    QString search_text;
    // Whether candidate `index` of `candidates()` passes the filters, and the
    // records that do, in order.
    bool passes(int index) const;
    CardList catalog() const;
    static QString entry_text(const CardRecord& r);

    // Boards: the player's (a) and the opponent's (b).
    const QList<MinionCard*>& player_board() const { return _player; }
    const QList<MinionCard*>& opponent_board() const { return _opponent; }
    bool adding_to_opponent() const { return _to_opponent; }
    void set_target_opponent(bool on);
    QString toggle_text() const;
    QColor toggle_color() const;
    QString player_label() const;
    QString opponent_label() const;

    // Adds a copy of `record` to the target board; false when it is full.
    bool add_card(const CardRecord& record);
    // Takes a unit off its board at once; it is freed after the current event.
    void remove_unit(MinionCard* unit);
    void reset();

    // Sends the two boards to the server (unless both are empty).
    void fight();
    bool fight_enabled() const { return !_fighting; }
    QByteArray last_request_body() const { return _last_body; }

    QString result_text() const { return _result; }
    QColor result_color() const { return _result_color; }
    // The result for a reply (status 0 when none came).
    void on_combat_response(int status, const QByteArray& body);

signals:
    void boards_changed();
    void result_changed();
    void fight_state_changed();

private:
    void set_result(const QString& text, const QColor& color = QColor::fromRgbF(0.9f, 0.8f, 0.5f));
    static QVariantList snapshots(const QList<MinionCard*>& board);

    World* _world;
    CardList _all_cards;
    CardList _all_tokens;
    QList<MinionCard*> _player;
    QList<MinionCard*> _opponent;
    bool _to_opponent = false;
    bool _fighting = false;
    quint64 _request = 0; // tags each fight; an older reply is ignored
    QByteArray _last_body;
    QString _result;
    QColor _result_color;
};
