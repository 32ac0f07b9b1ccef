/*
 * Runs install_skin_package against a temporary program folder whose path holds a blank and which
 * already contains skin/default/default.qsf. Each test checks the messages captured by
 * test::MessageRecorder and the files left under skin/. Packages are built beside the program
 * folder with test::write_zip, and the failure cases compare a snapshot of the whole folder before
 * and after each attempt. The overwrite question is answered through MessageRecorder::answer and
 * the file dialog through test::ChooserRecorder. The last test reaches the same installer through
 * CommandMailbox and Dispatcher, where a posted command runs only once SteppingTime advances.
 */
#include "common/command_mailbox.h"
#include "common/dispatcher.h"
#include "common/player_state.h"
#include "skin/skin_commands.h"
#include "skin/skin_install.h"
#include "tests/support/program_folder.h"
#include "tests/support/stepping_time.h"
#include "tests/support/system_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qub {
namespace {

// A program folder with blanks in its path, holding the default skin, and packages beside it.
class SkinInstallTest : public ::testing::Test {
protected:
    // default.qsf holds the bytes "default", so tests can tell by its content whether a package
    // replaced it.
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        program_ = temp_.filePath(QStringLiteral("QUBmp folder"));
        QDir().mkpath(program_ + u"/skin/default");
        QFile qsf(program_ + u"/skin/default/default.qsf");
        ASSERT_TRUE(qsf.open(QIODevice::WriteOnly));
        qsf.write("default");
    }

    QString package(const QString& name) const { return temp_.filePath(name); }
    QString skin(const QString& name) const { return program_ + u"/skin/" + name; }

    QTemporaryDir temp_;
    QString program_;
    test::MessageRecorder messages_;
    // Refers to the recorder's list so tests can read and clear it directly. It is declared after
    // messages_, so it binds to a member that is already built.
    std::vector<test::MessageRecorder::Shown>& shown_ = messages_.shown;
};

// A file that cannot be opened reads as "<missing>", so a comparison fails with a readable value
// instead of matching an empty file.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes the parent folders first, because packages and skin files are written to folders that may
// not exist yet.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The folder entry and the two files under it land in skin/newskin/ with their bytes intact.
// Exactly one message is shown, and the default skin stays as it was.
TEST_F(SkinInstallTest, APackageLandsInTheSkinFolderAndSaysSo) {
    test::write_zip(package(QStringLiteral("my skin.qzp")),
                    {{QStringLiteral("newskin/"), {}, test::ZipItem::Type::Folder},
                     {QStringLiteral("newskin/newskin.qsf"), "skin file"},
                     {QStringLiteral("newskin/face.bmp"), "BM picture"}});
    install_skin_package(package(QStringLiteral("my skin.qzp")), FilePlaces(program_), messages_);

    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, QStringLiteral("インストール完了。"));
    EXPECT_EQ(shown_[0].style, 64);
    EXPECT_EQ(shown_[0].title, QStringLiteral("スキンインストール"));
    EXPECT_EQ(read(skin(QStringLiteral("newskin/newskin.qsf"))), "skin file");
    EXPECT_EQ(read(skin(QStringLiteral("newskin/face.bmp"))), "BM picture");
    EXPECT_EQ(read(skin(QStringLiteral("default/default.qsf"))), "default");
}

// Each package fails before anything of it is written: the skin folder stays as it was.
TEST_F(SkinInstallTest, APackageThatCannotBeInstalledSaysSoAndWritesNothing) {
    // Each package below fails for a different reason: a zip signature with nothing after it, a
    // real package cut short before its central directory, a package with no entries, and a valid
    // entry followed by one that climbs out of the skin folder.
    write(package(QStringLiteral("broken.qzp")), "PK\x03\x04 but nothing more");
    QFile sample(test::sample_package());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly)) << sample.fileName().toStdString();
    write(package(QStringLiteral("cut.qzp")), test::cut_before_central_directory(sample.readAll()));
    test::write_zip(package(QStringLiteral("empty.qzp")), {});
    test::write_zip(package(QStringLiteral("escape.qzp")),
                    {{QStringLiteral("ok/ok.qsf"), "ok"}, {QStringLiteral("../../evil.txt"), "x"}});
    // The default skin is what a failed skin load falls back to; no package may replace it,
    // not even through a link that an earlier package left in the skin folder.
    test::write_zip(package(QStringLiteral("default.qzp")),
                    {{QStringLiteral("aaa/a.qsf"), "first"},
                     {QStringLiteral("default/"), {}, test::ZipItem::Type::Folder},
                     {QStringLiteral("default/default.qsf"), "broken"},
                     {QStringLiteral("default/new.bmp"), "new"}});
    test::write_zip(package(QStringLiteral("dotted.qzp")),
                    {{QStringLiteral("./default/default.qsf"), "broken"}});
    // A symbolic link named alias that points at default. It is made before the snapshot, so the
    // link itself is part of what must stay unchanged.
    ASSERT_TRUE(QFile::link(QStringLiteral("default"), skin(QStringLiteral("alias"))));
    test::write_zip(package(QStringLiteral("through link.qzp")),
                    {{QStringLiteral("alias/default.qsf"), "broken"}});
    // Snapshot of the whole program folder. Every failed install below must leave it equal to
    // this.
    const auto before = test::folder_contents(program_);

    // missing.qzp is never written, so this list also covers a package that does not exist.
    for (const QString& name : {QStringLiteral("broken.qzp"), QStringLiteral("cut.qzp"),
                                QStringLiteral("empty.qzp"), QStringLiteral("escape.qzp"),
                                QStringLiteral("missing.qzp"), QStringLiteral("default.qzp"),
                                QStringLiteral("dotted.qzp"), QStringLiteral("through link.qzp")}) {
        SCOPED_TRACE(name.toStdString());
        shown_.clear();
        install_skin_package(package(name), FilePlaces(program_), messages_);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].text, QStringLiteral("インストールに失敗しました。"));
        EXPECT_EQ(shown_[0].style, 48);
        EXPECT_EQ(shown_[0].title, QStringLiteral("スキンインストール"));
        EXPECT_EQ(test::folder_contents(program_), before);
        // Resolved from the skin folder, '../../evil.txt' would land in temp_, outside the
        // snapshot, so that spot is checked on its own.
        EXPECT_FALSE(QFile::exists(temp_.filePath(QStringLiteral("evil.txt"))));
    }
}

