/*
 * Builds the side panel with its log and chat tabs and turns incoming lines into coloured runs of
 * text. Log lines come stamped from the model to on_line; chat comes through add_chat_line, from
 * send_chat for the player's own messages and from receive_chat_message for the others. Both paths
 * end in append_line. What is visible depends on the collapsed flag and the active tab, and the
 * panel's size on the parent's height; apply_geometry brings these together on every collapse,
 * expansion and parent resize.
 */
#include "ui/match/combat_log.h"

#include "core/base/frame_tick.h"
#include "core/match_screen/game_manager.h"
#include "core/ports.h"
#include "core/world.h"
#include "services/network_manager.h"
#include "ui/match/atmosphere.h"
#include "ui/ui_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

constexpr int LEFT_EDGE = 10;
constexpr int COLLAPSED_WIDTH = 60;
constexpr int COLLAPSED_HEIGHT = 32;
constexpr int EXPANDED_WIDTH = 200;
const QString MINUS_SIGN = QStringLiteral("\u2212");

// One run of text in the panel's own colour and weight. Text goes in as
// text, never as markup, so brackets, angle brackets and ampersands from
// players show as written.
struct Run
{
    QString text;
    QString color;
    bool bold = false;
    int size_px = 0;
};

// What one line shows of a text: at most MAX_SHOWN_CHARS characters, a
// longer text ending in an ellipsis. The narrow panel shows a few dozen
// characters a row; a line of a hundred thousand would be laid out again
// at every resize and scroll.
QString shown(const QString& text)
{
    // With a limit of 200, a text of 200 characters passes whole; one of 201 keeps its first 199
    // and gains the ellipsis, which makes 200 again.
    if (text.size() <= CombatLog::MAX_SHOWN_CHARS)
        return text;
    return text.left(CombatLog::MAX_SHOWN_CHARS - 1) + QChar(0x2026);
}

// Adds one line of runs (or, for none, only a line feed) at the end of the
// area. Appending touches the last block only, whatever the area holds.
void append_line(QPlainTextEdit* area, const QList<Run>& runs)
{
    QTextCursor c(area->document());
    c.movePosition(QTextCursor::End);
    // One edit block around the whole line lets the document take it as a single change instead of
    // one change per run.
    c.beginEditBlock();
    for (const Run& r : runs) {
        QTextCharFormat f;
        if (!r.color.isEmpty())
            f.setForeground(QColor(r.color));
        f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
        if (r.size_px > 0)
            f.setProperty(QTextFormat::FontPixelSize, r.size_px);
        // The cap counts for each run by itself, so the stamp and the name take nothing from the
        // message's share.
        c.insertText(shown(r.text), f);
    }
    // Closes the line by opening an empty block with default formats, where the next call starts
    // writing. With no runs this is all that happens, and a blank line remains.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.endEditBlock();
}

// The round header's double rule is drawn small enough to fit beside its
// stamp on one line of the narrow panel, so it reads as a rule, not as text.
int rule_size_px(const LogLine& line)
{
    // Matches a line of exactly 32 rule characters and nothing else. A result of 0 sets no size in
    // append_line, so the line keeps the area's own font size.
    static const QString rule(32, QChar(0x2550));
    return line.text == rule ? 6 : 0;
}

QString tab_style(bool active)
{
    const QString color = active ? QStringLiteral("#D4A842") : QStringLiteral("#666666");
    const QString hover = active ? QStringLiteral("#E6BF59") : QStringLiteral("#999999");
    return QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 2px 4px; }"
                          "QPushButton:hover { color: %2; }")
        .arg(color, hover);
}

QPlainTextEdit* make_area(const QString& name, QWidget* parent)
{
    // A plain-text area lays out only the lines it shows, and drops the
    // oldest beyond its line limit; the whole log stays in the plain copy.
    auto* area = new QPlainTextEdit(parent);
    area->setObjectName(name);
    area->setReadOnly(true);
    area->setMaximumBlockCount(CombatLog::MAX_SHOWN_LINES);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The horizontal scroll bar is off, so a word wider than the panel has to break inside; its
    // end could not be reached otherwise.
    area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; color: #CCCCCC;"
                                       " font-size: 10px; }"
                                       "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                                       "QScrollBar::handle:vertical { background: #4A4038; border-radius: 3px;"
                                       " min-height: 20px; }"
                                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                                       " { background: transparent; }"));
    return area;
}

} // namespace

