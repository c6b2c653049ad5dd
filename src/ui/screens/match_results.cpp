/*
 * Builds a results page whose child widgets are made once in the constructor and get their text,
 * colours and rows later. The data goes into the public fields through configure, the first
 * showEvent turns them into banner, rows and animations, and refresh repeats the drawing without
 * growing the plate again. draw_standings leaves its new rows fully clear, so fade_in_rows has to
 * follow it or the rows stay unseen. Once set, _opened stays true, so hiding and showing the
 * widget again neither redraws it nor replays anything.
 */
#include "ui/screens/match_results.h"

#include "ui/screens/end_screen_kit.h"
#include "ui/ui_theme.h"
#include "ui/region_paint.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace end_screen;

namespace {

// Shared by the holder and by grow_plate, so that at scale 1.0 the plate fills its holder exactly.
constexpr QSize PLATE_SIZE(420, 96);

} // namespace

MatchResults::MatchResults(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MatchResults"));
    auto* col = new QVBoxLayout(this);
    // This stretch and the equal one at the end keep the whole column centred vertically.
    col->addStretch(1);
    col->setSpacing(14);

    _eyebrow = label(QStringLiteral("Eyebrow"), this);
    _eyebrow->setAlignment(Qt::AlignCenter);
    set_tech(_eyebrow);
    col->addWidget(_eyebrow, 0, Qt::AlignHCenter);

    // The plate grows about its centre inside a holder of its full size, so
    // the column does not move while it grows.
    _plate_holder = new QWidget(this);
    _plate_holder->setFixedSize(PLATE_SIZE);
    _plate = new QFrame(_plate_holder);
    // The style sheet set in draw_banner finds the plate by this name, so the two must change
    // together.
    _plate->setObjectName(QStringLiteral("VictoryPlate"));
    _plate->setAttribute(Qt::WA_StyledBackground, true);
    _plate->setGeometry(QRect(QPoint(), PLATE_SIZE));
    auto* pl = new QVBoxLayout(_plate);
    _banner = label(QStringLiteral("BannerLabel"), _plate);
    _banner->setAlignment(Qt::AlignCenter);
    pl->addWidget(_banner);
    col->addWidget(_plate_holder, 0, Qt::AlignHCenter);

    _delta = label(QStringLiteral("DeltaLabel"), this);
    _delta->setAlignment(Qt::AlignCenter);
    col->addWidget(_delta, 0, Qt::AlignHCenter);

    auto* grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("StandingsGrid"));
    // The layout sits on its own inner widget, which draw_standings reaches through parentWidget()
    // as the parent of new rows.
    _grid = new QGridLayout(grid);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setHorizontalSpacing(14);
    _grid->setVerticalSpacing(8);
    col->addWidget(grid, 0, Qt::AlignHCenter);

    _continue = new QPushButton(QStringLiteral("CONTINUE"), this);
    _continue->setObjectName(QStringLiteral("ContinueButton"));
    _continue->setMinimumSize(190, 46);
    _continue->setCursor(Qt::PointingHandCursor);
    connect(_continue, &QPushButton::clicked, this, &MatchResults::continue_pressed);
    col->addWidget(_continue, 0, Qt::AlignHCenter);
    col->addStretch(1);
}

QString MatchResults::eyebrow_text(int round, const QString& opponent)
{
    // The name is put in last, so a "%1" inside a player's name is shown as it is and not replaced
    // by the round number.
    return QStringLiteral("─── ROUND %1 COMPLETE · vs %2 ───").arg(round).arg(opponent.toUpper());
}

// The amount is charged to whoever lost the fight: 12 damage against Mira reads "−12 HP to MIRA"
// after a win and "−12 HP to you" after a loss. The caller passes the amount without a sign,
// because the text adds its own.
QString MatchResults::delta_text(bool won_round, int dmg, const QString& opponent)
{
    // The lead is the minus sign, not a hyphen.
    if (won_round)
        return QStringLiteral("\u2212%1 HP to %2").arg(dmg).arg(opponent.toUpper());
    return QStringLiteral("\u2212%1 HP to you").arg(dmg);
}

