#pragma once
// What an online match adds to the match screen: the waiting text in the
// opponent board's frame, elimination and direct-message toasts, the
// "SANDBOX TESTING MODE" strip.
// Every text that comes from the server or another player is plain text.
// Toasts animate only while they show; nothing runs at rest.

#include <QList>
#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

class OnlineOverlays : public QObject
{
    Q_OBJECT
public:
    // The sandbox strip's height across the top of the screen.
    static constexpr int SANDBOX_STRIP_HEIGHT = 28;

    // `screen` holds the toasts and strips; `opponent_frame` the waiting text.
    OnlineOverlays(QWidget* screen, QWidget* opponent_frame);

    void set_waiting_text(const QString& text);
    void show_elimination_toast(const QString& text);
    void show_message_toast(const QString& text);
    void show_sandbox_banner();
    // The toasts that are still up go at once.
    void clear_toasts();
    // Follows the screen's size.
    void relayout();

    QLabel* waiting_label() const { return _waiting; }
    QWidget* sandbox_banner() const { return _sandbox; }
    int toast_count() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows `w` at full opacity for `hold` seconds, then fades it out over
    // `fade_out` seconds and frees it; `fade_in` first when above 0.
    void run_toast(QWidget* w, double fade_in, double hold, double fade_out);

    QPointer<QWidget> _screen;
    QPointer<QWidget> _opponent_frame;
    QPointer<QLabel> _waiting;
    QPointer<QWidget> _sandbox;
    QList<QPointer<QWidget>> _toasts;
};
