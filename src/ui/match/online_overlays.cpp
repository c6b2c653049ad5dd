/*
 * Puts short-lived and standing texts over the match screen as child widgets of the screen or of
 * the opponent's frame. Both kinds of toast are built by their own method and then handed to one
 * routine that fades, tracks and frees them. The waiting label and the sandbox strip stay up and
 * are placed again when sizes change: the label through an event filter on the frame, both through
 * the relayout call. Widgets are held in guarded pointers, which turn null when Qt deletes their
 * target, so each use checks first.
 */
#include "ui/match/online_overlays.h"

#include "ui/ui_theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QWidget>

namespace {

QLabel* plain_label(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(parent);
    // Set before the text: a label's default format guesses, and would render markup in a player's
    // name.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

OnlineOverlays::OnlineOverlays(QWidget* screen, QWidget* opponent_frame)
    : QObject(screen), _screen(screen), _opponent_frame(opponent_frame)
{
    setObjectName(QStringLiteral("OnlineOverlays"));
    // The frame is laid out after it shows: the waiting text follows it.
    if (opponent_frame)
        opponent_frame->installEventFilter(this);
}

bool OnlineOverlays::eventFilter(QObject* watched, QEvent* event)
{
    // The frame already has its new size when this event arrives, so its rect can be copied
    // straight away.
    if (watched == _opponent_frame && event->type() == QEvent::Resize && _waiting)
        _waiting->setGeometry(_opponent_frame->rect());
    return QObject::eventFilter(watched, event);
}

void OnlineOverlays::set_waiting_text(const QString& text)
{
    if (text.isEmpty()) {
        if (_waiting)
            _waiting->deleteLater();
        // Deletion waits for the event loop; clearing the pointer now makes a text set before then
        // build a new label instead of reusing the doomed one.
        _waiting = nullptr;
        return;
    }
    if (!_opponent_frame)
        return;
    if (!_waiting) {
        _waiting = plain_label(_opponent_frame, QString());
        _waiting->setObjectName(QStringLiteral("WaitingLabel"));
        _waiting->setAlignment(Qt::AlignCenter);
        _waiting->setFont(UITheme::font(UITheme::font_display, 30));
        _waiting->setStyleSheet(QStringLiteral("color:#E6CC99; background:transparent;"));
    }
    _waiting->setText(text);
    _waiting->setGeometry(_opponent_frame->rect());
    _waiting->show();
    _waiting->raise();
}

// The effect and the animations belong to the toast, so freeing it early also ends its fade. An
// elimination toast lives 0 + 1.5 + 2.0 = 3.5 seconds, a message toast 0.3 + 3.0 + 0.5 = 3.8.
void OnlineOverlays::run_toast(QWidget* w, double fade_in, double hold, double fade_out)
{
    auto* effect = new QGraphicsOpacityEffect(w);
    // Transparent before it is first shown, or a toast that fades in would flash at full strength.
    effect->setOpacity(fade_in > 0 ? 0.0 : 1.0);
    w->setGraphicsEffect(effect);
    auto* seq = new QSequentialAnimationGroup(w);
    if (fade_in > 0) {
        auto* in = new QPropertyAnimation(effect, "opacity", seq);
        in->setDuration(int(fade_in * 1000));
        in->setEndValue(1.0);
        seq->addAnimation(in);
    }
    seq->addPause(int(hold * 1000));
    // Without a start value the fade begins at the opacity reached by then.
    auto* out = new QPropertyAnimation(effect, "opacity", seq);
    out->setDuration(int(fade_out * 1000));
    out->setEndValue(0.0);
    seq->addAnimation(out);
    connect(seq, &QAbstractAnimation::finished, w, &QObject::deleteLater);
    _toasts.append(w);
    w->show();
    w->raise();
    seq->start();
}

void OnlineOverlays::show_elimination_toast(const QString& text)
{
    if (!_screen)
        return;
    QLabel* toast = plain_label(_screen, text);
    toast->setObjectName(QStringLiteral("EliminationToast"));
    toast->setAlignment(Qt::AlignCenter);
    toast->setFont(UITheme::font(UITheme::font_display, 24));
    toast->setStyleSheet(QStringLiteral("color:#FF4D40; background:transparent;"));
    // Toasts that are still up stand above: a new one goes below them, so
    // two players knocked out at once are both readable.
    int shown = 0;
    for (const QPointer<QWidget>& w : std::as_const(_toasts))
        shown += w && w->objectName() == QLatin1String("EliminationToast") ? 1 : 0;
    // With two still up, the third sits at 100 + 44 * 2 = 188, leaving 4 px between toasts 40 px
    // high.
    toast->setGeometry(_screen->width() / 2 - 200, 100 + 44 * shown, 400, 40);
    run_toast(toast, 0.0, 1.5, 2.0);
}

void OnlineOverlays::show_message_toast(const QString& text)
{
    if (!_screen)
        return;
    auto* panel = new QWidget(_screen);
    panel->setObjectName(QStringLiteral("MessageToast"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->setStyleSheet(QStringLiteral("#MessageToast{background:rgba(26,23,18,235); border:1px solid rgba(217,128,51,204);"
                                        " border-radius:8px;}"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 10, 16, 10);
    QLabel* label = plain_label(panel, text);
    label->setWordWrap(true);
    label->setFont(UITheme::font(UITheme::font_body, 13));
    label->setStyleSheet(QStringLiteral("color:#E6CC99; background:transparent;"));
    row->addWidget(label);
    // Equal limits fix the width, so a long text wraps and the size adjustment only changes the
    // height.
    panel->setMinimumWidth(400);
    panel->setMaximumWidth(400);
    panel->adjustSize();
    panel->move(_screen->width() / 2 - 200, 12);
    run_toast(panel, 0.3, 3.0, 0.5);
}

void OnlineOverlays::show_sandbox_banner()
{
    if (!_screen || _sandbox)
        return;
    auto* strip = new QWidget(_screen);
    strip->setObjectName(QStringLiteral("SandboxBanner"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    strip->setStyleSheet(QStringLiteral("#SandboxBanner{background:rgba(0,0,0,128);}"));
    QLabel* label = plain_label(strip, QStringLiteral("SANDBOX TESTING MODE"));
    label->setObjectName(QStringLiteral("SandboxBannerLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(UITheme::font(UITheme::font_display, 16));
    label->setStyleSheet(QStringLiteral("color:rgba(76,255,76,217); background:transparent;"));
    // Stored before the relayout, which finds the strip through this pointer to size it.
    _sandbox = strip;
    relayout();
    strip->show();
    strip->raise();
}

void OnlineOverlays::clear_toasts()
{
    for (const QPointer<QWidget>& w : std::as_const(_toasts))
        if (w)
            w->deleteLater();
    // The widgets outlive this call until the event loop runs; emptying the list makes the count
    // zero at once and lets the next elimination toast start at the top place.
    _toasts.clear();
}

int OnlineOverlays::toast_count() const
{
    int n = 0;
    // Toasts that finished leave null entries in the list, which are not counted.
    for (const QPointer<QWidget>& w : _toasts)
        n += w ? 1 : 0;
    return n;
}

// Toasts keep the place they were given when shown; only the strip and the waiting text move.
void OnlineOverlays::relayout()
{
    if (!_screen)
        return;
    if (_sandbox) {
        _sandbox->setGeometry(0, 0, _screen->width(), SANDBOX_STRIP_HEIGHT);
        if (auto* label = _sandbox->findChild<QLabel*>())
            label->setGeometry(0, 2, _screen->width(), SANDBOX_STRIP_HEIGHT - 4);
    }
    if (_waiting && _opponent_frame)
        _waiting->setGeometry(_opponent_frame->rect());
}
