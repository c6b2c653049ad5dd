// Labels and buttons kept as pictures: they look as a plain label or push
// button of the same text and style, and follow every change of what they show.

#include "ui/match/atmosphere.h"
#include "ui/ui_theme.h"
#include "ui/widgets/kept_label.h"
#include "ui/widgets/kept_button.h"
#include "image_compare.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

#include <QPainter>
#include <QTest>
#include <algorithm>

namespace {

QImage picture_of(QWidget& w)
{
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x20, 0x18, 0x10));
    w.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}


} // namespace

class TestKeptLabel : public QObject
{
    Q_OBJECT
private slots:
    void looks_like_a_label_data();
    void looks_like_a_label();
    void follows_changes();
    void kept_buttons_look_like_buttons_on_screen_data();
    void kept_buttons_look_like_buttons_on_screen();
    void kept_label_keeps_the_box_and_label_look();
    void tactile_buttons_follow_their_look_data();
    void tactile_buttons_follow_their_look();
};

void TestKeptLabel::looks_like_a_label_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("wrap");
    QTest::newRow("plain, left") << "Lv.1" << "" << int(Qt::AlignLeft | Qt::AlignVCenter) << true << false;
    QTest::newRow("sheet colour and size, centred") << "#1 SCRAPPER 4"
                                                     << "color:#e8dcc8; font-size:22px; font-weight:bold;"
                                                     << int(Qt::AlignCenter) << true << false;
    QTest::newRow("right aligned") << "HP: 30" << "color:#d94040;" << int(Qt::AlignRight | Qt::AlignVCenter) << true
                                   << false;
    QTest::newRow("disabled") << "SALVAGE" << "" << int(Qt::AlignCenter) << false << false;
    QTest::newRow("wrapped lines, centred at the top")
        << QStringLiteral("1st  Rusty \u2014 WINNER\n2nd  Brine \u2014 Eliminated R7\n3rd  a name long enough to run on")
        << "color:#b2a680; font-size:15px;" << int(Qt::AlignHCenter | Qt::AlignTop) << true << true;
    QTest::newRow("a long line wrapped at words")
        << "Each copy you own makes your Compost units' effects fire once more whenever you sell a unit."
        << "" << int(Qt::AlignLeft | Qt::AlignVCenter) << true << true;
    // Not kept: painted as any label paints them.
    QTest::newRow("rich text") << "<b>bold</b> and plain" << "" << int(Qt::AlignLeft) << true << false;
    QTest::newRow("with a border") << "framed" << "border: 2px solid #804020;" << int(Qt::AlignCenter) << true
                                   << false;
}

void TestKeptLabel::looks_like_a_label()
{
    QFETCH(QString, text);
    QFETCH(QString, sheet);
    QFETCH(int, align);
    QFETCH(bool, enabled);
    QFETCH(bool, wrap);
    QLabel plain(text);
    KeptLabel kept(text);
    for (QLabel* l : {&plain, static_cast<QLabel*>(&kept)}) {
        l->setStyleSheet(sheet);
        l->setAlignment(Qt::Alignment(align));
        l->setEnabled(enabled);
        l->setWordWrap(wrap);
        l->resize(220, wrap ? 120 : 40);
        l->ensurePolished();
    }
    const QImage expected = picture_of(plain);
    QVERIFY(max_channel_difference(picture_of(kept), expected) <= 2);
    // The second paint copies the kept picture.
    QVERIFY(max_channel_difference(picture_of(kept), expected) <= 2);
}

