/*
 * Drives the updater end to end for tests. The rig's constructor has the publishing script make a
 * key pair, then writes update.ini pointing the program folder at the nginx server. publish and
 * sign_list fill the served folder, and run starts the updater either as a batch process or as an
 * in-process UpdateWindow. Both run paths poll staged_size to find when a chosen list entry starts
 * arriving, call the test's during hook at that moment, then wait up to a minute for the end. Both
 * return a RunResult whose log and messages are split out the same way, so one test body can check
 * both modes.
 */
#include "tests/updater/update_rig.h"

#include "updater/batch_run.h"
#include "updater/update_config.h"
#include "updater/update_window.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace upd::test {

namespace {
QString script() {
    // Every call to the publishing script goes through bash with this path, built from
    // QUB_SOURCE_DIR, so the test run must set that variable.
    return qEnvironmentVariable("QUB_SOURCE_DIR") + "/scripts/publish-update.sh";
}

} // namespace

QString staged_file(const QString& program_folder, int index) {
    // Staged downloads sit in hidden .update-* folders inside the program folder, one file per
    // list entry named by its index; QDir::Hidden is needed because the names start with a dot,
    // and the first folder holding that index wins.
    QDirIterator it(program_folder, {".update-*"}, QDir::Dirs | QDir::Hidden);
    while (it.hasNext()) {
        const QString file = it.next() + "/" + QString::number(index);
        if (QFileInfo::exists(file))
            return file;
    }
    return {};
}

qint64 staged_size(const QString& program_folder, int index) {
    const QString file = staged_file(program_folder, index);
    // A missing file counts as 0, so polling for a size above zero waits both for the file to
    // appear and for its first bytes to land.
    return file.isEmpty() ? 0 : QFileInfo(file).size();
}

namespace {

// Answers every message box the moment it shows, noting what it said.
class MessageWatcher {
public:
    MessageWatcher() {
        // Polling every 10 ms finds boxes shown by modal calls while the test waits in qWaitFor;
        // the "seen" property stops a box still visible after its click from being noted and
        // clicked a second time.
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (!box || !box->isVisible() || box->property("seen").toBool())
                    continue;
                box->setProperty("seen", true);
                messages.append(box->windowTitle() + ": " + box->text());
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer_.start();
    }
    QStringList messages;

private:
    QTimer timer_;
};
} // namespace

