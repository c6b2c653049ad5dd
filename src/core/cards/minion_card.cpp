/*
 * Turns a card record into a live unit, then changes its stats through damage and buffs and
 * answers the pointer. Stats come in two layers: base values, which the combat snapshot carries,
 * and current values, which also take damage and temporary buffs. Changes go out as signals of the
 * card, as bus events and as calls on the game manager. For input, a handler first reads the match
 * into a MatchContext, lets a rule method decide from it, and only then acts. The world, its bus
 * and its game manager may each be absent, and the stat code still works without them.
 */
#include "core/cards/minion_card.h"

#include "core/abilities/combat_abilities.h"
#include "core/match_screen/game_manager.h"
#include "core/ports.h"
#include "core/platform_ports.h"
#include "core/cards/card_bus_relay.h"
#include "core/base/signal_bus.h"
#include "core/world.h"
#include "core/cards/zone.h"

#include <QJsonArray>
#include <QJsonDocument>

// Keys must equal the record's faction text exactly, including case and the leading "The"; other
// names get the caller's fallback colour.
const QMap<QString, QString> MinionCard::FACTION_COLORS = {
    {QStringLiteral("The Pack"), QStringLiteral("#e07a3a")},
    {QStringLiteral("Rigs"), QStringLiteral("#9aa6b0")},
    {QStringLiteral("The Grove"), QStringLiteral("#88c060")},
    {QStringLiteral("Syndicate"), QStringLiteral("#e0a830")},
    {QStringLiteral("The Parish"), QStringLiteral("#e8c266")},
    {QStringLiteral("The Thaw"), QStringLiteral("#a8c8e8")},
    {QStringLiteral("The Hive"), QStringLiteral("#9a40c8")},
    {QStringLiteral("The Drift"), QStringLiteral("#5ad8c8")},
    {QStringLiteral("The Apothecaries"), QStringLiteral("#e84890")},
    {QStringLiteral("Neutral"), QStringLiteral("#bfae96")},
};

QString MinionCard::faction_color(const QString& faction, const QString& fallback)
{
    return FACTION_COLORS.value(faction, fallback);
}

MinionCard::MinionCard(QObject* parent) : Card(parent, Kind::Unit)
{
    connect_bus();
}

void MinionCard::connect_bus()
{
    // The world's relay hands this card the bus events it reacts to, in
    // creation order, for as long as the card lives.
    World* w = World::current();
    // The card then stays unregistered, which is why the destructor tests _relay before using it.
    if (!w || !w->card_relay)
        return;
    _relay = w->card_relay;
    _relay->add(this);
}

// Qt calls this whenever something connects to a signal of the card. The flag lets setup and
// damage skip their emits while nobody has connected; it is not cleared on disconnect.
void MinionCard::connectNotify(const QMetaMethod& signal)
{
    _watched = true;
    Card::connectNotify(signal);
}

MinionCard::~MinionCard()
{
    // The relay was given a raw pointer to this card, so it must be taken back before the card is
    // gone.
    if (_relay)
        _relay->remove(this);
}

bool MinionCard::_is_on_player_board() const
{
    // The zone is recognised by its object name, so renaming the board object would change the
    // answer. A card in no zone is not on the board.
    const Zone* z = zone();
    return z && z->objectName() == Zone::PLAYER_BOARD;
}

void MinionCard::setup_from_data(const CardRecord& data)
{
    rec::CardFields f = rec::card_fields(data);
    original_data = data;
    card_id = std::move(f.id);
    // Looked up by card_id, so it has to follow the assignment above.
    _fight_hooks = combat_abilities::hooks_for(card_id);
    card_name = std::move(f.name);
    faction = std::move(f.faction);
    tier = f.tier;
    ability_text = std::move(f.ability_text);
    // A record without a keyword list leaves the present list in place.
    if (f.keywords)
        keywords = std::move(*f.keywords);
    has_plating = has_keyword(QStringLiteral("Plating"));
    has_camouflage = has_keyword(QStringLiteral("Camouflage"));
    has_poison = has_keyword(QStringLiteral("Poison"));
    is_frostbitten = is_sick = is_burning = is_cursed = is_marked = false;
    base_attack = f.attack;
    // A record with health 0 or less still gives a unit with 1 health, since 0 counts as dead.
    base_health = std::max(1, f.health);
    current_attack = base_attack;
    current_health = base_health;
    if (_watched)
        emit data_applied();
    update_stats_ui();
}