CombatLog::CombatLog(World* world, QWidget* parent) : QWidget(parent), _world(world)
{
    setObjectName(QStringLiteral("CombatLog"));
    setAttribute(Qt::WA_StyledBackground, true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(2);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(2);
    auto* toggle = new KeptBoxButton(this);
    toggle->keep_label(true);
    _toggle = toggle;
    _toggle->setObjectName(QStringLiteral("ToggleButton"));
    UITheme::style_button_secondary(_toggle);
    _log_tab = new QPushButton(QStringLiteral("Log"), this);
    _log_tab->setObjectName(QStringLiteral("LogTab"));
    _chat_tab = new QPushButton(QStringLiteral("Chat"), this);
    _chat_tab->setObjectName(QStringLiteral("ChatTab"));
    // The dot is a child of the chat tab but in no layout, so apply_geometry places it by hand.
    // Being a child, it also disappears with the tab when the panel collapses.
    _unread_dot = new QWidget(_chat_tab);
    _unread_dot->setObjectName(QStringLiteral("UnreadDot"));
    _unread_dot->setFixedSize(6, 6);
    _unread_dot->setAttribute(Qt::WA_StyledBackground, true);
    // A click on the dot goes through to the chat tab under it.
    _unread_dot->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    _unread_dot->setStyleSheet(QStringLiteral("background: #E04A3A; border-radius: 3px;"));
    _unread_dot->hide();
    header->addWidget(_toggle);
    header->addWidget(_log_tab);
    header->addWidget(_chat_tab);
    header->addStretch(1);
    root->addLayout(header);

    _log_text = make_area(QStringLiteral("LogText"), this);
    root->addWidget(_log_text, 1);

    _chat_box = new QWidget(this);
    auto* chat_layout = new QVBoxLayout(_chat_box);
    chat_layout->setContentsMargins(0, 0, 0, 0);
    chat_layout->setSpacing(2);
    _chat_text = make_area(QStringLiteral("ChatText"), _chat_box);
    chat_layout->addWidget(_chat_text, 1);
    auto* input_row = new QHBoxLayout();
    input_row->setContentsMargins(0, 0, 0, 0);
    input_row->setSpacing(2);
    _chat_input = new QLineEdit(_chat_box);
    _chat_input->setObjectName(QStringLiteral("ChatInput"));
    _send = new QPushButton(QStringLiteral("Send"), _chat_box);
    _send->setObjectName(QStringLiteral("SendButton"));
    _chat_input->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(20,18,16,220); color: #DDDDDD;"
                                              " border: 1px solid #403833; border-radius: 3px; padding: 2px 4px; }"
                                              "QLineEdit:focus { border-color: #D4A842; }"));
    _send->setStyleSheet(QStringLiteral("QPushButton { background: rgba(51,46,36,230); color: #D4A842;"
                                        " border: 1px solid #665533; border-radius: 3px; padding: 2px 8px; }"
                                        "QPushButton:hover { border-color: #D4A842; }"));
    input_row->addWidget(_chat_input, 1);
    input_row->addWidget(_send);
    chat_layout->addLayout(input_row);
    root->addWidget(_chat_box, 1);

    connect(_toggle, &QPushButton::clicked, this, [this] { set_collapsed(!_collapsed); });
    connect(_log_tab, &QPushButton::clicked, this, &CombatLog::show_log_tab);
    connect(_chat_tab, &QPushButton::clicked, this, &CombatLog::show_chat_tab);
    connect(_send, &QPushButton::clicked, this, &CombatLog::send_chat);
    connect(_chat_input, &QLineEdit::returnPressed, this, &CombatLog::send_chat);

    // The order counts here: on_line writes into _log_text, so the area must exist before the
    // model can emit, and the signal is connected before start() so that lines emitted during the
    // start are shown too.
    _model = new CombatLogModel(world, this);
    connect(_model, &CombatLogModel::line_appended, this, &CombatLog::on_line);
    _log_text->clear();
    _chat_text->clear();
    _model->start();

    // The panel works out its own geometry from the parent's height, so it watches the parent for
    // resizes.
    if (parent)
        parent->installEventFilter(this);
    update_tab_colors();
    // This comes last because apply_geometry touches the toggle, both tabs, both areas and the
    // dot, which all have to exist by now.
    set_collapsed(true);
}

void CombatLog::log_board_states()
{
    // _world is a guarded pointer, so a world already destroyed ends here just as a missing game
    // does.
    GameManager* gm = _world ? _world->game : nullptr;
    if (!gm)
        return;
    _model->log_board_states(gm->player_board, gm->opponent_board);
}

void CombatLog::on_line(const QString& stamp, const LogLine& line)
{
    // A blank line gets no stamp either: the empty run list leaves just the line feed.
    if (line.blank)
        append_line(_log_text, {});
    else
        append_line(_log_text, {{stamp + QLatin1Char(' '), CombatLogText::STAMP_COLOR},
                                {line.text, line.color, line.bold, rule_size_px(line)}});
    scroll_later(_log_text);
}

void CombatLog::add_chat_line(const QString& name, const QString& name_color, const QString& text)
{
    append_line(_chat_text, {{_model->stamp() + QLatin1Char(' '), CombatLogText::STAMP_COLOR},
                             {shown(name) + QLatin1Char(' '), name_color, true},
                             {text, {}, false}});
}

