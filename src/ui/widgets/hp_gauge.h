#pragma once
// A health bar that fills in proportion to health and swaps to its danger
// fill when health runs low (below a third). The fills are pictures when the
// layout gives them; without a picture a plain fill of the matching colour
// is drawn.

#include "ui/kept_picture.h"

#include <QPixmap>
#include <QWidget>
#include <tuple>

class HPGauge : public QWidget
{
    Q_OBJECT
public:
    static constexpr double DANGER_THRESHOLD = 0.33;

    explicit HPGauge(QWidget* parent = nullptr);

    // Fill pictures by resource path; the defaults are the junkyard gauge's.
    QString ok_texture = QStringLiteral(":/themes/junkyard/gauge_fill_ok.png");
    QString danger_texture = QStringLiteral(":/themes/junkyard/gauge_fill_danger.png");

    void set_health(int hp, int max_hp = 30);
    int get_health() const { return _hp; }
    int get_max_health() const { return _max; }
    // Which fill is shown: "ok" or "danger".
    QString fill_kind() const { return _fill_kind; }
    // Greys the whole gauge (an eliminated player).
    void set_greyed(bool greyed);
    bool greyed() const { return _greyed; }

    QSize sizeHint() const override { return {120, 14}; }

signals:
    void hp_changed(int new_hp, int max_hp);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void update_bar();
    void paint_bar(QPainter& p) const;

    int _hp = 30;
    int _max = 30;
    bool _greyed = false;
    QString _fill_kind;
    QPixmap _fill;
    // Health, greying and the fill picture: the rounded bar is kept as a picture.
    KeptPicture<std::tuple<int, int, bool, qint64>> _picture;
};
