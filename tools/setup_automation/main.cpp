// setup_automation [project folder]: creates a fresh project's folders and a
// starter card database (never over an existing one) and prints what to set
// up next. The folder defaults to the current one.

#include "setup_automation/setup_automation.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args.at(1).startsWith(QLatin1Char('-'))) {
        std::fputs("usage: setup_automation [project folder]\n", stdout);
        return args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h") ? 0 : 2;
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    return setup_automation::run(args.size() > 1 ? args.at(1) : QStringLiteral("."), out, err);
}
