// The card detail sheet: its texts and keyword blocks, a long name held to
// two lines, the copy's kind, pinning by Shift (at opening and later),
// Escape while hidden and shown, the backdrop, a second card, a freed
// source; and on the match screen a unit's request opening it and the
// unit's sale closing it.

#include "match_test_fixture.h"
#include "ui/match/card_detail_modal.h"
#include "ui/match/main_board.h"
#include "ui/text_fit.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Values in extra go in last, so a key that is already there is replaced and a new one is added.
// With {"name", "Gunk"} the card is called Gunk but keeps tier 2, attack 3 and health 4, the
// numbers many checks below rely on.
CardRecord record(const QString& id, const QVariantMap& extra = {})
{
    CardRecord r{{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("Scrap Hound")},
                 {QStringLiteral("faction"), QStringLiteral("The Pack")}, {QStringLiteral("tier"), 2},
                 {QStringLiteral("attack"), 3}, {QStringLiteral("health"), 4}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

// The modal and both faces are children of screen and go with it. The two cards have no parent, so
// the destructor frees them, and it does so while the modal still lives. The TestWorld is declared
// before the screen and therefore outlives all the widgets.
struct Sheet
{
    Sheet()
    {
        screen.resize(1280, 720);
        modal = new CardDetailModal(&screen);
        // The modal asks this function whether Shift is down. Answering from the shift field keeps
        // the tests independent of the real keyboard, and a test can change the answer between two
        // openings.
        modal->shift_held = [this] { return shift; };
        face1 = new QWidget(&screen);
        face2 = new QWidget(&screen);
        card1 = new QObject;
        card2 = new QObject;
        // A child widget counts as visible only when its parents are shown too, so the isVisible()
        // check on the open modal needs this.
        screen.show();
    }
    ~Sheet()
    {
        delete card1;
        delete card2;
    }
    // A label that can't be found gives a text no test expects, so the comparison fails with a
    // readable message instead of following a null pointer.
    QString text(const char* name) const
    {
        auto* l = modal->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<missing>");
    }
    // The stat boxes each hold a label with the same name, Value, so the box has to be found first
    // and the label looked up inside it.
    QString stat(const char* box) const
    {
        auto* b = modal->findChild<QWidget*>(QString::fromLatin1(box));
        return b ? b->findChild<QLabel*>(QStringLiteral("Value"))->text() : QStringLiteral("<missing>");
    }
    // sendEvent() delivers the event before it returns, so a caller can check on the next line
    // whether the sheet closed. The real mouse pointer plays no part.
    void leave(QWidget* face)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(face, &e);
    }
    // Only a press is sent, with no release after it, so the sheet has to react to the press
    // itself. The point (5, 5) is in the backdrop's own coordinates.
    void click_backdrop(Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* b = modal->findChild<QWidget*>(QStringLiteral("Backdrop"));
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), button, button,
                      Qt::NoModifier);
        QApplication::sendEvent(b, &e);
    }
    TestWorld t;
    QWidget screen;
    CardDetailModal* modal = nullptr;
    QWidget* face1 = nullptr;
    QWidget* face2 = nullptr;
    // QPointer turns null when its object is deleted. A test may therefore free a card itself, and
    // the delete in the destructor then gets null, which does nothing.
    QPointer<QObject> card1;
    QPointer<QObject> card2;
    bool shift = false;
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is no test
// of its own: it fills the table for its namesake, which then runs once per row with a new
// fixture.
class TestDetailSheet : public QObject
{
    Q_OBJECT
private slots:
    void texts_and_blocks_data();
    void texts_and_blocks();
    void long_names_keep_to_two_lines_data();
    void long_names_keep_to_two_lines();
    void copy_kind_data();
    void copy_kind();
    void shift_at_opening_pins();
    void shift_later_pins();
    void escape_hidden_and_shown();
    void backdrop_and_leaving_close_an_unpinned_sheet();
    void second_card_moves_the_sheet();
    void freed_source_closes_it();
    void a_unit_on_the_match_screen_opens_it_and_its_sale_closes_it();
};

