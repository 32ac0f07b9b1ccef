#include "skin/skin_install.h"
#include "tests/system/fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qub {
namespace {

// A program folder with blanks in its path, holding the default skin, and packages beside it.
class SkinInstallTest : public ::testing::Test {
protected:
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

    MessageBoxFn recorder() { return messages_.box(); }

    QTemporaryDir temp_;
    QString program_;
    test::MessageRecorder messages_;
    std::vector<test::MessageRecorder::Shown>& shown_ = messages_.shown;
};

QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST_F(SkinInstallTest, APackageLandsInTheSkinFolderAndSaysSo) {
    test::write_zip(package(QStringLiteral("my skin.qzp")),
                    {{QStringLiteral("newskin/"), {}, test::ZipItem::Type::Folder},
                     {QStringLiteral("newskin/newskin.qsf"), "skin file"},
                     {QStringLiteral("newskin/face.bmp"), "BM picture"}});
    kaitou(package(QStringLiteral("my skin.qzp")), program_, recorder());

    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, QStringLiteral("インストール完了。"));
    EXPECT_EQ(shown_[0].style, 64);
    EXPECT_EQ(shown_[0].title, QStringLiteral("スキンインストール"));
    EXPECT_EQ(read(skin(QStringLiteral("newskin/newskin.qsf"))), "skin file");
    EXPECT_EQ(read(skin(QStringLiteral("newskin/face.bmp"))), "BM picture");
    EXPECT_EQ(read(skin(QStringLiteral("default/default.qsf"))), "default");
}

TEST_F(SkinInstallTest, APackageThatCannotBeInstalledSaysSoAndLeavesTheFolderAlone) {
    QFile broken(package(QStringLiteral("broken.qzp")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("PK\x03\x04 but nothing more");
    broken.close();
    test::write_zip(package(QStringLiteral("escape.qzp")),
                    {{QStringLiteral("ok/ok.qsf"), "ok"}, {QStringLiteral("../../evil.txt"), "x"}});

    for (const QString& name : {QStringLiteral("broken.qzp"), QStringLiteral("escape.qzp"),
                                QStringLiteral("missing.qzp")}) {
        SCOPED_TRACE(name.toStdString());
        shown_.clear();
        kaitou(package(name), program_, recorder());
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].text, QStringLiteral("インストールに失敗しました。"));
        EXPECT_EQ(shown_[0].style, 48);
        EXPECT_EQ(shown_[0].title, QStringLiteral("スキンインストール"));
        EXPECT_EQ(QDir(program_ + u"/skin").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("default")});
        EXPECT_FALSE(QFile::exists(temp_.filePath(QStringLiteral("evil.txt"))));
    }
}

TEST_F(SkinInstallTest, TheInstallCommandAsksForAPackage) {
    test::write_zip(package(QStringLiteral("p.qzp")), {{QStringLiteral("p/p.qsf"), "p"}});
    QStringList asked;
    QString answer;
    const auto dialog = [&](const QString& filter, const QString& title) {
        asked << filter << title;
        return answer;
    };
    install_skin_package(dialog, program_, recorder()); // cancelled
    EXPECT_EQ(asked, (QStringList{QStringLiteral("スキンパッケージ（.qzp）|*.qzp"),
                                  QStringLiteral("スキンのインストール")}));
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(QFile::exists(skin(QStringLiteral("p"))));

    answer = package(QStringLiteral("p.qzp"));
    install_skin_package(dialog, program_, recorder());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, QStringLiteral("インストール完了。"));
    EXPECT_EQ(read(skin(QStringLiteral("p/p.qsf"))), "p");
}

} // namespace
} // namespace qub