// The order of the tests matters: a hit of 0 or less does nothing, an immune unit keeps its
// Plating, and Plating is spent before health. Only a hit that reaches health is reported on the
// bus.
void MinionCard::take_damage(int amount)
{
    if (amount <= 0)
        return;
    if (is_immune) {
        ovn::line(QStringLiteral("[Immune] ") + card_name + QStringLiteral(" is protected by The Main Stage!"),
                  ovn::Channel::Log);
        return;
    }
    // Plating swallows one whole hit, whether 1 or 50. Only the flag is cleared here; the keyword
    // list is untouched, so the combat snapshot still names Plating.
    if (has_plating) {
        has_plating = false;
        play_keyword_trigger_flash(QStringLiteral("Plating"));
        ovn::play_sfx(QStringLiteral("plating_clang"));
        spawn_damage_number(amount, QStringLiteral("blocked"));
        ovn::line([&] {
            return QStringLiteral("[Plating] CLANG! %1 absorbs %2 damage! (Plating removed, %3 HP)")
                .arg(card_name, QString::number(amount), QString::number(current_health));
        });
        run_plating_lost_reactions();
        update_stats_ui();
        return;
    }
    // Health stops at 0: 3 health hit for 5 leaves 0. Base health is not touched, so damage never
    // enters the snapshot.
    current_health = std::max(0, rec::stat_add(current_health, -(long long)amount));
    if (_watched)
        emit hit_reaction_requested(amount);
    update_stats_ui();
    // Sent after health has changed, so listeners read the new value. The amount is the full hit,
    // 5 in the case above, not the 3 health lost.
    if (World* w = World::current(); w && w->bus)
        emit w->bus->unit_damaged(this, amount);
}

// Called once the Plating flag is down. Living units in the same zone react by card id, the loser
// itself excepted, and two copies of a reacting card each get their own bonus.
void MinionCard::run_plating_lost_reactions()
{
    Zone* z = zone();
    if (!z)
        return;
    for (MinionCard* mate : z->units()) {
        if (mate == this || mate->current_health <= 0)
            continue;
        // This bonus raises current attack only, while the other card's +3/+3 also raises the base
        // and so lasts into the snapshot.
        if (mate->card_id == QStringLiteral("rig_009")) {
            mate->temp_buff(2, 0);
            ovn::line(QStringLiteral("[Plating Lost] ") + mate->card_name + QStringLiteral(" spins up! +2 Attack!"),
                      ovn::Channel::Log);
        } else if (mate->card_id == QStringLiteral("rig_016")) {
            mate->buff(3, 3);
            ovn::line(QStringLiteral("[Plating Lost] ") + mate->card_name + QStringLiteral(" overclocks! +3/+3!"),
                      ovn::Channel::Log);
        }
    }
}

void MinionCard::buff(int atk_amount, int hp_amount)
{
    // Stats stop at the card range, however many buffs stack up.
    base_attack = rec::stat_add(base_attack, atk_amount);
    current_attack = rec::stat_add(current_attack, atk_amount);
    base_health = rec::stat_add(base_health, hp_amount);
    current_health = rec::stat_add(current_health, hp_amount);
    update_stats_ui();
    // Text appears only for a card in a zone and when at least one amount is a gain, so a pure
    // reduction stays silent. Gains of 3 and 3 read "+3/+3"; 2 and -1 read "+2/-1", the minus
    // coming from the number itself.
    if (zone() && (atk_amount > 0 || hp_amount > 0)) {
        QString text;
        if (atk_amount != 0)
            text += (atk_amount > 0 ? QStringLiteral("+") : QString()) + QString::number(atk_amount);
        if (hp_amount > 0)
            text += QStringLiteral("/+") + QString::number(hp_amount);
        else if (hp_amount < 0)
            text += QStringLiteral("/") + QString::number(hp_amount);
        emit floating_text_requested(text, QStringLiteral("#4dff4d"));
        if (World* w = World::current(); w && w->game)
            w->game->_spawn_floating_text(this, text, QStringLiteral("#4dff4d"));
    }
}