void TestDetailSheet::texts_and_blocks_data()
{
    QTest::addColumn<QVariantMap>("extra");
    QTest::addColumn<QString>("flavor");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QStringList>("blocks");
    // The record has no cost here, yet the COST box is expected to read 3. The last two columns
    // are what the sheet must show, not what goes into the record.
    QTest::newRow("unit without cost or keywords or text") << QVariantMap{} << "" << "3" << QStringList{};
    // Each keyword becomes a block with its name in capitals. The ability text then gets no
    // ABILITY block, but it still fills the flavour line.
    QTest::newRow("keywords") << QVariantMap{{"keywords", QStringList{"Guard", "Last Stand"}},
                                             {"ability_text", "Snaps at the weak."}}
                              << "Snaps at the weak." << "3" << QStringList{"GUARD", "LAST STAND"};
    // Without keywords the ability text appears twice: as the flavour line, because the record has
    // no flavor_text, and as a block whose heading and body are joined by a bar.
    QTest::newRow("ability only") << QVariantMap{{"ability_text", "Snaps at the weak."}} << "Snaps at the weak."
                                  << "3" << QStringList{"ABILITY|Snaps at the weak."};
    QTest::newRow("flavour wins, cost given")
        << QVariantMap{{"flavor_text", "Rust never sleeps."}, {"ability_text", "x"}, {"cost", 5}}
        << "Rust never sleeps." << "5" << QStringList{"ABILITY|x"};
    // A server's 100 KB ability text: the first 299 characters and an ellipsis.
    const QString endless(100 * 1024, QLatin1Char('x'));
    // The same cut text is expected in the flavour line and after "ABILITY|", so the limit of 300
    // characters, ellipsis included, applies to the body and not to its heading.
    const QString cut = QString(299, QLatin1Char('x')) + QChar(0x2026);
    QTest::newRow("100 KB ability text") << QVariantMap{{"ability_text", endless}} << cut << "3"
                                         << QStringList{"ABILITY|" + cut};
}

void TestDetailSheet::texts_and_blocks()
{
    QFETCH(QVariantMap, extra);
    QFETCH(QString, flavor);
    QFETCH(QString, cost);
    QFETCH(QStringList, blocks);
    Sheet s;
    s.modal->show_for_card(s.card1, s.face1, record(QStringLiteral("feral_101"), extra));
    QCOMPARE(s.text("EyebrowLabel"), QStringLiteral("◆ TIER 2 · THE PACK"));
    QCOMPARE(s.text("NameLabel"), QStringLiteral("SCRAP HOUND"));
    QCOMPARE(s.text("FlavorLabel"), flavor);
    QCOMPARE(s.stat("ATK"), QStringLiteral("3"));
    QCOMPARE(s.stat("HP"), QStringLiteral("4"));
    QCOMPARE(s.stat("COST"), cost);
    QCOMPARE(s.stat("TIER"), QStringLiteral("2"));
    // The whole list is compared, so a missing block, an extra one or a changed order fails as
    // well as a wrong text.
    QCOMPARE(s.modal->keyword_blocks(), blocks);
    QCOMPARE(s.text("HotkeyHint"), QStringLiteral("HOVER · [SHIFT] pin · [ESC] close"));
    // Only the presence of these named parts is checked. The second argument prints the name that
    // was missing, which a bare QVERIFY in a loop would not tell.
    for (const char* path : {"ContentRow", "HoveredCardSlot", "DetailSheet", "Inner", "KeywordContainer", "StatRow"})
        QVERIFY2(s.modal->findChild<QWidget*>(QString::fromLatin1(path)), path);
    // A bare record: defaults.
    s.modal->show_for_card(s.card1, s.face1, CardRecord{});
    // The sheet is still open for the same card at this point, so these checks also show that a
    // second call replaces the earlier name, tier and attack instead of leaving them where the new
    // record has no value.
    QCOMPARE(s.text("NameLabel"), QStringLiteral("?"));
    QCOMPARE(s.text("EyebrowLabel"), QStringLiteral("◆ TIER 1 · NEUTRAL"));
    QCOMPARE(s.stat("ATK"), QStringLiteral("0"));
}

