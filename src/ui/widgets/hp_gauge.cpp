/*
 * Draws a health bar whose width follows current over maximum health. Setting health clamps the
 * values, picks the fill and emits the signal; painting then hands a key of health, greying and
 * fill picture to the kept picture, with paint_bar as the way to draw it.
 */
#include "ui/widgets/hp_gauge.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

HPGauge::HPGauge(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HPGauge"));
    update_bar();
}

void HPGauge::set_health(int hp, int max_hp)
{
    // A maximum of at least 1 keeps the ratio from dividing by zero. A call with 45 of 30 stores
    // 30 of 30. The signal carries the clamped values and goes out even when nothing changed.
    _max = std::max(1, max_hp);
    _hp = std::clamp(hp, 0, _max);
    update_bar();
    emit hp_changed(_hp, _max);
}

void HPGauge::set_greyed(bool greyed)
{
    _greyed = greyed;
    update();
}

void HPGauge::update_bar()
{
    const double ratio = double(_hp) / double(_max);
    const QString wanted = ratio < DANGER_THRESHOLD ? QStringLiteral("danger") : QStringLiteral("ok");
    // The picture is loaded only when the kind switches, so a texture path changed in between is
    // first read at the next switch. With 30 as maximum, 10 gives 0.333 and stays "ok", while 9
    // gives 0.3 and turns to "danger".
    if (wanted != _fill_kind) {
        _fill_kind = wanted;
        _fill = QPixmap(wanted == QStringLiteral("danger") ? danger_texture : ok_texture);
    }
    update();
}

void HPGauge::paintEvent(QPaintEvent* event)
{
    _picture.draw(this, event->region(), {_hp, _max, _greyed, _fill.isNull() ? qint64(-1) : _fill.cacheKey()},
                  [this](QPainter& p) { paint_bar(p); });
}

void HPGauge::paint_bar(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor("#3a2e22"), 1));
    p.setBrush(QColor("#0a0706"));
    p.drawRoundedRect(r, 2, 2);
    const double ratio = double(_hp) / double(_max);
    QRectF fill = r.adjusted(1.5, 1.5, -1.5, -1.5);
    // A gauge 120 wide leaves 116 for the fill, so 15 of 30 health paints 58. The whole fill
    // picture is squeezed into that width, not cropped.
    fill.setWidth(fill.width() * ratio);
    if (fill.width() > 0) {
        if (!_fill.isNull()) {
            p.drawPixmap(fill, _fill, QRectF(_fill.rect()));
        } else {
            const QColor base = _fill_kind == QStringLiteral("danger") ? QColor("#c0302a") : QColor("#6fa84a");
            QLinearGradient g(fill.topLeft(), fill.bottomLeft());
            g.setColorAt(0, base.lighter(130));
            g.setColorAt(1, base.darker(140));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRoundedRect(fill, 1.5, 1.5);
        }
    }
    if (_greyed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 40, 170));
        p.drawRoundedRect(r, 2, 2);
    }
}
