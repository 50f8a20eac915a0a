#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
class PunchTape;

// The tape file ("*.vtl") is read as raw bytes, line by line. A line whose
// first byte is '#' is a comment. Any other line is a frame line: its bytes
// 0 to 10 are the decimal digits of columns 0 to 10, the rest is ignored.
// A frame line shorter than 11 bytes (its line feed counted) is skipped, a
// non-digit column gets the code 0; both are reported on the warning output
// and never stop the reading.

// Reads the open device to its end (a read error ends it as well) and
// returns the codes of the accepted frame lines, 11 a line, column 0 first,
// ready for PunchTape::fromBytes. Lines of any length are read in bounded
// memory: only their first 11 bytes are kept.
QByteArray readTapeCodes(QIODevice &device);

// Reads the tape file at fileName into tape, replacing it only once the whole
// file has been read. A file that cannot be opened, or that is not a regular
// file (a directory, a pipe or a device would never end), is reported on the
// warning output and leaves tape untouched; the result is then false.
bool readTapeFile(const QString &fileName, PunchTape &tape);
