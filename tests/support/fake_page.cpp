/*
 * Answers page scripts by looking for telltale words in their text; no JavaScript is run. eval()
 * records the script and takes the first marker that fits, with sign-in scripts going to
 * identity(). Scripts without a marker are matched against the table of replies by path, and a
 * reply stored under a global by one script can be read by a later one.
 */
#include "support/fake_page.h"

#include "services/network_manager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
QString to_text(const QVariantMap& m) { return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(m)).toJson(QJsonDocument::Compact)); }

// A missing key, a null or a number reads as empty text; only real strings pass.
QString text_of(const QVariantMap& m, const char* key)
{
    const QVariant v = m.value(QLatin1String(key));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}
} // namespace

QString FakePage::identity()
{
    const QString failed = to_text({{"username", ""}, {"discord_id", ""}, {"auth_failed", true}});
    // The embedding page's user is taken only when it has a name other than the placeholder.
    // Otherwise the cookie's token is tried.
    if (parent_user && parent_reachable) {
        const QString name = text_of(*parent_user, "username");
        if (!name.isEmpty() && name != QLatin1String("Discord User"))
            return to_text({{"username", name},
                            {"discord_id", text_of(*parent_user, "discord_id")},
                            {"avatar", text_of(*parent_user, "avatar")}});
    }
    const QString token = NetworkManager::token_from_cookie(cookie);
    if (token.isEmpty())
        return failed;
    // Noted before the reply is looked up, so it can be checked even when the request fails. The
    // returns above leave it as it was.
    identity_authorization = QStringLiteral("Bearer ") + token;
    // A path without a prepared reply counts as status 0 and so ends as a failed sign-in.
    const auto reply = replies.value(QStringLiteral("/api/auth/me"), {0, {}});
    if (reply.first != 200)
        return failed;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.second);
    const QVariantMap user = doc.object().toVariantMap().value(QStringLiteral("user")).toMap();
    // Conversion alone would turn a missing or malformed user into an empty map, so the JSON
    // itself is checked.
    if (!doc.isObject() || !doc.object().value(QStringLiteral("user")).isObject())
        return failed;
    QString name;
    // The first name that is not empty wins, in this order.
    for (const char* key : {"display_name", "global_name", "username"})
        if (name.isEmpty())
            name = text_of(user, key);
    const QString id = text_of(user, "discord_id");
    QString avatar = text_of(user, "avatar_url");
    // A complete picture address is preferred; otherwise one is built from the id and the avatar
    // value.
    if (avatar.isEmpty() && !text_of(user, "avatar").isEmpty())
        avatar = QStringLiteral("https://cdn.discordapp.com/avatars/%1/%2.png?size=64").arg(id, text_of(user, "avatar"));
    return to_text({{"username", name}, {"discord_id", id}, {"avatar", avatar}});
}

QVariant FakePage::eval(const QString& script)
{
    scripts << script;
    // The order of these checks decides: a script naming both `currentUser` and `document.cookie`
    // is a sign-in request, not a cookie read.
    if (script.contains(QLatin1String("currentUser")))
        return identity();
    if (script.contains(QLatin1String("__ovn_sandbox")))
        return ovn_sandbox.isEmpty() ? parent_ovn_sandbox : ovn_sandbox;
    if (script.contains(QLatin1String("location.host")))
        return host.isEmpty() ? QString() : to_text({{"protocol", protocol}, {"host", host}});
    if (script.contains(QLatin1String("document.cookie")))
        return cookie;
    if (script.contains(QLatin1String("URLSearchParams")))
        return sandbox;
    if (script.contains(QLatin1String("navigator.userAgent"))) {
        // The page's own regular expression test, flags and all.
        static const QRegularExpression test(QStringLiteral("^/(.*)/(\\w*)\\.test\\(navigator\\.userAgent\\)$"));
        // `/android/i.test(navigator.userAgent)` yields the pattern "android" and the flags "i".
        // Only that flag has an effect, and a script of another shape gets an invalid value.
        const QRegularExpressionMatch m = test.match(script.trimmed());
        if (!m.hasMatch())
            return QVariant();
        QRegularExpression pattern(m.captured(1));
        if (m.captured(2).contains(QLatin1Char('i')))
            pattern.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
        return pattern.match(user_agent).hasMatch();
    }
    // The name must start with a single underscore: in `__ovn_x` there is no word boundary before
    // the second one.
    static const QRegularExpression global(QStringLiteral("\\b(_ovn\\w+)"));
    const QRegularExpressionMatch g = global.match(script);
    for (auto it = replies.constBegin(); it != replies.constEnd(); ++it) {
        // The path must stand in quotes, so "/api/a" is not found in a script that asks for
        // "/api/a/b".
        if (!script.contains(QLatin1Char('"') + it.key() + QLatin1Char('"')) &&
            !script.contains(QLatin1Char('\'') + it.key() + QLatin1Char('\'')))
            continue;
        if (g.hasMatch()) {
            // A page-side request: the page keeps the reply for a later read.
            globals.insert(g.captured(1), QString::fromUtf8(it.value().second));
            return QString();
        }
        return to_text({{"status", it.value().first}, {"text", QString::fromUtf8(it.value().second)}});
    }
    // No known path was named, so this is a read; a global never stored gives empty text.
    if (g.hasMatch())
        return globals.value(g.captured(1));
    // Status 0 stands for a request that got no answer.
    return QStringLiteral("{\"status\":0,\"text\":\"\"}");
}