void TestDetailSheet::long_names_keep_to_two_lines_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    const QString tail(100 * 1024, QLatin1Char('n'));
    QTest::newRow("a name of two lines") << "feral_101" << "Sanctified Voice of the Old Parish Choir" << true;
    // A single word offers no place to wrap, so the cut has to fall inside the word. The next row
    // has a short word first, so that the long one starts after a possible break.
    QTest::newRow("a unit, one word of 100 KB") << "feral_101" << QString("Scrap" + tail) << false;
    QTest::newRow("a unit, a word of 100 KB after a short one") << "feral_101" << QString("Scrap Hound" + tail)
                                                               << false;
    // Here there are breaks everywhere and the number of lines is what must be held down. The
    // phrase is 12 characters long, so 102400 / 12 gives 8533 repeats.
    QTest::newRow("a spell, 100 KB of words") << "spell_004" << QString("Quick Patch ").repeated(100 * 1024 / 12)
                                              << false;
}

void TestDetailSheet::long_names_keep_to_two_lines()
{
    // A name from the server is cut to two lines of the sheet before it is
    // laid out, so it costs no more than a short one and never runs past
    // the sheet's edge or down off the screen.
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(bool, whole);
    Sheet s;
    s.modal->show_for_card(s.card1, s.face1, record(id, {{"name", name}}));
    auto* label = s.modal->findChild<QLabel*>(QStringLiteral("NameLabel"));
    if (whole) {
        // The sheet may put its own line break into the name. Turning breaks back into spaces lets
        // the test compare the words without fixing where the line was broken.
        QCOMPARE(label->text().split(QLatin1Char('\n')).join(QLatin1Char(' ')), name.toUpper());
    } else {
        // The one extra character is the ellipsis that replaces the part cut off.
        QVERIFY(label->text().size() <= text_fit::CARD_NAME_CHARS + 1);
        QVERIFY(label->text().endsWith(QChar(0x2026)));
    }
    // As the label wraps it: two lines at most, none wider than the label.
    const QFontMetricsF metrics(label->font());
    // The rectangle is as wide as the label and practically without limit in height, so the result
    // tells how much room the wrapped text wants. A word too wide to wrap would show up as a width
    // above the label's. The extra 1 in the height check allows for rounding.
    const QRectF need = metrics.boundingRect(QRectF(0, 0, label->width(), 1e6), Qt::TextWordWrap, label->text());
    QVERIFY(need.width() <= label->width());
    QVERIFY(need.height() <= 2 * metrics.lineSpacing() + 1);
    // The width must stay at 400 whatever the name is, and the whole row must still want no more
    // than the 720 pixels of the screen.
    QCOMPARE(s.modal->findChild<QWidget*>(QStringLiteral("DetailSheet"))->width(), 400);
    QVERIFY(s.modal->findChild<QWidget*>(QStringLiteral("ContentRow"))->sizeHint().height() <= s.screen.height());
}

void TestDetailSheet::copy_kind_data()
{
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<bool>("spell");
    QTest::newRow("unit") << QVariantMap(record(QStringLiteral("rig_100"))) << false;
    // This id and the next are enough to make a spell without any type. In the last row it is the
    // other way round: the id says nothing and the type decides.
    QTest::newRow("brew id, no type") << QVariantMap(record(QStringLiteral("brew_gunk"))) << true;
    QTest::newRow("spell id") << QVariantMap(record(QStringLiteral("spell_004"))) << true;
    QTest::newRow("spell type") << QVariantMap(record(QStringLiteral("odd_1"), {{"type", "spell"}})) << true;
}