// A smaller rank is better, so going from 5 to 2 gives the up mark in "ok" and from 2 to 5 the
// down mark in "danger". A prev of 0 means there is nothing to compare with and gives the same
// dash as an unchanged rank.
MatchResults::Mark MatchResults::movement(int prev, int next)
{
    if (prev == 0 || prev == next)
        return {QStringLiteral("—"), QStringLiteral("taupe")};
    if (next < prev)
        return {QStringLiteral("▲"), QStringLiteral("ok")};
    return {QStringLiteral("▼"), QStringLiteral("danger")};
}

// The eliminated flag outranks the stored health, whatever number "hp" holds. A row without "hp"
// reads as 0.
QString MatchResults::hp_text(const StandingRow& row)
{
    if (row.value(QStringLiteral("eliminated")).toBool())
        return QStringLiteral("♥ 0 HP · OUT");
    return QStringLiteral("♥ %1 HP").arg(row.value(QStringLiteral("hp"), 0).toInt());
}

void MatchResults::configure(bool p_won, const QList<StandingRow>& p_standings, int p_round,
                             const QString& p_opponent, int p_damage)
{
    won = p_won;
    standings = p_standings;
    round_number = p_round;
    opponent_name = p_opponent;
    damage = p_damage;
}

void MatchResults::refresh()
{
    // Before the first show there is nothing to redraw: showEvent will draw from whatever the
    // fields hold by then.
    if (!_opened)
        return;
    draw_banner();
    draw_standings();
    fade_in_rows();
}

void MatchResults::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again each time the widget is hidden and shown, but the set-up below runs
    // for the first one only.
    if (_opened)
        return;
    _opened = true;
    UITheme::style_button_primary(_continue);
    draw_banner();
    draw_standings();
    grow_plate();
    fade_in_rows();
}

void MatchResults::draw_banner()
{
    const QColor tone = color(won ? "ok" : "danger");
    _banner->setText(won ? QStringLiteral("VICTORY") : QStringLiteral("DEFEAT"));
    set_display(_banner, 56, tone);
    // The selector names the plate, so its border and background do not spread to the banner label
    // inside it.
    _plate->setStyleSheet(QStringLiteral("#VictoryPlate { background:%1; border:2px solid %2; border-radius:6px; }")
                              .arg(color("plate").name(), tone.name()));
    // The effect from an earlier draw is reused, and only its colour follows the new result.
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(_plate->graphicsEffect());
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect(_plate);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 4);
        _plate->setGraphicsEffect(shadow);
    }
    QColor glow = tone;
    glow.setAlphaF(0.55f);
    shadow->setColor(glow);
    _eyebrow->setText(eyebrow_text(round_number, opponent_name));
    _delta->setText(delta_text(won, damage, opponent_name));
    set_display(_delta, 24, tone);
}