void TestKeptLabel::follows_changes()
{
    KeptLabel kept(QStringLiteral("3/3"));
    kept.resize(120, 30);
    picture_of(kept);
    QLabel plain;
    plain.resize(kept.size());
    const auto same_as_plain = [&] {
        plain.setText(kept.text());
        plain.setFont(kept.font());
        plain.setStyleSheet(kept.styleSheet());
        plain.setAlignment(kept.alignment());
        plain.resize(kept.size());
        return max_channel_difference(picture_of(kept), picture_of(plain)) <= 2;
    };
    kept.setText(QStringLiteral("2/3"));
    QVERIFY(same_as_plain());
    kept.setStyleSheet(QStringLiteral("color:#ffcc33;"));
    QVERIFY(same_as_plain());
    QFont f = kept.font();
    f.setPixelSize(20);
    kept.setFont(f);
    QVERIFY(same_as_plain());
    kept.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(same_as_plain());
    kept.resize(160, 36);
    QVERIFY(same_as_plain());
    // A colour of its own stands for the sheet's, each step of a pulse, and
    // gives the sheet's back once cleared.
    for (const QColor c : {QColor(0xe8, 0x6a, 0x5a), QColor(0xf2, 0x50, 0x46), QColor(0xff, 0x2b, 0x26)}) {
        kept.set_text_color(c);
        plain.setStyleSheet(QStringLiteral("color:%1;").arg(c.name()));
        QVERIFY(max_channel_difference(picture_of(kept), picture_of(plain)) <= 2);
    }
    kept.set_text_color({});
    QVERIFY(same_as_plain());
}

void TestKeptLabel::kept_buttons_look_like_buttons_on_screen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("enabled");
    const QString box = QStringLiteral("background:#3a3024; border:2px solid #806040; border-radius:6px; color:#e8dcc8;");
    QTest::newRow("points") << "REFRESH" << box + QStringLiteral("font-size:13pt; font-weight:bold;") << true;
    QTest::newRow("pixels") << "FIGHT!" << box + QStringLiteral("font-size:20px;") << true;
    QTest::newRow("the window's font, disabled") << "FREEZE" << box << false;
    QTest::newRow("the button's own font") << "FIGHT! 0:34" << box << true;
    QTest::newRow("the button's own family, the sheet's size")
        << "FIGHT! 0:34" << box + QStringLiteral("font-size:20px; font-weight:bold;") << true;
}

void TestKeptLabel::kept_buttons_look_like_buttons_on_screen()
{
    // A button keeps its box as a picture and draws its label over it, or
    // keeps the label in the picture too; on the screen it must look as a
    // push button drawn afresh, a label sized in points or in the button's
    // own font included, and one whose sheet gives only a size (the test
    // runs on a screen of 120 dots an inch, not a picture's 96).
    QFETCH(QString, text);
    QFETCH(QString, sheet);
    QFETCH(bool, enabled);
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* plain = new QPushButton(text);
    auto* kept = new KeptBoxButton(text);
    auto* kept_label = new KeptBoxButton(text);
    kept_label->keep_label(true);
    const QList<QPushButton*> buttons{plain, kept, kept_label};
    for (QPushButton* b : buttons) {
        b->setStyleSheet(sheet);
        b->setEnabled(enabled);
        b->setFixedSize(200, 50);
        if (text.endsWith(QLatin1String("0:34"))) {
            QFont f(QStringLiteral("DejaVu Sans Mono"));
            f.setPointSizeF(11.5);
            f.setItalic(true);
            b->setFont(f);
        }
        row->addWidget(b);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The largest difference of either kept button from the plain one.
    const auto same_on_screen = [&] {
        for (QPushButton* b : buttons)
            b->update();
        QCoreApplication::processEvents();
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const qreal dpr = qreal(shown.width()) / window.width(); // the grab may be in pixels or device pixels
        const auto of = [&](QPushButton* b) {
            return shown.copy(QRectF(QPointF(b->pos()) * dpr, QSizeF(b->size()) * dpr).toRect());
        };
        const QImage a = of(plain);
        return std::max(max_channel_difference(a, of(kept)), max_channel_difference(a, of(kept_label)));
    };
    QCOMPARE(same_on_screen() <= 2, true); // drawn
    QCOMPARE(same_on_screen() <= 2, true); // drawn again, the same: kept
    QCOMPARE(same_on_screen() <= 2, true); // copied from the kept picture
    // It follows what the label shows, and the state.
    for (QPushButton* b : buttons)
        b->setText(text + QStringLiteral(" 2"));
    QCOMPARE(same_on_screen() <= 2, true);
    for (QPushButton* b : buttons)
        b->setEnabled(!enabled);
    QCOMPARE(same_on_screen() <= 2, true);
    // And the font the label is drawn in.
    for (QPushButton* b : buttons) {
        QFont f = b->font();
        f.setBold(!f.bold());
        b->setFont(f);
    }
    QCOMPARE(same_on_screen() <= 2, true);
}

void TestKeptLabel::kept_label_keeps_the_box_and_label_look()
{
    // A button that keeps its label looks as the button that keeps only its
    // box, drawn and copied: a narrow themed button with an icon (the match
    // screen's Settings button), whose label a whole push button's drawing
    // would clip at its padding.
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QImage icon(14, 14, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor(0xe8, 0xdc, 0xc8));
    auto* box_only = new KeptBoxButton(QStringLiteral("Settings"));
    auto* whole = new KeptBoxButton(QStringLiteral("Settings"));
    whole->keep_label(true);
    for (KeptBoxButton* b : {box_only, whole}) {
        UITheme::style_button_secondary(b);
        b->setIcon(QIcon(QPixmap::fromImage(icon)));
        b->setIconSize(QSize(14, 14));
        b->setFixedSize(78, 30);
        row->addWidget(b);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 3; ++i) { // drawn, drawn again, then copied
        for (KeptBoxButton* b : {box_only, whole})
            b->update();
        QCoreApplication::processEvents();
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const qreal dpr = qreal(shown.width()) / window.width();
        const auto of = [&](QWidget* b) {
            return shown.copy(QRectF(QPointF(b->pos()) * dpr, QSizeF(b->size()) * dpr).toRect());
        };
        QVERIFY2(max_channel_difference(of(whole), of(box_only)) <= 2, qPrintable(QStringLiteral("paint %1").arg(i)));
    }
}

void TestKeptLabel::tactile_buttons_follow_their_look_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("at rest") << "";
    QTest::newRow("a new label") << "text";
    QTest::newRow("disabled") << "disabled";
    QTest::newRow("under the pointer") << "hover";
    QTest::newRow("pressed") << "press";
    QTest::newRow("the urgent pulse") << "pulse";
}

