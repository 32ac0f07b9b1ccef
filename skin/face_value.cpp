/*
 * Splits a face value at its first lower-case 'a': the part before it becomes the picture number
 * and the part after it the sequence number, each only when that part is present.
 */
#include "skin/face_value.h"

#include "common/numbers.h"

namespace qub {

FaceValue parse_face_value(QStringView value) {
    const qsizetype a = value.indexOf(u'a');
    if (a < 0) {
        if (leading_number(value) > -1)
            return {whole_int(value), std::nullopt};
        return {};
    }
    const int sequence = a == value.size() - 1 ? 1 : whole_int(value.sliced(a + 1));
    if (a == 0)
        return {std::nullopt, sequence};
    return {whole_int(value.left(a)), sequence};
}

} // namespace qub
