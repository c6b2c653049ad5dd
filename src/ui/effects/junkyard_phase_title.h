#pragma once
// A title card: one large title, with an optional subtitle, flashed across
// the whole screen over a dark veil, then gone. One showing per call of
// `show_phase`: entry (0.35 s: the veil comes up, the title fades in while
// it shrinks from 1.3 to 1; or, in typewriter mode, its letters appear one
// by one over 0.5 s), a 1.2 s hold, an exit (0.25 s: veil and texts fade,
// the title grows to 1.05), then the card hides and emits `phase_finished`.
//
// A showing started while another runs does not stop it: the new texts
// show at once and a second timeline runs beside the first. Every frame the
// timelines apply their steps in the order they were started, so where two
// set the same value the newer one wins; a timeline in its hold sets
// nothing. Each timeline's end hides the card and emits `phase_finished`.
//
// The timelines run on Qt's animation clock (a manual QAnimationDriver
// steps them in tests). The card repaints only when a value changes, so a
// title at hold costs nothing, and the clock stops with the last timeline.
// At hold the card stands as one opaque picture of the screen beneath under
// its veil, so what lies beneath is not painted again until the exit.

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QAbstractAnimation;

class JunkyardPhaseTitle : public QWidget
{
    Q_OBJECT
public:
    static inline const QColor DEFAULT_COLOR = QColor::fromRgbF(0.878f, 0.565f, 0.376f, 1.0f);
    static inline const QColor BACKGROUND_COLOR = QColor::fromRgbF(0.039f, 0.027f, 0.024f, 0.92f);

    explicit JunkyardPhaseTitle(QWidget* parent = nullptr);
    ~JunkyardPhaseTitle() override;

    double entry_duration = 0.35;
    double hold_duration = 1.2;
    double exit_duration = 0.25;
    double typewriter_duration = 0.5;

    void show_phase(const QString& title, const QString& subtitle = {}, bool use_typewriter = false,
                    const QColor& theme_color = DEFAULT_COLOR);

    // What shows now.
    QString title() const { return _title; }
    QString subtitle() const { return _subtitle; }
    bool subtitle_shown() const;
    QColor title_color() const { return _color; }
    double background_multiplier() const { return _v.bg; }
    double title_opacity() const { return _v.title_opacity; }
    double title_scale() const { return _v.title_scale; }
    // Letters of the title shown (the whole title outside the typewriter's reveal).
    int visible_characters() const;
    double subtitle_opacity() const { return _v.sub_opacity; }
    int running_timelines() const { return int(_timelines.size()); }
    // The veil's colour as painted now (its alpha times the multiplier).
    QColor veil_color() const;

    // Whether the card stands as an opaque picture of the screen under its
    // veil (every showing in its hold).
    bool is_still() const { return _still_mode; }

    // One frame of the card's clock (milliseconds since the clock started).
    void advance(int msec);

signals:
    void phase_finished();
    // A showing began with these texts (the combat log and tests read it).
    void phase_shown(const QString& title, const QString& subtitle);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Values
    {
        double bg = 0.0;
        double title_opacity = 0.0;
        double title_scale = 1.0;
        double chars = -1.0; // < 0: the whole title
        double sub_opacity = 0.0;
        bool operator==(const Values&) const = default;
    };
    struct Timeline
    {
        int start = 0;
        bool typewriter = false;
        bool has_subtitle = false;
        double bg_target = 1.0;
        int length = 0;
        int stage = 0; // 0 entry, 1 hold, 2 exit, 3 done
        Values from;   // the values when the current step began
        int entry_ms = 0, hold_ms = 0, exit_ms = 0;
    };
    void apply(Timeline& t, int now);
    void place_parts();
    void enter_still();
    void leave_still();

    QString _title;
    QString _subtitle;
    QColor _color = DEFAULT_COLOR;
    Values _v;
    QList<Timeline> _timelines;
    QAbstractAnimation* _clock = nullptr;
    QWidget* _background = nullptr;
    QWidget* _title_part = nullptr;
    QWidget* _subtitle_part = nullptr;
    QPixmap _still;
    bool _still_mode = false;
    bool _grabbing = false;
    friend class PhaseTitleText;
    friend class PhaseVeil;
};