void TestKeptLabel::tactile_buttons_follow_their_look()
{
    // An action button kept as a picture while its look holds: after a
    // change it must look as a button that never kept anything, made with
    // the change, both when drawn afresh and when copied again.
    QFETCH(QString, change);
    QWidget window;
    window.resize(440, 80);
    const QString sheet = QStringLiteral("QPushButton{background:#3a3024; border:2px solid #806040;"
                                         " border-radius:6px; color:#e8dcc8; font-size:15px; font-weight:bold;}");
    const auto make = [&](int x) {
        auto* b = new TactileButton(QStringLiteral("Refresh (1)"), &window);
        b->setStyleSheet(sheet);
        b->setGeometry(x, 10, 200, 56);
        b->show();
        return b;
    };
    const auto apply = [&](TactileButton* b) {
        if (change == QLatin1String("text"))
            b->setText(QStringLiteral("Upgrade (4)"));
        else if (change == QLatin1String("disabled"))
            b->setEnabled(false);
        else if (change == QLatin1String("hover")) {
            QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
            QCoreApplication::sendEvent(b, &enter);
        } else if (change == QLatin1String("press"))
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
        else if (change == QLatin1String("pulse"))
            b->set_pulse_scale(1.04);
    };
    TactileButton* kept = make(10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto shown = [&](QWidget* b) {
        b->update();
        QCoreApplication::processEvents();
        const QImage all = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const qreal dpr = qreal(all.width()) / window.width();
        return all.copy(QRectF(QPointF(b->pos()) * dpr, QSizeF(b->size()) * dpr).toRect());
    };
    for (int i = 0; i < 3; ++i)
        shown(kept); // drawn, drawn again, then kept
    apply(kept);
    TactileButton* fresh = make(230);
    apply(fresh);
    QTest::qWait(250); // the face's spring settles
    const QImage expected = shown(fresh);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(max_channel_difference(shown(kept), expected) <= 2, qPrintable(QStringLiteral("paint %1").arg(i)));
}

int main(int argc, char** argv)
{
    // A screen of 120 dots an inch at one device pixel a pixel: a text sized
    // in points must come out at the screen's size in a kept picture too.
    qputenv("QT_FONT_DPI", "120");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    TestKeptLabel test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_kept_label.moc"
