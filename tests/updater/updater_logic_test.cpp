/*
 * Tests the updater's parsing helpers and its HTTP download against local sockets. It covers
 * version and greeting text, text decoding, the settings file, the update list with its version
 * line, folder confinement, the detached signature, reply headers and HttpFetch. Table tests run
 * each row through one call and stream the input into the failure message, so a broken row names
 * itself. Network tests listen on a loopback port the system picks, start an HttpFetch and spin
 * the event loop with QTest::qWaitFor until its finished signal fills an optional result.
 */
#include "updater/http_fetch.h"
#include "updater/text_file.h"
#include "updater/update_config.h"
#include "updater/update_flow.h"
#include "updater/update_list.h"
#include "updater/version_text.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

TEST(UpdaterText, VersionTextPadsTheMinorAndTheRevision) {
    const struct {
        int major, minor, revision;
        const char* text;
    } cases[] = {
        {2, 0, 0, "2.00"},      {1, 5, 40, "1.05.040"},  {1, 9, 1, "1.09.001"},
        {1, 10, 9, "1.10.009"}, {3, 42, 99, "3.42.099"}, {1, 5, 100, "1.05.100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(upd::version_text(c.major, c.minor, c.revision), QString::fromUtf8(c.text))
            << c.major << "." << c.minor << "." << c.revision;
    // The greeting opens with the title and Ver2.00 and a blank line, and closes with the prompt
    // to click start.
    EXPECT_TRUE(upd::greeting().startsWith(u"QUBmp アップグレーダー Ver2.00\r\n\r\n"));
    EXPECT_TRUE(upd::greeting().endsWith(
        u"ネットワーク更新を開始するには「開始」をクリックしてください。"));
}

// Leading blanks are skipped and reading stops at the first character that cannot continue a
// number, so 1.5,beta gives 1.5; text with no number, or none at all, gives 0.
TEST(UpdaterText, VersionFilesGiveTheirLeadingNumber) {
    const struct {
        const char* text;
        double number;
    } cases[] = {{"1.05\r\n", 1.05},
                 {"  2\n", 2.0},
                 {"1.5,beta", 1.5},
                 {".5", 0.5},
                 {"abc", 0.0},
                 {"", 0.0},
                 {"10.20 extra\r\nnext", 10.2}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(upd::leading_number(QString::fromUtf8(c.text)), c.number) << c.text;
}

// Bytes that are not valid UTF-8, here CP932, are decoded as CP932, and a UTF-8 byte-order mark is
// dropped rather than kept.
TEST(UpdaterText, TextIsUtf8WhenValidElseCp932) {
    QStringEncoder cp932("windows-31j");
    const QByteArray sjis = cp932.encode(QStringLiteral("曲名\r\n"));
    ASSERT_FALSE(sjis.isEmpty());
    EXPECT_EQ(upd::decode_text(sjis), QStringLiteral("曲名\r\n"));
    EXPECT_EQ(upd::decode_text(QByteArray("\xEF\xBB\xBF") + QStringLiteral("曲名").toUtf8()),
              QStringLiteral("曲名"));
    // CRLF and LF split alike, and a final line end adds no empty line.
    EXPECT_EQ(upd::text_lines(QStringLiteral("a\r\nb\nc")), QStringList({"a", "b", "c"}));
    EXPECT_EQ(upd::text_lines(QStringLiteral("a\r\n")), QStringList({"a"}));
}

TEST(UpdaterConfig, ServerAndKeyLines) {
    // Only a 32-byte key is kept; the AAAA row decodes to fewer bytes and yields no key.
    const QByteArray key(32, '\x07');
    const QString key_line = QStringLiteral("public_key=") + QString::fromLatin1(key.toBase64());
    struct Case {
        QString text;
        QString host;
        quint16 port;
        bool valid;
        bool has_key;
    };
    // In order: a key line; a ; comment and blanks around name and value ignored, with an empty
    // key meaning none; an empty server still valid; a bad or over-range port marks it invalid but
    // keeps the host; the later server line wins; malformed base64 gives no key.
    const Case cases[] = {
        {"server=updates.example.org\r\n" + key_line + "\r\n", "updates.example.org", 80, true,
         true},
        {"; 更新サーバ\n  server = 127.0.0.1:8080 \npublic_key=", "127.0.0.1", 8080, true, false},
        {"server=\r\n" + key_line, "", 80, true, true},
        {"server=host:notaport", "host", 80, false, false},
        {"server=host:70000", "host", 80, false, false},
        {"server=a\nserver=b:81", "b", 81, true, false},
        {"public_key=AAAA\nserver=h", "h", 80, true, false}, // a key of the wrong size is none
        {"public_key=!!not base64!!", "", 80, true, false},
    };
    for (const Case& c : cases) {
        const upd::UpdateConfig config = upd::parse_update_config(c.text);
        EXPECT_EQ(config.host, c.host) << c.text.toStdString();
        EXPECT_EQ(config.port, c.port) << c.text.toStdString();
        EXPECT_EQ(config.server_valid, c.valid) << c.text.toStdString();
        EXPECT_EQ(!config.public_key.isEmpty(), c.has_key) << c.text.toStdString();
        if (c.has_key) {
            EXPECT_EQ(config.public_key, key);
        }
    }
}

// A non-ASCII host survives CP932 and CRLF on disk, and a missing file gives an empty host rather
// than an error.
TEST(UpdaterConfig, Cp932FileWithCrLfIsRead) {
    QTemporaryDir dir;
    QStringEncoder cp932("windows-31j");
    QFile file(dir.filePath("update.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cp932.encode(QStringLiteral("; 更新サーバの設定\r\nserver=更新.example:8081\r\n")));
    file.close();
    const upd::UpdateConfig config = upd::read_update_config(file.fileName());
    EXPECT_EQ(config.host, QStringLiteral("更新.example"));
    EXPECT_EQ(config.port, 8081);
    EXPECT_TRUE(upd::read_update_config(dir.filePath("missing.ini")).host.isEmpty());
}

// Entries are name, size and lowercase hex SHA-256, with the last two fields taken from the right
// so a name may hold a tab. The blank line is skipped, but lines with bad fields are still listed
// and only flagged by well_formed.
TEST(UpdaterList, VersionLineThenNamesSizesAndHashes) {
    const QString hash(64, u'a');
    const upd::UpdateList list = upd::parse_update_list(
        "version=1.05\r\nQUBmp\t1234\t" + hash + "\r\nskin/a\tb.qsf\t0\t" + hash +
        "\n\r\nno fields here\nno size\t" + hash + "\nupper\t1\t" + hash.toUpper() +
        "\nshort\t1\tabc\nnegative\t-1\t" + hash + "\nhuge\t99999999999999999999\t" + hash + "\n");
    EXPECT_EQ(list.version, QStringLiteral("1.05"));
    // Eight entries: two good, then no fields, no size, uppercase hash, short hash, negative size
    // and an oversized number.
    ASSERT_EQ(list.entries.size(), 8);
    EXPECT_EQ(list.entries[0].name, QStringLiteral("QUBmp"));
    EXPECT_EQ(list.entries[0].size, 1234);
    EXPECT_EQ(list.entries[0].sha256, QByteArray(32, '\xaa'));
    EXPECT_EQ(list.entries[1].name, QStringLiteral("skin/a\tb.qsf"));
    EXPECT_EQ(list.entries[1].size, 0);
    EXPECT_TRUE(list.entries[1].well_formed());
    EXPECT_EQ(list.entries[2].name, QStringLiteral("no fields here"));
    for (int i = 2; i < 8; ++i)
        EXPECT_FALSE(list.entries[i].well_formed()) << list.entries[i].name.toStdString();
}

// The version must open the list, where the signature covers it; a list of the older form
// (names and hashes only) or with its version elsewhere gives nothing to install.
TEST(UpdaterList, AListWithoutItsVersionLineGivesNothing) {
    const QString entry = "QUBmp\t4\t" + QString(64, u'a') + "\r\n";
    // Refused: hashes only, version after an entry, empty version, letters in it, blanks around
    // the equals sign, and a bare number.
    const QStringList texts = {"QUBmp\t" + QString(64, u'a') + "\r\n",
                               entry + "version=1.05\r\n",
                               "version=\r\n" + entry,
                               "version=1.05beta\r\n" + entry,
                               "version = 1.05\r\n" + entry,
                               "1.05\r\n" + entry};
    for (const QString& text : texts) {
        const upd::UpdateList list = upd::parse_update_list(text);
        EXPECT_TRUE(list.version.isEmpty()) << text.toStdString();
        EXPECT_TRUE(list.entries.isEmpty()) << text.toStdString();
    }
    // Empty lines before the version line are skipped, and a whole number is accepted.
    EXPECT_EQ(upd::parse_update_list("\r\nversion=2\r\n" + entry).version, QStringLiteral("2"));
}

// Real links are made, one to a folder outside, one to a folder inside and one to an outside file,
// so confinement is tested on the file system and not only on spelling.
TEST(UpdaterList, NamesStayInsideTheProgramFolder) {
    QTemporaryDir program;
    QTemporaryDir outside;
    // The temporary folder may lie under a link, so expected paths start from its canonical form.
    const QString root = QDir(program.path()).canonicalPath();
    ASSERT_TRUE(QDir(root).mkpath("skin/default"));
    ASSERT_TRUE(QFile::link(outside.path(), root + "/elsewhere"));
    ASSERT_TRUE(QFile::link(root + "/skin", root + "/skins"));
    QFile target(outside.filePath("target"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.close();
    ASSERT_TRUE(QFile::link(outside.filePath("target"), root + "/leak"));
    const struct {
        const char* name;
        const char* expected; // relative to the folder; "" for refused
    } cases[] = {
        {"QUBmp", "QUBmp"},
        {"skin/default/new.bmp", "skin/default/new.bmp"},
        {"skin\\default\\win.qsf", "skin/default/win.qsf"},
        {"new/folder/file", "new/folder/file"},
        {"skins/default/x", "skins/default/x"}, // a link that stays inside is fine
        {"", ""},
        {"../escape", ""},
        {"skin/../../escape", ""},
        {"..\\escape", ""},
        {"/etc/passwd", ""},
        {"C:\\Windows\\x", ""},
        {"skin//double", ""},
        {"./QUBmp", ""},
        {"elsewhere/file", ""},
        {"leak", ""},
    };
    // Accepted names return the canonical root plus the name with slashes normalised and links
    // left unresolved; refused names give a null string.
    for (const auto& c : cases) {
        const QString path = upd::install_path(program.path(), QString::fromUtf8(c.name));
        const QString expected =
            *c.expected ? root + "/" + QString::fromUtf8(c.expected) : QString();
        EXPECT_EQ(path, expected) << c.name;
    }
}

// Signs a fixed list with a fresh libsodium Ed25519 key pair and checks that the base64 signature
// line, newline included, verifies only for those bytes under that public key.
TEST(UpdaterList, SignatureCoversTheExactBytesUnderTheOneKey) {
    ASSERT_GE(sodium_init(), 0);
    unsigned char public_key[crypto_sign_PUBLICKEYBYTES];
    unsigned char secret_key[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(public_key, secret_key);
    unsigned char other_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char other_secret[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(other_public, other_secret);
    const QByteArray list = "QUBmp\t" + QByteArray(64, 'a') + "\r\n";
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(list.data()),
                         static_cast<unsigned long long>(list.size()), secret_key);
    const QByteArray line =
        QByteArray(reinterpret_cast<const char*>(signature), crypto_sign_BYTES).toBase64() + "\n";
    const QByteArray key(reinterpret_cast<const char*>(public_key), crypto_sign_PUBLICKEYBYTES);
    const QByteArray other(reinterpret_cast<const char*>(other_public), crypto_sign_PUBLICKEYBYTES);

    EXPECT_TRUE(upd::signature_valid(list, line, key));
    // An added line, one changed byte, the other key, an empty key, text that is not base64 and a
    // signature cut to 40 characters must all fail.
    EXPECT_FALSE(upd::signature_valid(list + "extra\t" + QByteArray(64, 'b'), line, key));
    QByteArray changed = list;
    changed[0] = 'q';
    EXPECT_FALSE(upd::signature_valid(changed, line, key));
    EXPECT_FALSE(upd::signature_valid(list, line, other));
    EXPECT_FALSE(upd::signature_valid(list, line, QByteArray()));
    EXPECT_FALSE(upd::signature_valid(list, "not base64 ***", key));
    EXPECT_FALSE(upd::signature_valid(list, line.left(40), key));
}

// Only HTTP/1.0 and 1.1 with a three-digit code pass, the reason phrase is optional, header names
// match in any case, and a negative or non-numeric length refuses the line; -1 means no length was
// given.
TEST(UpdaterHttp, StatusAndHeaderLines) {
    const struct {
        const char* line;
        bool first;
        bool ok;
        int status;
        qint64 length;
    } cases[] = {
        {"HTTP/1.0 200 OK", true, true, 200, -1},
        {"HTTP/1.1 404 Not Found", true, true, 404, -1},
        {"HTTP/1.1 200", true, true, 200, -1},
        {"HTTP/2 200 OK", true, false, 0, -1},
        {"ICY 200 OK", true, false, 0, -1},
        {"HTTP/1.0 2000 OK", true, false, 0, -1},
        {"Content-Length: 1234", false, true, 0, 1234},
        {"content-length:7", false, true, 0, 7},
        {"Content-Length: -4", false, false, 0, -1},
        {"Content-Length: lots", false, false, 0, -1},
        {"Server: nginx", false, true, 0, -1},
        {"no colon", false, false, 0, -1},
    };
    for (const auto& c : cases) {
        upd::ReplyHeader header;
        EXPECT_EQ(upd::read_header_line(c.line, c.first, header), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(header.status, c.status) << c.line;
        EXPECT_EQ(header.content_length, c.length) << c.line;
    }
}

// The header arrives in blocks that break anywhere, a line end included; what follows the empty
// line is the body, and a header without line ends stops at 64 KiB.
TEST(ReplyHeader, ReadAcrossBlocks) {
    using Step = upd::ReplyHeaderReader::Step;
    const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nServer: x\r\n\r\nhel\nlo";
    // Cuts the reply at every offset, including inside CRLF and the blank line. If the first part
    // already ends the header, the rest is appended by hand as body; otherwise the second part
    // finishes it, and take_body gives what followed the blank line in that block.
    for (qsizetype cut = 0; cut <= reply.size(); ++cut) {
        upd::ReplyHeaderReader reader;
        Step step = reader.take(reply.left(cut));
        QByteArray body;
        if (step == Step::More)
            step = reader.take(reply.mid(cut));
        else
            body = reply.mid(cut);
        ASSERT_EQ(step, Step::Done) << cut;
        EXPECT_EQ(reader.take_body() + body, "hel\nlo") << cut;
        EXPECT_EQ(reader.header().status, 200);
        EXPECT_EQ(reader.header().content_length, 5);
    }
    upd::ReplyHeaderReader bad;
    // A header line without a colon, even with bare LF ends, gives Bad.
    EXPECT_EQ(bad.take("HTTP/1.1 200 OK\nno colon\n\n"), Step::Bad);
    upd::ReplyHeaderReader endless;
    // 64 KiB without a line end after the status line still asks for more; one more byte gives
    // TooLarge.
    EXPECT_EQ(endless.take("HTTP/1.1 200 OK\n" + QByteArray(64 * 1024, 'x')), Step::More);
    EXPECT_EQ(endless.take("x"), Step::TooLarge);
}

} // namespace

namespace {

// A server that takes the connection and never answers, and a port where no one listens:
// either way the download ends, incomplete, instead of holding the window forever.
TEST(UpdaterHttp, SilentOrAbsentServerEndsTheDownloadIncomplete) {
    QTemporaryDir dir;
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QTcpServer closed;
    // The second server is closed at once, so its port is known to have no listener.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 nobody = closed.serverPort();
    closed.close();
    // The ten-second wait is above both timeouts given, so a missing result fails the assertion
    // instead of blocking.
    for (const quint16 port : {silent.serverPort(), nobody}) {
        upd::HttpFetch fetch(QStringLiteral("127.0.0.1"), port, "/~pgn.com/soft/updata/version.dat",
                             dir.filePath(QStringLiteral("version.dat")), 1024);
        fetch.set_timeouts(5000, 300);
        std::optional<upd::HttpFetch::Result> result;
        QObject::connect(&fetch, &upd::HttpFetch::finished,
                         [&result](const upd::HttpFetch::Result& done) { result = done; });
        fetch.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000)) << port;
        EXPECT_FALSE(result->complete) << port;
        EXPECT_FALSE(result->error.isEmpty()) << port;
    }
}

} // namespace

namespace {

TEST(UpdaterHttp, RequestTextIsPlainHttp10AndAnUnsizedReplyEndsAtClose) {
    const struct {
        const char* name;
        const char* target;
    } targets[] = {
        {"version.dat", "/~pgn.com/soft/updata/version.dat"},
        {"skin/default/default.qsf", "/~pgn.com/soft/updata/skin/default/default.qsf"},
        {"a b%?#.txt", "/~pgn.com/soft/updata/a%20b%25%3F%23.txt"},
        {"x\r\nHost: evil", "/~pgn.com/soft/updata/x%0D%0AHost:%20evil"},
        {"説明書.htm", "/~pgn.com/soft/updata/%E8%AA%AC%E6%98%8E%E6%9B%B8.htm"},
    };
    // Names are percent-encoded from UTF-8 after the fixed prefix: blank, %, ? and # are escaped,
    // and CR LF become %0D%0A so a name cannot add a header line; slashes and colons stay.
    for (const auto& t : targets)
        EXPECT_EQ(upd::request_target(QString::fromUtf8(t.name)), QByteArray(t.target)) << t.name;

    // A server of the old kind: HTTP/1.0, no length, the body ends when it closes.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QByteArray request;
    // The server reads until the blank line ending the request, then answers in HTTP/1.0 with no
    // length and closes.
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, [&request, peer] {
            request += peer->readAll();
            if (!request.endsWith("\r\n\r\n"))
                return;
            peer->write("HTTP/1.0 200 OK\r\nServer: old\r\n\r\n1.05\r\n");
            peer->disconnectFromHost();
        });
    });
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("version.dat"));
    upd::HttpFetch fetch(QStringLiteral("127.0.0.1"), server.serverPort(),
                         upd::request_target(QStringLiteral("version.dat")), file, 1024);
    std::optional<upd::HttpFetch::Result> result;
    QObject::connect(&fetch, &upd::HttpFetch::finished,
                     [&result](const upd::HttpFetch::Result& done) { result = done; });
    fetch.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    // The request is exactly the GET line in HTTP/1.0 and a Host header, nothing more.
    EXPECT_EQ(request, "GET /~pgn.com/soft/updata/version.dat HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    // A body ended by the close still counts as complete, and the file holds only the body.
    EXPECT_TRUE(result->complete) << result->error.toStdString();
    EXPECT_EQ(result->status, 200);
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "1.05\r\n");
}

} // namespace
