#include "common/file_io.h"
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

TEST(Paths, SeparatorIsEmptyOnlyAtTheRoot) {
    EXPECT_EQ(qub::path_separator(QStringLiteral("/")), QString());
    EXPECT_EQ(qub::path_separator(QStringLiteral("/opt/qubmp")), QStringLiteral("/"));
    EXPECT_EQ(qub::program_file(QStringLiteral("/"), QStringLiteral("temp.dat")),
              QStringLiteral("/temp.dat"));
    EXPECT_EQ(qub::program_file(QStringLiteral("/opt/q"), QStringLiteral("config.ini")),
              QStringLiteral("/opt/q/config.ini"));
}

TEST(Paths, NamesResolveOnlyInsideTheirFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path() + QStringLiteral("/skin");
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/faces")));
    ASSERT_TRUE(QFile::link(dir.path(), base + QStringLiteral("/out")));

    const std::pair<const char*, bool> cases[] = {
        {"back.bmp", true},          {"faces\\1.bmp", true},
        {"faces/../back.bmp", true}, {"..\\secret.txt", false},
        {"/etc/passwd", false},      {"faces/../../x", false},
        {"out/x.bmp", false},        {"", false},
    };
    EXPECT_TRUE(qub::resolve_inside(base, QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"))
                    .isEmpty());
    for (const auto& [name, inside] : cases) {
        const QString got = qub::resolve_inside(base, QString::fromLatin1(name));
        EXPECT_EQ(!got.isEmpty(), inside) << name << " -> " << got.toStdString();
        if (inside) {
            EXPECT_TRUE(got.startsWith(base + QLatin1Char('/')));
        }
    }
}

TEST(FileIo, AtomicWriteReplacesWholeOrLeavesOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    ASSERT_TRUE(qub::write_file_atomic(path, "old\r\n"));
    ASSERT_TRUE(qub::write_file_atomic(path, "new\r\n"));
    EXPECT_EQ(qub::read_file_bytes(path).value(), QByteArray("new\r\n"));

    // A disk that fills up half-way (a file size limit, which binds root too): the write
    // reports failure and the old file stays whole.
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool wrote = qub::write_file_atomic(path, QByteArray(4096, 'x'));
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(qub::read_file_bytes(path).value(), QByteArray("new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.ini"});

    EXPECT_FALSE(qub::read_file_bytes(dir.filePath(QStringLiteral("missing"))).has_value());
}

} // namespace
