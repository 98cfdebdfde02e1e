/*
 * Packs a hand-over into one length-prefixed message and unpacks it again. A receiver calls
 * handOverFrameOf on the bytes gathered so far until the answer is no longer Incomplete, then
 * decodeHandOver, which repeats that test itself before it splits the payload.
 */
#include "platform/hand_over_message.h"

#include <QStringDecoder>
#include <QtEndian>

namespace qb {
namespace {

constexpr char kTag[] = "KHO1";
constexpr qsizetype kTagSize = 4;
constexpr int kLeadingTexts = 2;  // the folder and the token

void appendText(QByteArray& payload, const QString& text) {
    payload += text.toUtf8();
    payload += '\0';
}

std::optional<QString> decodedText(QByteArrayView bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

// The size the header announces; nothing when the header is not ours.
std::optional<qsizetype> announcedSize(const QByteArray& received) {
    const qsizetype known = std::min(received.size(), kTagSize);
    // Compares only as many bytes as have arrived: "KH" may still become a message, while "KX" is
    // refused at once.
    if (QByteArrayView(received).first(known) != QByteArrayView(kTag, known)) return std::nullopt;
    if (received.size() < kHandOverHeaderSize) return 0;
    const quint32 size = qFromBigEndian<quint32>(received.constData() + kTagSize);
    if (size > quint32(kLargestHandOver)) return std::nullopt;
    return qsizetype(size);
}

}  // namespace

// Folder "/a", an empty token and the argument "-x" give 3 + 1 + 3 = 7 bytes of payload and a
// message of 15.
QByteArray encodeHandOver(const HandOver& handOver) {
    QByteArray payload;
    appendText(payload, handOver.workingFolder);
    appendText(payload, handOver.activationToken);
    for (const QString& argument : handOver.arguments) appendText(payload, argument);
    QByteArray message(kTag, kTagSize);
    char size[4];
    qToBigEndian<quint32>(quint32(payload.size()), size);
    message.append(size, 4);
    return message + payload;
}

HandOverFrame handOverFrameOf(const QByteArray& received) {
    const std::optional<qsizetype> size = announcedSize(received);
    if (!size) return HandOverFrame::Invalid;
    if (received.size() < kHandOverHeaderSize) return HandOverFrame::Incomplete;
    const qsizetype whole = kHandOverHeaderSize + *size;
    if (received.size() < whole) return HandOverFrame::Incomplete;
    return received.size() == whole ? HandOverFrame::Complete : HandOverFrame::Invalid;
}

std::optional<HandOver> decodeHandOver(const QByteArray& message) {
    if (handOverFrameOf(message) != HandOverFrame::Complete) return std::nullopt;
    const QByteArrayView payload = QByteArrayView(message).sliced(kHandOverHeaderSize);
    // With a zero at the very end, the search in the loop below finds one for each text.
    if (payload.isEmpty() || !payload.endsWith('\0')) return std::nullopt;
    QStringList texts;
    qsizetype start = 0;
    while (start < payload.size()) {
        // Tested before a text is added, so 258 texts pass and the next one is refused.
        if (texts.size() == kLeadingTexts + kMostHandOverArguments) return std::nullopt;
        const qsizetype end = payload.indexOf('\0', start);
        const std::optional<QString> text = decodedText(payload.sliced(start, end - start));
        if (!text) return std::nullopt;
        texts << *text;
        start = end + 1;
    }
    if (texts.size() < kLeadingTexts) return std::nullopt;
    return HandOver{texts[0], texts[1], texts.mid(kLeadingTexts)};
}

}  // namespace qb
