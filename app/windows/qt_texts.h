#pragma once

#include <QTranslator>
#include <memory>

namespace qub {

// Qt's own texts (file dialogs, standard buttons) in Japanese whatever the system's locale, as
// the rest of the interface is Japanese. They apply while the returned translator lives;
// nullptr when Qt's Japanese translation is not installed (Qt's English texts stay).
std::unique_ptr<QTranslator> install_japanese_qt_texts();

} // namespace qub
