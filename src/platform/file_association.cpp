/*
 * Registers a file type for the current user by writing two files below the user's data folder: a
 * MIME package that ties the extension to a type, and a desktop entry that ties the type to the
 * program. RegisterFileType first turns the program path into an Exec value and gives up if that
 * fails, then writes both files and, on request, starts the desktop's own tools.
 * registerBookFileType calls it with the values for books.
 */
#include "platform/file_association.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/reader_file_name.h"
#include "platform/reader_utilities.h"

namespace qb {
namespace {

QString mimeTypeName(const QString& typeName) {
    return "application/x-" + typeName;
}

// The one name both files go by, so that a later registration replaces an earlier one,
// as the last program registered is the one that opens the files.
QString fileStem(const QString& typeName) {
    return "karu-ebook-" + typeName;
}

// QSaveFile writes to a temporary file that replaces the target only in commit(). After a short
// write commit() is not reached, and the earlier file stays as it was.
bool writeAtomically(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}

// The extension brings its own dot: ".qbp" gives the glob "*.qbp".
QString mimePackage(const QString& extension, const QString& typeName, const QString& description) {
    return QString(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>%2</comment>\n"
               "    <glob pattern=\"*%3\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(mimeTypeName(typeName), description.toHtmlEscaped(), extension.toHtmlEscaped());
}

// Desktop entry values are one line; a backslash starts an escape.
QString entryValue(QString text) {
    return text.replace('\\', "\\\\");
}

QString desktopEntry(const QString& typeName, const QString& description,
                     const QString& programPath, const QString& exec) {
    // One arg() call with all values replaces the markers in a single pass. Chained calls would
    // also replace a "%1" that is part of a path or description.
    return QString(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=%1\n"
               "Comment=%2\n"
               "Exec=%3\n"
               "Icon=%4\n"
               "MimeType=%5;\n"
               "NoDisplay=true\n"
               "Terminal=false\n")
        .arg(entryValue(QFileInfo(programPath).completeBaseName()), entryValue(description),
             entryValue(exec), kReaderFileName, mimeTypeName(typeName));
}

// Rebuilding the caches is the desktop's business: started, never waited for.
void notifyDesktop(const QString& dataHome) {
    const std::pair<const char*, QString> tools[] = {
        {"update-mime-database", dataHome + "/mime"},
        {"update-desktop-database", dataHome + "/applications"},
    };
    for (const auto& [tool, folder] : tools) {
        // Empty when the tool is not installed; that tool is then left out, and the registration
        // still counts.
        const QString program = QStandardPaths::findExecutable(tool);
        if (!program.isEmpty()) QProcess::startDetached(program, {folder});
    }
}

bool hasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

}  // namespace

// Escapes for the Exec line's quoting only; desktopEntry adds the escapes of entry values on top.
// A backslash in the path is thus two here and four in the file.
QString desktopExecLine(const QString& programPath) {
    if (programPath.isEmpty() || hasControlCharacter(programPath)) return {};
    QString quoted;
    for (const QChar c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    // "%" introduces the field codes of the Exec line; a literal one is doubled.
    quoted.replace('%', "%%");
    // Added after the doubling above, which would otherwise turn the field code %f into %%f.
    return '"' + quoted + "\" %f";
}

bool RegisterFileType(const QString& extension, const QString& typeName, const QString& description,
                      const QString& programPath, bool notify) {
    const QString exec = desktopExecLine(programPath);
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (exec.isEmpty() || dataHome.isEmpty()) return false;
    const QString stem = fileStem(typeName);
    // The MIME type goes first: if it cannot be written, no desktop entry is made that refers to
    // it.
    const bool written = writeAtomically(dataHome + "/mime/packages/" + stem + ".xml",
                                         mimePackage(extension, typeName, description)) &&
                         writeAtomically(dataHome + "/applications/" + stem + ".desktop",
                                         desktopEntry(typeName, description, programPath, exec));
    if (written && notify) notifyDesktop(dataHome);
    return written;
}

bool registerBookFileType(const QString& programPath, bool notify) {
    // Compares the file name alone; the folder plays no part.
    if (isReaderFileName(QFileInfo(programPath).fileName())) return false;
    return RegisterFileType(".qbp", "qbp", "Quillbox Publication", programPath, notify);
}

}  // namespace qb
