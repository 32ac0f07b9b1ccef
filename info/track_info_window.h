#pragma once

#include "info/media_info.h"

#include <QWidget>
#include <array>

class QLineEdit;

namespace qub {

// The information window "MP3/MIDI 情報": four read-only boxes with their labels. A close by
// the user only hides it (and says so through closed_by_user); it closes for real only when
// the session ends.
class TrackInfoWindow : public QWidget, public InfoView {
    Q_OBJECT
public:
    explicit TrackInfoWindow(QWidget* parent = nullptr);

    void show_caption(const QString& caption) override;
    void show_box(int index, const InfoBox& box) override;
    QLineEdit* box(int index) const { return boxes_[static_cast<std::size_t>(index)]; }
    // Brings the window to the front, on top of others when topmost is set.
    void open_window(bool topmost);

Q_SIGNALS:
    void closed_by_user();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::array<QLineEdit*, MediaInfo::kBoxCount> boxes_{};
};

} // namespace qub
