/*
 * Builds a fixed gallery of captioned unit cards: sixteen in chosen states, then one for each tier
 * from 1 to 6. The constructor does the work. It calls add_card(), which makes a card in the
 * screen's own zone, gives it a view and returns it, and then sets the state to show on the
 * returned card. Stat fields written by hand are followed by update_stats_ui(), and one pass after
 * the status cards redraws their status looks. The destructor deletes the views while the zone
 * still exists.
 */
#include "ui/screens/card_look_screen.h"

#include "core/cards/minion_card.h"
#include "core/cards/zone.h"
#include "ui/cards/minion_card_view.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Packs one card's data under the string keys handed to setup_from_data(). Without keywords the
// key is still there, with an empty list.
QVariantMap record(const QString& id, const QString& name, const QString& faction, int tier, int attack, int health,
                   const QStringList& keywords = {})
{
    return {{QStringLiteral("id"), id},          {QStringLiteral("name"), name},
            {QStringLiteral("faction"), faction}, {QStringLiteral("tier"), tier},
            {QStringLiteral("attack"), attack},   {QStringLiteral("health"), health},
            {QStringLiteral("keywords"), keywords}};
}
} // namespace

CardLookScreen::CardLookScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CardLookScreen"));
    // A child widget paints no background of its own by default; with this on, Qt fills it with
    // the palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor("#0a0706"));
    setPalette(pal);
    _zone = new Zone(ZoneKind::Display, this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    const auto heading = [this, outer](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setFont(UITheme::font(UITheme::font_display, 22));
        l->setStyleSheet(QStringLiteral("color: #e8ddc9;"));
        outer->addWidget(l);
    };
    // The heading lambda and add_card() both ask UITheme for fonts, so this runs before the first
    // call of either.
    UITheme::ensure_fonts();

    heading(QStringLiteral("STATUS LOOK"));
    auto* statuses = new QGridLayout;
    statuses->setHorizontalSpacing(6);
    outer->addLayout(statuses);
    // Counts cards along a row and returns to 0 for the next. Rows go up in twos (0, 2, 4) because
    // add_card() puts the caption in the row below its card.
    int col = 0;
    add_card(statuses, 0, col++, record("rig_001", "Scrap Hound", "Rigs", 2, 3, 4), "plain");
    add_card(statuses, 0, col++, record("rig_002", "Bolt Warden", "Rigs", 2, 2, 5, {"Plating"}), "plated");
    {
        MinionCard* c =
            add_card(statuses, 0, col++, record("glacier_001", "Rime Stalker", "The Thaw", 2, 3, 3), "frostbitten");
        c->is_frostbitten = true;
    }
    add_card(statuses, 0, col++, record("alch_001", "Vial Tosser", "The Apothecaries", 2, 2, 3, {"Poison"}),
             "poisoned");
    add_card(statuses, 0, col++, record("syndicate_001", "Back-Alley Knife", "Syndicate", 2, 4, 2, {"Camouflage"}),
             "camouflaged");
    add_card(statuses, 0, col++, record("feral_001", "Tusk Brute", "The Pack", 2, 2, 6, {"Guard"}), "guard");
    col = 0;
    {
        MinionCard* c = add_card(statuses, 2, col++, record("feral_002", "Pack Runner", "The Pack", 2, 3, 3),
                                 "buffed +2/+2");
        // Goes through the card's own method; the blocks below write stat fields directly and so
        // call update_stats_ui() themselves.
        c->buff(2, 2);
    }
    {
        MinionCard* c =
            add_card(statuses, 2, col++, record("bloom_001", "Thorn Sapling", "The Grove", 2, 2, 5), "damaged");
        // Both values end below the record's 2/5: 2 health and 1 attack.
        c->current_health = 2;
        c->current_attack = 1;
        c->update_stats_ui();
    }
    {
        MinionCard* c =
            add_card(statuses, 2, col++, record("amp_001", "Choir Pup", "The Parish", 3, 2, 3), "aura-buffed");
        // The bonus fields and the current values must agree, so the current ones rise by the same
        // 2 and 1.
        c->aura_attack_bonus = 2;
        c->aura_health_bonus = 1;
        c->current_attack += 2;
        c->current_health += 1;
        c->update_stats_ui();
    }
    add_card(statuses, 2, col++, record("amp_002", "Hymn Keeper", "The Parish", 3, 1, 4, {"Aura"}), "aura carrier");
    {
        MinionCard* c = add_card(statuses, 2, col++, record("swarm_001", "Hive Drone", "The Hive", 2, 2, 2), "dead");
        c->current_health = 0;
        c->update_stats_ui();
    }
    {
        MinionCard* c = add_card(statuses, 2, col++, record("rig_003", "Rivet Gunner", "Rigs", 2, 3, 3, {"Plating"}),
                                 "plated + frostbitten");
        c->is_frostbitten = true;
    }
    // The server's statuses, one to a card.
    col = 0;
    // The last element is a pointer to a bool member, so one loop can set a different flag on each
    // card.
    const QList<std::tuple<QString, QString, QString, bool MinionCard::*>> server = {
        {"volt_001", "Spark Jumper", "sick", &MinionCard::is_sick},
        {"volt_002", "Arc Welder", "burning", &MinionCard::is_burning},
        {"swarm_002", "Hive Widow", "cursed", &MinionCard::is_cursed},
        {"feral_003", "Scent Tracker", "marked", &MinionCard::is_marked},
    };
    for (const auto& [id, name, caption, flag] : server) {
        // The id's prefix picks the faction: volt_001 gives The Drift, swarm_002 The Hive, and
        // feral_003 falls through to The Pack, as would an entry with any other prefix.
        const QString faction = id.startsWith("volt") ? QStringLiteral("The Drift")
                                : id.startsWith("swarm") ? QStringLiteral("The Hive")
                                                         : QStringLiteral("The Pack");
        MinionCard* c = add_card(statuses, 4, col++, record(id, name, faction, 3, 3, 3), caption);
        c->*flag = true;
    }

    // Fields written directly: redraw the status looks now rather than at the next frame.
    for (MinionCardView* v : _views)
        v->card()->_apply_static_status_visuals();

    // The redraw pass above has covered the status cards only; the tier cards get no fields
    // written by hand after add_card().
    heading(QStringLiteral("TIER FINISH"));
    auto* tiers = new QGridLayout;
    tiers->setHorizontalSpacing(6);
    outer->addLayout(tiers);
    const QList<std::tuple<QString, QString, QString>> by_tier = {
        {"neutral_001", "Tinker", "Neutral"},
        {"feral_010", "Ridge Howler", "The Pack"},
        {"syndicate_010", "Ledger Rat", "Syndicate"},
        {"rig_010", "Foundry Titan", "Rigs"},
        {"volt_010", "Stormcaller Matriarch", "The Drift"},
        {"glacier_010", "Glacier Sovereign", "The Thaw"},
    };
    for (int t = 1; t <= 6; ++t) {
        // Tier t uses entry t - 1, so the list needs one entry per tier, in order. Stats follow
        // the tier: 2/3 at tier 1, 7/8 at tier 6.
        const auto& [id, name, faction] = by_tier.at(t - 1);
        add_card(tiers, 0, t - 1, record(id, name, faction, t, t + 1, t + 2),
                 QStringLiteral("tier %1 (%2)").arg(t).arg(MinionCardLook::tier_grade(t).grade));
    }
    outer->addStretch(1);
}

// The zone is a child of the screen, so it is deleted only after this body has run. A deleted view
// leaves its parent's child list, so the base destructor does not delete it again.
CardLookScreen::~CardLookScreen()
{
    // The views go first: they watch the cards.
    qDeleteAll(_views);
    _views.clear();
}

// Fills two grid cells, the view at `row` and its caption at `row + 1`, so callers must keep the
// next row free. The view already exists when the card is returned, so later changes to the card
// have to be shown by a redraw.
MinionCard* CardLookScreen::add_card(QGridLayout* grid, int row, int col, const QVariantMap& rec,
                                     const QString& caption)
{
    auto* card = new MinionCard;
    _zone->insert(card);
    card->setup_from_data(rec);
    auto* view = new MinionCardView(card, this);
    _views.append(view);
    grid->addWidget(view, row, col, Qt::AlignHCenter);
    auto* label = new QLabel(caption, this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setFont(UITheme::font(UITheme::font_body, 13));
    label->setStyleSheet(QStringLiteral("color: #a69985;"));
    grid->addWidget(label, row + 1, col, Qt::AlignHCenter);
    return card;
}
