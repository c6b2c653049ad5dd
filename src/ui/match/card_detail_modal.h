#pragma once
// The card detail sheet over the match: an enlarged copy of one card beside
// a sheet with its tier and faction, name, flavour or ability text, four
// stat boxes and one block per keyword (or one "ABILITY" block). It is
// hidden until a card asks for it, closes on Escape, on the pointer leaving
// the card and on a click outside it (those two not while pinned: Shift
// pins it), and raises `closed` each time it closes.
//
// The source card is held by guarded pointers: a card sold, rolled away or
// freed while the sheet shows closes the sheet. The copy is a still picture
// of a card made in a display zone of its own, so it never acts in a match.

#include "core/cards/card_record.h"
#include "ui/cards/card_picture.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

class CardDetailModal : public QWidget
{
    Q_OBJECT
public:
    // The drawing layer it sits on above the match screen.
    static constexpr int LAYER = 80;
    static constexpr double COPY_SCALE = 1.4;
    static constexpr int FADE_MS = 120;

    explicit CardDetailModal(QWidget* parent = nullptr);

    bool pinned = false;
    // Whether Shift is held now; the keyboard's state by default.
    std::function<bool()> shift_held;
    // Called when the sheet opens, so the small card tooltip goes away.
    std::function<void()> hide_card_tooltip;

    // Opens the sheet for a card (`face` is its control on the screen, or
    // null) with the record to show; on a shown sheet it moves to the card.
    void show_for_card(QObject* card, QWidget* face, const CardRecord& source_data);
    void hide_modal();
    bool is_shown() const { return _shown; }

    // A key press nothing else took; true when the sheet used it up.
    bool handle_key(int key);

    QObject* source_card() const { return _card; }
    QWidget* source_face() const { return _face; }
    CardPicture* copy() const { return _copy; }
    // The texts of the keyword blocks ("NAME" or "NAME|body").
    QStringList keyword_blocks() const;

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill(const CardRecord& r);
    void add_block(const QString& name, const QString& body);
    void drop_hook();
    void fade_in();
    void place_content();

    bool _shown = false;
    QPointer<QObject> _card;
    QPointer<QWidget> _face;
    QMetaObject::Connection _card_gone;
    QMetaObject::Connection _face_gone;
    QPointer<CardPicture> _copy;
    QWidget* _backdrop = nullptr;
    QWidget* _content = nullptr;
    QWidget* _slot = nullptr;
    QLabel* _eyebrow = nullptr;
    QLabel* _name = nullptr;
    QLabel* _flavor = nullptr;
    QLabel* _atk = nullptr;
    QLabel* _hp = nullptr;
    QLabel* _cost = nullptr;
    QLabel* _tier = nullptr;
    QVBoxLayout* _keywords = nullptr;
    QLabel* _hint = nullptr;
};