// A package of a skin that is already installed replaces it only when the user says yes.
TEST_F(SkinInstallTest, AnInstalledSkinIsReplacedOnlyAfterAYes) {
    // The package holds the installed skin 'old' and a new skin 'fresh'. The question names only
    // 'old', but the answer decides for the whole package: with answer 7 neither skin is written,
    // with 6 both are.
    test::write_zip(package(QStringLiteral("old.qzp")),
                    {{QStringLiteral("old/"), {}, test::ZipItem::Type::Folder},
                     {QStringLiteral("old/old.qsf"), "new"},
                     {QStringLiteral("old/extra.bmp"), "extra"},
                     {QStringLiteral("fresh/fresh.qsf"), "fresh"}});
    const struct {
        int answer;
        const char* skin_file;
        QStringList messages; // after the question
    } cases[] = {
        {7, "old", {}},
        {6, "new", {QStringLiteral("インストール完了。")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case starts from the same state: old.qsf holds "old", and neither fresh nor
        // extra.bmp exists.
        write(skin(QStringLiteral("old/old.qsf")), "old");
        QDir(skin(QStringLiteral("fresh"))).removeRecursively();
        QFile::remove(skin(QStringLiteral("old/extra.bmp")));
        shown_.clear();
        messages_.answer = c.answer;
        install_skin_package(package(QStringLiteral("old.qzp")), FilePlaces(program_), messages_);

        // The question is always the first message, and the completion message follows only when
        // the install goes ahead.
        ASSERT_EQ(shown_.size(), 1u + c.messages.size());
        EXPECT_EQ(shown_[0].text,
                  QStringLiteral("スキン「old」は既にインストールされています。上書きしますか？"));
        EXPECT_EQ(shown_[0].style, 36);
        EXPECT_EQ(shown_[0].title, QStringLiteral("スキンインストール"));
        for (size_t i = 0; i < static_cast<size_t>(c.messages.size()); ++i)
            EXPECT_EQ(shown_[i + 1].text, c.messages[static_cast<qsizetype>(i)]);
        EXPECT_EQ(read(skin(QStringLiteral("old/old.qsf"))), c.skin_file);
        const bool installed = c.answer == 6;
        EXPECT_EQ(QFile::exists(skin(QStringLiteral("old/extra.bmp"))), installed);
        EXPECT_EQ(QFile::exists(skin(QStringLiteral("fresh/fresh.qsf"))), installed);
    }
}

// The chooser gets the filter and then the title. A cancelled choice shows no message and writes
// nothing, and a chosen package installs as if it had been given directly.
TEST_F(SkinInstallTest, TheInstallCommandAsksForAPackage) {
    test::write_zip(package(QStringLiteral("p.qzp")), {{QStringLiteral("p/p.qsf"), "p"}});
    test::ChooserRecorder dialog;
    install_skin_package(dialog, FilePlaces(program_), messages_); // cancelled
    EXPECT_EQ(dialog.asked, (QStringList{QStringLiteral("スキンパッケージ（.qzp）|*.qzp"),
                                         QStringLiteral("スキンのインストール")}));
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(QFile::exists(skin(QStringLiteral("p"))));

    dialog.answer = package(QStringLiteral("p.qzp"));
    install_skin_package(dialog, FilePlaces(program_), messages_);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, QStringLiteral("インストール完了。"));
    EXPECT_EQ(read(skin(QStringLiteral("p/p.qsf"))), "p");
}

// "7" and "5" posted to the mailbox as the menus post them: each acts once the mailbox's
// deferral is due.
TEST_F(SkinInstallTest, TheSkinWordsInstallAChosenPackageAndShowTheVersion) {
    // '7' opens the chooser and installs its answer. '5' shows loaded.version_text as an
    // information message.
    test::write_zip(package(QStringLiteral("p.qzp")), {{QStringLiteral("p/p.qsf"), "p"}});
    test::SteppingTime time;
    CommandMailbox mailbox(time);
    Dispatcher dispatcher(mailbox);
    test::ChooserRecorder chooser;
    chooser.answer = package(QStringLiteral("p.qzp"));
    ProgramState program;
    program.places = FilePlaces(program_);
    SkinState loaded;
    loaded.version_text = QStringLiteral("Ver1.00 さんぷる");
    register_skin_package_commands(dispatcher, chooser, messages_, program, loaded);

    mailbox.post(QStringLiteral("7"));
    EXPECT_TRUE(chooser.asked.isEmpty()) << "nothing opens inside the post";
    // Advancing by one makes the deferred command due, and it runs inside advance.
    time.advance(1);
    EXPECT_EQ(chooser.asked.value(1), QStringLiteral("スキンのインストール"));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, QStringLiteral("インストール完了。"));
    EXPECT_EQ(read(skin(QStringLiteral("p/p.qsf"))), "p");

    mailbox.post(QStringLiteral("5"));
    time.advance(1);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].text, loaded.version_text);
    EXPECT_EQ(shown_[1].style, kStyleInformation);
    EXPECT_EQ(shown_[1].title, QStringLiteral("スキンのバージョン"));
}

} // namespace
} // namespace qub
