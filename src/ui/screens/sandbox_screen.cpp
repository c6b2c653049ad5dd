/*
 * Builds the sandbox's widgets once and keeps them in step with a SandboxModel, which holds the
 * state. Input goes to the model through its slots, its filter fields or a direct call. Its
 * boards_changed, result_changed and fight_state_changed signals come back and redraw the boards,
 * the result line and the fight button. Catalogue buttons stay for the screen's life and are shown
 * or hidden by index, while board tiles are thrown away and made anew on each refresh. A tile can
 * therefore be replaced while it is still handling its own click, and the code defers its deletion
 * for that reason.
 */
#include "ui/screens/sandbox_screen.h"

#include "core/cards/minion_card.h"
#include "core/world.h"
#include "ui/screens/sandbox_model.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString BUTTON_CSS = QStringLiteral(
    "QPushButton{background:rgba(30,24,20,0.95); color:#e8dcc8; border:2px solid #a07030; border-radius:6px;"
    " padding:6px 12px; font-size:15px;}"
    "QPushButton:hover{border-color:#f0b040;}"
    "QPushButton:pressed{background:#8a4a22;}");

QString rgb(const QColor& c) { return c.name(); }
QString rgba(const QColor& c, double a)
{
    // The alpha is a fraction from 0 to 1, so a red of 200,50,50 at 0.3 gives
    // "rgba(200,50,50,0.3)". Chained .arg() calls do no harm here because the inserted values are
    // all numbers and cannot hold a place marker.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(a);
}

// One unit on a board: its name and stats; a right-click takes it off.
class UnitTile : public QLabel
{
public:
    // Reads the unit once, so `unit` must not be null. The tile is a snapshot: later changes to
    // the card's attack or health show when refresh_boards() makes a new tile, not before.
    UnitTile(MinionCard* unit, SandboxModel* model, QWidget* parent)
        : QLabel(parent), _unit(unit), _model(model)
    {
        setObjectName(QStringLiteral("SandboxUnit"));
        // Plain text keeps a card name that holds markup characters from being read as rich text.
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setFixedSize(112, 150);
        const QColor c = SandboxModel::faction_color(unit->faction);
        setStyleSheet(QStringLiteral("QLabel{background:#1e1814; color:#e8dcc8; border:2px solid %1;"
                                     " border-radius:8px; font-size:13px; padding:4px;}")
                          .arg(rgb(c)));
        // Joined, not chained .arg() calls: a name holding "%1" stays as it is.
        setText(unit->card_name + QStringLiteral("\n\n") + QString::number(unit->current_attack) + QStringLiteral(" / ")
                + QString::number(unit->current_health));
        setToolTip(QStringLiteral("Right-click to remove"));
    }

protected:
    // Other buttons, and a tile whose card is already gone, fall through to the label's own
    // handling. If the removal makes the model emit boards_changed, refresh_boards() runs inside
    // this call and discards this very tile; its deleteLater() is what keeps `this` valid until
    // the handler returns.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::RightButton || !_unit)
            return QLabel::mousePressEvent(event);
        // The card's own right-click handling first, then off the board; both
        // the card and this tile are freed after the event.
        QPointer<MinionCard> unit(_unit);
        // This call may end with the card destroyed. The QPointer then turns null, so the check
        // below skips the removal instead of passing on a dangling pointer.
        unit->handle_right_press();
        if (unit && _model)
            _model->remove_unit(unit);
        event->accept();
    }

private:
    // The tile owns neither the card nor the model. Both pointers clear themselves when their
    // object is destroyed, which matters because a discarded tile lives on until the event loop
    // deletes it.
    QPointer<MinionCard> _unit;
    QPointer<SandboxModel> _model;
};
} // namespace

