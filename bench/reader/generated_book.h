#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "book/book_writer.h"

namespace qb::bench {

// A book of rich-text notes in RTF whose words are drawn with a Zipf law over a made-up
// vocabulary, so that a few are common; the same every run.
struct GeneratedBook {
    static constexpr int kWordsPerNote = 2500;
    static constexpr int kVocabulary = 20000;

    QString path;
    std::vector<std::string> vocabulary;  // most common first
    size_t contentBytes = 0;

    // Writes the book of `notes` notes to `fileName` in the temporary folder.
    GeneratedBook(int notes, const QString& fileName) {
        std::mt19937 random(7);
        for (int i = 0; i < kVocabulary; ++i) {
            std::string word(4 + random() % 6, 'a');
            for (auto& c : word) c = static_cast<char>('a' + random() % 26);
            vocabulary.push_back(word);
        }
        std::vector<double> cumulative;
        double sum = 0;
        for (int rank = 0; rank < kVocabulary; ++rank)
            cumulative.push_back(sum += 1.0 / (rank + 1));
        Book header;
        header.version = 40;
        header.hasProperties = true;
        header.properties.switchEverythingOn();
        header.initialNoteId = 1;
        path = QDir::temp().filePath(fileName);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const auto put = [&f](const std::vector<uint8_t>& bytes) {
            f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        };
        // Written a few notes at a time, so that a book of gigabytes never is in memory.
        BookWriter writer(header);
        for (int i = 0; i < notes; ++i) {
            TNoteRecord note;
            note.NoteId = i + 1;
            note.Kind = nkRichText;
            note.Name = u"Note " + QString::number(i + 1).toStdU16String();
            note.ContentFormat = kContentRtf;
            const std::string text = noteText(random, cumulative);
            note.ContentStream.assign(text.begin(), text.end());
            contentBytes += text.size();
            writer.addNote(note, 0);
            if (i % 256 == 255) put(writer.stream());
        }
        put(writer.bookFile());
    }
    ~GeneratedBook() { QFile::remove(path); }
    GeneratedBook(const GeneratedBook&) = delete;
    GeneratedBook& operator=(const GeneratedBook&) = delete;

    // The query of two words common in the book: in most notes, not in all.
    QString commonPair() const {
        return QString::fromStdString(vocabulary[4]) + " " + QString::fromStdString(vocabulary[7]);
    }

private:
    std::string noteText(std::mt19937& random, const std::vector<double>& cumulative) const {
        std::uniform_real_distribution<double> uniform(0, cumulative.back());
        std::string text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
        for (int w = 0; w < kWordsPerNote; ++w) {
            auto rank = std::lower_bound(cumulative.begin(), cumulative.end(), uniform(random)) -
                        cumulative.begin();
            text += vocabulary[static_cast<size_t>(rank)];
            text += w % 12 == 11 ? ".\\par " : " ";
        }
        return text + "}";
    }
};

}  // namespace qb::bench
