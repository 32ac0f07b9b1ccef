// The association dialog on a freedesktop layout in a home of the test's own, checked with the
// desktop's own tools (xdg-mime, gio) and the type database.
#include "common/file_io.h"
#include "system/association_table.h"
#include "system/associations_dialog.h"
#include "system/desktop_entry.h"
#include "system/key_file.h"
#include "system/xdg_associations.h"
#include "tests/support/desktop_home.h"
#include "tests/support/event_loop.h"
#include "tests/support/print_qstring.h"
#include "tests/support/program_folder.h"
#include "tests/support/wav_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace qub::test {
namespace {

constexpr int kWaveBox = 0;
constexpr int kMacBox = 7;
constexpr int kSkinPackageBox = 10;

// A stand-in for the player at folder/QUBmp that writes the arguments it was started with to
// folder/ran, one a line. The desktop's tools take an entry only when its program is there.
QString write_recording_program(const QString& folder) {
    const QString program = folder + QStringLiteral("/QUBmp");
    QDir().mkpath(folder);
    write_file_atomic(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/ran.part\"\n"
                               "mv \"${0%/*}/ran.part\" \"${0%/*}/ran\"\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeUser);
    return program;
}

// The arguments the stand-in in folder was last started with; nothing when it was not started
// within the time a desktop takes.
QStringList arguments_received(const QString& folder) {
    const QString ran = folder + QStringLiteral("/ran");
    if (!wait_for([&] { return QFileInfo::exists(ran); }))
        return {};
    const QStringList lines = QString::fromUtf8(read_file_bytes(ran).value_or(QByteArray()))
                                  .split(u'\n', Qt::SkipEmptyParts);
    QFile::remove(ran);
    return lines;
}

class Associations : public ::testing::Test {
protected:
    // The program folder's name holds what entries must quote or escape.
    Associations() : form(state.options, state.program.places, nullptr) {
        state.program.places = qub::FilePlaces(home.path() + QStringLiteral("/プレイヤー 100%"));
        write_recording_program(state.program.places.program_folder());
    }

    QString default_for(const QString& type) const {
        return run_tool(QStringLiteral("xdg-mime"),
                        {QStringLiteral("query"), QStringLiteral("default"), type});
    }
    // The desktop's idea of a file's type, through its type database (gio).
    QString type_of(const QString& file) const {
        return run_tool(QStringLiteral("xdg-mime"),
                        {QStringLiteral("query"), QStringLiteral("filetype"), file},
                        {QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")});
    }
    KeyFile mimeapps() const {
        return KeyFile(read_file_bytes(home.config_home() + QStringLiteral("/mimeapps.list"))
                           .value_or(QByteArray()));
    }
    // The keys of a group of mimeapps.list.
    QStringList keys_of(const QString& group) const {
        QStringList keys;
        bool inside = false;
        for (const QByteArray& line :
             read_file_bytes(home.config_home() + QStringLiteral("/mimeapps.list"))
                 .value_or(QByteArray())
                 .split('\n')) {
            if (line.startsWith('['))
                inside = line == '[' + group.toUtf8() + ']';
            else if (inside && line.contains('='))
                keys << QString::fromUtf8(line.left(line.indexOf('=')));
        }
        return keys;
    }
    void apply(std::initializer_list<std::pair<int, bool>> boxes) {
        for (const auto& [box, on] : boxes)
            form.set_box(box, on);
        ASSERT_TRUE(form.apply_enabled());
        form.apply();
    }
    QString entry_text() const {
        return QString::fromUtf8(
            read_file_bytes(home.data_home() + QStringLiteral("/applications/qubmp.desktop"))
                .value_or(QByteArray()));
    }
    // The desktop opens a file with its default application (GLib's gio): the arguments the
    // player received, or nothing when another program (or none) was started.
    QStringList open_with_desktop(const QString& file) const {
        if (run_tool(QStringLiteral("gio"), {QStringLiteral("open"), file}) == "<failed>")
            return {};
        return arguments_received(state.program.places.program_folder());
    }

    DesktopHome home;
    PlayerState state;
    AssociationsDialog form;
};

// The program in Exec is quoted only when the format needs it; a path that must be quoted or
// escaped goes through env, since GLib and the xdg-utils scripts each look for the program Exec
// names first as it is written. GLib, which desktops launch through, reads every form back to
// the program and starts it with the file.
TEST(DesktopEntryText, EveryProgramPathStartsThroughGLib) {
    const struct {
        const char16_t* folder; // in the home folder
        const char* exec;       // Exec's value from the home folder on
        bool quoted;
    } cases[] = {
        {u"/q", "/q/QUBmp %F\n", false},
        {u"/ルミ", "/ルミ/QUBmp %F\n", false},
        {u"/a b", "/a b/QUBmp\" %F\n", true},
        {u"/100%", "/100%%/QUBmp %F\n", false},
        {u"/$a\"b\\c", "/\\\\$a\\\\\"b\\\\\\\\c/QUBmp\" %F\n", true},
        {u"/50% off", "/50%% off/QUBmp\" %F\n", true},
    };
    const DesktopHome home;
    const QString song = home.path() + QStringLiteral("/song one.wav");
    ASSERT_TRUE(write_file_atomic(song, "RIFF"));
    for (const auto& c : cases) {
        const QString folder = home.path() + QString::fromUtf16(c.folder);
        SCOPED_TRACE(folder.toStdString());
        DesktopEntry entry;
        entry.name = QStringLiteral("QUBmp");
        entry.program = write_recording_program(folder);
        entry.takes_files = true;
        const QByteArray text = desktop_entry_text(entry);
        const bool through_env = c.quoted || folder.contains(u'%');
        const QByteArray exec = QByteArray("Exec=") + (through_env ? "env " : "") +
                                (c.quoted ? "\"" : "") + home.path().toUtf8() + c.exec;
        EXPECT_TRUE(text.contains(exec)) << text.toStdString();

        const QString path = home.path() + QStringLiteral("/entry.desktop");
        ASSERT_TRUE(write_file_atomic(path, text));
        EXPECT_NE(run_tool(QStringLiteral("gio"), {QStringLiteral("launch"), path, song}),
                  "<failed>");
        EXPECT_EQ(arguments_received(folder).join(u'|'), song);
    }
}

TEST_F(Associations, WaveBoxMakesThePlayerTheDefaultForWaveOnly) {
    // Another player of the user's own offers to open WAVE files.
    const QString applications = home.data_home() + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    ASSERT_TRUE(write_file_atomic(applications + QStringLiteral("/other.desktop"),
                                  "[Desktop Entry]\nType=Application\nName=Other\nExec=true %F\n"
                                  "MimeType=audio/x-wav;\n"));
    ASSERT_TRUE(write_file_atomic(applications + QStringLiteral("/mimeinfo.cache"),
                                  "[MIME Cache]\naudio/x-wav=other.desktop;\n"));

    apply({{kWaveBox, true}});
    EXPECT_EQ(default_for(QStringLiteral("audio/x-wav")), "qubmp.desktop");
    EXPECT_EQ(keys_of(QStringLiteral("Default Applications")), QStringList{"audio/x-wav"});
    EXPECT_EQ(keys_of(QStringLiteral("Added Associations")), QStringList{"audio/x-wav"});
    EXPECT_NE(default_for(QStringLiteral("audio/mpeg")), "qubmp.desktop");
    EXPECT_TRUE(state.options.media_associations[kWaveBox]);
    EXPECT_FALSE(form.apply_enabled());

    // The desktop opens a WAVE file with this program folder's executable, whose entry lists
    // WAVE alone, shows the program's icon and stays out of the application menus.
    const QString song = home.path() + QStringLiteral("/song.wav");
    ASSERT_TRUE(write_silent_wav(song, 100));
    EXPECT_EQ(open_with_desktop(song).join(u'|'), song);
    const QString entry = entry_text();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=audio/x-wav;\n"))) << entry.toStdString();
    EXPECT_TRUE(
        entry.contains(u"\nIcon=" + state.program.places.program_folder() + u"/QUBmp.png\n"))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nNoDisplay=true\n"))) << entry.toStdString();
    // The type shows the player's name and icon, drawn for it.
    const QString package = QString::fromUtf8(
        read_file_bytes(home.data_home() + QStringLiteral("/mime/packages/qubmp-box0.xml"))
            .value_or(QByteArray()));
    EXPECT_TRUE(package.contains(QStringLiteral("QUBmp WAVEファイル"))) << package.toStdString();
    EXPECT_TRUE(package.contains(QStringLiteral("<icon name=\"qubmp-wave\"/>")))
        << package.toStdString();
    EXPECT_TRUE(QFileInfo(home.data_home() +
                          QStringLiteral("/icons/hicolor/64x64/mimetypes/qubmp-wave.png"))
                    .size() > 0);
}

TEST_F(Associations, ClearingABoxGivesBackTheDefaultsThatWereThere) {
    // Another player was the default for AU and SND; AIFF had none of the user's.
    ASSERT_TRUE(
        write_file_atomic(home.config_home() + QStringLiteral("/mimeapps.list"),
                          "# the user's own\n[Default Applications]\naudio/basic=other.desktop\n"
                          "text/plain=editor.desktop\n"));
    ASSERT_TRUE(QDir().mkpath(home.data_home() + QStringLiteral("/applications")));
    ASSERT_TRUE(write_file_atomic(home.data_home() + QStringLiteral("/applications/other.desktop"),
                                  "[Desktop Entry]\nType=Application\nName=Other\nExec=true %F\n"));
    const QByteArray before =
        read_file_bytes(home.config_home() + QStringLiteral("/mimeapps.list")).value();

    apply({{kWaveBox, true}, {kMacBox, true}});
    EXPECT_EQ(default_for(QStringLiteral("audio/basic")), "qubmp.desktop");
    EXPECT_EQ(default_for(QStringLiteral("audio/x-aiff")), "qubmp.desktop");
    EXPECT_EQ(mimeapps().value(QStringLiteral("Default Applications"), "text/plain"),
              "editor.desktop");

    apply({{kMacBox, false}});
    EXPECT_EQ(default_for(QStringLiteral("audio/basic")), "other.desktop")
        << mimeapps().text().toStdString();
    EXPECT_NE(default_for(QStringLiteral("audio/x-aiff")), "qubmp.desktop");
    EXPECT_FALSE(mimeapps().value(QStringLiteral("Default Applications"), "audio/x-aiff"));
    EXPECT_FALSE(mimeapps().value(QStringLiteral("Added Associations"), "audio/basic"));
    EXPECT_FALSE(
        QFileInfo::exists(home.data_home() + QStringLiteral("/mime/packages/qubmp-box7.xml")));
    EXPECT_FALSE(state.options.media_associations[kMacBox]);
    // WAVE stays, and the entry lists only what is still registered.
    EXPECT_EQ(default_for(QStringLiteral("audio/x-wav")), "qubmp.desktop");
    EXPECT_TRUE(entry_text().contains(QStringLiteral("\nMimeType=audio/x-wav;\n")));

    // Clearing the last box leaves the user's file as it was before.
    apply({{kWaveBox, false}});
    EXPECT_EQ(read_file_bytes(home.config_home() + QStringLiteral("/mimeapps.list")).value(),
              before);
    EXPECT_FALSE(
        QFileInfo::exists(home.data_home() + QStringLiteral("/applications/qubmp.desktop")));
}

// A default the user chose after ours is theirs: removing ours leaves it.
TEST_F(Associations, ADefaultChosenSinceIsLeftAlone) {
    apply({{kWaveBox, true}});
    KeyFile apps = mimeapps();
    apps.set(QStringLiteral("Default Applications"), QStringLiteral("audio/x-wav"),
             QStringLiteral("chosen.desktop"));
    ASSERT_TRUE(
        write_file_atomic(home.config_home() + QStringLiteral("/mimeapps.list"), apps.text()));
    apply({{kWaveBox, false}});
    EXPECT_EQ(mimeapps().value(QStringLiteral("Default Applications"), "audio/x-wav"),
              "chosen.desktop");
}

TEST_F(Associations, CancelAndUnchangedBoxesTouchNothing) {
    const auto before = folder_contents(home.path());
    form.open_dialog();
    form.set_box(3, true);
    EXPECT_TRUE(form.apply_enabled());
    form.set_box(3, false); // back as it was: nothing to apply
    EXPECT_FALSE(form.apply_enabled());
    form.set_box(5, true);
    form.close_dialog(); // "キャンセル"
    EXPECT_FALSE(form.box(5));
    EXPECT_FALSE(form.apply_enabled());
    EXPECT_FALSE(state.options.media_associations[5]);
    EXPECT_EQ(folder_contents(home.path()), before);

    // While the settings set the boxes, their handler stays still.
    state.options.association_loading = true;
    form.set_box(2, true);
    EXPECT_FALSE(form.apply_enabled());
}

// The player's own files become types of their own; MIDI takes ".rmi" along.
TEST_F(Associations, OwnFilesAreRecognisedAsTheirTypes) {
    const QString package = home.path() + QStringLiteral("/skin.qzp");
    const QString skin = home.path() + QStringLiteral("/skin.qsf");
    const QString midi = home.path() + QStringLiteral("/song.rmi");
    for (const QString& file : {package, skin, midi})
        ASSERT_TRUE(write_file_atomic(file, "x"));
    EXPECT_NE(type_of(package), QString::fromUtf16(kSkinPackageType));

    apply({{kSkinPackageBox, true}, {kSkinFileBox, true}, {1, true}});
    EXPECT_EQ(type_of(package), QString::fromUtf16(kSkinPackageType));
    EXPECT_EQ(type_of(skin), QString::fromUtf16(kSkinFileType));
    EXPECT_EQ(type_of(midi), "audio/midi");
    EXPECT_EQ(default_for(QString::fromUtf16(kSkinPackageType)), "qubmp.desktop");
    EXPECT_EQ(default_for(QString::fromUtf16(kSkinFileType)), "qubmp.desktop");
    EXPECT_EQ(open_with_desktop(skin).join(u'|'), skin);

    apply({{kSkinPackageBox, false}});
    EXPECT_NE(type_of(package), QString::fromUtf16(kSkinPackageType));
}

// Every extension of the table stands for a type the system knows by that extension, unless the
// table says it brings its glob itself.
TEST(AssociationTable, TypesMatchTheSystemsTypeDatabase) {
    const QMimeDatabase db;
    for (const AssociatedExtension& row : kAssociatedExtensions) {
        const QString name = QStringLiteral("file.") + QString::fromUtf16(row.extension);
        QStringList known;
        for (const QMimeType& type : db.mimeTypesForFileName(name))
            known << type.name() << type.aliases();
        EXPECT_EQ(known.contains(QString::fromUtf16(row.mime_type)), !row.own_glob)
            << name.toStdString() << ": " << known.join(u' ').toStdString();
        EXPECT_GE(row.box, 0);
        EXPECT_LT(row.box, kAssociationBoxes);
    }
}

} // namespace
} // namespace qub::test
