#pragma once

#include <QString>
#include <optional>

namespace qub {

// One field of a skin file and the line (1-based) on which its value starts.
struct SkinField {
    QString text;
    int line = 0;
};

// Cuts skin text into fields. Blanks (space, tab) before a field are skipped. A field that
// starts with a double quote runs to the next double quote (line ends and commas included);
// whatever follows the closing quote up to the next comma or line end is dropped. Any other
// field runs to the next comma or line end, without trailing blanks. The comma or line end is
// consumed. Line ends are CR LF, a lone CR or a lone LF.
class FieldReader {
public:
    explicit FieldReader(QString text);

    // True when no data is left: reading a field now would be an error.
    bool at_end() const { return pos_ >= text_.size(); }

    // The next field; nullopt when no data is left.
    std::optional<SkinField> next_field();

    // The rest of the current line as it stands (commas, quotes and blanks kept); nullopt when
    // no data is left.
    std::optional<SkinField> next_line();

    int line() const { return line_; }

private:
    bool at_line_end() const;
    void skip_line_end();  // consumes one line end at the current position
    void skip_past_stop(); // consumes up to and including the next comma or line end

    QString text_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

} // namespace qub
