// Hostile server frames through the real socket: every server type with
// wrong types, missing keys, nulls, negative and huge numbers and
// 100,000-element lists; refused texts (not JSON, not an object, unknown
// types, too large, too deep) that leave the client as it was with one
// capped log line; and every case of a JSON parser test corpus.

#include "services/frame_reader.h"
#include "support/online_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts every signal of the server client.
class EventCounter : public QObject
{
    Q_OBJECT
public:
    // Connects each signal by its meta-method to count(), which takes no arguments: Qt lets a slot
    // take fewer arguments than the signal, so one slot fits every signature. Signals raised
    // before construction are missed, so a test creates the counter after the traffic it doesn't
    // want counted.
    explicit EventCounter(NetworkLink* n)
    {
        const QMetaObject* mo = &NetworkLink::staticMetaObject;
        // The lookup by name works because count() is declared under `public slots`. As a plain
        // member function it would not be found, the connections would fail and the counter would
        // stay at 0.
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("count()"));
        // Starting at methodOffset() leaves out the methods inherited from QObject, so destroyed()
        // and objectNameChanged() don't count as events.
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
            if (mo->method(i).methodType() == QMetaMethod::Signal)
                connect(n, mo->method(i), this, slot);
    }
    int events = 0;
public slots:
    void count() { ++events; }
};

// The fields of every server type, by kind: s text, i number, l list, b truth.
const QList<QPair<QString, QString>>& server_types()
{
    // A row is a type and its fields as space-separated `name:kind` pairs, which message() splits;
    // an empty text gives a frame with nothing but its type. A new row also enters the event sum
    // of malformed_fields(), so a type that doesn't raise exactly one event needs a case in
    // events_of().
    static const QList<QPair<QString, QString>> types{
        {"auth_ok", "user_id:s"},
        {"error", "message:s"},
        {"room_created", "code:s mode:s active_factions:l"},
        {"room_joined", "code:s mode:s active_factions:l"},
        {"player_joined", "name:s avatar:s player_count:i"},
        {"player_left", "name:s"},
        {"all_ready", ""},
        {"opponent_ready", ""},
        {"round_start", "round:i scrap:i shop:l standings:l"},
        {"combat_result", "winner:s damage:i opponent_name:s opponent_board:l replay_events:l your_board:l scrap_bonus:i"},
        {"shop_update", "shop:l"},
        {"health_update", "your_health:i opponent_health:i"},
        {"game_over", "winner_name:s your_health:i opponent_health:i your_placement:i replay_url:s"},
        {"auto_submitted", ""},
        {"artifact_acquired", "artifact_id:s id:s name:s ability_text:s count:i"},
        {"artifact_triggered", "artifact_id:s name:s effect_summary:s target_card_id:s"},
        {"artifacts_state", "artifacts:l"},
        {"rumble_init", "ai_players:l total_players:i"},
        {"standings_update", "standings:l round:i eliminated:l"},
        {"player_eliminated", "name:s placement:i"},
        {"spectate_joined", "code:s mode:s standings:l round:i"},
        {"spectate_started", "reason:s standings:l"},
        {"spectator_count", "count:i"},
        {"room_list", "rooms:l"},
        {"visibility_changed", "visibility:s"},
        {"friend_invite", "from_name:s from_avatar:s room_code:s mode:s"},
        {"invite_sent", "friend_id:s"},
        {"friend_request_result", "success:b message:s username:s"},
        {"friend_request_incoming", "from_name:s from_id:s from_avatar:s"},
        {"friend_accepted", "username:s discord_id:s"},
        {"chat_message", "sender:s text:s"},
        {"direct_message", "from_id:s from_name:s text:s timestamp:s"},
        {"direct_message_sent", "to_id:s message_id:i"},
        {"queue_joined", "mode:s position:i"},
        {"queue_left", ""},
        {"queue_match_found", "code:s mode:s opponent_name:s"},
        {"queue_timeout", "message:s"},
    };
    return types;
}

