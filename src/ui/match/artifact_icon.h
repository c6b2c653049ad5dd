#pragma once
// One owned artifact in the inventory row: a 32 x 32 icon showing the art
// stored under its id followed by "_icon" (a gold square when there is
// none), a count badge "×n" in its bottom right corner from two copies on,
// a gold flash when the artifact is bought or fires, and, while the pointer
// is over it, a hover text with its name and ability text.

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QVariantAnimation;

class ArtifactIcon : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize ICON_SIZE{32, 32};
    static constexpr int FLASH_DURATION_MS = 300;
    static inline const QColor PLACEHOLDER_COLOR = QColor::fromRgbF(0.83f, 0.65f, 0.29f);
    // The flash's tint at its start (a gold glow above white), easing back to white.
    static constexpr double FLASH_TINT[3] = {1.6, 1.4, 0.6};
    // Where the hover text stands from the icon's top left corner.
    static constexpr QPoint HOVER_OFFSET{-60, 36};

    explicit ArtifactIcon(QWidget* parent = nullptr);
    ~ArtifactIcon() override;

    QString artifact_id;
    QString artifact_name;
    QString ability_text;
    int count = 1;

    // `id`, `name` (the id when absent), `ability_text`; then the art and
    // the badge are refreshed.
    void setup(const QVariantMap& data, int owned_count = 1);
    void set_count(int n);
    // Tints the icon gold and eases it back to white; a flash still running
    // starts over.
    void flash();

    bool placeholder_shown() const { return _image.isNull(); }
    QString badge_text() const { return _badge; }
    bool badge_visible() const { return !_badge.isEmpty(); }
    // The tint now, per channel (1.0 is none).
    const double* tint() const { return _tint; }
    QLabel* hover_label() const { return _hover; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void remove_hover();
    void set_tint_progress(double t);
    QImage render_look() const;

    QImage _image;
    QImage _look; // the icon untinted, drawn once per state
    QString _badge;
    double _tint[3] = {1.0, 1.0, 1.0};
    QPointer<QVariantAnimation> _flash;
    QPointer<QLabel> _hover;
};
