/*
 * Checks that Qt's own texts, such as standard buttons and file dialog labels, are Japanese while
 * the handle from install_japanese_qt_texts lives. Once the handle is destroyed, they return to
 * their earlier wording.
 */
#include "app/windows/qt_texts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// A new box is built on each call, so its text shows the translations in force at that moment.
QString yes_button_text() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

TEST(QtTexts, StandardButtonsAndFileDialogsSpeakJapaneseWhileInstalled) {
    const QString english = yes_button_text();
    {
        const auto texts = qub::install_japanese_qt_texts();
        ASSERT_NE(texts, nullptr) << "qtbase_ja.qm is not installed";
        EXPECT_TRUE(yes_button_text().contains(QStringLiteral("はい")))
            << yes_button_text().toStdString();
        const QString look_in = QCoreApplication::translate("QFileDialog", "Look in:");
        EXPECT_NE(look_in, QStringLiteral("Look in:"));
    }
    EXPECT_EQ(yes_button_text(), english);
}

} // namespace
