#pragma once
// The playtest notepad: a side panel on the match screen where the player
// jots down observations during a match, links cards into the text with a
// right-click, and sends the notes to the game's web server as a playtest
// report. The notes are kept in a local file until they are submitted or
// emptied, so they survive between matches and program starts.
//
// The widget is the layer itself: a black strip along the right edge of its
// parent, full height and PANEL_WIDTH wide, that swallows every pointer
// event, with the panel on it. It follows its parent's size on its own.

#include <QColor>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class World;

class PlaytestNotepad : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PANEL_WIDTH = 300;
    static constexpr double AUTOSAVE_INTERVAL = 5.0; // seconds of shown time
    // The most of a notes file that is loaded: far more than anyone types
    // in a side panel, little enough to lay out without a pause. A larger
    // file shows its beginning and is kept aside whole.
    static constexpr qint64 MAX_LOAD_BYTES = 256 * 1024;
    // The notes file in the per-user data folder: the text as it stands in
    // the area, plain UTF-8, no header. Blank notes are never written.
    static QString SAVE_PATH();

    // Builds the panel (hidden) and loads the saved notes.
    explicit PlaytestNotepad(World* world, QWidget* parent);

    void toggle();
    // Where the panel sits when shown (the screen's layout decides; by
    // default along the screen's right edge).
    void set_area(const QRect& area);
    // Shows the panel and focuses the text area once the current frame is over.
    void show_panel();
    void hide_panel();
    // Links a card into the notes on a line of its own: "[name] - ".
    void append_card_link(const QString& card_name);

    bool is_shown() const { return _visible; }
    bool has_unsaved_changes() const { return _dirty; }
    double autosave_timer() const { return _autosave_timer; }
    QPlainTextEdit* notes_edit() const { return _notes; }
    QPushButton* submit_button() const { return _submit; }
    QString status_text() const;
    QColor status_color() const { return _status_color; }

    // The browser build's report through the hosting page: the page global
    // that holds report `tag`'s result, the script that sends the report,
    // the script that reads and clears its result, and the result a
    // read-back holds for `tag` (empty: still pending).
    static QString page_result_global(quint64 tag);
    static QString page_submit_script(const QString& body, quint64 tag);
    static QString page_read_script(quint64 tag);
    static QString page_result(const QVariant& read_back, quint64 tag);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void load();
    void save();
    void submit();
    void on_submitted(bool ok, const QVariantMap& reply);
    void submit_through_page(const QString& body);
    void on_frame(double delta);
    void on_player_edit();
    void mark_unsaved();
    void set_status(const QString& text, const QColor& color);
    // Puts text in the area without it counting as the player's edit.
    void replace_text(const QString& text);
    void focus_after_frame();
    void place();

    World* _world;
    bool _visible = false;
    QRect _area;
    bool _dirty = false;
    double _autosave_timer = 0.0;
    // Set while the notepad itself changes the text.
    bool _own_edit = false;

    QWidget* _panel = nullptr;
    QPlainTextEdit* _notes = nullptr;
    QLabel* _status = nullptr;
    QColor _status_color;
    QPushButton* _submit = nullptr;
    QString _sent_text;           // the notes as they stood when the report went
    quint64 _page_request = 0;    // tags the page-side reports
    class FrameDelays* _delays = nullptr;
};
