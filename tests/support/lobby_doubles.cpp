/*
 * Records what the lobby code under test sends, and answers it from tables the test fills in.
 * Frames reach `frames` while the link counts as connected. A web request is answered from
 * `replies` on a later turn of the loop, or parked in `_waiting` until the test calls `reply`. The
 * page bridge does the same for scripts, serving reads from `globals`. Nothing here touches the
 * network for a connected frame or a web request.
 */
#include "support/lobby_doubles.h"

#include "core/world.h"
#include "ui/screens/lobby_widgets.h"

#include <QLabel>
#include <QTimer>

bool RecordingLink::send_json(const QVariantMap& message)
{
    if (!ws_connected)
        return NetworkLink::send_json(message); // warns and drops it
    frames.append(message);
    return true;
}

void RecordingLink::api_request(const QString& endpoint, ApiCallback callback, const QString&, const QString&)
{
    requests.append(endpoint);
    if (replies.contains(endpoint)) {
        // The reply is copied now, so a later change to `replies` does not alter this answer. With
        // `ok` false the scripted body is ignored and the callback gets an error map.
        const Reply r = replies.value(endpoint);
        QTimer::singleShot(0, this, [callback, r] {
            if (callback)
                callback(r.ok, r.ok ? r.body : QVariantMap{{QStringLiteral("error"), QStringLiteral("HTTP 500")}});
        });
        return;
    }
    _waiting.append({endpoint, std::move(callback)});
}

bool RecordingLink::reply(const QString& endpoint, bool ok, const QVariantMap& body)
{
    for (qsizetype i = 0; i < _waiting.size(); ++i) {
        if (_waiting.at(i).endpoint != endpoint)
            continue;
        // The entry leaves the list before its callback runs, so a callback that requests the same
        // endpoint again queues a fresh entry and is not answered twice.
        const ApiCallback cb = _waiting.takeAt(i).callback;
        if (cb)
            cb(ok, body);
        return true;
    }
    return false;
}

int RecordingLink::waiting(const QString& endpoint) const
{
    int n = 0;
    for (const Waiting& w : _waiting)
        n += w.endpoint == endpoint ? 1 : 0;
    return n;
}

void RecordingLink::disconnect_from_server()
{
    ++disconnect_calls;
    NetworkLink::disconnect_from_server();
}

QStringList RecordingLink::types() const
{
    QStringList out;
    for (const QVariantMap& f : frames)
        out.append(f.value(QStringLiteral("type")).toString());
    return out;
}

QVariantMap RecordingLink::last(const QString& type) const
{
    // Searches from the newest frame back, so repeated types give the latest one; an empty map
    // means no such frame went out.
    for (qsizetype i = frames.size() - 1; i >= 0; --i)
        if (frames.at(i).value(QStringLiteral("type")).toString() == type)
            return frames.at(i);
    return {};
}

void RecordingLink::sign_in(const QString& name, const QString& id)
{
    ws_connected = true;
    is_authenticated = true;
    local_username = name;
    local_discord_id = id;
    auth_failed = false;
}

QVariant FakePageBridge::eval(const QString& script)
{
    scripts.append(script);
    if (!script.contains(QLatin1String("JSON.stringify")))
        return QString();
    // A global matches by its name in double quotes, so "room" is not found in a script that names
    // "room_code".
    for (auto it = globals.begin(); it != globals.end(); ++it)
        if (script.contains(QLatin1Char('"') + it.key() + QLatin1Char('"'))) {
            // Copied before the erase, which would leave the iterator invalid.
            const QString value = it.value();
            // A read that also deletes the global leaves the page without it.
            if (script.contains(QStringLiteral("delete window[\"") + it.key() + QStringLiteral("\"]")))
                globals.erase(it);
            return value;
        }
    return QStringLiteral("{}");
}

int FakePageBridge::reads() const
{
    int n = 0;
    for (const QString& s : scripts)
        n += s.contains(QLatin1String("JSON.stringify")) ? 1 : 0;
    return n;
}

QString plainly_shown(const QWidget* label)
{
    if (const auto* l = qobject_cast<const QLabel*>(label))
        return l->textFormat() == Qt::PlainText ? l->text() : QStringLiteral("(rendered as markup)");
    if (const auto* e = qobject_cast<const ElidedLabel*>(label))
        return e->text();
    return {};
}
