#pragma once
// A recording double of both platform interfaces: the phone facts are
// fields, and every operating-system step the updater asks for is written
// to `calls` ("download <url> -> <path>", "copy a -> b", "run <program>
// <arguments>", "start <program>", "open <url>", "quit", ...). Files are
// real files (the tests point the folders at temporary ones), so digests
// are computed as in the program. Downloads answer on a later turn of the
// loop with the scripted reply for their address.

#include "core/platform_ports.h"

#include <QHash>
#include <QObject>

class FakePlatform : public QObject, public PhoneFacts, public UpdatePlatform
{
    Q_OBJECT
public:
    explicit FakePlatform(QObject* parent = nullptr) : QObject(parent) {}

    // Phone facts.
    QString platform = QStringLiteral("Linux");
    QRect safe{0, 0, 1920, 1080};
    QSize screen{1920, 1080};
    QString platform_name() const override { return platform; }
    QRect safe_area() const override { return safe; }
    QSize screen_size() const override { return screen; }

    // One scripted download; an address without one answers 404.
    struct Download
    {
        bool starts = true;
        int error = 0; // when it does not start
        bool ok = true;
        int status = 200;
        QByteArray body;
    };
    QHash<QString, Download> downloads;

    QString temp;
    QString executable;
    bool copy_fails = false;
    bool rename_fails = false;
    RunResult run_result{0, {}};
    // Files the scripted program writes when it runs (path -> bytes).
    QHash<QString, QByteArray> run_writes;

    QStringList calls;
    int count(const QString& prefix) const;

    bool download_to_file(const QString& url, const QString& path, DownloadDone done, int* error) override;
    QString temp_dir() const override { return temp; }
    QString executable_path() const override { return executable; }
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
};
