#pragma once
// The main menu in the states worth looking at, for the picture tools: each
// function builds a hub in the current world with doubles for the server
// client, the HTTP client and the updater's platform (all owned by the
// world) and returns it unparented (at 1600x900 unless a size is given).

#include <QWidget>

namespace menu_scenes {

QWidget* hub_syncing();      // signed in and online, the card-sync line counting
QWidget* login_error();      // the sign-in form after the server refused
QWidget* login_offline();    // the form after no server answered: "Play offline"
QWidget* friends_panel();    // the friends panel open with friends in and out of game
QWidget* invite();           // a friend's rumble invite over the hub
QWidget* update_dialog();    // the update offer
QWidget* update_overlay();   // an installation under way
QWidget* hub_at(const QSize& size); // the settled hub at a window size

} // namespace menu_scenes
