#pragma once
// Pieces both lobbies show: the friends panel and the invite overlay (each
// drawn from its headless model), the dark rounded panel look, the small
// bordered button of the lists, and a label that cuts a long text with an
// ellipsis. Every text from a server or another player is shown as plain text.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QWidget>

class FriendsPanelModel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
struct InvitePrompt;

namespace lobby_look {
// A dark rounded panel with the given inner margin, for `#name`.
QString panel_css(const QString& name, int radius = 8, const QString& border = QStringLiteral("#3a2e22"));
// The small bordered button the lists build (Join, Invite, Accept).
QString list_button_css();
// A dark rounded one-line input.
QString input_css();
// A label of plain text in a colour and pixel size, in the display font
// when `display` (the screens' shared skin would otherwise give it the body font).
QLabel* plain_label(const QString& name, const QString& text, const QString& color, int px, QWidget* parent,
                    bool display = false);
// The style-sheet text of a plain label.
QString label_css(const QString& color, int px, bool display = false);
// Empties a list's layout but for its last item (the closing stretch). The
// rows leave their parent at once and are freed later, so a row whose own
// button asked for the rebuild is not freed under its press.
void clear_rows(QLayout* layout);
// A borderless, see-through area that scrolls `content` vertically only.
QScrollArea* vertical_scroll(const QString& name, QWidget* content, QWidget* parent);
} // namespace lobby_look

// A one-line label that ends a text too long for it with "…".
class ElidedLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return _text; }
    // The text as it is drawn at the current width.
    QString shown_text() const;
    void set_color(const QColor& c);
    // The font it draws with (the widget's own font until set).
    void set_draw_font(const QFont& f);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _text;
    QColor _color;
    QFont _draw_font;
    bool _has_draw_font = false;
    QFont draw_font() const { return _has_draw_font ? _draw_font : font(); }
};

// An on/off switch: a rounded track with a knob that sits right when on,
// and its caption beside it.
class ToggleSwitch : public QCheckBox
{
    Q_OBJECT
public:
    explicit ToggleSwitch(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// The friends panel: the add-friend row, the status line and the list.
class FriendsPanelView : public QFrame
{
    Q_OBJECT
public:
    FriendsPanelView(FriendsPanelModel* model, QWidget* parent = nullptr);
    QPushButton* add_button() const { return _add_button; }
    QLineEdit* add_input() const { return _add_input; }
    // Redraws the rows and the status line from the model.
    void render();

private:
    void submit();
    void render_rows();

    FriendsPanelModel* _model;
    QLineEdit* _add_input = nullptr;
    QPushButton* _add_button = nullptr;
    QLabel* _status = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _list_layout = nullptr;
};

// The invite overlay: the invite's text, Accept and Decline.
class InviteOverlayView : public QFrame
{
    Q_OBJECT
public:
    explicit InviteOverlayView(QWidget* parent = nullptr);
    void render(const InvitePrompt& prompt);
    QPushButton* accept_button() const { return _accept; }
    QPushButton* decline_button() const { return _decline; }
    // Centres itself in its parent.
    void place();

private:
    QLabel* _label = nullptr;
    QPushButton* _accept = nullptr;
    QPushButton* _decline = nullptr;
};
