#pragma once
// Where files live: the per-user data folder (overridable with the
// environment variable OSTREVANE_DATA_DIR, which tests point at a temporary
// folder), the program's read-only data (Qt resources under ":/", preferring
// a mounted hot-fix pack, then files next to the executable), and the game
// server's addresses (a build setting with the environment overrides
// OSTREVANE_SERVER_URL and OSTREVANE_WS_URL).

#include <QString>

namespace Paths {

// The per-user data folder, created when missing.
QString user_data_dir();
// A file in the per-user data folder.
QString user_file(const QString& name);

// Mount point of a hot-fix pack over the program's own resources ("" = none).
void set_hotfix_root(const QString& resource_root);
QString hotfix_root();
// Mount point of the installed data pack next to the executable ("" = none);
// the hot-fix pack is read before it, the built-in resources after it.
void set_data_pack_root(const QString& resource_root);
QString data_pack_root();

// First existing location of a program data file given relative to the
// program's data root ("data/card_database.json", "assets/fonts/Teko-Bold.ttf"):
// the hot-fix pack, the data pack, the built-in resources, then the folder of
// the executable.
// Empty when none exists.
QString resolve(const QString& relative);

} // namespace Paths

namespace ServerConfig {

// Base address of the game's web server, without a trailing slash.
QString base_url();
// Address of the game socket ("ws://host:port/ws").
QString ws_url();
// Root address of the game's web site, where accounts are made (build
// setting OVN_WEB_URL, overridable with OSTREVANE_WEB_URL; the web server's
// base address when neither is set).
QString web_url();

} // namespace ServerConfig
