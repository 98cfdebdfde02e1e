/*
 * Builds books note by note and puts their bytes on disk, for tests that open a book by its path.
 * Tests fill the public book through the helpers or directly, and write() saves what it holds at
 * that moment. The files sit in a temporary folder that is deleted with the fixture, so the
 * fixture must outlive each use of a returned path.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_writer.h"

namespace qb::test {

// A square picture of one colour, encoded as `format` ("ICO", "BMP", ...) for a book's
// icon and picture fields.
inline std::vector<uint8_t> filledPicture(int side, const QColor& color, const char* format) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    // QBuffer writes straight into `bytes`, so the picture is whole here without closing the
    // buffer.
    return {bytes.begin(), bytes.end()};
}

// Builds a book in memory and writes it to a temporary file.
class BookFixture {
public:
    explicit BookFixture(int version = 40) { book.version = version; }

    // Ids count up from 1 in the order of adding, whatever the parent: the third note added gets
    // id 3.
    NoteNode* add(NoteNode* parent, int32_t kind, const std::u16string& name) {
        NoteNode* n = book.notes.append(parent);
        n->record.NoteId = nextId_++;
        n->record.Kind = kind;
        n->record.Name = name;
        return n;
    }
    NoteNode* page(NoteNode* parent, const std::u16string& name) {
        return add(parent, nkRichText, name);
    }

    void allowEverything() {
        book.hasProperties = true;
        book.properties.switchEverythingOn();
    }

    QString write(const QString& name = "book.qbp") {
        const std::vector<uint8_t> bytes = writeBookFile(book);
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
    // Skips writeBookFile, so a test can also have a file that is not a valid book.
    QString writeRaw(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    Book book;

private:
    QTemporaryDir dir_;
    int32_t nextId_ = 1;
};

}  // namespace qb::test
