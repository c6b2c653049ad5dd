/*
 * Decides whether the match screen runs in phone mode and applies what follows from that. setup
 * asks the device facts and then the browser page; on a phone it sets layout_mode, computes the
 * safe margins, hides the opponent's row and shrinks the cards already on the screen. Cards made
 * later pass through the free function scale_new_card, which does nothing in desktop mode.
 */
#include "core/match_screen/mobile_layout_manager.h"

#include "core/cards/card.h"
#include "core/cards/zone.h"
#include "core/match_screen/game_manager.h"
#include "core/platform_ports.h"
#include "core/ports.h"
#include "core/world.h"

#include <algorithm>

const QString MobileLayoutManager::USER_AGENT_TEST =
    QStringLiteral("/Android|iPhone|iPad|iPod/i.test(navigator.userAgent)");

MobileLayoutManager::MobileLayoutManager(GameManager* controller) : QObject(controller), gm(controller)
{
    setObjectName(QStringLiteral("MobileLayoutManager"));
}

bool MobileLayoutManager::detect_phone(const PhoneFacts* facts, PageBridge* page)
{
    // A phone reported by the device settles it, and the page is then not asked.
    if (facts && facts->is_phone())
        return true;
    if (!page)
        return false;
    // The page answers with a truth value; a page that answers anything
    // else (or nothing) is a desktop browser.
    const QVariant answer = page->eval(USER_AGENT_TEST);
    if (answer.typeId() == QMetaType::Bool)
        return answer.toBool();
    // Text such as "TRUE" also counts as yes. An invalid answer converts to an empty string and so
    // counts as no.
    return answer.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

MobileLayoutManager::Margins MobileLayoutManager::compute_safe_margins(const PhoneFacts* facts)
{
    Margins m;
    if (!facts)
        return m;
    const QRect safe = facts->safe_area();
    const QSize screen = facts->screen_size();
    if (!safe.isValid() || screen.width() <= 0 || screen.height() <= 0)
        return m;
    // Example: a 2400 x 1080 screen with a safe area of 2240 x 1059 at (80, 0) has insets of 80
    // left, 80 right and 21 at the bottom, which become 50, 50 and 30.
    const auto side = [](int inset) { return std::clamp(inset, SAFE_MARGIN, 50); };
    m.left = side(safe.x());
    m.right = side(screen.width() - safe.width() - safe.x());
    m.bottom = side(screen.height() - safe.height() - safe.y());
    // SAFE_MARGIN is the upper limit here, while it is the lower limit for the other sides, so the
    // top margin may be 0.
    m.top = std::clamp(safe.y(), 0, SAFE_MARGIN);
    return m;
}

void MobileLayoutManager::setup(GameManager* controller)
{
    gm = controller;
    World* w = gm ? gm->world() : nullptr;
    if (!w || !detect_phone(w->phone_facts, w->page))
        return;
    _switch_to_mobile();
}

void MobileLayoutManager::_switch_to_mobile()
{
    // Must be set before the cards are scaled below, because scale_new_card returns at once unless
    // is_mobile() holds.
    layout_mode = LayoutMode::MOBILE;
    ovn::line(QStringLiteral("[MobileLayout] Mobile mode enabled — minimal v1.4.6 (right-bar layout already provides UI column)"),
              ovn::Channel::Stdout);
    safe_margins = compute_safe_margins(gm->world()->phone_facts);
    ovn::line(QStringLiteral("[MobileLayout] Safe margins: L=%1 R=%2 T=%3 B=%4")
                  .arg(safe_margins.left)
                  .arg(safe_margins.right)
                  .arg(safe_margins.top)
                  .arg(safe_margins.bottom),
              ovn::Channel::Stdout);
    // The opponent's row waits for the combat start; the rows' heights,
    // shares and caption size follow `layout_mode` in the screen's layout.
    gm->hud.opponent_board_visible = false;
    for (Zone* z : {gm->shop_container, gm->player_board, gm->hand_area, gm->opponent_board})
        for (Card* c : z->cards())
            scale_new_card(c);
}

void MobileLayoutManager::scale_new_card(Card* card) const
{
    // A card without a minimum width has nothing to scale and is left as it is.
    if (!card || !is_mobile() || card->minimum_size.width() <= 0)
        return;
    card->scale_minimum_size(MOBILE_CARD_SCALE);
}

std::optional<QRect> MobileLayoutManager::artifact_inventory_rect(QSize screen) const
{
    if (!is_mobile())
        return std::nullopt;
    // A QRect built from two points includes both corners, hence the -1. On a 1000 px wide screen
    // the column runs from x 958 to 993 and y 110 to 409, which is 36 x 300 px.
    return QRect(QPoint(screen.width() + INVENTORY_LEFT, INVENTORY_TOP),
                 QPoint(screen.width() + INVENTORY_RIGHT - 1, INVENTORY_BOTTOM - 1));
}

void scale_new_card(const GameManager* gm, Card* card)
{
    if (gm && gm->mobile_layout)
        gm->mobile_layout->scale_new_card(card);
}
