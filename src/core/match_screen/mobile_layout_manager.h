#pragma once
// The phone layout of the match screen, decided once when the screen opens.
// On a phone (the device says "Android" or "iOS", or the browser build runs
// in a phone's browser) the match screen keeps its desktop arrangement but
// gives its three rows new least heights and shares, hides the opponent's
// row for the shop phase, writes smaller and shorter zone captions and draws
// unit and spell cards at 0.85 of their size. What the screen does with it
// lives in match_layout; this class only decides.

#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class Card;
class GameManager;
class PageBridge;
class PhoneFacts;

class MobileLayoutManager : public QObject
{
    Q_OBJECT
public:
    enum class LayoutMode { DESKTOP, MOBILE };

    static constexpr double MOBILE_CARD_SCALE = 0.85;
    static constexpr int SAFE_MARGIN = 30;
    // The rows in phone mode: least height and share of the spare height.
    static constexpr int TOP_MIN_HEIGHT = 180; // shop row (or opponent's board) and the board zone
    static constexpr double TOP_STRETCH = 1.2;
    static constexpr int HAND_MIN_HEIGHT = 160;
    static constexpr double HAND_STRETCH = 1.0;
    static constexpr int CAPTION_FONT_SIZE = 10;

    explicit MobileLayoutManager(GameManager* gm);

    GameManager* gm = nullptr;
    LayoutMode layout_mode = LayoutMode::DESKTOP;
    bool is_mobile() const { return layout_mode == LayoutMode::MOBILE; }

    struct Margins
    {
        int left = SAFE_MARGIN;
        int right = SAFE_MARGIN;
        int top = 0;
        int bottom = SAFE_MARGIN;
        bool operator==(const Margins&) const = default;
    };
    Margins safe_margins;

    // Detects the device once and, on a phone, switches to phone mode.
    void setup(GameManager* controller);
    // In phone mode, a card with a minimum width is drawn at 0.85 of it.
    void scale_new_card(Card* card) const;
    // The controller's label refresh ends here; nothing to do today.
    void mobile_post_update() {}

    // The detection: the platform's name, else (browser build) the page's
    // user agent; either may be missing.
    static bool detect_phone(const PhoneFacts* facts, PageBridge* page);
    // The margins a device's safe area leaves, held to 30..50 at the sides
    // and bottom and 0..30 at the top; the defaults when it reports none.
    static Margins compute_safe_margins(const PhoneFacts* facts);
    // The page script that tests the browser's user agent for a phone.
    static const QString USER_AGENT_TEST;

    // Where the artifact inventory of an online match stands on a phone: a
    // narrow column at the right edge, 36 x 300 px from 110 px down, where
    // the inventory's icons stand one above the other (`set_vertical(true)`).
    // The screen asks once it has mounted the inventory, which it does after
    // `setup`; on a desktop there is no phone place and the inventory keeps
    // its top-right one.
    std::optional<QRect> artifact_inventory_rect(QSize screen) const;
    // The column's edges from the screen's top-right corner.
    static constexpr int INVENTORY_LEFT = -42;
    static constexpr int INVENTORY_TOP = 110;
    static constexpr int INVENTORY_RIGHT = -6;
    static constexpr int INVENTORY_BOTTOM = 410;

private:
    void _switch_to_mobile();
};

// What every card maker calls right after filling a card: the controller's
// phone layout scales it, when the controller has one.
void scale_new_card(const GameManager* gm, Card* card);
