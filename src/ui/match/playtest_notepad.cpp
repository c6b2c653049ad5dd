#include "ui/match/playtest_notepad.h"

#include "core/base/frame_tick.h"
#include "core/base/json_io.h"
#include "core/base/paths.h"
#include "core/online/frame_delays.h"
#include "core/platform_ports.h"
#include "core/ports.h"
#include "core/world.h"
#include "services/network_manager.h"
#include "ui/ui_theme.h"

#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QJsonArray>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A font declaration for style sheets: the family when it loaded, a pixel size.
QString font_css(const QString& family, int px, bool bold = false)
{
    QString css = QStringLiteral("font-size:%1px;").arg(px);
    if (!family.isEmpty())
        css += QStringLiteral(" font-family:\"%1\";").arg(family);
    if (bold)
        css += QStringLiteral(" font-weight:bold;");
    return css;
}

QString label_css(const QColor& color, const QString& family, int px, bool bold = false)
{
    return QStringLiteral("color:%1; %2 background:transparent;").arg(UITheme::css_color(color), font_css(family, px, bold));
}

const QColor PANEL_BACKGROUND = QColor::fromRgbF(0.08f, 0.07f, 0.06f, 0.96f);
const QColor STRIP_COLOR = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.3f);

} // namespace

QString PlaytestNotepad::SAVE_PATH() { return Paths::user_file(QStringLiteral("playtest_notes.txt")); }

PlaytestNotepad::PlaytestNotepad(World* world, QWidget* parent) : QWidget(parent), _world(world)
{
    setObjectName(QStringLiteral("PlaytestNotepad"));
    // The strip swallows every pointer event: nothing beneath the panel can
    // be clicked, and clicks on the panel's own empty parts go no further.
    setAttribute(Qt::WA_NoMousePropagation);
    build();
    hide();
    if (parent) {
        parent->installEventFilter(this);
        place();
    }
    if (_world && _world->frames)
        connect(_world->frames, &FrameTick::frame, this, &PlaytestNotepad::on_frame);
    load();
}