// Leaves the base values alone, so the change is missing from the combat snapshot. A unit with 2
// attack given +2 shows 4 but is still recorded with 2.
void MinionCard::temp_buff(int atk_amount, int hp_amount)
{
    current_attack = rec::stat_add(current_attack, atk_amount);
    current_health = rec::stat_add(current_health, hp_amount);
    update_stats_ui();
}

CardRecord MinionCard::get_combat_snapshot() const
{
    // Works on a copy, so original_data keeps the printed values. Example: a 4/5 unit buffed by
    // +3/+3 and then hit for 6 stands at 7/2, yet its snapshot says 7/8.
    CardRecord snap = original_data;
    snap.insert(QStringLiteral("attack"), base_attack);
    snap.insert(QStringLiteral("health"), base_health);
    snap.insert(QStringLiteral("keywords"), QVariant(keywords));
    return snap;
}

QString MinionCard::keyword_flash_color(const QString& keyword)
{
    static const QMap<QString, QString> colors = {
        {QStringLiteral("Plating"), QStringLiteral("#ffe64d")},
        {QStringLiteral("Poison"), QStringLiteral("#4dff33")},
        {QStringLiteral("Frostbite"), QStringLiteral("#66ccff")},
        {QStringLiteral("Camouflage"), QStringLiteral("#b366ff")},
        {QStringLiteral("Overdrive"), QStringLiteral("#ff991a")},
        {QStringLiteral("Surge"), QStringLiteral("#ffff4d")},
    };
    return colors.value(keyword, QStringLiteral("#ffffff"));
}

void MinionCard::play_keyword_trigger_flash(const QString& keyword)
{
    emit keyword_flash_requested(keyword_flash_color(keyword));
}

void MinionCard::spawn_damage_number(int amount, const QString& type)
{
    // A plain hit shows its damage in the health number instead.
    if (type == QStringLiteral("normal") || !zone())
        return;
    emit damage_number_requested(amount, type);
    // The floating text is a word, not the amount: "blocked" becomes "BLOCKED" in orange,
    // "poison_kill" becomes "POISONED!" in green. The number travels only in the signal.
    const QString word = type == QStringLiteral("poison_kill") ? QStringLiteral("POISONED!") : type.toUpper();
    const QString color = type.contains(QStringLiteral("poison")) ? QStringLiteral("#4de626") : QStringLiteral("#ff991a");
    if (World* w = World::current(); w && w->game)
        w->game->_spawn_floating_text(this, word, color, 16);
}

void MinionCard::flash_action_border(const QString& color_hex, double hold_seconds)
{
    emit action_border_flash_requested(color_hex, hold_seconds);
}

// ---- Input rules ----------------------------------------------------------

MatchContext MinionCard::match_context()
{
    MatchContext ctx;
    World* w = World::current();
    const GameManager* gm = w ? w->game : nullptr;
    if (!gm)
        return ctx;
    // Set only when both the world and its game manager exist. Handlers rely on this to use them
    // without testing again.
    ctx.present = true;
    ctx.current_state = gm->current_state;
    ctx.is_targeting = gm->is_targeting;
    // The rules only compare this pointer with the card itself and never follow it.
    ctx.targeting_source = gm->targeting_source.data();
    ctx.hand_area = gm->hand_area;
    ctx.has_notepad = true; // the match screen always carries its notepad
    return ctx;
}

bool MinionCard::drag_allowed(const MatchContext& ctx)
{
    // Without a match any card may be dragged; during one, only in the shop phase.
    return !ctx.present || ctx.current_state == GameState::SHOP_PHASE;
}

bool MinionCard::can_start_drag() const { return drag_allowed(match_context()); }

bool MinionCard::accepts_drop_from(const Card* payload, const MatchContext& ctx)
{
    // The hand_area test is needed: without it, a spell in no zone would match a missing hand,
    // null against null.
    return payload && payload->is_spell() && ctx.hand_area && payload->zone() == ctx.hand_area;
}

bool MinionCard::can_accept_drop(const Card* payload) const { return accepts_drop_from(payload, match_context()); }

bool MinionCard::receive_drop(Card* payload)
{
    // Asked again at the moment of the drop, because the phase or the payload's zone may have
    // changed since the drag began.
    if (!can_accept_drop(payload))
        return false;
    // The spell applies its effect and removes itself; no cast line here.
    payload->apply_to_target(this);
    return true;
}

bool MinionCard::resolves_targeting(const MatchContext& ctx) const
{
    // The unit that started the targeting cannot pick itself.
    return ctx.present && ctx.is_targeting && ctx.targeting_source != this && _is_on_player_board();
}

