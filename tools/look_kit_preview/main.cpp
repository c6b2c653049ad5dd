// Saves a PNG of the look kit's sample screen to the path given as the
// first argument, so the look can be checked by eye.

#include "ui/screens/look_kit_sample.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: look_kit_preview <out.png>\n");
        return 2;
    }
    LookKitSample sample;
    sample.resize(1120, 700);
    sample.show();
    QApplication::processEvents();
    const QPixmap shot = sample.grab();
    if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
