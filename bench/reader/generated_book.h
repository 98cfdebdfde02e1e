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
        Book book;
        book.version = 40;
        book.hasProperties = true;
        book.properties.switchEverythingOn();
        book.initialNoteId = 1;
        for (int i = 0; i < notes; ++i) {
            NoteNode* n = book.notes.append(nullptr);
            n->record.NoteId = i + 1;
            n->record.Kind = nkRichText;
            n->record.Name = u"Note " + QString::number(i + 1).toStdU16String();
            n->record.ContentFormat = kContentRtf;
            const std::string text = noteText(random, cumulative);
            n->record.ContentStream.assign(text.begin(), text.end());
            contentBytes += text.size();
        }
        path = QDir::temp().filePath(fileName);
        const std::vector<uint8_t> bytes = writeBookFile(book);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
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
