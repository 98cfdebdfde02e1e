/*
 * Checks the message by which a second start passes its folder, token and arguments to the running
 * reader. A frame is the tag KHO1, a 4-byte big-endian size and a payload of texts that each end
 * in a zero byte. Two steps are kept apart: the frame check only tells whether enough bytes have
 * come, and decoding then judges the payload. So a frame can be complete and still be refused.
 */
#include "platform/hand_over_message.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

// Wraps any payload in a correct header, so that the cases below fail for their content alone. The
// header array has no terminating zero, which makes its size exactly 8.
QByteArray framed(const QByteArray& payload) {
    const quint32 size = quint32(payload.size());
    const char header[] = {
        'K', 'H', 'O', '1', char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    return QByteArray(header, sizeof header) + payload;
}

TEST(HandOverMessage, ArgumentsTravelOneByOneWithTheirBlanks) {
    const HandOver cases[] = {
        {"/home/me", "", {"-goto", "An RTF page"}},
        {"/home/me", "tok", {"book file.qbp", "-search", "hot picture", "-id", "13"}},
        {"/", "", {}},
        {"/home/ünï", "", {"", "\"quoted\" and 'single'", "line\nbreak", "Grüße 日本"}},
    };
    for (const HandOver& c : cases) {
        SCOPED_TRACE(c.arguments.join('|').toStdString());
        const QByteArray message = encodeHandOver(c);
        EXPECT_EQ(handOverFrameOf(message), HandOverFrame::Complete);
        EXPECT_EQ(decodeHandOver(message), c);
    }
}

TEST(HandOverMessage, ArrivesInPiecesAndIsCompleteOnlyWhenWhole) {
    const QByteArray message = encodeHandOver({"/home/me", "", {"-goto", "Intro"}});
    for (qsizetype n = 0; n < message.size(); ++n)
        EXPECT_EQ(handOverFrameOf(message.left(n)), HandOverFrame::Incomplete) << n;
    // A single byte past the announced size spoils the whole message.
    EXPECT_EQ(handOverFrameOf(message + "x"), HandOverFrame::Invalid);
}

TEST(HandOverMessage, WhatIsNotAHandOverIsRefused) {
    QByteArray manyArguments;
    // Each QByteArray("a", 2) is an "a" with its zero byte. Folder and token use up two of these
    // texts, so the arguments number one more than allowed.
    for (int i = 0; i < kMostHandOverArguments + 3; ++i) manyArguments += QByteArray("a", 2);
    const struct {
        const char* what;
        QByteArray message;
        HandOverFrame frame;
    } cases[] = {
        {"another tag", QByteArray("KHO2\0\0\0\0", 8), HandOverFrame::Invalid},
        {"junk", QByteArray("hello"), HandOverFrame::Invalid},
        {"a size over the largest", QByteArray("KHO1\x7f\xff\xff\xff", 8), HandOverFrame::Invalid},
        {"no payload", framed(""), HandOverFrame::Complete},
        {"a last text with no end", framed(QByteArray("/\0\0-goto", 8)), HandOverFrame::Complete},
        {"only the folder", framed(QByteArray("/\0", 2)), HandOverFrame::Complete},
        {"bytes that are not UTF-8", framed(QByteArray("/\0\0\xff\xfe\0", 6)),
         HandOverFrame::Complete},
        {"too many arguments", framed(manyArguments), HandOverFrame::Complete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(handOverFrameOf(c.message), c.frame);
        EXPECT_EQ(decodeHandOver(c.message), std::nullopt);
    }
}

}  // namespace
}  // namespace qb