void CombatLog::send_chat()
{
    // Input made of spaces alone trims to nothing and is not sent.
    const QString text = _chat_input->text().trimmed();
    if (text.isEmpty())
        return;
    // A line that did not go out (the server client drops it while not
    // connected) is not echoed as if sent: it stays in the input to try again.
    NetworkLink* net = _world ? _world->network : nullptr;
    if (!net || !net->send_json({{QStringLiteral("type"), QStringLiteral("chat_message")}, {QStringLiteral("text"), text}}))
        return;
    _chat_input->clear();
    const QString own = net->local_username;
    add_chat_line(own.isEmpty() ? QStringLiteral("You") : own, CombatLogText::OWN_NAME_COLOR, text);
}

void CombatLog::receive_chat_message(const QString& sender, const QString& text)
{
    add_chat_line(sender, CombatLogText::SENDER_COLOR, text);
    // Only the active tab decides here, not whether the panel is collapsed. Opening the chat tab
    // is what clears the dot again.
    if (_active_tab != QLatin1String("chat"))
        _unread_dot->show();
    scroll_later(_chat_text);
}

void CombatLog::listen_to_chat(NetworkLink* network)
{
    // Calling this twice with the same client makes no second connection, so a message is not
    // shown twice.
    if (network)
        connect(network, &NetworkLink::chat_message_received, this, &CombatLog::receive_chat_message,
                Qt::UniqueConnection);
}

// isHidden() asks about the dot's own state. isVisible() would be false whenever the chat tab
// around it is hidden, even with unread chat waiting.
bool CombatLog::unread_dot_shown() const { return !_unread_dot->isHidden(); }

void CombatLog::set_collapsed(bool collapsed)
{
    _collapsed = collapsed;
    apply_geometry();
}

void CombatLog::apply_geometry()
{
    // Without a parent the panel's own height stands in for the screen's.
    const int screen_h = parentWidget() ? parentWidget()->height() : height();
    if (_collapsed) {
        _toggle->setText(QStringLiteral("Chat"));
        _toggle->setMinimumSize(50, 24);
        _log_tab->hide();
        _chat_tab->hide();
        _log_text->hide();
        _chat_box->hide();
        setStyleSheet(QStringLiteral("#CombatLog { background: transparent; }"));
        // On a screen 800 px high the top is 360 - 16 = 344, so the 32 px strip is centred on 45 %
        // of the height.
        setGeometry(LEFT_EDGE, int(screen_h * 0.45) - COLLAPSED_HEIGHT / 2, COLLAPSED_WIDTH, COLLAPSED_HEIGHT);
        layout()->setContentsMargins(0, 0, 0, 0);
    } else {
        _toggle->setText(MINUS_SIGN);
        _toggle->setMinimumSize(32, 0);
        _log_tab->show();
        _chat_tab->show();
        // Tabs can be switched while the panel is collapsed, so the matching area is chosen here
        // on expansion.
        _log_text->setVisible(_active_tab == QLatin1String("log"));
        _chat_box->setVisible(_active_tab == QLatin1String("chat"));
        setStyleSheet(QStringLiteral("#CombatLog { background: %1; border: 1px solid %2; border-radius: 4px; }")
                          .arg(UITheme::css_color(UITheme::PANEL_BG), UITheme::css_color(UITheme::BORDER_DEFAULT)));
        const int top = int(screen_h * 0.3);
        // On a screen 800 px high the panel runs from 240 to 640, which is 400 px tall.
        setGeometry(LEFT_EDGE, top, EXPANDED_WIDTH, int(screen_h * 0.8) - top);
        layout()->setContentsMargins(4, 4, 4, 4);
    }
    // The dot sits at the chat tab's top right corner.
    _unread_dot->move(std::max(0, _chat_tab->sizeHint().width() - 8), 2);
}

void CombatLog::show_log_tab()
{
    _active_tab = QStringLiteral("log");
    // While collapsed, the choice is just stored; showing an area now would put it inside the
    // small collapsed strip.
    if (!_collapsed) {
        _log_text->show();
        _chat_box->hide();
    }
    update_tab_colors();
    scroll_later(_log_text);
}

void CombatLog::show_chat_tab()
{
    _active_tab = QStringLiteral("chat");
    if (!_collapsed) {
        _chat_box->show();
        _log_text->hide();
    }
    _unread_dot->hide();
    _chat_input->setFocus();
    update_tab_colors();
    scroll_later(_chat_text);
}

void CombatLog::update_tab_colors()
{
    _log_tab->setStyleSheet(tab_style(_active_tab == QLatin1String("log")));
    _chat_tab->setStyleSheet(tab_style(_active_tab == QLatin1String("chat")));
}

void CombatLog::scroll_later(QPlainTextEdit* area)
{
    if (!_world || !_world->frames)
        return;
    // Right after an append or a tab switch the scroll bar may still hold its old maximum, so the
    // jump waits for the deferred call. By then the area can be gone or hidden, hence the two
    // checks.
    QPointer<QPlainTextEdit> target = area;
    _world->frames->defer(area, [target] {
        if (target && target->isVisible())
            target->verticalScrollBar()->setValue(target->verticalScrollBar()->maximum());
    });
}

bool CombatLog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        apply_geometry();
    // The base class does not swallow the event, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
