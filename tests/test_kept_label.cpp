// Labels kept as pictures: they look as a label of the same text and style,
// and follow every change of what they show.

#include "ui/widgets/kept_label.h"
#include "image_compare.h"

#include <QPainter>
#include <QTest>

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
};

void TestKeptLabel::looks_like_a_label_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("plain, left") << "Lv.1" << "" << int(Qt::AlignLeft | Qt::AlignVCenter) << true;
    QTest::newRow("sheet colour and size, centred")
        << "#1 SCRAPPER 4" << "color:#e8dcc8; font-size:22px; font-weight:bold;" << int(Qt::AlignCenter) << true;
    QTest::newRow("right aligned") << "HP: 30" << "color:#d94040;" << int(Qt::AlignRight | Qt::AlignVCenter) << true;
    QTest::newRow("disabled") << "SALVAGE" << "" << int(Qt::AlignCenter) << false;
    // Not kept: painted as any label paints them.
    QTest::newRow("rich text") << "<b>bold</b> and plain" << "" << int(Qt::AlignLeft) << true;
    QTest::newRow("with a border") << "framed" << "border: 2px solid #804020;" << int(Qt::AlignCenter) << true;
}

void TestKeptLabel::looks_like_a_label()
{
    QFETCH(QString, text);
    QFETCH(QString, sheet);
    QFETCH(int, align);
    QFETCH(bool, enabled);
    QLabel plain(text);
    KeptLabel kept(text);
    for (QLabel* l : {&plain, static_cast<QLabel*>(&kept)}) {
        l->setStyleSheet(sheet);
        l->setAlignment(Qt::Alignment(align));
        l->setEnabled(enabled);
        l->resize(220, 40);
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
}

QTEST_MAIN(TestKeptLabel)
#include "test_kept_label.moc"
