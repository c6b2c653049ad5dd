#pragma once
// Doubles for the lobby screens' tests: a server client that records the
// frames it would send (and sends them only while "connected") and answers
// web requests from a table or by hand; and a hosting page that keeps the
// page globals its scripts are said to have set. And a reader of what a
// lobby label shows.

#include "core/online/network_link.h"
#include "core/ports.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>

class QWidget;

class RecordingLink : public NetworkLink
{
    Q_OBJECT
public:
    using NetworkLink::NetworkLink;

    QList<QVariantMap> frames;   // every frame that went out, in order
    QStringList requests;        // every web request's endpoint, in order
    int connect_calls = 0;
    int disconnect_calls = 0;

    // A reply given to every request of that endpoint on the next turn of
    // the loop; endpoints without one wait for `reply`.
    struct Reply
    {
        bool ok = true;
        QVariantMap body;
    };
    QHash<QString, Reply> replies;

    bool send_json(const QVariantMap& message) override;
    void api_request(const QString& endpoint, ApiCallback callback, const QString& method = QStringLiteral("GET"),
                     const QString& body = QString()) override;
    void connect_to_server() override { ++connect_calls; }
    void disconnect_from_server() override;
    void fetch_unread_counts() override { requests.append(QStringLiteral("/api/messages/unread")); }

    // Answers the oldest waiting request of `endpoint`; false when none waits.
    bool reply(const QString& endpoint, bool ok, const QVariantMap& body = {});
    int waiting(const QString& endpoint) const;

    // The types of the frames that went out.
    QStringList types() const;
    int count(const QString& type) const { return int(types().count(type)); }
    QVariantMap last(const QString& type) const;

    // Connected and signed in, as after auth_ok.
    void sign_in(const QString& name = QStringLiteral("Tester"), const QString& id = QStringLiteral("1001"));

private:
    struct Waiting
    {
        QString endpoint;
        ApiCallback callback;
    };
    QList<Waiting> _waiting;
};

// The browser build's hosting page: fetch scripts are recorded; a read-back
// script returns what `globals` holds for its global ("{}" when nothing),
// and a read that deletes the global removes it.
class FakePageBridge : public PageBridge
{
public:
    QStringList scripts;
    QHash<QString, QString> globals; // page global -> its JSON text
    QVariant eval(const QString& script) override;
    int reads() const;
};

// The text a lobby label shows when it shows it as written, so that markup
// from the server stays text: a QLabel's only in Qt::PlainText, an
// ElidedLabel's always (it draws plain text). "(rendered as markup)" for a
// QLabel that would render it, "" for anything else.
QString plainly_shown(const QWidget* label);
