/*
 * Builds the end-of-run page once in the constructor as a fixed skeleton of empty containers, then
 * fills it from the public fields through draw_all(). configure() replaces those fields together
 * and runs the same drawing again, so the first view and later ones share one path. Badge labels
 * are kept and given new text, while the statistic tiles, the MVP tile's content and the board
 * cards are made anew at each draw. Static helpers turn a placement or a raw statistic into the
 * colour or text shown. Button clicks leave as signals, and nothing here acts on them.
 */
#include "ui/screens/run_summary.h"

#include "ui/cards/card_picture.h"
#include "ui/screens/end_screen_kit.h"
#include "ui/ui_theme.h"
#include "ui/region_paint.h"

#include <QGridLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace end_screen;

// Placements 4 to 7 have no entry on purpose: placement_color() gives them PLACEMENT_NEUTRAL, as
// it does any number outside the table.
const QMap<int, QColor> RunSummary::PLACEMENT_COLORS = {
    {1, QColor(0xff, 0xd3, 0x4a)},
    {2, QColor(0xd4, 0xa5, 0x4a)},
    {3, QColor(0xc0, 0x80, 0x40)},
    {8, QColor(0xc0, 0x30, 0x2a)},
};

// Each pair is caption then statistics key. draw_stats() places the tiles from left to right in
// this order, and the key must match the one used in RunStats exactly, or the tile reads 0. The
// list is built on the first call and shared afterwards.
const QList<std::pair<QString, QString>>& RunSummary::TILES()
{
    static const QList<std::pair<QString, QString>> tiles = {
        {QStringLiteral("ROUNDS SURVIVED"), QStringLiteral("rounds_survived")},
        {QStringLiteral("DAMAGE DEALT"), QStringLiteral("damage_dealt")},
        {QStringLiteral("MINIONS BOUGHT"), QStringLiteral("minions_bought")},
        {QStringLiteral("SCRAP EARNED"), QStringLiteral("scrap_earned")},
    };
    return tiles;
}

QColor RunSummary::placement_color(int p) { return PLACEMENT_COLORS.value(p, PLACEMENT_NEUTRAL); }

QString RunSummary::ordinal(int n)
{
    // The last two digits decide first, because 11, 12 and 13 take "th" whatever their last digit:
    // 111 leaves 11 and gives "111th", while 21 passes the test, leaves 1 and gives "21st". abs()
    // is needed because % keeps the sign in C++, so a negative number would match no case.
    const int last_two = std::abs(n) % 100;
    QString suffix = QStringLiteral("th");
    if (last_two < 11 || last_two > 13) {
        switch (std::abs(n) % 10) {
        case 1: suffix = QStringLiteral("st"); break;
        case 2: suffix = QStringLiteral("nd"); break;
        case 3: suffix = QStringLiteral("rd"); break;
        default: break;
        }
    }
    return QString::number(n) + suffix;
}

QString RunSummary::stat_text(const RunStats& s, const QString& key)
{
    const QVariant v = s.value(key);
    if (!v.isValid() || v.isNull())
        return QStringLiteral("0");
    // Text is passed through untouched, before any numeric conversion, so "12.9" stays "12.9"
    // while the number 12.9 becomes "12".
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Truncation goes toward zero, so -3.7 reads "-3". A value with no numeric form, such as a
    // list, falls back to "0".
    return ok ? QString::number(qint64(std::trunc(d))) : QStringLiteral("0");
}

