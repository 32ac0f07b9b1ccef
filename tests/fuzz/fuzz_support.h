#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the input as bytes, files of the run's own for readers that take
// a path, and a stop that the fuzzer reports as a finding.
namespace qub::fuzz {

// The fuzzer's input. Also silences Qt's messages on first use: readers log what they refuse,
// and a line per input would drown the fuzzer's own report.
QByteArrayView input(const std::uint8_t* data, std::size_t size);

// A folder of this run's own (fuzzers often run side by side), ending with a separator.
const QString& scratch_folder();

// Writes bytes to the file name inside the scratch folder, replacing it; returns its path.
QString scratch_file(QByteArrayView bytes, const QString& name);

// Aborts, which the fuzzer reports with the input, when an invariant of a reader breaks.
void require(bool holds, const char* what);

} // namespace qub::fuzz