// The model is made before any widget because the connections below need it, and as a child of the
// screen it is freed along with it.
SandboxScreen::SandboxScreen(World* world, QWidget* parent)
    : QWidget(parent), _model(new SandboxModel(world, this))
{
    setObjectName(QStringLiteral("Sandbox"));
    // A plain QWidget subclass paints its style sheet background only with this attribute set; the
    // panels below need it too.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#Sandbox{background:#14100d;} QLabel{color:#e8dcc8;}"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(16);

    // The catalogue with its filters.
    auto* catalog = new QWidget(this);
    catalog->setObjectName(QStringLiteral("CatalogPanel"));
    catalog->setAttribute(Qt::WA_StyledBackground, true);
    catalog->setStyleSheet(QStringLiteral(
        "#CatalogPanel{background:rgba(20,16,13,0.92); border:1px solid #a07030; border-radius:6px;}"
        "QLineEdit,QComboBox{background:#1e1814; color:#e8dcc8; border:1px solid #6a4a2e; padding:4px;"
        " font-size:14px;}"));
    catalog->setFixedWidth(340);
    auto* cl = new QVBoxLayout(catalog);
    cl->setContentsMargins(10, 10, 10, 10);
    _search = new QLineEdit(catalog);
    _search->setObjectName(QStringLiteral("SearchBox"));
    _search->setPlaceholderText(QStringLiteral("Search..."));
    cl->addWidget(_search);
    // The handler is connected after addItems() on purpose. Filling an empty combo box moves its
    // index from -1 to 0 and emits currentIndexChanged, and the handler would then read _type,
    // _faction and _tier while some are still null.
    auto make_combo = [&](const QString& name, const QStringList& items) {
        auto* c = new QComboBox(catalog);
        c->setObjectName(name);
        c->clear();
        c->addItems(items);
        cl->addWidget(c);
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // Whichever box changed, all three indexes are copied. They are positions in the
            // model's own option lists, so the items must be added in exactly that order.
            _model->type_filter = _type->currentIndex();
            _model->faction_filter = _faction->currentIndex();
            _model->tier_filter = _tier->currentIndex();
            _populate_catalog();
        });
        return c;
    };
    _type = make_combo(QStringLiteral("TypeFilter"), SandboxModel::TYPE_OPTIONS);
    _faction = make_combo(QStringLiteral("FactionFilter"), SandboxModel::FACTION_OPTIONS);
    _tier = make_combo(QStringLiteral("TierFilter"), SandboxModel::TIER_OPTIONS);
    auto* scroll = new QScrollArea(catalog);
    scroll->setObjectName(QStringLiteral("CardScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget() below hands it to the scroll area. Its layout has
    // to be in place before that call, or the contents may not show.
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("CardList"));
    _list->setAttribute(Qt::WA_StyledBackground, true);
    _list->setStyleSheet(QStringLiteral("#CardList{background:#14100d;}"));
    scroll->viewport()->setStyleSheet(QStringLiteral("background:#14100d;"));
    auto* list_layout = new QVBoxLayout(_list);
    list_layout->setContentsMargins(0, 0, 4, 0);
    list_layout->setSpacing(3);
    scroll->setWidget(_list);
    cl->addWidget(scroll, 1);
    outer->addWidget(catalog);
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        _model->search_text = text;
        _populate_catalog();
    });

    // The boards, the result and the buttons.
    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    // Makes one label and board pair and hands the label and the row back through the pointer
    // arguments. The row starts with a single stretch that stays its last item; refresh_boards()
    // counts on it being there.
    auto make_board = [&](const QString& label_name, const QString& board_name, QLabel** label,
                          QHBoxLayout** row) {
        *label = new QLabel(this);
        (*label)->setObjectName(label_name);
        (*label)->setTextFormat(Qt::PlainText);
        (*label)->setStyleSheet(QStringLiteral("font-size:18px; font-weight:bold; color:#e8dcc8;"));
        right->addWidget(*label);
        auto* board = new QWidget(this);
        board->setObjectName(board_name);
        board->setAttribute(Qt::WA_StyledBackground, true);
        // The rule names the board by its object name, so the background and border do not spread
        // to the tiles inside it.
        board->setStyleSheet(QStringLiteral("#%1{background:rgba(30,24,20,0.7); border:1px solid #4a3a2a;"
                                            " border-radius:8px;}").arg(board_name));
        board->setMinimumHeight(170);
        *row = new QHBoxLayout(board);
        (*row)->setContentsMargins(8, 8, 8, 8);
        (*row)->addStretch(1);
        right->addWidget(board);
    };
    make_board(QStringLiteral("OpponentLabel"), QStringLiteral("OpponentBoard"), &_opponent_label, &_opponent_row);
    make_board(QStringLiteral("PlayerLabel"), QStringLiteral("PlayerBoard"), &_player_label, &_player_row);

    _result = new QLabel(this);
    _result->setObjectName(QStringLiteral("ResultLabel"));
    _result->setTextFormat(Qt::PlainText);
    _result->setAlignment(Qt::AlignCenter);
    _result->setMinimumHeight(40);
    right->addWidget(_result);

    auto* buttons = new QHBoxLayout;
    auto make_button = [&](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setStyleSheet(BUTTON_CSS);
        b->setMinimumHeight(44);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* back = make_button(QStringLiteral("BackButton"), QStringLiteral("Back"));
    // A start text only: refresh_boards() at the end of the constructor replaces it with the
    // model's. The checked state means that cards go to the opponent's board, as its toggled
    // signal feeds set_target_opponent().
    _toggle = make_button(QStringLiteral("TargetToggle"), QStringLiteral("Adding to: YOUR Board"));
    _toggle->setCheckable(true);
    QPushButton* reset = make_button(QStringLiteral("ResetButton"), QStringLiteral("Reset"));
    _fight = make_button(QStringLiteral("FightButton"), QStringLiteral("FIGHT"));
    // Replaces the sheet make_button() has just set, and adds a disabled look because the model
    // can switch this button off.
    _fight->setStyleSheet(QStringLiteral(
        "QPushButton{background:rgba(26,64,26,0.95); color:#c8ffc0; border:2px solid #4cb240; border-radius:6px;"
        " padding:6px 18px; font-size:15px; font-weight:bold;}"
        "QPushButton:hover{background:rgba(40,96,36,0.98);}"
        "QPushButton:pressed{background:#8a4a22;}"
        "QPushButton:disabled{background:#2a2a24; color:#7a7a70; border-color:#4a4a40;}"));
    right->addLayout(buttons);
    right->addStretch(1);
    outer->addLayout(right, 1);

    // The screen does not change scenes itself; it names the wanted one and leaves the change to
    // whoever listens.
    connect(back, &QPushButton::clicked, this, [this] { emit scene_requested(QStringLiteral("creative_menu")); });
    connect(_toggle, &QPushButton::toggled, _model, &SandboxModel::set_target_opponent);
    connect(reset, &QPushButton::clicked, _model, &SandboxModel::reset);
    connect(_fight, &QPushButton::clicked, _model, &SandboxModel::fight);
    connect(_model, &SandboxModel::boards_changed, this, &SandboxScreen::refresh_boards);
    connect(_model, &SandboxModel::result_changed, this, &SandboxScreen::refresh_result);
    connect(_model, &SandboxModel::fight_state_changed, this, [this] { _fight->setEnabled(_model->fight_enabled()); });

    // The entries must exist before they can be filtered. The boards are drawn by hand once, as no
    // signal has asked for it yet; the result line stays empty until the model's first
    // result_changed.
    build_entries();
    _populate_catalog();
    refresh_boards();
}