void PlaytestNotepad::build()
{
    UITheme::ensure_fonts();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    _panel = new QFrame(this);
    _panel->setObjectName(QStringLiteral("NotepadPanel"));
    _panel->setAttribute(Qt::WA_StyledBackground, true);
    _panel->setStyleSheet(QStringLiteral("#NotepadPanel{background:%1; border:none; border-left:2px solid %2;}")
                              .arg(UITheme::css_color(PANEL_BACKGROUND), UITheme::css_color(UITheme::BORDER_ACCENT)));
    outer->addWidget(_panel);
    auto* column = new QVBoxLayout(_panel);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    // 1. The title and the close button.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Playtest Notes"), _panel);
    title->setObjectName(QStringLiteral("NotepadTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(label_css(UITheme::BONE_WHITE, UITheme::font_display, 24, !UITheme::font_display.isEmpty()));
    header->addWidget(title, 1);
    auto* close = new QPushButton(QStringLiteral("X"), _panel);
    close->setObjectName(QStringLiteral("NotepadCloseButton"));
    close->setFixedSize(32, 32);
    close->setFocusPolicy(Qt::NoFocus);
    UITheme::style_button_tertiary(close);
    // The rank's padding would leave no room for the letter in 32 px.
    close->setStyleSheet(close->styleSheet() + QStringLiteral("\nQAbstractButton { font-size:18px; padding:0px; }"));
    close->setFont(UITheme::font(UITheme::font_display, 18));
    connect(close, &QPushButton::clicked, this, &PlaytestNotepad::hide_panel);
    header->addWidget(close);
    column->addLayout(header);

    // 2. The separator.
    auto* line = new QFrame(_panel);
    line->setObjectName(QStringLiteral("NotepadSeparator"));
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QStringLiteral("background:%1; border:none;").arg(UITheme::css_color(UITheme::BORDER_DEFAULT)));
    column->addWidget(line);

    // 3. The hint.
    const bool phone = _world && _world->phone_facts && _world->phone_facts->is_phone();
    auto* hint = new QLabel(phone ? QStringLiteral("Use the Notes button to take notes")
                                  : QStringLiteral("Right-click cards to link them"),
                            _panel);
    hint->setObjectName(QStringLiteral("NotepadHint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setStyleSheet(label_css(UITheme::TEXT_DISABLED, UITheme::font_body, 12));
    column->addWidget(hint);

    // 4. The notes. Qt's style sheets cannot colour the caret, so it is
    // drawn in the text colour. The text and placeholder colours go in the
    // palette: a style-sheet colour would also decide the placeholder's.
    _notes = new QPlainTextEdit(_panel);
    _notes->setObjectName(QStringLiteral("NotepadText"));
    _notes->setPlaceholderText(QStringLiteral("Type your notes here...\nRight-click cards to link them."));
    _notes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    _notes->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QPalette pal = _notes->palette();
    pal.setColor(QPalette::Text, UITheme::BONE_WHITE);
    pal.setColor(QPalette::PlaceholderText, UITheme::TEXT_DISABLED);
    _notes->setPalette(pal);
    _notes->setFont(UITheme::font(UITheme::font_body, 14));
    _notes->setStyleSheet(QStringLiteral("QPlainTextEdit{background:rgba(0,0,0,0.25); border:1px solid %1; %2}"
                                         "QPlainTextEdit:focus{border-color:%3;}")
                              .arg(UITheme::css_color(UITheme::BORDER_DEFAULT), font_css(UITheme::font_body, 14),
                                   UITheme::css_color(UITheme::BORDER_ACCENT)));
    connect(_notes, &QPlainTextEdit::textChanged, this, &PlaytestNotepad::on_player_edit);
    column->addWidget(_notes, 1);

    // 5. The status line.
    _status = new QLabel(_panel);
    _status->setObjectName(QStringLiteral("NotepadStatus"));
    _status->setTextFormat(Qt::PlainText);
    set_status(QStringLiteral("Ready"), UITheme::TEXT_DISABLED);
    column->addWidget(_status);

    // 6. Submit.
    _submit = new QPushButton(QStringLiteral("Submit Report"), _panel);
    _submit->setObjectName(QStringLiteral("NotepadSubmitButton"));
    _submit->setMinimumHeight(40);
    _submit->setFocusPolicy(Qt::NoFocus);
    UITheme::style_button_primary(_submit);
    _submit->setStyleSheet(_submit->styleSheet() + QStringLiteral("\nQAbstractButton { font-size:20px; }"));
    _submit->setFont(UITheme::font(UITheme::font_display, 20));
    connect(_submit, &QPushButton::clicked, this, &PlaytestNotepad::submit);
    column->addWidget(_submit);
}

// ---- Showing ----------------------------------------------------------------

void PlaytestNotepad::toggle()
{
    if (_visible)
        hide_panel();
    else
        show_panel();
}

void PlaytestNotepad::show_panel()
{
    _visible = true;
    place();
    show();
    raise();
    focus_after_frame();
}

void PlaytestNotepad::hide_panel()
{
    _visible = false;
    hide();
}

void PlaytestNotepad::focus_after_frame()
{
    // Focusing in the middle of the click or key that opened the panel
    // would let that event's own focus handling take it back.
    const auto focus = [this] {
        if (_visible)
            _notes->setFocus(Qt::OtherFocusReason);
    };
    if (_world && _world->frames)
        _world->frames->defer(this, focus);
    else
        focus();
}

void PlaytestNotepad::set_area(const QRect& area)
{
    _area = area;
    place();
}

void PlaytestNotepad::place()
{
    if (_area.isValid())
        setGeometry(_area);
    else if (QWidget* p = parentWidget())
        setGeometry(p->width() - PANEL_WIDTH, 0, PANEL_WIDTH, p->height());
}

bool PlaytestNotepad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void PlaytestNotepad::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), STRIP_COLOR);
}

// ---- The text -----------------------------------------------------------------

void PlaytestNotepad::replace_text(const QString& text)
{
    _own_edit = true;
    _notes->setPlainText(text);
    _own_edit = false;
}

void PlaytestNotepad::on_player_edit()
{
    if (!_own_edit)
        mark_unsaved();
}

void PlaytestNotepad::mark_unsaved()
{
    _dirty = true;
    set_status(QStringLiteral("Unsaved changes"), UITheme::WARNING_AMBER);
}

void PlaytestNotepad::append_card_link(const QString& card_name)
{
    if (!_visible)
        show_panel();
    QString addition;
    const QString text = _notes->toPlainText();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        addition += QLatin1Char('\n');
    addition += QStringLiteral("[%1] - ").arg(card_name);
    // Appended where the text ends, whatever the caret's place, and then
    // the caret follows it there so the player types the observation.
    QTextCursor cursor(_notes->document());
    cursor.movePosition(QTextCursor::End);
    _own_edit = true;
    cursor.insertText(addition);
    _own_edit = false;
    _notes->setTextCursor(cursor);
    _notes->ensureCursorVisible();
    mark_unsaved();
    focus_after_frame();
}

void PlaytestNotepad::set_status(const QString& text, const QColor& color)
{
    _status->setText(text);
    _status_color = color;
    _status->setStyleSheet(label_css(color, UITheme::font_body, 12));
}

