#include "ui/ui_scale.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>

namespace ui_scale {

namespace {

double g_scale = 1.0;

// Qt keeps a scale factor per screen (the one QT_SCREEN_SCALE_FACTORS sets
// at start); its setter is not part of Qt's public interface, so it is looked
// up by name at run time, and a Qt without it gets the fallback.
using ScreenFactorSetter = void (*)(QScreen*, double);
ScreenFactorSetter screen_factor_setter()
{
    static const auto setter = reinterpret_cast<ScreenFactorSetter>(
        dlsym(RTLD_DEFAULT, "_ZN15QHighDpiScaling15setScreenFactorEP7QScreend"));
    return setter;
}

} // namespace

double current() { return g_scale; }

bool apply(QWidget* window, double scale)
{
    if (!(scale > 0.0) || !std::isfinite(scale))
        scale = 1.0;
    ScreenFactorSetter set_factor = screen_factor_setter();
    if (!set_factor) {
        std::fprintf(stderr, "[UIScale] This Qt offers no content scale; only texts follow the UI scale.\n");
        if (window) {
            QFont f = window->font();
            f.setPointSizeF(QGuiApplication::font().pointSizeF() * scale);
            window->setFont(f);
        }
        g_scale = scale;
        return false;
    }
    if (scale == g_scale)
        return true;
    // The window keeps its size in pixels; its size for the screens inside
    // it is that divided by the new scale.
    const QSize pixels = window ? window->size() * g_scale : QSize();
    g_scale = scale;
    for (QScreen* s : QGuiApplication::screens())
        set_factor(s, scale);
    if (window) {
        const QSize logical(int(std::lround(pixels.width() / scale)), int(std::lround(pixels.height() / scale)));
        if (window->isWindow() && (window->isMaximized() || window->isFullScreen()))
            window->resize(window->windowHandle() ? window->windowHandle()->size() : logical);
        else
            window->resize(logical);
        window->update();
    }
    return true;
}

} // namespace ui_scale
