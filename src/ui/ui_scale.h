#pragma once
// The UI scale setting as a content scale factor of the window: every
// length the screens use (cards, zones, texts, buttons, panels, overlays,
// pictures) is multiplied by it on the way to the screen's pixels, and the
// screens lay themselves out in the window's size divided by it. A window
// of 1600x900 pixels at scale 1.25 thus shows the screens as they look in a
// window of 1280x720, every part a quarter larger. Applied live: the window
// keeps its size on the desktop and its content is laid out again at once.

class QWidget;

namespace ui_scale {

// Applies `scale` (1.0 is none) to the window's content. False when this Qt
// offers no content scale; the window's font is then scaled instead, so
// texts at least follow the setting.
bool apply(QWidget* window, double scale);

// The content scale in force now (1.0 before any).
double current();

} // namespace ui_scale
