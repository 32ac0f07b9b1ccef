/*
 * Exercises the updater against a real nginx. Each UpdateRun and LongAnswer case runs twice
 * through UpdateRig, once as the batch process and once through the window, then checks exit
 * status, closing message, log lines and the program folder afterwards. Server states are built by
 * publishing with the script, by editing served files after signing, or by signing hand-written
 * lists with sign_list. LinkingOrigin stands behind nginx's .relay names to give raw HTTP answers
 * and to keep a hard link to the staged copy, so a test can measure how large it grew. Separate
 * tests cover handing over a new updater, the window's buttons, a second updater instance and the
 * publisher's name checks.
 */
#include "tests/updater/update_rig.h"
#include "updater/update_config.h"
#include "updater/update_window.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace {

using upd::test::Mode;
using upd::test::read_all;
using upd::test::RunResult;
using upd::test::UpdateRig;
using upd::test::write_all;

const QString kManual = QStringLiteral("説明書.htm");
const QString kUpdated = QStringLiteral("アップデート完了");
// The expected texts are compared exactly, so any change to the updater's wording must be made
// here too; two-line messages are written with \n, as RunResult keeps message line ends.
const QString kPartly =
    QStringLiteral("一部のファイルのアップデートに失敗しました。\nログで確認してください。");
const QString kAbort = QStringLiteral("サーバからファイルを取得できませんでした。");
const QString kNotGenuine = QStringLiteral("サーバから届いた更新が正規のものではなかったため、"
                                           "アップデートを中止しました。\n"
                                           "ファイルは何も変更していません。");
const QString kNoSpace = QStringLiteral("ディスクの空き容量が足りないため、"
                                        "アップデートを中止しました。\n"
                                        "ファイルは何も変更していません。");
const QString kUpToDate = QStringLiteral("バージョンアップの必要はありません。");

QString messages(const RunResult& run) {
    // A run may report both a closing message and an abort message from standard error; joined,
    // they form one string, which is why abort checks use contains rather than equality.
    return run.messages.join('\n');
}

QString joined(const RunResult& run) {
    return run.log.join('\n');
}

