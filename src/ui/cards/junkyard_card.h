#pragma once
// The prototype card of the design previews: a unit card drawn in the
// junkyard look from what it is given (faction chip, tier dots, art, name,
// attack, health, one keyword plate, a slot for status effects) with the
// attack, hit and death motions of the live card. It holds no game rules.
// Its parts are child widgets named as the previews and tests find them:
// FactionTab/AbbrLabel, TierDots, ArtRect, NameStrip/NameLabel,
// StatBand/LeftStat/AtkValue, StatBand/RightStat/HpValue,
// StatBand/KeywordBox/KeywordText and FxContainer (with FrostOverlay and
// PoisonOverlay).
//
// JunkyardHPGauge is the prototype health bar: a fill picture that turns to
// a danger picture below a third of its maximum.

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QAbstractAnimation;
class QLabel;
class JunkyardCardFx;

// A plain painted rectangle: fill, optional border and rounded corners.
class ColorRect : public QWidget
{
    Q_OBJECT
public:
    explicit ColorRect(QWidget* parent = nullptr);
    QColor color() const { return _color; }
    void set_color(const QColor& c);
    QColor border_color() const { return _border; }
    int border_width() const { return _border_width; }
    int corner_radius() const { return _radius; }
    void set_border(const QColor& c, int width);
    void set_corner_radius(int r);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color = Qt::transparent;
    QColor _border = Qt::transparent;
    int _border_width = 0;
    int _radius = 0;
};

class JunkyardCard : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double card_opacity READ card_opacity WRITE set_card_opacity)
    Q_PROPERTY(double card_scale READ card_scale WRITE set_card_scale)
public:
    static inline const QColor HP_BUFF_COLOR = QColor::fromRgbF(0.435f, 0.659f, 0.29f, 1.0f);
    static inline const QColor HP_BASE_COLOR = QColor::fromRgbF(0.753f, 0.188f, 0.165f, 1.0f);
    static inline const QColor DOT_FILLED = QColor::fromRgbF(0.91f, 0.867f, 0.788f, 1.0f);
    static inline const QColor DOT_EMPTY = QColor::fromRgbF(0.91f, 0.867f, 0.788f, 0.22f);
    static inline const QColor PLATE_EMPTY_FILL = QColor::fromRgbF(0.063f, 0.051f, 0.043f, 0.6f);
    static inline const QColor PLATE_EMPTY_BORDER = QColor::fromRgbF(0.227f, 0.18f, 0.133f, 0.7f);
    static constexpr int TIER_DOT_COUNT = 6;
    static constexpr QSize CARD_SIZE{150, 210};

    // `with_fx_overlays` false leaves the effect slot empty (no frost or
    // poison overlay), as a layout without them would.
    explicit JunkyardCard(QWidget* parent = nullptr, bool with_fx_overlays = true);

    // State; set_card draws it.
    QString faction = QStringLiteral("neutral");
    QString card_name = QStringLiteral("Sample");
    int attack = 1;
    int health = 1;
    int max_health = 1;
    int tier = 1;
    QString keyword;

    // Stores the values (an unknown faction key becomes "neutral"; the
    // maximum health becomes `hp`), redraws, then sets the art: a call
    // without art leaves the card without a picture.
    void set_card(const QString& name, const QString& faction_key, int atk, int hp, int tier_in = 1,
                  const QPixmap& art = QPixmap(), const QString& keyword_in = QString());
    // New numbers, keeping the maximum health.
    void set_buffed_stats(int atk, int hp);
    // Redraws everything from the state fields.
    void refresh();

    void apply_frost();
    void remove_frost();
    void apply_poison();
    void remove_poison();
    void poison_tick(int value = -1);
    void play_plating_deflection();
    // White wash over the card, 0 (none) to 1 (all white).
    void set_flash_amount(double amount);
    double flash_amount() const;

    // Each returns the animation whose finished() tells its end.
    QAbstractAnimation* play_attack_arc(bool opponent = false);
    QAbstractAnimation* play_hit_flash();
    QAbstractAnimation* play_death();

    double card_opacity() const;
    void set_card_opacity(double o);
    double card_scale() const;
    void set_card_scale(double s);

    // Near-black over light colours, white over dark ones (the card's own
    // weights and threshold).
    static QColor readable_text_on(const QColor& background);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRect* _tab = nullptr;
    QLabel* _abbr = nullptr;
    QWidget* _dots = nullptr;
    QLabel* _art = nullptr;
    QLabel* _name = nullptr;
    QLabel* _atk = nullptr;
    QLabel* _hp = nullptr;
    ColorRect* _keyword_box = nullptr;
    QLabel* _keyword_text = nullptr;
    QWidget* _fx = nullptr;
    JunkyardCardFx* _effect = nullptr;
    void build(bool with_fx_overlays);
};

class JunkyardHPGauge : public QWidget
{
    Q_OBJECT
public:
    static constexpr double DANGER_THRESHOLD = 0.33;

    explicit JunkyardHPGauge(QWidget* parent = nullptr);

    QPixmap ok_texture;
    QPixmap danger_texture;

    // Health and maximum (at least 1); redraws.
    void set_hp(int current, int max_value_in);

    int hp() const { return _hp; }
    int max_value() const { return _max; }
    // The bar's value: health clamped into 0..maximum.
    int bar_value() const { return qBound(0, _hp, _max); }
    // Health over maximum, unclamped.
    double ratio() const { return double(_hp) / double(_max); }
    // The picture the bar fills with now (null before one is set).
    QPixmap fill() const { return _fill; }
    bool fill_is_danger() const { return !_fill.isNull() && _fill.cacheKey() == danger_texture.cacheKey(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _hp = 1;
    int _max = 1;
    QPixmap _fill;
};
