#pragma once
// The browser build's hosting page, as the game's page scripts see it: the
// embedding page's signed-in user, the page's cookies and address, the
// sandbox globals, the page's own requests by path, and the `_ovn*` globals
// where page-side requests leave their replies. Every script it was asked
// to run is recorded.

#include "core/ports.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class FakePage : public PageBridge
{
public:
    // The address's `?sandbox=` value (the card database asks for it).
    QString sandbox;
    // The page's own requests: path -> status and reply text.
    QMap<QString, QPair<int, QByteArray>> replies;
    // `currentUser` of the embedding page; none when it has none, and
    // unreachable as if the parent were another origin.
    std::optional<QVariantMap> parent_user;
    bool parent_reachable = true;
    // `document.cookie`.
    QString cookie;
    // `location`: an empty host gives no answer.
    QString protocol = QStringLiteral("https:");
    QString host;
    // `__ovn_sandbox` of the page and of its parent.
    QString ovn_sandbox;
    QString parent_ovn_sandbox;
    // `navigator.userAgent`: a script of the form `/pattern/i.test(navigator.userAgent)`
    // is run against it and answers a truth value.
    QString user_agent;
    // `_ovn*` globals, as the JSON text a read gives back; a script that
    // names a global and a request path stores that path's reply there.
    QMap<QString, QString> globals;

    QStringList scripts;
    // The Authorization header the identity script sent, "" when none.
    QString identity_authorization;

    QVariant eval(const QString& script) override;

private:
    QString identity();
};