QString PlaytestNotepad::status_text() const { return _status->text(); }

// ---- The file -----------------------------------------------------------------

void PlaytestNotepad::load()
{
    const QString path = SAVE_PATH();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const qint64 size = file.size();
    if (size <= MAX_LOAD_BYTES) {
        const QString text = QString::fromUtf8(file.readAll());
        replace_text(text);
        if (!text.trimmed().isEmpty())
            set_status(QStringLiteral("Loaded draft"), UITheme::OXIDIZED_TEAL);
        return;
    }
    // More than anyone types into a side panel: only its beginning is
    // shown, cut at the last whole line (or character), and the file
    // itself is set aside under its own name, so the next autosave
    // cannot write the shortened notes over it.
    QByteArray head = file.read(MAX_LOAD_BYTES);
    file.close();
    const qsizetype line_end = head.lastIndexOf('\n');
    if (line_end > 0)
        head.truncate(line_end + 1);
    QString text = QString::fromUtf8(head);
    if (line_end <= 0 && text.endsWith(QChar::ReplacementCharacter))
        text.chop(1); // a character cut in its middle
    const QString aside = path + QStringLiteral(".too-large-")
                          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const bool kept = QFile::rename(path, aside);
    if (_world)
        _world->log.warn(QStringLiteral("[Notepad] Notes file of %1 bytes is larger than %2: showing its first %3 bytes%4")
                             .arg(size)
                             .arg(MAX_LOAD_BYTES)
                             .arg(text.toUtf8().size())
                             .arg(kept ? QStringLiteral(", whole file kept as ") + QFileInfo(aside).fileName()
                                       : QString()));
    replace_text(text);
    set_status(QStringLiteral("Notes file too large (%1 MB): loaded its first %2 KB")
                   .arg(double(size) / (1024.0 * 1024.0), 0, 'f', 1)
                   .arg(MAX_LOAD_BYTES / 1024),
               UITheme::WARNING_AMBER);
}

void PlaytestNotepad::on_frame(double delta)
{
    // Only shown time counts, and only while something is unsaved; the
    // count goes back to zero at a save attempt, never at a new edit.
    if (!_visible || !_dirty)
        return;
    _autosave_timer += delta;
    if (_autosave_timer >= AUTOSAVE_INTERVAL) {
        _autosave_timer = 0.0;
        save();
    }
}

void PlaytestNotepad::save()
{
    const QString text = _notes->toPlainText();
    const QString path = SAVE_PATH();
    if (text.trimmed().isEmpty()) {
        // Nothing worth keeping: no file either.
        if (QFile::exists(path))
            QFile::remove(path);
    } else if (!json_io::write_file_atomic(path, text.toUtf8())) {
        set_status(QStringLiteral("Save failed"), UITheme::BLOOD_RED);
        return;
    }
    _dirty = false;
    set_status(QStringLiteral("Saved"), UITheme::OXIDIZED_TEAL);
}

// ---- Submitting ---------------------------------------------------------------

void PlaytestNotepad::submit()
{
    const QString notes = _notes->toPlainText().trimmed();
    if (notes.isEmpty()) {
        set_status(QStringLiteral("Nothing to submit"), UITheme::WARNING_AMBER);
        return;
    }
    auto* network = _world ? qobject_cast<NetworkManager*>(_world->find(QStringLiteral("NetworkManager"))) : nullptr;
    if (!network || network->auth_failed) {
        set_status(QStringLiteral("Login required to submit"), UITheme::BLOOD_RED);
        return;
    }
    QString name = network->local_username;
    if (name.isEmpty())
        name = QStringLiteral("Anonymous");
    const QString title = QStringLiteral("Playtest Report \u2014 %1 %2")
                              .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), name);
    const QJsonObject report{{QStringLiteral("title"), title},
                             {QStringLiteral("description"), notes},
                             {QStringLiteral("source_type"), QStringLiteral("playtest")}};
    _submit->setEnabled(false);
    set_status(QStringLiteral("Submitting..."), UITheme::FROST_CYAN);
    // What goes out, as it stands: a success removes only this text.
    _sent_text = _notes->toPlainText();
    const QString body = QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact));
    _world->log.print(QStringLiteral("[Notepad] Submitting a playtest report (%1 characters)").arg(notes.size()));
    if (_world->page) {
        submit_through_page(body);
        return;
    }
    QPointer<PlaytestNotepad> self(this);
    network->api_request(
        QStringLiteral("/api/tracker"),
        [self](bool ok, const QVariantMap& reply) {
            if (self)
                self->on_submitted(ok, reply);
        },
        QStringLiteral("POST"), body);
}

