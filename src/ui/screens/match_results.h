#pragma once
// The round results between two rounds: whether the human won or lost the
// round's fight, against whom, how much health moved, and the standings of
// up to eight players with each one's movement in rank, and Continue,
// reported by a signal. `configure` only stores; the screen draws when it
// opens, and `refresh` draws an open screen again.

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;

// `you`, `next` (rank after the round), `prev` (before; 0 when none),
// `name`, `hp`, `eliminated`.
using StandingRow = QVariantMap;

class MatchResults : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MAX_ROWS = 8;

    explicit MatchResults(QWidget* parent = nullptr);

    bool won = true;
    QList<StandingRow> standings;
    int round_number = 1;
    QString opponent_name = QStringLiteral("Opponent");
    int damage = 0;

    void configure(bool p_won, const QList<StandingRow>& p_standings, int p_round, const QString& p_opponent,
                   int p_damage);
    void refresh();
    bool is_open() const { return _opened; }

    // The texts (also read by tests).
    static QString eyebrow_text(int round, const QString& opponent);
    static QString delta_text(bool won, int damage, const QString& opponent);
    struct Mark
    {
        QString text;
        QString color; // a palette name
    };
    static Mark movement(int prev, int next);
    static QString hp_text(const StandingRow& row);

signals:
    void continue_pressed();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void draw_banner();
    void draw_standings();
    void fade_in_rows();
    void grow_plate();

    bool _opened = false;
    QLabel* _eyebrow = nullptr;
    QWidget* _plate_holder = nullptr;
    QFrame* _plate = nullptr;
    QLabel* _banner = nullptr;
    QLabel* _delta = nullptr;
    QGridLayout* _grid = nullptr;
    QPushButton* _continue = nullptr;
    QList<QPointer<QWidget>> _rows;
};
