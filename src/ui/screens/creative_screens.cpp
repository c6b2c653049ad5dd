/*
 * Lays out two screens in code: a menu with two mode panels, and a set-up form with sliders and
 * faction boxes. Small helpers make the panels, texts and buttons so that both screens look alike.
 * Neither screen switches to another itself; a press ends in `scene_requested` with the name of
 * the wanted screen. The form keeps its values in a CustomRunModel: sliders write its fields,
 * boxes call set_ticked(), Start calls start(), and the model's `changed` signal brings the
 * heading up to date.
 */
#include "ui/screens/creative_screens.h"

#include "core/world.h"
#include "ui/screens/custom_run_model.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// Bare declarations without a selector; each screen wraps them in its own "#name{...}" rule so
// that child widgets do not take the background.
const QString SCREEN_CSS = QStringLiteral("background:#14100d;");

// Dark fill, brown border, warm text; lighter with an amber border on hover;
// orange with white text while pressed.
QString menu_button_css()
{
    return QStringLiteral(
        "QPushButton{background:rgba(30,24,20,0.95); color:#e8dcc8; border:2px solid #6a4a2e; border-radius:6px;"
        " padding:6px 12px; font-size:18px;}"
        "QPushButton:hover{background:rgba(52,42,34,0.98); color:#fff4e0; border-color:#e0a040;}"
        "QPushButton:pressed{background:#c8641e; color:#ffffff; border-color:#ff9a3a;}");
}

// Makes a framed box with a vertical layout already in place, which callers reach through
// panel->layout(). The name is both object name and style selector, so the border is drawn on the
// panel alone and not on every widget inside it.
QWidget* make_panel(const QString& name, QWidget* parent, int h_margin, int v_margin)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    // Makes Qt draw the style sheet's background and border for this widget.
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral("#%1{background:rgba(20,16,13,0.85); border:2px solid #6a4a2e;"
                                        " border-radius:10px;}")
                             .arg(name));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(h_margin, v_margin, h_margin, v_margin);
    layout->setSpacing(12);
    return panel;
}

QLabel* make_text(const QString& text, const QString& css, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(css);
    return l;
}

// Callers may set another style sheet afterwards; that replaces this one whole, so it must repeat
// the padding and font size it wants to keep.
QPushButton* make_button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setStyleSheet(menu_button_css());
    b->setMinimumHeight(44);
    return b;
}
} // namespace

// ---------------------------------------------------------------------------

