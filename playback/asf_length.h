#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

namespace qub {

// The playing time of an ASF file (WMA, WMV) from its data packets: the latest presentation time
// of a media object, plus the spacing between that stream's last two objects (what one object
// lasts), less the preroll. The header's play duration is only a claim, and some writers claim far
// more than the file holds. nullopt when the bytes are not ASF or no packet can be read.
std::optional<qint64> asf_length_ms(QByteArrayView bytes);

} // namespace qub
