/*
 * Shows ten sample cards in two centred rows of five and reports Escape through a signal. The
 * constructor turns each entry of a fixed table into a card in the screen's own zone and a view in
 * one of the rows. The views are kept in a list so that the destructor can delete them before the
 * zone goes.
 */
#include "ui/screens/card_visual_test.h"

#include "core/cards/minion_card.h"
#include "core/cards/zone.h"
#include "ui/cards/minion_card_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// One row of the table below; the text is UTF-8 and is converted when the card's record is made.
struct Sample
{
    const char* name;
    const char* faction;
    int attack;
    int health;
    int tier;
};

// Order matters: the position gives the id number and the row, with the first five entries on top.
const Sample SAMPLES[] = {
    {"Daisy-Cutter Hound", "The Pack", 2, 1, 1}, {"Grit-Tooth Grunt", "Syndicate", 2, 1, 1},
    {"Feedback Looper", "Rigs", 0, 4, 1},         {"Sprout Acolyte", "The Grove", 1, 2, 1},
    {"Signal Preacher", "The Parish", 2, 3, 2},   {"Ice-Block Drone", "The Thaw", 3, 8, 5},
    {"Roach-Scuttler", "The Hive", 1, 1, 1},      {"Fused-Wire", "The Drift", 2, 2, 3},
    {"Plaguebearer", "The Apothecaries", 4, 5, 6}, {"Wandering Cur", "Neutral", 1, 1, 1},
};
} // namespace

CardVisualTest::CardVisualTest(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CardVisualTest"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor("#0a0706"));
    setPalette(pal);
    // Lets the screen take keyboard focus by Tab or click, so that Escape can reach
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    _zone = new Zone(ZoneKind::Display, this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    QHBoxLayout* rows[2] = {new QHBoxLayout, new QHBoxLayout};
    const char* row_names[2] = {"CardRow", "CardRow2"};
    for (int r = 0; r < 2; ++r) {
        auto* holder = new QWidget(this);
        holder->setObjectName(QString::fromLatin1(row_names[r]));
        // Gives the parentless layout to its holder. This has to come before the cards are made,
        // since their views take row->parentWidget() as parent.
        holder->setLayout(rows[r]);
        rows[r]->setSpacing(12);
        rows[r]->addStretch(1);
        outer->addWidget(holder);
    }
    outer->addStretch(1);

    int index = 0;
    for (const Sample& s : SAMPLES) {
        auto* card = new MinionCard;
        _zone->insert(card);
        card->setup_from_data({{QStringLiteral("id"), QStringLiteral("test_%1").arg(index)},
                               {QStringLiteral("name"), QString::fromUtf8(s.name)},
                               {QStringLiteral("faction"), QString::fromUtf8(s.faction)},
                               {QStringLiteral("tier"), s.tier},
                               {QStringLiteral("attack"), s.attack},
                               {QStringLiteral("health"), s.health},
                               {QStringLiteral("ability_text"), QString()},
                               {QStringLiteral("keywords"), QStringList()}});
        // Entry 4 is the last in `CardRow`, entry 5 the first in `CardRow2`.
        QHBoxLayout* row = rows[index < 5 ? 0 : 1];
        auto* view = new MinionCardView(card, row->parentWidget());
        // Between the row's two stretches, so the five cards stand centred.
        row->addWidget(view);
        _views.append(view);
        card->apply_faction_color();
        ++index;
    }
    for (QHBoxLayout* row : rows)
        row->addStretch(1);
}

// The views are children of the row holders, which the base destructor deletes later, together
// with the zone.
CardVisualTest::~CardVisualTest()
{
    // The views go first: they watch the cards.
    qDeleteAll(_views);
    _views.clear();
}

// Escape is consumed here; other keys go to the base class, which lets them travel on to the
// parent widget.
void CardVisualTest::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    QWidget::keyPressEvent(event);
}