// Meant to run once, from the constructor: a second run would append a second set of buttons. A
// button's place in _entries is its candidate index, which _populate_catalog() passes to the
// model, so no record may be skipped or reordered here.
void SandboxScreen::build_entries()
{
    const CardList all = _model->candidates();
    // The cast is unchecked and relies on the constructor having given _list a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(_list->layout());
    for (const CardRecord& r : all) {
        auto* b = new QPushButton(SandboxModel::entry_text(r), _list);
        b->setObjectName(QStringLiteral("CatalogEntry"));
        b->setMinimumHeight(28);
        const QColor c = SandboxModel::faction_color(rec::get_string(r, QStringLiteral("faction"), QStringLiteral("Neutral")));
        // All four colours go into one .arg() call. The border uses the faction colour at 0.3
        // opacity when idle and 0.7 under the pointer.
        b->setStyleSheet(QStringLiteral("QPushButton{text-align:left; font-size:12px; color:%1; background:#1a1511;"
                                        " border:1px solid %2; border-radius:3px; padding:2px 6px;}"
                                        "QPushButton:hover{color:%3; border-color:%4;}")
                             .arg(rgb(c), rgba(c, 0.3), rgb(c.lighter(130)), rgba(c, 0.7)));
        // The record is captured by value, because `all` is gone by the time a click arrives.
        connect(b, &QPushButton::clicked, _model, [this, r] { _model->add_card(r); });
        layout->addWidget(b);
        _entries.append(b);
    }
    // Takes up the spare height, so a short filtered list stays at the top instead of spreading
    // out.
    layout->addStretch(1);
}

void SandboxScreen::_populate_catalog()
{
    for (int i = 0; i < _entries.size(); ++i)
        _entries.at(i)->setVisible(_model->passes(i));
}

void SandboxScreen::refresh_boards()
{
    auto fill = [this](QHBoxLayout* row, const QList<MinionCard*>& units) {
        // Stops at one item, which is the trailing stretch. With three tiles the row counts 4,
        // three are taken from the front and the stretch remains.
        while (row->count() > 1) {
            QLayoutItem* item = row->takeAt(0);
            if (QWidget* w = item->widget()) {
                // Deletion waits for the event loop, so without hiding it first the old tile could
                // still be painted among the new ones.
                w->hide();
                w->deleteLater(); // the tile may be inside its own event
            }
            // takeAt() hands over the layout item, and deleting that does not delete the widget it
            // held.
            delete item;
        }
        // Inserting at 0, 1, 2 and so on puts the tiles in board order ahead of the stretch, which
        // keeps them to the left.
        int i = 0;
        for (MinionCard* unit : units)
            row->insertWidget(i++, new UnitTile(unit, _model, row->parentWidget()));
    };
    fill(_player_row, _model->player_board());
    fill(_opponent_row, _model->opponent_board());
    _player_label->setText(_model->player_label());
    _opponent_label->setText(_model->opponent_label());
    _toggle->setText(_model->toggle_text());
    // The added rule comes after the one in BUTTON_CSS with equal weight, so its text colour wins
    // while border, padding and hover stay. The sheet is rebuilt from the constant each time, so
    // rules do not pile up.
    _toggle->setStyleSheet(BUTTON_CSS + QStringLiteral("QPushButton{color:%1;}").arg(rgb(_model->toggle_color())));
}

void SandboxScreen::refresh_result()
{
    _result->setText(_model->result_text());
    _result->setStyleSheet(QStringLiteral("font-size:20px; font-weight:bold; color:%1;").arg(rgb(_model->result_color())));
}