// Events a well-typed message of `type` raises on the client.
int events_of(const QString& type)
{
    if (type == QLatin1String("auto_submitted"))
        return 0;
    return type == QLatin1String("direct_message") ? 2 : 1;
}

QJsonArray big_list(const QJsonValue& element, int n)
{
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(element);
    return a;
}

// `type` with every field set by `value_for(kind)`.
QString message(const QString& type, const QString& fields, const std::function<QJsonValue(QChar)>& value_for)
{
    QJsonObject o{{"type", type}};
    // Skipping empty parts matters for types without fields: splitting "" would otherwise give one
    // empty part, with no colon and no kind letter to read.
    for (const QString& f : fields.split(' ', Qt::SkipEmptyParts)) {
        // For "round:i" the colon is at 5, so the key is the first five characters, "round", and
        // the kind is the character at 6, 'i'.
        const qsizetype colon = f.indexOf(':');
        o.insert(f.left(colon), value_for(f.at(colon + 1)));
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Sends a chat line and waits until the client has read it: everything sent
// before it has been read too.
bool still_reading(OnlineFixture& f, const QString& mark)
{
    bool heard = false;
    // The lambda holds references to `heard` and `mark`, so the connection must end before this
    // function returns; a later chat line would otherwise write to a variable that is gone. `heard
    // ||` keeps an earlier match when another chat line follows.
    auto c = QObject::connect(f.net, &NetworkLink::chat_message_received, f.net,
                              [&](const QString&, const QString& text) { heard = heard || text == mark; });
    // Frames on one WebSocket connection arrive in the order they were sent, which is why hearing
    // this line proves the earlier ones were handled. The line itself raises one event, which
    // callers with a counter must add to their sum.
    f.server.push({{"type", "chat_message"}, {"sender", "probe"}, {"text", mark}});
    const bool ok = pump_until([&] { return heard; }, 20000);
    QObject::disconnect(c);
    // Hearing the mark is not enough: a client that read it and then lost its connection fails
    // here too.
    return ok && f.net->ws_connected;
}

QString deep(const QString& open, const QString& close, int depth)
{
    // The depth counts the opening brackets: deep("[", "]", 3) is "[[[]]]".
    return open.repeated(depth) + close.repeated(depth);
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills a
// table first, and the test of the same name then runs once per row. The tests that need a
// connection each build their own OnlineFixture, so no client state passes from row to row.
class TestNetworkHostile : public QObject
{
    Q_OBJECT
private slots:
    void numbers_beyond_a_double_data();
    void numbers_beyond_a_double();
    void malformed_fields_data();
    void malformed_fields();
    void refused_texts_data();
    void refused_texts();
    void size_limit_boundary();
    void above_the_socket_limit();
    void parser_corpus();
    void reader_agrees_with_qt();
};

void TestNetworkHostile::malformed_fields_data()
{
    QTest::addColumn<int>("variant");
    QTest::newRow("missing keys") << 0;
    QTest::newRow("wrong types") << 1;
    QTest::newRow("nulls") << 2;
    QTest::newRow("negative numbers") << 3;
    QTest::newRow("huge numbers") << 4;
    QTest::newRow("100,000-element lists, long texts") << 5;
    QTest::newRow("deep nesting inside") << 6;
}

void TestNetworkHostile::malformed_fields()
{
    QFETCH(int, variant);
    // 500 levels stay below the 1024 that the frame reader accepts, even with the wrapping list
    // and the frame's own object around them. The frame must be read, so that its odd field values
    // are what is tested and not the depth limit.
    const QJsonValue nested = QJsonDocument::fromJson(deep("[", "]", 500).toUtf8()).array();
    const auto value_for = [&](QChar kind) -> QJsonValue {
        const char k = kind.toLatin1();
        switch (variant) {
        case 1: // the wrong kind for each field
            return k == 's' ? QJsonValue(QJsonObject{{"a", 1}}) : k == 'i' ? QJsonValue("12") : k == 'l' ? QJsonValue(QJsonObject{{"x", QJsonArray()}}) : QJsonValue("true");
        case 2:
            return QJsonValue(QJsonValue::Null);
        case 3:
            // -1e308 is a finite double far outside every integer type, and -2147483649 is one
            // below the smallest 32-bit integer, so a plain cast to int can't hold either.
            return k == 'i' ? QJsonValue(-1e308) : k == 'l' ? QJsonValue(big_list(-2147483649.0, 50)) : k == 's' ? QJsonValue("-1") : QJsonValue(false);
        case 4:
            // 9.3e18 lies just above the largest signed 64-bit integer, about 9.22e18, so list
            // elements overflow even a 64-bit conversion.
            return k == 'i' ? QJsonValue(1e308) : k == 'l' ? QJsonValue(big_list(9.3e18, 50)) : k == 's' ? QJsonValue("9") : QJsonValue(true);
        case 5:
            // 2147483648 is one above the largest 32-bit integer. A list of 100,000 sevens takes
            // 200,001 characters, so combat_result, with three lists and two long texts, comes to
            // about 800,000.
            return k == 'l' ? QJsonValue(big_list(7, 100000)) : k == 's' ? QJsonValue(QString(100000, 'x')) : k == 'i' ? QJsonValue(2147483648.0) : QJsonValue(1);
        case 6:
            return k == 'l' ? QJsonValue(QJsonArray{nested}) : k == 's' ? QJsonValue(QJsonArray{nested}) : nested;
        default:
            return QJsonValue();
        }
    };
    OnlineFixture f;
    QVERIFY(f.open());
    EventCounter counter(f.net);
    int expected = 0;
    for (const auto& [type, fields] : server_types()) {
        // Variant 0 passes no fields at all, so value_for() isn't called and each frame is nothing
        // but its type.
        const QString text = variant == 0 ? message(type, {}, value_for) : message(type, fields, value_for);
        // A frame over the limit would be dropped for its size and its fields never looked at, so
        // the row would no longer test what its name says.
        QVERIFY(text.size() <= NetworkManager::MAX_MESSAGE_CHARS);
        f.server.push_raw(text);
        // The sum over the table is 37: 35 types raise one event, auto_submitted none and
        // direct_message two. With the probe below, the counter must read 38.
        expected += events_of(type);
    }
    QVERIFY(still_reading(f, "alive"));
    // Every message was read with its defaults and raised its events.
    QCOMPARE(counter.events, expected + 1);
    QVERIFY2(f.w().log.warnings().isEmpty(), qPrintable(f.w().log.warnings().join('\n').left(2000)));
}

void TestNetworkHostile::refused_texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning"); // the line's beginning; "" for none

    const QString invalid = "NetworkManager: Invalid JSON received: ";
    const QString unknown = "NetworkManager: Unknown message type: ";
    QTest::newRow("not JSON") << "{oops" << invalid + "{oops";
    QTest::newRow("empty") << "" << invalid;
    QTest::newRow("control characters") << QString("\x01\x1b[31mred\n\t\x7f") << invalid + "\\u0001\\u001b[31mred\\n\\t\\u007f";
    // The list parses, so it isn't invalid JSON, but it is no object either: it is ignored without
    // a log line.
    QTest::newRow("a list") << "[1,2]" << "";
    QTest::newRow("a number") << "5" << invalid + "5"; // the parser reads objects and lists only
    QTest::newRow("null") << "null" << invalid + "null";
    QTest::newRow("no type") << "{\"code\":\"ZZ\"}" << unknown;
    QTest::newRow("type not a text") << "{\"type\":7,\"code\":\"ZZ\"}" << unknown;
    QTest::newRow("type a list") << "{\"type\":[\"room_joined\"],\"code\":\"ZZ\"}" << unknown;
    QTest::newRow("unknown type") << "{\"type\":\"drop_tables\"}" << unknown + "drop_tables";
    // The type decodes to 9000 characters with 3000 real line breaks. The log must escape them
    // again and cut the text, which the length check in refused_texts() proves.
    QTest::newRow("long unknown type, line breaks")
        << QString("{\"type\":\"%1\"}").arg(QString("ab\\n").repeated(3000)) << unknown + "ab\\nab\\n";
    QTest::newRow("lone surrogate type") << "{\"type\":\"\\ud800x\"}" << unknown + "\\ud800x";
    QTest::newRow("too deep, lists") << deep("[", "]", 100000) << invalid + "[[[[";
    QTest::newRow("too deep, objects") << deep("{\"a\":", "}", 5000) << invalid + "{\"a\":{\"a\":";
    QTest::newRow("10 MB text") << QString(10 << 20, 'x') << "NetworkManager: Message too large (10485760 characters), dropped: xxxx";
    // This frame would be valid if it were shorter. Were it read, its code would replace "KEEP"
    // and the state comparison would fail.
    QTest::newRow("10 MB valid room frame")
        << QString("{\"type\":\"room_joined\",\"code\":\"%1\"}").arg(QString(10 << 20, 'Z'))
        << "NetworkManager: Message too large";
}

void TestNetworkHostile::refused_texts()
{
    QFETCH(QString, text);
    QFETCH(QString, warning);
    OnlineFixture f;
    QVERIFY(f.open());
    // Gives the client a room first, so that a refused frame that still took effect, such as one
    // with the code "ZZ", would show as a changed state.
    f.server.push({{"type", "room_joined"}, {"code", "KEEP"}, {"mode", "rumble"}});
    QVERIFY(still_reading(f, "ready"));
    const QVariantMap before = client_state(f.net);
    // Created after the "ready" probe, so neither room_joined nor that probe is counted; the log
    // is cleared at the same point for the same reason.
    EventCounter counter(f.net);
    f.w().log.clear();
    f.server.push_raw(text);
    QVERIFY(still_reading(f, "after"));
    QCOMPARE(counter.events, 1); // the probe's own
    QCOMPARE(client_state(f.net), before);
    const QStringList warnings = f.w().log.warnings();
    // An empty expectation needs its own branch: startsWith("") is true for every line, and
    // first() on an empty list is not allowed.
    if (warning.isEmpty()) {
        QCOMPARE(warnings, QStringList());
        return;
    }
    QCOMPARE(warnings.size(), 1);
    const QString line = warnings.first();
    QVERIFY2(line.startsWith(warning), qPrintable(line.left(300)));
    // At most 200 characters of the text, each escaped to six at most, and
    // the length note.
    QVERIFY2(line.size() <= 80 + 6 * 200 + 30, qPrintable(QString::number(line.size())));
    for (const QChar c : line)
        QVERIFY(c.unicode() >= 0x20 && c.unicode() != 0x7f);
}

void TestNetworkHostile::size_limit_boundary()
{
    OnlineFixture f;
    QVERIFY(f.open());
    const QString head = "{\"type\":\"chat_message\",\"sender\":\"big\",\"text\":\"";
    const QString tail = "\"}";
    // The padding is the limit less the fixed text on both sides, which makes the whole frame
    // exactly MAX_MESSAGE_CHARS long. The second frame adds one 'y' and is the shortest that must
    // be dropped.
    const QString fits = head + QString(NetworkManager::MAX_MESSAGE_CHARS - head.size() - tail.size(), 'y') + tail;
    QCOMPARE(fits.size(), NetworkManager::MAX_MESSAGE_CHARS);
    int big = 0;
    // The slot takes the first of the signal's two arguments. It counts by sender, so the probe's
    // own chat line, sent by "probe", doesn't add to the sum.
    connect(f.net, &NetworkLink::chat_message_received, f.net, [&](const QString& sender) { big += sender == "big"; });
    f.server.push_raw(fits);
    f.server.push_raw(head + "y" + fits.mid(head.size()));
    QVERIFY(still_reading(f, "done"));
    QCOMPARE(big, 1);
    QCOMPARE(f.w().log.warnings().size(), 1);
    QVERIFY(f.w().log.warnings().first().startsWith(
        QStringLiteral("NetworkManager: Message too large (%1 characters)").arg(NetworkManager::MAX_MESSAGE_CHARS + 1)));
}

void TestNetworkHostile::above_the_socket_limit()
{
    OnlineFixture f;
    QVERIFY(f.open());
    QSignalSpy disconnected(f.net, &NetworkLink::disconnected);
    f.w().log.clear();
    // Each 'x' is one byte in UTF-8, so the character count equals the byte count and the message
    // is one byte too long. Unlike a frame above MAX_MESSAGE_CHARS, which is dropped while the
    // connection stays, this one ends the connection, so still_reading() can't be used here.
    f.server.push_raw(QString(int(NetworkManager::SOCKET_LIMIT) + 1, 'x'));
    QVERIFY(pump_until([&] { return disconnected.count() == 1; }, 20000));
    QCOMPARE(f.w().log.warnings(),
             QStringList{QStringLiteral("NetworkManager: Connection closed: a message above %1 bytes").arg(NetworkManager::SOCKET_LIMIT)});
}

void TestNetworkHostile::parser_corpus()
{
    QFile file(QStringLiteral(OVN_SOURCE_DIR "/tests/data/json_corpus/parsing.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray cases = QJsonDocument::fromJson(file.readAll()).array();
    // A corpus that isn't valid JSON gives an empty list, and the loop below would then pass
    // without testing anything.
    QVERIFY(cases.size() > 300);
    OnlineFixture f;
    QVERIFY(f.open());
    f.server.push({{"type", "room_joined"}, {"code", "KEEP"}});
    QVERIFY(still_reading(f, "ready"));
    const QVariantMap before = client_state(f.net);
    EventCounter counter(f.net);
    f.w().log.clear();
    int sent = 0;
    for (const QJsonValue& c : cases) {
        f.server.push_raw(c.toObject().value("input").toString());
        // The probe after each 50 inputs makes the test wait for the client, so frames don't pile
        // up, and it narrows a lost connection down to one batch.
        if (++sent % 50 == 0)
            QVERIFY(still_reading(f, QStringLiteral("mark %1").arg(sent)));
    }
    QVERIFY(still_reading(f, "end"));
    // With 320 inputs there are six marks and the final probe, so 320 / 50 + 1 = 7 events; one
    // more would mean that a corpus input was taken for a message.
    QCOMPARE(counter.events, sent / 50 + 1); // only the probes
    QCOMPARE(client_state(f.net), before);
    QVERIFY(f.w().log.warnings().size() <= sent);
    for (const QString& line : f.w().log.warnings())
        QVERIFY(line.size() <= 80 + 6 * 200 + 30);
}

// A number too large for a double reads as infinite, one too small as zero,
// whether its size is in its exponent or in its digits.
void TestNetworkHostile::numbers_beyond_a_double_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<double>("value");
    const QString digits(400, QLatin1Char('9'));
    const QString zeros(400, QLatin1Char('0'));
    QTest::newRow("large exponent") << "1e400" << HUGE_VAL;
    QTest::newRow("negative, large exponent") << "-1e400" << -HUGE_VAL;
    QTest::newRow("small exponent") << "1e-400" << 0.0;
    QTest::newRow("400 digits") << digits << HUGE_VAL;
    QTest::newRow("negative, 400 digits") << "-" + digits << -HUGE_VAL;
    QTest::newRow("400 digits and a fraction") << digits + ".5" << HUGE_VAL;
    QTest::newRow("400 zeros after the point") << "0." + zeros + "1" << 0.0;
    // Digits and exponent have to be weighed together: 400 nines are about 1e400, and e-10 still
    // leaves 1e390, above the largest double of about 1.8e308. In the last row e-800 brings the
    // same digits down to 1e-400, below the smallest one.
    QTest::newRow("400 digits, exponent -10") << digits + "e-10" << HUGE_VAL;
    QTest::newRow("small fraction, large exponent") << "0.000001e400" << HUGE_VAL;
    QTest::newRow("400 digits, still too small") << digits + "e-800" << 0.0;
}

void TestNetworkHostile::numbers_beyond_a_double()
{
    QFETCH(QString, number);
    QFETCH(double, value);
    // The number is put in a list because the reader refuses a lone value.
    const frame_reader::Result r = frame_reader::parse(QStringLiteral("[") + number + QStringLiteral("]"));
    QVERIFY(r.ok);
    const QVariantList list = r.value.toList();
    QCOMPARE(list.size(), 1);
    // Digits without a point or exponent must also come out as a double once they no longer fit an
    // integer.
    QCOMPARE(list.first().typeId(), QMetaType::Double);
    QCOMPARE(list.first().toDouble(), value);
}

// The frame reader follows the JSON grammar: it reads every object or list
// of the corpus that must parse and refuses every case that must not; wherever
// Qt's own parser reads a text too, both give the same values.
void TestNetworkHostile::reader_agrees_with_qt()
{
    QFile file(QStringLiteral(OVN_SOURCE_DIR "/tests/data/json_corpus/parsing.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QPair<QString, QString>> cases; // name, text
    for (const QJsonValue& c : QJsonDocument::fromJson(file.readAll()).array())
        cases.append({c.toObject().value("name").toString(), c.toObject().value("input").toString()});
    // The prefix of a case's name decides what is checked: y_ must be read, n_ must be refused,
    // and with i_ either is fine as long as the values match Qt's when both read it.
    const QString y = "y_own.json", n = "n_own.json", i = "i_own.json";
    // Covers -0, the largest 64-bit integer and the number one above it, a surrogate pair and a
    // repeated key. For the key "k" the reader must keep the same one of the two values as Qt
    // does.
    cases.append({y, "{\"type\":\"combat_result\",\"damage\":3,\"x\":-0,\"y\":1.5e3,\"z\":9223372036854775807,"
                     "\"w\":9223372036854775808,\"v\":[true,false,null,\"a\\u00e9\\ud83d\\ude00\\/\"],\"k\":1,\"k\":2}"});
    // The two cases mark the depth limit: 1024 levels are read, 1025 are refused.
    cases.append({y, deep("[", "]", 1024)});
    cases.append({n, deep("[", "]", 1025)});
    cases.append({y, " {} "});
    for (const char* bad : {"{} x", "{\"a\":1,}", "[1,]", "{\"a\" 1}", "[01]", "[1.]", "[.5]", "[-]", "[1e]", "[\"\t\"]",
                            "[\"\\x\"]", "[\"\\u12\"]", "5", "null", "\"text\"", ""})
        cases.append({n, QString::fromUtf8(bad)});
    for (const char* odd : {"[1e400]", "[-1e400]", "[1e-400]", "\xef\xbb\xbf{}"})
        cases.append({i, QString::fromUtf8(odd)});
    // Disagreements are collected and reported together, so one run shows them all instead of
    // stopping at the first.
    QStringList wrong;
    for (const auto& [name, text] : cases) {
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        const frame_reader::Result mine = frame_reader::parse(text);
        // A frame is an object or a list; a lone value is refused.
        const QString trimmed = text.trimmed();
        // The corpus also has valid texts that are a single value, such as a bare number. Those
        // must be refused, so the result is compared with `document` and not simply with true.
        const bool document = trimmed.startsWith('{') || trimmed.startsWith('[');
        if (name.startsWith("y_") && mine.ok != document)
            wrong << "refused " + name;
        if (name.startsWith("n_") && mine.ok)
            wrong << "read " + name + " " + text.left(40);
        if (mine.ok && !doc.isNull()) {
            const QVariant qt = doc.isObject() ? QVariant(doc.object().toVariantMap()) : QVariant(doc.array().toVariantList());
            if (qt != mine.value)
                wrong << "values differ " + name + " " + text.left(40);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT classes are declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNetworkHostile)
#include "test_network_hostile.moc"
