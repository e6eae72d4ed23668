#pragma once
// The composed page on disk and on screen: "Current_page.html" in the user's
// cache folder, the folders searched for packages, windows-1251 decoding.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace noctiva::descriptions {

// "Current_page.html" in the user's cache folder.
QString DefaultPagePath();
// Replaces the file's whole content at once (a temporary file renamed over
// it), creating its folder; false when that fails (the old file stays).
bool WritePageFile(const QString& path, const QByteArray& bytes);
// windows-1251 bytes as text (Qt's codec); the one byte the code page leaves
// out (0x98) gives U+FFFD, as the command-line tool shows it.
QString DecodeCp1251(const QByteArray& bytes);
// The folders searched for packages and the about template, in order: the
// program's folder, the installed share/noctiva, the system data folders'
// "noctiva", the user's own "noctiva" (~/.local/share/noctiva).
QStringList ProgramDataFolders();

}  // namespace noctiva::descriptions