QByteArray read_all(const QString& path) {
    QFile file(path);
    // A missing or unreadable file yields an empty array, the same result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write_all(const QString& path, const QByteArray& bytes) {
    // Parent folders are made first so nested names such as skin/extra/notes.txt can be written;
    // the result is true only when every byte was written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

UpdateRig::UpdateRig(quint16 origin_port)
    : server_(origin_port), key_file_(scratch_.filePath("publisher.key")) {
    // The key pair must exist before write_ini, because update.ini carries the public key line the
    // script prints on standard output; a script that fails or takes over 30 seconds throws, so no
    // rig exists without a key.
    QProcess make_key;
    make_key.start("bash", {script(), "--make-key", key_file_});
    if (!make_key.waitForFinished(30000) || make_key.exitCode() != 0)
        throw std::runtime_error("the publishing script made no key: " +
                                 make_key.readAllStandardError().toStdString());
    public_key_line_ = QString::fromUtf8(make_key.readAllStandardOutput()).trimmed();
    write_ini();
}

void UpdateRig::write_ini(bool with_key) {
    QByteArray ini = "server=127.0.0.1:" + QByteArray::number(server_.port()) + "\r\n";
    if (with_key)
        ini += public_key_line_.toUtf8() + "\r\n";
    write_all(program_.file("update.ini"), ini);
}

int UpdateRig::publish(const QString& version, const QStringList& items, QString* output) {
    QProcess publisher;
    // Merged channels give output the script's errors and normal output in their original order,
    // for failure messages in the tests.
    publisher.setProcessChannelMode(QProcess::MergedChannels);
    publisher.start("bash", QStringList{script(), version} + items +
                                QStringList{"--key", key_file_, "--out", server_.folder()});
    publisher.waitForFinished(30000);
    if (output)
        *output = QString::fromUtf8(publisher.readAll());
    return publisher.exitCode();
}

void UpdateRig::sign_list(const QByteArray& list) {
    // This serves a list the script would not produce: the signature is openssl's raw signature
    // over the exact list bytes, stored base64 with a trailing newline as list.txt.sig beside it.
    write_all(served("list.txt"), list);
    QProcess sign;
    sign.start("openssl",
               {"pkeyutl", "-sign", "-rawin", "-inkey", key_file_, "-in", served("list.txt")});
    sign.waitForFinished(30000);
    write_all(served("list.txt.sig"), sign.readAllStandardOutput().toBase64() + "\n");
}

QString UpdateRig::scratch_file(const QString& name, const QByteArray& bytes) {
    const QString path = scratch_.filePath("files/" + name);
    write_all(path, bytes);
    return path;
}

QByteArray UpdateRig::installed(const QString& name) const {
    return read_all(program_.file(name));
}

RunResult UpdateRig::run(Mode mode, const std::function<void()>& during, int during_index) {
    return mode == Mode::Batch ? run_batch(during, during_index) : run_window(during, during_index);
}

RunResult UpdateRig::run_batch(const std::function<void()>& during, int during_index) {
    QProcess update;
    // The batch updater runs as its own process from the program folder copy, so its exit code and
    // output are what a script calling it would see.
    update.start(program_.file("update"), {"--batch"});
    EXPECT_TRUE(update.waitForStarted(10000));
    if (during) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return staged_size(program_.path(), during_index) > 0; }, 60000));
        during();
    }
    // The wait lets this process's event loop run, for a test's own peers behind nginx.
    EXPECT_TRUE(QTest::qWaitFor([&] { return update.state() == QProcess::NotRunning; }, 60000));
    RunResult result;
    // A crash or kill maps to -1, so it cannot pass for any status the updater returns itself.
    result.status = update.exitStatus() == QProcess::NormalExit ? update.exitCode() : -1;
    const QString err = QString::fromUtf8(update.readAllStandardError());
    QStringList lines = QString::fromUtf8(update.readAllStandardOutput()).split('\n');
    // Output ending in a newline leaves an empty last piece; dropping it keeps log to real lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The closing message is the output's last line or lines; the log comes before it.
    const QStringList closing = {"バージョンアップの必要はありません。", "アップデート完了",
                                 "一部のファイルのアップデートに失敗しました。"};
    qsizetype end = lines.size();
    // The first line equal to a closing message splits the output: lines A, B, then the closing
    // line and one more give log A, B and a single message joining the last two with \n. With no
    // closing line, end stays at the size and every line is log.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (closing.contains(lines[i])) {
            end = i;
            break;
        }
    }
    result.log = lines.mid(0, end);
    if (end < lines.size())
        result.messages.append(lines.mid(end).join('\n'));
    // Standard error holds an abort's message after the reasons written for the log.
    if (!err.isEmpty())
        result.messages.append(err);
    return result;
}

RunResult UpdateRig::run_window(const std::function<void()>& during, int during_index) {
    RunResult result;
    MessageWatcher watcher;
    // The window runs inside this test process with the config read from the rig's update.ini; the
    // callback only records each program the window asks to start.
    UpdateWindow window(program_.path(), read_update_config(program_.file("update.ini")),
                        [&result](const QString& program) { result.started.append(program); });
    window.show();
    std::optional<Outcome> outcome;
    // The finished handler is connected before the click, so the outcome is caught however soon it
    // comes.
    QObject::connect(&window.flow(), &UpdateFlow::finished, &window,
                     [&outcome](Outcome done) { outcome = done; });
    window.findChild<QPushButton*>("start")->click();
    if (during) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return staged_size(program_.path(), during_index) > 0; }, 60000));
        during();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 60000));
    // The closing message has been answered once the window's own handler returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher.messages.isEmpty(); }, 10000));
    // exit_status maps the outcome to the numbers the batch mode exits with, so tests compare one
    // status for both modes.
    result.status = outcome ? exit_status(*outcome) : -1;
    for (QString message : watcher.messages) {
        // Box texts are "title: text"; keep the text, as the batch mode prints it.
        result.messages.append(message.mid(message.indexOf(": ") + 2));
    }
    // The log comes from the widget named Text1, split at each newline.
    result.log = window.findChild<QPlainTextEdit*>("Text1")->toPlainText().split('\n');
    // Whether the window is still shown distinguishes runs that close it, such as aborts, from
    // those that leave it open.
    result.window_open = window.isVisible();
    return result;
}

} // namespace upd::test
