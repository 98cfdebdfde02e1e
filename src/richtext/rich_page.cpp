/*
 * Brings a loaded document into a page and works out the texts that its numbering gives. insertRvf
 * sets the order: read, merge the styles, append the items, number the whole page. Merging fills a
 * StyleMaps with tables from the content's style numbers to the sheet's, and remap then rewrites
 * every number in the new items, down through notes and table cells. Numbering walks the joined
 * document with running counters, so counts begun by earlier items go on into the new ones.
 */
#include "richtext/rich_page.h"

#include <limits>
#include <map>
#include <string>
#include <type_traits>

#include "core/ascii.h"

namespace qb::rich {

namespace {

// Tables indexed by the content's style number that hold the sheet's number, one per kind of
// style. The counts are the sheet's sizes, used for a kind whose table is empty. diagnostics must
// be set before the first lookup, because map uses it without a check.
struct StyleMaps {
    std::vector<int> text, para, list;
    size_t textCount = 0, paraCount = 0, listCount = 0;
    Diagnostics* diagnostics = nullptr;
    bool warned = false;

    // With table {3, 0}, number 1 becomes 0 and number 2 is unknown.
    int map(const std::vector<int>& table, size_t count, int number) {
        if (number >= 0 && static_cast<size_t>(number) < table.size())
            return table[static_cast<size_t>(number)];
        // An empty table means the content brought no styles of this kind, so its numbers already
        // refer to the sheet and stay as they are if the sheet has them.
        if (table.empty() && number >= 0 && static_cast<size_t>(number) < count) return number;
        // One flag serves text, paragraph and list numbers, so a damaged document adds a single
        // diagnostic however many numbers are wrong.
        if (!warned) {
            diagnostics->push_back(
                {ErrorCode::Inconsistent, "style number " + std::to_string(number) +
                                              " is not in the style sheet; style 0 used"});
            warned = true;
        }
        return 0;
    }
    int mapText(int n) { return map(text, textCount, n); }
    int mapPara(int n) { return map(para, paraCount, n); }
    int mapList(int n) { return map(list, listCount, n); }
};

void remapLabel(Label& l, StyleMaps& maps) {
    l.textStyle = maps.mapText(l.textStyle);
}

// Must run just once over a document: a second pass would take sheet numbers for content numbers
// and translate them again. Documents inside notes and table cells go through the same maps.
void remap(Document& doc, StyleMaps& maps) {
    for (auto& item : doc.items) {
        item.paraNo = maps.mapPara(item.paraNo);
        if (item.kind() == ItemKind::Text || item.kind() == ItemKind::Tab)
            item.styleNo = maps.mapText(item.styleNo);
        std::visit(
            [&](auto& payload) {
                using T = std::decay_t<decltype(payload)>;
                if constexpr (std::is_base_of_v<Label, T>) {
                    remapLabel(payload, maps);
                } else if constexpr (std::is_same_v<T, std::unique_ptr<Sequence>>) {
                    remapLabel(payload->label, maps);
                } else if constexpr (std::is_base_of_v<Note, T>) {
                    remapLabel(payload.label, maps);
                    if (payload.document) remap(*payload.document, maps);
                } else if constexpr (std::is_same_v<T, ListMarker>) {
                    payload.listNo = maps.mapList(payload.listNo);
                } else if constexpr (std::is_same_v<T, std::unique_ptr<Table>>) {
                    for (auto& cell : payload->cells) remap(*cell.document, maps);
                }
            },
            item.payload);
    }
}

// Returns one entry for each element of styles, in order. The search also covers styles appended
// by this call, so repeats collapse: target {A, B} with styles {B, C, C} gives {1, 2, 2} and
// leaves {A, B, C}.
template <typename Style>
std::vector<int> mergeInto(std::vector<Style>& target, const std::vector<Style>& styles) {
    std::vector<int> map;
    for (const auto& style : styles) {
        int found = -1;
        for (size_t i = 0; i < target.size() && found < 0; ++i)
            if (target[i].looksLike(style)) found = static_cast<int>(i);
        if (found < 0) {
            target.push_back(style);
            found = static_cast<int>(target.size() - 1);
        }
        map.push_back(found);
    }
    return map;
}

// --- numbering ---

std::u16string ascii(const std::string& s) {
    // Widens char by char, which is right for ASCII alone; the digits, letters and minus sign that
    // formatNumber makes fit that.
    return {s.begin(), s.end()};
}

// Takes the largest part that fits until nothing is left; the pairs such as "cm" stand in the
// table in falling order, so 1994 gives "mcmxciv". Zero and negative numbers give an empty text,
// and the length check keeps a huge number from growing the text without bound.
std::string roman(int n, bool upper) {
    static const std::pair<int, const char*> kParts[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string out;
    for (auto [value, text] : kParts)
        for (; n >= value && out.size() < 64; n -= value) out += text;
    if (upper)
        for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Letters have no zero digit, hence the n - 1: 26 is "z", 27 is "aa" and 28 is "ab". Zero and
// negative numbers give an empty text.
std::string alpha(int n, bool upper) {
    std::string out;
    for (; n > 0 && out.size() < 16; n = (n - 1) / 26)
        out.insert(out.begin(), static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26));
    return out;
}

std::string formatNumber(int n, NumberType type) {
    switch (type) {
        case NumberType::LowerAlpha:
            return alpha(n, false);
        case NumberType::UpperAlpha:
            return alpha(n, true);
        case NumberType::LowerRoman:
            return roman(n, false);
        case NumberType::UpperRoman:
            return roman(n, true);
        default:
            return std::to_string(n);
    }
}

// Bullet types fall to Decimal too. That matters when a numbered level shows the count of a bullet
// level above it.
NumberType numberTypeOf(ListType type) {
    switch (type) {
        case ListType::LowerAlpha:
            return NumberType::LowerAlpha;
        case ListType::UpperAlpha:
            return NumberType::UpperAlpha;
        case ListType::LowerRoman:
            return NumberType::LowerRoman;
        case ListType::UpperRoman:
            return NumberType::UpperRoman;
        default:
            return NumberType::Decimal;
    }
}

bool isNumbered(ListType type) {
    return type == ListType::Decimal || type == ListType::LowerAlpha ||
           type == ListType::UpperAlpha || type == ListType::LowerRoman ||
           type == ListType::UpperRoman || type == ListType::ImageListCounter;
}

// Expands a Delphi Format pattern over the counters ("%0:s.%1:s." gives "2.1.").
std::u16string expandPattern(const std::u16string& pattern,
                             const std::vector<std::string>& numbers) {
    std::u16string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The level is a single digit, so a placeholder is exactly four characters; a '%' that
        // does not begin one is copied as it stands.
        if (pattern[i] == u'%' && i + 3 < pattern.size() && pattern[i + 2] == u':' &&
            pattern[i + 3] == u's' && pattern[i + 1] >= u'0' && pattern[i + 1] <= u'9') {
            size_t level = pattern[i + 1] - u'0';
            // A level without a number leaves nothing behind: "%0:s.%1:s." with the one number 2
            // gives "2..".
            if (level < numbers.size()) out += ascii(numbers[level]);
            i += 3;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

// Counters for one walk in document order. It keeps a reference to the style sheet, which must
// outlive it.
class Numbering {
public:
    explicit Numbering(const StyleSheet& styles) : styles_(styles) {}

    // Cells use the same counters as the text around them, so numbers run through a table and on
    // after it. Note documents are not walked; note() fills in their references.
    void run(Document& doc) {
        for (auto& item : doc.items) {
            if (Sequence* s = item.sequence())
                sequence(*s);
            else if (auto* m = std::get_if<ListMarker>(&item.payload))
                marker(*m);
            else if (auto* footnote = std::get_if<Footnote>(&item.payload))
                note(*footnote, footnotes_);
            else if (auto* endnote = std::get_if<Endnote>(&item.payload))
                note(*endnote, endnotes_);
            else if (auto* t = std::get_if<std::unique_ptr<Table>>(&item.payload))
                for (auto& cell : (*t)->cells) run(*cell.document);
        }
    }

private:
    void sequence(Sequence& s) {
        // Names differing only in ASCII case share a counter. A new one starts at 0, so its first
        // number is 1 unless the item resets it.
        int& counter = sequences_[asciiLower(s.sequenceName)];
        counter = s.reset ? s.startFrom : counter + 1;
        std::string number = formatNumber(counter, s.numberType);
        // Format "Fig. %s:" with count 3 gives "Fig. 3:"; a format without "%s" is replaced by the
        // bare number.
        size_t at = s.format.find("%s");
        s.label.text = at == std::string::npos
                           ? number
                           : s.format.substr(0, at) + number + s.format.substr(at + 2);
    }

    void note(Note& n, int& counter) {
        // A custom mark keeps its text and uses up no number, so the next automatic note follows
        // on from the last automatic one.
        if (!n.customMark) {
            counter = n.reset ? n.startFrom : counter + 1;
            n.label.text = std::to_string(counter);
        }
        // The label must be final by now, since the references inside the note's own text copy it.
        if (!n.document) return;
        for (auto& inner : n.document->items)
            if (auto* reference = std::get_if<NoteReference>(&inner.payload))
                reference->text = n.label.text;
    }

    // A marker whose list or level the sheet lacks keeps the text it has. Counters belong to the
    // list number, so a list goes on counting after other paragraphs or lists.
    void marker(ListMarker& m) {
        if (m.listNo < 0 || static_cast<size_t>(m.listNo) >= styles_.listStyles.size()) return;
        const ListStyle& list = styles_.listStyles[static_cast<size_t>(m.listNo)];
        if (m.level < 0 || static_cast<size_t>(m.level) >= list.levels.size()) return;
        auto& counters = lists_[m.listNo];
        counters.resize(list.levels.size(), 0);
        size_t at = static_cast<size_t>(m.level);
        const ListLevel& level = list.levels[at];
        // A list that a file starts at the largest number stays there instead of
        // overflowing.
        const int next =
            counters[at] == std::numeric_limits<int>::max() ? counters[at] : counters[at] + 1;
        // Zero stands for a level not counted yet, which begins at the level's own start.
        counters[at] = m.reset ? m.startFrom : (counters[at] == 0 ? level.startFrom : next);
        // A new item makes the levels below it begin again: with starts of 1, markers at levels 0,
        // 1, 1, 0, 1 count 1, 1.1, 1.2, 2, 2.1. Bullet levels do this as well.
        for (size_t deeper = at + 1; deeper < counters.size(); ++deeper) counters[deeper] = 0;
        if (!isNumbered(level.type)) {
            m.text =
                level.type == ListType::UnicodeBullet ? level.formatStringW : level.formatString;
            return;
        }
        // A higher level that had no marker yet is shown with its start value, but its counter
        // stays 0 and its first marker still gets that value.
        std::vector<std::string> numbers;
        for (size_t i = 0; i <= at; ++i)
            numbers.push_back(
                formatNumber(counters[i] == 0 ? list.levels[i].startFrom : counters[i],
                             numberTypeOf(list.levels[i].type)));
        m.text = expandPattern(level.formatString, numbers);
    }

    const StyleSheet& styles_;
    std::map<std::string, int> sequences_;
    std::map<int, std::vector<int>> lists_;
    int footnotes_ = 0, endnotes_ = 0;
};

}  // namespace

// Text styles go first: a paragraph style names a text style in defStyleNo, which has to be
// translated before the paragraph style is copied into the sheet. Negative values are left alone.
void mergeStyles(RvfContent& content, StyleSheet& sheet, Diagnostics& diagnostics) {
    StyleMaps maps;
    maps.diagnostics = &diagnostics;
    if (content.textStyles) maps.text = mergeInto(sheet.textStyles, *content.textStyles);
    if (content.paraStyles) {
        for (auto& para : *content.paraStyles)
            if (para.defStyleNo >= 0) para.defStyleNo = maps.mapText(para.defStyleNo);
        maps.para = mergeInto(sheet.paraStyles, *content.paraStyles);
    }
    if (content.listStyles) maps.list = mergeInto(sheet.listStyles, *content.listStyles);
    maps.textCount = sheet.textStyles.size();
    maps.paraCount = sheet.paraStyles.size();
    maps.listCount = sheet.listStyles.size();
    remap(content.document, maps);
}

// Items, properties and page margins are added to those of `to`. The end checkpoint, background,
// layout and parameters replace its own, but only where `from` has them.
void appendDocument(Document& to, Document&& from) {
    for (auto& item : from.items) to.items.push_back(std::move(item));
    if (from.endCheckpoint) to.endCheckpoint = std::move(from.endCheckpoint);
    if (from.background) to.background = std::move(from.background);
    if (from.layout) to.layout = from.layout;
    for (auto& p : from.properties) to.properties.push_back(std::move(p));
    if (!from.parameters.empty()) to.parameters = std::move(from.parameters);
    for (auto& margin : from.pageMargins) to.pageMargins.push_back(std::move(margin));
}

void insertRvf(RichPage& page, std::span<const uint8_t> bytes) {
    RvfReadOptions options;
    options.sheet = &page.styles;
    RvfContent content = readRvf(bytes, options);
    for (auto& d : content.diagnostics) page.diagnostics.push_back(std::move(d));
    // Merging has to come before appending: the page's older items already carry sheet numbers,
    // and remap must not touch them.
    mergeStyles(content, page.styles, page.diagnostics);
    appendDocument(page.document, std::move(content.document));
    computeNumbering(page.document, page.styles);
}

// Each call counts from the beginning with fresh counters, so it can be repeated whenever items or
// styles change.
void computeNumbering(Document& document, const StyleSheet& styles) {
    Numbering(styles).run(document);
}

}  // namespace qb::rich
