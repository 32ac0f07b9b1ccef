/*
 * Checks three things about the character settings file: its beat option and sleep minutes survive
 * a write and a read, a missing file reads as beat on with zero minutes, and a minute count the
 * menu does not offer reads as zero.
 */
#include "app/settings/character_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(CharacterSettings, RememberTheOptionAndTheLastChoice) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"character.ini"_s);
    const qub::CharacterSettings missing = qub::read_character_settings(path);
    EXPECT_TRUE(missing.follow_beat);
    EXPECT_EQ(missing.sleep_minutes, 0);
    ASSERT_TRUE(qub::write_character_settings(path, {false, 60}));
    const qub::CharacterSettings read = qub::read_character_settings(path);
    EXPECT_FALSE(read.follow_beat);
    EXPECT_EQ(read.sleep_minutes, 60);
    // A minute count that is no choice of the menu reads as "オフ".
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is written by hand with CRLF line ends, so only the sleep value is unusual; 45 must
    // come back as 0.
    file.write("beat=1\r\nsleep=45\r\n");
    file.close();
    EXPECT_EQ(qub::read_character_settings(path).sleep_minutes, 0);
}

} // namespace