void TestDetailSheet::copy_kind()
{
    QFETCH(QVariantMap, data);
    QFETCH(bool, spell);
    Sheet s;
    s.modal->show_for_card(s.card1, s.face1, data);
    // copy() is null while no card is shown, so it is checked before the lines below use it.
    QVERIFY(s.modal->copy());
    QCOMPARE(s.modal->copy()->kind() == CardPicture::Kind::Spell, spell);
    QCOMPARE(s.modal->copy()->card_scale(), 1.4);
    // The enlarged copy lies on the sheet only to be looked at. Without this attribute it would
    // take mouse events itself.
    QVERIFY(s.modal->copy()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(s.modal->copy()->parentWidget()->objectName(), QStringLiteral("HoveredCardSlot"));
}

void TestDetailSheet::shift_at_opening_pins()
{
    Sheet s;
    QSignalSpy closed(s.modal, &CardDetailModal::closed);
    // The flag has to be set before show_for_card(), because this test is about Shift being held
    // already when the sheet opens. No key event is sent for it.
    s.shift = true;
    s.modal->show_for_card(s.card1, s.face1, record(QStringLiteral("rig_100")));
    QVERIFY(s.modal->pinned);
    s.leave(s.face1);
    s.click_backdrop();
    QVERIFY(s.modal->is_shown());
    QVERIFY(s.modal->handle_key(Qt::Key_Escape));
    QVERIFY(!s.modal->is_shown());
    QVERIFY(!s.modal->pinned);
    // One signal in all: the leave and the backdrop press above were ignored by the pinned sheet,
    // and only Escape closed it.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!s.modal->copy());
}

void TestDetailSheet::shift_later_pins()
{
    Sheet s;
    s.modal->show_for_card(s.card1, s.face1, record(QStringLiteral("rig_100")));
    QVERIFY(!s.modal->pinned);
    // The shift flag stays false in this test, so it is the key event that pins. That also
    // explains the unpinning below: the next opening asks shift_held again and gets false.
    QVERIFY(!s.modal->handle_key(Qt::Key_Shift)); // pins, leaves the key to others
    QVERIFY(s.modal->pinned);
    s.leave(s.face1);
    QVERIFY(s.modal->is_shown());
    // Opening for another card without Shift unpins it.
    s.modal->show_for_card(s.card2, s.face2, record(QStringLiteral("rig_101")));
    QVERIFY(!s.modal->pinned);
}

void TestDetailSheet::escape_hidden_and_shown()
{
    Sheet s;
    QSignalSpy closed(s.modal, &CardDetailModal::closed);
    QVERIFY(!s.modal->handle_key(Qt::Key_Escape)); // hidden: left to the screen
    // Hiding a sheet that isn't open must raise no closed signal, or listeners would hear of a
    // close without an opening.
    s.modal->hide_modal();
    QCOMPARE(closed.count(), 0);
    s.modal->show_for_card(s.card1, s.face1, record(QStringLiteral("rig_100")));
    QVERIFY(s.modal->isVisible());
    QVERIFY(s.modal->handle_key(Qt::Key_Escape));
    QCOMPARE(closed.count(), 1);
    QVERIFY(s.modal->isHidden());
}

void TestDetailSheet::backdrop_and_leaving_close_an_unpinned_sheet()
{
    Sheet s;
    QSignalSpy closed(s.modal, &CardDetailModal::closed);
    s.modal->show_for_card(s.card1, s.face1, record(QStringLiteral("rig_100")));
    // Only the left button closes the sheet. The right press comes first, while the sheet is open,
    // so that ignoring it can be seen.
    s.click_backdrop(Qt::RightButton);
    QVERIFY(s.modal->is_shown());
    s.click_backdrop();
    QVERIFY(!s.modal->is_shown());
    s.modal->show_for_card(s.card1, s.face1, record(QStringLiteral("rig_100")));
    s.leave(s.face1);
    QVERIFY(!s.modal->is_shown());
    QCOMPARE(closed.count(), 2);
    s.leave(s.face1); // the hook went with the close
    QCOMPARE(closed.count(), 2);
}

void TestDetailSheet::second_card_moves_the_sheet()
{
    Sheet s;
    QSignalSpy closed(s.modal, &CardDetailModal::closed);
    s.modal->show_for_card(s.card1, s.face1, record(QStringLiteral("rig_100")));
    CardPicture* first_copy = s.modal->copy();
    s.modal->show_for_card(s.card2, s.face2,
                           record(QStringLiteral("brew_gunk"), {{"name", "Gunk"}, {"cost", 1}}));
    // Moving to another card is not a close: listeners hear nothing until the sheet really goes
    // away.
    QCOMPARE(closed.count(), 0);
    QCOMPARE(s.text("NameLabel"), QStringLiteral("GUNK"));
    QVERIFY(s.modal->copy() && s.modal->copy() != first_copy);
    // No event loop runs between the two openings, so the first copy must leave the widget tree at
    // once. One that only waited for deleteLater() under its old parent would still be counted.
    QCOMPARE(s.modal->findChildren<CardPicture*>().size(), 1);
    s.leave(s.face1); // the first card no longer closes it
    QVERIFY(s.modal->is_shown());
    s.leave(s.face2);
    QVERIFY(!s.modal->is_shown());
    QCOMPARE(closed.count(), 1);
}

void TestDetailSheet::freed_source_closes_it()
{
    Sheet s;
    QSignalSpy closed(s.modal, &CardDetailModal::closed);
    s.shift = true; // even pinned
    s.modal->show_for_card(s.card1, s.face1, record(QStringLiteral("rig_100")));
    // The checks follow directly, without an event loop, so the sheet has to close during the
    // deletion itself.
    delete s.card1.data();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!s.modal->is_shown());
    QVERIFY(!s.modal->source_card());
    // Its face going closes it too.
    s.modal->show_for_card(s.card2, s.face2, record(QStringLiteral("rig_101")));
    // The shift flag is still true, so this opening is pinned as well. Qt takes a deleted child
    // off its parent's list, so the screen won't delete the face a second time.
    delete s.face2;
    QCOMPARE(closed.count(), 2);
}

