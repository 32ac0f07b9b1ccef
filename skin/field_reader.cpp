/*
 * Walks the skin text with one position and one line counter, cutting it into comma- or
 * line-end-separated fields or into whole lines. Every read moves the shared position forward, so
 * next_field and next_line can be mixed and each one continues where the previous one stopped.
 */
#include "skin/field_reader.h"

namespace qub {

namespace {
bool is_blank(QChar c) {
    return c == u' ' || c == u'\t';
}
} // namespace

FieldReader::FieldReader(QString text) : text_(std::move(text)) {}

bool FieldReader::at_line_end() const {
    return pos_ < text_.size() && (text_[pos_] == u'\r' || text_[pos_] == u'\n');
}

void FieldReader::skip_line_end() {
    // CR LF counts as one line end: the CR is stepped over here and the LF below, so the line
    // counter rises only once.
    if (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n')
        ++pos_;
    ++pos_;
    ++line_;
}

void FieldReader::skip_past_stop() {
    while (pos_ < text_.size()) {
        if (text_[pos_] == u',') {
            ++pos_;
            return;
        }
        if (at_line_end()) {
            skip_line_end();
            return;
        }
        ++pos_;
    }
}

std::optional<SkinField> FieldReader::next_field() {
    if (at_end())
        return std::nullopt;
    while (pos_ < text_.size() && is_blank(text_[pos_]))
        ++pos_;
    SkinField field{{}, line_};
    if (pos_ < text_.size() && text_[pos_] == u'"') {
        const qsizetype start = ++pos_;
        // A quoted field may span lines. Line ends inside it still advance the line counter, while
        // the field keeps the line it started on.
        while (pos_ < text_.size() && text_[pos_] != u'"') {
            if (at_line_end())
                skip_line_end();
            else
                ++pos_;
        }
        field.text = text_.sliced(start, pos_ - start);
        skip_past_stop();
        return field;
    }
    const qsizetype start = pos_;
    while (pos_ < text_.size() && text_[pos_] != u',' && !at_line_end())
        ++pos_;
    qsizetype end = pos_;
    // Trailing blanks are trimmed here and leading ones were skipped above, so the unquoted text "
    // a b  " gives "a b".
    while (end > start && is_blank(text_[end - 1]))
        --end;
    field.text = text_.sliced(start, end - start);
    if (pos_ < text_.size()) {
        if (text_[pos_] == u',')
            ++pos_;
        else
            skip_line_end();
    }
    return field;
}

std::optional<SkinField> FieldReader::next_line() {
    if (at_end())
        return std::nullopt;
    SkinField field{{}, line_};
    const qsizetype start = pos_;
    while (pos_ < text_.size() && !at_line_end())
        ++pos_;
    field.text = text_.sliced(start, pos_ - start);
    if (pos_ < text_.size())
        skip_line_end();
    return field;
}

} // namespace qub