RunSummary::RunSummary(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RunSummary"));
    auto* col = new QVBoxLayout(this);
    // This stretch and its twin after the buttons share the spare height, which keeps the content
    // vertically centred.
    col->addStretch(1);
    col->setSpacing(18);

    _badge = new QFrame(this);
    _badge->setObjectName(QStringLiteral("PlacementBadge"));
    _badge->setAttribute(Qt::WA_StyledBackground, true);
    auto* bl = new QVBoxLayout(_badge);
    bl->setContentsMargins(40, 14, 40, 14);
    auto* inner = new QWidget(_badge);
    inner->setObjectName(QStringLiteral("Inner"));
    auto* il = new QVBoxLayout(inner);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(2);
    _ordinal = label(QStringLiteral("OrdinalLabel"), inner);
    _name = label(QStringLiteral("PlayerName"), inner);
    _loss = label(QStringLiteral("LossLine"), inner);
    for (QLabel* l : {_ordinal, _name, _loss}) {
        l->setAlignment(Qt::AlignCenter);
        il->addWidget(l);
    }
    set_display(_name, 30, color("bone"));
    // The name and loss line are styled once here because their look never depends on the data.
    // The ordinal is left to draw_badge(), since its colour follows the placement.
    set_tech(_loss);
    bl->addWidget(inner);
    col->addWidget(_badge, 0, Qt::AlignHCenter);

    auto* grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("StatsGrid"));
    _grid = new QGridLayout(grid);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(12);
    col->addWidget(grid, 0, Qt::AlignHCenter);

    _mvp_tile = new QFrame(this);
    _mvp_tile->setObjectName(QStringLiteral("MVPTile"));
    _mvp_tile->setAttribute(Qt::WA_StyledBackground, true);
    _mvp_tile->setStyleSheet(QStringLiteral("#MVPTile { background:%1; border:1px solid %2; border-radius:4px; }")
                                 .arg(color("plate").name(), color("edge").name()));
    _mvp_tile->setMinimumWidth(360);
    // draw_mvp() casts this tile's layout to QHBoxLayout without a check, so the type must stay
    // the same here and there.
    auto* ml = new QHBoxLayout(_mvp_tile);
    ml->setContentsMargins(12, 8, 12, 8);
    ml->setSpacing(12);
    col->addWidget(_mvp_tile, 0, Qt::AlignHCenter);

    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("FinalBoardSection"));
    auto* sl = new QVBoxLayout(section);
    sl->setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget(section);
    row->setObjectName(QStringLiteral("FinalBoardRow"));
    _board_row = new QHBoxLayout(row);
    _board_row->setContentsMargins(0, 0, 0, 0);
    _board_row->setSpacing(10);
    sl->addWidget(row, 0, Qt::AlignHCenter);
    col->addWidget(section, 0, Qt::AlignHCenter);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("ButtonRow"));
    auto* br = new QHBoxLayout(buttons);
    br->setContentsMargins(0, 6, 0, 0);
    br->setSpacing(14);
    // One row per button, in display order. The signal is held as a member pointer, so a new
    // button needs only its signal and a row here.
    const struct
    {
        const char* name;
        const char* text;
        void (RunSummary::*signal)();
        bool primary;
    } specs[] = {{"NewRunButton", "NEW RUN", &RunSummary::new_run_pressed, true},
                 {"ShareButton", "SHARE", &RunSummary::share_pressed, false},
                 {"MainMenuButton", "MAIN MENU", &RunSummary::main_menu_pressed, false}};
    for (const auto& s : specs) {
        auto* b = new QPushButton(QString::fromLatin1(s.text), buttons);
        b->setObjectName(QString::fromLatin1(s.name));
        b->setMinimumSize(170, 46);
        b->setCursor(Qt::PointingHandCursor);
        s.primary ? UITheme::style_button_primary(b) : UITheme::style_button_secondary(b);
        // Connects signal to signal: the click is re-emitted as this widget's own signal, and the
        // checked flag that clicked carries is dropped because the target takes no argument.
        connect(b, &QPushButton::clicked, this, s.signal);
        br->addWidget(b);
    }
    col->addWidget(buttons, 0, Qt::AlignHCenter);
    col->addStretch(1);

    // Must stay last, since the draw methods use the badge labels, grid, MVP tile and board row
    // without null checks. With the default placement of 2 the badge first reads "2nd".
    draw_all();
}

void RunSummary::configure(int p_placement, const QString& p_name, const QString& p_loss, const CardList& p_board,
                           const RunStats& p_stats, const MvpRecord& p_mvp)
{
    // All six fields are set before the single redraw, so no part is drawn from a mix of old and
    // new data. Assigning a public field directly changes nothing on screen until something draws
    // again.
    placement = p_placement;
    player_name = p_name;
    loss_line = p_loss;
    final_board = p_board;
    stats = p_stats;
    mvp = p_mvp;
    draw_all();
}

void RunSummary::draw_all()
{
    draw_badge();
    draw_stats();
    draw_mvp();
    draw_board();
}

