#pragma once
// The standings panel of the match screen ("ScoreboardSection", held by the
// screen as `top_hud`): one small panel per player, ordered by standing,
// with rank and name, a health number and gauge, the "NEXT" tag on the
// human's paired opponent and a hover text with the player's record. The
// order, ranks, colours and marks come from Standings (core); this widget
// only shows them.

#include "ui/kept_picture.h"

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <tuple>

class HPGauge;
class QAbstractAnimation;
class QVBoxLayout;
class World;

// A label whose text is drawn with a black outline (the health number).
class OutlinedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit OutlinedLabel(QWidget* parent = nullptr);
    QColor color() const { return _color; }
    void set_color(const QColor& c);
    int outline_width = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paint_text(QPainter& p) const;
    QColor _color;
    // The outlined text is a filled and stroked path: kept as a picture.
    using Look = std::tuple<QString, QRgb, QFont, QRect, int, int>;
    KeptPicture<Look> _picture;
};

// A one-line label that ends its text with "…" where the text is wider than
// the label (a long player name); `text()` keeps the whole text.
class ElidingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);
    // The text as drawn at the label's width now.
    QString shown_text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    using Look = std::tuple<QString, QFont, QRgb, int, QRect>;
    KeptPicture<Look> _picture;
};

class StandingsPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MAX_HEALTH = 30;

    explicit StandingsPanel(World* world, QWidget* parent = nullptr);

    // Discards every panel and builds one per player of the match, in list
    // order, then sorts and colours them.
    void _build_panels();
    // Sorts and colours the existing panels from the players' records.
    void refresh();
    // Marks the human's paired opponent (on `pairings_generated`).
    void mark_next_opponent();

    // By player id.
    QHash<int, QWidget*> panels; // each a BoxFrame
    QHash<int, QLabel*> name_labels;
    QHash<int, OutlinedLabel*> health_labels;
    QHash<int, HPGauge*> hp_gauges;
    QHash<int, QWidget*> border_accents;
    QHash<int, QLabel*> opponent_tags;
    int current_opponent_id = -1;

    // Player ids in the order they are shown.
    QList<int> shown_order() const;
    // The hover text of a player's panel as plain text.
    QString tooltip_text(int player_id) const { return _tooltips.value(player_id); }
    bool pulse_running() const;

private:
    QWidget* make_panel(int player_id);
    void set_marked(int player_id, bool marked);
    void set_accent(int player_id, const QColor& color, int width);
    void stop_pulse();
    void start_pulse(int player_id);

    QPointer<World> _world;
    QVBoxLayout* _list = nullptr;
    QHash<int, QString> _tooltips;
    QPointer<QAbstractAnimation> _pulse;
};