QString PlaytestNotepad::page_result_global(quint64 tag)
{
    // One global per report: an old report's late result lands in its own
    // and cannot overwrite the current report's before it is read.
    return QStringLiteral("_ovn_submit_result_%1").arg(tag);
}

QString PlaytestNotepad::page_submit_script(const QString& body, quint64 tag)
{
    // The body goes in as a JSON string value (encoded once more), which is
    // a safe script string literal; the page sends that string unchanged.
    QByteArray literal = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
    literal = literal.mid(1, literal.size() - 2);
    return QStringLiteral(
               "(function(){var tag=%1;var body=%2;"
               "var m=document.cookie.match(/(?:^|;\\s*)token=([^;]*)/);var tok=m?decodeURIComponent(m[1]):\"\";"
               "fetch(\"/api/tracker\",{method:\"POST\",headers:{\"Content-Type\":\"application/json\","
               "\"Authorization\":\"Bearer \"+tok},body:body})"
               ".then(function(r){window[\"%3\"]={tag:tag,result:(r.status>=200&&r.status<300)?"
               "\"ok\":\"error:\"+r.status};})"
               ".catch(function(e){window[\"%3\"]={tag:tag,result:\"error:\"+e.message};});})();")
        .arg(tag)
        .arg(QString::fromUtf8(literal), page_result_global(tag));
}

QString PlaytestNotepad::page_read_script(quint64 tag)
{
    return QStringLiteral("(function(){var v=window[\"%1\"];delete window[\"%1\"];"
                          "return JSON.stringify(v===undefined?null:v);})()")
        .arg(page_result_global(tag));
}

QString PlaytestNotepad::page_result(const QVariant& read_back, quint64 tag)
{
    // Only a result of this request counts; none, or another request's,
    // reads as still pending.
    const QJsonDocument doc = QJsonDocument::fromJson(read_back.toString().toUtf8());
    if (!doc.isObject())
        return {};
    const QJsonObject o = doc.object();
    if (!o.value(QStringLiteral("tag")).isDouble() || quint64(o.value(QStringLiteral("tag")).toDouble()) != tag
        || !o.value(QStringLiteral("result")).isString())
        return {};
    return o.value(QStringLiteral("result")).toString();
}

void PlaytestNotepad::submit_through_page(const QString& body)
{
    const quint64 tag = ++_page_request;
    _world->page->eval(page_submit_script(body, tag));
    if (!_delays)
        _delays = new FrameDelays(_world->frames, this);
    auto finish = [this](const QString& result) {
        if (result == QLatin1String("ok"))
            on_submitted(true, {});
        else
            on_submitted(false, {{QStringLiteral("error"), result}});
    };
    _delays->after(1.5, [this, tag, finish] {
        if (!_world->page || tag != _page_request)
            return;
        const QString first = page_result(_world->page->eval(page_read_script(tag)), tag);
        if (!first.isEmpty()) {
            finish(first);
            return;
        }
        _delays->after(2.0, [this, tag, finish] {
            if (!_world->page || tag != _page_request)
                return;
            const QString second = page_result(_world->page->eval(page_read_script(tag)), tag);
            finish(second.isEmpty() ? QStringLiteral("timeout") : second);
        });
    });
}

void PlaytestNotepad::on_submitted(bool ok, const QVariantMap& reply)
{
    _submit->setEnabled(true);
    if (!ok) {
        // The notes and their file stay as they are for another try.
        QString error = reply.value(QStringLiteral("error")).toString();
        if (error.isEmpty())
            error = QStringLiteral("Unknown error");
        _world->log.warn(QStringLiteral("[Notepad] Report failed: %1").arg(error));
        set_status(QStringLiteral("Failed: ") + error, UITheme::BLOOD_RED);
        return;
    }
    _world->log.print(QStringLiteral("[Notepad] Report submitted"));
    // Only what was sent goes; notes typed while it was on its way stay,
    // unsaved, and the file under them is kept until they are saved.
    const QString now = _notes->toPlainText();
    QString rest = now;
    if (now.startsWith(_sent_text))
        rest = now.mid(_sent_text.size());
    else if (now == _sent_text)
        rest.clear();
    _sent_text.clear();
    if (rest.trimmed().isEmpty()) {
        replace_text(QString());
        _dirty = false;
        QFile::remove(SAVE_PATH());
    } else {
        if (rest != now)
            replace_text(rest);
        _dirty = true;
    }
    set_status(QStringLiteral("Submitted!"), UITheme::TOXIC_GREEN);
}