// Files of the run's own making that must never stay behind in the program folder.
void expect_no_leftovers(UpdateRig& rig) {
    // The .update-* pattern catches staged folders whatever their suffix; version.dat and the two
    // list files are the server's files and must not stay in the program folder. QDir::Hidden is
    // needed for the dot-prefixed names.
    const QStringList left =
        QDir(rig.program().path())
            .entryList({".update-*", "version.dat", "list.txt", "list.txt.sig"},
                       QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

std::string mode_name(const ::testing::TestParamInfo<Mode>& mode) {
    // The result becomes the suffix of each test's name, as in
    // BothWays/UpdateRun.WithoutVersionTxtEveryFileIsInstalled/Batch.
    return mode.param == Mode::Batch ? "Batch" : "Window";
}

class UpdateRun : public ::testing::TestWithParam<Mode> {
protected:
    // The program folder with the manual as installed and a server offering version 1.05 with
    // a new manual and a new file in a new folder.
    void publish_105() {
        // The manual as installed is kept so later checks can prove a failed or refused run left
        // it byte for byte; an empty manual would make that check prove nothing.
        old_manual_ = rig_.installed(kManual);
        ASSERT_FALSE(old_manual_.isEmpty());
        ASSERT_EQ(rig_.publish("1.05",
                               {kManual + "=" + rig_.scratch_file("manual", "new manual"),
                                "skin/extra/notes.txt=" + rig_.scratch_file("notes", "new notes")}),
                  0);
    }

    UpdateRig rig_;
    QByteArray old_manual_;
};

TEST_P(UpdateRun, WithoutVersionTxtEveryFileIsInstalled) {
    publish_105();
    // With no version.txt every listed file counts as new, so both entries are installed and
    // version.txt is written as 1.05 with CRLF.
    ASSERT_FALSE(QFileInfo::exists(rig_.program().file("version.txt")));
    const RunResult run = rig_.run(GetParam());
    EXPECT_EQ(run.status, 0) << messages(run).toStdString();
    EXPECT_EQ(messages(run), kUpdated);
    EXPECT_EQ(run.log, QStringList({kManual + "を正常にアップグレード...",
                                    "skin/extra/notes.txtを正常にアップグレード..."}));
    EXPECT_EQ(rig_.installed(kManual), "new manual");
    EXPECT_EQ(rig_.installed("skin/extra/notes.txt"), "new notes");
    EXPECT_EQ(rig_.installed("version.txt"), "1.05\r\n");
    expect_no_leftovers(rig_);
    EXPECT_TRUE(run.started.isEmpty()) << "the player starts only when the window closes";
    if (GetParam() == Mode::Window) {
        EXPECT_TRUE(run.window_open);
    }
}

TEST_P(UpdateRun, ServerNotNewerChangesNothingAndDeletesVersionDat) {
    publish_105();
    // An equal version and a higher one must both leave everything alone, and version.txt must
    // keep exactly the bytes written here.
    for (const QByteArray& local : {QByteArray("1.05\r\n"), QByteArray("2\r\n")}) {
        ASSERT_TRUE(write_all(rig_.program().file("version.txt"), local));
        const RunResult run = rig_.run(GetParam());
        EXPECT_EQ(run.status, 0) << local.toStdString();
        EXPECT_EQ(messages(run), kUpToDate);
        EXPECT_EQ(rig_.installed(kManual), old_manual_);
        EXPECT_FALSE(QFileInfo::exists(rig_.program().file("skin/extra/notes.txt")));
        EXPECT_EQ(rig_.installed("version.txt"), local);
        expect_no_leftovers(rig_);
    }
}

TEST_P(UpdateRun, AFileMissingOnTheServerIsAPartialFailureTriedAgainNextTime) {
    publish_105();
    // The served manual is saved so the second run can put it back; the first run meets nginx's
    // 404 for that entry.
    const QByteArray manual = read_all(rig_.served(kManual));
    ASSERT_TRUE(QFile::remove(rig_.served(kManual)));
    ASSERT_TRUE(write_all(rig_.program().file("version.txt"), "1.00\r\n"));

    const RunResult run = rig_.run(GetParam());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(messages(run), kPartly);
    EXPECT_EQ(run.log, QStringList({kManual + "をサーバから取得できませんでした。",
                                    "skin/extra/notes.txtを正常にアップグレード..."}));
    EXPECT_EQ(rig_.installed(kManual), old_manual_) << "nginx's 404 page must not replace it";
    EXPECT_EQ(rig_.installed("skin/extra/notes.txt"), "new notes");
    // A partial failure keeps the old version 1.00, so the next run offers the same update again.
    EXPECT_EQ(rig_.installed("version.txt"), "1.00\r\n");
    expect_no_leftovers(rig_);

    // The server has the file again: the next run fetches it and moves the version.
    ASSERT_TRUE(write_all(rig_.served(kManual), manual));
    const RunResult again = rig_.run(GetParam());
    EXPECT_EQ(again.status, 0) << messages(again).toStdString();
    EXPECT_EQ(rig_.installed(kManual), "new manual");
    EXPECT_EQ(rig_.installed("version.txt"), "1.05\r\n");
}

TEST_P(UpdateRun, UnverifiedUpdatesAbortWithNothingReplaced) {
    const struct {
        const char* what;
        std::function<void(UpdateRig&)> spoil;
        QString message;
    } cases[] = {
        {"a list changed after it was signed",
         [](UpdateRig& rig) {
             const QByteArray list = read_all(rig.served("list.txt"));
             // The extra line has the list's form of name, size and a 64-character hash separated
             // by tabs, so only the signature can reveal it.
             write_all(rig.served("list.txt"), list + "extra\t1\t" + QByteArray(64, 'a') + "\r\n");
         },
         kNotGenuine},
        {"a file that does not match its hash",
         [](UpdateRig& rig) { write_all(rig.served("skin/extra/notes.txt"), "tampered!"); },
         kNotGenuine},
        {"a file longer than its listed size",
         [](UpdateRig& rig) {
             // The file begins with the genuine bytes and only its length differs from the
             // listing.
             write_all(rig.served("skin/extra/notes.txt"), "new notes" + QByteArray(4096, ' '));
         },
         kNotGenuine},
        {"no public key in update.ini", [](UpdateRig& rig) { rig.write_ini(false); }, kAbort},
    };
    publish_105();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateRig& rig = rig_;
        // Each case republishes a good release first and write_ini(true) puts the key back, so one
        // case's spoiling never carries into the next.
        ASSERT_EQ(
            rig.publish("1.05", {kManual + "=" + rig.scratch_file("manual", "new manual"),
                                 "skin/extra/notes.txt=" + rig.scratch_file("notes", "new notes")}),
            0);
        rig.write_ini(true);
        c.spoil(rig);
        const RunResult run = rig.run(GetParam());
        // Status 2 is the abort status in both modes; nothing may be written, not even
        // version.txt.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(messages(run).contains(c.message)) << messages(run).toStdString();
        EXPECT_EQ(rig.installed(kManual), old_manual_);
        EXPECT_FALSE(QFileInfo::exists(rig.program().file("skin/extra/notes.txt")));
        EXPECT_FALSE(QFileInfo::exists(rig.program().file("version.txt")));
        expect_no_leftovers(rig);
        if (GetParam() == Mode::Window) {
            EXPECT_FALSE(run.window_open) << "an abort closes the window";
            // After an abort the window closes and asks once to start the player.
            EXPECT_EQ(run.started, QStringList{rig.program().player()});
        }
    }
}

// A mirror that kept an older release, or someone on the way, may offer a signed release again
// under a raised version.dat: the version in the signed list decides, and nothing is installed
// or written when it is not newer than the installed one.
TEST_P(UpdateRun, ReleasesNotNewerThanTheInstalledOneAreRefusedWhateverVersionDatSays) {
    const QByteArray manual_100 = "manual 1.00";
    ASSERT_EQ(rig_.publish("1.00", {kManual + "=" + rig_.scratch_file("manual-100", manual_100)}),
              0);
    // Release 1.00's signed list and signature are saved before 1.05 replaces them, so a case can
    // serve that genuine but older release again.
    const QByteArray list_100 = read_all(rig_.served("list.txt"));
    const QByteArray signature_100 = read_all(rig_.served("list.txt.sig"));
    publish_105();
    const RunResult installed = rig_.run(GetParam());
    ASSERT_EQ(installed.status, 0) << messages(installed).toStdString();
    ASSERT_EQ(rig_.installed("version.txt"), "1.05\r\n");

    // In this order: each case leaves the server as the next one builds on.
    const struct {
        const char* what;
        std::function<void()> serve;
    } cases[] = {
        {"the installed release 1.05 again", [] {}},
        {"the older release 1.00",
         [&] {
             write_all(rig_.served("list.txt"), list_100);
             write_all(rig_.served("list.txt.sig"), signature_100);
             write_all(rig_.served(kManual), manual_100);
         }},
        {"a list signed before lists carried their version",
         [&] {
             // This list has no version= line and only name and hash per entry; signed with the
             // rig's key its signature is valid, so only the missing version can refuse it.
             rig_.sign_list(
                 kManual.toUtf8() + "\t" +
                 QCryptographicHash::hash(manual_100, QCryptographicHash::Sha256).toHex() + "\r\n");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.serve();
        // version.dat is raised to 99 in every case, so the updater sees a newer offer and must
        // reach the signed list to refuse it.
        ASSERT_TRUE(write_all(rig_.served("version.dat"), "99\r\n"));
        // The whole folder's contents are compared, so any file created, removed or changed fails
        // the case.
        const auto before = qub::test::folder_contents(rig_.program().path());
        const RunResult run = rig_.run(GetParam());
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(messages(run).contains(kNotGenuine)) << messages(run).toStdString();
        EXPECT_EQ(qub::test::folder_contents(rig_.program().path()), before);
        if (GetParam() == Mode::Window) {
            EXPECT_FALSE(run.window_open) << "a refusal closes the window as an abort does";
            EXPECT_EQ(run.started, QStringList{rig_.program().player()});
        }
    }
}

// Every listed file is staged before the first is installed, so the sizes together must fit.
TEST_P(UpdateRun, ListedSizesBeyondTheFreeSpaceAreRefusedBeforeAnyDownload) {
    const qint64 free = QStorageInfo(rig_.program().path()).bytesAvailable();
    ASSERT_GT(free, 0);
    // Only the form of the hash matters here: none of these names is served, and the run must stop
    // before asking for any file.
    const QByteArray hash(64, 'a');
    // Sizes come from the free space at test time: with 10 GB free, most is 6 GB, so each part
    // fits alone but the two together need 12 GB.
    const QByteArray most = QByteArray::number(free / 10 * 6);
    const struct {
        const char* what;
        QByteArray files;
    } cases[] = {
        {"one file larger than any disk", "huge\t999999999999999999\t" + hash + "\r\n"},
        {"two files that fit one at a time",
         "part1\t" + most + "\t" + hash + "\r\npart2\t" + most + "\t" + hash + "\r\n"},
    };
    ASSERT_TRUE(write_all(rig_.served("version.dat"), "1.05\r\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rig_.sign_list("version=1.05\r\n" + c.files);
        const auto before = qub::test::folder_contents(rig_.program().path());
        const RunResult run = rig_.run(GetParam());
        // Asked for, the files would be missing on the server: a partial failure, status 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(messages(run).contains(kNoSpace)) << messages(run).toStdString();
        EXPECT_EQ(qub::test::folder_contents(rig_.program().path()), before);
    }
}

TEST_P(UpdateRun, NamesLeadingOutOfTheProgramFolderAreRefused) {
    QTemporaryDir outside;
    // A symbolic link inside the program folder points at a folder outside it, so
    // outside/linked.txt looks relative but resolves outside.
    ASSERT_TRUE(QFile::link(outside.path(), rig_.program().file("outside")));
    const QByteArray good = "good file";
    ASSERT_TRUE(write_all(rig_.served("good.txt"), good));
    ASSERT_TRUE(write_all(rig_.served("version.dat"), "1.05\r\n"));
    // Every entry reuses good.txt's size and hash, so a refused name can only be refused for where
    // it leads.
    const QByteArray sized = "\t" + QByteArray::number(good.size()) + "\t" +
                             QCryptographicHash::hash(good, QCryptographicHash::Sha256).toHex() +
                             "\r\n";
    const QByteArray absolute = (outside.path() + "/absolute.txt").toUtf8();
    // Four entries: a parent escape, an absolute path, a path through the link, then one good
    // file, which must still install, making the run a partial failure.
    rig_.sign_list("version=1.05\r\n../escape.txt" + sized + absolute + sized +
                   "outside/linked.txt" + sized + "good.txt" + sized);

    const RunResult run = rig_.run(GetParam());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(messages(run), kPartly);
    ASSERT_EQ(run.log.size(), 4) << joined(run).toStdString();
    EXPECT_TRUE(run.log[0].startsWith("../escape.txtは"));
    EXPECT_TRUE(run.log[1].startsWith(QString::fromUtf8(absolute) + "は"));
    EXPECT_TRUE(run.log[2].startsWith("outside/linked.txtは"));
    EXPECT_EQ(run.log[3], "good.txtを正常にアップグレード...");
    EXPECT_EQ(rig_.installed("good.txt"), good);
    // escape.txt would land in the program folder's parent.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(rig_.program().path()).dir().filePath("escape.txt")));
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    // A partly failed run must not record the new version.
    EXPECT_FALSE(QFileInfo::exists(rig_.program().file("version.txt")));
}

TEST_P(UpdateRun, TheServerGoingAwayMidFileAbortsWithNothingHalfWritten) {
    publish_105();
    // 512 KB at the 128 KB/s that nginx allows .slow names takes about four seconds, leaving time
    // to kill the server mid-transfer.
    QByteArray big(512 * 1024, 'x');
    // The index 1 passed to run below names big.slow, the second item published.
    ASSERT_EQ(rig_.publish("1.05", {kManual + "=" + rig_.scratch_file("manual", "new manual"),
                                    "big.slow=" + rig_.scratch_file("big", big)}),
              0);
    bool close_refused = false;
    qint64 received_when_killed = 0;
    const RunResult run = rig_.run(
        GetParam(),
        [&] {
            // The staged size is taken before the kill to show the transfer was cut short.
            received_when_killed = upd::test::staged_size(rig_.program().path(), 1);
            if (GetParam() == Mode::Window) {
                // The window stays while the update runs, and starts nothing.
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (auto* window = qobject_cast<upd::UpdateWindow*>(widget))
                        close_refused = !window->close() && window->isVisible();
                }
            }
            rig_.server().kill();
        },
        1);
    EXPECT_LT(received_when_killed, big.size()) << "the server went away in the middle";
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(messages(run).contains(kAbort)) << messages(run).toStdString();
    EXPECT_FALSE(QFileInfo::exists(rig_.program().file("big.slow")));
    EXPECT_EQ(rig_.installed(kManual), old_manual_);
    EXPECT_FALSE(QFileInfo::exists(rig_.program().file("version.txt")));
    expect_no_leftovers(rig_);
    if (GetParam() == Mode::Window) {
        EXPECT_TRUE(close_refused);
        EXPECT_EQ(run.started, QStringList{rig_.program().player()})
            << "started once, after the abort";
    }
}

TEST_P(UpdateRun, WithoutAServerTheUpdaterSaysSoAndAsksNoOne) {
    // The build's own update.ini names no server.
    ASSERT_TRUE(QFile::remove(rig_.program().file("update.ini")));
    // QUB_DIST_DIR is where the build's distribution files are.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QUB_DIST_DIR") + "/update.ini",
                            rig_.program().file("update.ini")));
    const RunResult run = rig_.run(GetParam());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(messages(run).contains("更新サーバが設定されていません。"))
        << messages(run).toStdString();
    expect_no_leftovers(rig_);
    if (GetParam() == Mode::Window) {
        // A missing server leaves the window open, unlike the aborts above.
        EXPECT_TRUE(run.window_open);
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, UpdateRun, ::testing::Values(Mode::Batch, Mode::Window),
                         mode_name);

// The origin behind nginx's ".relay" names: it gives each request the answer set for it. When
// the request arrives, the updater has already created its staged copy of the entry (before it
// connected); the origin gives that copy a second name, a hard link that keeps the file after the
// updater removes it, so the link's size after the run is the most the staged copy ever held.
class LinkingOrigin {
public:
    LinkingOrigin() {
        // Port 0 lets the system pick a free port, which port() then reports for the rig's nginx.
        if (!server_.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("no port for the origin");
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* peer = server_.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                // A request may arrive in pieces; nothing is answered until the blank line ending
                // the headers has been read.
                request_ += peer->readAll();
                if (!request_.contains("\r\n\r\n"))
                    return;
                const QString staged = upd::test::staged_file(program_folder_, entry_index_);
                // ::link fails when the target already exists, so each case passes a path inside a
                // new temporary folder.
                linked_ = !staged.isEmpty() && ::link(QFile::encodeName(staged).constData(),
                                                      QFile::encodeName(link_).constData()) == 0;
                // The whole answer is written at once and the connection closed, so a body with no
                // Content-Length ends at the close, as HTTP/1.0 allows.
                peer->write(answer_);
                peer->disconnectFromHost();
            });
        });
    }

    quint16 port() const { return server_.serverPort(); }

    // The next request gets answer; the staged copy of the list entry entry_index in
    // program_folder is linked as link.
    void prepare(const QByteArray& answer, const QString& program_folder, int entry_index,
                 const QString& link) {
        answer_ = answer;
        program_folder_ = program_folder;
        entry_index_ = entry_index;
        link_ = link;
        request_.clear();
        linked_ = false;
    }
    bool linked() const { return linked_; }

