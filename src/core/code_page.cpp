/*
 * Converts text between Windows code pages, UTF-16 and UTF-8. The two code page functions first
 * try a plain unit-by-unit copy, for ASCII text or code page 0; otherwise they take an iconv
 * descriptor from a cache each thread owns and convert through a small stack buffer until the
 * input is used up. Bad input does not end a conversion: a replacement is written, the offending
 * input skipped and the descriptor reset. The UTF-8 functions use neither iconv nor the ANSI
 * setting, which is one atomic shared by all threads.
 */
#include "core/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <utility>

namespace qb {

namespace {

std::atomic<int> gAnsiCodePage{1252};

// Pages without a case get their number behind "CP", so 1252 becomes "CP1252". A number iconv does
// not know is noticed only when the cache tries to open it.
std::string iconvName(int codePage) {
    switch (codePage) {
        case 65001:
            return "UTF-8";
        case 1200:
            return "UTF-16LE";
        case 20127:
            return "ASCII";
        case 28591:
            return "ISO-8859-1";
        case 10000:
            return "MACINTOSH";
        case 20866:
            return "KOI8-R";
        default:
            return "CP" + std::to_string(codePage);
    }
}

// Converters are costly to open and texts are converted one run at a time, so each
// thread keeps the ones it used.
class ConverterCache {
public:
    // Runs when its thread ends. Failed opens are stored too and must not reach iconv_close.
    ~ConverterCache() {
        for (auto& [key, cd] : open_)
            if (cd != invalid()) iconv_close(cd);
    }
    // The cache keeps ownership, so callers must not close the result. A failed open is remembered
    // as invalid() and not tried again on this thread.
    iconv_t get(const std::string& to, const std::string& from) {
        auto key = std::make_pair(to, from);
        auto it = open_.find(key);
        if (it == open_.end()) it = open_.emplace(key, iconv_open(to.c_str(), from.c_str())).first;
        // The previous text may have stopped in the middle of a sequence; this call puts the
        // descriptor back in its initial state.
        if (it->second != invalid()) iconv(it->second, nullptr, nullptr, nullptr, nullptr);
        return it->second;
    }
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

private:
    std::map<std::pair<std::string, std::string>, iconv_t> open_;
};

// A descriptor carries conversion state, so two threads must not use the same one at once.
thread_local ConverterCache tConverters;

}  // namespace

int systemAnsiCodePage() {
    return gAnsiCodePage.load();
}
void setSystemAnsiCodePage(int codePage) {
    gAnsiCodePage.store(codePage);
}

int codePageOfCharset(int charset) {
    switch (charset) {
        case 0:
        case 1:
            return systemAnsiCodePage();
        case 2:
            return 0;
        case 77:
            return 10000;
        case 128:
            return 932;
        case 129:
            return 949;
        case 130:
            return 1361;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 163:
            return 1258;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        case 255:
            return 437;
        default:
            return systemAnsiCodePage();
    }
}

std::u16string decodeCodePage(std::string_view bytes, int codePage) {
    std::u16string out;
    out.reserve(bytes.size());
    bool plain = true;
    for (char c : bytes) plain = plain && static_cast<unsigned char>(c) < 0x80;
    // Bytes below 0x80 are taken as ASCII in every page but 1200, whose units are two bytes wide:
    // 0x41 0x00 passes the plain test yet is one character.
    if (codePage == 0 || (plain && codePage != 1200)) {
        for (char c : bytes) out.push_back(static_cast<unsigned char>(c));
        return out;
    }
    iconv_t cd = tConverters.get("UTF-16LE", iconvName(codePage));
    if (cd == ConverterCache::invalid()) {  // unknown code page: fall back to Latin-1
        for (char c : bytes) out.push_back(static_cast<unsigned char>(c));
        return out;
    }
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char16_t chunk[256];
    while (inLeft > 0) {
        char* dst = reinterpret_cast<char*>(chunk);
        size_t dstLeft = sizeof chunk;
        size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        // dstLeft counts bytes, hence the division. E2BIG only means the chunk is full: what it
        // holds is kept and the next round goes on from the advanced `in`.
        out.append(chunk, (sizeof chunk - dstLeft) / sizeof(char16_t));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // An unmappable or incomplete sequence: mark it and go on after its first byte.
            out.push_back(u'\uFFFD');
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

namespace {

// Each unit below 0x100 as its own byte, the others as '?'.
std::string lowBytesOf(std::u16string_view text) {
    std::string out(text.size(), '\0');
    std::transform(text.begin(), text.end(), out.begin(),
                   [](char16_t c) { return c < 0x100 ? static_cast<char>(c) : '?'; });
    return out;
}

}  // namespace

std::string encodeCodePage(std::u16string_view text, int codePage) {
    // The searches encode every text item of every note they read, and most are ASCII:
    // those take one pass that copies and checks at once.
    std::string ascii(text.size(), '\0');
    // Collects the bits of all units, so it stays below 0x80 only if each unit does: 0x41 | 0xE9
    // is 0xE9, and the truncated copy in `ascii` is dropped for a real conversion.
    char16_t allBits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        allBits |= text[i];
        ascii[i] = static_cast<char>(text[i]);
    }
    if (allBits < 0x80) return ascii;
    if (codePage == 0) return lowBytesOf(text);
    iconv_t cd = tConverters.get(iconvName(codePage), "UTF-16LE");
    if (cd == ConverterCache::invalid()) return lowBytesOf(text);
    std::string out;
    out.reserve(text.size());
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    size_t inLeft = text.size() * sizeof(char16_t);
    char chunk[512];
    while (inLeft > 0) {
        char* dst = chunk;
        size_t dstLeft = sizeof chunk;
        size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(chunk, sizeof chunk - dstLeft);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            out.push_back('?');
            // A pair the code page lacks is skipped whole; a lone surrogate alone, so
            // that the character after it is kept.
            const bool pair = inLeft >= 4 && (in[1] & 0xFC) == 0xD8 && (in[3] & 0xFC) == 0xDC;
            // The input is little-endian, so in[1] and in[3] are the high bytes of two units.
            // U+1F600 is 3D D8 00 DE: both tests match, and four bytes become one '?'.
            size_t unit = pair ? 4 : 2;
            unit = std::min(unit, inLeft);
            in += unit;
            inLeft -= unit;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the ++i consumes the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes the lead byte announces, or -1 when it cannot start a
        // sequence.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        uint32_t c = extra == 0   ? b
                     : extra == 1 ? (b & 0x1F)
                     : extra == 2 ? (b & 0x0F)
                                  : (b & 0x07);
        // Checked before the loop so that text[i + k] stays inside the text.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (size_t k = 1; ok && k <= static_cast<size_t>(extra); ++k) {
            auto cont = static_cast<unsigned char>(text[i + k]);
            ok = (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3F);
        }
        if (ok && extra > 0) {
            // The smallest code point each length may carry; C0 80 decodes to 0, below 0x80, and
            // is refused as overlong.
            static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
            ok = c >= kMin[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        }
        if (!ok) {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so the next is tried as a new start: E2 82 41 gives two
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        i += 1 + static_cast<size_t>(extra);
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

}  // namespace qb
