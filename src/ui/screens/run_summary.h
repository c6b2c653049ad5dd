#pragma once
// The end screen of an eliminated player: the placement badge (ordinal,
// name, how the run ended), four statistic tiles, the most valuable unit
// when there is one, the first five units of the final board, and the
// choices new run, share and main menu, reported by signals. It shows its
// defaults until it is configured; a later `configure` draws it all again.

#include "core/cards/card_record.h"

#include <QColor>
#include <QMap>
#include <QVariantMap>
#include <QWidget>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;

// `rounds_survived`, `damage_dealt`, `minions_bought`, `scrap_earned`: whole
// numbers or their texts; a missing key reads as 0.
using RunStats = QVariantMap;
// `card_data` (a card record), `damage`, `kills`; empty when there is no MVP.
using MvpRecord = QVariantMap;

class RunSummary : public QWidget
{
    Q_OBJECT
public:
    static const QMap<int, QColor> PLACEMENT_COLORS;
    static inline const QColor PLACEMENT_NEUTRAL = QColor(0xa4, 0x99, 0x8a);
    static constexpr int MAX_BOARD_CARDS = 5;
    static constexpr double MVP_CARD_SCALE = 0.45;
    static constexpr double BOARD_CARD_SCALE = 0.85;

    explicit RunSummary(QWidget* parent = nullptr);

    int placement = 2;
    QString player_name = QStringLiteral("kestrin");
    QString loss_line = QStringLiteral("Lost to PERMAFROST · Round 13");
    CardList final_board;
    RunStats stats;
    MvpRecord mvp;

    void configure(int p_placement, const QString& p_name, const QString& p_loss, const CardList& p_board,
                   const RunStats& p_stats, const MvpRecord& p_mvp);

    static QColor placement_color(int placement);
    // 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 111th, 0th.
    static QString ordinal(int n);
    // A statistic as the tile shows it: its whole number or text, 0 when missing.
    static QString stat_text(const RunStats& stats, const QString& key);
    // The tiles' captions and keys, in order.
    static const QList<std::pair<QString, QString>>& TILES();

signals:
    void new_run_pressed();
    void share_pressed();
    void main_menu_pressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw_all();
    void draw_badge();
    void draw_stats();
    void draw_mvp();
    void draw_board();

    QFrame* _badge = nullptr;
    QLabel* _ordinal = nullptr;
    QLabel* _name = nullptr;
    QLabel* _loss = nullptr;
    QGridLayout* _grid = nullptr;
    QFrame* _mvp_tile = nullptr;
    QHBoxLayout* _board_row = nullptr;
};
