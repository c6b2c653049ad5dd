/*
 * Keeps one fixed list of names and hex strings, from which both the name lookup and the ordered
 * name list are derived, so a colour is added in one place. The two tint choosers, one for a
 * health share and one for text on a background, work out a number and then look up a palette
 * name. Nothing here changes after first use.
 */
#include "services/colors.h"

#include <cmath>

namespace {
const QList<QPair<QString, QString>>& entries()
{
    // A list rather than a hash, because names() must return this order and QHash keeps none.
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("plate"), QStringLiteral("#1a1612")},
        {QStringLiteral("plate_hi"), QStringLiteral("#26201a")},
        {QStringLiteral("plate_lo"), QStringLiteral("#0a0706")},
        {QStringLiteral("rivet_body"), QStringLiteral("#2f2820")},
        {QStringLiteral("rivet_hi"), QStringLiteral("#4a3e30")},
        {QStringLiteral("edge"), QStringLiteral("#3a2e22")},
        {QStringLiteral("bg_void"), QStringLiteral("#0a0706")},
        {QStringLiteral("copper"), QStringLiteral("#b06a3a")},
        {QStringLiteral("taupe"), QStringLiteral("#a4998a")},
        {QStringLiteral("copper_hi"), QStringLiteral("#e09060")},
        {QStringLiteral("copper_lo"), QStringLiteral("#6b3a1a")},
        {QStringLiteral("brass"), QStringLiteral("#d4a54a")},
        {QStringLiteral("rust"), QStringLiteral("#cc6633")},
        {QStringLiteral("ok"), QStringLiteral("#6fa84a")},
        {QStringLiteral("danger"), QStringLiteral("#c0302a")},
        {QStringLiteral("warn"), QStringLiteral("#e0a040")},
        {QStringLiteral("bone"), QStringLiteral("#e8ddc9")},
        {QStringLiteral("dim"), QStringLiteral("#555555")},
    };
    return list;
}

double channel_luminance(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

Colors::Colors(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Colors"));
}

const QHash<QString, QColor>& Colors::palette()
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const QHash<QString, QColor> map = [] {
        QHash<QString, QColor> m;
        for (const auto& [name, hex] : entries())
            m.insert(name, QColor(hex));
        return m;
    }();
    return map;
}

QStringList Colors::names()
{
    QStringList out;
    for (const auto& e : entries())
        out << e.first;
    return out;
}

QColor Colors::health_color(int health, int max_health)
{
    // With 20 of 30 the ratio equals two thirds, which is not above it, so the result is warn.
    const double ratio = double(health) / double(max_health > 0 ? max_health : 1);
    if (ratio > 2.0 / 3.0)
        return named(QStringLiteral("ok"));
    if (ratio > 1.0 / 3.0)
        return named(QStringLiteral("warn"));
    return named(QStringLiteral("danger"));
}

QColor Colors::text_on(const QColor& background)
{
    // Pure green scores 0.7152 and gets plate text; pure red scores 0.2126 and gets bone.
    const double l = 0.2126 * channel_luminance(background.redF()) + 0.7152 * channel_luminance(background.greenF()) +
                     0.0722 * channel_luminance(background.blueF());
    return l > 0.4 ? named(QStringLiteral("plate")) : named(QStringLiteral("bone"));
}