void RunSummary::draw_badge()
{
    // The same tint colours the border and the ordinal. The style sheet selects by object name, so
    // the border applies to the badge and not to the labels inside it.
    const QColor tint = placement_color(placement);
    _badge->setStyleSheet(QStringLiteral("#PlacementBadge { background:%1; border:2px solid %2; border-radius:6px; }")
                              .arg(color("plate").name(), tint.name()));
    _ordinal->setText(ordinal(placement));
    set_display(_ordinal, 64, tint);
    _name->setText(player_name.toLower());
    _loss->setText(loss_line);
}

void RunSummary::draw_stats()
{
    // The tiles are created again below on each draw, so the grid is cleared first; otherwise a
    // second configure() would add new tiles to the same cells as the old ones.
    clear_layout(_grid);
    int column = 0;
    for (const auto& [caption, key] : TILES()) {
        auto* tile = new QFrame(_grid->parentWidget());
        tile->setObjectName(QStringLiteral("StatTile"));
        tile->setAttribute(Qt::WA_StyledBackground, true);
        tile->setMinimumSize(160, 70);
        tile->setStyleSheet(QStringLiteral("#StatTile { background:%1; border:1px solid %2; }")
                                .arg(color("plate").name(), color("edge").name()));
        auto* v = new QVBoxLayout(tile);
        v->setContentsMargins(12, 8, 12, 8);
        v->setSpacing(4);
        QLabel* c = label(QStringLiteral("StatCaption"), tile);
        c->setText(caption);
        set_tech(c);
        QLabel* value = label(QStringLiteral("StatValue"), tile);
        value->setText(stat_text(stats, key));
        set_display(value, 26, color("bone"));
        v->addWidget(c);
        v->addWidget(value);
        _grid->addWidget(tile, 0, column++);
    }
}

void RunSummary::draw_mvp()
{
    clear_layout(_mvp_tile->layout());
    // The tile is hidden rather than deleted, because a later configure() may bring an MVP and
    // show it again. The content was already cleared above, so no old card waits inside it.
    if (mvp.isEmpty()) {
        _mvp_tile->hide();
        return;
    }
    _mvp_tile->show();
    auto* row = static_cast<QHBoxLayout*>(_mvp_tile->layout());
    const CardRecord card = mvp.value(QStringLiteral("card_data")).toMap();
    // A record without card data still gets its text: the picture is left out, the name falls back
    // to "MVP", and missing damage or kills read as 0.
    if (!card.isEmpty())
        row->addWidget(new CardPicture(card, MVP_CARD_SCALE, _mvp_tile));
    auto* column = new QWidget(_mvp_tile);
    column->setObjectName(QStringLiteral("MVPText"));
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    QLabel* name = label(QStringLiteral("MVPName"), column);
    const QString n = card.value(QStringLiteral("name")).toString();
    name->setText(n.isEmpty() ? QStringLiteral("MVP") : n.toUpper());
    set_display(name, 22, color("copper_hi"));
    QLabel* line = label(QStringLiteral("MVPLine"), column);
    line->setText(QStringLiteral("%1 DAMAGE · %2 KILLS")
                      .arg(mvp.value(QStringLiteral("damage")).toInt())
                      .arg(mvp.value(QStringLiteral("kills")).toInt()));
    set_tech(line);
    v->addStretch(1);
    v->addWidget(name);
    v->addWidget(line);
    v->addStretch(1);
    // Stretch 1 gives the text column the width the picture leaves over, within the tile's minimum
    // of 360.
    row->addWidget(column, 1);
}

void RunSummary::draw_board()
{
    clear_layout(_board_row);
    // Cards are taken from the front in board order: a board of seven shows indices 0 to 4, and an
    // empty board leaves the row empty.
    for (int i = 0; i < final_board.size() && i < MAX_BOARD_CARDS; ++i)
        _board_row->addWidget(new CardPicture(final_board.at(i), BOARD_CARD_SCALE, _board_row->parentWidget()));
}

void RunSummary::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Alpha 235 of 255 is about 92 percent opaque, so whatever lies behind the page shows through
    // faintly. Just the region that needs repainting is passed on.
    region_paint::fill(p, event->region(), QColor(10, 7, 6, 235));
}
