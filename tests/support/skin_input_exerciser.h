#pragma once

#include <QByteArrayView>
#include <QString>

namespace qub::test {

// Runs arbitrary bytes through everything that reads skin text: the field reader (fields and
// whole lines), the directive parser, the checker and the face values the skin holds. Returns
// false when an invariant breaks: a read that consumes nothing, lines out of order.
// Shared by the random-input test and the libFuzzer target.
bool exercise_skin_input(QByteArrayView bytes, const QString& skin_folder);

} // namespace qub::test
