/*
 * Turns a search text into its list of words, and the words back into one text. Filling trims
 * first, then makes the round trip through the code page and splits last, so the words hold what
 * the code page made of the text. Joining puts a space after the last word too, which filling
 * trims off again.
 */
#include "search/search_words.h"

#include "core/code_page.h"

namespace qb::search {

std::u16string_view trimBlanks(std::u16string_view text) {
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
    return text;
}

std::vector<std::u16string> fillSearchWords(std::u16string_view searchText) {
    std::u16string text = decodeAnsi(encodeAnsi(trimBlanks(searchText)));
    std::vector<std::u16string> words;
    size_t start = 0;
    // Lines end at a space, CR, LF or CR LF; a line break at the very end opens no line.
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c != u' ' && c != u'\r' && c != u'\n') continue;
        // An empty word is stored as well: "a  b" gives "a", "" and "b", and joining them restores
        // both spaces.
        words.push_back(text.substr(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) words.push_back(text.substr(start));
    return words;
}

std::u16string joinSearchWords(const std::vector<std::u16string>& words) {
    std::u16string text;
    for (const std::u16string& word : words) text.append(word).append(u" ");
    return text;
}

std::u16string scanSearchText(std::u16string_view searchText) {
    std::u16string text;
    for (char16_t c : trimBlanks(searchText)) {
        if (c == u' ')
            text += u"\r\n";
        else
            text += c;
    }
    return text;
}

}  // namespace qb::search
