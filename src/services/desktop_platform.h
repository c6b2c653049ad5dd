#pragma once
// The desktop's answers to the two platform interfaces: the phone facts
// (platform name from the build, the primary screen's size and available
// area) and the updater's platform (Qt's network access streaming into a
// file, QProcess, QDesktopServices, the application's quit).

#include "core/platform_ports.h"

#include <QNetworkAccessManager>
#include <QObject>

class DesktopPlatform : public QObject, public PhoneFacts, public UpdatePlatform
{
    Q_OBJECT
public:
    explicit DesktopPlatform(QObject* parent = nullptr);

    // The platform this program was built for.
    static QString build_platform_name();

    QString platform_name() const override;
    QRect safe_area() const override;
    QSize screen_size() const override;

    bool download_to_file(const QString& url, const QString& path, DownloadDone done, int* error) override;
    QString temp_dir() const override;
    QString executable_path() const override;
    bool file_exists(const QString& path) const override;
    bool copy_file(const QString& from, const QString& to) override;
    bool rename_file(const QString& from, const QString& to) override;
    bool remove_file(const QString& path) override;
    bool remove_folder(const QString& path) override;
    bool move_tree(const QString& from, const QString& to) override;
    RunResult run_to_exit(const QString& program, const QStringList& arguments) override;
    bool start_detached(const QString& program, const QStringList& arguments) override;
    void open_url(const QString& url) override;
    void quit() override;

    // A download with no progress for this long is given up (status 0).
    int transfer_timeout_ms = 60000;

private:
    QNetworkAccessManager _nam;
};
