#pragma once

#include "tests/support/program_folder.h"
#include "tests/updater/nginx_server.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace upd::test {

enum class Mode { Batch, Window };

// What one run of the updater showed.
struct RunResult {
    int status = -1;      // the exit status (the window's outcome mapped the same way)
    QStringList log;      // the log lines of the run
    QStringList messages; // closing messages ("title: text"), line ends as "\n"
    QStringList started;  // programs the window started when it closed
    bool window_open = false;
};

// A copy of the program folder, a real nginx and a publisher's key pair made by the
// publishing script. The program folder's update.ini points at the server with the key.
class UpdateRig {
public:
    // origin_port: where nginx passes requests for ".relay" names (0: nowhere).
    explicit UpdateRig(quint16 origin_port = 0);

    qub::test::ProgramFolder& program() { return program_; }
    NginxServer& server() { return server_; }
    QString served(const QString& name) const { return server_.folder() + "/" + name; }

    // update.ini with the server and, when with_key, the public key.
    void write_ini(bool with_key = true);
    // Runs the publishing script; items are "NAME=PATH" or paths. Returns its exit status.
    int publish(const QString& version, const QStringList& items, QString* output = nullptr);
    // Writes list.txt as given and its signature made with the rig's key.
    void sign_list(const QByteArray& list);
    // A file to publish, written into the rig's scratch folder.
    QString scratch_file(const QString& name, const QByteArray& bytes);

    // Runs the updater's start button flow to its end. during, when given, is called once the
    // body of the list entry with index during_index is arriving.
    RunResult run(Mode mode, const std::function<void()>& during = {}, int during_index = -1);

    QByteArray installed(const QString& name) const;

private:
    RunResult run_batch(const std::function<void()>& during, int during_index);
    RunResult run_window(const std::function<void()>& during, int during_index);

    qub::test::ProgramFolder program_;
    NginxServer server_;
    QTemporaryDir scratch_;
    QString key_file_;
    QString public_key_line_;
};

QByteArray read_all(const QString& path);
// The staged download of a list entry, or "" while there is none.
QString staged_file(const QString& program_folder, int index);
// The size of the staged download of a list entry, or 0 while there is none.
qint64 staged_size(const QString& program_folder, int index);
bool write_all(const QString& path, const QByteArray& bytes);

} // namespace upd::test
