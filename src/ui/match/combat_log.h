#pragma once
// The combat log panel of the match screen ("CombatLog"): a collapsible side
// panel with two tabs, the match log (every `combat_log_message`, stamped
// with the match time and coloured by its tag, plus round headers and board
// listings) and the in-match chat. What the log says and when it is
// uploaded is decided by CombatLogModel; this widget renders and asks.
//
// Everything that comes from outside (log lines, names, chat) enters the
// areas as text, never as markup: the only formatting there is the panel's
// own colours and bold. Each area shows its last MAX_SHOWN_LINES lines, each
// cut to MAX_SHOWN_CHARS characters, so a line costs the same to add
// however long the match; the model's plain copy keeps the whole log.

#include "core/match/combat_log_model.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

class NetworkLink;
class QLineEdit;
class QPushButton;
class World;

class CombatLog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MAX_SHOWN_LINES = 500;
    static constexpr int MAX_SHOWN_CHARS = 200;

    // `parent` is the match screen; the panel places itself against it.
    explicit CombatLog(World* world, QWidget* parent = nullptr);

    // Both boards of the current fight, from the match screen's controller;
    // nothing without both boards.
    void log_board_states();
    // A chat line from another player.
    void receive_chat_message(const QString& sender, const QString& text);
    // Hears the server client's incoming chat (the online set-up calls it).
    void listen_to_chat(NetworkLink* network);

    // Sends what the chat input holds (the send button and Enter).
    void send_chat();
    void set_collapsed(bool collapsed);
    void show_log_tab();
    void show_chat_tab();

    CombatLogModel* model() const { return _model; }
    const QString& plain_log() const { return _model->plain_log; }
    bool has_submitted() const { return _model->has_submitted; }
    QString active_tab() const { return _active_tab; }
    bool is_collapsed() const { return _collapsed; }
    bool unread_dot_shown() const;

    QPlainTextEdit* log_area() const { return _log_text; }
    QPlainTextEdit* chat_area() const { return _chat_text; }
    QLineEdit* chat_input() const { return _chat_input; }

    // Applies the collapsed or expanded size and place against the screen.
    void apply_geometry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void on_line(const QString& stamp, const LogLine& line);
    void add_chat_line(const QString& name, const QString& name_color, const QString& text);
    void update_tab_colors();
    void scroll_later(QPlainTextEdit* area);

    QPointer<World> _world;
    CombatLogModel* _model = nullptr;
    QString _active_tab = QStringLiteral("chat");
    bool _collapsed = true;

    QWidget* _body = nullptr;
    QPushButton* _toggle = nullptr;
    QPushButton* _log_tab = nullptr;
    QPushButton* _chat_tab = nullptr;
    QWidget* _unread_dot = nullptr;
    QPlainTextEdit* _log_text = nullptr;
    QWidget* _chat_box = nullptr;
    QPlainTextEdit* _chat_text = nullptr;
    QLineEdit* _chat_input = nullptr;
    QPushButton* _send = nullptr;
};
