#pragma once

#include <QStringView>
#include <optional>

namespace qub {

// What a face value asks for. "3" shows face picture 3 and stops the animation; "a2" switches
// to sequence 2; "3a2" does both; "3a" is "3a1"; "" is "0"; a number of -1 or below asks for
// nothing. Only the first lower-case "a" counts.
struct FaceValue {
    std::optional<int> picture;  // face picture to show
    std::optional<int> sequence; // sequence to switch to; without it a picture stops the face

    bool still() const { return picture && !sequence; }
};

FaceValue parse_face_value(QStringView value);

} // namespace qub
