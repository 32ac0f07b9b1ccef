/*
 * Installs Qt's own Japanese translation ("qtbase_ja" from Qt's translation folder) for the whole
 * application.
 */
#include "app/windows/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcTexts, "qub.app")
} // namespace

std::unique_ptr<QTranslator> install_japanese_qt_texts() {
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The translator is returned only if both the load and the install succeed; otherwise a
    // warning is logged, nullptr is returned and the local translator is destroyed.
    if (!translator->load(QStringLiteral("qtbase_ja"), folder) ||
        !QCoreApplication::installTranslator(translator.get())) {
        qCWarning(lcTexts) << "Qt's Japanese texts are missing from" << folder;
        return nullptr;
    }
    return translator;
}

} // namespace qub
