/*
 * Prints an object tree as text by appending to one string. printObject writes the header line,
 * then the properties, then the children, the order the parser demands. printProperties and
 * printValue call each other, because collection items hold properties again. A value starts right
 * after "path = " and leaves off its final newline, which printProperties adds. The indent passed
 * down is that of the property's line, and nested parts are placed deeper relative to it.
 */
#include <charconv>
#include <cmath>

#include "streaming/text_form.h"

namespace qb::streaming {

namespace {

constexpr size_t kBinaryBytesPerLine = 32;

// Shortest digits that read back to the same double; always with a "." or exponent so
// the reader takes it for a float.
std::string formatFloat(double v) {
    // The shortest form of a double needs at most 24 characters, so the buffer has room to spare.
    // to_chars ignores the locale and writes "." as the separator. For 1.0 it gives "1", which
    // becomes "1.0" below; 1e+30 already has an exponent and stays as it is.
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string out(buffer, ec == std::errc() ? end : buffer);
    if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
    return out;
}

class TextPrinter {
public:
    // Moves the text out, so it is meant as the last call on a printer.
    std::string take() { return std::move(out_); }

    void printObject(const Object& object, int indent) {
        line(indent);
        // The form has one keyword per object, so inherited wins if both flags are set. The parser
        // sets at most one of them.
        out_ += object.flags & kInherited ? "inherited "
                : object.flags & kInline  ? "inline "
                                          : "object ";
        if (!object.name.empty()) out_ += object.name + ": ";
        out_ += object.className;
        if (object.flags & kHasChildPosition)
            out_ += " [" + std::to_string(object.childPosition) + "]";
        out_ += '\n';
        printProperties(object.properties, indent + 1);
        for (const auto& child : object.children) printObject(child, indent + 1);
        line(indent);
        out_ += "end\n";
    }

private:
    void line(int indent) { out_.append(static_cast<size_t>(indent) * 2, ' '); }

    void printProperties(const std::vector<Property>& properties, int indent) {
        for (const auto& p : properties) {
            line(indent);
            out_ += p.path + " = ";
            printValue(p.value, indent);
            out_ += '\n';
        }
    }

    void printText(std::u16string_view text) {
        if (text.empty()) {
            // An empty string still needs its quotes, since the loop below would write nothing and
            // leave the property without a value.
            out_ += "''";
            return;
        }
        bool quoted = false;
        for (char16_t c : text) {
            // Only printable ASCII is written inside quotes; other units become decimal codes, so
            // the string reads the same in any ANSI code page and without a UTF-8 mark.
            bool plain = c >= 0x20 && c < 0x7F;
            // A quote is written whenever the text changes between plain and coded units: a, CR,
            // LF, b prints as 'a'#13#10'b'. A digit after a code is plain and so comes after an
            // opening quote, which keeps it from being read as part of the code.
            if (plain != quoted) {
                out_ += '\'';
                quoted = plain;
            }
            if (!plain)
                out_ += '#' + std::to_string(c);
            else
                out_ += c == '\'' ? std::string("''") : std::string(1, static_cast<char>(c));
        }
        if (quoted) out_ += '\'';
    }

    void printBinary(std::string_view bytes, int indent) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out_ += '{';
        for (size_t i = 0; i < bytes.size(); ++i) {
            // The break comes before each group of 32 bytes, so 33 bytes give a full line and a
            // line with one byte, and an empty payload prints as {}.
            if (i % kBinaryBytesPerLine == 0) {
                out_ += '\n';
                line(indent + 1);
            }
            auto b = static_cast<uint8_t>(bytes[i]);
            out_ += kHex[b >> 4];
            out_ += kHex[b & 15];
        }
        out_ += '}';
    }

    void printValue(const Value& v, int indent) {
        switch (v.type) {
            case ValueType::Null:
                out_ += "Null";
                break;
            case ValueType::Nil:
                out_ += "nil";
                break;
            case ValueType::False:
                out_ += "False";
                break;
            case ValueType::True:
                out_ += "True";
                break;
            case ValueType::Int8:
            case ValueType::Int16:
            case ValueType::Int32:
            case ValueType::Int64:
                // The width is not printed. On reading, the narrowest type that fits is chosen
                // again, so an Int32 holding 5 returns as Int8.
                out_ += std::to_string(v.integer);
                break;
            case ValueType::Extended:
            case ValueType::Double:
                out_ += formatFloat(v.number);
                break;
            case ValueType::Single:
                // The float is printed with the digits of its double value, so 0.1 appears as
                // 0.10000000149011612S and converts back to the same float.
                out_ += formatFloat(v.number) + "S";
                break;
            case ValueType::Date:
                out_ += formatFloat(v.number) + "D";
                break;
            case ValueType::Currency:
                // Undoes the scaling by ten thousand: 15000 prints as 1.5C.
                out_ += formatFloat(static_cast<double>(v.integer) / 10000.0) + "C";
                break;
            case ValueType::Ident:
                out_ += v.bytes;
                break;
            case ValueType::String:
            case ValueType::LString:
            case ValueType::WString:
            case ValueType::Utf8String:
                printText(v.toText());
                break;
            case ValueType::Binary:
                printBinary(v.bytes, indent);
                break;
            case ValueType::Set: {
                out_ += '[';
                for (size_t i = 0; i < v.names.size(); ++i) out_ += (i ? ", " : "") + v.names[i];
                out_ += ']';
                break;
            }
            case ValueType::List:
                out_ += '(';
                // Elements go on separate lines without commas, and the closing bracket follows
                // the last one directly.
                for (const auto& element : v.list) {
                    out_ += '\n';
                    line(indent + 1);
                    printValue(element, indent + 1);
                }
                out_ += ')';
                break;
            case ValueType::Collection:
                out_ += '<';
                for (const auto& item : v.items) {
                    out_ += '\n';
                    line(indent + 1);
                    out_ += "item";
                    // The number is printed only if the item has one, which keeps an unset order
                    // apart from 0.
                    if (item.order) out_ += " [" + std::to_string(*item.order) + "]";
                    out_ += '\n';
                    printProperties(item.properties, indent + 2);
                    line(indent + 1);
                    out_ += "end";
                }
                out_ += '>';
                break;
        }
    }

    std::string out_;
};

}  // namespace

std::string printTextForm(const Object& object) {
    TextPrinter printer;
    printer.printObject(object, 0);
    return printer.take();
}

}  // namespace qb::streaming