// Rows are drawn in list order without sorting, and the number shown is each row's "next". The
// list must therefore arrive in rank order for the places on the grid to match the ranks. Entries
// past MAX_ROWS are left out.
void MatchResults::draw_standings()
{
    clear_layout(_grid);
    _rows.clear();
    const int count = std::min(int(standings.size()), MAX_ROWS);
    for (int i = 0; i < count; ++i) {
        const StandingRow& r = standings.at(i);
        const bool you = r.value(QStringLiteral("you")).toBool();
        const int next = r.value(QStringLiteral("next")).toInt();
        auto* row = new QFrame(_grid->parentWidget());
        row->setObjectName(QStringLiteral("StandingRow"));
        row->setAttribute(Qt::WA_StyledBackground, true);
        row->setMinimumSize(290, 64);
        row->setStyleSheet(you ? QStringLiteral("#StandingRow { background:%1; border:1px solid %2; border-left:2px solid %2; }")
                                     .arg(color("plate").name(), color("copper").name())
                               : QStringLiteral("#StandingRow { background:%1; border:1px solid %2; }")
                                     .arg(color("plate").name(), color("edge").name()));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(10, 8, 10, 8);
        h->setSpacing(12);
        QLabel* rank = label(QStringLiteral("Rank"), row);
        rank->setText(QString::number(next));
        rank->setMinimumWidth(36);
        rank->setAlignment(Qt::AlignCenter);
        set_display(rank, 28, color(you ? "copper" : "bone"));
        auto* column = new QWidget(row);
        auto* v = new QVBoxLayout(column);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        QLabel* name = label(QStringLiteral("Name"), column);
        name->setText(r.value(QStringLiteral("name"), QStringLiteral("?")).toString().toUpper());
        set_card_name(name, color(you ? "copper_hi" : "bone"));
        QLabel* hp = label(QStringLiteral("Health"), column);
        hp->setText(hp_text(r));
        set_tech(hp);
        v->addWidget(name);
        v->addWidget(hp);
        const Mark m = movement(r.value(QStringLiteral("prev")).toInt(), next);
        QLabel* mark = label(QStringLiteral("Movement"), row);
        mark->setText(m.text);
        mark->setMinimumWidth(24);
        mark->setAlignment(Qt::AlignCenter);
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid during the call to color.
        set_display(mark, 22, color(m.color.toLatin1().constData()));
        h->addWidget(rank, 0, Qt::AlignVCenter);
        h->addWidget(column, 1);
        h->addWidget(mark, 0, Qt::AlignVCenter);
        // Four rows a column: the first four ranks on the left.
        _grid->addWidget(row, i % 4, i / 4);
        auto* fade = new QGraphicsOpacityEffect(row);
        fade->setOpacity(0.0);
        row->setGraphicsEffect(fade);
        _rows.append(row);
    }
}

void MatchResults::fade_in_rows()
{
    for (int i = 0; i < _rows.size(); ++i) {
        QWidget* row = _rows.at(i);
        auto* fade = row ? qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect()) : nullptr;
        // A row that is gone reads as null through its QPointer, and a row that has finished
        // fading has no effect left; both are skipped.
        if (!fade)
            continue;
        // One animation over the wait and the fade: the row stays clear for
        // 0.1 s plus 0.06 s a row, then fades in over 0.18 s.
        const int wait = 100 + 60 * i;
        // The row owns its animation, so rows removed by a refresh take unfinished fades with
        // them.
        auto* a = new QVariantAnimation(row);
        a->setDuration(wait + 180);
        a->setStartValue(0.0);
        a->setEndValue(1.0);
        connect(a, &QVariantAnimation::valueChanged, fade, [fade, wait, a](const QVariant& v) {
            // The animation runs linearly from 0 to 1, so this is the elapsed time in
            // milliseconds. For row 3 the wait is 280 and the duration 460; at 370 ms the opacity
            // is (370 - 280) / 180 = 0.5.
            const double t = v.toDouble() * a->duration();
            fade->setOpacity(std::clamp((t - wait) / 180.0, 0.0, 1.0));
        });
        // Opaque rows need no effect: it would cost a layer each repaint.
        connect(a, &QAbstractAnimation::finished, row, [row] { row->setGraphicsEffect(nullptr); });
        a->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void MatchResults::grow_plate()
{
    auto* grow = new QVariantAnimation(_plate);
    grow->setStartValue(0.7);
    grow->setEndValue(1.0);
    grow->setDuration(400);
    // The elastic curve runs past 1.0 before it settles. What then reaches outside the holder is
    // clipped, as for any child widget.
    grow->setEasingCurve(QEasingCurve::OutElastic);
    connect(grow, &QVariantAnimation::valueChanged, _plate, [this](const QVariant& v) {
        const double s = v.toDouble();
        // At scale 0.75 the plate is 315 by 72 and sits at (52, 12), which keeps it centred to
        // within a pixel.
        const QSize size(int(PLATE_SIZE.width() * s), int(PLATE_SIZE.height() * s));
        _plate->setGeometry(QRect(QPoint((PLATE_SIZE.width() - size.width()) / 2, (PLATE_SIZE.height() - size.height()) / 2), size));
    });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void MatchResults::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // An alpha of 235 out of 255 lets a trace of what lies behind show through.
    region_paint::fill(p, event->region(), QColor(10, 7, 6, 235));
}
