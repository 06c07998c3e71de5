#pragma once

#include <QByteArray>
#include <QString>

namespace arealyx {

// The system's file names are bytes and Qt's file classes take UTF-8: a name that is not valid
// UTF-8 loses its bytes in the usual decoding and then names no file. These keep them.

// A name as the system gives it (the command line, a folder listing): valid UTF-8 decoded as
// usual, every other byte kept as the lone surrogate U+DC80 + byte (Python's "surrogateescape"),
// so FileNameBytes gives the same bytes back.
QString FileNameFromBytes(const QByteArray& bytes);
QByteArray FileNameBytes(const QString& name);

// The name as the user reads it: each kept byte shows as U+FFFD, as file dialogs show it.
QString ShownFileName(const QString& name);

// The name as a message names it, on one line: as ShownFileName, with each control character
// written as an escape ("\n", "\r", "\t", "\x1B"), so a name can neither break a message
// nor make up a line of its own.
QString MessageFileName(const QString& name);

// A name that Qt's file classes, libpng and libtiff open: the name itself when it has no kept
// bytes; else a link named as ShownFileName, in a private folder of this run, to the file (which
// need not exist yet). Messages then name the file as shown, and a save through the link
// replaces, or makes, the file itself.
QString OpenableFileName(const QString& name);

// A name chosen in a file dialog, which shows names that are not valid UTF-8 with U+FFFD: when
// no file has that name but exactly one file in its folder reads so, that file, through
// OpenableFileName; else the name as chosen.
QString PickedFileName(const QString& picked);

} // namespace arealyx