// The phone test comes first, so a phone does nothing even in a match. The page script is reached
// only in a browser build with no match present.
RightClickAction MinionCard::right_click_action(const MatchContext& ctx, bool phone_build, bool browser_build)
{
    if (phone_build)
        return RightClickAction::None;
    if (ctx.present && ctx.has_notepad)
        return RightClickAction::Notepad;
    return browser_build ? RightClickAction::PageScript : RightClickAction::SoundOnly;
}

bool MinionCard::is_phone_build()
{
    // The device's own word: the phone facts name the platform.
    const World* w = World::current();
    return w && w->phone_facts && w->phone_facts->is_phone();
}

QString MinionCard::notepad_append_script(const QString& name)
{
    // The JSON encoding of the name is a valid script string literal: quotes,
    // backslashes and line breaks are escaped, so the name cannot end the
    // literal or add code.
    QByteArray encoded = QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact);
    // Compact output puts the brackets at the very first and last byte, so ["Rex"] becomes "Rex"
    // with its quotes kept.
    encoded = encoded.mid(1, encoded.size() - 2); // drop the array brackets
    const QString literal = QString::fromUtf8(encoded);
    // The name goes on a line of its own, with a line break added first only if the text lacks
    // one. Setting a value from script fires no input event, so one is dispatched for the page's
    // listeners.
    return QStringLiteral(
               "(function(){var d=(window.parent||window).document;var a=d.getElementById(\"notepad\");"
               "if(!a)return;var t=a.value;if(t.length>0&&t.charAt(t.length-1)!==\"\\n\")t+=\"\\n\";"
               "a.value=t+\"[\"+%1+\"]\\n\";a.dispatchEvent(new Event(\"input\",{bubbles:true}));})();")
        .arg(literal);
}

HoverReaction MinionCard::hover_reaction(const MatchContext& ctx) const
{
    const Zone* z = zone();
    if (!z)
        return HoverReaction::None;
    // With no match there is no tooltip to show, so the card gets only its visual reaction.
    if (!ctx.present)
        return HoverReaction::LookOnly;
    if (ctx.current_state != GameState::SHOP_PHASE)
        return HoverReaction::None;
    const QString& where = z->objectName();
    if (where == Zone::SHOP_ROW || where == Zone::PLAYER_BOARD || where == Zone::HAND)
        return HoverReaction::Full;
    return HoverReaction::None;
}

bool MinionCard::should_breathe(const MatchContext& ctx) const
{
    return ctx.present && ctx.current_state == GameState::SHOP_PHASE && _is_on_player_board();
}

bool MinionCard::handle_left_press()
{
    if (!resolves_targeting(match_context()))
        return false;
    // No null test is needed: resolves_targeting holds only when the context is present.
    World::current()->game->resolve_targeting(this);
    return true;
}

void MinionCard::handle_right_press()
{
    World* w = World::current();
    // Notepad implies a game manager and PageScript implies a page, so those branches use w
    // directly. New actions must keep that guarantee.
    switch (right_click_action(match_context(), is_phone_build(), w && w->page)) {
    case RightClickAction::None:
        return;
    case RightClickAction::SoundOnly:
        ovn::play_sfx(QStringLiteral("ui_hover"));
        return;
    case RightClickAction::Notepad:
        ovn::play_sfx(QStringLiteral("ui_hover"));
        w->game->append_card_link(card_name);
        return;
    case RightClickAction::PageScript:
        ovn::play_sfx(QStringLiteral("ui_hover"));
        w->page->eval(notepad_append_script(card_name));
        return;
    }
}

HoverReaction MinionCard::handle_hover_enter()
{
    const HoverReaction r = hover_reaction(match_context());
    // Full is returned only in a match, so the game manager exists here. The caller gets the
    // reaction back either way.
    if (r == HoverReaction::Full) {
        ovn::play_sfx(QStringLiteral("ui_hover"));
        World::current()->game->show_card_tooltip(this);
    }
    return r;
}

void MinionCard::handle_hover_leave()
{
    // Hides without asking hover_reaction, so a tooltip opened in the shop phase also goes when
    // the phase has changed meanwhile.
    if (World* w = World::current(); w && w->game)
        w->game->hide_card_tooltip();
}