private:
    QTcpServer server_;
    QByteArray answer_;
    QByteArray request_;
    QString program_folder_;
    int entry_index_ = 0;
    QString link_;
    bool linked_ = false;
};

class LongAnswer : public ::testing::TestWithParam<Mode> {};

TEST_P(LongAnswer, EndsAtTheListedSizeWithTheStagedCopyNeverLarger) {
    LinkingOrigin origin;
    UpdateRig rig(origin.port());
    // The listed size is 65536 bytes; each bad answer below carries more than that.
    const QByteArray genuine(64 * 1024, 'g');
    ASSERT_EQ(rig.publish("1.05", {"big.relay=" + rig.scratch_file("big", genuine)}), 0);
    const QByteArray extra(1024 * 1024, 'x');
    const QByteArray header = "HTTP/1.0 200 OK\r\n";
    const struct {
        const char* what;
        QByteArray answer;
    } cases[] = {
        {"a length beyond the listed size",
         header + "Content-Length: " + QByteArray::number(genuine.size() + extra.size()) +
             "\r\n\r\n" + genuine + extra},
        {"no length and a megabyte more", header + "\r\n" + genuine + extra},
        {"no length and one byte more", header + "\r\n" + genuine + "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir links;
        // Entry 0 is big.relay, the only item published.
        origin.prepare(c.answer, rig.program().path(), 0, links.filePath("staged"));
        const RunResult run = rig.run(GetParam());
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(messages(run).contains(kNotGenuine)) << messages(run).toStdString();
        ASSERT_TRUE(origin.linked()) << "the origin was asked while the copy was staged";
        // The link's size is the most the staged copy ever held, so it must stay at or below 65536
        // even when 1 MB more was sent.
        EXPECT_LE(QFileInfo(links.filePath("staged")).size(), genuine.size());
        EXPECT_FALSE(QFileInfo::exists(rig.program().file("big.relay")));
        EXPECT_FALSE(QFileInfo::exists(rig.program().file("version.txt")));
        expect_no_leftovers(rig);
    }

    // The answer of exactly the listed size is installed, and the link saw all of it.
    QTemporaryDir links;
    origin.prepare(header + "\r\n" + genuine, rig.program().path(), 0, links.filePath("staged"));
    const RunResult run = rig.run(GetParam());
    EXPECT_EQ(run.status, 0) << messages(run).toStdString();
    EXPECT_EQ(rig.installed("big.relay"), genuine);
    // An exact size match shows the link saw the whole body, so the smaller sizes above are not
    // just an early link.
    EXPECT_EQ(QFileInfo(links.filePath("staged")).size(), genuine.size());
}

INSTANTIATE_TEST_SUITE_P(BothWays, LongAnswer, ::testing::Values(Mode::Batch, Mode::Window),
                         mode_name);

TEST(UpdateHandOver, ADeliveredUpdaterIsInstalledByThePlayersNextStart) {
    UpdateRig rig;
    const QString new_updater = rig.scratch_file("update", "#!/bin/sh\necho new updater\n");
    // The new updater is published under the name update.ex_, and the run must leave update itself
    // as it was.
    ASSERT_EQ(rig.publish("1.05", {"update.ex_=" + new_updater}), 0);
    const RunResult run = rig.run(Mode::Batch);
    ASSERT_EQ(run.status, 0) << messages(run).toStdString();
    EXPECT_EQ(rig.installed("update.ex_"), read_all(new_updater));

    qub::test::RunningProgram player(rig.program().player(), {});
    // Waiting for the main window's log line ensures the player's start-up hand-over has happened
    // before the checks.
    ASSERT_TRUE(player.wait_for_log("main window shown")) << player.log().toStdString();
    // The player must move update.ex_ over update and keep it executable.
    EXPECT_FALSE(QFileInfo::exists(rig.program().file("update.ex_")));
    EXPECT_EQ(rig.installed("update"), read_all(new_updater));
    EXPECT_TRUE(QFileInfo(rig.program().file("update")).isExecutable());
    player.terminate();
    EXPECT_TRUE(player.wait_for_exit());
}

TEST(UpdateWindowRules, OnlyTheExitButtonLeavesWithoutStartingThePlayer) {
    qub::test::ProgramFolder program;
    // Only the exit button starts nothing; the start-player button and the close box each start
    // the player once.
    const struct {
        const char* way;
        std::function<void(upd::UpdateWindow&)> close;
        bool starts_player;
    } cases[] = {
        {"終了", [](upd::UpdateWindow& w) { w.findChild<QPushButton*>("exit")->click(); }, false},
        {"QUBmp起動",
         [](upd::UpdateWindow& w) { w.findChild<QPushButton*>("start_player")->click(); }, true},
        {"the window's close box", [](upd::UpdateWindow& w) { w.close(); }, true},
    };
    for (const auto& c : cases) {
        QStringList started;
        // An empty config is enough, since no case presses start.
        upd::UpdateWindow window(program.path(), {},
                                 [&started](const QString& p) { started.append(p); });
        window.show();
        EXPECT_EQ(window.windowTitle(), "Q,U,B, DovazIzadur ネットワーク更新");
        EXPECT_TRUE(window.findChild<QPlainTextEdit*>("Text1")->toPlainText().startsWith(
            "QUBmp アップグレーダー Ver2.00\n\n"));
        EXPECT_EQ(window.findChild<QLabel*>("Label1")->text(), "待機...");
        c.close(window);
        EXPECT_FALSE(window.isVisible()) << c.way;
        EXPECT_EQ(started, c.starts_player ? QStringList{program.player()} : QStringList())
            << c.way;
    }
}

TEST(UpdateInstance, ASecondUpdaterForTheSameFolderEndsAtOnce) {
    UpdateRig rig;
    qub::test::RunningProgram first(rig.program().file("update"), {});
    // The window's updater holds the folder as long as it runs.
    ASSERT_TRUE(first.wait_for_log("updater window shown")) << first.log().toStdString();
    QProcess second;
    second.start(rig.program().file("update"), {"--batch"});
    // The second must end on its own within 10 seconds with status 2 and say why on standard
    // error; no version.dat shows it never asked the server.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 2);
    EXPECT_TRUE(second.readAllStandardError().contains("another updater"));
    EXPECT_FALSE(QFileInfo::exists(rig.program().file("version.dat"))) << "it asked no one";
    first.terminate();
    EXPECT_TRUE(first.wait_for_exit());
}

TEST(UpdatePublisher, RefusesNamesOutsideTheProgramFolder) {
    UpdateRig rig;
    const QString file = rig.scratch_file("x", "x");
    // Each name either leaves the folder or is not in a single plain form; the script must fail
    // and write no list.txt.
    for (const QString name : {"../x", "/abs/x", "a//b", "./x"}) {
        QString output;
        EXPECT_NE(rig.publish("1.05", {name + "=" + file}, &output), 0) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(rig.served("list.txt"))) << output.toStdString();
    }
}

} // namespace
