#pragma once
// The hot-fix loader. Made first of all the services, before any of them
// loads a file, it decides once per start whether the hot-fix pack that an
// earlier update left in the per-user data folder is newer than this build:
// a newer pack is mounted over the program's data for the whole run, an
// older, equal, versionless or broken one is deleted. It also mounts the
// installed data pack next to the executable (`<executable>.pck`, which the
// Windows update replaces) under the hot-fix pack.
//
// A pack is a Qt binary resource file; each is registered under its own
// root and handed to `Paths`, so `Paths::resolve` reads from it first.

#include <QObject>
#include <QString>

class LogSink;

class UpdateLoader : public QObject
{
    Q_OBJECT
    // For readers that find the service by name and know no more of it.
    Q_PROPERTY(QString BUILD_VERSION READ build_version CONSTANT)
public:
    // The installed build's version, sent with the socket sign-in.
    static const QString BUILD_VERSION;
    QString build_version() const { return BUILD_VERSION; }
    // Resource roots of the two packs.
    static const QString HOTFIX_ROOT;
    static const QString DATA_PACK_ROOT;

    static QString HOTFIX_PCK_PATH();     // update.pck in the per-user data folder
    static QString HOTFIX_VERSION_PATH(); // update_version.txt beside it

    // True when version `a` is older than or equal to `b`. Versions are
    // dotted numbers; a missing part counts as 0 and each part counts its
    // leading digits only ("0-b2" is 0, "rc1" is 0).
    static bool _version_lte(const QString& a, const QString& b);
    static qint64 version_part(const QString& part);

    // The installed data pack of an executable: same folder, same file name
    // with its extension replaced by ".pck".
    static QString data_pack_path(const QString& executable_path);

    // Runs the start-up decision. `executable_path` names the program whose
    // data pack is mounted; empty mounts none.
    UpdateLoader(LogSink* log, const QString& executable_path, QObject* parent = nullptr);
    // Unmounts both packs, so a later world starts on the program's own data.
    ~UpdateLoader() override;

    bool hotfix_loaded = false;
    QString hotfix_version;
    bool data_pack_loaded = false;

private:
    void load_hotfix();
    void load_data_pack(const QString& executable_path);

    LogSink* _log;
    QString _mounted_hotfix;
    QString _mounted_data_pack;
};
