#include "ui/screens/victory_screen.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

Victory::Victory(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Victory"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* col = new QVBoxLayout(this);
    col->setAlignment(Qt::AlignCenter);
    col->setSpacing(16);

    _run = new QLabel(this);
    _run->setObjectName(QStringLiteral("RunLabel"));
    _run->setTextFormat(Qt::PlainText);
    _run->setAlignment(Qt::AlignCenter);
    _run->setStyleSheet(QStringLiteral("color: #B2A680; font-size: 16px;"));
    auto* title = new QLabel(QStringLiteral("CHAMPION"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #FFD94C; font-size: 56px; font-weight: bold;"));
    _champion = new QLabel(this);
    _champion->setObjectName(QStringLiteral("ChampionLabel"));
    _champion->setTextFormat(Qt::PlainText);
    _champion->setAlignment(Qt::AlignCenter);
    _champion->setStyleSheet(QStringLiteral("color: #E6CC99; font-size: 36px;"));
    _defeated = new QLabel(this);
    _defeated->setObjectName(QStringLiteral("DefeatedLabel"));
    _defeated->setTextFormat(Qt::PlainText);
    _defeated->setAlignment(Qt::AlignCenter);
    _defeated->setWordWrap(true);
    _defeated->setStyleSheet(QStringLiteral("color: #B2A680; font-size: 14px;"));
    for (QLabel* l : {_run, title, _champion, _defeated})
        col->addWidget(l);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    const struct
    {
        const char* name;
        const char* text;
        void (Victory::*signal)();
    } buttons[] = {{"ViewBoardButton", "VIEW BOARD", &Victory::view_board_pressed},
                   {"NewRunButton", "NEW RUN", &Victory::new_run_pressed},
                   {"ShareButton", "SHARE", &Victory::share_pressed}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setMinimumSize(160, 44);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { background: rgba(38,33,26,230); border: 2px solid rgba(153,102,38,178); border-radius: 6px;"
            " padding: 6px 12px; color: #E6CC99; font-size: 15px; font-weight: bold; letter-spacing: 1px; }"
            "QPushButton:hover { background: rgba(51,46,36,242); border-color: rgba(204,128,51,230); }"));
        connect(button, &QPushButton::clicked, this, b.signal);
        row->addWidget(button);
    }
    col->addLayout(row);
}

QString Victory::run_line(int run_number, int rounds)
{
    return QStringLiteral("─── THE SALVAGE YARD · RUN %1 · %2 ROUNDS ───")
        .arg(run_number, 3, 10, QLatin1Char('0'))
        .arg(rounds);
}

QString Victory::defeated_line(const QStringList& defeated)
{
    if (defeated.isEmpty())
        return {};
    QStringList upper;
    for (const QString& n : defeated)
        upper.append(n.toUpper());
    return QStringLiteral("DEFEATED · ") + upper.join(QStringLiteral(" · "));
}

void Victory::configure(const QString& champion, const QStringList& defeated, int run_number, int rounds)
{
    _run->setText(run_line(run_number, rounds));
    _champion->setText(champion.toUpper());
    _defeated->setText(defeated_line(defeated));
}

QString Victory::champion_text() const { return _champion->text(); }
QString Victory::run_text() const { return _run->text(); }
QString Victory::defeated_text() const { return _defeated->text(); }

void Victory::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(10, 7, 6, 230));
}