void TestDetailSheet::a_unit_on_the_match_screen_opens_it_and_its_sale_closes_it()
{
    TestWorld t;
    RecordingSounds sounds;
    t.w().sound = &sounds;
    t.w().database->store(default_catalogue());
    // The settings are stored before open_match() is called, to give a small match with one
    // computer player and one faction.
    t.w().match->metadata.insert(QStringLiteral("custom_config"),
                                 QVariantMap{{QStringLiteral("num_ai"), 1},
                                             {QStringLiteral("factions"), QStringList{QStringLiteral("Rigs")}}});
    MainBoard board(t.world);
    board.resize(1600, 900);
    board.open_match();
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    GameManager* gm = board.gm();
    CardDetailModal* sheet = board.findChild<CardDetailModal*>(QStringLiteral("CardDetailModal"));
    QVERIFY(sheet && sheet == board.card_detail_modal());
    QVERIFY(!sheet->is_shown());
    MinionCard* unit = gm->spawn_card_in_container(unit_record(QStringLiteral("rig_300"), 3), gm->player_board);
    // The attack is changed on the living unit after it was spawned. Reading 9 below proves that
    // the sheet shows the unit's present value and not the one from its record.
    unit->current_attack = 9;
    QSignalSpy closed(sheet, &CardDetailModal::closed);
    // The signal is raised by hand in place of a hover, so the test covers the way from the unit's
    // request to the open sheet without moving a mouse.
    emit unit->hover_card_detail_requested(unit);
    QVERIFY(sheet->is_shown());
    QCOMPARE(sheet->findChild<QWidget*>(QStringLiteral("ATK"))->findChild<QLabel*>(QStringLiteral("Value"))->text(),
             QStringLiteral("9"));
    QCOMPARE(GameManager::detail_record_for(unit).value(QStringLiteral("card_type")).toString(), QStringLiteral("minion"));
    // The copy stands in no zone of the match.
    QCOMPARE(gm->player_board->unit_count(), 1);
    gm->sell_unit(unit);
    // QTRY_VERIFY keeps the event loop running until the condition holds or time runs out, so the
    // sheet may close a little after the sale.
    QTRY_VERIFY(!sheet->is_shown());
    QCOMPARE(closed.count(), 1);
}

// Q_OBJECT stands in a .cpp file here, so the generated .moc has to be included at the end, after
// the class it refers to.
QTEST_MAIN(TestDetailSheet)
#include "test_detail_sheet.moc"