CreativeMenu::CreativeMenu(World*, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CreativeMenu"));
    setAttribute(Qt::WA_StyledBackground, true);
    // The selector must match the object name set above, or the background is not applied.
    setStyleSheet(QStringLiteral("#CreativeMenu{%1}").arg(SCREEN_CSS));
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    outer->addWidget(make_text(QStringLiteral("CREATIVE"),
                               QStringLiteral("color:#d08a4a; font-size:48px; font-weight:bold;"), this),
                     0, Qt::AlignHCenter);
    outer->addSpacing(24);

    auto* modes = new QWidget(this);
    modes->setObjectName(QStringLiteral("ModeContainer"));
    auto* row = new QHBoxLayout(modes);
    row->setSpacing(32);
    // Adds one mode: title, text and a button that asks for the screen `target`. It captures the
    // constructor's locals by reference, so it may only be used while the constructor runs.
    auto add_mode = [&](const QString& panel_name, const QString& layout_name, const QString& title,
                        const QString& blurb, const QString& button_name, const QString& caption,
                        const QString& target) {
        QWidget* panel = make_panel(panel_name, modes, 20, 20);
        panel->layout()->setObjectName(layout_name);
        panel->setFixedWidth(380);
        // The cast relies on make_panel() giving its panel a QVBoxLayout.
        auto* column = static_cast<QVBoxLayout*>(panel->layout());
        column->addWidget(make_text(title, QStringLiteral("color:#e8dcc8; font-size:26px; font-weight:bold;"), panel));
        column->addWidget(make_text(blurb, QStringLiteral("color:#9a8a74; font-size:15px;"), panel));
        // Takes up the spare height, so the buttons of both panels sit at the bottom even when
        // their texts wrap to different numbers of lines.
        column->addStretch(1);
        QPushButton* b = make_button(button_name, caption, panel);
        // `target` is copied into the handler because the click comes long after this call has
        // returned.
        connect(b, &QPushButton::clicked, this, [this, target] { emit scene_requested(target); });
        column->addWidget(b);
        row->addWidget(panel);
    };
    // The last argument is the screen name sent out on a click; whoever handles `scene_requested`
    // has to know it in this exact spelling.
    add_mode(QStringLiteral("SandboxPanel"), QStringLiteral("SandboxLayout"), QStringLiteral("Sandbox"),
             QStringLiteral("Build two boards from the whole catalogue and let the server fight them."),
             QStringLiteral("SandboxButton"), QStringLiteral("Open Sandbox"), QStringLiteral("sandbox"));
    add_mode(QStringLiteral("CustomRunPanel"), QStringLiteral("CustomRunLayout"), QStringLiteral("Custom Run"),
             QStringLiteral("Shape an offline match: health, workshop level, Scrap, opponents and factions."),
             QStringLiteral("CustomRunButton"), QStringLiteral("Custom Run"), QStringLiteral("custom_run_config"));
    outer->addWidget(modes, 0, Qt::AlignHCenter);
    outer->addSpacing(24);
    QPushButton* back = make_button(QStringLiteral("BackButton"), QStringLiteral("Back"), this);
    back->setFixedWidth(200);
    connect(back, &QPushButton::clicked, this, [this] { emit scene_requested(QStringLiteral("main_menu")); });
    outer->addWidget(back, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

// ---------------------------------------------------------------------------

CustomRunScreen::CustomRunScreen(World* world, QWidget* parent)
    : QWidget(parent), _model(new CustomRunModel(world, this))
{
    setObjectName(QStringLiteral("CustomRunConfig"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#CustomRunConfig{%1}").arg(SCREEN_CSS));
    // Passes the model's request on as the screen's own signal, so a listener needs to connect to
    // the screen only.
    connect(_model, &CustomRunModel::scene_requested, this, &CustomRunScreen::scene_requested);
    // refresh_header() uses `_header`, which is still null here. Nothing may make the model emit
    // `changed` until the label has been created further down.
    connect(_model, &CustomRunModel::changed, this, &CustomRunScreen::refresh_header);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addWidget(make_text(QStringLiteral("CUSTOM RUN"),
                               QStringLiteral("color:#d08a4a; font-size:40px; font-weight:bold;"), this),
                     0, Qt::AlignHCenter);

    QWidget* panel = make_panel(QStringLiteral("ConfigPanel"), this, 24, 20);
    panel->setMaximumWidth(760);
    auto* scroll = new QScrollArea(panel);
    // Lets the body grow to the width of the scroll area; without it the body would stay at its
    // own size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    auto* body = new QWidget;
    body->setStyleSheet(QStringLiteral("background:transparent;"));
    auto* config = new QVBoxLayout(body);
    config->setObjectName(QStringLiteral("ConfigLayout"));
    config->setSpacing(14);
    // The body has its layout by now, which Qt needs before setWidget() for the content to show.
    // The scroll area owns the body from here on.
    scroll->setWidget(body);
    panel->layout()->addWidget(scroll);

    // One row per value: label, slider, value text.
    auto add_slider = [&](const QString& row_name, const QString& prefix, const QString& label, int lo, int hi,
                          double* value, QString (*text)(double)) {
        auto* row = new QWidget(body);
        row->setObjectName(row_name);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        QLabel* l = make_text(label, QStringLiteral("color:#e8dcc8; font-size:16px;"), row);
        l->setMinimumWidth(200);
        h->addWidget(l);
        auto* slider = new QSlider(Qt::Horizontal, row);
        // The prefix names both widgets of the row: "Health" gives "HealthSlider" and
        // "HealthValue".
        slider->setObjectName(prefix + QStringLiteral("Slider"));
        slider->setRange(lo, hi);
        // The slider clamps to its range and is not connected yet. A model default outside lo to
        // hi would therefore show clamped on the slider, while the model and the text kept the old
        // number. The present defaults of 30, 1, 3 and 7 all fit.
        slider->setValue(int(*value));
        h->addWidget(slider, 1);
        QLabel* shown = make_text(text(*value), QStringLiteral("color:#e8dcc8; font-size:16px;"), row);
        shown->setObjectName(prefix + QStringLiteral("Value"));
        shown->setMinimumWidth(60);
        h->addWidget(shown);
        // `value` points at a field of the model, which is a child of this screen. The write does
        // not emit `changed`, and needs no refresh because the heading does not depend on the
        // numbers; start() reads the fields when pressed.
        connect(slider, &QSlider::valueChanged, this, [value, shown, text](int v) {
            *value = v;
            shown->setText(text(v));
        });
        config->addWidget(row);
    };
    add_slider(QStringLiteral("HealthRow"), QStringLiteral("Health"), QStringLiteral("Starting Health"), 1, 60,
               &_model->health, &CustomRunModel::number_text);
    // Uses level_text(), so the value 1 reads "Lv.1" where the other rows show the bare number.
    add_slider(QStringLiteral("TierRow"), QStringLiteral("Tier"), QStringLiteral("Workshop Level"), 1, 6,
               &_model->workshop_level, &CustomRunModel::level_text);
    add_slider(QStringLiteral("ScrapRow"), QStringLiteral("Scrap"), QStringLiteral("Starting Scrap"), 0, 10,
               &_model->scrap, &CustomRunModel::number_text);
    add_slider(QStringLiteral("AIRow"), QStringLiteral("AI"), QStringLiteral("AI Opponents"), 1, 7,
               &_model->num_ai, &CustomRunModel::number_text);

    // Gets its colour from refresh_header() at the end of the constructor.
    _header = make_text(CustomRunModel::HEADER_TEXT, QString(), body);
    _header->setObjectName(QStringLiteral("FactionHeader"));
    config->addWidget(_header);
    auto* grid_host = new QWidget(body);
    auto* grid = new QGridLayout(grid_host);
    grid_host->setObjectName(QStringLiteral("FactionGrid"));
    int i = 0;
    for (const QString& f : CustomRunModel::ALL_FACTIONS) {
        auto* box = new QCheckBox(f, grid_host);
        // Spaces are dropped, so "The Pack" becomes "Faction_ThePack". The name is copied first
        // because remove() edits the string in place.
        box->setObjectName(QStringLiteral("Faction_") + QString(f).remove(QLatin1Char(' ')));
        // Matches the model, which starts with every faction ticked. It is set before the
        // connection is made, so it sends nothing to the model.
        box->setChecked(true);
        const QString c = CustomRunModel::faction_color(f).name();
        // The single arg() call fills every %1, so text, border and ticked fill share the
        // faction's colour.
        box->setStyleSheet(QStringLiteral("QCheckBox{color:%1; font-size:13px;} QCheckBox:hover{color:%1;}"
                                          "QCheckBox::indicator{width:14px; height:14px; background:#1e1814;"
                                          " border:2px solid %1; border-radius:3px;}"
                                          "QCheckBox::indicator:checked{background:%1;}")
                               .arg(c));
        connect(box, &QCheckBox::toggled, this, [this, f](bool on) { _model->set_ticked(f, on); });
        // Three boxes to a row: index 4, "The Parish", lands in row 1, column 1, and the nine
        // factions fill a 3 by 3 grid.
        grid->addWidget(box, i / 3, i % 3);
        ++i;
    }
    config->addWidget(grid_host);
    config->addStretch(1);
    // Shares the spare height with the stretch after the buttons, which keeps panel and buttons
    // together between the two.
    outer->addStretch(1);
    outer->addWidget(panel, 0, Qt::AlignHCenter);
    panel->setMinimumWidth(600);
    panel->setMinimumHeight(420);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("ButtonRow"));
    auto* h = new QHBoxLayout(buttons);
    QPushButton* back = make_button(QStringLiteral("BackButton"), QStringLiteral("Back"), buttons);
    QPushButton* start = make_button(QStringLiteral("StartButton"), QStringLiteral("Start"), buttons);
    // Replaces the common button look to give this pair colours of their own.
    back->setStyleSheet(QStringLiteral(
        "QPushButton{background:rgba(30,24,20,0.95); color:#e8dcc8; border:2px solid #6a4a2e; border-radius:6px;"
        " padding:6px 12px; font-size:18px;}"
        "QPushButton:hover{background:rgba(60,44,32,0.98); border-color:#c08040;}"
        "QPushButton:pressed{background:#7a3a24; border-color:#a04a2a;}"));
    start->setStyleSheet(QStringLiteral(
        "QPushButton{background:rgba(26,51,26,0.95); color:#b2ffa6; border:2px solid rgba(76,178,64,0.8);"
        " border-radius:6px; padding:6px 12px; font-size:18px; font-weight:bold;}"
        "QPushButton:hover{background:rgba(38,76,31,0.98); border-color:#66d94c;}"
        "QPushButton:pressed{background:#7a3a24; border-color:#a04a2a;}"));
    back->setFixedWidth(180);
    start->setFixedWidth(180);
    h->addWidget(back);
    h->addSpacing(24);
    h->addWidget(start);
    connect(back, &QPushButton::clicked, this, [this] { emit scene_requested(QStringLiteral("creative_menu")); });
    // The result is not needed here: on refusal the model emits `changed` and the heading shows
    // the warning; on success it emits `scene_requested`.
    connect(start, &QPushButton::clicked, _model, [this] { _model->start(); });
    outer->addWidget(buttons, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    // First fill of the heading, since the model has not emitted `changed` yet.
    refresh_header();
}

// The model is a child and still alive here. Closing it now drops a pending warning reset before
// the label and the rest of the screen are deleted.
CustomRunScreen::~CustomRunScreen() { _model->close(); }

// Runs on every `changed`, ticks included. Ticking a box does not alter the model's heading, so a
// warning stays up until its reset, even once a third faction is ticked.
void CustomRunScreen::refresh_header()
{
    _header->setText(_model->header_text());
    _header->setStyleSheet(QStringLiteral("color:%1; font-size:18px; font-weight:bold;").arg(_model->header_color().name()));
}
